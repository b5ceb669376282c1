// Steps that change the page's structure: groups and masters, group
// editing, interaction data, repeater conversion, multi-panel containers,
// and the group records turned into steps.
#include "UndoTestInteractions.h"
#include "UndoTestWorker.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/editor/TInteractiveCmd.h"
#include "ui/editor/TInteractiveEntriesAdapter.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/TTranstateToRepeaterCmd.h"


#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Checks undo steps that change page structure, using a worker that has a real root group, an undo
// manager and a recorder. A typical test makes an edit through the worker, or makes it by hand and
// records the matching step. It then moves the manager back and forth and compares child IDs,
// selection, page XML or the worker's call log. SetUp gives each test the same page, with the
// group H nested in the group G, so IDs such as A, G1 and H2 mean the same component throughout.
// Hand-built steps must be recorded after the page already shows their result, because recording
// does not run them.
class UndoStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Failure reports quote the step's error inside the language's text.
        QxComsTest::LoadEnglishTexts();
        // A and B together cover 10,10 to 150,60, so grouping them gives a box of 140 by 50. The
        // repeater data further down uses the same box.
        W.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Image", "C", 30, 200, 40, 20, 2) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 3,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                Ctl("__group__", "H", 50, 50, 40, 40, 1,
                                    Ctl("Image", "H1", 0, 0, 20, 20, 0) + Ctl("Image", "H2", 20, 20, 20, 20, 1)))));
    }
    // Selects within the active group, so a test that wants H1 or H2 has to enter H first.
    void Select(const QStringList& ids)
    {
        W.Active->SelNone(false);
        for (const QString& id : ids)
            W.Active->AddComToSelItems(W.Active->GetComByID(id, false));
        W.Active->SelCurrentItems();
    }
    // Every element of the components, for building steps by hand.
    QString ElementsOf(const QStringList& ids)
    {
        // Has to run while the components are still on the page, since each ID is looked up and
        // dereferenced. Tests therefore call it before they delete anything.
        QString xml = "<controls>";
        for (const QString& id : ids)
            xml += TComponentCommandBase::ComElementXml(*W.Com(id));
        return xml + "</controls>";
    }

    // Members are destroyed in reverse order, so the worker and its components also go before the
    // registration is taken back.
    TInteractionsScope Interactions; // before the worker: its components get entries
    TUndoTestWorker W;
};

} // namespace

// Undoing the grouping destroys the group object and redoing builds another, so the later Y step
// can find its target only by ID. The redo therefore has to bring the group back under the ID it
// had first.
TEST_F(UndoStructure, GroupStepsKeepTheGroupIdSoALaterPropertyStepStillApplies)
{
    Select({"A", "B"});
    // The empty ID makes the worker choose one, here NG1, and logs a bare "Group:". The entry
    // "Group:NG1" checked below can therefore come only from the redo.
    TVellGroup* group = W.Group(true, "");
    ASSERT_NE(group, nullptr);
    const QString id = group->ID();
    auto step = std::make_unique<TPropertyCmd>();
    step->AddPropValue(group, "Y", group->Y(), 300.0f, false, true);
    group->SetY(300);
    W.Record(std::move(step));

    // The first undo takes back the move to 300 and the second dissolves the group, leaving A and
    // B on the root again.
    W.Manager.Undo();
    W.Manager.Undo();
    EXPECT_EQ(W.Com(id), nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(W.Root), "A,B,C,G");

    W.Manager.Redo();
    ASSERT_NE(W.Group(id), nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group(id)), "A,B");
    EXPECT_TRUE(W.Calls.contains("Group:" + id));
    W.Manager.Redo();
    EXPECT_EQ(W.Com(id)->Y(), 300);
    // B stood at 40 on the page and the group's top was 10, so its place inside is 30. Moving the
    // group to 300 must not change that.
    EXPECT_EQ(W.Com("B")->Y(), 40 - 10 + 0) << "children keep their place inside the group";
}

TEST_F(UndoStructure, MasterStepsGoThroughTheWorkersMasterOperations)
{
    Select({"A", "B"});
    const QString id = W.Master(true, "")->ID();
    // Drops the entry of the first Master call, so that the log holds just what undo and redo ask
    // for.
    W.Calls.clear();
    W.Manager.Undo();
    W.Manager.Redo();
    // UnGroup follows UnMaster because the test worker's UnMaster dissolves through the base
    // worker's UnGroup, which logs itself. The redo passes the old ID instead of an empty one.
    EXPECT_EQ(W.Calls.join(','), "UnMaster,UnGroup,Master:" + id);
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group(id)), "A,B");
}

// A group step needs all its members. With B deleted behind the history's back, the redo must not
// build a group of A alone, and it has to give up before it calls the worker's Group.
TEST_F(UndoStructure, RegroupingStopsWhenAMemberIsGone)
{
    Select({"A", "B"});
    W.Group(true, "");
    W.Manager.Undo();
    W.Root->DeleteCom2(W.Com("B"), false, false, false);
    W.Calls.clear();
    W.Manager.Redo();
    EXPECT_FALSE(W.Calls.join(',').contains("Group:"));
    EXPECT_EQ(TUndoTestWorker::Ids(W.Root), "A,C,G");
}

TEST_F(UndoStructure, UngroupStepRegroupsTheFormerChildrenUnderTheOldId)
{
    Select({"G"});
    // Works on the selected group, and the step stores the group's key before the group is
    // dissolved. That key is what lets the undo below bring back the name G.
    W.UnGroup(true, true, nullptr);
    ASSERT_EQ(W.Group("G"), nullptr);
    W.Manager.Undo();
    ASSERT_NE(W.Group("G"), nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group("G")), "G1,H");
    // H was moved out and back in as one member, so its own children must come through untouched.
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group("H")), "H1,H2");
    W.Manager.Redo();
    EXPECT_EQ(TUndoTestWorker::Ids(W.Root), "A,B,C,G1,H");
}

// Each case makes one recorded edit, then compares which group is being edited after the edit,
// after undo and after redo.
TEST_F(UndoStructure, EditGroupStepsLeaveAndEnterAgain)
{
    struct TCase {
        const char* Name;
        std::function<void(TUndoTestWorker&)> Edit;
        const char* AfterEdit;
        const char* AfterUndo;
    };
    const std::vector<TCase> cases = {
        {"enter", [](TUndoTestWorker& w) { w.EditGroup(w.Group("G"), true, nullptr); }, "G", "root"},
        {"enter nested directly", [](TUndoTestWorker& w) { w.EditGroup(w.Group("H"), true, nullptr); }, "H", "G"},
        {"leave",
         [](TUndoTestWorker& w) {
             // This entry is not recorded, so the leaving is the only step and its undo has to
             // enter G again.
             w.EditGroup(w.Group("G"), false, nullptr);
             w.EndEditGroup(w.Group("G"), true, false);
         },
         "root", "G"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a worker of its own, so neither the edited group nor the history carries
        // over from the case before.
        TUndoTestWorker w;
        w.Load(Controls(Ctl("__group__", "G", 0, 0, 90, 90, 0,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                Ctl("__group__", "H", 50, 50, 40, 40, 1, Ctl("Image", "H1", 0, 0, 20, 20, 0) +
                                                                            Ctl("Image", "H2", 5, 5, 9, 9, 1)))));
        auto active = [&w] { return w.Active == w.Root ? QString("root") : w.Active->ID(); };
        c.Edit(w);
        ASSERT_EQ(active(), c.AfterEdit);
        w.Manager.Undo();
        EXPECT_EQ(active(), c.AfterUndo);
        w.Manager.Redo();
        EXPECT_EQ(active(), c.AfterEdit);
    }
}

TEST_F(UndoStructure, InteractionUndoRestoresTheOldDataAndSelectsTheComponentAlone)
{
    TVellComponent& a = *W.Com("A");
    SetEntry(a, 0, "Entry 1", "click>B:SetText,SetColor");
    TInteractiveEntriesAdapter entries(EntriesOf(a), a);
    entries.SetLastShownPosition({0, "click", 0, "B", "SetColor"});
    // The entry is changed first and the step built afterwards from the replaced data. Holding
    // that data in a local keeps it alive while the step reads it.
    std::unique_ptr<TInteractiveData> old = EntriesOf(a).ReplaceEntryData(0, ParseData("hover>C:Show"));
    W.Record(std::make_unique<TInteractiveCmd>(a, 0, *old));
    // Two components are selected on purpose, so that the undo has to narrow the selection to A.
    Select({"A", "B"});

    W.Manager.Undo();
    EXPECT_EQ(EntryText(a, 0), "click>B:SetText,SetColor");
    EXPECT_EQ(W.Selected(), "A");
    EXPECT_EQ(W.InteractiveUpdates, 1);
    // The position was set before the data was replaced, yet it returns with the old data, down to
    // the second command of the target.
    EXPECT_EQ(entries.LastShownPosition(), (TInteractivePosition{0, "click", 0, "B", "SetColor"}));
    EXPECT_EQ(a.LastInteractiveRec.Command->CmdName, "SetColor") << "the record holds the restored tree's nodes";

    W.Manager.Redo();
    // The new data has only a hover event, so the remembered click place cannot be found. Just the
    // entry index is left, with the behaviour at -1 and the names empty.
    EXPECT_EQ(EntryText(a, 0), "hover>C:Show");
    EXPECT_EQ(entries.LastShownPosition(), (TInteractivePosition{0, "", -1, "", ""}))
        << "the old place is not in the new data";
    EXPECT_EQ(W.InteractiveUpdates, 2);

    // The copies are the step's own: a later edit of the entry leaves them.
    EntriesOf(a).Entry(0)->Data->EventItems.Clear();
    W.Manager.Undo();
    EXPECT_EQ(EntryText(a, 0), "click>B:SetText,SetColor");
}

// A step remembers a place by event, target and command name, and fills the parts the panel did
// not show with the first that fits. The expected positions all have entry 0 and behaviour -1,
// even where entry 1 was shown, because those two are not carried over from the record.
TEST_F(UndoStructure, InteractionStepRemembersThePlaceThePanelShowedLast)
{
    struct TCase {
        const char* Name;
        TInteractivePosition Record;
        TInteractivePosition Remembered;
    };
    const TCase cases[] = {
        {"nothing shown: the first of the first entry", {}, {0, "click", -1, "B", "SetText"}},
        {"all shown", {1, "hover", 0, "D", "Hide"}, {0, "hover", -1, "D", "Hide"}},
        {"event only: its first target there", {0, "tap", 0, "", ""}, {0, "tap", -1, "C", "Move"}},
        {"no command: the target's first", {1, "hover", 0, "D", ""}, {0, "hover", -1, "D", "Show"}},
        {"event without targets", {0, "empty", 0, "", ""}, {0, "empty", -1, "", ""}},
    };
    TVellComponent& a = *W.Com("A");
    SetEntry(a, 0, "Entry 1", "click>B:SetText|tap>C:Move|empty>");
    SetEntry(a, 1, "Entry 2", "hover>D:Show,Hide");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The adapter is a temporary. The position outlives it because it is kept on the
        // component, where the command then reads it.
        TInteractiveEntriesAdapter(EntriesOf(a), a).SetLastShownPosition(c.Record);
        TInteractiveCmd command(a, 1, *EntriesOf(a).Entry(1)->Data);
        EXPECT_EQ(command.LastPosition(), c.Remembered);
        EXPECT_EQ(command.EntryTitle(), "Entry 2");
    }
    // Only entries 0 and 1 exist, so index 5 must be refused when the step is built, not later
    // during an undo.
    EXPECT_THROW(TInteractiveCmd(a, 5, *ParseData("")), EPlainError);
}

// The record is held by node on the component and by name in the step; the
// adapter translates, leaving out what the entry's data does not hold.
TEST_F(UndoStructure, LastShownPositionTravelsBetweenNamesAndNodes)
{
    TVellComponent& a = *W.Com("A");
    SetEntry(a, 0, "Entry 1", "click>B:SetText,Move|tap>C:Show");
    TInteractiveEvent* tap = EntriesOf(a).Entry(0)->Data->GetEvent("tap");
    // Gives the tap event a second behaviour that has no targets, so that behaviour index 1 is
    // valid for one of the cases.
    tap->BehaviourItems.Add(std::make_unique<TInteractiveBehaviour>());
    TInteractiveEntriesAdapter entries(EntriesOf(a), a);
    struct TCase {
        const char* Name;
        TInteractivePosition Set;
        TInteractivePosition Read;
    };
    // A part that is not found also drops the parts below it. B belongs to click, so asking for it
    // under tap loses both target and command, while an unknown event resets the behaviour to -1
    // as well. The entry index is kept even when there is no such entry.
    const TCase cases[] = {
        {"all there", {0, "click", 0, "B", "Move"}, {0, "click", 0, "B", "Move"}},
        {"second behaviour", {0, "tap", 1, "C", "Show"}, {0, "tap", 1, "C", "Show"}},
        {"unknown command", {0, "click", 0, "B", "Hide"}, {0, "click", 0, "B", ""}},
        {"target of another event", {0, "tap", 0, "B", "Move"}, {0, "tap", 0, "", ""}},
        {"unknown event", {0, "hover", 0, "B", "Move"}, {0, "", -1, "", ""}},
        {"no such entry", {3, "click", 0, "B", "Move"}, {3, "", -1, "", ""}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        entries.SetLastShownPosition(c.Set);
        EXPECT_EQ(entries.LastShownPosition(), c.Read);
    }
}

TEST_F(UndoStructure, InteractionDataOfAnotherKindIsRefused)
{
    // A minimal second implementation of the interface. It answers every question with nothing,
    // since only its type matters to the adapter.
    struct TForeign : IInteractiveData {
        std::unique_ptr<IInteractiveData> Clone() const override { return std::make_unique<TForeign>(); }
        QString FirstEventType() const override { return {}; }
        bool HasEvent(const QString&) const override { return false; }
        QString FirstTargetID(const QString&) const override { return {}; }
        bool HasTarget(const QString&, const QString&) const override { return false; }
        QString FirstCommandName(const QString&, const QString&) const override { return {}; }
        bool HasCommand(const QString&, const QString&, const QString&) const override { return false; }
    };
    TVellComponent& a = *W.Com("A");
    SetEntry(a, 0, "Entry 1", "click>B:Show");
    TInteractiveEntriesAdapter entries(EntriesOf(a), a);
    // The refusal has to come before the entry is touched, which the unchanged text on the next
    // line confirms.
    EXPECT_THROW(entries.ReplaceEntryData(0, std::make_unique<TForeign>()), EPlainError);
    EXPECT_EQ(EntryText(a, 0), "click>B:Show");
    // Borrowed data is copied, so its owner keeps it.
    const std::unique_ptr<TInteractiveData> borrowed = ParseData("tap>C:Move");
    std::unique_ptr<IInteractiveData> old =
        entries.ReplaceEntryData(0, std::make_unique<TInteractiveDataAdapter>(*borrowed));
    EXPECT_EQ(EntryText(a, 0), "tap>C:Move");
    EXPECT_EQ(DataText(*borrowed), "tap>C:Move");
    // The call returns the data that was replaced, so the caller can still ask it for its first
    // event after the entry has moved on.
    EXPECT_EQ(old->FirstEventType(), "click");
}

TEST_F(UndoStructure, InteractionStepOfARenamedEntryOrAGoneComponentChangesNoData)
{
    TVellComponent& g1 = *W.Com("G1");
    SetEntry(g1, 0, "Entry 1", "click>B:Show");
    // The empty old data is a temporary that dies with this statement, so the step must hold a
    // copy. Applying it would clear the entry, which makes a wrongly applied undo visible.
    W.Record(std::make_unique<TInteractiveCmd>(g1, 0, *ParseData("")));
    // The step knows its entry by title as well as by index. After the rename the title no longer
    // matches, so the data stays as it is.
    EntriesOf(g1).Entry(0)->Title = "Renamed";
    W.Manager.Undo();
    EXPECT_EQ(EntryText(g1, 0), "click>B:Show");
    // The component still exists, so it is selected in its group and the panel is refreshed
    // although no data changed.
    EXPECT_EQ(W.InteractiveUpdates, 1);
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group("G"), true), "G1");

    W.Group("G")->DeleteCom2(&g1, false, false, false);
    W.Manager.Redo();
    // With G1 deleted there is nothing to select or show, so the count stays at 1.
    EXPECT_EQ(W.InteractiveUpdates, 1);
}

TEST_F(UndoStructure, RepeaterConversionUndoesToTheReplacedComponentsAndRedoesToTheRepeater)
{
    Select({"A", "B"});
    const QString before = W.PageXml();
    // The old elements are taken before the deletion below, because the step has to rebuild A and
    // B from this text alone.
    const QString oldData = ElementsOf({"A", "B"});
    const QString repeatData = Controls(Ctl("Repeater", "R", 10, 10, 140, 50, 0));
    // The transform as the editor makes it.
    W.Root->DeleteSelComs(false);
    QList<TVellComponent*> made;
    W.Root->CreateComItemsByXMLStr(repeatData, made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    const QString after = W.PageXml();
    // Recorded last, when the page already shows the repeater. The first thing the history runs is
    // the undo.
    W.Record(
        std::make_unique<TTranstateToRepeaterCmd>(W.Root->ID(), W.Root->ID(), oldData, repeatData,
                                                  QStringList{"A", "B"}, "R"));

    W.Manager.Undo();
    EXPECT_EQ(W.PageXml(), before);
    EXPECT_EQ(W.Selected(), "A,B");
    W.Manager.Redo();
    // Comparing the whole page XML also catches a changed place or order of the other components,
    // which a list of IDs could miss.
    EXPECT_EQ(W.PageXml(), after);
    EXPECT_EQ(W.Selected(), "R");
}

// The user may be editing inside the made repeater when the step is undone:
// the repeater goes, and the worker must not be left editing it.
TEST_F(UndoStructure, RepeaterConversionUndoneWhileEditingInsideTheRepeater)
{
    Select({"A", "B"});
    const QString before = W.PageXml();
    const QString oldData = ElementsOf({"A", "B"});
    // A plain group stands for the repeater, so that it can be entered.
    const QString repeatData =
        Controls(Ctl("__group__", "R", 10, 10, 140, 50, 0,
                     Ctl("Button", "R1", 0, 0, 40, 20, 0) + Ctl("Button", "R2", 60, 0, 40, 20, 1)));
    W.Root->DeleteSelComs(false);
    QList<TVellComponent*> made;
    W.Root->CreateComItemsByXMLStr(repeatData, made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    W.Record(
        std::make_unique<TTranstateToRepeaterCmd>(W.Root->ID(), W.Root->ID(), oldData, repeatData,
                                                  QStringList{"A", "B"}, "R"));
    // Entered without a step of its own, so the conversion stays the newest step and the next undo
    // hits it while R is being edited.
    W.EditGroup(W.Group("R"), false, nullptr);
    ASSERT_EQ(W.Active, W.Group("R"));

    W.Manager.Undo();
    EXPECT_EQ(W.Active, W.Root);
    EXPECT_EQ(W.PageXml(), before);
    EXPECT_EQ(W.Selected(), "A,B");
}

TEST_F(UndoStructure, RepeaterConversionInsideAGroupRestoresItsEditing)
{
    // Enters G and then H, since the worker opens each group on the way down.
    W.EditGroup(W.Group("H"), false, nullptr);
    Select({"H1", "H2"});
    const QString before = W.PageXml();
    const QString oldData = ElementsOf({"H1", "H2"});
    const QString repeatData = Controls(Ctl("Repeater", "R", 0, 0, 40, 40, 0));
    // Both children go before the repeater is made, so H is allowed to be empty for just this
    // deletion. The step faces the same gap, and the last check makes sure that it leaves the
    // permission switched off.
    W.Group("H")->SetIsAllowEmpty(true);
    W.Active->DeleteSelComs(false);
    W.Group("H")->SetIsAllowEmpty(false);
    QList<TVellComponent*> made;
    W.Group("H")->CreateComItemsByXMLStr(repeatData, made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual,
                                         false);
    W.Record(
        std::make_unique<TTranstateToRepeaterCmd>("H", "H", oldData, repeatData, QStringList{"H1", "H2"}, "R"));
    // The user left the groups meanwhile.
    W.EndEditGroup(W.Group("H"), false, false);
    // The inner group is left before the outer one, which brings the editing back to the root. The
    // undo then has to enter G and H again by itself.
    W.EndEditGroup(W.Group("G"), false, false);

    W.Manager.Undo();
    EXPECT_EQ(W.PageXml(), before);
    EXPECT_EQ(W.Active, W.Group("H"));
    EXPECT_EQ(W.Selected(), "H1,H2");
    // Leaves only H, so the redo starts from G and has one level to enter.
    W.EndEditGroup(W.Group("H"), false, false);
    W.Manager.Redo();
    EXPECT_EQ(W.Active, W.Group("H"));
    EXPECT_EQ(TUndoTestWorker::Ids(W.Group("H")), "R");
    EXPECT_FALSE(W.Group("H")->IsAllowEmpty());
}

// A deletion inside J and K is recorded, then J is removed without a step. The undo has no place
// left to put K1, so it must leave the page alone, report the failure and mark the page.
TEST_F(UndoStructure, DeletedComponentWhoseGroupIsGoneIsReportedNotDropped)
{
    W.Load(Controls(Ctl("__group__", "J", 0, 300, 90, 90, 4,
                        Ctl("Button", "J1", 0, 0, 10, 10, 0) +
                            Ctl("__group__", "K", 20, 20, 60, 60, 1,
                                Ctl("Image", "K1", 0, 0, 10, 10, 0) + Ctl("Image", "K2", 20, 20, 10, 10, 1) +
                                    Ctl("Image", "K3", 50, 50, 10, 10, 2)))));
    W.EditGroup(W.Group("K"), false, nullptr);
    Select({"K1"});
    W.Active->DeleteSelComs(true);
    W.EndEditGroup(W.Group("K"), false, false);
    W.EndEditGroup(W.Group("J"), false, false);
    // Removes J together with K outside the history, so the recorded step cannot know of it.
    W.Root->DeleteCom2(W.Com("J"), false, false, false);
    const QString page = W.PageXml();

    W.Manager.Undo();
    EXPECT_EQ(W.PageXml(), page);
    ASSERT_EQ(W.Alerts.Messages.size(), 1);
    // The message has to name the path of lost groups from the outside in, here J and then K.
    EXPECT_TRUE(W.Alerts.Messages[0].Text.contains("J,K")) << W.Alerts.Messages[0].Text.toStdString();
    EXPECT_TRUE(W.SpecialModified);
}

// The change has happened even if no step can be made from its record. With nothing to undo, the
// special mark is what still shows the page as changed.
TEST_F(UndoStructure, GroupRecordThatCannotBecomeAStepMarksThePage)
{
    TGroupUndoCommand record;
    record.Kind = TGroupUndoCommand::TKind::Delete;
    record.Coms.append(TUndoComEntry{"X", "<control controlID=\"X\" controlTypeID=\"Button\"/>"});
    W.AddUndoCommand(record);
    EXPECT_FALSE(W.Manager.CanUndo());
    EXPECT_TRUE(W.SpecialModified);
}
