/*
 * Exercises the links and interactive entries of a component: making them, finding them at a
 * point, emptying links by page, listing supported events, judging targets and telling the
 * property panel. One component is built in a fake group on a fake page layer, and the fixture
 * holds references to its two lists. A test can therefore write list items and ask the component
 * about them, or call the component and read the lists. A link and an entry belong together by
 * having the same index. Tests that change the global message texts copy the table first and write
 * it back at their end.
 */
#include "ComFakeLinks.h"
#include "ComTestKinds.h"

#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

using namespace ComTest;

namespace {

// The order of the members matters, because each is built from earlier ones: the group takes the
// layer, the component takes both, and the two references are taken from the finished component.
class ComLinksTest : public ::testing::Test {
protected:
    TListInteractions interactions;
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
    TListLinks& links = TListInteractions::LinksOf(*com);
    TListEntries& entries = TListInteractions::EntriesOf(*com);

    // Replaces the default items instead of adding to them. Links 0 and 2 share page "A" with "B"
    // between them, and the areas lie side by side, each 20 wide. The entries start with empty
    // areas, and only entry 1 holds "atClick".
    void ThreeLinks()
    {
        links.Items = {{"A", QRectF(0, 0, 20, 20)}, {"B", QRectF(20, 0, 20, 20)}, {"A", QRectF(40, 0, 20, 20)}};
        entries.Items = {{QRectF(), {}, {}, {}}, {QRectF(), {"atClick"}, {}, {}}, {QRectF(), {}, {}, {}}};
    }
};

TEST_F(ComLinksTest, NewComponentHasOneLinkAndOneEntry)
{
    EXPECT_EQ(1, links.Count());
    EXPECT_EQ(1, entries.Count());
    EXPECT_FALSE(com->HasSkipPageLink());
    EXPECT_FALSE(com->HasAvailableEntry());
}

// Links and entries are made on first use. Until then painting keeps the
// area it gives the default link and entry, so that they come out as those
// of a component whose links were made with it.
TEST_F(ComLinksTest, LinksMadeLateMatchLinksMadeWithTheComponent)
{
    // In the painted round the area is refreshed at 120 by 50 and the component is then resized to
    // 90 by 70, so the late links must match the early ones after that history too, not just after
    // plain resizing.
    for (const bool painted : {false, true}) {
        TTestKind* early = NewCom<TTestKind>(*root, &layer);
        ASSERT_NE(early->Links(), nullptr);
        TTestKind* late = NewCom<TTestKind>(*root, &layer);
        for (TTestKind* made : {early, late}) {
            made->SetBounds(30, 40, 120, 50);
            if (painted)
                made->RefreshLinkArea();
            made->SetBounds(10, 10, 90, 70);
        }
        // This has to come before the call to Links() below, which is what makes the links.
        EXPECT_FALSE(late->HasLinks()) << "painted " << painted;
        ASSERT_NE(late->Links(), nullptr);
        EXPECT_EQ(late->Links()->AreaRect(0), early->Links()->AreaRect(0)) << "painted " << painted;
        EXPECT_EQ(late->InteractiveEntries()->AreaRect(0), early->InteractiveEntries()->AreaRect(0))
                << "painted " << painted;
    }
}

TEST_F(ComLinksTest, EmptyingLinksToAPageKeepsTheOthers)
{
    ThreeLinks();
    // An empty page ID must not touch links that lead to a page.
    com->EmptyLink("");
    EXPECT_EQ("A", links.TargetPageID(0));
    com->EmptyLink("A");
    EXPECT_EQ("", links.TargetPageID(0));
    EXPECT_EQ("B", links.TargetPageID(1));
    EXPECT_EQ("", links.TargetPageID(2));
    // Emptying a link drops its area as well as its page ID. "B" is still there, so the component
    // as a whole still counts as linked.
    EXPECT_TRUE(links.AreaRect(2).isEmpty());
    EXPECT_TRUE(com->HasSkipPageLink());
}

TEST_F(ComLinksTest, PointsFindTheirLinkAndEntry)
{
    ThreeLinks();
    // Gives each entry the area of the link at the same index. The entries have no area until
    // then, so no point could find them.
    for (int i = 0; i < 3; ++i)
        com->SyncEntryLinkArea(i);
    EXPECT_EQ(links.AreaRect(1), entries.AreaRect(1));
    // Link 1 spans x from 20 to 40 and y from 0 to 20, so (25, 5) is inside it, while y = 50 is
    // below all three links and gives -1.
    EXPECT_EQ(1, com->GetLinkIndexAtPoint(QPointF(25, 5)));
    EXPECT_EQ(-1, com->GetLinkIndexAtPoint(QPointF(25, 50)));
    const TTriggerRecord trigger = com->FillTrigger(QPointF(25, 5));
    EXPECT_EQ((TTriggerRecord{1, 1}), trigger);
    EXPECT_TRUE(com->HasValidPageLink(trigger));
    EXPECT_TRUE(com->HasValidEntry(trigger));
    // The point (5, 5) falls on item 0, whose entry holds no event, so finding an entry is not
    // enough to make it valid.
    EXPECT_FALSE(com->HasValidEntry(com->FillTrigger(QPointF(5, 5))));
    // A link that includes a page is valid but changes no page.
    links.Items[1].IncludePage = true;
    EXPECT_FALSE(com->HasValidPageLink(trigger));
}

TEST_F(ComLinksTest, LinkDurationRoundsHalvesToEven)
{
    // 250.5 and 251.5 are exact in a float, so they are true halves: the first goes down to 250
    // and the second up to 252. Rounding halves up would store 251 for the first.
    for (auto [value, stored] : {std::pair{250.5f, 250}, std::pair{251.5f, 252}, std::pair{99.4f, 99}}) {
        TRange range(value, 0, 1000000, 100);
        com->SetLinkAniDuration(&range);
        EXPECT_EQ(stored, links.Duration) << value;
    }
}

} // namespace

namespace {

QStringList Types(const TInteractiveEventList& events)
{
    QStringList types;
    for (const TEventReco& event : events)
        types << event.EventType;
    return types;
}

// A target that offers only the click.
class TClickOnlyKind : public TTestKind {
public:
    using TTestKind::TTestKind;
    // Does not call the base method, so "atClick" is the whole list and a query against this
    // target has something to leave out.
    void FillEventsAsTarget(TInteractiveEventList& list) const override
    {
        AddSupportedEvent(list, "atClick", MessageText(TVellMessageID::msgEventClick), TEventCategory::ecBasic, false);
    }
};

TEST_F(ComLinksTest, DefaultEventsDependOnThePlatform)
{
    TInteractiveEventList events;
    layer.Platform = TVellPlatform::MtMobile;
    com->FillSupportedEvents(events);
    EXPECT_EQ((QStringList{"atClick", "atLongPress", "atLoad"}), Types(events));
    events.clear();
    // The same component now answers differently, so the platform is read from the layer at each
    // call and not kept from construction.
    layer.Platform = TVellPlatform::MtWeb;
    com->FillSupportedEvents(events);
    EXPECT_EQ((QStringList{"atClick", "atRightClick", "atDoubleClick", "atLoad"}), Types(events));
    for (const TEventReco& event : events) {
        EXPECT_EQ(TEventCategory::ecBasic, event.EventCategory);
        EXPECT_FALSE(event.IsMust);
    }
}

TEST_F(ComLinksTest, EventsAgainstATargetKeepOnlyWhatItOffers)
{
    const TVellMessageStrs saved = MessageTexts;
    for (auto [id, text] : {std::pair{TVellMessageID::msgEventClick, "OnClick"},
                            std::pair{TVellMessageID::msgEventLoad, "OnLoad"},
                            std::pair{TVellMessageID::msgEventLongPress, "OnLongClick"}})
        MessageTexts[MessageIndex(id)] = text;
    auto* target = NewCom<TClickOnlyKind>(*root, &layer);
    TInteractiveEventList events(1); // a stale entry to be replaced
    com->QueryInteractiveEventsSupported(events, target);
    EXPECT_EQ(QStringList{"atClick"}, Types(events));
    // Without a target nothing is filtered out, and the component's full list comes back.
    com->QueryInteractiveEventsSupported(events, nullptr);
    EXPECT_EQ((QStringList{"atClick", "atLongPress", "atLoad"}), Types(events));
    MessageTexts = saved;
}

} // namespace

namespace {

TEST_F(ComLinksTest, PopupPanelMayBeTargetedOnlyOncePerEvent)
{
    const TVellMessageStrs saved = MessageTexts;
    MessageTexts[MessageIndex(TVellMessageID::msgInteractionNotSuportAsTarget)] = "no target";
    MessageTexts[MessageIndex(TVellMessageID::msgInteractionNotSupportPopupPanelUnique)] = "once: %s";
    MessageTexts[MessageIndex(TVellMessageID::msgInteractionNotSupportPopupPanelUniqueEntry)] = "once: %s in %s";
    auto* panel = NewCom<TFakeGroup>(*root, &layer);
    panel->PopupContainer = true;
    auto* plain = NewCom<TTestKind>(*root, &layer);

    EXPECT_EQ("", com->QueryCanSetAsInteractiveTarget(0, "atClick", panel, "visible"));
    // A target is stored as the event, a slash and the target's ID. The panel is now taken for
    // "atClick" but stays free for "atLoad", since the rule counts per event.
    entries.Items[0].Targets << "atClick/" + panel->ID();
    EXPECT_EQ("once: Test kind", com->QueryCanSetAsInteractiveTarget(0, "atClick", panel, "visible"));
    EXPECT_EQ("", com->QueryCanSetAsInteractiveTarget(0, "atLoad", panel, "visible"));
    entries.Items[0].Title = "Area 1";
    // With a second entry the component's name no longer tells which area holds the panel, so the
    // longer message with the entry's title is used.
    entries.Items.push_back({});
    EXPECT_EQ("once: Test kind in Area 1", com->QueryCanSetAsInteractiveTarget(0, "atClick", panel, "visible"));

    plain->SetIsSupportSetAsTarget(false);
    EXPECT_EQ("no target", com->QueryCanSetAsInteractiveTarget(0, "atClick", plain, "visible"));
    MessageTexts = saved;
}

} // namespace

namespace {

TEST_F(ComLinksTest, AddedEntriesCoverTheComponentOrTheirArea)
{
    com->SetBounds(0, 0, 80, 30);
    const QRectF half(0, 0, 40, 30);
    // The default entry has index 0, so the returned index of the added one is 1.
    EXPECT_EQ(1, com->AddEntry(&half));
    EXPECT_EQ(half, entries.AreaRect(1));
    // Clearing does not leave the list empty: one entry remains and covers the whole component, 80
    // by 30, so index 0 stays usable.
    com->ClearInteractiveDatas();
    ASSERT_EQ(1, entries.Count());
    EXPECT_EQ(QRectF(0, 0, 80, 30), entries.AreaRect(0));
}

} // namespace

namespace {

TEST_F(ComLinksTest, WritingLinkContentTellsThePropertyPanel)
{
    // The list is compared whole, so a second notification for the same write would fail too.
    com->SetComponentPropValue("LinkContent", "<links/>");
    EXPECT_EQ(QStringList{"LinkContent"}, layer.Notified);
}

} // namespace
