// The page worker in run mode on a realistic page: entering and leaving,
// that a run leaves the page exactly as it was, page loads that wait for
// running interactions, "atLoad" interactions, interaction targets that
// leave the page, and the page thumbnail.
#include "UndoTestHarness.h"
#include "ui/editor/UPageComponentEdits.h"
#include "common/TestSupport.h"
#include "UndoTestInteractions.h"
#include "model/interactions/RunTimePage.h"
#include "common/SliderPictures.h"

#include "base/core/Error.h"
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"
#include "model/components/kinds/inputs/UVellComExtsTimer.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/interactions/UVellInteractiveTypes.h"
#include "ui/editor/UScrollLay.h"
#include "ui/editor/UScrollLayBar.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellRunScrollLayers.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellWorkerParams.h"
#include "model/history/TPageHistories.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

using namespace RunTimeTest;

namespace {

// Thirty components of several kinds, two groups among them.
QString MixedPage()
{
    // Rows of seven, 100 apart across and 60 down: C8 lies at x = 10 + 1 * 100 = 110 and y = 10 +
    // 1 * 60 = 70. The kinds repeat every six, so C0 and C6 are buttons, C3 is a circle and C5 is
    // a button. The tests rely on these ids, kinds and places.
    QString xml = "<controls>";
    const char* kinds[] = {"Button", "Shape", "Label", "Circle", "Shape", "Button"};
    for (int i = 0; i < 28; ++i)
        xml += QStringLiteral(R"(<control controlID="C%1" controlTypeID="%2" x="%3" y="%4" w="60" h="30" zOrder="%1"/>)")
                   .arg(i)
                   .arg(QLatin1String(kinds[i % 6]))
                   .arg(10 + (i % 7) * 100)
                   .arg(10 + (i / 7) * 60);
    // The group lies above the 28 single components, whose z-orders end at 27. Its children's
    // positions are relative to the group.
    xml += R"(<control controlID="G1" controlTypeID="__group__" x="10" y="400" w="200" h="60" zOrder="40">)"
           R"(<groupChildrenDescriptors><control controlID="G1A" controlTypeID="Shape" x="0" y="0" w="60" h="30" zOrder="0"/>)"
           R"(<control controlID="G1B" controlTypeID="Shape" x="100" y="20" w="60" h="30" zOrder="1"/>)"
           R"(</groupChildrenDescriptors></control></controls>)";
    return xml;
}

// Each test works on a freshly loaded page that counts as saved, with time standing still until
// the test advances the clock. Commands are added with AddCommand, then a run is started and left
// through RunMode().
class PageRunModeTest : public ::testing::Test {
protected:
    // Clock and registration are declared before the harness, so they exist before it is built and
    // outlive it.
    Rtl::TManualClockScope clock;
    TRegistration registration;
    UndoTest::TRealHarness H;

    void SetUp() override
    {
        // Loading comes first and the saved marks after it, so a page found modified later was
        // modified by the test's own steps.
        H.Load(MixedPage());
        TPageHistories::Of(H.Doc).MarkAllSaved();
        SetModifiedMark(H.Page, false);
    }
    TVellPageRunMode& RunMode() { return H.W.RunModeState(); }
    // Adds one command to the first entry of the source component, under the given event, aimed at
    // the target id. The source must exist on the page, but the target is only stored as an id and
    // may name a component inside a group or none at all.
    TInteractiveTarget& AddCommand(const char* source, const char* target, const QString& name,
                                   const TParams& params = {}, const QString& eventType = QStringLiteral("atClick"))
    {
        auto& entries = dynamic_cast<TInteractiveEntries&>(*H.Com(source)->InteractiveEntries());
        TInteractiveRecord record;
        // CreateNewTarget reports the new target through the record, and the command has to be
        // added there.
        entries.Entry(0)->CreateNewTarget(eventType, QLatin1String(target), record, true);
        record.Target.get()->CommandItems.Add(MakeCommand(name, params));
        return *record.Target.get();
    }
};

} // namespace

// The commands cover position, size, visibility, colour, text and rotation, each on a component of
// its own, so that a property which is not put back shows up in the page's XML.
TEST_F(PageRunModeTest, ARunChangesNothingInThePage)
{
    AddCommand("C0", "C1", InteractiveCommands::Move, {{"ByX", 50}, {"AniDuration", 300}});
    AddCommand("C0", "C2", InteractiveCommands::Resize, {{"ToWidth", 40}, {"ResizeDirection", 4}});
    AddCommand("C0", "C3", InteractiveCommands::ChangeVisibility, {{"AniInterpolation", 0}, {"Value", 1}});
    AddCommand("C0", "C4", InteractiveCommands::SetColor, {{"ToValue", qint64(0xFFFF0000)}});
    AddCommand("C0", "C5", InteractiveCommands::SetText, {{"ToValue", QStringLiteral("changed")}});
    AddCommand("C0", "G1B", InteractiveCommands::Rotate);
    // Taken after the commands were added, since they belong to the page; only what the run does
    // may differ from here.
    const QString before = H.PageXml();

    RunMode().SetIsPreview(true);
    EXPECT_TRUE(H.W.GetIsPreview());
    // G1A lies inside a group, so the preview state has to go down into groups as well.
    EXPECT_TRUE(H.Com("G1A")->IsPreview());
    EXPECT_FALSE(H.W.SelectionFrame()->Visible());
    // While the run lasts edits are refused, which keeps run-time changes out of the undo history.
    EXPECT_FALSE(H.W.RecordEdit(std::make_unique<UndoTest::TScriptCmd>(), std::nullopt));
    EXPECT_EQ(RunMode().OldPageBeforePreview(), H.Page);

    H.Com("C0")->StartInteraction(QStringLiteral("atClick"), 0, nullptr);
    // Well past the 300 ms of the move, so C1 rests at 110 + 50 = 160.
    clock.Advance(1000);
    EXPECT_EQ(H.Com("C1")->X(), 160);
    EXPECT_FALSE(H.Com("C3")->IsShow());
    EXPECT_EQ(H.Com("C5")->GetComponentPropValue("MultilineText").toString(), "changed");
    // Guards the test itself: had the run changed nothing, finding the old XML at the end would
    // prove nothing.
    EXPECT_NE(H.PageXml(), before);
    // A second run, started but left in the middle.
    H.Com("C0")->StartInteraction(QStringLiteral("atClick"), 0, nullptr);
    // Only 100 of the move's 300 ms pass, so leaving the run has to stop a command half done and
    // still bring back the state from before both runs.
    clock.Advance(100);

    RunMode().SetIsPreview(false);
    EXPECT_FALSE(H.W.GetIsPreview());
    EXPECT_FALSE(H.Com("G1A")->IsPreview());
    EXPECT_EQ(GetInteractiveManager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(H.PageXml(), before);
    // The same XML is not enough: the page must not count as modified, nor may there be anything
    // to undo.
    EXPECT_FALSE(H.Page->IsModified());
    EXPECT_FALSE(H.W.UndoManager()->CanUndo());
    EXPECT_TRUE(H.W.WorkerParams().IsDisplayCommentComs());
}

// Each container is put into a state other than the one the commands lead to, so both the switch
// and the way back are visible.
TEST_F(PageRunModeTest, SwitchAndScrollCommandsReachTheContainersAndLeaveNoTrace)
{
    // A stack panel of three panels, a content panel of two layers and a
    // scroll view whose content the editor left scrolled by 40.
    TVellRootGroup& root = *H.W.RootGroup();
    auto* stack = dynamic_cast<TVellStackPanel*>(root.CreateNewCom("StackPanel", {10, 500}, false, QString()));
    auto* content = dynamic_cast<TVellContentPanel*>(root.CreateNewCom("ContentPanel", {320, 500}, false, QString()));
    auto* view = dynamic_cast<TVellScrollView*>(root.CreateNewCom("ScrollView", {640, 500}, false, QString()));
    ASSERT_TRUE(stack && content && view && view->ContentPanel());
    // The item added last becomes the selected one: the stack panel ends on index 2 and the
    // content panel on 1. Both are away from index 0, to which the commands switch them.
    stack->AppendItem();
    stack->AppendItem();
    content->AddChildPanel();
    ASSERT_EQ(stack->ItemIndex(), 2);
    ASSERT_EQ(content->SelectedIndex(), 1);
    view->SetSize(QSizeF(200, 300));
    view->ContentPanel()->SetSize(QSizeF(200, 900));
    // Scrolling by 40 places the content at Y = -40; position and Y carry opposite signs
    // throughout these tests.
    view->ContentPanel()->SetScrollPosition(QPointF(0, 40));
    // The ids are given out on creation and have to be read back. The byte arrays own the
    // characters that AddCommand is given as plain pointers.
    const QByteArray stackId = stack->ID().toLatin1(), contentId = content->ID().toLatin1(),
                     viewId = view->ID().toLatin1();
    AddCommand("C0", stackId.constData(), InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", 0}, {"AniInterpolation", 0}});
    AddCommand("C0", contentId.constData(), InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", 0}, {"AniInterpolation", 0}});
    AddCommand("C0", viewId.constData(), InteractiveCommands::ScrollPosition, {{"ScrollTo", int(TScrollPosition::spBottom)}});
    // Creating containers and commands is preparation, so the page is marked as saved again before
    // the run is measured.
    TPageHistories::Of(H.Doc).MarkAllSaved();
    SetModifiedMark(H.Page, false);
    const QString before = H.PageXml();

    RunMode().SetIsPreview(true);
    EXPECT_EQ(view->VertPosition(), 40) << "the run starts where the editor left the content";
    H.Com("C0")->StartInteraction(QStringLiteral("atClick"), 0, nullptr);
    // Long enough for the animated scroll command to finish; the two switches run with
    // AniInterpolation 0.
    clock.Advance(2000);
    EXPECT_EQ(stack->ItemIndex(), 0);
    EXPECT_EQ(stack->VisibleItem(), stack->Items().at(0));
    EXPECT_EQ(content->SelectedIndex(), 0);
    // The index alone does not prove the switch, so the visibility of both layers is checked as
    // well.
    EXPECT_TRUE(content->Items().at(0)->IsShow());
    EXPECT_FALSE(content->Items().at(1)->IsShow());
    EXPECT_EQ(view->VertPosition(), 600) << "to the bottom: 900 high content in a 300 high view";
    EXPECT_EQ(view->ContentPanel()->Y(), -600);

    RunMode().SetIsPreview(false);
    // The content returns to the editor's own scroll offset of 40, not to the top.
    EXPECT_EQ(view->ContentPanel()->Y(), -40);
    EXPECT_EQ(H.PageXml(), before);
    EXPECT_FALSE(H.Page->IsModified());
}

// Scroll layers exist only between entering and leaving the run. The view has 900 - 300 = 600 to
// scroll, while the second one keeps its default size and has nothing to scroll.
TEST_F(PageRunModeTest, AScrollViewGetsBarsForTheRunOnlyAndScrollsByWheelAndDrag)
{
    TVellRootGroup& root = *H.W.RootGroup();
    auto* view = dynamic_cast<TVellScrollView*>(root.CreateNewCom("ScrollView", {640, 500}, false, QString()));
    auto* fits = dynamic_cast<TVellScrollView*>(root.CreateNewCom("ScrollView", {10, 500}, false, QString()));
    ASSERT_TRUE(view && view->ContentPanel() && fits);
    view->SetSize(QSizeF(200, 300));
    view->ContentPanel()->SetSize(QSizeF(200, 900));
    view->ContentPanel()->SetScrollPosition(QPointF(0, 40));
    const QString before = H.PageXml();

    RunMode().SetIsPreview(true);
    // The layer is asked for after the run has begun, as there is none before, and it is used only
    // until the run ends.
    auto* layer = dynamic_cast<TScrollLay*>(view->OfferedScrollLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(fits->OfferedScrollLayer(), nullptr) << "every scroll view gets its layer";
    EXPECT_EQ(layer->VPosition(), 40) << "the run starts where the editor left the content";
    ASSERT_TRUE(layer->VScrollBar()) << "a desktop page gets bars";
    // The pointer over the view makes its layer the one that scrolls; the
    // view whose content fits never takes over.
    const QPointF inside = view->LocalToAbsolute({100, 150});
    // The wheel goes by where the pointer last moved, not by the point passed with the wheel: the
    // turn below names a point in the tall view and still scrolls nothing.
    layer->FormMouseMove(fits->LocalToAbsolute({10, 10}), fits->ContentPanel());
    layer->FormMouseWheel(inside, -120, 1);
    EXPECT_EQ(view->ContentPanel()->Y(), -40) << "over the view that fits, no layer takes the wheel";
    layer->FormMouseMove(inside, view->ContentPanel());
    layer->FormMouseWheel(inside, -120, 1);
    // One wheel step of -120 scrolls on by 50, from 40 to 90.
    EXPECT_EQ(view->ContentPanel()->Y(), -90);
    EXPECT_EQ(view->VertPosition(), 90) << "the scroll command goes on from here";
    // Dragging the content up by 100 scrolls on by 100.
    layer->FormMouseDown(inside);
    // The content follows the pointer, so moving up by 100 takes the position from 90 to 190.
    layer->FormMouseMove(inside - QPointF(0, 100), view->ContentPanel());
    layer->FormMouseUp();
    EXPECT_EQ(view->ContentPanel()->Y(), -190);
    // Twenty steps would add 1000, but only 600 - 190 = 410 are left, so the position has to stop
    // at 600.
    for (int i = 0; i < 20; ++i)
        layer->FormMouseWheel(inside, -120, 1);
    EXPECT_EQ(view->ContentPanel()->Y(), -600) << "never past the content's bottom";

    RunMode().SetIsPreview(false);
    EXPECT_EQ(view->OfferedScrollLayer(), nullptr);
    EXPECT_EQ(fits->OfferedScrollLayer(), nullptr);
    // Wheel and drag count as part of the run: leaving it puts the offset of 40 back.
    EXPECT_EQ(view->ContentPanel()->Y(), -40);
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
}

// The scroll command moves the content under the run's layer; the next wheel
// turn or drag must go on from there, on both faces: with desktop bars (here
// first dragged elsewhere) and with the mobile indicators.
TEST_F(PageRunModeTest, TheRunLayerFollowsTheScrollCommand)
{
    // Position and layer are two holders of the same value: the command moves the content, the
    // wheel and the drag start from what the layer knows. The test scrolls by hand, then by
    // command, then by hand again to catch the two drifting apart.
    TVellRootGroup& root = *H.W.RootGroup();
    auto* view = dynamic_cast<TVellScrollView*>(root.CreateNewCom("ScrollView", {640, 500}, false, QString()));
    ASSERT_TRUE(view && view->ContentPanel());
    view->SetSize(QSizeF(200, 300));
    view->ContentPanel()->SetSize(QSizeF(200, 900));
    view->ContentPanel()->SetScrollPosition(QPointF(0, 40));
    const QByteArray viewId = view->ID().toLatin1();
    AddCommand("C0", viewId.constData(), InteractiveCommands::ScrollPosition, {{"ScrollTo", int(TScrollPosition::spBottom)}});
    // The command stays on the page for both rounds, so one snapshot serves for the comparison
    // after the loop.
    const QString before = H.PageXml();

    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        RunMode().SetIsPreview(true);
        // Entering the run has attached the desktop layers already. They are detached and attached
        // again for the mobile platform before the layer is fetched, because a pointer taken
        // earlier would belong to the detached set.
        if (mobile) {
            RunMode().ScrollLayers().Detach();
            RunMode().ScrollLayers().Attach(root, TVellPlatform::MtMobile);
        }
        auto* layer = dynamic_cast<TScrollLay*>(view->OfferedScrollLayer());
        ASSERT_NE(layer, nullptr);
        // The mobile layer has no scroll bar object, which also tells that the exchange above took
        // effect.
        ASSERT_EQ(layer->VScrollBar() == nullptr, mobile);
        const QPointF inside = view->LocalToAbsolute({100, 150});
        layer->FormMouseMove(inside, view->ContentPanel());
        // The two rounds begin at different positions: one wheel step leads from 40 to 90 on
        // mobile, the bar's value leads straight to 100 on the desktop.
        if (mobile)
            layer->FormMouseWheel(inside, -120, 1);
        else
            layer->VScrollBar()->SetValue(100);
        ASSERT_EQ(view->ContentPanel()->Y(), mobile ? -90 : -100);

        H.Com("C0")->StartInteraction(QStringLiteral("atClick"), 0, nullptr);
        clock.Advance(1000);
        EXPECT_EQ(view->ContentPanel()->Y(), -600);
        // Moving the content is not enough; layer and bar have to take over the new position,
        // since the next wheel step counts from there.
        EXPECT_EQ(layer->VPosition(), 600);
        if (!mobile)
            EXPECT_EQ(layer->VScrollBar()->Value(), 600);

        layer->FormMouseWheel(inside, 120, 1);
        // One step back from 600 gives 550. A layer still holding 90 or 100 would jump to 40 or 50
        // instead.
        EXPECT_EQ(view->ContentPanel()->Y(), -550) << "the wheel goes on from the bottom";
        layer->FormMouseDown(inside);
        layer->FormMouseMove(inside + QPointF(0, 100), view->ContentPanel());
        layer->FormMouseUp();
        // Dragging down by 100 scrolls back from 550 to 450.
        EXPECT_EQ(view->ContentPanel()->Y(), -450) << "so does a drag";
        EXPECT_EQ(view->VertPosition(), 450);

        RunMode().SetIsPreview(false);
        // Back at 40, which the next round needs as its starting point.
        EXPECT_EQ(view->ContentPanel()->Y(), -40);
    }
    EXPECT_EQ(H.PageXml(), before);
}

// Clearing the canvas with delayed freeing leaves the slider alive for a while, so it has to stop
// on being taken off the page and not only on being destroyed.
TEST_F(PageRunModeTest, EmptyingTheCanvasStopsAPlayingSliderAtOnce)
{
    auto* slider =
            dynamic_cast<TVellImageSlider*>(H.W.RootGroup()->CreateNewCom("ImageSlider", {10, 500}, false, QString()));
    ASSERT_TRUE(slider);
    QStringList files = {"a.png", "b.png", "c.png"};
    TestSupport::FillSlider(*slider, files);
    RunMode().SetIsPreview(true);
    ASSERT_TRUE(slider->IsPlaying());
    // The components are freed later; the slider must not play meanwhile.
    const std::weak_ptr<const void> life = slider->LifeToken();
    H.W.Session().Clear(true, false);
    // Must come before the slider is read: with an expired token the raw pointer would dangle.
    ASSERT_FALSE(life.expired());
    EXPECT_FALSE(slider->IsPlaying());
}

// A load in the middle of a move ends the interactions first, so that neither the half-done move
// nor its rest reaches the page that was left or the one that comes.
TEST_F(PageRunModeTest, LoadingAPageWaitsForRunningInteractionsAndLeavesTheOldPageAsItWas)
{
    TVellPage* second = H.Doc.AddPage(H.Doc.MainModule(), "Q");
    AddCommand("C0", "C1", InteractiveCommands::Move, {{"ByX", 500}, {"AniDuration", 1000}});
    const QString before = H.PageXml();
    // Outside run mode this kind of load is refused with an exception.
    EXPECT_THROW(RunMode().LoadPageInPreviewState(second, nullptr, 0, false, true), EKarvexError);

    RunMode().SetIsPreview(true);
    H.Com("C0")->StartInteraction(QStringLiteral("atClick"), 0, nullptr);
    // 300 of the move's 1000 ms, so the load really meets a running interaction.
    clock.Advance(300);
    ASSERT_EQ(GetInteractiveManager().State(), TInteractiveWorkStateType::wsRunning);
    int afterRuns = 0;
    // The new page is current and the interactions are over before the clock moves on; only the
    // callback waits for its 200 ms.
    RunMode().LoadPageInPreviewState(second, [&] { ++afterRuns; }, 200, false, true);
    EXPECT_EQ(H.W.CurrentPage(), second);
    EXPECT_EQ(GetInteractiveManager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(afterRuns, 0);
    clock.Advance(200);
    EXPECT_EQ(afterRuns, 1);
    // Back on the first page: what the move did was not written.
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, true);
    // C1 was part of the way to its new place when the page was left, so equal XML shows that the
    // moved position was not stored.
    EXPECT_EQ(H.PageXml(), before);
    RunMode().SetIsPreview(false);
    EXPECT_FALSE(H.Page->IsModified());
}

TEST_F(PageRunModeTest, AtLoadInteractionsStartWhenAPageLoadsInRunMode)
{
    AddCommand("C6", "C6", InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 7}},
               QStringLiteral("atLoad"));
    // The command exists only on the canvas so far. It is written into the page's document because
    // the load below builds the components from there and would otherwise lose it.
    H.W.Session().SavePageComsData(true);
    const float x = H.Com("C6")->X();
    // Entering the run comes first; the load that follows is the one that has to start the
    // "atLoad" command.
    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    // With AniInterpolation 0 the move needs no animation time, so a short step of the clock is
    // enough.
    clock.Advance(20);
    // C6 is looked up by id again, because the load replaces the components and a pointer from
    // before could be stale.
    EXPECT_EQ(H.Com("C6")->X(), x + 7);
}

// The page with lists, menus and tabs besides: a menu's first item and a
// button run their "atLoad" interactions as the page loads in run mode, and
// the load makes links for no component that holds none.
TEST_F(PageRunModeTest, AtLoadRunsWhatComponentsHoldAndMakesNoLinksForTheOthers)
{
    QList<TVellComponent*> made;
    H.Root()->CreateComItemsByXMLStr(
        QStringLiteral(R"(<controls>)"
                       R"(<control controlID="M1" controlTypeID="Menu" x="10" y="480" w="120" h="90" zOrder="50"/>)"
                       R"(<control controlID="L1" controlTypeID="List" x="140" y="480" w="120" h="90" zOrder="51"/>)"
                       R"(<control controlID="T1" controlTypeID="Tab" x="270" y="480" w="200" h="90" zOrder="52"/>)"
                       R"(<control controlID="R1" controlTypeID="Tree" x="480" y="480" w="120" h="90" zOrder="53"/>)"
                       R"(<control controlID="K1" controlTypeID="ComboBox" x="610" y="480" w="120" h="30" zOrder="54"/>)"
                       R"(</controls>)"),
        made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    // All five kinds must have been created, or the walk over the page below would pass without
    // having seen them.
    ASSERT_EQ(made.size(), 5);
    AddCommand("C6", "C6", InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 7}},
               QStringLiteral("atLoad"));
    // AddCommand writes to the first entry, which for a menu is that of its first item.
    AddCommand("M1", "C0", InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 5}},
               QStringLiteral("atLoad"));
    H.W.Session().SavePageComsData(true);
    // Both positions are read before the run. The different distances, 7 and 5, tell the two
    // commands apart.
    const float x6 = H.Com("C6")->X();
    const float x0 = H.Com("C0")->X();

    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    clock.Advance(20);
    EXPECT_EQ(H.Com("C6")->X(), x6 + 7);
    EXPECT_EQ(H.Com("C0")->X(), x0 + 5) << "the menu's first item";
    // A std::function because the walk calls itself to go down into groups and containers. C6 and
    // M1 are passed over, being the two components that were given commands.
    std::function<void(IVellGroup&)> expectNoLinks = [&](IVellGroup& group) {
        for (TVellComponent* com : group.Items()) {
            if (com->ID() != "C6" && com->ID() != "M1")
                EXPECT_FALSE(com->HasLinks()) << qPrintable(com->TypeID() + " " + com->ID());
            if (auto* inner = dynamic_cast<IVellGroup*>(com))
                expectNoLinks(*inner);
        }
    };
    expectNoLinks(*H.Root());
    RunMode().SetIsPreview(false);
}

// A table's rows run their own interactions once the page loads in run mode:
// a click on the second row starts that row's, a click on the first row
// starts nothing. The load makes no links for a table or a row of dots that
// hold none, and a dot clicked is still selected.
TEST_F(PageRunModeTest, ATableRowRunsItsOwnInteractionAndDotsStillSelect)
{
    QList<TVellComponent*> made;
    H.Root()->CreateComItemsByXMLStr(
        QStringLiteral(R"(<controls>)"
                       R"(<control controlID="T1" controlTypeID="Table" x="10" y="480" w="300" h="90" zOrder="50"/>)"
                       R"(<control controlID="T2" controlTypeID="Table" x="320" y="480" w="300" h="90" zOrder="51"/>)"
                       R"(<control controlID="D1" controlTypeID="PageControlEx" x="630" y="480" zOrder="52"/>)"
                       R"(</controls>)"),
        made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    ASSERT_EQ(made.size(), 3);
    // AddCommand always takes the first entry, that is the first row, so the second row's command
    // is added by hand to entry 1.
    auto& entries = dynamic_cast<TInteractiveEntries&>(*H.Com("T1")->InteractiveEntries());
    ASSERT_EQ(entries.Count(), 3) << "an entry for each row";
    TInteractiveRecord record;
    entries.Entry(1)->CreateNewTarget(QStringLiteral("atClick"), QStringLiteral("C0"), record, true);
    record.Target.get()->CommandItems.Add(
        MakeCommand(InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 5}}));
    // Stored in the document first, since the load in run mode reads the page from there.
    H.W.Session().SavePageComsData(true);
    const float x0 = H.Com("C0")->X();

    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    EXPECT_FALSE(H.Com("T2")->HasLinks());
    EXPECT_FALSE(H.Com("D1")->HasLinks());
    // Plays a whole click in the component's own coordinates: move, press, release, then enough
    // time for an unanimated move to finish.
    const auto click = [&](const char* id, QPointF at) {
        TVellComponent& com = *H.Com(id);
        com.MouseMove({}, at.x(), at.y());
        com.MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        com.MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        clock.Advance(20);
    };
    // Three rows share the height of 90, 30 each: y = 15 lies in the first row and y = 45 in the
    // second.
    click("T1", {150, 15});
    EXPECT_EQ(H.Com("C0")->X(), x0) << "the first row holds nothing";
    click("T1", {150, 45});
    EXPECT_EQ(H.Com("C0")->X(), x0 + 5) << "the second row's interaction";
    click("T2", {150, 45});
    // The position is still the one from the click before, so a click on T2 neither starts its own
    // nor the other table's command.
    EXPECT_EQ(H.Com("C0")->X(), x0 + 5) << "the other table's row holds nothing";
    // Five dots 40 apart from 15; painting lays their areas out.
    auto& dots = dynamic_cast<TVellPageControl2&>(*H.Com("D1"));
    // Without painting, the areas that the click is matched against have to be laid out by hand
    // first.
    dots.RefreshLinkArea();
    // The second dot begins at 15 + 40 = 55, so x = 60 falls on index 1.
    click("D1", {60, 20});
    EXPECT_EQ(dots.SelectedIndex(), 1) << "the second dot";
    RunMode().SetIsPreview(false);
}

// A timer keeps its action under "atLoad" like other components, but starts it only when its
// interval has passed since the load.
TEST_F(PageRunModeTest, ATimerOnThePageRunsItsActionItsIntervalAfterTheLoad)
{
    QList<TVellComponent*> made;
    H.Root()->CreateComItemsByXMLStr(
        QStringLiteral(R"(<controls><control controlID="T1" controlTypeID="Timer" x="700" y="400" w="40" h="40" )"
                       R"(zOrder="50"/></controls>)"),
        made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    auto* timer = dynamic_cast<TVellTimer*>(H.Com("T1"));
    ASSERT_TRUE(timer);
    // The interval is stored with the page below; set after the save, it would be missing from the
    // loaded timer.
    timer->Interval()->SetValue(500);
    AddCommand("T1", "C6", InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 7}},
               QStringLiteral("atLoad"));
    H.W.Session().SavePageComsData(true);
    const float x = H.Com("C6")->X();

    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    // Checked on both sides of the 500 ms: at 400 nothing has happened, at 550 the move is done.
    clock.Advance(400);
    EXPECT_EQ(H.Com("C6")->X(), x) << "still waiting";
    clock.Advance(150);
    EXPECT_EQ(H.Com("C6")->X(), x + 7);
    // Four more intervals pass, so a repeating timer would have moved C6 further.
    clock.Advance(2000);
    EXPECT_EQ(H.Com("C6")->X(), x + 7) << "fires once";

    // Leaving run mode before the interval ends drops the wait.
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    // The run is left with 400 ms of the wait remaining, and the clock then goes well past that
    // point.
    clock.Advance(100);
    RunMode().SetIsPreview(false);
    clock.Advance(1000);
    // Expected is x and not x + 7: the first firing was undone by the second load, and the second
    // never came.
    EXPECT_EQ(H.Com("C6")->X(), x);
}

// Running, a timer that has fired keeps no place on the page (nothing below
// its tile is covered), and the page written afterwards still has the tile
// where it was. A page emptied in run mode keeps its components a while:
// a timer among them stops at once instead of acting on a page that left.
TEST_F(PageRunModeTest, ATimerTakesNoPlaceWhileRunningAndStopsWhenItsPageIsEmptied)
{
    QList<TVellComponent*> made;
    H.Root()->CreateComItemsByXMLStr(
        QStringLiteral(R"(<controls><control controlID="T1" controlTypeID="Timer" x="700" y="400" w="40" h="40" )"
                       R"(zOrder="50"/></controls>)"),
        made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    auto* timer = dynamic_cast<TVellTimer*>(H.Com("T1"));
    ASSERT_TRUE(timer);
    timer->Interval()->SetValue(500);
    AddCommand("T1", "C6", InteractiveCommands::Move, {{"AniInterpolation", 0}, {"ByX", 7}},
               QStringLiteral("atLoad"));
    H.W.Session().SavePageComsData(true);
    // Bounds and XML are noted while the page is still being edited, as the reference for every
    // later check of the tile.
    const QRectF tile = timer->BoundsRect();
    const QString before = H.PageXml();

    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    // The load has built a new timer, so the old pointer is replaced before use.
    timer = dynamic_cast<TVellTimer*>(H.Com("T1"));
    ASSERT_TRUE(timer);
    // 600 ms is past the interval of 500, so the timer has fired by now.
    clock.Advance(600);
    EXPECT_TRUE(timer->BoundsRect().isEmpty()) << "fired, the timer takes no space";
    RunMode().SetIsPreview(false);
    // The same pointer is used, since leaving the run restores the components in place and does
    // not load the page again.
    EXPECT_EQ(timer->BoundsRect(), tile);
    EXPECT_EQ(H.PageXml(), before);

    // Page changes in run mode write the page: the tile is back by then.
    TVellPage* second = H.Doc.AddPage(H.Doc.MainModule(), "Q");
    RunMode().SetIsPreview(true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    // Fired again, so the timer has empty bounds at the moment the page is left for the second
    // one.
    clock.Advance(600);
    RunMode().LoadPageInPreviewState(second, nullptr, 0, false, true);
    RunMode().LoadPageInPreviewState(H.Page, nullptr, 0, false, false);
    timer = dynamic_cast<TVellTimer*>(H.Com("T1"));
    ASSERT_TRUE(timer);
    // Had the page been written with the bounds of the fired timer, this load would bring back an
    // empty tile.
    EXPECT_EQ(timer->BoundsRect(), tile) << "the written page kept the tile";

    // Armed again by this load; the page is emptied with delayed freeing.
    ASSERT_TRUE(timer->IsArmed());
    // Watches the timer without owning it, so that the raw pointer can be checked before it is
    // read after the clearing.
    const std::weak_ptr<const void> life = timer->LifeToken();
    H.W.Session().Clear(true, false);
    ASSERT_FALSE(life.expired());
    EXPECT_FALSE(timer->IsArmed());
    // Far beyond the interval: a wait still pending would now look for C6 on an emptied canvas.
    EXPECT_NO_THROW(clock.Advance(2000));
    RunMode().SetIsPreview(false);
}

// C0 points at a group, at a child of that group and at a component that stays; C7 points at an id
// that is not on the page and at one that is.
TEST_F(PageRunModeTest, TargetsThatLeaveThePageAreRemoved)
{
    AddCommand("C0", "G1", InteractiveCommands::Move);
    AddCommand("C0", "G1A", InteractiveCommands::Move);
    AddCommand("C0", "C1", InteractiveCommands::Move);
    AddCommand("C7", "GONE", InteractiveCommands::Move);
    AddCommand("C7", "C2", InteractiveCommands::Move);
    // Lists the target ids in the first behaviour of the first entry's click event, the place
    // where AddCommand's targets of one source are gathered.
    auto targets = [&](const char* id) {
        QStringList ids;
        const auto& entries = dynamic_cast<const TInteractiveEntries&>(*H.Com(id)->InteractiveEntries());
        for (const auto& target : entries.Entry(0)->Data->GetEvent("atClick")->BehaviourItems.At(0)->TargetItems.Items)
            ids << target->TargetID;
        return ids;
    };
    H.W.ComEdits().RemoveComInteractive(H.Com("G1"));
    // Taking out the group also takes out the target for its child G1A, although only G1 was
    // named.
    EXPECT_EQ(targets("C0"), QStringList{"C1"});
    // Here nothing is named for removal: each target of the given components is checked against
    // the page. "GONE" drops out, and C0 keeps its one valid target.
    static_cast<IVellGroupPageWorker&>(H.W).ClearInvalidInteractiveTarget({H.Com("C7"), H.Com("C0")});
    EXPECT_EQ(targets("C7"), QStringList{"C2"});
    EXPECT_EQ(targets("C0"), QStringList{"C1"});
}

// The clip area is recognised by its alias, and a component counts as inside when it lies within
// that container.
TEST_F(PageRunModeTest, TheClipAreaHoldsWhatIsInsideIt)
{
    EXPECT_FALSE(RunMode().ComInClipAreaInPreview(nullptr));
    // C0 is a valid component, so the answer comes from there being no clip area yet.
    EXPECT_FALSE(RunMode().ComInClipAreaInPreview(H.Com("C0"))); // no clip area
    auto* area = dynamic_cast<TVellGroup*>(
            H.W.RootGroup()->CreateNewCom("ScrollView", QPointF(0, 500), false, TVellPageRunMode::ClipAreaAlias));
    // A new scroll view already holds a child, which serves as the component inside.
    ASSERT_TRUE(area && !area->Items().isEmpty());
    EXPECT_TRUE(RunMode().ComInClipAreaInPreview(area->Items().first()));
    EXPECT_FALSE(RunMode().ComInClipAreaInPreview(H.Com("C0")));
}

// The canvas settings reach the page: link areas show in run mode by their
// switch, comment components by theirs, and the flags of every component.
TEST_F(PageRunModeTest, SettingsReachTheComponents)
{
    TVellWorkerParams& params = H.W.WorkerParams();
    TVellRootGroup* root = H.W.RootGroup();
    // Link areas have a run-mode switch of their own, so this part is checked within a run and the
    // rest after it.
    RunMode().SetIsPreview(true);
    params.SetIsDisplayLinkArea(false);
    EXPECT_EQ(root->LinkAreaOpacity(), 0);
    params.SetIsDisplayLinkArea(true);
    // Compared as floats, because the opacity is a float and 0.3 has no exact binary form.
    EXPECT_FLOAT_EQ(root->LinkAreaOpacity(), 0.3f);
    RunMode().SetIsPreview(false);

    H.Com("C3")->SetIsCommentCom(true);
    params.SetIsDisplayCommentComs(false);
    EXPECT_FALSE(H.Com("C3")->Visible());
    // C4 is no comment component and must stay visible while the switch is off.
    EXPECT_TRUE(H.Com("C4")->Visible());
    params.SetIsDisplayCommentComs(true);
    EXPECT_TRUE(H.Com("C3")->Visible());

    int told = 0;
    RunMode().OnComLinkFlagVisibleChanged = [&] { ++told; };
    RunMode().SetIsShowComLinkFlag(false);
    // One component inside a group and one directly on the page: the flags have to reach both
    // levels.
    EXPECT_FALSE(H.Com("G1A")->LinkFlagVisible());
    EXPECT_FALSE(H.Com("C5")->InteractiveFlagVisible());
    RunMode().SetIsShowComLinkFlag(true);
    EXPECT_TRUE(H.Com("G1A")->LinkFlagVisible());
    // One call for each of the two changes.
    EXPECT_EQ(told, 2);
}

// A pop-up centred on a phone page fades in: half-way its content is partly
// transparent, at rest opaque and centred on whole pixels.
TEST(PageRunModePopup, ACentredPopUpOnAPhonePageFadesInAndRestsCentred)
{
    // Built without the fixture, because the page has to be a phone page and the platform is part
    // of the parameters the worker is created with.
    Rtl::TManualClockScope clock;
    TRegistration registration;
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Phone");
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = QSize(375, 667);
    TVellPageWorker worker(params);
    QBuffer buffer;
    buffer.setData(R"(<vellup version="5.0" minAllowVersion="5.0" measureW="375" measureH="667" defaultW="375" )"
                   R"(defaultH="667"><controls><control controlID="B" controlTypeID="Button" x="20" y="40" w="120" )"
                   R"(h="40" zOrder="0"/></controls></vellup>)");
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    ASSERT_TRUE(worker.Session().LoadPage(page, false, false));
    TVellRootGroup* root = worker.RootGroup();
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(root->CreateNewCom("PopupPanel", QPointF(), false, QString()));
    ASSERT_TRUE(popup && popup->Content());
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppScreenFix);
    // The offset of 5, 5 is deliberately not the centre, so resting centred can only come from the
    // position policy.
    popup->Content()->SetBounds(5, 5, 300, 200);
    TInteractiveRecord record;
    auto& entries = dynamic_cast<TInteractiveEntries&>(*root->GetComByID("B", true)->InteractiveEntries());
    entries.Entry(0)->CreateNewTarget("atClick", popup->ID(), record, true);
    // Value 0 is the state change that opens the pop-up.
    record.Target.get()->CommandItems.Add(MakeCommand(InteractiveCommands::PopupStateChange, {{"Value", 0}}));

    // What the user put into the pop-up: a blue panel filling it.
    TVellGroup* content = AsVellGroup(popup->Content());
    ASSERT_TRUE(content);
    // The panel has exactly the content's size, so its colour marks the area the content covers on
    // the screen.
    TVellComponent* panel = content->CreateNewCom("Shape", QPointF(0, 0), false, QString());
    ASSERT_TRUE(panel);
    panel->SetSize(QSizeF(300, 200));
    panel->SetColor(0xFF3366CC);
    const auto snap = [root] {
        // Painted over white, so a partly transparent content shows as a paler blue.
        QImage image(root->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        root->PaintTo(image);
        return image;
    };
    worker.RunModeState().SetIsPreview(true);
    root->GetComByID("B", true)->StartInteraction("atClick", 0, nullptr);
    clock.Advance(20 + 100); // both starts, then half of the 200 ms fade
    // Opacity and picture are both taken before the clock moves on, so they show the same moment
    // of the fade.
    const double midOpacity = popup->Content()->Opacity();
    const QImage mid = snap();
    // Together with the time before, this is far beyond the end of the 200 ms fade.
    clock.Advance(500);
    const QImage rest = snap();

    // Wide bounds: the content has to be partly transparent, whatever curve the fade follows.
    EXPECT_GT(midOpacity, 0.2);
    EXPECT_LT(midOpacity, 0.8);
    EXPECT_EQ(popup->Content()->Opacity(), 1);
    // Centring gives (375 - 300) / 2 = 37.5 and (667 - 200) / 2 = 233.5, which come to rest on the
    // whole pixels 38 and 234.
    EXPECT_EQ(popup->Content()->LocalToAbsolute(QPointF()), popup->LocalToAbsolute(QPointF(38, 234)));
    // What the user sees: the content's blue, faint half-way, full at rest,
    // in the middle of the screen and nowhere near its edges.
    const QColor midCentre = mid.pixelColor(187, 333);
    const QColor restCentre = rest.pixelColor(187, 333);
    EXPECT_EQ(restCentre, QColor(0x33, 0x66, 0xCC));
    // Red tells how far the fade is: 0x33 in the solid blue, 0xFF in the white page. At an opacity
    // of one half it would be about (51 + 255) / 2 = 153.
    EXPECT_GT(midCentre.red(), restCentre.red());
    EXPECT_LT(midCentre.red(), 0xFF);
    // x = 20 lies left of the content's edge at 38, so the page's white must show there.
    EXPECT_EQ(rest.pixelColor(20, 300), QColor(Qt::white));
    // Both pictures are saved before the kept ones are looked for, so a candidate exists even when
    // the checks below stop the test.
    const QString midFile = TestSupport::SaveImageForReview(mid, "popup_centred_mid");
    const QString restFile = TestSupport::SaveImageForReview(rest, "popup_centred_rest");
    // The kept pictures were rendered by this test and checked by eye: a
    // blue 300 x 200 panel centred on the white phone page under the button,
    // pale half-way through its fade and solid at rest.
    const QImage midReviewed(TestSupport::FixturePath(QStringLiteral("../data/editor/popup_centred_mid.png")));
    const QImage restReviewed(TestSupport::FixturePath(QStringLiteral("../data/editor/popup_centred_rest.png")));
    ASSERT_FALSE(midReviewed.isNull()) << "no reviewed picture; candidate written to " << midFile.toStdString();
    ASSERT_FALSE(restReviewed.isNull()) << "no reviewed picture; candidate written to " << restFile.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(mid, midReviewed, 24), 0.002);
    EXPECT_LT(TestSupport::DifferingShare(rest, restReviewed, 24), 0.002);
    worker.RunModeState().SetIsPreview(false);
}
