// The interactions tab as an editor: three linked lists on a button with
// two events, three targets and several commands; each change one step
// through the page worker, undone with the data and the panel's place.
#include "PanelReviewedImage.h"
#include "PropertyPanelFixture.h"
#include "common/TestSupport.h"
#include "common/ModifiedMarkAccess.h"
#include "common/TeamPageLock.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UInteractiveEdits.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UCmdParamFrame.h"
#include "ui/props/UInteractiveComSelector.h"

#include <QLabel>
#include <QScopeGuard>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace PropPanelTest;
using TestSupport::TTeamPageLock;

namespace {

class InteractionPanelTest : public PropertyPanelFixture {
public:
    void SetUp() override
    {
        PropertyPanelFixture::SetUp();
        TVellComponent* a = H.Com("A");
        // atClick: B (Move, Resize, Rotate), L (Scale), A itself (Move);
        // atDoubleClick: B (Move).
        for (const char* name : {"Move", "Resize", "Rotate"})
            a->AddInteractiveCmd(0, "atClick", H.Com("B"), name, true);
        a->AddInteractiveCmd(0, "atClick", H.Com("L"), "Scale", true);
        a->AddInteractiveCmd(0, "atClick", a, "Move", true);
        a->AddInteractiveCmd(0, "atDoubleClick", H.Com("B"), "Move", true);
        a->LastInteractiveRec.Clear();
        SetModifiedMark(H.Page, false);
        Panel().SetPageWorker(&H.W);
        Panel().show();
        Panel().Update(a, TInteractiveRecord(), true);
    }
    TFrame_InteractivePanel& Panel() { return FPanel; }
    TInteractiveData& Data() { return *TInteractiveEdits::EntryOf(H.Com("A"), 0)->Data; }
    TInteractiveEvent* Click() { return Data().GetEvent("atClick"); }
    QStringList Rows(QListWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    QStringList Commands(int target)
    {
        QStringList names;
        TInteractiveTarget* t = Click()->BehaviourItems.At(0)->TargetItems.At(target);
        for (int i = 0; i < t->CommandItems.Count(); ++i)
            names << t->CommandItems.At(i)->CmdName;
        return names;
    }
    QStringList TargetIDs(TInteractiveEvent* event)
    {
        QStringList ids;
        for (const auto& t : event->BehaviourItems.At(0)->TargetItems.Items)
            ids << t->TargetID;
        return ids;
    }
    void Undo() { H.Manager().Undo(); }

    TFrame_InteractivePanel FPanel;
};

TEST_F(InteractionPanelTest, ShowsEventsTargetsAndCommandsWithSelfAndGreyedEvents)
{
    QListWidget* events = Panel().EventList();
    ASSERT_EQ(events->count(), 4); // click, right click, double click, load
    EXPECT_EQ(OfferedEvents(*Panel().EventList()), 2);
    for (int row : {1, 3}) // no interactions: greyed and not selectable
        EXPECT_FALSE(events->item(row)->flags() & Qt::ItemIsEnabled) << row;
    EXPECT_EQ(events->currentRow(), 0);
    // Unnamed targets show their IDs.
    EXPECT_EQ(Rows(Panel().TargetList()), (QStringList{"B", "L", MessageText(TVellMessageID::msgSelf)}));
    EXPECT_EQ(Panel().CommandList()->count(), 3);
    ASSERT_NE(Panel().ParamFrame(), nullptr); // the Move editor
    EXPECT_NE(Panel().ParamFrame()->findChild<QWidget*>("Cmb_MoveMode"), nullptr);
    // The kept pictures were rendered by this test, at the width the main
    // window gives the tab and with its layout settled, and checked by eye:
    // the event, target and command lists over the Move editor (its mode box
    // and offsets), then over the Resize editor with its anchor-point grid,
    // each whole from the left edge to the right, no scroll bar showing.
    Panel().resize(270, 713);
    QCoreApplication::processEvents();
    ExpectLooksAsReviewed(Panel().grab().toImage(), "interaction_panel_move");
    Panel().CommandList()->setCurrentRow(1);
    ASSERT_NE(Panel().ParamFrame()->PointPanel(), nullptr); // the Resize editor
    QCoreApplication::processEvents();
    ExpectLooksAsReviewed(Panel().grab().toImage(), "interaction_panel_resize");
    Panel().CommandList()->setCurrentRow(0);

    // Selecting the double-click event and back remembers the target shown.
    Panel().TargetList()->setCurrentRow(1);
    events->setCurrentRow(2);
    EXPECT_EQ(Rows(Panel().TargetList()), QStringList{"B"});
    events->setCurrentRow(0);
    EXPECT_EQ(Panel().TargetList()->currentRow(), 1);
    EXPECT_EQ(H.Com("A")->LastInteractiveRec.Target.get(), Click()->BehaviourItems.At(0)->TargetItems.At(1));
}

TEST_F(InteractionPanelTest, TerminateDisablesAutoRecovery)
{
    H.Com("A")->AddInteractiveCmd(0, "atClick", H.Com("B"), "Move", true); // B now has four commands
    auto* supported = dynamic_cast<TInteractiveCommandList*>(H.Com("B")->InteractiveCmdsSupported());
    supported->doCreateCommandInit("Terminate");
    TInteractiveRecord added = H.Com("A")->AddInteractiveCmd(0, "atClick", H.Com("B"), "Terminate", true);
    Panel().Update(H.Com("A"), added, true);
    EXPECT_EQ(Panel().CommandList()->currentItem()->text(),
              TInteractiveCommandFactory::GetCommandTitle("Terminate"));
    EXPECT_EQ(Panel().ParamFrame(), nullptr); // no editor
    EXPECT_FALSE(Panel().findChild<QToolButton*>("Btn_AutoRecovery")->isEnabled());
    Panel().CommandList()->setCurrentRow(0);
    EXPECT_TRUE(Panel().findChild<QToolButton*>("Btn_AutoRecovery")->isEnabled());
}

// Each change: one step, undo brings back the data and where the panel was.
TEST_F(InteractionPanelTest, EachChangeIsOneStepAndUndoRestoresDataAndPlace)
{
    struct Case {
        const char* Name;
        std::function<void(InteractionPanelTest&)> Change;
        std::function<bool(InteractionPanelTest&)> Changed;
    };
    const QStringList ids = {"B", "L", "A"};
    const std::vector<Case> cases = {
        {"uncheck event", [](auto& t) { t.Panel().EventList()->item(0)->setCheckState(Qt::Unchecked); },
         [](auto& t) { return !t.Click()->IsChecked; }},
        {"uncheck target", [](auto& t) { t.Panel().TargetList()->item(1)->setCheckState(Qt::Unchecked); },
         [](auto& t) { return !t.Click()->BehaviourItems.At(0)->TargetItems.At(1)->IsChecked; }},
        {"uncheck command", [](auto& t) { t.Panel().CommandList()->item(2)->setCheckState(Qt::Unchecked); },
         [](auto& t) { return !t.Click()->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(2)->IsChecked; }},
        {"swap targets 0 and 2", [](auto& t) { t.Panel().DropTarget(0, 2); },
         [](auto& t) { return t.TargetIDs(t.Click()) == QStringList{"A", "L", "B"}; }},
        {"move command 0 behind 2", [](auto& t) { t.Panel().DropCommand(0, 2); },
         [](auto& t) { return t.Commands(0) == QStringList{"Resize", "Rotate", "Move"}; }},
        {"targets parallel", [](auto& t) { t.Panel().template findChild<QToolButton*>("Btn_TargetParallel")->click(); },
         [](auto& t) { return t.Click()->BehaviourItems.At(0)->ExecMode == TInteractiveExecuteMode::emSequence; }},
        {"commands parallel", [](auto& t) { t.Panel().template findChild<QToolButton*>("Btn_Cmd_Parallel")->click(); },
         [](auto& t) {
             return t.Click()->BehaviourItems.At(0)->TargetItems.At(0)->ExecMode == TInteractiveExecuteMode::emParallel;
         }},
        {"auto recovery", [](auto& t) { t.Panel().template findChild<QToolButton*>("Btn_AutoRecovery")->click(); },
         [](auto& t) { return t.Click()->BehaviourItems.At(0)->TargetItems.At(0)->IsAutoRecovery; }},
        {"add command", [](auto& t) { t.Panel().DoAddCommand("Scale"); },
         [](auto& t) { return t.Commands(0).size() == 4 && t.Commands(0).last() == "Scale"; }},
        {"delete command", [](auto& t) { t.Panel().DeleteSelectedCommand(); },
         [](auto& t) { return t.Commands(0) == QStringList{"Resize", "Rotate"}; }},
        {"delete target", [](auto& t) { t.Panel().DeleteSelectedTarget(); },
         [](auto& t) { return t.TargetIDs(t.Click()) == QStringList{"L", "A"}; }},
        {"delete all targets", [](auto& t) { t.Panel().DeleteAllTargets(); },
         [](auto& t) { return !t.Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Panel().EventList()->setCurrentRow(0);
        Panel().TargetList()->setCurrentRow(0);
        Panel().CommandList()->setCurrentRow(0);
        const int steps = Steps();
        c.Change(*this);
        EXPECT_TRUE(c.Changed(*this));
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_TRUE(H.Page->IsModified());
        Undo();
        EXPECT_EQ(Steps(), steps);
        ASSERT_NE(Click(), nullptr);
        EXPECT_EQ(TargetIDs(Click()), ids);
        EXPECT_EQ(Commands(0), (QStringList{"Move", "Resize", "Rotate"}));
        EXPECT_FALSE(c.Changed(*this));
        // The panel shows the restored data, at a place that still exists.
        EXPECT_EQ(Panel().EventList()->currentRow(), 0);
        EXPECT_EQ(Panel().TargetList()->count(), 3);
        EXPECT_EQ(Panel().TargetList()->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(H.Com("A")->LastInteractiveRec.Event.get(), Click());
    }
}

TEST_F(InteractionPanelTest, DeletingTheLastCommandDeletesTheTargetAndTheLastTargetTheEvent)
{
    Panel().EventList()->setCurrentRow(2); // double click: one target, one command
    ASSERT_EQ(Panel().CommandList()->count(), 1);
    const int steps = Steps();
    Panel().DeleteSelectedCommand();
    EXPECT_EQ(Data().GetEvent("atDoubleClick"), nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(Panel().EventList()->item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(Panel().EventList()->item(2)->checkState(), Qt::Unchecked);
    EXPECT_NE(Panel().EventList()->currentRow(), 2);
    Undo();
    ASSERT_NE(Data().GetEvent("atDoubleClick"), nullptr);
    EXPECT_EQ(OfferedEvents(*Panel().EventList()), 2);
}

// A delete that fails part way leaves the entry exactly as it was.
TEST_F(InteractionPanelTest, AFailedEditPutsTheDataBackAndRecordsNothing)
{
    TInteractiveEdits edits(&H.W);
    const int steps = Steps();
    const bool done = edits.Edit(*H.Com("A"), 0, [](TInteractiveData& data) -> bool {
        TInteractiveEvent* event = data.GetEvent("atClick");
        TInteractiveEdits::DeleteTarget(data, *event, *event->BehaviourItems.At(0)->TargetItems.At(0));
        throw std::runtime_error("half way");
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(TargetIDs(Click()), (QStringList{"B", "L", "A"}));
    EXPECT_FALSE(H.Page->IsModified());
    EXPECT_EQ(Panel().TargetList()->count(), 3); // the panel shows the data put back
}

// A page that may not be edited refuses before the change runs: the change
// never sees the data, and the data shown is not replaced. An edit that is
// made runs on a copy, never on the nodes the panel shows.
TEST_F(InteractionPanelTest, AnEditIsAskedForFirstAndMadeOnACopy)
{
    struct TRefusal {
        const char* Name;
        std::function<void(bool)> Set;
    };
    TTeamPageLock team(*H.Page, false);
    const TRefusal refusals[] = {
        {"page locked", [&team](bool on) { team.Set(on); }},
        {"export running", [](bool on) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, on); }},
    };
    TInteractiveEdits edits(&H.W);
    int replaced = 0;
    const int subscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TInteractiveDataReplacedMessage>(
        [&replaced](const TInteractiveDataReplacedMessage&) { ++replaced; });
    const auto unsubscribe =
        qScopeGuard([subscription] { Rtl::TMessageManager::DefaultManager().Unsubscribe(subscription); });
    const TInteractiveData* shown = &Data();
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Name);
        refusal.Set(true);
        bool ran = false;
        EXPECT_FALSE(edits.Edit(*H.Com("A"), 0, [&ran](TInteractiveData&) { return ran = true; }));
        refusal.Set(false);
        EXPECT_FALSE(ran);
        EXPECT_EQ(replaced, 0);
        EXPECT_EQ(&Data(), shown);
        EXPECT_FALSE(H.Page->IsModified());
    }

    TInteractiveTarget* shownTarget = Click()->BehaviourItems.At(0)->TargetItems.At(1);
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(Click(), shownTarget);
    const int steps = Steps();
    ASSERT_TRUE(edits.Edit(*H.Com("A"), 0, [&](TInteractiveData& copy) {
        EXPECT_NE(&copy, shown);
        EXPECT_TRUE(TInteractiveEdits::SetChecked(copy, path, false));
        EXPECT_TRUE(shownTarget->IsChecked) << "the data shown is untouched while the change runs";
        return true;
    }));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(Click()->BehaviourItems.At(0)->TargetItems.At(1)->IsChecked);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(Panel().TargetList()->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(InteractionPanelTest, ARunOfEditsOfOneParameterIsOneStep)
{
    auto* x = Panel().ParamFrame()->findChild<QDoubleSpinBox*>("Spn_X");
    ASSERT_NE(x, nullptr);
    const QVariant start = Click()->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0)->GetValue("ByX");
    const int steps = Steps();
    x->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(x, Qt::Key_Up); // holding the arrow
    TInteractiveCommand* move = Click()->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_EQ(move->GetValue("ByX").toDouble(), start.toDouble() + 30);
    EXPECT_EQ(Steps(), steps + 1);
    // Another parameter starts a step of its own.
    auto* y = Panel().ParamFrame()->findChild<QDoubleSpinBox*>("Spn_Y");
    y->setFocus();
    QTest::keyClick(y, Qt::Key_Up);
    EXPECT_EQ(Steps(), steps + 2);
    Undo();
    Undo();
    move = Click()->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_EQ(move->GetValue("ByX").toDouble(), start.toDouble());
    EXPECT_EQ(move->GetValue("ByY").toDouble(), 0);
}

TEST_F(InteractionPanelTest, ALockedPageShowsThePanelReadOnly)
{
    TTeamPageLock team(*H.Page);
    Panel().Update(H.Com("A"), TInteractiveRecord(), true);
    const int steps = Steps();
    EXPECT_FALSE(Panel().TargetList()->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(Panel().findChild<QToolButton*>("Btn_Add_Target")->isEnabled());
    EXPECT_FALSE(Panel().ParamFrame()->isEnabled());
    Panel().DeleteSelectedTarget();
    Panel().DropTarget(0, 2);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(TargetIDs(Click()), (QStringList{"B", "L", "A"}));
}

// At the width the main window gives the tab, every command's editor fits
// beside the vertical scroll bar, which shows at this height: nothing is
// cut off at the right or lies under the bar.
TEST_F(InteractionPanelTest, EveryEditorFitsTheTabsWidth)
{
    Panel().resize(270, 300);
    auto* scroll = Panel().findChild<QScrollArea*>("VertScrollBox1");
    ASSERT_NE(scroll, nullptr);
    QStringList shown;
    for (int target : {0, 1}) {
        Panel().TargetList()->setCurrentRow(target);
        for (const QString& name : Panel().AddableCommands()) {
            SCOPED_TRACE(name.toStdString());
            Panel().TargetList()->setCurrentRow(target);
            Panel().DoAddCommand(name);
            QCoreApplication::processEvents();
            if (!Panel().ParamFrame())
                continue;
            shown << name;
            ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
            QWidget* viewport = scroll->viewport();
            EXPECT_LE(scroll->widget()->width(), viewport->width());
            for (QWidget* child : scroll->widget()->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(&Panel()) || child->width() <= 0)
                    continue;
                const QRect at(child->mapTo(viewport, QPoint(0, 0)), child->size());
                EXPECT_LE(at.right(), viewport->width() - 1) << child->objectName().toStdString() << " of "
                                                              << child->parentWidget()->objectName().toStdString();
            }
        }
    }
    // The editors with two fields to a row are among those checked.
    for (const char* name : {"Move", "Resize", "Scale", "Rotate"})
        EXPECT_TRUE(shown.contains(name)) << name;
}

// Target rows dragged with the mouse: only a drag that ends on another row
// of an editable panel changes anything, and then as one step.
TEST_F(InteractionPanelTest, DraggingATargetRowOntoAnotherSwapsThemOnce)
{
    QListWidget* list = Panel().TargetList();
    QWidget* viewport = list->viewport();
    auto row = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
    const QPoint above(row(0).x(), -20);
    const QPoint nudge(0, 3); // less than the distance that starts a drag
    struct Case {
        const char* Name;
        int From;
        std::vector<QPoint> Path; // the moves, the last also where the button is let go
        bool Locked;
        QStringList Expected;
    };
    const std::vector<Case> cases = {
        {"onto the last row", 0, {row(1), row(2)}, false, {"A", "L", "B"}},
        {"below the last row", 1, {row(2), row(2) + QPoint(0, 40)}, false, {"B", "A", "L"}},
        {"back onto its own row", 0, {row(2), row(0)}, false, {"B", "L", "A"}},
        {"a nudge is a click", 0, {row(0) + nudge}, false, {"B", "L", "A"}},
        {"out of the list", 2, {row(0), above}, false, {"B", "L", "A"}},
        {"on a locked page", 0, {row(1), row(2)}, true, {"B", "L", "A"}},
    };
    TTeamPageLock team(*H.Page, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        team.Set(c.Locked);
        Panel().Update(H.Com("A"), TInteractiveRecord(), true);
        const int steps = Steps();
        QTest::mousePress(viewport, Qt::LeftButton, {}, row(c.From));
        for (const QPoint& at : c.Path)
            QTest::mouseMove(viewport, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, c.Path.back());
        EXPECT_EQ(TargetIDs(Click()), c.Expected);
        const bool changed = c.Expected != QStringList{"B", "L", "A"};
        EXPECT_EQ(Steps(), steps + (changed ? 1 : 0));
        EXPECT_FALSE(viewport->findChild<QWidget*>("RowDropIndicator")->isVisible());
        // No row's check was flipped by the press or the release.
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << i;
        if (changed)
            Undo();
    }
}

TEST_F(InteractionPanelTest, TheAddCommandMenuOffersTheTargetsCommands)
{
    EXPECT_TRUE(Panel().AddableCommands().contains("Move"));
    const int steps = Steps();
    Panel().DoAddCommand("No Such Command");
    EXPECT_EQ(Steps(), steps);
}

// Picking a child of a content panel asks for the panel with the child's
// index; a plain pick asks for the component itself.
TEST_F(InteractionPanelTest, APickRaisesATargetRequest)
{
    QString target, param;
    QVariant value;
    Panel().OnInteractiveTargetSelect = [&](TVellComponent*, TInteractiveEntry*, const QString& id, const QString& p,
                                            const QVariant& v) {
        target = id;
        param = p;
        value = v;
    };
    H.W.ActiveGroup()->SelOneItem(H.Com("A"));
    Panel().TargetComSelected(H.Com("L"));
    EXPECT_EQ(target, "L");
    EXPECT_TRUE(param.isEmpty());
    // Several selected: nothing.
    target.clear();
    H.W.ActiveGroup()->AddComToSelItems(H.Com("B"));
    Panel().TargetComSelected(H.Com("L"));
    EXPECT_TRUE(target.isEmpty());
}

} // namespace

namespace {

// A command whose editor cannot be built (a stack switch aimed at a button,
// as a damaged file may hold) shows one line in its place and stays as it is.
TEST_F(InteractionPanelTest, ACommandThatCannotBeEditedShowsOneLineAndStaysUntouched)
{
    TInteractiveTarget* b = Click()->BehaviourItems.At(0)->TargetItems.At(0);
    TInteractiveCommandList table;
    table.doCreateCommandInit(QStringLiteral("Switch Stack Panel"));
    table.AssignParam(QStringLiteral("Switch Stack Panel"), QStringLiteral("SelecedIndex"), QString(), 5);
    auto command = std::make_unique<TInteractiveCommand>();
    command->Assign(*table.At(0));
    command->IsChecked = true;
    b->CommandItems.Add(std::move(command));
    const QVariant before = b->CommandItems.At(3)->GetValue("SelecedIndex");
    Panel().Update(H.Com("A"), TInteractiveRecord(), true);
    Panel().CommandList()->setCurrentRow(3);
    EXPECT_TRUE(Panel().ParamError()->isVisible());
    EXPECT_EQ(Panel().ParamError()->text(), MessageText(TVellMessageID::msgInteractionCommandNotEditable));
    EXPECT_TRUE(Panel().ParamFrame() == nullptr || !Panel().ParamFrame()->isVisible());
    EXPECT_EQ(b->CommandItems.At(3)->GetValue("SelecedIndex"), before);
    EXPECT_EQ(before.toInt(), 5);
    EXPECT_FALSE(H.Page->IsModified());
    // Back on an editable command, the line gives way to its editor.
    Panel().CommandList()->setCurrentRow(0);
    EXPECT_FALSE(Panel().ParamError()->isVisible());
    ASSERT_NE(Panel().ParamFrame(), nullptr);
    EXPECT_TRUE(Panel().ParamFrame()->isVisible());
}

} // namespace
