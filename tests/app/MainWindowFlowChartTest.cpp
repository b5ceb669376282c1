// The flow chart from the main window: the command opens it over the
// editor on a project of mixed pages, a double click on a page closes it and
// opens that page in the editor, Escape closes it and leaves the project as
// it was.
#include "RealWindowFixture.h"

#include "ui/flowchart/FrameFlowChartPanel.h"
#include "ui/flowchart/UFlowChartPresenter.h"
#include "ui/flowchart/UPageFlowContent.h"
#include "ui/flowchart/UPageFlowItem.h"
#include "ui/flowchart/UPageFlowScrollView.h"
#include "model/components/core/UVellGroup.h"
#include "base/options/UAppStatus.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/controls/UVellHints.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UMainFlowChart.h"

#include "common/ModifiedMarkAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <functional>

namespace {

class MainWindowFlowChartTest : public TRealWindowTest {
protected:
    MainWindowFlowChartTest() : TRealWindowTest(QSize(1200, 800))
    {
        first = OpenFixturePage(QStringLiteral("Start"));
        FillMixedPage(24);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        for (int i = 0; i < 6; ++i) {
            TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Screen %1").arg(i + 1));
            LoadFixturePage(*page);
            pages << page;
        }
        Tree()->LoadProject(true);
        Tree()->OpenPage(first);
    }

    TMainFlowChart* FlowChart() const
    {
        return dynamic_cast<TMainFlowChart*>(window->findChild<QObject*>(QStringLiteral("MainFlowChart")));
    }
    // Opens the chart and waits for its lines and the pictures in sight.
    TPageFlowChartContent& OpenChart()
    {
        QAction* command = window->Action(QStringLiteral("Act_ShowFlowChart"));
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        TPageFlowChartContent& content = *FlowChart()->Presenter()->Content();
        QElapsedTimer timer;
        timer.start();
        while (!content.IsPagesLoadDone() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(content.IsPagesLoadDone());
        return content;
    }
    QPoint WindowPoint(const TPageFlowItem& item)
    {
        TPageFlowScrollView* view = FlowChart()->Presenter()->ScrollView();
        const QPoint inChart = item.GetContentBoundRect().bottomRight() - QPoint(6, 6);
        return view->Host().mapTo(window.get(), inChart);
    }
    void TurnUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    TVellPage* first = nullptr;
    QList<TVellPage*> pages;
};

// The status bar's button is the user's way in: shown for phone and tablet
// projects, and a click on it lays the chart over the window.
TEST_F(MainWindowFlowChartTest, ItsButtonOpensTheChartOfPhoneAndTabletProjects)
{
    QAction* command = window->Action(QStringLiteral("Act_ShowFlowChart"));
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Btn_ExportFlowChart"));
    ASSERT_NE(button, nullptr);
    const TOldEvents* hint = GetHintManager().Find(button);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Hint, QStringLiteral("UI flow"));
    window->ActionListUpdate();
    ASSERT_EQ(window->PageWorker()->ProjectParams().VellPlatform, TVellPlatform::MtMobile);
    ASSERT_TRUE(button->isVisible());
    const QImage before = window->grab().toImage();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(FlowChart()->IsOpen());
    TPageFlowChartContent& content = *FlowChart()->Presenter()->Content();
    TurnUntil([&] { return content.IsPagesLoadDone(); });
    ASSERT_TRUE(content.IsPagesLoadDone());
    EXPECT_EQ(content.ItemCount(), window->ProjectManager()->Document()->GetAllPages().size());
    // What the window shows is the chart, over the editor it covered.
    auto* cover = window->findChild<QWidget*>(QStringLiteral("FlowChartCover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, "main_window_flowchart_from_button");
    EXPECT_GT(TestSupport::DifferingShare(shot, before, 24), 0.3);
    QTest::keyClick(&FlowChart()->Presenter()->ScrollView()->Host(), Qt::Key_Escape);
    TurnUntil([&] { return !FlowChart()->IsOpen(); });

    // Other projects have neither the button nor the command.
    const struct {
        TVellPlatform Platform;
        bool Offered;
    } cases[] = {{TVellPlatform::MtWeb, false},
                 {TVellPlatform::MtPad, true},
                 {TVellPlatform::MtDesktop, false},
                 {TVellPlatform::MtMobile, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Platform));
        TVellProjectParams params;
        params.VellPlatform = c.Platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        EXPECT_EQ(button->isVisible(), c.Offered);
        EXPECT_EQ(command->isEnabled(), c.Offered);
    }
    // Without a project there is nothing to chart.
    window->CloseProject(false);
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(command->isEnabled());
}

// In a tall window the chart's ground reaches the window's bottom, below
// the last row of pages, also after the window grows while it is open.
TEST_F(MainWindowFlowChartTest, TheChartFillsTheWholeWindow)
{
    window->resize(1200, 975);
    QApplication::processEvents();
    OpenChart();
    TPageFlowScrollView* view = FlowChart()->Presenter()->ScrollView();
    QWidget* viewport = view->viewport();
    const auto groundReachesTheBottom = [&] {
        QApplication::processEvents();
        const QImage shot = viewport->grab().toImage();
        const QRgb ground = QColor::fromRgba(FlowChart()->Presenter()->Content()->Params().BackgroundColor()).rgb();
        // The left edge, from the top of the view to its bottom.
        int off = 0;
        for (int y = 0; y < shot.height(); y += 4)
            off += (shot.pixel(1, y) & 0xFFFFFF) != (ground & 0xFFFFFF);
        return off;
    };
    EXPECT_GT(view->height(), 800) << "the chart's view takes the window's height";
    EXPECT_EQ(groundReachesTheBottom(), 0);
    window->resize(1200, 1100);
    EXPECT_EQ(groundReachesTheBottom(), 0) << "after the window grew";
    TestSupport::SaveImageForReview(window->grab().toImage(), "main_window_flowchart_tall");
}

TEST_F(MainWindowFlowChartTest, DoubleClickOpensThePageInTheEditor)
{
    TPageFlowChartContent& content = OpenChart();
    ASSERT_EQ(content.ItemCount(), window->ProjectManager()->Document()->GetAllPages().size());
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, "main_window_flowchart");
    // The first page's picture shows its components, not an empty page.
    const TPageFlowItem* start = content.FindChartItemByPage(first);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->HasPicture());
    EXPECT_FALSE(start->GetContentBoundRect().isEmpty());

    const TPageFlowItem* target = content.FindChartItemByPage(pages[2]);
    ASSERT_NE(target, nullptr);
    const QPoint at = WindowPoint(*target);
    QTest::mouseDClick(window->childAt(at), Qt::LeftButton, {}, window->childAt(at)->mapFrom(window.get(), at));
    TurnUntil([&] { return !FlowChart()->IsOpen(); });
    EXPECT_FALSE(FlowChart()->IsOpen());
    EXPECT_EQ(window->PageWorker()->CurrentPage(), pages[2]);
}

TEST_F(MainWindowFlowChartTest, EscapeClosesAndLeavesTheProjectAsItWas)
{
    // The project as just saved.
    for (TVellPage* page : QList<TVellPage*>{first} + pages) {
        SetModifiedMark(page, false);
        SetSpecialModifiedMark(page, false);
    }
    SetModifiedMark(window->ProjectManager()->Document(), false);
    const bool modified = window->ProjectManager()->Document()->IsModified();
    OpenChart();
    TPageFlowScrollView* view = FlowChart()->Presenter()->ScrollView();
    QTest::keyClick(&view->Host(), Qt::Key_Escape);
    TurnUntil([&] { return !FlowChart()->IsOpen(); });
    EXPECT_FALSE(FlowChart()->IsOpen());
    EXPECT_EQ(window->ProjectManager()->Document()->IsModified(), modified);
    for (TVellPage* page : QList<TVellPage*>{first} + pages)
        EXPECT_FALSE(page->IsModified()) << qPrintable(page->Title());
    EXPECT_EQ(window->PageWorker()->CurrentPage(), first);
}

TEST_F(MainWindowFlowChartTest, ChartTakesTheKeysFollowsTheLanguageAndLightsItsScale)
{
    window->Action(QStringLiteral("Act_SelAllCom"))->trigger();
    window->ActionListUpdate();
    QAction* deleteCommand = window->Action(QStringLiteral("Act_DeleteCom"));
    ASSERT_TRUE(deleteCommand->isEnabled());
    OpenChart();
    auto* panel = window->findChild<TFrameFlowChartPanel*>(QStringLiteral("FrameFlowChartPanel"));
    ASSERT_NE(panel, nullptr);
    // The window's own commands rest: Delete must not reach the page hidden
    // behind the chart.
    window->ActionListUpdate();
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asSuspend);
    EXPECT_FALSE(deleteCommand->isEnabled());
    const int components = window->PageWorker()->ActiveGroup()->Items().size();
    QTest::keyClick(&FlowChart()->Presenter()->ScrollView()->Host(), Qt::Key_Delete);
    EXPECT_EQ(window->PageWorker()->ActiveGroup()->Items().size(), components);

    // The scale text lights up under the pointer and goes dark after it.
    QLabel* scale = panel->TxtScaleDisplay();
    const QColor dark = scale->palette().color(QPalette::WindowText);
    QTest::mouseMove(window.get(), scale->mapTo(window.get(), scale->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scale->palette().color(QPalette::WindowText) == QColor(0xEB, 0x68, 0x40); })) << "scale->palette().color(QPalette::WindowText) == QColor(0xEB, 0x68, 0x40)";
    QTest::mouseMove(window.get(), panel->BtnClose()->mapTo(window.get(), panel->BtnClose()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scale->palette().color(QPalette::WindowText) == dark; })) << "scale->palette().color(QPalette::WindowText) == dark";

    // A change of the interface language renews the toolbar's words and
    // keeps the chosen line mode.
    const TVellMessageStrs saved = MessageTexts;
    panel->ComboShowLinkMode()->setCurrentIndex(1);
    MessageTexts[MessageIndex(TVellMessageID::msgFlowChartShowDeviceShell)] = QStringLiteral("Geraeterahmen");
    MessageTexts[MessageIndex(TVellMessageID::msgFlowChartShowCurrentPageLinkLine)] = QStringLiteral("Aktuelle Seite");
    MessageTexts[MessageIndex(TVellMessageID::msgClose)] = QStringLiteral("Schliessen");
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
    EXPECT_EQ(panel->ChkShowDeviceShell()->text(), QStringLiteral("Geraeterahmen"));
    EXPECT_EQ(panel->ComboShowLinkMode()->currentIndex(), 1);
    EXPECT_EQ(panel->ComboShowLinkMode()->currentText(), QStringLiteral("Aktuelle Seite"));
    EXPECT_EQ(panel->BtnClose()->toolTip(), QStringLiteral("Schliessen (Esc)"));
    EXPECT_EQ(FlowChart()->Presenter()->Params()->ShowLinkLineMode(), TFlowChartParams::TShowLinkLineMode(1));
    MessageTexts = saved;

    QTest::mouseClick(panel->BtnClose(), Qt::LeftButton);
    TurnUntil([&] { return !FlowChart()->IsOpen(); });
    EXPECT_FALSE(FlowChart()->IsOpen());
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
    window->ActionListUpdate();
    EXPECT_TRUE(window->Action(QStringLiteral("Act_ShowFlowChart"))->isEnabled());
}

} // namespace
