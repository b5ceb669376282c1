/*
 * Checks page links: when one link is valid, what calls on the whole set do to its links, what
 * copying a link leaves out, and how the set goes to XML text and back. Links are added with a
 * target and an area and then reached by index. Event type, animation and duration are applied
 * through the set, and each link holds its own copy. In the XML these shared settings stand once,
 * on the root element, so reading has to hand them down to the links again.
 */
#include "base/core/Error.h"
#include "model/interactions/UVellLinksData.h"

#include <gtest/gtest.h>

namespace {

QString Export(const TVellLinks& links)
{
    return links.ToXmlStr();
}

} // namespace

TEST(LinksDataTest, Validity)
{
    struct TCase {
        const char* Name;
        const char* Target;
        TVellLinkType Type;
        bool ApplyInclude;
        QRectF Area;
        bool Valid;
    };
    const QRectF area(0, 0, 20, 10);
    // A page link needs both a target and a non-empty area, and "command:back" counts as a target
    // like a page ID. An include link needs a target and the applied flag; its area plays no part,
    // so an empty one passes and a full one does not make up for a missing target.
    const TCase cases[] = {
        {"page link", "P1", TVellLinkType::ltPageLink, false, area, true},
        {"no target", "", TVellLinkType::ltPageLink, false, area, false},
        {"empty area", "P1", TVellLinkType::ltPageLink, false, QRectF(), false},
        {"back", "command:back", TVellLinkType::ltPageLink, false, area, true},
        {"include applied, no area", "P1", TVellLinkType::ltIncludePage, true, QRectF(), true},
        {"include not applied", "P1", TVellLinkType::ltIncludePage, false, area, false},
        {"include without target", "", TVellLinkType::ltIncludePage, true, area, false},
    };
    for (const TCase& c : cases) {
        TVellLink link;
        link.ChangeTargetPageID(c.Target);
        link.LinkType = c.Type;
        link.IsApplyIncludePage = c.ApplyInclude;
        link.Area.SetCoords(c.Area);
        EXPECT_EQ(link.IsValidLink(), c.Valid) << c.Name;
    }
}

TEST(LinksDataTest, QueriesOfTheSet)
{
    TVellLinks links;
    links.AddNewLink("P1", QRectF());
    EXPECT_FALSE(links.HasAvailablePageLink());
    // The first link has a target but no area, so it does not count as available. This one has no
    // area either, yet counts once it is an applied include.
    TVellLink& include = links.AddNewLink("P2", QRectF());
    include.LinkType = TVellLinkType::ltIncludePage;
    include.IsApplyIncludePage = true;
    EXPECT_TRUE(links.HasAvailablePageLink());
    // Available is wider than page link: the include satisfies the query on the set but is not
    // itself a page link.
    EXPECT_FALSE(links.IsValidPageLink(1));
    links.AddNewLink("command:back", QRectF(0, 0, 50, 50));
    EXPECT_TRUE(links.IsValidPageLink(2)); // going back changes the page too
}

TEST(LinksDataTest, EmptyLinkClearsEveryLinkToThePage)
{
    TVellLinks links;
    links.AddNewLink("P1", QRectF(0, 0, 5, 5));
    links.AddNewLink("P2", QRectF(0, 0, 5, 5));
    links.AddNewLink("P1", QRectF(5, 5, 5, 5));
    // Clears target and area but leaves the links in the set, so the indices 0 to 2 below still
    // mean the same links.
    links.EmptyLink("P1");
    // Two links have an empty target by now. The call with an empty ID must leave P2 alone.
    links.EmptyLink("");
    EXPECT_EQ(links.TargetPageID(0), "");
    EXPECT_TRUE(links.Link(0)->Area.IsEmptyRect());
    EXPECT_EQ(links.TargetPageID(1), "P2");
    EXPECT_EQ(links.TargetPageID(2), "");
    EXPECT_TRUE(links.Link(2)->Area.IsEmptyRect());
}

TEST(LinksDataTest, SetValuesReachEveryLink)
{
    TVellLinks links;
    links.AddNewLink("P1", QRectF());
    links.AddNewLink("P2", QRectF());
    links.ApplyEventType(TPageLinkEventType::AtRightClick);
    links.ApplyAnimate(TVellLinkAnimateType::AmFade);
    links.ApplyAnimateDuration(250);
    // Looks at the links themselves, since the getter on the set alone would not show that each
    // one was reached.
    for (const auto& link : links.Items.Items) {
        EXPECT_EQ(link->EventType, TPageLinkEventType::AtRightClick);
        EXPECT_EQ(link->Animate, TVellLinkAnimateType::AmFade);
        EXPECT_EQ(link->AnimateDuration, 250);
    }
    EXPECT_EQ(links.AnimateDuration(), 250);
}

TEST(LinksDataTest, AssignCopiesAllButTheKindOfLink)
{
    TVellLink include;
    include.ChangeTargetPageID("P1");
    include.LinkType = TVellLinkType::ltIncludePage;
    include.IsApplyIncludePage = true;
    include.Area.SetCoords(QRectF(1, 2, 3, 4));
    include.Area.Alt = "alt";
    include.Title = "T";
    include.Animate = TVellLinkAnimateType::AmIris;

    TVellLink copy;
    copy.Assign(include);
    EXPECT_EQ(copy.TargetPageID(), "P1");
    // The area's ID is copied as well, so source and copy end up with the same one.
    EXPECT_EQ(copy.Area.ID, include.Area.ID);
    EXPECT_EQ(copy.Area.Alt, "alt");
    EXPECT_EQ(copy.Title, "T");
    EXPECT_EQ(copy.Animate, TVellLinkAnimateType::AmIris);
    // The copy keeps the kind it was made with: a new link is a page link with the flag off,
    // though everything around these two fields came from an include.
    EXPECT_EQ(copy.LinkType, TVellLinkType::ltPageLink);
    EXPECT_FALSE(copy.IsApplyIncludePage);
}

TEST(LinksDataTest, XmlRoundTrip)
{
    TVellLinks links;
    TVellLink& page = links.AddNewLink("P1", QRectF(QPointF(0, 0), QPointF(120.5, 40)));
    page.Title = "Go & see";
    page.Area.Shape = TVellLinkAreaShape::StPath;
    page.Area.Alt = "next";
    TVellLink& include = links.AddNewLink("P2", QRectF());
    include.LinkType = TVellLinkType::ltIncludePage;
    include.IsApplyIncludePage = true;
    links.ApplyEventType(TPageLinkEventType::AtDoubleClick);
    links.ApplyAnimate(TVellLinkAnimateType::AmSlideUp);
    links.ApplyAnimateDuration(300);

    // No editor sets the automatic delay: it comes from the file and is
    // written back as it was read.
    const QString xml = Export(links).replace(QStringLiteral("animateAutoDelay=\"0\""),
                                              QStringLiteral("animateAutoDelay=\"20\""));
    EXPECT_TRUE(xml.startsWith("<links eventType=\"AtDoubleClick\" animate=\"AmSlideUp\" animateAutoDelay=\"20\" "
                               "animateDuration=\"300\">"))
        << qPrintable(xml);
    EXPECT_TRUE(xml.contains("<link targetPageID=\"P1\" linkType=\"ltPageLink\" isApplyIncludePage=\"False\" "
                             "title=\"Go+%26+see\">"));
    // The area's ID is not set by the test, so the expected text takes it from the link.
    EXPECT_TRUE(xml.contains(QStringLiteral("<area shape=\"1\" alt=\"next\" ID=\"%1\" coords=\"(0,0,120.5,40)\" />")
                                 .arg(page.Area.ID)));
    EXPECT_TRUE(xml.contains("linkType=\"ltIncludePage\" isApplyIncludePage=\"True\""));

    TVellLinks read;
    read.ImportFromXMLStr(xml);
    // Writing the set again and comparing the text covers every attribute at once, including the
    // delay changed in the text above.
    EXPECT_EQ(read.ToXmlStr(), xml);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Link(0)->Title, "Go & see");
    // The link elements carry no event type or delay of their own; the second link can only have
    // them from the root.
    EXPECT_EQ(read.Link(1)->EventType, TPageLinkEventType::AtDoubleClick);
    EXPECT_EQ(read.Link(1)->AnimateAutoDelay, 20);
}

TEST(LinksDataTest, ReadingDefaults)
{
    TVellLinks links;
    links.AddNewLink("old", QRectF(0, 0, 1, 1));
    // Unknown names fall back to AmNone, AtClick and ltPageLink, and the missing duration becomes
    // 500. The child's element name is not looked at, so "anything" is read as a link. Its
    // unreadable coordinates give an empty area, which is why the link is not valid.
    links.ImportFromXMLStr("<links animate=\"AmWobble\" eventType=\"Click\">"
                           "<anything targetPageID=\"P1\" linkType=\"other\"><area coords=\"bad\"/></anything>"
                           "</links>");
    EXPECT_EQ(links.AnimateDuration(), 500);
    EXPECT_EQ(links.Animate(), TVellLinkAnimateType::AmNone);
    EXPECT_EQ(links.EventType(), TPageLinkEventType::AtClick);
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.TargetPageID(0), "P1");
    EXPECT_EQ(links.Link(0)->LinkType, TVellLinkType::ltPageLink);
    EXPECT_TRUE(links.Link(0)->Area.IsEmptyRect());
    EXPECT_FALSE(links.IsValid(0));

    // Broken XML throws, and the count checked after the empty node shows that neither call clears
    // the links read before.
    EXPECT_THROW(links.ImportFromXMLStr("<links"), EKarvexError);
    links.ImportFromXML(pugi::xml_node()); // nothing happens
    EXPECT_EQ(links.Count(), 1);
}

TEST(LinksDataTest, SettingTheTargetTellsTheSet)
{
    TVellLinks links;
    int told = 0;
    // Set before the first link is added, because adding reports too: once for AddNewLink with P1
    // and once for the change to P2.
    links.OnLinkChange = [&](TVellLink*) { ++told; };
    links.AddNewLink("P1", QRectF());
    links.Link(0)->ChangeTargetPageID("P2");
    EXPECT_EQ(told, 2);
}
