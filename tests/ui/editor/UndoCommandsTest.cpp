/*
 * Checks the commands behind undo: how their entries are keyed, sorted and packed, and how
 * deletions, additions, restacking, locks and composites are taken back and reapplied. Most tests
 * carry out an edit by hand, give the matching command to the worker's Record, then drive Undo and
 * Redo through its manager and compare the page XML, the selection or the alerts. The command and
 * the edit are separate here, so whatever an entry needs from a component has to be gathered while
 * that component still exists.
 */
#include "UndoTestWorker.h"

#include "base/core/Error.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TLockCmd.h"
#include "ui/editor/TOrderCmd.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class UndoCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A and B lie at the root and G holds G1 and G2, which gives both an empty and a filled
        // group path to work with.
        W.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 10, 50, 20, 1) +
                        Ctl("__group__", "G", 200, 200, 100, 100, 2,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1))));
    }

    // Deletes components of one group as the editor does, recording them.
    void DeleteRecorded(const QStringList& ids, TVellGroup* group)
    {
        auto command = std::make_unique<TDeleteCmd>();
        // The group has to outlast the deletion: the edit sequence empties G this way and then
        // adds M to it.
        command->IsAutoUnGroup = false;
        // All elements are taken before the first deletion, since W.Com cannot look up a component
        // that has left the page.
        for (const QString& id : ids)
            command->AddComponent(W.Com(id), TComponentCommandBase::ComElementXml(*W.Com(id)));
        for (const QString& id : ids)
            group->DeleteCom2(W.Com(id), false, false, false);
        W.Record(std::move(command));
    }
    // Adds a component to a group as the editor does, recording it.
    void AddRecorded(TVellGroup* group, const QString& id, int z)
    {
        QList<TVellComponent*> created;
        group->CreateComItemsByXMLStr(Controls(Ctl("Button", id, 5, 5, 30, 30, z)), created, QPointF(0, 0),
                                      TCreateComFromXMLZOrderMode::zmForceEqual, false);
        // A failed assertion leaves this helper alone, not the calling test, and then no step is
        // recorded.
        ASSERT_EQ(created.size(), 1);
        RecordComponentsAdd(created);
    }

    TUndoTestWorker W;
};

} // namespace

TEST_F(UndoCommands, KeyNamesTheGroupPathBelowTheRoot)
{
    // This adds to the page made by SetUp, so A is still found at the root beside the nested
    // groups.
    W.Load(Controls(Ctl("__group__", "G2", 0, 0, 200, 200, 3,
                        Ctl("__group__", "G1", 0, 0, 100, 100, 0, Ctl("Button", "C", 0, 0, 10, 10, 0)))));
    EXPECT_EQ(TCommandBase::ComKey(*W.Com("A")), "|A");
    // Groups run from the outermost inwards, separated by commas, with a bar before the
    // component's own ID. The root is left out, which is why A has nothing before its bar.
    EXPECT_EQ(TCommandBase::ComKey(*W.Com("C")), "G2,G1|C");

    QString path, id;
    TCommandBase::ParseKey("G2,G1|C", path, id);
    EXPECT_EQ(path, "G2,G1");
    EXPECT_EQ(id, "C");
    EXPECT_THROW(TCommandBase::ParseKey("no bar", path, id), EPlainError);
    // A key without a bar throws, but both outputs are reset first, so the results of the earlier
    // parse do not linger in them.
    EXPECT_EQ(path, "");
    EXPECT_EQ(id, "-1");
}

TEST_F(UndoCommands, EntriesSortByZOrderAndKeepTheElementCompressed)
{
    TAddCmd command;
    // The z-order of an entry comes from the element text and not from the component: A is at 0 on
    // the page but is entered with 5.
    command.AddComponent(W.Com("A"), Ctl("Button", "A", 1, 1, 1, 1, 5));
    command.AddComponent(W.Com("B"), Ctl("Button", "B", 1, 1, 1, 1, 2));
    command.AddComponent(W.Com("G1"), Ctl("Button", "G1", 1, 1, 1, 1, 5));
    // A null component is skipped, which leaves three entries from four calls.
    command.AddComponent(nullptr, Ctl("Button", "X", 1, 1, 1, 1, 1));
    ASSERT_EQ(command.Count(), 3);
    QStringList order;
    for (const auto& entry : command.Entries())
        order << entry.ControlID + ":" + QString::number(entry.ZOrder);
    // Sorted by z-order, and the tie at 5 keeps the order of adding: A before G1.
    EXPECT_EQ(order.join(','), "B:2,A:5,G1:5");
    EXPECT_EQ(command.Entries()[2].GroupPath, "G");

    // An entry unpacks to a whole document with the control inside it, not to the bare element
    // that was passed in.
    const QString text = TComponentCommandBase::Unpack(command.Entries()[0].Source);
    EXPECT_TRUE(text.startsWith("<VellAsset>")) << text.toStdString();
    EXPECT_TRUE(text.contains("controlID=\"B\""));
    EXPECT_THROW(TComponentCommandBase::Unpack("not zlib"), EPlainError);
    // An element carrying nothing but its ID is refused with an exception, and the count below
    // shows that no partial entry stays behind.
    EXPECT_THROW(command.AddComponent(W.Com("A"), "<control controlID=\"A\"/>"), EConvertError);
    EXPECT_EQ(command.Count(), 3);
}

TEST_F(UndoCommands, EditSequenceUndoesAndRedoesToTheSamePageXml)
{
    // pages[n] holds the page after n steps, with pages[0] as the start, so it can be compared
    // directly while walking back and forth.
    QStringList pages{W.PageXml()};
    DeleteRecorded({"B"}, W.Root);
    pages << W.PageXml();
    AddRecorded(W.Root, "N", 1);
    pages << W.PageXml();
    {
        TVellComponent* a = W.Com("A");
        // Read before the change, because the component no longer knows its old place afterwards.
        // Passing false below keeps DoChangeZOrder from recording, so the edit makes one step and
        // not two.
        const int old = a->ZOrder();
        a->DoChangeZOrder(2, false);
        RecordZOrderChange(a, old);
    }
    pages << W.PageXml();
    {
        auto lock = std::make_unique<TLockCmd>();
        lock->AddComponent(W.Com("N"), QString());
        W.Com("N")->SetIsLocked(true, false);
        W.Record(std::move(lock));
    }
    pages << W.PageXml();
    W.Enter(W.Group("G"));
    DeleteRecorded({"G1", "G2"}, W.Group("G"));
    pages << W.PageXml();
    AddRecorded(W.Group("G"), "M", 0);
    pages << W.PageXml();
    // Six edits, six steps; the loops below count on one Undo or Redo per page.
    ASSERT_EQ(W.Manager.CurrentPage()->Header(), 6);

    // The comparison follows each single step, so a failure names the first page that differs
    // instead of a sum of errors.
    for (int step = 5; step >= 0; --step) {
        W.Manager.Undo();
        EXPECT_EQ(W.PageXml().toStdString(), pages[step].toStdString()) << "undo to " << step;
    }
    for (int step = 1; step <= 6; ++step) {
        W.Manager.Redo();
        EXPECT_EQ(W.PageXml().toStdString(), pages[step].toStdString()) << "redo to " << step;
    }
}

TEST_F(UndoCommands, RedoOfDeletionReselectsAndUndoOfAddSkipsMissingComponents)
{
    DeleteRecorded({"A", "B"}, W.Root);
    W.Manager.Undo();
    EXPECT_EQ(TFakeGroupWorker::Ids(W.Root), "A,B,G");
    EXPECT_EQ(W.Root->SelItems().size(), 2);

    // The add is recorded for components that are already there. What matters is its undo, which
    // has to remove them.
    auto add = std::make_unique<TAddCmd>();
    add->AddComponent(W.Com("A"), TComponentCommandBase::ComElementXml(*W.Com("A")));
    add->AddComponent(W.Com("B"), TComponentCommandBase::ComElementXml(*W.Com("B")));
    W.Record(std::move(add));
    // A is taken away without a record, so the undo finds B alone. It removes B and passes over A
    // without failing.
    W.Root->DeleteCom2(W.Com("A"), false, false, false);
    W.Manager.Undo();
    EXPECT_EQ(TFakeGroupWorker::Ids(W.Root), "G");
    EXPECT_TRUE(W.Root->SelItems().isEmpty());
}

TEST_F(UndoCommands, CompositeRevertsBackwardsAndReappliesForwards)
{
    QStringList calls;
    auto array = std::make_unique<TCmdArray>();
    // The name is captured by value because it ends with each turn of the loop, while the log is
    // shared by reference.
    for (const QString name : {"delete", "add"})
        array->AddCommand(std::make_unique<TScriptCmd>([&calls, name] { calls << "undo " + name; },
                                                       [&calls, name] { calls << "redo " + name; }));
    W.Record(std::move(array));
    W.Manager.Undo();
    W.Manager.Redo();
    EXPECT_EQ(calls.join(','), "undo add,undo delete,redo delete,redo add");

    // A composite with nothing in it is not kept, so the count stays at the one recorded above.
    W.Record(std::make_unique<TCmdArray>());
    EXPECT_EQ(W.Manager.CurrentPage()->CommandCount(), 1);
}

TEST_F(UndoCommands, DamagedRecordIsReportedAndThePageMarked)
{
    QxComsTest::TScriptedAlertService alerts;
    struct TDamaged : TDeleteCmd {
        // Swaps the packed element for text that cannot be unpacked, so the deletion cannot be
        // rebuilt on undo.
        void Damage() { FList[0].Source = "broken"; }
    };
    auto command = std::make_unique<TDamaged>();
    command->AddComponent(W.Com("A"), TComponentCommandBase::ComElementXml(*W.Com("A")));
    command->Damage();
    W.Root->DeleteCom2(W.Com("A"), false, false, false);
    W.Record(std::move(command));
    W.Manager.Undo();
    // The exception does not reach the caller of Undo: it becomes one alert, and the page counts
    // as modified.
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(W.Modified);
    EXPECT_FALSE(W.Manager.CanUndo());
}

TEST_F(UndoCommands, RestackOfAMissingComponentIsReportedNotHalfDone)
{
    QxComsTest::TScriptedAlertService alerts;
    auto command = std::make_unique<TOrderCmd>();
    // A component whose place does not change gets no entry.
    command->AddComponent(W.Com("A"), 0, 0);
    EXPECT_EQ(command->Count(), 0);
    command->AddComponent(W.Com("B"), 0, 1);
    command->AddComponent(W.Com("A"), 1, 0);
    // Moving A from 0 to 1 shifts B from 1 to 0, so the step has an entry for each of them.
    W.Com("A")->DoChangeZOrder(1, false);
    W.Record(std::move(command));
    W.Root->DeleteCom2(W.Com("A"), false, false, false);
    // Undo of an add passes over a missing component, but a restack depends on the places of its
    // neighbours, so here a missing one ends in an alert.
    W.Manager.Undo();
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(W.Modified);
}

TEST_F(UndoCommands, LockRecordsRevertAndReapplyLocksAndSizeLocks)
{
    W.Com("A")->SetIsLocked(true, false);
    W.Com("B")->SetSizeLocked(true);
    // Each unlock records a step of its own. The first Undo therefore brings back the size lock of
    // B, and the second the lock of A.
    W.Root->UnLockCom(W.Com("A"), true);
    W.Root->UnLockComSize(W.Com("B"), true);
    ASSERT_FALSE(W.Com("A")->Locked());
    ASSERT_FALSE(W.Com("B")->SizeLocked());

    W.Manager.Undo();
    EXPECT_TRUE(W.Com("B")->SizeLocked());
    W.Manager.Undo();
    EXPECT_TRUE(W.Com("A")->Locked());
    W.Manager.Redo();
    W.Manager.Redo();
    EXPECT_FALSE(W.Com("A")->Locked());
    EXPECT_FALSE(W.Com("B")->SizeLocked());
}
