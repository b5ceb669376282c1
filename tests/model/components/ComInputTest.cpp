/*
 * Drives a component's mouse handlers with simulated presses on a manual clock and checks which
 * links, interactions, external addresses, states and cursors follow. A test sets up links or
 * entries, usually calls RunMode, then clicks and advances the clock, because page links and long
 * presses act after a delay. Results are collected by the callbacks set in SetUp and by the fake
 * entries' Started list. The later fixture adds a nested group to test when a component gives up
 * its hit test.
 */
#include "ComFakeLinks.h"
#include "ComTestKinds.h"

#include "base/core/TextCoding.h"
#include "platform/rtl/TScheduler.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "common/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ComTest;
using Fmx::TMouseButton;

namespace {

// A root that records Shift and Ctrl selections.
class TSelectingGroup : public TFakeGroup {
public:
    using TFakeGroup::TFakeGroup;
    QList<TVellComponent*> Added;
    void AddToSelection(TVellComponent* com) override { Added << com; }
};

// The root has to be a TSelectingGroup, so it is constructed here and marked as root by hand.
std::unique_ptr<TSelectingGroup> NewSelectingRoot(TFakePageLayer* layer)
{
    auto root = TVellComponent::Construct<TSelectingGroup>(nullptr, QStringLiteral("__group__"), layer, -2);
    root->RootGroup = true;
    return root;
}

class ComInputTest : public ::testing::Test {
protected:
    // The clock and the interactions come before the root and its component, so they exist when
    // the component is built and outlive it.
    Rtl::TManualClockScope clock;
    TListInteractions interactions;
    TFakePageLayer layer;
    std::unique_ptr<TSelectingGroup> root = NewSelectingRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
    QStringList followed;
    int externalClicks = 0;

    void SetUp() override
    {
        layer.Platform = TVellPlatform::MtWeb;
        // The same 60 by 40 area that LinkTo covers, so a press at (10, 10) lands on the link.
        com->SetBounds(0, 0, 60, 40);
        com->OnTriggerLinkEvent = [this](TVellComponent*, int index) { followed << QString::number(index); };
        com->OnTriggerExternalLinkEvent = [this](TVellComponent*) { ++externalClicks; };
    }
    void RunMode()
    {
        // Both switches are needed: IsPreview() asks the page, while press handling goes by the
        // component's own flag.
        layer.Preview = true;
        com->SetIsPreview(true);
    }
    TListLinks& Links() { return TListInteractions::LinksOf(*com); }
    TListEntries& Entries() { return TListInteractions::EntriesOf(*com); }
    void LinkTo(const QString& page) { Links().Items[0] = {page, QRectF(0, 0, 60, 40)}; }

    void Press(TMouseButton button = TMouseButton::Left)
    {
        // The move comes first, as with a real mouse, so the hover state is current when the
        // button goes down.
        com->MouseMove({}, 10, 10);
        com->MouseDown(button, {}, 10, 10);
    }
    void Release(TMouseButton button = TMouseButton::Left) { com->MouseUp(button, {}, 10, 10); }
    // Press, hold for holdMs, release.
    void ClickAfter(qint64 waitMs, qint64 holdMs = 20, TMouseButton button = TMouseButton::Left)
    {
        // The wait precedes the press, so two clicks in a row have their releases waitMs + holdMs
        // apart.
        clock.Advance(waitMs);
        Press(button);
        clock.Advance(holdMs);
        Release(button);
    }
};

TEST_F(ComInputTest, ClickFollowsThePageLinkTenMillisecondsLater)
{
    RunMode();
    LinkTo("PAGE");
    ClickAfter(0);
    EXPECT_TRUE(followed.isEmpty());
    // The delay counts from the release: after 9 ms nothing has happened, and the tenth brings the
    // link.
    clock.Advance(9);
    EXPECT_TRUE(followed.isEmpty());
    clock.Advance(1);
    EXPECT_EQ(QStringList{"0"}, followed);
}

// Following the link frees the page, the component with it, from inside the
// component's own handler: the handler's closure must still be whole after.
TEST_F(ComInputTest, AComponentFreedByItsOwnLinkIsNotTouchedAfterwards)
{
    RunMode();
    LinkTo("PAGE");
    com->OnTriggerLinkEvent = [this](TVellComponent* sender, int index) {
        // RemoveObject hands over ownership and reset() destroys the component while its handler
        // is still running; the next line then uses the captured this.
        root->RemoveObject(sender).reset(); // as a page load empties the page
        followed << QString::number(index);
    };
    // A weak token tells whether the component is gone without touching the dangling pointer.
    const std::weak_ptr<const void> life = com->LifeToken();
    ClickAfter(0);
    clock.Advance(100);
    EXPECT_EQ(followed, QStringList{"0"});
    EXPECT_TRUE(life.expired());
}

// Release spans: more than 150 and less than 400 ms is a double click.

TEST_F(ComInputTest, DoubleClickNeedsTheRightSpanBetweenReleases)
{
    RunMode();
    Entries().Items[0].Events << "atDoubleClick" << "atClick";
    struct {
        qint64 Gap;
        bool Double;
    } cases[] = {{100, false}, {200, true}, {450, false}, {151, true}, {150, false}, {399, true}, {400, false}};
    for (const auto& c : cases) {
        Entries().Started.clear();
        // A full second is beyond the double click span, so this release cannot pair with an
        // earlier one.
        ClickAfter(1000);          // the first release stands alone
        // ClickAfter holds for 20 ms, so the wait is shortened by that much: a gap of 151 means
        // waiting 131 ms.
        ClickAfter(c.Gap - 20);    // the second release c.Gap ms later
        EXPECT_EQ(c.Double, Entries().Started.contains("atDoubleClick@0")) << c.Gap;
        // A double click comes on top of the single clicks: both releases start atClick in each
        // case.
        EXPECT_EQ(2, Entries().Started.count("atClick@0")) << c.Gap;
        // Reset the release counter before the next case.
        ClickAfter(1000);
    }
}

TEST_F(ComInputTest, ClickLinkWinsOverTheDoubleClickInteraction)
{
    RunMode();
    LinkTo("PAGE");
    Entries().Items[0].Events << "atDoubleClick";
    ClickAfter(0);
    // 180 ms of waiting and 20 of holding put the releases 200 ms apart, well within the double
    // click span, yet the link is followed twice instead.
    ClickAfter(180);
    clock.Advance(20);
    EXPECT_EQ((QStringList{"0", "0"}), followed);
    EXPECT_FALSE(Entries().Started.contains("atDoubleClick@0"));
}

TEST_F(ComInputTest, LinkSetToRightClickIgnoresTheLeftButton)
{
    RunMode();
    LinkTo("PAGE");
    Links().Event = TPageLinkEventType::AtRightClick;
    ClickAfter(0);
    clock.Advance(50);
    EXPECT_TRUE(followed.isEmpty());
    ClickAfter(0, 20, TMouseButton::Right);
    clock.Advance(50);
    EXPECT_EQ(QStringList{"0"}, followed);
}

TEST_F(ComInputTest, LongPressOnAMobilePage)
{
    layer.Platform = TVellPlatform::MtMobile;
    RunMode();
    LinkTo("PAGE");
    Entries().Items[0].Events << "atLongPress";
    Press();
    // The long press has not started after 799 ms and has after 900. The release that follows does
    // not count as a click, so the link stays unfollowed.
    clock.Advance(799);
    EXPECT_TRUE(Entries().Started.isEmpty());
    clock.Advance(101);
    EXPECT_EQ(QStringList{"atLongPress@0"}, Entries().Started);
    Release();
    clock.Advance(50);
    EXPECT_TRUE(followed.isEmpty());

    // A short press is a click, and its timer never fires.
    ClickAfter(0, 300);
    clock.Advance(1000);
    EXPECT_EQ(QStringList{"0"}, followed);
    EXPECT_EQ(1, Entries().Started.count("atLongPress@0"));
}

TEST_F(ComInputTest, EditorPressesDoNotRunInteractions)
{
    LinkTo("PAGE");
    Entries().Items[0].Events << "atClick";
    ClickAfter(0);
    clock.Advance(1000);
    EXPECT_TRUE(followed.isEmpty());
    EXPECT_TRUE(Entries().Started.isEmpty());

    // Outside run mode a press with Shift selects, and the component passes itself to the root's
    // AddToSelection.
    com->MouseDown(TMouseButton::Left, Fmx::TShiftStateFlag::Shift, 10, 10);
    EXPECT_TRUE(com->IsSelected());
    EXPECT_EQ(QList<TVellComponent*>{com}, root->Added);
}

TEST_F(ComInputTest, ExternalAddressIsReportedAndOnlyWebAddressesOpen)
{
    TestSupport::TRecordingUrlOpener opener;
    RunMode();
    // Replaces the counting callback from SetUp, since opening the address is left to whoever
    // handles the event.
    com->OnTriggerExternalLinkEvent = [this](TVellComponent* sender) {
        ++externalClicks;
        sender->OpenExternalURL();
    };
    struct {
        const char* Address;
        bool Opens;
    } cases[] = {{"https://example.org/a", true}, {"mailto:someone@example.org", true},
                 {"file:///etc/passwd", false},   {"/etc", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        opener.Opened.clear();
        com->SetExternalURL(c.Address);
        ClickAfter(1000);
        EXPECT_EQ(c.Opens ? 1 : 0, opener.Opened.size()) << c.Address;
    }
    // Each of the five addresses is reported, including the three that OpenExternalURL refuses to
    // open.
    EXPECT_EQ(5, externalClicks);
}

TEST_F(ComInputTest, ExternalAddressIsNormalisedWhenStored)
{
    const QString folder = TestSupport::NewTempFolder();
    com->SetExternalURL(folder);
    EXPECT_EQ("file://" + folder, com->ExternalURL());
    com->SetExternalURL("file:///C:\\docs\\a.txt");
    EXPECT_EQ("file:///C:/docs/a.txt", com->ExternalURL());
    // Kept as written, not percent-encoded: the file encodes it once.
    for (const char* address : {"https://example.org/a b", "http://x.org/?q=%41&r=\xc3\xa9", "www.example.org"}) {
        com->SetExternalURL(QString::fromUtf8(address));
        EXPECT_EQ(QString::fromUtf8(address), com->ExternalURL());
    }
    com->SetExternalURL("https://example.org/a b");
    const pugi::xml_node element = com->XmlNode();
    // Decoding once has to give the address back; text encoded twice would still hold %20 here.
    EXPECT_EQ("https://example.org/a b", URLDecodeSafe(QString::fromUtf8(element.child("externalURL").text().get())));
    TTestKind* read = NewCom<TTestKind>(*root, &layer);
    read->ComXMLToProperty(element);
    EXPECT_EQ("https://example.org/a b", read->ExternalURL());
    com->SetExternalURL("");
    EXPECT_EQ("", com->ExternalURL());
}

// A component inside a nested plain group with nothing to do in run mode
// lets its group take the click.
class ComHitTestTest : public ComInputTest {
protected:
    TFakeGroup* group = NewCom<TFakeGroup>(*root, &layer, "__group__");
    TTestKind* inner = nullptr;

    void SetUp() override
    {
        // The base setup comes first; inner is then placed in the plain group, not in the root.
        ComInputTest::SetUp();
        inner = NewCom<TTestKind>(*group, &layer);
    }
};

TEST_F(ComHitTestTest, PassiveComponentsInNestedGroupsTakeNoHits)
{
    layer.Preview = true;
    inner->SetIsPreview(true);
    // Without a link or an external address inner gives up its hit test in run mode and gets it
    // back on leaving. Either one alone is enough to keep it.
    EXPECT_FALSE(inner->HitTest());
    inner->SetIsPreview(false);
    EXPECT_TRUE(inner->HitTest());

    TListInteractions::LinksOf(*inner).Items[0].TargetPageID = "PAGE";
    inner->SetIsPreview(true);
    EXPECT_TRUE(inner->HitTest());
    inner->SetIsPreview(false);

    // The link is cleared so that the external address is the sole reason left to take hits.
    TListInteractions::LinksOf(*inner).Items[0].TargetPageID.clear();
    inner->SetExternalURL("https://example.org");
    inner->SetIsPreview(true);
    EXPECT_TRUE(inner->HitTest());
}

TEST_F(ComHitTestTest, LockedComponentKeepsItsHitTest)
{
    // inner has nothing to do in run mode, as in the test above, but being locked exempts it from
    // losing its hit test.
    inner->SetIsLocked(true, false);
    inner->SetHitTest(true);
    inner->SetIsPreview(true);
    EXPECT_TRUE(inner->HitTest());
}

TEST_F(ComHitTestTest, LeavingRunModeBringsBackVisibilityAndHitTest)
{
    com->SetIsPreview(true);
    com->SetIsShow(false); // an interaction hides it
    // Asking for the hit test has no effect while the component is hidden in run mode.
    com->SetHitTest(true);
    EXPECT_FALSE(com->HitTest());
    com->SetIsPreview(false);
    EXPECT_TRUE(com->IsShow());
    EXPECT_TRUE(com->HitTest());
}

} // namespace

namespace {

TEST_F(ComInputTest, PressAndHoverStatesComeAndGoInRunMode)
{
    auto over = std::make_unique<TVellComState>("Text", "state_mouseOver");
    over->SetIsChecked(true);
    over->SetValue("over");
    auto down = std::make_unique<TVellComState>("Text", "state_mouseDown");
    down->SetIsChecked(true);
    down->SetValue("down");
    com->States().Add(std::move(over));
    com->States().Add(std::move(down));
    com->SetText("plain");
    RunMode();
    Press();
    EXPECT_EQ("down", com->Text());
    clock.Advance(20);
    // The pointer is still over the component after the release, so the hover text shows, not the
    // plain one.
    Release();
    EXPECT_EQ("over", com->Text());
    com->SetIsPreview(false);
    EXPECT_EQ("plain", com->Text());
}

TEST_F(ComInputTest, RunModeCursorShowsWhatCanBeClicked)
{
    RunMode();
    com->MouseMove({}, 10, 10);
    EXPECT_EQ(Fmx::TCursor::Default, com->Cursor());
    LinkTo("PAGE");
    // The cursor is worked out on a mouse move, so setting the link needs another move to show.
    com->MouseMove({}, 10, 10);
    EXPECT_EQ(Fmx::TCursor::HandPoint, com->Cursor());
    EXPECT_EQ(0, com->LinkAreaHoverIndex());
}

} // namespace

namespace {

TEST_F(ComInputTest, HoverInteractionsRunOnWebPagesOnly)
{
    Entries().Items[0].Events << "atMouseEnter" << "atMouseLeave" << "atMouseHovered";
    RunMode();
    const auto hover = [this] {
        Entries().Started.clear();
        com->MouseEnter();
        com->MouseMove({}, 10, 10);
        com->MouseLeave();
        // Returns a copy, so clearing the list on the next call leaves earlier results alone.
        return Entries().Started;
    };
    EXPECT_EQ((QStringList{"atMouseEnter@0", "atMouseHovered@0", "atMouseLeave@0", "atMouseHovered@0"}), hover());
    // Over a link only entering and leaving start interactions.
    LinkTo("PAGE");
    EXPECT_EQ((QStringList{"atMouseEnter@0", "atMouseLeave@0"}), hover());
    // The platform is read when the mouse event arrives: no new RunMode call is needed for hover
    // to stop.
    layer.Platform = TVellPlatform::MtMobile;
    EXPECT_TRUE(hover().isEmpty());
}

TEST_F(ComInputTest, StartedAndFinishedInteractionsAreReported)
{
    QStringList reports;
    com->OnInteractionStart = [&](TVellComponent* sender) { reports << "start:" + sender->ID(); };
    com->OnInteractionFinish = [&](TVellComponent* sender) { reports << "finish:" + sender->ID(); };
    RunMode();
    ClickAfter(1000);
    EXPECT_TRUE(reports.isEmpty()) << "no event of the entry ran";
    Entries().Items[0].Events << "atClick";
    ClickAfter(1000);
    // The finish report comes from this call, which the test makes itself; the click alone reports
    // the start.
    com->doAfterInteractionFinish(false);
    EXPECT_EQ((QStringList{"start:" + com->ID(), "finish:" + com->ID()}), reports);
}

// The component's own flag serves its press handling; everything else asks
// the page, which may have left run mode before its components did.
TEST_F(ComInputTest, IsPreviewAnswersThePagesRunMode)
{
    com->SetIsPreview(true);
    EXPECT_FALSE(com->IsPreview());
    layer.Preview = true;
    EXPECT_TRUE(com->IsPreview());
    com->SetIsPreview(false);
    EXPECT_TRUE(com->IsPreview());
    EXPECT_FALSE(root->IsPreview()) << "a component without a parent";
}

} // namespace
