// The flow chart's view, settings dialog and remark panel offscreen, with
// real key and mouse events: each control reaches the chart at once, the
// export options survive Escape, a remark stays with the page it was typed
// for, and a chart closed without changes leaves the project untouched.
#include "FlowChartFixture.h"

#include "base/utils/UDialogTypes.h"
#include "ui/flowchart/FormFlowChartSetting.h"
#include "ui/flowchart/FrameFlowChartPageRemark.h"
#include "ui/flowchart/FrameFlowChartPanel.h"
#include "ui/flowchart/UFlowChartPageRemarkPresenter.h"
#include "ui/flowchart/UFlowChartPresenter.h"

#include "common/ModifiedMarkAccess.h"
#include "common/TestSupport.h"
#include "ui/controls/QxComsTestSupport.h"
#include "base/utils/UFileDialogService.h"
#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UOptionSectionsViews.h"
#include "base/options/UPlotvaneOptions.h"
#include "platform/rtl/TRecordingUrlOpener.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace FlowChartTest;

namespace {

// The presenter over a project, in a window of its own, with the chart's
// fakes in place of the cache and the routing thread.
struct TChartWindow {
    TChartWindow(int pages, QSize pageSize = QSize(300, 500))
        : Counts(std::make_shared<TSourceCounts>()), Runner(std::make_shared<TRunnerState>())
    {
        // The options are shared by the whole program and some tests change them, so every window
        // starts from the defaults.
        AppOption()->FlowChart()->RestoreDefaultOption({});
        QxComsTest::LoadEnglishTexts();
        TVellProjectParams params = Doc.ProjectParam().Params;
        params.FDefaultPageSize = pageSize;
        params.VellPlatform = TVellPlatform::MtMobile;
        Doc.ProjectParam().Params = params;
        for (int i = 0; i < pages; ++i) {
            TVellPage* page = Doc.AddPage(Doc.MainModule(), QStringLiteral("Page %1").arg(i + 1));
            QBuffer buffer;
            buffer.setData("<vellup><controls/></vellup>");
            buffer.open(QIODevice::ReadOnly);
            page->PageDocument()->LoadFromStream(buffer);
            page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
            page->PageDocument()->SetPageSize(pageSize);
            Pages.append(page);
        }
        // The project as just saved.
        for (TVellPage* page : Pages) {
            // Marks are cleared after the pages are loaded and sized, so a mark found later comes
            // from what the test did with the chart.
            SetModifiedMark(page, false);
            SetSpecialModifiedMark(page, false);
        }
        SetModifiedMark(Doc, false);
        // The links live in the fake source and not in the documents, so setting them after the
        // marks are cleared changes no page.
        for (int i = 0; i < pages; ++i)
            Counts->Links[Pages[i]->ID()] = {TLinkArea{{20, 40, 220, 120}, Pages[(i + 1) % pages]->ID()}};
        Window.resize(1100, 760);
        // The factory captures this window object to share its counts and runner, so the object
        // must stay where it was built while the presenter can call it.
        Presenter = std::make_unique<TFlowChartPresenter>(nullptr, &Doc, nullptr, "Sample",
                                                          [this](QWidget* parent) {
                                                              return new TPageFlowScrollView(
                                                                  parent, std::make_unique<TFakeSource>(Counts),
                                                                  std::make_unique<TManualRunner>(Runner));
                                                          });
        Presenter->CreateBinding(&Window);
        Presenter->Show();
        Window.show();
        Presenter->LoadPages();
        Settle();
    }
    // The presenter goes first, while the window, document and clock it works with still exist.
    ~TChartWindow() { Presenter.reset(); }

    void Settle()
    {
        // One round can start work for the next: a handled event or an elapsed delay may ask for a
        // new routing, which the following round then finishes. Three rounds cover a resize, the
        // layout it causes and the pictures after it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            // Emptied before the call, so a routing requested from inside it waits for the next
            // round instead of being lost.
            if (auto pending = std::exchange(Runner->Pending, nullptr))
                pending();
            // Past the resize delay too: the window settles its sizes.
            Clock.Advance(60);
        }
    }
    TFrameFlowChartPanel& View() { return *dynamic_cast<TFrameFlowChartPanel*>(Presenter->ChartView()); }
    TPageFlowChartContent& Content() { return *Presenter->Content(); }
    // A real click on the chart at a point of the chart.
    void ClickChart(QPointF chartPoint)
    {
        QWidget* host = &Presenter->ScrollView()->Host();
        // The point is passed to the widget unchanged, so it fits as long as chart and widget
        // coordinates agree. It is rounded to whole pixels.
        QTest::mouseClick(host, Qt::LeftButton, {}, chartPoint.toPoint());
    }
    // A point of the page's picture away from its link area.
    QPointF Centre(int item) { return QRectF(Content().Item(item).GetContentBoundRect()).bottomRight() - QPointF(4, 4); }
    TFrameFlowChartPageRemark& Remark()
    {
        return *dynamic_cast<TFrameFlowChartPageRemark*>(Presenter->PageRemark()->View(0));
    }

    Rtl::TManualClockScope Clock;
    QxComsTest::TScriptedAlertService Alerts;
    TestSupport::TRecordingUrlOpener Opener;
    TMemoryDocument Doc;
    QList<TVellPage*> Pages;
    std::shared_ptr<TSourceCounts> Counts;
    std::shared_ptr<TRunnerState> Runner;
    // Declared before the presenter, so the window is built earlier and destroyed later than the
    // view placed in it.
    QWidget Window;
    std::unique_ptr<TFlowChartPresenter> Presenter;
};

bool AnyPageModified(const QList<TVellPage*>& pages)
{
    for (const TVellPage* page : pages)
        if (page->IsModified())
            return true;
    return false;
}

} // namespace

TEST(FlowChartViewTest, RemarkStaysWithThePageItWasShownFor)
{
    TChartWindow w(6);
    // Written after the marks were cleared, while the end of the test expects this page to be
    // unmodified: setting the remark on the page's document must not mark the page by itself.
    w.Pages[4]->PageDocument()->SetRemark("old remark");
    // The same box serves every page, so the pointer stays in use while the selection changes.
    QPlainTextEdit* memo = w.Remark().MemoRemark();
    EXPECT_TRUE(memo->isReadOnly()) << "no page selected: nothing to write to";

    w.ClickChart(w.Centre(1));
    // The typing below needs a selected page; without one the box is read-only and the later
    // checks would fail for another reason.
    ASSERT_EQ(w.Content().CurrentSelected(), &w.Content().Item(1));
    memo->setFocus();
    QTest::keyClicks(memo, "for page two");
    // Another page is selected before the box loses the focus.
    w.ClickChart(w.Centre(4));
    // The text must be stored under the page that was selected while it was typed. Storing it
    // under the current selection at the time the focus leaves would overwrite page 5's remark.
    EXPECT_EQ(w.Pages[1]->PageDocument()->Remark(), "for page two");
    EXPECT_EQ(w.Pages[4]->PageDocument()->Remark(), "old remark");
    EXPECT_EQ(memo->toPlainText(), "old remark");
    EXPECT_TRUE(w.Pages[1]->IsModified());
    EXPECT_FALSE(w.Pages[4]->IsModified()) << "showing a remark is no change";
}

TEST(FlowChartViewTest, ClosingWithoutChangesLeavesTheProjectUntouched)
{
    TChartWindow w(6);
    // Read after the window has opened and compared at the end, so the test holds whatever state
    // opening leaves the project in.
    const bool modified = w.Doc.IsModified();
    int closes = 0;
    // Counts the calls instead of setting a flag, so a second close would be noticed.
    w.Presenter->OnCloseProc = [&]() { ++closes; };
    w.ClickChart(w.Centre(2));
    w.ClickChart(w.Centre(3));
    // Toggling the remark panel is included because showing or hiding a page's remark must not
    // write it back as a change.
    QTest::mouseClick(w.View().BtnShowPageRemark(), Qt::LeftButton);
    // The key goes to the chart's host widget, the one the clicks before it reached.
    QTest::keyClick(&w.Presenter->ScrollView()->Host(), Qt::Key_Escape);
    w.Settle();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(AnyPageModified(w.Pages));
    EXPECT_EQ(w.Doc.IsModified(), modified);
}

TEST(FlowChartViewTest, ToolbarControlsReachTheChart)
{
    TChartWindow w(8);
    TFrameFlowChartPanel& view = w.View();
    TFlowChartParams& params = w.Content().Params();

    // The window starts from the default options with line wrap on, so one click switches to the
    // fixed mode and enables the count box.
    QTest::mouseClick(view.ChkLineWrap(), Qt::LeftButton);
    w.Settle();
    EXPECT_EQ(params.PageShowMode(), TFlowChartParams::TFlowChartShowMode::smFixedRowPageSize);
    EXPECT_TRUE(view.EdtFixedRowPageCount()->isEnabled());
    // Counts are held to 1 to 20: 0 becomes 1 and 25 becomes 20. The order of the cases matters,
    // as the empty text keeps the previous count, here the 20 from the case before.
    struct {
        const char* Typed;
        int Count;
    } counts[] = {{"0", 1}, {"25", 20}, {"", 20}, {"3", 3}};
    for (const auto& c : counts) {
        view.EdtFixedRowPageCount()->clear();
        QTest::keyClicks(view.EdtFixedRowPageCount(), c.Typed);
        QTest::keyClick(view.EdtFixedRowPageCount(), Qt::Key_Return);
        EXPECT_EQ(params.FixedRowPageCount(), c.Count) << c.Typed;
        // Each count lays the chart out again; the box waits meanwhile.
        EXPECT_EQ(view.EdtFixedRowPageCount()->isEnabled(), !w.Presenter->IsContentWorking());
        w.Settle();
    }
    w.Settle();
    // The count reaches the grid as well as the parameters: three pages per row give three
    // columns.
    EXPECT_EQ(w.Content().PageColumn(), 3);

    // Zoom: buttons step by 10% and stop at the ends.
    params.SetPageScale(0.9f);
    // The scale was set on the parameters directly, so the toolbar has to be told to read them
    // again.
    view.BindDataSource();
    w.Settle();
    QTest::mouseClick(view.BtnScaleAdd(), Qt::LeftButton);
    w.Settle();
    // 90% and one step make 100%, the upper end, so the button for zooming in goes grey.
    EXPECT_EQ(view.TxtScaleDisplay()->text(), "100%");
    EXPECT_FALSE(view.BtnScaleAdd()->isEnabled());
    // While the chart routes, the commands wait.
    QTest::mouseClick(view.BtnScaleSubstract(), Qt::LeftButton);
    // Nothing settles after the click, so the runner still holds the routing and the working state
    // can be observed.
    EXPECT_EQ(w.Content().LoadingState(), TFlowChartLoadingState::wsWorking);
    EXPECT_FALSE(view.BtnScaleSubstract()->isEnabled());
    EXPECT_FALSE(view.BtnExport()->isEnabled());
    w.Settle();
    EXPECT_TRUE(view.BtnExport()->isEnabled());
    // The click made before the routing ended took effect: one step down from 100%.
    EXPECT_EQ(view.TxtScaleDisplay()->text(), "90%");

    // The scale typed in per cent, clamped; Escape leaves it as it was.
    struct {
        // The scale is held to 10 to 100: 250 ends at 100 and 5 at 10. The last case relies on the
        // one before it, since Escape has to bring back that 10%.
        const char* Typed;
        Qt::Key End;
        const char* Shown;
    } typed[] = {{"250", Qt::Key_Return, "100%"}, {"5", Qt::Key_Return, "10%"}, {"50", Qt::Key_Escape, "10%"}};
    for (const auto& t : typed) {
        // The label turns into an edit box when clicked, and either end key hides it again, so
        // every case opens it anew.
        QTest::mouseClick(view.TxtScaleDisplay(), Qt::LeftButton);
        ASSERT_TRUE(view.EdtScaleDisplay()->isVisible()) << t.Typed;
        view.EdtScaleDisplay()->clear();
        QTest::keyClicks(view.EdtScaleDisplay(), t.Typed);
        QTest::keyClick(view.EdtScaleDisplay(), t.End);
        EXPECT_FALSE(view.EdtScaleDisplay()->isVisible()) << t.Typed;
        EXPECT_EQ(view.TxtScaleDisplay()->text(), t.Shown) << t.Typed;
        w.Settle();
    }
    EXPECT_FALSE(view.BtnScaleSubstract()->isEnabled()) << "at 10% there is no zooming out";
}

TEST(FlowChartViewTest, SettingsDialogChangesTheChartAtOnceAndKeepsExportOptionsOnEscape)
{
    TChartWindow w(6);
    TFlowChartParams& params = w.Content().Params();
    params.SetIsShowDeviceShell(true);
    w.Settle();
    // Taken after the shell has been switched on and settled, so the count at the end covers the
    // dialog's changes alone.
    const int layouts = w.Content().LayoutCount();
    {
        // The dialog lives in its own block and is gone before the export options are checked, so
        // they must have been stored outside it.
        TFrm_FlowChartSetting dialog(&w.View());
        dialog.SetPresenter(w.Presenter.get());
        dialog.show();
        EXPECT_FALSE(dialog.ChkShowHideChildPages()->isEnabled()) << "hidden pages shown";

        dialog.ColorFlowBackground()->SetColorProperty(0xFF203040);
        // The handler is called by hand to stand in for a colour picked in the box.
        dialog.ColorFlowBackground()->OnChanged(dialog.ColorFlowBackground());
        EXPECT_EQ(params.BackgroundColor(), 0xFF203040u);

        // The style sets the volume buttons along with it: the wireframe tile turns them off and
        // the simulation tile turns them on again.
        QTest::mouseClick(dialog.StyleTile(2), Qt::LeftButton);
        EXPECT_EQ(params.ShellStyle(), TFlowChartParams::TShellStyle::sWireframe);
        EXPECT_FALSE(params.ShellIsShowVolumnButtons());
        QTest::mouseClick(dialog.StyleTile(1), Qt::LeftButton);
        EXPECT_EQ(params.ShellStyle(), TFlowChartParams::TShellStyle::sSimulation);
        EXPECT_TRUE(params.ShellIsShowVolumnButtons());

        // A click flips the box, so the setting was on before; the false value shows that the
        // change arrives without closing the dialog.
        QTest::mouseClick(dialog.ChkShowSelPageLinks(), Qt::LeftButton);
        EXPECT_FALSE(params.SelectedPageFreezeLinkLine());
        QTest::mouseClick(dialog.ChkShowAllPages(), Qt::LeftButton);
        // The choice about child pages matters once hidden pages are left out, so the box is
        // enabled by the same click that stops showing them.
        EXPECT_TRUE(dialog.ChkShowHideChildPages()->isEnabled());
        EXPECT_FALSE(params.IsShowHidePage());

        QTest::mouseClick(dialog.ChkExportTransparentBackground(), Qt::LeftButton);
        QTest::mouseClick(dialog.ChkExportShowLinks(), Qt::LeftButton);
        TestSupport::SaveImageForReview(dialog.grab().toImage(), "flowchart_settings_dialog");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Both values are the opposite of the defaults restored when the window was made, so they can
    // only come from the two clicks.
    EXPECT_TRUE(AppOption()->FlowChart()->ExportImageBackgroundTransparent);
    EXPECT_FALSE(AppOption()->FlowChart()->ExportImageContainLinkLine);
    // Colours and shell styles repaint; only the page list change laid out again.
    w.Settle();
    // Exactly one more: the background, shell style and link changes must not cause a layout,
    // while leaving out hidden pages must.
    EXPECT_EQ(w.Content().LayoutCount(), layouts + 1);

    // The bottom Close button leaves the dialog the way Escape does.
    TFrm_FlowChartSetting again(&w.View());
    again.SetPresenter(w.Presenter.get());
    again.show();
    ASSERT_TRUE(again.BtnClose()->isVisible());
    QTest::mouseClick(again.BtnClose(), Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    // Closing by the button is reported as a cancel although the changes made in the dialog stay
    // in force.
    EXPECT_EQ(again.result(), mrCancel);
}

TEST(FlowChartViewTest, SampleProjectScreenshotShowsPagesLinesShellsAndTheSelection)
{
    TChartWindow w(20, QSize(375, 667));
    w.Content().Params().SetIsShowDeviceShell(true);
    w.Settle();
    w.ClickChart(w.Centre(6));
    w.Settle();
    // Converted to a plain 32-bit format so that pixels can be compared with colour literals.
    const QImage shot = w.Window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    TestSupport::SaveImageForReview(shot, "flowchart_sample_20_pages");
    // Counts exact matches, so pixels blended at the edge of a line are missed; the limits below
    // are kept low for that reason.
    auto count = [&](QRgb colour) {
        return TestSupport::MatchingCount(shot, shot.rect(), [colour](QRgb c) { return c == colour; });
    };
    // The colour is the one the fake source fills its pictures with, so these pixels prove that
    // pictures were delivered and painted.
    EXPECT_GT(count(0xFF3060A0), 10000) << "page pictures";
    EXPECT_GT(count(0xFFFF0000), 50) << "link lines";
    EXPECT_GE(count(0xFF41C7D6), 100) << "the selection bar";
}

namespace {

// Answers the save dialog with a name the test chose.
struct TSaveAsAnswer : IFileDialogService {
    // Installs itself for the whole program and puts back null at the end, so two of these must
    // not overlap.
    TSaveAsAnswer() { SetFileDialogService(this); }
    ~TSaveAsAnswer() override { SetFileDialogService(nullptr); }
    // No test here opens a file; the empty answer just completes the interface.
    QString GetOpenFileName(const QString&) override { return {}; }
    QString GetSaveFileName(const QString& proposed, const QString&) override
    {
        // Kept so the test can check which name the chart suggested.
        Proposed = proposed;
        return Name;
    }
    QString Name;
    QString Proposed;
};

} // namespace

TEST(FlowChartViewTest, ExportButtonWritesTheChosenFileAndShowsItsFolder)
{
    TChartWindow w(4);
    QTemporaryDir dir;
    TSaveAsAnswer dialogs;
    // Given without an extension on purpose: the written file is expected as sample.png.
    dialogs.Name = dir.filePath("sample");
    // Stays empty if the export never reports back, which tells a missing callback from a failed
    // export.
    std::optional<TFlowChartExportResult> result;
    w.Presenter->OnExportDone = [&](const TFlowChartExportResult& r) { result = r; };
    QTest::mouseClick(w.View().BtnExport(), Qt::LeftButton);
    w.Settle();
    // The proposal is the project name handed to the presenter when the window was built.
    EXPECT_EQ(dialogs.Proposed, "Sample");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Success);
    // A chart of four small pages fits in one strip, so the name carries no number.
    EXPECT_EQ(result->Files, QStringList{dir.filePath("sample.png")});
    // The image has the size of the whole chart and not of the visible part of the window.
    EXPECT_EQ(QImage(dir.filePath("sample.png")).size(), w.Content().ContentSize());
    // The recording opener takes the request, so no real folder window appears during the test.
    EXPECT_EQ(w.Opener.Opened.size(), 1);
    EXPECT_TRUE(w.Alerts.Messages.isEmpty());
}
