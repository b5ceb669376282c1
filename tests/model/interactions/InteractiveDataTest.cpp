/*
 * Checks the tree behind an interactive entry: its data holds events, an event holds behaviours, a
 * behaviour holds targets, and a target holds commands with their parameters. The tests mostly
 * grow the tree through CreateNewTarget, which hands back a record of pointers to the nodes it
 * found or made. Those pointers do not own the nodes and turn null when the nodes are removed. On
 * this tree the tests check finding, pruning, deep copying, and the notices sent when a
 * parameter's value changes.
 */
#include "base/core/Error.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <gtest/gtest.h>

namespace {

// An entry over (0,0)-(100,50) whose "atClick" event drives the targets
// given, each with one "Move" command.
class InteractiveDataTest : public ::testing::Test {
protected:
    TInteractiveEntries entries;
    // A reference into entries, so entries has to be declared above it and the entry must not be
    // removed during a test.
    TInteractiveEntry& entry = entries.AddNewEntry(QRectF(0, 0, 100, 50));

    TInteractiveTarget& AddTarget(const QString& eventType, const QString& targetID)
    {
        TInteractiveRecord record;
        entry.CreateNewTarget(eventType, targetID, record, true);
        record.Target->CommandItems.InitMoveCmd();
        // The record ends with this function, but the target belongs to the entry, so the
        // reference stays good until the target is removed.
        return *record.Target.get();
    }
};

} // namespace

TEST_F(InteractiveDataTest, CreateNewTargetFindsBeforeItAdds)
{
    TInteractiveRecord first;
    entry.CreateNewTarget("atClick", "A", first, false);
    // Set by hand so that the second call, which passes true, would show it if it touched a target
    // that was already there.
    first.Target->IsChecked = false;
    ASSERT_EQ(entry.Data->EventItems.Count(), 1);
    EXPECT_FALSE(first.Event->IsChecked);

    TInteractiveRecord second;
    entry.CreateNewTarget("atClick", "A", second, true);
    EXPECT_EQ(second.Target, first.Target.get());
    EXPECT_EQ(second.Target->Master, second.Behaviour.get());
    EXPECT_EQ(second.Event->BehaviourItems.At(0)->TargetItems.Count(), 1);
    // The event and its first behaviour become checked, the old target does not.
    EXPECT_TRUE(second.Event->IsChecked);
    EXPECT_TRUE(second.Behaviour->IsChecked);
    EXPECT_FALSE(second.Target->IsChecked);
    EXPECT_EQ(second.EntryIndex, 0);
    // CreateNewTarget goes only as far as the target; adding a command is left to the caller.
    EXPECT_EQ(second.Command.get(), nullptr);
}

TEST_F(InteractiveDataTest, CreateNewTargetRefusesAnEmptyID)
{
    TInteractiveRecord record;
    try {
        entry.CreateNewTarget("atClick", "", record, true);
        FAIL();
    } catch (const EKarvexError&) {
        FAIL() << "raised as the program's own error";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "TargetID can not be a null string.");
    }
    // The ID must be refused before the event is made, or an empty atClick would be left behind.
    EXPECT_TRUE(entry.Data->EventItems.IsEmpty());
}

TEST_F(InteractiveDataTest, RemovingTheOnlyTargetEmptiesTheEntry)
{
    AddTarget("atClick", "A");
    AddTarget("atLoad", "A");
    AddTarget("atLoad", "B");
    // Takes A out under both events. atClick has no target left and goes with it, while atLoad
    // stays because of B.
    entry.RemoveTargetByID("A");
    ASSERT_EQ(entry.Data->EventItems.Count(), 1);
    EXPECT_EQ(entry.Data->EventItems.At(0)->EventType, "atLoad");

    entry.RemoveTargetByID("B");
    EXPECT_TRUE(entry.Data->EventItems.IsEmpty());
    EXPECT_FALSE(entry.IsValidEntry());
    EXPECT_FALSE(entries.HasAvailableEntry());
}

TEST_F(InteractiveDataTest, PositionsForgetRemovedNodes)
{
    TInteractiveRecord record;
    entry.CreateNewTarget("atClick", "A", record, true);
    // A second record on the same nodes. Nothing resets it directly, so its pointers can only
    // become empty by following the nodes.
    TInteractiveRecord copy = record;
    entry.RemoveTargetByID("A");
    EXPECT_EQ(copy.Target.get(), nullptr);
    EXPECT_EQ(copy.Event.get(), nullptr);
    EXPECT_FALSE(copy.Behaviour);
}

TEST_F(InteractiveDataTest, FindTargetTakesTheLastBehaviourWithAMatch)
{
    TInteractiveTarget& first = AddTarget("atClick", "A");
    // The event already has one behaviour, holding the first A. The one added below comes after it
    // with another A, and the search must return that later one.
    TInteractiveEvent& event = *entry.Data->GetEvent("atClick");
    auto later = std::make_unique<TInteractiveBehaviour>();
    auto twin = std::make_unique<TInteractiveTarget>();
    twin->TargetID = "A";
    // Add takes over the object and returns a reference to it, which is needed because twin is
    // empty after the move.
    TInteractiveTarget& second = later->TargetItems.Add(std::move(twin));
    event.BehaviourItems.Add(std::move(later));

    EXPECT_EQ(entry.FindTarget("atClick", "A"), &second);
    EXPECT_NE(entry.FindTarget("atClick", "A"), &first);
    EXPECT_EQ(entry.FindTarget("atclick", "A"), nullptr);
}

TEST_F(InteractiveDataTest, DeepCopySharesNothing)
{
    TInteractiveTarget& target = AddTarget("atClick", "A");
    target.IsAutoRecovery = true;
    target.IsLoop = true;
    TInteractiveCommand& move = *target.CommandItems.FindByName("Move");
    move.Descrition = "slide";
    move.UsedDelay = 300;
    move.RecoveryValueArray.append(MakeKeyValue("Position.X", 4));
    entry.Data->Title = "data";

    const std::unique_ptr<TInteractiveData> copy = entry.Data->Clone();
    TInteractiveTarget& copied = *copy->FindTarget("atClick", "A");
    ASSERT_NE(&copied, &target);
    EXPECT_EQ(copy->Title, "data");
    EXPECT_TRUE(copied.IsAutoRecovery);
    EXPECT_FALSE(copied.IsLoop); // not carried over by a copy
    // Master points back to the owning behaviour in the original tree, so a copied target starts
    // without one.
    EXPECT_EQ(copied.Master, nullptr);
    const TInteractiveCommand& copiedMove = *copied.CommandItems.FindByName("Move");
    EXPECT_EQ(copiedMove.Descrition, "slide");
    // UsedDelay and RecoveryValueArray belong to a run and not to the definition: the 300 becomes
    // 0 and the saved value is left out, while description and parameters are copied.
    EXPECT_EQ(copiedMove.UsedDelay, 0);
    EXPECT_TRUE(copiedMove.RecoveryValueArray.isEmpty());
    ASSERT_EQ(copiedMove.Params.Count(), move.Params.Count());
    for (int i = 0; i < move.Params.Count(); ++i)
        EXPECT_EQ(copiedMove.Params.At(i)->ParamName, move.Params.At(i)->ParamName);

    move.SetValue("ByX", 5);
    // Destroys the original command, so move must not be used after this. The copy still has to
    // give 200, not the 5 set just before.
    target.CommandItems.Clear();
    entry.RemoveTargetByID("A");
    EXPECT_EQ(copiedMove.GetValue("ByX"), 200);
    EXPECT_EQ(copy->EventItems.Count(), 1);
}

// A new event comes with one behaviour of its own. Copying must replace the contents and not add
// to them, so copying an event with none leaves none.
TEST_F(InteractiveDataTest, CopyingIntoANewEventDropsItsDefaultBehaviour)
{
    TInteractiveEvent empty;
    empty.BehaviourItems.Clear();
    TInteractiveEvent dest;
    ASSERT_EQ(dest.BehaviourItems.Count(), 1);
    empty.AssignTo(&dest);
    EXPECT_TRUE(dest.BehaviourItems.IsEmpty());
}

TEST_F(InteractiveDataTest, CopyingIntoNothingRaises)
{
    const auto message = [](const std::function<void()>& copy) {
        try {
            copy();
        } catch (const EKarvexError& e) {
            return e.Message();
        }
        // Written as QString() and not {} because the lambda's return type is deduced and every
        // return has to agree.
        return QString();
    };
    EXPECT_EQ(message([&] { entry.Data->AssignTo(nullptr); }), "TInteractiveData is nil");
    EXPECT_EQ(message([] { TInteractiveEvent().AssignTo(nullptr); }), "TInteractiveEvent is nil");
    EXPECT_EQ(message([] { TInteractiveBehaviour().AssignTo(nullptr); }), "TInteractiveBehaviour is nil");
    EXPECT_EQ(message([] { TInteractiveTarget().AssignTo(nullptr); }), "TInteractiveTarget is nil");
}

TEST_F(InteractiveDataTest, ValuesAndTheirNotifications)
{
    TInteractiveCommand& move = *AddTarget("atClick", "A").CommandItems.FindByName("Move");
    QStringList told;
    move.OnValueChangeBefore = [&](TInteractiveCommand* sender) { told << (sender == &move ? "before" : "?"); };
    move.OnValueChange = [&](const QString& name, const QVariant& now, const QVariant& old) {
        told << QStringLiteral("%1:%2->%3").arg(name).arg(old.toInt()).arg(now.toDouble());
    };

    move.SetValue("ByX", 200); // an int equal to the stored 8-bit 200
    move.SetValue("Missing", 1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(move.Params.HasParam("Missing"));

    move.SetValue("ByX", 50.5);
    // The notice before the change comes first, then the one with both values. The parameter also
    // takes the new value's type: a byte of 200 gives way to 50.5 without being rounded.
    EXPECT_EQ(told, QStringList({"before", "ByX:200->50.5"}));

    TInteractiveCommand bare;
    // A command without parameters still answers 0 for Delay, so that case needs no check for
    // null. Duration has no such fallback and gives a null value.
    EXPECT_EQ(bare.GetValue("Delay"), QVariant(0));
    EXPECT_TRUE(bare.GetValue("Duration").isNull());
}

