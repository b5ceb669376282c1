/*
 * Checks how a component hands its links and interactive entries to properties, XML and the
 * editor's link options. A fake factory supplies both objects and keeps pointers to them, so a
 * test can change what a fake holds or see what the component passed to it. The factory is set
 * globally and has to be in place before a component first asks for its links, which can be well
 * after construction.
 */
#include "ComTestKinds.h"

#include "base/utils/UXmlHelpers.h"
#include "base/options/UPlotvaneOptions.h"

#include <gtest/gtest.h>

using namespace ComTest;

namespace {

// Setters store their value for the tests to read. Importing changes Imported alone and leaves
// Event as it was, so what was read is told apart from what was set.
class TFakeLinks : public IVellComLinks {
public:
    // Off by default, so the component writes no links until a test turns it on.
    bool Available = false;
    TPageLinkEventType Event = TPageLinkEventType::AtClick;
    TVellLinkAnimateType Animate = TVellLinkAnimateType::AmFade;
    int Duration = 500;
    QString Imported;

    bool HasAvailablePageLink() const override { return Available; }
    void ExportToXML(pugi::xml_node node) const override { SetXmlAttrText(node, "eventType", EnumToText(Event)); }
    void ImportFromXML(pugi::xml_node node) override { Imported = GetXmlAttrText(node, "eventType", "?"); }
    QString ToXmlStr() const override { return QStringLiteral("<links/>"); }
    void ImportFromXMLStr(const QString& xml) override { Imported = xml; }
    TPageLinkEventType EventType() const override { return Event; }
    void ApplyEventType(TPageLinkEventType value) override { Event = value; }
    void ApplyAnimate(TVellLinkAnimateType value) override { Animate = value; }
    void ApplyAnimateDuration(int ms) override { Duration = ms; }
    int AnimateDuration() const override { return Duration; }
};

class TFakeEntries : public IVellInteractiveEntries {
public:
    bool Available = false;
    QString ImportedFor;

    bool HasAvailableEntry() const override { return Available; }
    void ExportXml(pugi::xml_node node, const QString& comID) const override
    {
        SetXmlChildText(node, "entry", comID);
    }
    void ImportXml(pugi::xml_node node, const QString& comID) override
    {
        // Joins the reading component's ID with the one found in the file, so a test sees both; a
        // question mark means the entry was missing.
        ImportedFor = comID + ":" + GetXmlChildText(node, "entry", "?");
    }
};

class TFakeInteractions : public IVellInteractionsFactory {
public:
    // These pointers do not own: the objects belong to the caller of the factory and are valid as
    // long as it keeps them.
    std::vector<TFakeLinks*> Links;
    std::vector<TFakeEntries*> Entries;

    std::unique_ptr<IVellComLinks> CreateLinks(TVellComponent&, const QRectF&) override
    {
        auto links = std::make_unique<TFakeLinks>();
        Links.push_back(links.get());
        return links;
    }
    std::unique_ptr<IVellInteractiveEntries> CreateEntries(TVellComponent&, const QRectF&) override
    {
        auto entries = std::make_unique<TFakeEntries>();
        Entries.push_back(entries.get());
        return entries;
    }
};

// Components made while it lives get their links and entries from the fake.
struct TInteractionsScope {
    explicit TInteractionsScope(IVellInteractionsFactory* factory) { SetInteractionsFactory(factory); }
    // Clears the global pointer before the factory it refers to is destroyed.
    ~TInteractionsScope() { SetInteractionsFactory(nullptr); }
};

class ComInteractionsTest : public ::testing::Test {
protected:
    TFakeInteractions interactions;
    // Order matters: the scope needs the factory and com needs the scope. On destruction com goes
    // first, then the scope, then the factory.
    TInteractionsScope scope{&interactions};
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
    // Asking for the links here makes them, so com's fakes exist before the test body runs. The
    // cast holds because the installed factory makes no other type.
    TFakeLinks& links = static_cast<TFakeLinks&>(*com->Links());
    TFakeEntries& entries = static_cast<TFakeEntries&>(*com->InteractiveEntries());
};

TEST_F(ComInteractionsTest, LinkPropertiesByName)
{
    EXPECT_EQ(com->GetComponentPropValue("LinkEvent").toString(), "AtClick");
    com->SetComponentPropValue("LinkEvent", "AtDoubleClick");
    EXPECT_EQ(links.Event, TPageLinkEventType::AtDoubleClick);
    EXPECT_EQ(com->GetComponentPropValue("LinkEvent").toString(), "AtDoubleClick");

    // The duration read is the one the links play, not the range's own 400.
    EXPECT_DOUBLE_EQ(com->GetComponentPropValue("LinkAniDuration").toDouble(), 500);
    com->SetComponentPropValue("LinkAniDuration", 1200);
    EXPECT_EQ(links.Duration, 1200);
    // Changed behind the component's back: the property still reads 700, so it asks the links each
    // time and keeps no copy.
    links.Duration = 700;
    EXPECT_DOUBLE_EQ(com->GetComponentPropValue("LinkAniDuration").toDouble(), 700);

    EXPECT_EQ(com->GetComponentPropValue("LinkContent").toString(), "<links/>");
    com->SetComponentPropValue("LinkContent", "<links a='1'/>");
    EXPECT_EQ(links.Imported, "<links a='1'/>");
}

TEST_F(ComInteractionsTest, OnlyAvailableLinksAndEntriesAreWritten)
{
    pugi::xml_node node = com->XmlNode();
    EXPECT_FALSE(node.child("links"));
    EXPECT_FALSE(node.child("interactiveData"));

    links.Available = true;
    entries.Available = true;
    links.Event = TPageLinkEventType::AtRightClick;
    node = com->XmlNode();
    EXPECT_STREQ(node.child("links").attribute("eventType").value(), "AtRightClick");
    EXPECT_EQ(GetXmlChildText(node.child("interactiveData"), "entry", ""), com->ID());

    auto* copy = NewCom<TTestKind>(*root, &layer);
    // Counted after copy is made but before it reads, because its links do not exist yet.
    const size_t linksMade = interactions.Links.size();
    layer.Platform = TVellPlatform::MtWeb;
    copy->ComXMLToProperty(node);
    // Reading an element that holds links makes them.
    ASSERT_EQ(interactions.Links.size(), linksMade + 1);
    TFakeLinks& copyLinks = *interactions.Links.back();
    EXPECT_EQ(copyLinks.Imported, "AtRightClick");
    // Off mobile pages the link transition is dropped.
    EXPECT_EQ(copyLinks.Animate, TVellLinkAnimateType::AmNone);
    // The importing component passes its own ID, while the element still carries the ID of the one
    // that wrote it.
    EXPECT_EQ(interactions.Entries.back()->ImportedFor, copy->ID() + ":" + com->ID());
    // Understood elements are not kept besides.
    copyLinks.Available = false;
    EXPECT_FALSE(copy->XmlNode().child("links"));
}

TEST_F(ComInteractionsTest, OnMobilePagesTheTransitionStays)
{
    // A pad page counts as mobile here, so reading the links leaves the fade in place.
    layer.Platform = TVellPlatform::MtPad;
    links.Animate = TVellLinkAnimateType::AmFade;
    pugi::xml_document doc;
    doc.load_string(R"(<control controlTypeID="TestKind" w="60" h="60"><links eventType="AtClick"/></control>)");
    com->ComXMLToProperty(doc.document_element());
    EXPECT_EQ(links.Animate, TVellLinkAnimateType::AmFade);
}

// New components take the link marks and, where pages have transitions, the
// last chosen transition from the editor's options.
TEST_F(ComInteractionsTest, NewComponentsFollowTheLinkOptions)
{
    TWorkerData& worker = *AppOption()->Worker();
    // The options are shared beyond this test, so both values are saved here and put back at the
    // end.
    const bool savedFlag = worker.IsShowComLinkFlag;
    const TVellLinkAnimateType savedAnimate = worker.LastLinkAnimateType;
    worker.IsShowComLinkFlag = false;
    worker.LastLinkAnimateType = TVellLinkAnimateType::AmPushLeft;
    struct TCase {
        TVellPlatform Platform;
        TVellLinkAnimateType Expected; // the fake's own AmFade when untouched
    };
    for (const TCase& c : {TCase{TVellPlatform::MtMobile, TVellLinkAnimateType::AmPushLeft},
                           TCase{TVellPlatform::MtWeb, TVellLinkAnimateType::AmFade}}) {
        layer.Platform = c.Platform;
        // Set again in each round, because the round before left AmPushRight behind.
        worker.LastLinkAnimateType = TVellLinkAnimateType::AmPushLeft;
        auto* made = NewCom<TTestKind>(*root, &layer);
        // Links first asked for later still follow the options the
        // component was made under.
        worker.LastLinkAnimateType = TVellLinkAnimateType::AmPushRight;
        // On the mobile page the links get AmPushLeft, the option at construction, not the later
        // AmPushRight. The web page has no transitions, so the fake keeps its AmFade.
        EXPECT_EQ(static_cast<TFakeLinks*>(made->Links())->Animate, c.Expected);
        EXPECT_FALSE(made->LinkFlagVisible());
        EXPECT_FALSE(made->InteractiveFlagVisible());
        EXPECT_FALSE(made->RemarkTextFlagVisible());
    }
    // A failed EXPECT does not leave the test, so the options are restored even then; an ASSERT
    // above would skip this.
    worker.IsShowComLinkFlag = savedFlag;
    worker.LastLinkAnimateType = savedAnimate;
}

} // namespace
