// The component outline over the editor's own page worker: the rows mirror
// the page's groups, follow the canvas and drive it back, each change made
// from a row being one undo step.
#include "ui/editor/UndoTestHarness.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/panels/UVellOutlineScrollBox.h"
#include "ui/panels/UVellOutlineView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// A, B, C and the group G (G1, G2 and the group K with K1, K2), in that
// stacking order from the bottom.
const QString OutlinePage = Controls(
    Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
    Ctl("Image", "C", 30, 200, 40, 20, 2) +
    Ctl("__group__", "G", 200, 200, 90, 90, 3,
        Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1) +
            Ctl("__group__", "K", 10, 60, 30, 30, 2,
                Ctl("Image", "K1", 0, 0, 10, 10, 0) + Ctl("Image", "K2", 20, 20, 10, 10, 1))));

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(OutlinePage);
        View.resize(280, 400);
        View.show();
        View.SetPageWorker(&H.W);
        LoadOutline();
    }
    void LoadOutline()
    {
        View.Load(H.W.RootGroup());
        QCoreApplication::processEvents();
    }
    // The rows shown, top to bottom, a dot per nesting level; a selected
    // row is marked with "*".
    QString Shown()
    {
        QStringList rows;
        for (TOutlineTreeItem* row : View.ShownRows()) {
            const TVellComponent* com = row->ComData();
            rows << QString(row->Leave(), QLatin1Char('.')) + (com ? com->ID() : QStringLiteral("?")) +
                        (row->IsSelected() ? QStringLiteral("*") : QString());
        }
        return rows.join(' ');
    }
    TOutlineTreeItem* Row(const QString& id) { return View.RowOf(H.Com(id)); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    void Undo() { H.Manager().Undo(); }
    void Select(const QStringList& ids)
    {
        TVellGroup* active = H.Active();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    QWidget* Viewport() { return View.ScrollBox()->viewport(); }
    // The middle of a row's text, in viewport coordinates.
    QPoint TextPoint(const QString& id, qreal dy = 0)
    {
        const QRectF rect = View.HighlightRectOf(*Row(id));
        return QPoint(int(rect.left() + 30), int(rect.center().y() + dy));
    }

    Rtl::TManualClockScope Clock;
    TRealHarness H;
    TOutlineTreeView View;
};

} // namespace

TEST_F(OutlineTest, MirrorsTheGroupsAndCreatesNestedRowsOnlyOnceAGroupIsEntered)
{
    EXPECT_EQ(Shown(), "G C B A") << "topmost first; G's rows wait until G is entered";
    EXPECT_EQ(Row("G")->Count(), 0);
    EXPECT_FALSE(Row("G")->IsLeafItem());
    EXPECT_TRUE(Row("A")->IsLeafItem());

    H.W.EditGroup(H.GroupOf("G"), false, nullptr);
    EXPECT_EQ(Shown(), "G .K .G2 .G1 C B A");
    H.W.EditGroup(H.GroupOf("K"), false, nullptr);
    EXPECT_EQ(Shown(), "G .K ..K2 ..K1 .G2 .G1 C B A");
    H.W.EndEditAllGroup();
    EXPECT_EQ(Shown(), "G* C B A") << "leaving collapses; the group left is selected";
    // Additions follow without a reload.
    QList<TVellComponent*> added;
    H.Root()->ImportCom(Controls(Ctl("Button", "D", 0, 0, 20, 20, 4)), added, QPointF(0, 0));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(Shown(), added.first()->ID() + "* G C B A");
}

TEST_F(OutlineTest, EmptyPagesAndReadonlyGroups)
{
    H.Load(Controls(Ctl("__group__", "R", 0, 0, 50, 50, 0, Ctl("Button", "R1", 0, 0, 10, 10, 0))));
    H.GroupOf("R")->SetEditMode(TModeGroupEditMode::emReadonly);
    LoadOutline();
    EXPECT_EQ(Shown(), "R");
    EXPECT_TRUE(Row("R")->IsLeafItem());
    View.DoExpandedChanged(Row("R"));
    EXPECT_EQ(Shown(), "R") << "a read-only group never opens";
    EXPECT_EQ(H.Active(), H.Root());

    H.Load(Controls(QString()));
    LoadOutline();
    EXPECT_EQ(Shown(), "");
}

TEST_F(OutlineTest, CanvasSelectionShowsInTheOutlineAndBack)
{
    Select({"A", "C"});
    EXPECT_EQ(Shown(), "G C* B A*");
    EXPECT_EQ(View.SelCount(), 2);

    // A plain click selects one; the group hears of it once the click is over.
    View.SelectItem(Row("B"), Qt::NoModifier);
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "B");
    EXPECT_EQ(Shown(), "G C B* A");
    View.SelectItem(Row("A"), Qt::ControlModifier);
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "A,B");
    View.SelectItem(Row("B"), Qt::NoModifier);
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "A,B") << "a plain click on a selected row keeps the selection";
    View.SelectItem(Row("B"), Qt::ShiftModifier);
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "A") << "Shift toggles one row, it selects no range";

    // Selecting inside a group on the canvas opens the group's row.
    H.W.EditGroup(H.GroupOf("G"), false, nullptr);
    H.W.EditGroup(H.GroupOf("K"), false, nullptr);
    Select({"K2"});
    EXPECT_EQ(Shown(), "G .K ..K2* ..K1 .G2 .G1 C B A");
    View.BackgroundPressed();
    EXPECT_EQ(H.Selected(), "");
    EXPECT_EQ(View.SelCount(), 0);
}

TEST_F(OutlineTest, ClicksWithTheMouseSelectAndDoubleClicksEnterGroups)
{
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("B"));
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "B");
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, TextPoint("C"));
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "B,C");
    // Link dragging asks for the row under a screen point.
    EXPECT_EQ(View.FindInteractiveTargetItemByAbsolutePoint(Viewport()->mapToGlobal(TextPoint("C"))), Row("C"));
    EXPECT_EQ(View.FindInteractiveTargetItemByAbsolutePoint(Viewport()->mapToGlobal(QPoint(100, 300))), nullptr);

    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("G"));
    Clock.Advance(40);
    EXPECT_EQ(H.Active(), H.GroupOf("G"));
    EXPECT_EQ(Shown(), "G .K .G2 .G1 C B A");
    // A double click on the background leaves the group again.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    EXPECT_EQ(H.Active(), H.Root());
}

TEST_F(OutlineTest, EachRowActionIsOneUndoStep)
{
    H.Com("B")->SetIsLocked(true, false);
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::function<QString()> State;
        QString Before, After;
    };
    const Case cases[] = {
        {"visibility", [&] { View.ToggleVisible(Row("A")); },
         [&] { return QString::number(H.Com("A")->IsShow()); }, "1", "0"},
        {"padlock", [&] { View.UnlockItem(Row("B")); },
         [&] { return QString::number(Row("B")->IsLocked()) + QString::number(H.Com("B")->Locked()); }, "11", "00"},
        {"enter group", [&] { View.DoExpandedChanged(Row("G")); },
         [&] { return H.Active()->ID() + QString::number(Row("G")->IsExpanded()); }, H.Root()->ID() + "0", "G1"},
        // Nothing overlaps A, so forward takes it to the top.
        {"bring forward", [&] { Select({"A"}); View.MoveSelection(true); },
         [&] { return TUndoTestWorker::Ids(H.Root()); }, "A,B,C,G", "B,C,G,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.State(), c.Before);
        const int before = Steps();
        c.Act();
        EXPECT_EQ(c.State(), c.After);
        EXPECT_EQ(Steps(), before + 1);
        Undo();
        EXPECT_EQ(c.State(), c.Before);
        H.Manager().Redo();
        EXPECT_EQ(c.State(), c.After);
        H.W.EndEditAllGroup();
    }
}

TEST_F(OutlineTest, ASlowSecondClickRenamesAndTheNameIsOneUndoStep)
{
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("C"));
    Clock.Advance(1);
    // A quick double click never opens the editor.
    Clock.Advance(150);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("C"));
    Clock.Advance(1000);
    EXPECT_FALSE(View.IsEditing());
    // Two clicks between 0.4 s and 2 s apart do, a moment later.
    Clock.Advance(500);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("C"));
    Clock.Advance(400);
    ASSERT_TRUE(View.IsEditing());
    QLineEdit* edit = View.NameEditor();
    EXPECT_EQ(edit->text(), H.Com("C")->DisplayName()) << "an empty caption shows the display name";

    const int before = Steps();
    edit->setText("Logo");
    View.EndNameEdit();
    EXPECT_EQ(H.Com("C")->Caption(), "Logo");
    EXPECT_TRUE(Row("C")->DisplayText().startsWith("Logo")) << "the row follows the caption";
    EXPECT_EQ(Steps(), before + 1);
    Undo();
    EXPECT_EQ(H.Com("C")->Caption(), "");
    EXPECT_EQ(Row("C")->DisplayText(), H.Com("C")->DisplayName());

    // The name it showed, unchanged, changes nothing.
    ASSERT_TRUE(View.StartEditSelectedName());
    View.EndNameEdit();
    EXPECT_EQ(H.Com("C")->Caption(), "");
    EXPECT_EQ(Steps(), before);
}

TEST_F(OutlineTest, DraggingARowReordersItsGroupAsOneStep)
{
    const int before = Steps();
    // A onto the upper half of C: just above C.
    EXPECT_TRUE(View.DropItem(Row("A"), Row("C"), true));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "B,C,A,G");
    EXPECT_EQ(Shown(), "G A C B");
    EXPECT_EQ(Steps(), before + 1);
    const QString moved = H.PageXml();
    EXPECT_LT(moved.indexOf("controlID=\"C\""), moved.indexOf("controlID=\"A\""));
    EXPECT_TRUE(moved.contains(QRegularExpression("controlID=\"A\"[^>]*zOrder=\"2\""))) << moved.toStdString();
    Undo();
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G");
    EXPECT_EQ(Shown(), "G C B A*");
    EXPECT_FALSE(View.DropItem(Row("A"), Row("A"), true)) << "onto itself";
    EXPECT_FALSE(View.DropItem(Row("B"), Row("A"), true)) << "already just above A";

    // Inside an entered group: G1 onto the lower half of K, just below K.
    H.W.EditGroup(H.GroupOf("G"), false, nullptr);
    EXPECT_TRUE(View.DropItem(Row("G1"), Row("K"), false));
    EXPECT_EQ(TUndoTestWorker::Ids(H.GroupOf("G")), "G2,G1,K");
    EXPECT_EQ(Shown(), "G .K .G1 .G2 C B A");
    // A row of another group is no place to drop.
    EXPECT_FALSE(View.DropItem(Row("G2"), Row("C"), true));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G");
}

TEST_F(OutlineTest, DraggingWithTheMouseShowsTheMarkerAndDrops)
{
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("A"));
    QTest::mouseMove(Viewport(), TextPoint("B"));
    QTest::mouseMove(Viewport(), TextPoint("C", -6));
    EXPECT_TRUE(View.ScrollBox()->IsDragging());
    EXPECT_EQ(View.DropMarker(), QPointF(20, Row("C")->TitleRect().top()));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("C", -6));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "B,C,A,G");
    EXPECT_TRUE(View.DropMarker().isNull());

    // Shift held: no drag starts.
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::ShiftModifier, TextPoint("B"));
    QTest::mouseMove(Viewport(), TextPoint("G"));
    EXPECT_FALSE(View.ScrollBox()->IsDragging());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::ShiftModifier, TextPoint("G"));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "B,C,A,G");
}

TEST_F(OutlineTest, LockedRowsTakeNoClicksNoMenuAndNoDrag)
{
    H.Com("B")->SetIsLocked(true, false);
    EXPECT_TRUE(Row("B")->ShowLockButton());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint("B"));
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "");
    EXPECT_FALSE(View.PopupMenuFor(Row("B"), QPoint(), false));
    EXPECT_FALSE(View.CanDragItem(Row("B")));
    // Its padlock unlocks and selects it.
    const QPointF lock = View.LockRectOf(*Row("B")).center();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, lock.toPoint());
    EXPECT_FALSE(H.Com("B")->Locked());
    EXPECT_EQ(H.Selected(), "B");

    // A right click selects an unselected row before its menu opens; the row
    // of the group being edited has none.
    EXPECT_TRUE(View.PopupMenuFor(Row("C"), QPoint(), false));
    Clock.Advance(1);
    EXPECT_EQ(H.Selected(), "C");
    H.W.EditGroup(H.GroupOf("G"), false, nullptr);
    EXPECT_FALSE(View.PopupMenuFor(Row("G"), QPoint(), false));
}

TEST_F(OutlineTest, DeletedComponentsLeaveNothingBehind)
{
    Select({"C"});
    View.SetHoverdItem(Row("C"));
    View.DelayShowNameEditor(Row("C"));
    H.Root()->DeleteSelComs(true);
    EXPECT_EQ(Shown(), "G B A");
    EXPECT_EQ(View.HoverdItem(), nullptr);
    EXPECT_EQ(View.SelCount(), 0);
    Clock.Advance(500);
    EXPECT_FALSE(View.IsEditing());
    Undo();
    EXPECT_EQ(Shown(), "G C* B A");

    // A listener that fails does not stop a deletion.
    struct TFailing {
        void Fail(TVellGroup*, const QList<TVellComponent*>&) { throw std::runtime_error("listener failed"); }
    } failing;
    H.Root()->AddComsRemoveNotify(TVellGroupRemoveChildEvent(&failing, &TFailing::Fail));
    Select({"A"});
    H.Root()->DeleteSelComs(true);
    H.Root()->RemoveComsRemoveNotify(TVellGroupRemoveChildEvent(&failing, &TFailing::Fail));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "B,C,G");
    EXPECT_EQ(Shown(), "G C B");
}

TEST_F(OutlineTest, APendingLoadBindsOnlyToAGroupThatStillIsAndWasAskedLast)
{
    // The page changes while the first load waits.
    View.Load(H.W.RootGroup());
    H.Load(Controls(Ctl("Button", "X", 0, 0, 10, 10, 0)));
    View.Load(H.W.RootGroup());
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "X");

    // A group that goes before its load runs is never bound.
    H.Load(OutlinePage);
    View.Load(H.GroupOf("G"));
    Select({"G"});
    H.Root()->DeleteSelComs(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "");

    // Cleared before it runs: nothing, and later additions get no rows.
    View.Load(H.W.RootGroup());
    View.Clear();
    QCoreApplication::processEvents();
    QList<TVellComponent*> added;
    H.Root()->ImportCom(Controls(Ctl("Button", "D", 0, 0, 20, 20, 4)), added, QPointF(0, 0));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(Shown(), "");

    // Suspended, a load only empties the outline.
    LoadOutline();
    View.SetOutlineState(TOutlineState::otsSuppend);
    LoadOutline();
    EXPECT_EQ(Shown(), "");
}

TEST_F(OutlineTest, SelectedRowsScrollIntoViewUnlessTheOutlineSelectedThem)
{
    QString many;
    for (int i = 0; i < 60; ++i)
        many += Ctl("Button", QStringLiteral("N%1").arg(i), 0, 0, 10, 10, i);
    H.Load(Controls(many));
    LoadOutline();
    QScrollBar* bar = View.ScrollBox()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    Select({"N0"});
    Clock.Advance(30);
    const QRectF bottom = Row("N0")->TitleRect();
    EXPECT_EQ(bar->value(), int(bottom.bottom()) - Viewport()->height());

    View.SelectItem(Row("N59"), Qt::NoModifier);
    Clock.Advance(31);
    EXPECT_EQ(bar->value(), int(bottom.bottom()) - Viewport()->height()) << "no scroll for its own selection";
}

TEST_F(OutlineTest, FollowsTheWorkersPagesByItselfUntilDetached)
{
    H.Load(Controls(Ctl("Button", "X", 0, 0, 10, 10, 0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "X");
    H.W.Session().Clear(false, false);
    EXPECT_EQ(Shown(), "") << "emptied as the worker clears its page";

    View.SetPageWorker(nullptr);
    H.Load(OutlinePage);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(View.OutlineState(), TOutlineState::otsSuppend);
}
