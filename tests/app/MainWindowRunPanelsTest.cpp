// Run mode's panels in the real main window: F5 on a phone prototype of
// pages A, B and C, real clicks on the control panel and the navigation
// bar, the page centred beside the panel, an open pop-up menu closed by Esc
// before Esc ends the run, and the editor given back as it was.
#include "RealWindowFixture.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UPlotvaneOptions.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UPageRotateButton.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/panels/UPercentComboEdit.h"
#include "ui/controls/UToast.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/preview/PreviewFixture.h"
#include "ui/preview/UVellPreviewController.h"
#include "ui/previewviews/FormPageRemark.h"
#include "ui/previewviews/FrameNavigateBar.h"
#include "ui/previewviews/FramePreviewControllerPanel.h"
#include "ui/previewviews/UPreviewPanelSet.h"
#include "ui/previewviews/UPreviewToolButton.h"
#include "app/UMainRunMode.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

using namespace PreviewTest;

namespace {

// Three dozen components of four kinds under the links: a page in use.
QString BusyFiller()
{
    QString filler = Filler();
    const char* kinds[] = {"Button", "Label", "Circle", "Shape"};
    for (int i = 0; i < 24; ++i)
        filler += QStringLiteral(R"(<control controlID="G%1" controlTypeID="%2" x="%3" y="%4" w="70" h="24" zOrder="%5"/>)")
                          .arg(i)
                          .arg(QLatin1String(kinds[(i + 1) % 4]))
                          .arg(10 + (i % 4) * 75)
                          .arg(400 + (i / 4) * 26)
                          .arg(i + 30);
    return filler;
}

class MainWindowRunPanelsTest : public TRealWindowTest {
protected:
    MainWindowRunPanelsTest() : TRealWindowTest(QSize(1200, 900))
    {
        RegisterInteractions();
        ResetRunOptions();
    }
    // The panels write their choices into the program's options.
    static void ResetRunOptions()
    {
        AppOption()->Preview()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opInitialize);
        AppOption()->Preview()->ControllerQuickToolBarPos = QPoint();
    }
    ~MainWindowRunPanelsTest() override
    {
        window.reset();
        GetInteractiveManager().Reset();
        ResetRunOptions();
    }

    Rtl::TManualClockScope clock;
    TVellPage* A = nullptr;
    TVellPage* B = nullptr;
    TVellPage* C = nullptr;

    void OpenPrototype()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(320, 568);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        A = document.GetFirstPage();
        B = document.AddPage(document.MainModule(), "B");
        C = document.AddPage(document.MainModule(), "C");
        const QSize size = params.FDefaultPageSize;
        Tree()->LoadProject(true);
        Tree()->OpenPage(C);
        WritePage(A, size, Control("ToB", 10, 10, LinkXml(B->ID())) + BusyFiller());
        WritePage(B, size, Control("ToC", 10, 10, LinkXml(C->ID())) + BusyFiller());
        Tree()->OpenPage(B);
        WritePage(C, size, Control("Back", 10, 10, LinkXml(QStringLiteral("command:back"))) + BusyFiller());
        Tree()->OpenPage(A);
        Tree()->OpenPage(B);
        Tree()->OpenPage(C);
        Tree()->OpenPage(A);
        ASSERT_EQ(Worker().CurrentPage(), A);
        for (TVellPage* page : {A, B, C}) {
            SetModifiedMark(page, false);
            SetSpecialModifiedMark(page, false);
        }
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TMainRunMode& RunMode() const { return *TMainWindowProbe::RunMode(*window); }
    TVellComponent* Com(const char* id) const { return Worker().RootGroup()->GetComByID(QLatin1String(id), true); }
    QWidget* Host() const { return window->WorkScrollArea()->Host(); }
    // The run's panels as the window holds them.
    template <typename T>
    T& Shown(const char* name) const
    {
        auto* found = dynamic_cast<T*>(window->findChild<QWidget*>(QLatin1String(name)));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    TFrame_PreviewControllerPanel& Panel() const { return Shown<TFrame_PreviewControllerPanel>("PreviewControllerPanel"); }
    TFrame_navigateBar& Bar() const { return Shown<TFrame_navigateBar>("NavigateBar"); }
    TFrm_PageRemark& Remark() const { return Shown<TFrm_PageRemark>("PageRemark"); }
    void Key(int key, QWidget* to = nullptr)
    {
        window->activateWindow();
        QTest::keyClick(to ? to : window->WorkScrollArea()->viewport(), Qt::Key(key));
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    void Start()
    {
        Key(Qt::Key_F5);
        Wait(TMainRunMode::StartDelayMs);
        ASSERT_NE(RunMode().Panels(), nullptr);
    }
    void Stop()
    {
        Key(Qt::Key_Escape);
        Wait(TMainRunMode::FreeDelayMs);
    }
    void ClickCom(const char* id)
    {
        TVellComponent* com = Com(id);
        ASSERT_NE(com, nullptr) << id;
        QTest::mouseClick(Host(), Qt::LeftButton, {}, Host()->mapFromGlobal(com->LocalToScreen(QPointF(20, 20)).toPoint()));
        Wait(50);
    }
    void ClickBar(const char* button)
    {
        QTest::mouseClick(Bar().Button(button), Qt::LeftButton);
        Wait(50);
    }
    // Where the page's middle is, in the page area's pixels.
    QPoint PageCentre() const
    {
        TVellRootGroup& root = *Worker().RootGroup();
        const QPoint global = root.LocalToScreen(QPointF(root.Width() / 2, root.Height() / 2)).toPoint();
        return window->WorkContainer()->mapFromGlobal(global);
    }
    QByteArray PageBytes(TVellPage* page) const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        page->PageDocument()->SaveToStream(buffer);
        return buffer.data();
    }
};

} // namespace

TEST_F(MainWindowRunPanelsTest, ThePanelAndTheBarDriveTheRun)
{
    OpenPrototype();
    const QByteArray a = PageBytes(A);
    window->WorkScrollArea()->SetScaleValue(1.25f);
    Start();
    TVellPageWorkContainer& area = *window->WorkContainer();
    ASSERT_TRUE(Panel().isVisible());
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_EQ(Panel().geometry(), QRect(0, 0, TFrame_PreviewControllerPanel::PanelWidth, area.height()));
    EXPECT_EQ(Panel().findChild<QLabel*>(QStringLiteral("Lab_Page"))->text(), A->Title());
    // The page stands in the middle of what the panel leaves free.
    const int freeMiddle = (TFrame_PreviewControllerPanel::PanelWidth + area.width()) / 2;
    EXPECT_NEAR(PageCentre().x(), freeMiddle, 2);
    EXPECT_NEAR(PageCentre().y(), area.height() / 2, 2);
    EXPECT_EQ(window->WorkScrollArea()->viewport()->palette().color(QPalette::Window),
              QColor::fromRgba(AppOption()->Preview()->PreviewBackgroundColor));
    // The run's colour reaches right up to the device shell, and the
    // editor's rotate button is not on it.
    TVellShellFrame& shell = *Worker().ShellFrame();
    const QImage running = window->grab().toImage();
    for (const QPointF beside : {QPointF(-3, shell.Height() / 2), QPointF(shell.Width() / 2, -3)})
        EXPECT_EQ(running.pixelColor(window->mapFromGlobal(shell.LocalToScreen(beside).toPoint())),
                  QColor::fromRgba(AppOption()->Preview()->PreviewBackgroundColor));
    EXPECT_FALSE(Worker().RotateButton()->Visible());

    // Links on the page, then the bar's history buttons.
    ClickCom("ToB");
    ASSERT_EQ(Worker().CurrentPage(), B);
    EXPECT_EQ(Panel().findChild<QLabel*>(QStringLiteral("Lab_Page"))->text(), "B");
    ClickCom("ToC");
    ASSERT_EQ(Worker().CurrentPage(), C);
    ClickBar("Btn_back");
    EXPECT_EQ(Worker().CurrentPage(), B);
    ClickBar("Btn_back");
    EXPECT_EQ(Worker().CurrentPage(), A);
    ClickBar("Btn_Forward");
    EXPECT_EQ(Worker().CurrentPage(), B);
    ClickBar("Btn_home");
    EXPECT_EQ(Worker().CurrentPage(), A);
    QApplication::clipboard()->clear();
    ClickBar("Btn_copyAllText");
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty()) << "the bar's copy button copies the page's text";

    // A check box and the zoom box of the panel.
    auto* links = Panel().findChild<QCheckBox*>(QStringLiteral("Chk_ShowLinks"));
    QTest::mouseClick(links, Qt::LeftButton, {}, QPoint(8, links->height() / 2));
    EXPECT_TRUE(AppOption()->Preview()->IsPreviewDisplayLinkArea);
    EXPECT_TRUE(Worker().WorkerParams().IsDisplayLinkArea());
    QLineEdit* zoom = Panel().ZoomComboEdit()->lineEdit();
    QTest::mouseClick(zoom, Qt::LeftButton);
    zoom->selectAll();
    QTest::keyClicks(zoom, QStringLiteral("50"));
    QTest::keyClick(zoom, Qt::Key_Return);
    Wait(10);
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 0.5f);
    EXPECT_FLOAT_EQ(AppOption()->Preview()->PreviewScale, 0.5f);
    EXPECT_EQ(Worker().CurrentPage(), A) << "Enter in the zoom box is the box's, not a replay";
    EXPECT_NEAR(PageCentre().x(), freeMiddle, 2) << "centred again at the new zoom";

    // The panel slides out: the page centres in the whole area.
    ClickBar("Btn_TogglePanel");
    Wait(300);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(AppOption()->Preview()->IsShowControllerPanel);
    EXPECT_NEAR(PageCentre().x(), area.width() / 2, 2);
    ClickBar("Btn_TogglePanel");
    Wait(300);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_NEAR(PageCentre().x(), freeMiddle, 2);

    // Esc: the editor as it was, the project untouched.
    Key(Qt::Key_Escape, Panel().ZoomComboEdit()->lineEdit());
    Wait(TMainRunMode::FreeDelayMs);
    ASSERT_EQ(RunMode().Controller(), nullptr);
    EXPECT_EQ(RunMode().Panels(), nullptr);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(Worker().CurrentPage(), A);
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 1.25f);
    EXPECT_EQ(area.layout()->contentsMargins(), QMargins());
    EXPECT_TRUE(Worker().RotateButton()->Visible());
    EXPECT_NE(window->WorkScrollArea()->viewport()->palette().color(QPalette::Window),
              QColor::fromRgba(AppOption()->Preview()->PreviewBackgroundColor));
    Tree()->OpenPage(B);
    Tree()->OpenPage(A);
    EXPECT_EQ(PageBytes(A), a);
    for (TVellPage* page : {A, B, C})
        EXPECT_FALSE(page->IsModified() || page->IsSpecialModified()) << page->Title().toStdString();
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}

// Esc while a pop-up menu of the run is open closes the menu and leaves the
// run running; the editor's page menu never opens over a run; the next Esc
// ends the run.
TEST_F(MainWindowRunPanelsTest, EscClosesAnOpenPopupMenuFirst)
{
    OpenPrototype();
    Start();
    const QPoint onPage = Host()->mapFromGlobal(Com("G5")->LocalToScreen(QPointF(5, 5)).toPoint());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onPage, Host()->mapToGlobal(onPage));
    QApplication::sendEvent(Host(), &rightClick);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no editing menu in a run";

    Panel().ZoomComboEdit()->showPopup();
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    Wait(10);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_NE(RunMode().Controller(), nullptr);
    EXPECT_TRUE(RunMode().Controller()->IsStarted()) << "the menu took the Esc";
    EXPECT_TRUE(Worker().GetIsPreview());
    Stop();
    EXPECT_EQ(RunMode().Controller(), nullptr);
    EXPECT_FALSE(Worker().GetIsPreview());
}

// The page remark opens from the bar and squeezes the page's room from the
// right; the bar's place is kept for the next run.
TEST_F(MainWindowRunPanelsTest, RemarkPaneAndBarPlaceAcrossRuns)
{
    OpenPrototype();
    A->PageDocument()->SetRemark(QStringLiteral("The start page of the checkout flow."));
    SetSpecialModifiedMark(A, false);
    // Small enough to fit between the panel and the pane of the offscreen screen.
    AppOption()->Preview()->PreviewScale = 0.5f;
    Start();
    TVellPageWorkContainer& area = *window->WorkContainer();
    TFrm_PageRemark& remark = Remark();
    EXPECT_FALSE(remark.IsShow());
    ClickBar("Btn_PageRemark");
    Wait(300);
    EXPECT_TRUE(remark.IsShow());
    EXPECT_EQ(remark.x(), area.width() - TFrm_PageRemark::PaneWidth);
    EXPECT_EQ(remark.Text(), A->PageDocument()->Remark());
    const int freeMiddle = (TFrame_PreviewControllerPanel::PanelWidth + area.width() - TFrm_PageRemark::PaneWidth) / 2;
    EXPECT_NEAR(PageCentre().x(), freeMiddle, 2);
    const QImage shot = window->grab().toImage();
    // tests/data/shell/run_mode_panels.png: this window as first rendered,
    // checked by eye (the control panel with its options and page tree at
    // the left, the page at half size in its shell on the run's grey, the
    // page remark pane at the right with the page's remark, the bar over it).
    ExpectLooksAsReviewed(shot, "run_mode_panels");
    // The bar stays over the pane where they meet.
    const QPoint overlap = Bar().mapTo(window.get(), QPoint(Bar().width() - 4, Bar().height() / 2));
    if (Bar().geometry().right() > remark.x())
        EXPECT_NE(shot.pixelColor(overlap), QColor(0xF2, 0xF2, 0xF2));

    QWidget* strip = Bar().TitleBar();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(60, 5));
    const QPointF to(60 - 300, 5 + 200);
    QMouseEvent move(QEvent::MouseMove, to, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(60 - 300, 5 + 200));
    const QPoint placed = Bar().pos();
    Stop();
    Wait(TMainRunMode::RestartLockMs);
    Start();
    EXPECT_EQ(Bar().pos(), placed);
    EXPECT_TRUE(Remark().IsShow()) << "the pane opens as it was left";
    Stop();
}

// W slides the control panel, P the page remark; each acts once per press,
// a key held down (its repeats, or a second letter meanwhile) does nothing
// more, and neither acts while the zoom box has the keys.
TEST_F(MainWindowRunPanelsTest, WAndPToggleThePanelAndTheRemark)
{
    OpenPrototype();
    A->PageDocument()->SetRemark(QStringLiteral("The start page."));
    SetSpecialModifiedMark(A, false);
    Start();
    TFrm_PageRemark& remark = Remark();
    ASSERT_TRUE(Panel().isVisible());
    ASSERT_FALSE(remark.IsShow());
    QWidget* view = window->WorkScrollArea()->viewport();
    const auto repeat = [view](int key) {
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(view, &again);
    };

    window->activateWindow();
    QTest::keyPress(view, Qt::Key_W);
    repeat(Qt::Key_W);
    QTest::keyPress(view, Qt::Key_P); // while W is still down
    Wait(300);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(AppOption()->Preview()->IsShowControllerPanel);
    EXPECT_FALSE(remark.IsShow()) << "P pressed while W was held";
    QTest::keyRelease(view, Qt::Key_P);
    QTest::keyRelease(view, Qt::Key_W);

    Key(Qt::Key_P);
    Wait(300);
    EXPECT_TRUE(remark.IsShow());
    EXPECT_TRUE(AppOption()->Preview()->IsPreviewDisplayPageRemark);
    EXPECT_EQ(remark.Text(), "The start page.");
    Key(Qt::Key_W);
    Wait(300);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().x(), 0);

    // Typed into the zoom box, the letters are the box's.
    QLineEdit* zoom = Panel().ZoomComboEdit()->lineEdit();
    zoom->setFocus();
    Key(Qt::Key_W, zoom);
    Key(Qt::Key_P, zoom);
    Wait(300);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(remark.IsShow());
    Key(Qt::Key_P);
    Wait(300);
    EXPECT_FALSE(remark.IsShow());
    Stop();
}

// The keys belong to the run: after a click in the page tree, F5 and a typed
// "2" leave the zoom box as it was, and the next click on the page zooms
// nothing. Once clicked, the box takes what is typed.
TEST_F(MainWindowRunPanelsTest, TheZoomBoxTakesKeysOnlyOnceClicked)
{
    OpenPrototype();
    TVellTreeViewItem* row = Tree()->FindTreeViewItem(A);
    ASSERT_NE(row, nullptr);
    window->activateWindow();
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(row).center());
    ASSERT_EQ(QApplication::focusWidget(), Tree());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_NE(RunMode().Panels(), nullptr);
    TPercentComboEdit& zoom = *Panel().ZoomComboEdit();
    ASSERT_TRUE(zoom.isVisible());
    const QString shown = zoom.currentText();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_FALSE(focused == &zoom || focused == zoom.lineEdit()) << "the zoom box has the keys";
    QTest::keyClick(focused, Qt::Key_2);
    ClickCom("F11");
    EXPECT_EQ(zoom.currentText(), shown);
    EXPECT_FLOAT_EQ(window->WorkScrollArea()->ScaleValue(), zoom.Value() / 100.0f);

    QTest::mouseClick(zoom.lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() == &zoom || QApplication::focusWidget() == zoom.lineEdit());
    zoom.lineEdit()->selectAll();
    QTest::keyClicks(zoom.lineEdit(), QStringLiteral("50"));
    QTest::keyClick(zoom.lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(window->WorkScrollArea()->ScaleValue(), 0.5f) << "a clicked box takes what is typed";
    Stop();
}

// "No previous step" shows in the middle of the page's room, beside the
// control panel, not in the middle of the whole window.
TEST_F(MainWindowRunPanelsTest, NoPreviousStepShowsInTheMiddleOfTheRunView)
{
    OpenPrototype();
    Start();
    ASSERT_TRUE(Panel().isVisible());
    Key(Qt::Key_Left);
    Wait(50);
    TToast* toast = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TToast*>(child); found && found->isVisible())
            toast = found;
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Text(), MessageText(TVellMessageID::msgPreviewNoPreviousStep));
    QWidget* view = window->WorkScrollArea();
    const QPoint middle = view->mapTo(window.get(), view->rect().center());
    const QPoint shown = toast->mapTo(window.get(), toast->rect().center());
    EXPECT_LE((shown - middle).manhattanLength(), 4) << "centred on the run view";
    Stop();
}
