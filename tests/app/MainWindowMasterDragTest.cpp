// A master dragged from the masters list onto the page by a signed-in user.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/history/TUndoManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "app/UMainLibraryButtonBar.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QTest>

namespace {


class MainWindowMasterDragTest : public TProgramWindowTest {
protected:
    MainWindowMasterDragTest() : TProgramWindowTest(QSize(1200, 760)) {}

    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }
};

// The row is pressed and dragged; where it is let go on the page, an
// instance of the master lands, selected alone, taken back by one undo.
TEST_F(MainWindowMasterDragTest, AMasterDraggedFromTheListIsPlacedWhereItIsDropped)
{
    OpenFixturePage(QStringLiteral("Borders"));
    Root().SelOneItem(Root().GetComByID(QStringLiteral("B1"), false));
    window->ActionListUpdate();
    window->Action(QStringLiteral("Act_Master"))->trigger();
    const QList<TVellMasterPage*> masters = window->ProjectManager()->Document()->MasterModule()->ToArray();
    ASSERT_EQ(masters.size(), 1);
    Root().SelNone(true);

    QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtMaster), Qt::LeftButton);
    auto* display = TMainWindowProbe::MasterDisplay(*window);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->isVisible());
    TQXListBox* list = display->Lst_Master;
    ASSERT_EQ(list->count(), 1);

    // The platform's drag loop carries the drag to the page; the press, the
    // move that starts it and what the page makes of it are the program's.
    QWidget* viewport = window->WorkScrollArea()->viewport();
    bool taken = false;
    // Drags the row and lets it go at dropAt (viewport coordinates): the
    // instance made, or null.
    const auto dragTo = [&](QPoint dropAt) -> TVellMaster* {
        list->SetDragRunner([&](QDrag& drag) {
            QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &enter);
            taken = enter.isAccepted();
            QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
        });
        const qsizetype before = Root().Items().size();
        const QPoint press = list->visualItemRect(list->item(0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(list->viewport(), press + QPoint(12, 12));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, press + QPoint(12, 12));
        QApplication::processEvents();
        return Root().Items().size() == before + 1 ? dynamic_cast<TVellMaster*>(Root().Items().last()) : nullptr;
    };
    // Free spots of the page, left of its lower border.
    const QPoint first = viewport->mapFromGlobal(Root().LocalToScreen(QPointF(10, 10)).toPoint());
    const QPoint second = first + QPoint(30, 20);
    ASSERT_TRUE(viewport->rect().contains(second));
    const qsizetype before = Root().Items().size();
    TVellMaster* one = dragTo(first);
    EXPECT_TRUE(taken) << "the page takes a master's row";
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->MasterID(), masters.first()->ID());
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{one});
    const QPointF firstCorner = one->LocalToScreen(QPointF(0, 0));
    // Give or take the pull of the neighbouring components' edges.
    const int snap = 10;
    EXPECT_LE((firstCorner - QPointF(viewport->mapToGlobal(first))).manhattanLength(), snap)
        << "its top left corner is where the drag was let go";
    TVellMaster* two = dragTo(second);
    ASSERT_NE(two, nullptr);
    // Where it lands follows where it was let go.
    const QPointF moved = two->LocalToScreen(QPointF(0, 0)) - firstCorner;
    EXPECT_NEAR(moved.x(), 30, snap);
    EXPECT_NEAR(moved.y(), 20, snap);

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Root().Items().size(), before) << "each drop is one step";
}

} // namespace
