// Dragging rows of the page tree and of the component outline with the
// mouse, as a signed-in user does: the dragged rows' picture follows the
// pointer, the page tree scrolls on near its edges, the outline takes a row
// let go above or below all rows, and a drag may start on one of several
// selected rows.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineScrollBox.h"
#include "ui/panels/UVellOutlineView.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/controls/UToast.h"

#include "common/TeamPageLock.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

namespace {

class MainWindowTreeDragTest : public TProgramWindowTest {
protected:
    MainWindowTreeDragTest() : TProgramWindowTest(QSize(1200, 760)) {}

    // A new project whose main module holds pages of these titles after
    // the page a new project starts with.
    QList<TVellPage*> ProjectWithPages(const QStringList& titles)
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        QList<TVellPage*> pages;
        for (const QString& title : titles)
            pages << document.AddPage(document.MainModule(), title);
        Tree()->LoadProject(true);
        Tree()->expandAll();
        QApplication::processEvents();
        return pages;
    }
    QString PageOrder() const
    {
        QStringList titles;
        for (TVellAbstractNode* node : window->ProjectManager()->VellDocument()->MainModule()->NodeItems())
            titles << node->Title();
        return titles.join(',');
    }
    QRect RowOf(TVellPage* page) const { return Tree()->visualItemRect(Tree()->FindTreeViewItem(page)); }
    QWidget* TreeRows() const { return Tree()->viewport(); }

    // The picture following the pointer, when one shows.
    QLabel* Thumb() const
    {
        auto* label = window->findChild<QLabel*>(QStringLiteral("DragThumbImage"));
        return label && label->isVisible() ? label : nullptr;
    }
    // Pixels of the picture that are not transparent.
    static int PaintedPixels(const QLabel& label)
    {
        const QImage image = label.pixmap().toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return painted;
    }

    TOutlineTreeView* Outline() const { return window->findChild<TOutlineTreeView*>(); }
    QWidget* OutlineRows() const { return Outline()->ScrollBox()->viewport(); }
    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }
    // The components' IDs as the outline shows them, the topmost first.
    QString Rows() const
    {
        QStringList ids;
        for (TOutlineTreeItem* row : Outline()->ShownRows())
            ids << (row->ComData() ? row->ComData()->ID() : QStringLiteral("?"));
        return ids.join(',');
    }
    // Where a component's row title shows in the outline's rows area; dy
    // moves off its middle.
    QPoint OutlinePoint(const TVellComponent* com, int dy = 0) const
    {
        TOutlineTreeItem* row = Outline()->RowOf(com);
        EXPECT_NE(row, nullptr);
        const QPointF middle = row ? Outline()->HighlightRectOf(*row).center() : QPointF();
        const QPointF scrolled = Outline()->ScrollBox()->ToContent(QPointF());
        return (middle - scrolled).toPoint() + QPoint(0, dy);
    }
    void Undo() { window->Action(QStringLiteral("Act_Undo"))->trigger(); }
    // A page of a few components, shown in the outline.
    void OutlinePage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        FillMixedPage(6);
        Root().SelNone(true);
        QApplication::processEvents();
        ASSERT_NE(Outline(), nullptr);
        ASSERT_EQ(Outline()->ShownRows().size(), 6u);
        ASSERT_LT(Outline()->ContentHeight(), OutlineRows()->height()) << "room below the rows";
    }
};

// Two pages picked with Ctrl are dragged by one of them: their picture
// follows the pointer, held where it grabbed them, and both land after the
// page they are let go on, in their order.
TEST_F(MainWindowTreeDragTest, PagesPickedTogetherAreDraggedTogetherUnderTheirPicture)
{
    const QList<TVellPage*> pages = ProjectWithPages({"Cart", "Help", "Order", "Shop"});
    const QString before = PageOrder();
    ASSERT_TRUE(before.endsWith(QStringLiteral("Cart,Help,Order,Shop"))) << qPrintable(before);
    QTest::mouseClick(TreeRows(), Qt::LeftButton, {}, RowOf(pages[0]).center());
    QTest::mouseClick(TreeRows(), Qt::LeftButton, Qt::ControlModifier, RowOf(pages[1]).center());
    ASSERT_EQ(Tree()->MultiSelectedDataSource().size(), 2);
    const QRect both = RowOf(pages[0]).united(RowOf(pages[1]));

    const QPoint press = RowOf(pages[1]).center();
    QTest::mousePress(TreeRows(), Qt::LeftButton, {}, press);
    ASSERT_EQ(Thumb(), nullptr);
    // Onto the lower half of "Shop", as deep as its own level: after it.
    const QPoint drop(RowOf(pages[3]).left() + 8, RowOf(pages[3]).center().y() + 4);
    QTest::mouseMove(TreeRows(), press + QPoint(0, 8));
    QTest::mouseMove(TreeRows(), drop);
    QLabel* thumb = Thumb();
    EXPECT_NE(thumb, nullptr) << "a picture follows the pointer";
    if (thumb) {
        EXPECT_EQ(thumb->size(), both.size()) << "the two rows in one picture";
        EXPECT_GT(PaintedPixels(*thumb), both.width()) << "showing the rows, not an empty frame";
        const QPoint pointer = TreeRows()->mapTo(window.get(), drop);
        EXPECT_EQ(thumb->geometry().topLeft(), pointer - (press - both.topLeft())) << "held where it was grabbed";
    }
    QTest::mouseRelease(TreeRows(), Qt::LeftButton, {}, drop);

    EXPECT_EQ(Thumb(), nullptr) << "gone with the release";
    EXPECT_TRUE(PageOrder().endsWith(QStringLiteral("Order,Shop,Cart,Help"))) << qPrintable(PageOrder());
    EXPECT_EQ(Tree()->MultiSelectedDataSource().size(), 2) << "both stay picked";
}

// In a team project a page moves only with the editing permission of it
// and of the module it is in: a drag that cannot start says which is
// missing, and nothing moves.
TEST_F(MainWindowTreeDragTest, ATeamPageDragWithoutPermissionSaysWhy)
{
    const QList<TVellPage*> pages = ProjectWithPages({"Cart", "Help"});
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellModule* shop = document.AddModule(document.MainModule(), QStringLiteral("Shop"));
    TVellPage* order = document.AddPage(shop, QStringLiteral("Order"));
    Tree()->LoadProject(true);
    Tree()->expandAll();
    QApplication::processEvents();
    TestSupport::TTeamPageLock kimHoldsCart(*pages[0]);
    TestSupport::TTeamPageLock helpIsMine(*pages[1], false);
    TestSupport::TTeamPageLock orderIsMine(*order, false);
    shop->SetLockEidtorInfo({shop->ID(), TestSupport::TTeamPageLock::OtherMemberID, QStringLiteral("Kim"),
                             QStringLiteral("kim@example.com"), QDateTime::currentDateTime()});
    const QString before = PageOrder();

    const struct {
        TVellPage* Page;
        const char* Told;
    } cases[] = {
        {pages[0], "Unable to move this page. Please get the editing permission of it first."},
        {order, "Unable to move this page. Please get the editing permission of it's parent first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page->Title().toStdString());
        QTest::mouseClick(TreeRows(), Qt::LeftButton, {}, RowOf(c.Page).center());
        const QList<TToast*> shownBefore = window->findChildren<TToast*>();
        const QPoint press = RowOf(c.Page).center();
        QTest::mousePress(TreeRows(), Qt::LeftButton, {}, press);
        QTest::mouseMove(TreeRows(), press + QPoint(0, 8));
        QTest::mouseMove(TreeRows(), RowOf(pages[1]).center() + QPoint(0, 4));
        QTest::mouseRelease(TreeRows(), Qt::LeftButton, {}, RowOf(pages[1]).center() + QPoint(0, 4));
        QStringList told;
        for (TToast* toast : window->findChildren<TToast*>())
            if (!shownBefore.contains(toast))
                told << toast->Text();
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.Told)});
        EXPECT_EQ(Thumb(), nullptr) << "no drag started";
        EXPECT_EQ(PageOrder(), before);
        EXPECT_EQ(order->ParentNode(), shop);
    }
    shop->SetLockEidtorInfo({});
}

// While a dragged page rests near the bottom edge of the tree, the tree
// scrolls on down; near the top edge, up; in between it stays. Let go
// beside the tree, nothing moves.
TEST_F(MainWindowTreeDragTest, TheTreeScrollsWhileADragRestsNearItsEdges)
{
    QStringList titles;
    for (int i = 1; i <= 60; ++i)
        titles << QStringLiteral("Page %1").arg(i);
    const QList<TVellPage*> pages = ProjectWithPages(titles);
    const QString before = PageOrder();
    QScrollBar* bar = Tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "more pages than the tree shows";
    bar->setValue(0);
    const QPoint press = RowOf(pages[0]).center();
    ASSERT_TRUE(TreeRows()->rect().contains(press));

    QTest::mousePress(TreeRows(), Qt::LeftButton, {}, press);
    QTest::mouseMove(TreeRows(), press + QPoint(0, 10));
    ASSERT_NE(Thumb(), nullptr);
    const int height = TreeRows()->height();
    QTest::mouseMove(TreeRows(), QPoint(press.x(), height - 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(bar->value() > 2); }));
    // A row a step, every 100 ms: the end of sixty pages is seconds away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 20000))
        << bar->value() << " of " << bar->maximum();

    QTest::mouseMove(TreeRows(), QPoint(press.x(), height / 2));
    const int resting = bar->value();
    QTest::qWait(3 * 100 + 50);
    EXPECT_EQ(bar->value(), resting) << "away from the edges the tree stays";

    QTest::mouseMove(TreeRows(), QPoint(press.x(), 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(bar->value() < resting - 2); }));

    const QPoint beside(-30, height / 2);
    QTest::mouseMove(TreeRows(), beside);
    QTest::mouseRelease(TreeRows(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(Thumb(), nullptr);
    EXPECT_EQ(PageOrder(), before);
}

// A row let go above all rows (over the outline's title) goes to the top
// of the page's stacking order, one let go below all rows to its bottom;
// each is one undo step. The row's picture follows the pointer meanwhile.
TEST_F(MainWindowTreeDragTest, AnOutlineRowLetGoAboveOrBelowAllRowsGoesToTheTopOrTheBottom)
{
    OutlinePage();
    const QString before = Rows();
    const QList<TVellComponent*> stack = Root().Items();
    TVellComponent* bottom = stack.first();
    TVellComponent* top = stack.last();
    ASSERT_TRUE(before.startsWith(top->ID())) << "the topmost shows first";

    const QPoint aboveAll(OutlinePoint(bottom).x(), -8);
    QTest::mousePress(OutlineRows(), Qt::LeftButton, {}, OutlinePoint(bottom));
    QTest::mouseMove(OutlineRows(), OutlinePoint(bottom, -10));
    QTest::mouseMove(OutlineRows(), aboveAll);
    ASSERT_TRUE(Outline()->ScrollBox()->IsDragging());
    QLabel* thumb = Thumb();
    EXPECT_NE(thumb, nullptr) << "the row's picture follows the pointer";
    if (thumb) {
        EXPECT_TRUE(thumb->geometry().contains(OutlineRows()->mapTo(window.get(), aboveAll)));
        EXPECT_GT(PaintedPixels(*thumb), 20);
    }
    EXPECT_FALSE(Outline()->DropMarker().isNull()) << "the marker shows where it lands";
    QTest::mouseRelease(OutlineRows(), Qt::LeftButton, {}, aboveAll);
    EXPECT_EQ(Thumb(), nullptr);
    EXPECT_EQ(Root().Items().last(), bottom) << "on top of the page";
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Rows().startsWith(bottom->ID())); }));
    Undo();
    EXPECT_EQ(Root().Items(), stack) << "one step";

    const QPoint belowAll(OutlinePoint(top).x(), int(Outline()->ContentHeight()) + 12);
    QTest::mousePress(OutlineRows(), Qt::LeftButton, {}, OutlinePoint(top));
    QTest::mouseMove(OutlineRows(), OutlinePoint(top, 10));
    QTest::mouseMove(OutlineRows(), belowAll);
    QTest::mouseRelease(OutlineRows(), Qt::LeftButton, {}, belowAll);
    EXPECT_EQ(Root().Items().first(), top) << "at the bottom of the page";
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Rows().endsWith(top->ID())); }));
    Undo();
    EXPECT_EQ(Root().Items(), stack) << "one step";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == before; })) << "Rows() == before";
}

// A press on one of several selected rows drags that row: it becomes the
// only one selected and lands where it is let go.
TEST_F(MainWindowTreeDragTest, AnOutlineDragMayStartOnARowOfSeveralSelected)
{
    OutlinePage();
    const QList<TVellComponent*> stack = Root().Items();
    TVellComponent* first = stack.at(1);
    TVellComponent* second = stack.at(2);
    TVellComponent* target = stack.at(4);
    QTest::mouseClick(OutlineRows(), Qt::LeftButton, {}, OutlinePoint(first));
    QTest::mouseClick(OutlineRows(), Qt::LeftButton, Qt::ControlModifier, OutlinePoint(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Root().SelItems().size() == 2; })) << "Root().SelItems().size() == 2";

    // Onto the upper half of the target's row: just above it.
    const QPoint drop = OutlinePoint(target, -5);
    QTest::mousePress(OutlineRows(), Qt::LeftButton, {}, OutlinePoint(second));
    QTest::mouseMove(OutlineRows(), OutlinePoint(second, -10));
    QTest::mouseMove(OutlineRows(), drop);
    EXPECT_TRUE(Outline()->ScrollBox()->IsDragging());
    EXPECT_NE(Thumb(), nullptr);
    QTest::mouseRelease(OutlineRows(), Qt::LeftButton, {}, drop);

    EXPECT_EQ(Root().Items().indexOf(second), 4) << "just above the target";
    EXPECT_EQ(Root().Items().indexOf(target), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Root().SelItems() == QList<TVellComponent*>{second}; })) << "Root().SelItems() == QList<TVellComponent*>{second}";
    Undo();
    EXPECT_EQ(Root().Items(), stack);
}

} // namespace
