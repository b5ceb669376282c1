// The window's side panels and buttons: hints that name the commands' keys,
// the side-bar button and the splitters that size, fold and unfold the
// panels, the left panel's width kept in the options, and the component lists that let
// go of their selection when another one is pressed.
#include "RealWindowFixture.h"

#include "ui/controls/UVellDrawerGroup.h"
#include "ui/controls/UVellHints.h"
#include "app/UMainWindowRules.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/icons/UIconManager.h"
#include "model/icons/UVellSvgAsset.h"
#include "model/icons/UVellIconAsset.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"

#include "app/UMainSideLayout.h"
#include "ui/controls/TQXSplitter.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QAbstractButton>
#include <QListWidget>
#include <QScrollArea>
#include <QMouseEvent>
#include <QSplitter>
#include <QWindow>
#include <QToolButton>

#include <memory>
#include <tuple>
#include <utility>

namespace {

class MainWindowSidePanelsTest : public TRealWindowTest {
protected:
    MainWindowSidePanelsTest() : TRealWindowTest(QSize(1100, 650))
    {
        TAppOption& options = *AppOption();
        options.IsLeftPanelVisible = true;
        options.IsRightPanelVisible = true;
        options.LeftPanelExpandWidth = 280;
    }
    ~MainWindowSidePanelsTest() override
    {
        TAppOption& options = *AppOption();
        options.IsLeftPanelVisible = SavedLeft;
        options.IsRightPanelVisible = SavedRight;
        options.LeftPanelExpandWidth = SavedWidth;
        options.RightPanelExpandWidth = SavedRightWidth;
        options.MainView()->ProjectSpliterPosition = SavedLibsHeight;
        options.MainView()->OutlinePanelHeightRadio = SavedOutlineShare;
        options.MainView()->OutlinePanelUseDefaultHeight = SavedOutlineDefault;
    }
    QString HintOf(const QWidget* button) const
    {
        const TOldEvents* record = GetHintManager().Find(button);
        return record ? record->Hint : QStringLiteral("<none>");
    }
    void OpenProject()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QCoreApplication::processEvents();
    }
    // Drags a splitter's handle by delta, as the mouse does.
    static void DragSplitter(QSplitter& splitter, int handle, const QPoint& delta)
    {
        QWidget* grip = splitter.handle(handle);
        const QPoint local(grip->width() / 2, grip->height() / 2);
        const QPoint global = grip->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &press);
        QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &release);
    }
    bool HasSideSplitters() const
    {
        return dynamic_cast<TQXSplitter*>(window->findChild<QWidget*>(QStringLiteral("Splitter_Left")))
            && dynamic_cast<TQXSplitter*>(window->findChild<QWidget*>(QStringLiteral("Splitter_Right")));
    }
    QWidget& Panel(bool left) const
    {
        return *window->findChild<QWidget*>(left ? QStringLiteral("Rect_LeftPanel") : QStringLiteral("Lay_RightPanel"));
    }
    // The centre of the side splitter's grip, in the window.
    QPoint GripCentre(bool left) const
    {
        const QWidget* grip = SideSplitter(*window, left).GripControl();
        return grip->mapTo(window.get(), grip->rect().center());
    }
    void ClickGrip(bool left)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, GripCentre(left));
        QCoreApplication::processEvents();
    }

    bool SavedLeft = AppOption()->IsLeftPanelVisible;
    bool SavedRight = AppOption()->IsRightPanelVisible;
    int SavedWidth = AppOption()->LeftPanelExpandWidth;
    int SavedRightWidth = AppOption()->RightPanelExpandWidth;
    int SavedLibsHeight = AppOption()->MainView()->ProjectSpliterPosition;
    float SavedOutlineShare = AppOption()->MainView()->OutlinePanelHeightRadio;
    bool SavedOutlineDefault = AppOption()->MainView()->OutlinePanelUseDefaultHeight;
};

TEST_F(MainWindowSidePanelsTest, HintsNameTheCommandAndItsKeys)
{
    const struct {
        const QWidget* Button;
        const char* Hint;
    } expected[] = {
            {window->findChild<QToolButton*>(QStringLiteral("Btn_Undo")), "Undo (Ctrl+Z)"},
            {window->findChild<QToolButton*>(QStringLiteral("Btn_Redo")), "Redo (Ctrl+Y)"},
            {window->findChild<QToolButton*>(QStringLiteral("Btn_Run")), "Preview (F5)"},
            {window->findChild<QToolButton*>(QStringLiteral("Btn_FullScreen")), "Fullscreen (F11)"},
            {window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand")), "Hide sidebar"},
    };
    for (const auto& row : expected)
        EXPECT_EQ(HintOf(row.Button), row.Hint) << row.Hint;

    // The hint keeps the command's keys while its set steps aside for typing.
    OpenProject();
    TMainWindowProbe::DeactiveAllComActionShortCuts(*window);
    QAction* copy = window->Action(QStringLiteral("Act_CopyCom"));
    ASSERT_TRUE(copy->shortcut().isEmpty());
    EXPECT_EQ(MainWindowRules::HintWithShortCut(QStringLiteral("Copy"), copy), "Copy (Ctrl+C)");
    EXPECT_EQ(MainWindowRules::HintWithShortCut(QStringLiteral("Exit"), window->Action(QStringLiteral("Act_Exit"))), "Exit");
    EXPECT_EQ(MainWindowRules::HintWithShortCut(QStringLiteral("Nothing"), nullptr), "Nothing");
}

// The button hides both panels while either shows and shows both when none
// does; its hint says what the next click does.
TEST_F(MainWindowSidePanelsTest, TheSideBarButtonHidesBothThenShowsBoth)
{
    OpenProject();
    window->CollapseLeftPanel(true);
    ASSERT_FALSE(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->isVisible());
    ASSERT_TRUE(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->isVisible());
    EXPECT_EQ(HintOf(window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand"))), "Hide sidebar");

    window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand"))->click();
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->isVisible());
    EXPECT_FALSE(AppOption()->IsRightPanelVisible);
    EXPECT_EQ(HintOf(window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand"))), "Show sidebar");

    window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand"))->click();
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->isVisible());
    EXPECT_TRUE(AppOption()->IsLeftPanelVisible);
    EXPECT_TRUE(AppOption()->IsRightPanelVisible);
}

// A moved splitter keeps the left panel's width; collapsing and showing
// again gives the same width back, and a width below the least is raised.
TEST_F(MainWindowSidePanelsTest, TheLeftPanelsWidthIsKeptAcrossCollapsing)
{
    OpenProject();
    const int before = window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width();
    ASSERT_EQ(before, 280);
    DragSideSplitter(*window, true, 40);
    const int dragged = window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width();
    EXPECT_GT(dragged, before + 20);
    EXPECT_EQ(AppOption()->LeftPanelExpandWidth, dragged);

    window->CollapseLeftPanel(true);
    EXPECT_FALSE(AppOption()->IsLeftPanelVisible);
    EXPECT_EQ(AppOption()->LeftPanelExpandWidth, dragged);
    window->CollapseLeftPanel(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width(), dragged);

    window->CollapseLeftPanel(true);
    AppOption()->LeftPanelExpandWidth = 150;
    window->CollapseLeftPanel(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width(), TFrm_Main::LeftPanelMinWidth);
}

// The libraries' height and the outline's share of the right panel stay
// where the user dragged them.
TEST_F(MainWindowSidePanelsTest, TheLibraryAndOutlineSplittersKeepWhereTheyWereLeft)
{
    OpenProject();
    DragSplitter(*window->findChild<QSplitter*>(QStringLiteral("QXSplitter_Project")), 1, QPoint(0, -30));
    EXPECT_EQ(AppOption()->MainView()->ProjectSpliterPosition, window->findChild<QWidget*>(QStringLiteral("Lay_Libs"))->height());

    AppOption()->MainView()->OutlinePanelUseDefaultHeight = true;
    DragSplitter(*window->findChild<QSplitter*>(QStringLiteral("Splitter_Outline")), 1, QPoint(0, -40));
    const TMainLayoutData& view = *AppOption()->MainView();
    EXPECT_FALSE(view.OutlinePanelUseDefaultHeight);
    EXPECT_NEAR(view.OutlinePanelHeightRadio,
                double(window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->height()) / window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->height(), 1e-6);
    EXPECT_GT(window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->height(), 0);
}

// The grip in the middle of a side panel's splitter shows with its arrow
// which way the panel goes; a click on it folds the panel away, leaving the
// splitter at the window's edge with the arrow turned, and a click there
// brings the panel back as wide as it was.
TEST_F(MainWindowSidePanelsTest, AClickOnASplittersGripFoldsItsPanelAndAnotherUnfoldsIt)
{
    OpenProject();
    ASSERT_TRUE(HasSideSplitters());
    // Brightness of the arrow's first and last columns: the wide side of the
    // triangle is the brighter one.
    auto arrowColumns = [this](bool left) {
        const QImage shot = window->grab().toImage();
        const QPoint centre = GripCentre(left);
        const int x0 = centre.x() - TMainSideLayout::SplitterWidth / 2;
        int first = 0, last = 0;
        // The rows the arrow's wide side covers whole.
        for (int y = centre.y(); y <= centre.y() + 2; ++y) {
            first += qGray(shot.pixel(x0, y));
            last += qGray(shot.pixel(x0 + TMainSideLayout::SplitterWidth - 1, y));
        }
        return std::pair(first, last);
    };
    const QRgb accent = qRgb(0x41, 0xC7, 0xD6);
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        QWidget& panel = Panel(left);
        const int width = panel.width();
        const QImage shown = window->grab().toImage();
        const QPoint grip = GripCentre(left);
        EXPECT_EQ(shown.pixel(grip.x(), grip.y() - 10), accent) << "the grip's colour above the arrow";
        auto [first, last] = arrowColumns(left);
        // Shown: the arrow points to the window's edge the panel folds to.
        EXPECT_GT(left ? last : first, (left ? first : last) + 150);

        ClickGrip(left);
        EXPECT_TRUE(panel.isHidden());
        EXPECT_EQ(left ? AppOption()->IsLeftPanelVisible : AppOption()->IsRightPanelVisible, false);
        const TFrm_Main::TPanelLayoutRecord& layout = TMainWindowProbe::PanelLayout(*window);
        EXPECT_FALSE(left ? layout.LeftVisible : layout.RightVisible) << "the layout is remembered for run mode";
        const TQXSplitter& splitter = SideSplitter(*window, left);
        EXPECT_EQ(left ? splitter.x() : splitter.geometry().right() + 1, left ? 0 : splitter.parentWidget()->width());
        std::tie(first, last) = arrowColumns(left);
        EXPECT_GT(left ? first : last, (left ? last : first) + 150) << "folded, the arrow points inwards";

        ClickGrip(left);
        EXPECT_FALSE(panel.isHidden());
        EXPECT_EQ(panel.width(), width);
    }
}

// A double click on the bar itself, away from the grip, folds and unfolds
// as well.
TEST_F(MainWindowSidePanelsTest, ADoubleClickOnASplitterTogglesItsPanel)
{
    OpenProject();
    ASSERT_TRUE(HasSideSplitters());
    auto doubleClick = [&](bool left) {
        const TQXSplitter& splitter = SideSplitter(*window, left);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           splitter.mapTo(window.get(), QPoint(2, splitter.height() / 4)));
        QCoreApplication::processEvents();
    };
    doubleClick(false);
    EXPECT_TRUE(Panel(false).isHidden());
    EXPECT_FALSE(Panel(true).isHidden());
    doubleClick(false);
    EXPECT_FALSE(Panel(false).isHidden());
    doubleClick(true);
    EXPECT_TRUE(Panel(true).isHidden());
}

// Dragging a side splitter sizes its panel within the panel's limits, and
// the work area takes the rest of the row.
TEST_F(MainWindowSidePanelsTest, DraggingASideSplitterKeepsThePanelWithinItsLimits)
{
    OpenProject();
    ASSERT_TRUE(HasSideSplitters());
    // Drags that stay in the window, each past the limit it tries.
    const struct {
        bool Left;
        int Widen, Narrow, Max, Min;
    } sides[] = {{true, 400, -400, 400, 210}, {false, -800, 600, 600, 100}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.Left ? "left" : "right");
        QWidget& panel = Panel(side.Left);
        DragSideSplitter(*window, side.Left, side.Widen);
        EXPECT_EQ(panel.width(), side.Max);
        DragSideSplitter(*window, side.Left, side.Narrow);
        EXPECT_EQ(panel.width(), side.Min);
        DragSideSplitter(*window, side.Left, side.Left ? 50 : -50);
        EXPECT_EQ(panel.width(), side.Min + 50);
    }
    EXPECT_EQ(AppOption()->LeftPanelExpandWidth, 260);
    EXPECT_EQ(AppOption()->RightPanelExpandWidth, 150);
    const QWidget* work = window->findChild<QWidget*>(QStringLiteral("Lay_WorkMain"));
    EXPECT_EQ(work->x(), SideSplitter(*window, true).geometry().right() + 1);
    EXPECT_EQ(work->geometry().right() + 1, SideSplitter(*window, false).x());
}

// The next window opens its right panel as wide as the user left it, held
// to the splitter's bounds.
TEST_F(MainWindowSidePanelsTest, TheRightPanelOpensAsWideAsItWasLeft)
{
    for (const auto& [stored, shown] : {std::pair{330, 330}, std::pair{40, 100}, std::pair{900, 600}}) {
        SCOPED_TRACE(stored);
        AppOption()->RightPanelExpandWidth = stored;
        window.reset();
        window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*window);
        window->resize(1100, 650);
        window->show();
        OpenProject();
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->width(), shown);
    }
}

// A drag out of a folded splitter brings its panel back, as wide as the
// drag makes it (and never below the panel's least width).
TEST_F(MainWindowSidePanelsTest, DraggingOutOfAFoldedSplitterUnfoldsThePanel)
{
    OpenProject();
    ASSERT_TRUE(HasSideSplitters());
    window->CollapseLeftPanel(true);
    window->CollapseRightPanel(true);
    DragSideSplitter(*window, true, 300);
    EXPECT_FALSE(Panel(true).isHidden());
    EXPECT_EQ(Panel(true).width(), 300);
    EXPECT_TRUE(AppOption()->IsLeftPanelVisible);
    EXPECT_EQ(AppOption()->LeftPanelExpandWidth, 300);

    DragSideSplitter(*window, false, -40);
    EXPECT_FALSE(Panel(false).isHidden());
    EXPECT_EQ(Panel(false).width(), 100);
    EXPECT_TRUE(AppOption()->IsRightPanelVisible);
    EXPECT_EQ(HintOf(window->findChild<QToolButton*>(QStringLiteral("Btn_LayExpand"))), "Hide sidebar");

    // Dragged outwards, a folded splitter stays folded.
    window->CollapseLeftPanel(true);
    DragSideSplitter(*window, true, -30);
    EXPECT_TRUE(Panel(true).isHidden());
}

// Pressing a component list clears what the other lists had chosen.
TEST_F(MainWindowSidePanelsTest, PressingALibraryListClearsTheOthersChoice)
{
    OpenProject();
    auto* basic = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>(QStringLiteral("Lst_BasicComs"));
    auto* second = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>(QStringLiteral("Lst_Coms1"));
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->count(), 0);
    second->item(0)->setSelected(true);
    QWidget* view = basic->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    EXPECT_TRUE(second->selectedItems().isEmpty());
    EXPECT_TRUE(basic->property("IsPressed").toBool());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    EXPECT_FALSE(basic->property("IsPressed").toBool());
}

// An icon released in the icon panel goes to the selected icon component.
TEST_F(MainWindowSidePanelsTest, AnIconReleasedInTheIconPanelGoesToTheSelection)
{
    OpenProject();
    TVellComponent* icon = window->InsertComAtContentPoint(QStringLiteral("Icon"), QPointF(40, 40));
    ASSERT_NE(icon, nullptr);
    TVellSvgAsset glyph(nullptr);
    glyph.SetID(QStringLiteral("E904.svg"));
    QBuffer drawing;
    drawing.setData("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>");
    drawing.open(QIODevice::ReadOnly);
    glyph.Load(&drawing);
    const QVariant before = icon->GetComponentPropValue(QStringLiteral("SvgData"));
    const TCommandBase* lastStep = window->PageWorker()->UndoManager()->LastCommand();
    QObject list;
    GetIconManager()->Event().DispatchStartDragEvent(&list, &glyph);
    EXPECT_TRUE(list.property("IsPressed").toBool());
    GetIconManager()->Event().DispatchEndDragEvent(&list, &glyph);
    EXPECT_FALSE(list.property("IsPressed").toBool());
    EXPECT_NE(icon->GetComponentPropValue(QStringLiteral("SvgData")), before);
    EXPECT_NE(window->PageWorker()->UndoManager()->LastCommand(), lastStep) << "one step of its own";
}

} // namespace

namespace {

// The archive's entries and the "URL" texts of its pages.
struct TSavedProject {
    QStringList Entries;
    QStringList Urls;
};

TSavedProject ReadSavedProject(const QString& file)
{
    TSavedProject saved;
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    static const QRegularExpression url(QStringLiteral("<URL>([^<]*)</URL>"));
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.GetFileName(i);
        saved.Entries << name;
        if (!name.endsWith(QLatin1String(".vbx")))
            continue;
        const QString page = QString::fromUtf8(zip.Read(i));
        for (auto it = url.globalMatch(page); it.hasNext();)
            saved.Urls << it.next().captured(1);
    }
    zip.Close();
    return saved;
}

} // namespace

// An icon that the icon panel gives a picture of its own (one no icon
// library of another computer may hold) is saved with that picture inside
// the project: the page names the picture by its key in the archive, never by
// a path into this program's temporary folder, and the reopened project
// draws the same picture.
TEST_F(MainWindowSidePanelsTest, AnIconsPictureIsSavedInsideTheProject)
{
    OpenProject();
    auto* icon = dynamic_cast<TVellIcon*>(window->InsertComAtContentPoint(QStringLiteral("Icon"), QPointF(40, 40)));
    ASSERT_NE(icon, nullptr);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, 0xFF000000);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    png.close();
    png.open(QIODevice::ReadOnly);
    TVellIconAsset asset(nullptr);
    asset.SetID(QStringLiteral("own-picture.png"));
    asset.Load(&png);
    QObject list;
    GetIconManager()->Event().DispatchStartDragEvent(&list, &asset);
    GetIconManager()->Event().DispatchEndDragEvent(&list, &asset);
    ASSERT_FALSE(icon->IconData().URL.isEmpty());

    saveDialog.Answer = folder + QStringLiteral("/Icons");
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    const QString file = folder + QStringLiteral("/Icons.vd");
    ASSERT_TRUE(QFileInfo::exists(file));

    const TSavedProject saved = ReadSavedProject(file);
    ASSERT_EQ(saved.Urls.size(), 1) << saved.Urls.join('|').toStdString();
    const QString stored = saved.Urls.first();
    EXPECT_FALSE(stored.contains(QLatin1Char('/'))) << "a path: " << stored.toStdString();
    EXPECT_FALSE(stored.contains(QDir::tempPath())) << stored.toStdString();
    EXPECT_TRUE(TVellDocument::IsValidImageKey(stored)) << stored.toStdString();
    EXPECT_TRUE(saved.Entries.contains(TVellDocument::ImageFolder + QLatin1Char('/') + stored))
        << saved.Entries.join('|').toStdString();

    ASSERT_TRUE(window->CloseProject(false));
    openDialog.Answer = file;
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    TVellIcon* reopened = nullptr;
    for (TVellComponent* com : window->PageWorker()->RootGroup()->Items())
        reopened = reopened ? reopened : dynamic_cast<TVellIcon*>(com);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(QImage(reopened->IconData().URL).convertToFormat(QImage::Format_ARGB32), picture);
}

// At the window's opening size (1200 x 700) the component library's
// Extension group, opened with a click on its tab, shows at least two rows of
// kinds: the library scrolls where the basic kinds and the drawer do not both
// fit, instead of squeezing the open group to a few pixels.
TEST_F(MainWindowSidePanelsTest, TheOpenLibraryGroupKeepsTwoRowsOnAShortWindow)
{
    // The open group is the program's option: put back however the test ends.
    const std::shared_ptr<void> restore(nullptr, [opened = AppOption()->ComClassifyOpenedIndex](void*) {
        AppOption()->ComClassifyOpenedIndex = opened;
    });
    window->resize(1200, 700);
    OpenProject();
    QCoreApplication::processEvents();
    auto* drawer = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<TVellDrawerGroup*>(QStringLiteral("VellComDrawer"));
    ASSERT_NE(drawer, nullptr);
    QAbstractButton* tab = nullptr;
    for (QAbstractButton* button : drawer->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (button->text() == QStringLiteral("Extension"))
            tab = button;
    ASSERT_NE(tab, nullptr);
    if (drawer->ItemTitle(drawer->OpenItemIndex()) != QStringLiteral("Extension"))
        QTest::mouseClick(tab, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* group = dynamic_cast<QListWidget*>(drawer->Content(drawer->OpenItemIndex()));
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->count(), 2);
    EXPECT_EQ(drawer->ItemTitle(drawer->OpenItemIndex()), QStringLiteral("Extension"));
    EXPECT_GE(group->height(), 2 * group->gridSize().height());

    // Scrolled to it, the group's first row shows whole on the screen.
    auto* scroll = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(group, 0, 0);
    QCoreApplication::processEvents();
    const QRect firstRow = group->visualItemRect(group->item(0));
    const QRect shown = group->viewport()->visibleRegion().boundingRect();
    EXPECT_TRUE(shown.contains(firstRow)) << firstRow.y() << "+" << firstRow.height() << " in " << shown.y() << "+"
                                          << shown.height();
}
