// Run mode's control panel, navigation bar and page-remark pane: each choice
// is stored in the options and reaches the page, the boxes that depend on
// others follow them, the bar folds and drags within its window and is found
// where it was left, and the remark pane slides once.
#include <gtest/gtest.h>

#include "PreviewFixture.h"

#include "ui/controls/TQxComboColorBox.h"
#include "ui/panels/UPercentComboEdit.h"

#include "base/options/UOptionSectionsGeneral.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/preview/UVellPreviewController.h"
#include "ui/previewviews/FormPageRemark.h"
#include "ui/previewviews/FrameNavigateBar.h"
#include "ui/previewviews/FramePreviewControllerPanel.h"
#include "ui/previewviews/UPreviewToolButton.h"

#include "ui/controls/QxComsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace PreviewTest;
using UPlotvaneOptionsTypes::TShellDrawMode;
using UPlotvaneOptionsTypes::TShellOS;

namespace {

// The panel alone on a window-sized host, with its own options.
class ControlPanelTest : public ::testing::Test {
protected:
    // Time moves only when a test calls Advance, so a slide can be checked halfway without
    // waiting. Being declared first, the clock also outlives the panel.
    Rtl::TManualClockScope clock;
    TPreviewData options;
    TExportData exportOptions;
    QWidget host;
    // The panel is both a child of host and owned by this pointer. Members are destroyed in
    // reverse order, so the panel goes first and takes itself off the host, which then has no
    // child left to delete. The options it writes to outlive it for the same reason.
    std::unique_ptr<TFrame_PreviewControllerPanel> panel;
    int runConfigChanges = 0;

    ControlPanelTest() { host.resize(1000, 700); }
    // The platform is set before the callback is connected, so the setup adds nothing to
    // runConfigChanges. The events are processed after show so that visibility and layout are
    // settled when the test looks at them. Options a test wants the panel to start with must be
    // set before this call.
    void Make(TVellPlatform platform)
    {
        panel = std::make_unique<TFrame_PreviewControllerPanel>(&host, options, exportOptions);
        panel->setGeometry(0, 0, TFrame_PreviewControllerPanel::PanelWidth, host.height());
        panel->SetVellPlatform(platform);
        panel->OnRunConfigChange = [this] { ++runConfigChanges; };
        host.show();
        QApplication::processEvents();
    }
    // Looks the child up by object name and type. A wrong name is reported with the name, but
    // EXPECT does not stop the test, so the caller still receives the null pointer.
    template <class T = QCheckBox>
    T* Child(const char* name) const
    {
        T* child = panel->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Clicks near the left end, on the box itself. A check box reacts only on its mark and text,
    // and the centre of a wide one can lie beyond both.
    void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
};

} // namespace

// A click on each box writes its option; the boxes that change what the
// page shows report it, "Highlight hotspots" (read on the next click) and
// "Show the hidden pages" (the page tree) do not.
TEST_F(ControlPanelTest, EachCheckBoxStoresItsOption)
{
    struct TCase {
        const char* Box;
        bool TPreviewData::*Option;
        bool ReportsRunConfig;
    };
    // The order matters. Clicking "Chk_ShowCommentComs" switches the markup off and disables
    // "Chk_ScrollComments", and clicking "Chk_ShowLinks" disables the hover and hint boxes. Each
    // of these two therefore comes after the boxes it governs, or the isEnabled check below would
    // stop the test.
    const TCase cases[] = {
            {"Chk_ShowLinksWhenHovered", &TPreviewData::IsPreviewLinkAreaWhenHover, true},
            {"Chk_HintLinks", &TPreviewData::IsHintLinksWhenClick, false},
            {"Chk_ShowRemarkFlag", &TPreviewData::IsShowRemarkFlag, true},
            {"Chk_ShowRemark", &TPreviewData::IsPreviewDisplayRemark, true},
            {"Chk_ScrollComments", &TPreviewData::IsScrollComments, true},
            {"Chk_ShowCommentComs", &TPreviewData::IsPreviewDisplayCommentComs, true},
            {"Chk_ShowLinks", &TPreviewData::IsPreviewDisplayLinkArea, true},
    };
    Make(TVellPlatform::MtMobile);
    for (const TCase& c : cases) {
        QCheckBox* box = Child(c.Box);
        ASSERT_TRUE(box->isEnabled()) << c.Box;
        const bool before = options.*c.Option;
        // The box must agree with its option before the click; otherwise a box wired the wrong way
        // round could still pass the check after it.
        ASSERT_EQ(box->isChecked(), before) << c.Box;
        runConfigChanges = 0;
        Click(box);
        EXPECT_EQ(options.*c.Option, !before) << c.Box;
        EXPECT_EQ(runConfigChanges, c.ReportsRunConfig ? 1 : 0) << c.Box;
    }
    // This box writes to the export options and not to the preview options, so it does not fit the
    // table's member pointer and is checked by itself.
    QCheckBox* allPages = Child("Chk_ShowAllPages");
    const bool before = exportOptions.IsHtmlShowAllPageNode;
    Click(allPages);
    EXPECT_EQ(exportOptions.IsHtmlShowAllPageNode, !before);
}

TEST_F(ControlPanelTest, TheLinkAndMarkupBoxesGovernTheirDependents)
{
    Make(TVellPlatform::MtMobile);
    QCheckBox* links = Child("Chk_ShowLinks");
    QCheckBox* hover = Child("Chk_ShowLinksWhenHovered");
    QCheckBox* hint = Child("Chk_HintLinks");
    QCheckBox* markup = Child("Chk_ShowCommentComs");
    QCheckBox* scroll = Child("Chk_ScrollComments");
    // Hover has to start unticked, or the tick that follows from the click on "Chk_ShowLinks"
    // would prove nothing.
    ASSERT_FALSE(hover->isChecked());
    Click(links);
    // The dependent box changes in two ways: it is ticked, with its option stored, and it is
    // locked. The hint box is only locked.
    EXPECT_TRUE(hover->isChecked()) << "always showing links shows them on hover too";
    EXPECT_TRUE(options.IsPreviewLinkAreaWhenHover);
    EXPECT_FALSE(hover->isEnabled());
    EXPECT_FALSE(hint->isEnabled());
    Click(links);
    EXPECT_TRUE(hover->isEnabled());
    EXPECT_TRUE(hint->isEnabled());

    ASSERT_TRUE(scroll->isEnabled());
    // The markup box starts ticked, so this first click switches it off and the second switches it
    // on again.
    Click(markup);
    EXPECT_FALSE(scroll->isEnabled()) << "no markup, nothing to scroll";
    Click(markup);
    EXPECT_TRUE(scroll->isEnabled());
}

// The device rows belong to phone and tablet projects; a blank page has no
// background to choose either.
TEST_F(ControlPanelTest, TheProjectsPlatformChoosesTheRows)
{
    struct TCase {
        TVellPlatform Platform;
        bool ShellRows;
        bool ColorRow;
    };
    const TCase cases[] = {{TVellPlatform::MtMobile, true, true},  {TVellPlatform::MtPad, true, true},
                           {TVellPlatform::MtWeb, false, true},    {TVellPlatform::MtDesktop, false, true},
                           {TVellPlatform::MtBlank, false, false}, {TVellPlatform::MtCustom, false, true}};
    // One panel goes through all the platforms, so rows hidden for one have to come back for
    // another. The step from MtBlank to MtCustom, for example, must show the colour row again.
    Make(TVellPlatform::MtMobile);
    for (const TCase& c : cases) {
        panel->SetVellPlatform(c.Platform);
        const int row = int(c.Platform);
        EXPECT_EQ(Child<QWidget>("Lay_OS")->isVisible(), c.ShellRows) << row;
        EXPECT_EQ(Child<QWidget>("Lay_DrawMode")->isVisible(), c.ShellRows) << row;
        EXPECT_EQ(Child<QWidget>("Lay_colorList")->isVisible(), c.ColorRow) << row;
        // Scrolling the comments goes with the device rows: the box stays in the panel on the
        // other platforms but is disabled.
        EXPECT_EQ(Child("Chk_ScrollComments")->isEnabled(), c.ShellRows) << row;
    }
    // Folded, only the zoom row is left.
    QTest::mouseClick(Child<TPreviewToolButton>("Btn_switch"), Qt::LeftButton);
    // The option is true when the panel is folded, not when it is open. The zoom edit stays
    // visible because it is outside the part that shrinks.
    EXPECT_TRUE(options.IsPreviewSwitchPanel);
    EXPECT_EQ(panel->OptionLayout()->height(), TFrame_PreviewControllerPanel::CollapsedOptionHeight);
    EXPECT_FALSE(Child("Chk_ShowLinks")->isVisible());
    EXPECT_TRUE(panel->ZoomComboEdit()->isVisible());
}

TEST_F(ControlPanelTest, TypingTheSameZoomTwiceChangesItOnce)
{
    Make(TVellPlatform::MtWeb);
    QList<float> changes;
    // Connected after Make, so a zoom set while the panel is being built is not counted.
    panel->OnZoomChange = [&](float scale) { changes << scale; };
    QLineEdit* edit = panel->ZoomComboEdit()->lineEdit();
    for (int i = 0; i < 2; ++i) {
        // Selecting the old text first makes the typed digits replace it; without this the second
        // round would add 150 to what the box already shows.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("150"));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The second Return brings the same value, 150 / 100 = 1.5, and a zoom equal to the current
    // one is not reported again.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FLOAT_EQ(changes[0], 1.5f);
    EXPECT_FLOAT_EQ(options.PreviewScale, 1.5f) << "the next run starts at this zoom";
    EXPECT_FLOAT_EQ(panel->ZoomScale(), 1.5f);
    // "Original size" goes back to 100% and is kept as well.
    QTest::mouseClick(Child<TPreviewToolButton>("Btn_Fit"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(panel->ZoomScale(), 1.0f);
    EXPECT_FLOAT_EQ(options.PreviewScale, 1.0f);
    // Counted over the whole test: the two typed zooms and the click on "Btn_Fit" together give a
    // single run-config report.
    EXPECT_EQ(runConfigChanges, 1);
}

TEST_F(ControlPanelTest, ShellChoicesAndBackgroundAreStored)
{
    Make(TVellPlatform::MtMobile);
    // The panel takes the device from its caller here. The choice in the combo box below is the
    // user's and is the one that has to reach the options.
    panel->InitSelectShellOS(TShellOS::SoAndroid);
    EXPECT_EQ(panel->ShellOS(), TShellOS::SoAndroid) << "a phone project shows its own device";
    auto* os = Child<QComboBox>("Cmb_OS");
    os->setCurrentIndex(0);
    EXPECT_EQ(options.PreviewShellOS, TShellOS::SoIOS);
    auto* mode = Child<QComboBox>("Cmb_ShellDrawMode");
    // The enum value is used as the row index, so the items must stand in the order of the enum.
    // The same holds for the device list, where row 0 is SoIOS.
    mode->setCurrentIndex(int(TShellDrawMode::SmNone));
    EXPECT_EQ(options.PreviewShellDrawMode, TShellDrawMode::SmNone);
    EXPECT_EQ(panel->ShellDrawMode(), TShellDrawMode::SmNone);
    QWidget* black = Child<QWidget>("Rectangle13");
    QTest::mouseClick(black, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(options.PreviewBackgroundColor, 0xFF000000u);
    EXPECT_EQ(panel->ColorBox()->Color(), 0xFF000000u);
    // One report each for the device, the drawing mode and the background. The call to
    // InitSelectShellOS adds none, so preparing the panel does not look like a choice.
    EXPECT_EQ(runConfigChanges, 3);
}

// The old dark default is replaced once; a language without a drawing
// mode's text shows the mode's own name instead of failing to build.
TEST_F(ControlPanelTest, RetiredBackgroundAndMissingModeTexts)
{
    // Set before Make, because the replacement happens while the panel is being built and is
    // written back to the options.
    options.PreviewBackgroundColor = 0xFF707070;
    Make(TVellPlatform::MtMobile);
    EXPECT_EQ(options.PreviewBackgroundColor, 0xFFC4C4C4u);

    // The lookup receives the type name and the value name. An empty answer stands for a text that
    // is not there, so only "SmWireframe" comes back bare, while the others carry the added "!".
    const QStringList shown = TFrame_PreviewControllerPanel::ShellDrawModeItems(
            [](const QString& type, const QString& value) {
                EXPECT_EQ(type, "TShellDrawMode");
                return value == "SmWireframe" ? QString() : value + "!";
            });
    EXPECT_EQ(shown, QStringList({"SmNormal!", "SmWireframe", "SmNone!"}));
    // Here the lookup answers every name with an empty text, and a whole panel is built with it.
    // Row 1 then shows the bare name, so the fallback also reaches the real combo box.
    TFrame_PreviewControllerPanel unnamed(&host, options, exportOptions,
                                          [](const QString&, const QString&) { return QString(); });
    auto* mode = unnamed.findChild<QComboBox*>(QStringLiteral("Cmb_ShellDrawMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->itemText(1), "SmWireframe");
}

TEST_F(ControlPanelTest, ThePanelSlidesOutAndIn)
{
    Make(TVellPlatform::MtWeb);
    QList<bool> switched;
    panel->OnSwitchShow = [&](bool on) { switched << on; };
    // CoveredLeft tells how much of the window the panel takes on the left: its full width when
    // shown and 0 once it is hidden.
    EXPECT_EQ(panel->CoveredLeft(), TFrame_PreviewControllerPanel::PanelWidth);
    QTest::mouseClick(Child<TPreviewToolButton>("btn_HideList"), Qt::LeftButton);
    // After 100 ms the panel is on its way, strictly between its two end positions. Another 200 ms
    // finish the slide, and only then is it hidden, so it stays visible while it moves.
    clock.Advance(100);
    EXPECT_LT(panel->x(), 0);
    EXPECT_GT(panel->x(), -TFrame_PreviewControllerPanel::PanelWidth);
    clock.Advance(200);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->CoveredLeft(), 0);
    panel->SetControllerPanelVisible(true);
    clock.Advance(300);
    EXPECT_EQ(panel->x(), 0);
    EXPECT_TRUE(panel->isVisible());
    // One report for each switch, not one for each step of the slide.
    EXPECT_EQ(switched, QList<bool>({false, true}));
}

namespace {

// Keeps the options and the host outside the bar, so a test can destroy the bar and make another
// one over the same options, the way one run follows another. The bar is declared last and so is
// destroyed before its parent.
class NavigateBarTest : public ::testing::Test {
protected:
    TPreviewData options;
    QWidget host;
    std::unique_ptr<TFrame_navigateBar> bar;

    NavigateBarTest()
    {
        // The tool tips are compared with English words, so the texts must be loaded before a bar
        // is built.
        QxComsTest::LoadEnglishTexts();
        host.resize(1000, 700);
    }
    // PlaceInParent needs the host's size, which the constructor has set, and takes a stored
    // position from the options if there is one.
    void Make(bool isPlayer = false)
    {
        bar = std::make_unique<TFrame_navigateBar>(&host, options, isPlayer);
        bar->PlaceInParent();
        host.show();
        QApplication::processEvents();
    }
    // Both points are in the strip's coordinates. The move is built by hand so that it carries the
    // held left button, and it is sent directly because its point may lie far outside the strip.
    // The strip has already moved when the release comes, so the same local point is then a
    // different place on the screen; the release must not move the bar a second time.
    void Drag(QPoint from, QPoint by)
    {
        QWidget* strip = bar->TitleBar();
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        const QPointF to(from + by);
        QMouseEvent move(QEvent::MouseMove, to, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(strip, &move);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, from + by);
    }
};

} // namespace

TEST_F(NavigateBarTest, ButtonsRaiseTheirEvents)
{
    Make();
    // The four navigation buttons share one event and differ only in its argument, so they are
    // collected apart from the others. Both lists also check the order, which is the order of the
    // clicks.
    QList<TNavigateType> steps;
    QStringList raised;
    bar->OnNavigate = [&](TNavigateType type) { steps << type; };
    bar->OnShowControllerPanel = [&] { raised << "panel"; };
    bar->OnCopySelText = [&] { raised << "copySel"; };
    bar->OnCopyAllText = [&] { raised << "copyAll"; };
    bar->OnDisplayPageRemark = [&] { raised << "remark"; };
    bar->OnExitPreview = [&] { raised << "exit"; };
    for (const char* name : {"Btn_home", "Btn_back", "Btn_Forward", "Btn_Playback", "Btn_TogglePanel",
                             "Btn_copySelText", "Btn_copyAllText", "Btn_PageRemark"})
        QTest::mouseClick(bar->Button(name), Qt::LeftButton);
    EXPECT_EQ(steps, QList<TNavigateType>({TNavigateType::stHome, TNavigateType::stBack, TNavigateType::stForward,
                                           TNavigateType::stPlayback}));
    EXPECT_EQ(raised, QStringList({"panel", "copySel", "copyAll", "remark"}));
    // Exit acts on the press.
    QTest::mousePress(bar->Button("Btn_Exit"), Qt::LeftButton);
    // Checked between press and release, so an exit raised only by the finished click would fail
    // here.
    EXPECT_EQ(raised.last(), "exit");
    QTest::mouseRelease(bar->Button("Btn_Exit"), Qt::LeftButton);
    // isVisibleTo asks whether the button would be shown if the bar were, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(bar->Button("Btn_FullScreen")->isVisibleTo(bar.get())) << "full screen is the player's";
}

TEST_F(NavigateBarTest, ThePlayerHasFullScreenInsteadOfExit)
{
    Make(true);
    QList<bool> requests;
    bar->OnFullScreenChange = [&](bool on) { requests << on; };
    EXPECT_FALSE(bar->Button("Btn_Exit")->isVisibleTo(bar.get()));
    TPreviewToolButton* full = bar->Button("Btn_FullScreen");
    EXPECT_EQ(full->toolTip(), "Fullscreen (F11)");
    // The bar switches its own state and tool tip with the click. The request only tells the owner
    // about it, and no answer is needed for the new text.
    QTest::mouseClick(full, Qt::LeftButton);
    EXPECT_EQ(requests, QList<bool>{true});
    EXPECT_EQ(full->toolTip(), "Exit fullscreen (F11)");
}

TEST_F(NavigateBarTest, FoldingKeepsTheRightEdge)
{
    Make();
    // At x = 10 the expanded bar ends at 354, so it is 344 wide. Folding has to move x to the
    // right by the width it loses to keep that edge in place.
    bar->move(10, 50);
    ASSERT_EQ(bar->width(), TFrame_navigateBar::ExpandedWidth);
    bar->ToggleExpanded();
    EXPECT_LT(bar->width(), 60);
    EXPECT_EQ(bar->x() + bar->width(), 354);
    EXPECT_FALSE(options.IsControllerQuickToolbarExpanded);
    // Folding moves the bar, so the new position is stored just as after a drag.
    EXPECT_EQ(options.ControllerQuickToolBarPos, bar->pos());
    EXPECT_TRUE(bar->Button("Btn_TogglePanel")->geometry().intersects(bar->rect()));
    EXPECT_FALSE(bar->Button("Btn_home")->geometry().intersects(bar->rect()));
    // Unfolding near the left edge stops at it.
    bar->move(100, 50);
    bar->ToggleExpanded();
    EXPECT_EQ(bar->x(), 0);
    EXPECT_EQ(bar->width(), TFrame_navigateBar::ExpandedWidth);
}

TEST_F(NavigateBarTest, DraggingStopsAtTheWindowsEdgeAndIsFoundNextRun)
{
    Make();
    // With a width of 344 this is x = 1000 - 344 - 30 = 626. No position has been stored yet, so
    // the default place is used.
    EXPECT_EQ(bar->pos(), QPoint(1000 - bar->width() - 30, 100)) << "first placed near the top right";
    // The drag asks for x = 626 + 500 = 1126, which is cut to 1000 - 344 = 656. The vertical part
    // is free and goes from 100 to 140.
    Drag(QPoint(40, 5), QPoint(500, 40));
    EXPECT_EQ(bar->x(), 1000 - bar->width()) << "flush with the right edge";
    EXPECT_EQ(bar->y(), 140);
    EXPECT_EQ(options.ControllerQuickToolBarPos, bar->pos());
    // Both axes are far past the top left corner and stop at 0. Starting the last drag from that
    // corner makes its result independent of the drags before.
    Drag(QPoint(40, 5), QPoint(-2000, -2000));
    EXPECT_EQ(bar->pos(), QPoint(0, 0));
    Drag(QPoint(40, 5), QPoint(200, 300));
    const QPoint left = bar->pos();

    // The next run's bar stands where this one was left, and a position
    // outside a smaller window is pulled back in.
    bar.reset();
    Make();
    EXPECT_EQ(bar->pos(), left);
    options.ControllerQuickToolBarPos = QPoint(5000, 5000);
    bar.reset();
    Make();
    // The stored point is limited to the window less the bar's size, so the whole bar is visible
    // and not just its corner.
    EXPECT_EQ(bar->pos(), QPoint(1000 - bar->width(), 700 - bar->height()));
}

TEST(PageRemarkTest, ShowingTwiceSlidesOnce)
{
    Rtl::TManualClockScope clock;
    TPreviewData options;
    QWidget host;
    host.resize(1000, 700);
    TFrm_PageRemark pane(&host, options);
    host.show();
    int steps = 0;
    // Counts the reports of a moving pane; more than one is expected, so a neighbour that depends
    // on CoveredRight can follow the slide.
    pane.OnPositionChanged = [&] { ++steps; };
    // The closed pane stands just past the right edge of the 1000 wide host and so covers nothing.
    EXPECT_EQ(pane.x(), 1000);
    EXPECT_EQ(pane.CoveredRight(), 0);

    pane.ShowPageRemark(true);
    clock.Advance(100);
    // The manual clock stands still between the two calls, so the animation time can be compared
    // exactly. A slide started again would set it back.
    const double halfWay = pane.Ani().CurrentTime();
    const int x = pane.x();
    EXPECT_LT(x, 1000);
    pane.ShowPageRemark(true);
    EXPECT_EQ(pane.Ani().CurrentTime(), halfWay) << "no second slide";
    EXPECT_EQ(pane.x(), x);
    // With the 100 ms before, this makes 300 ms, enough for the first slide to end. A restarted
    // one would still be on its way.
    clock.Advance(200);
    EXPECT_EQ(pane.x(), 1000 - TFrm_PageRemark::PaneWidth);
    EXPECT_EQ(pane.CoveredRight(), TFrm_PageRemark::PaneWidth);
    EXPECT_GT(steps, 1);

    // A run that starts with the pane open shows it at once; the close
    // button closes it for the next runs too.
    pane.HidePageRemark();
    clock.Advance(300);
    EXPECT_EQ(pane.x(), 1000);
    options.IsPreviewDisplayPageRemark = true;
    // The clock is not advanced after this call, so the pane can be at its open place only if it
    // was put there without a slide.
    pane.PageChanged(QStringLiteral("Checkout flow"), true);
    EXPECT_EQ(pane.x(), 1000 - TFrm_PageRemark::PaneWidth);
    EXPECT_EQ(pane.Text(), "Checkout flow");
    QTest::mouseClick(pane.findChild<TPreviewToolButton*>(QStringLiteral("QXSpeedButton1")), Qt::LeftButton);
    // IsShow gives the state asked for and not the position: it is false right after the click,
    // before the clock lets the pane slide out.
    EXPECT_FALSE(pane.IsShow());
    EXPECT_FALSE(options.IsPreviewDisplayPageRemark);
}

// The panel's choices on a running phone prototype: each reaches the page
// worker, the zoom box zooms the page, and the device chosen is the
// project's after the run.
TEST(PreviewPanelsOnAPageTest, ChoicesReachTheRunningPage)
{
    Rtl::TManualClockScope clock;
    TPreviewData options;
    TExportData exportOptions;
    TPrototype p(TVellPlatform::MtMobile);
    p.Doc.PreviewParam().SetShellOS(TShellOS::SoIOS);
    // Clears the marks after the project's device has been set, so a page marked later on can only
    // come from the run.
    p.MarkSaved();
    QWidget host;
    host.resize(1000, 700);
    TFrame_PreviewControllerPanel panel(&host, options, exportOptions);
    panel.SetVellPlatform(TVellPlatform::MtMobile);
    // The panel has to show the project's device before the run, because the panel's choice is
    // what the project receives at the end.
    panel.InitSelectShellOS(p.Doc.PreviewParam().ShellOS());
    // Declared after the prototype, the host and the panel it works with, so it is destroyed
    // before them.
    TVellPreviewController ctrl(options);
    ctrl.SetPageWorker(&p.W);
    ctrl.SetDocument(&p.Doc);
    ctrl.SetControlPanel(&panel);
    // The panel only reports that something changed, and the controller then reads the options
    // again. The zoom takes a path of its own because its value is passed along.
    panel.OnRunConfigChange = [&] { ctrl.ApplyRunConfig(); };
    panel.OnZoomChange = [&](float scale) { ctrl.ApplyPanelZoom(scale); };
    host.show();
    // Read before Start, because the run changes the worker's parameters. Comparing with this
    // value after Stop shows that the editor's own setting is back, whatever it was.
    const bool editorLinks = p.W.WorkerParams().IsDisplayLinkArea();
    ctrl.Start(0);
    clock.Advance(10);

    auto* links = panel.findChild<QCheckBox*>(QStringLiteral("Chk_ShowLinks"));
    auto* markup = panel.findChild<QCheckBox*>(QStringLiteral("Chk_ShowCommentComs"));
    QTest::mouseClick(links, Qt::LeftButton, {}, QPoint(8, links->height() / 2));
    // One click sets both parameters, since ticking this box ticks the hover box in the panel as
    // well.
    EXPECT_TRUE(p.W.WorkerParams().IsDisplayLinkArea());
    EXPECT_TRUE(p.W.WorkerParams().IsDisplayLinkAreaWhenHover());
    QTest::mouseClick(markup, Qt::LeftButton, {}, QPoint(8, markup->height() / 2));
    EXPECT_FALSE(p.W.WorkerParams().IsDisplayCommentComs());
    // Changing the index from code raises the same change as a choice by the user, so the shell
    // frame must follow without any further call.
    panel.findChild<QComboBox*>(QStringLiteral("Cmb_ShellDrawMode"))->setCurrentIndex(int(TShellDrawMode::SmWireframe));
    EXPECT_EQ(p.W.ShellFrame()->ShellDrawModel(), TShellDrawMode::SmWireframe);
    panel.findChild<QComboBox*>(QStringLiteral("Cmb_OS"))->setCurrentIndex(int(TShellOS::SoAndroid));
    EXPECT_EQ(p.W.ShellFrame()->ShellOS(), TShellOS::SoAndroid);
    QLineEdit* zoom = panel.ZoomComboEdit()->lineEdit();
    zoom->selectAll();
    QTest::keyClicks(zoom, QStringLiteral("50"));
    QTest::keyClick(zoom, Qt::Key_Return);
    // The typed 50 is a percentage and reaches the worker as 50 / 100 = 0.5.
    EXPECT_FLOAT_EQ(p.W.GetScaleValue(), 0.5f);
    EXPECT_FALSE(p.AnyPageModified());

    ctrl.Stop();
    EXPECT_EQ(p.Doc.PreviewParam().ShellOS(), TShellOS::SoAndroid) << "the device chosen is the project's";
    // The zoom belongs to the run and goes back to 1.0, unlike the device, which is kept.
    EXPECT_FLOAT_EQ(p.W.GetScaleValue(), 1.0f);
    EXPECT_EQ(p.W.WorkerParams().IsDisplayLinkArea(), editorLinks);
    // Storing the device changes the project's preview settings but must not mark a page as
    // modified.
    EXPECT_FALSE(p.AnyPageModified());
}
