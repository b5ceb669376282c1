/*
 * Tests the property values a component takes on while the pointer is over it or pressing it. A
 * state is keyed by property name and state type. The list is edited through UpdateItem, and
 * running follows a fixed order: SaveStateOldValues records the normal values, ApplyState writes
 * the state's values, and RestoreState or RestoreAllStates puts the recorded ones back.
 */
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

using namespace ComTest;

namespace {

// Builds a state that belongs to no list; the caller owns it.
std::unique_ptr<TVellComState> State(const QString& prop, const QString& type, const QVariant& value, bool checked)
{
    auto state = std::make_unique<TVellComState>(prop, type);
    state->SetValue(value);
    state->SetIsChecked(checked);
    return state;
}

class ComStateTest : public ::testing::Test {
protected:
    // The temporary state dies at the end of the statement, which works because UpdateItem stores
    // a copy. With checked = false the call removes the entry instead.
    void SetState(const QString& prop, const QString& type, const QVariant& value, bool checked = true)
    {
        com->States().UpdateItem(State(prop, type, value, checked).get());
    }

    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
};

TEST_F(ComStateTest, UpdateItemAddsReplacesInPlaceAndRemoves)
{
    TVellComStateList& states = com->States();
    SetState("Text", StateMouseOver, "hover");
    SetState("Width", StateMouseOver, 80);
    SetState("Text", StateMouseDown, "down");
    SetState("Text", StateMouseOver, "hover 2");
    // Four calls give three entries, because the last has the same property and type as the first.
    // It replaces that entry at index 0, so the order is kept.
    ASSERT_EQ(states.Count(), 3);
    EXPECT_EQ(states.Item(0)->Value(), "hover 2");
    EXPECT_EQ(states.Item(0)->StateType(), StateMouseOver);

    // Unchecking removes that property and type only.
    SetState("Text", StateMouseOver, QVariant(), false);
    EXPECT_EQ(states.FindItem("Text", StateMouseOver), nullptr);
    ASSERT_NE(states.FindItem("Text", StateMouseDown), nullptr);
    EXPECT_TRUE(states.ExistItem("Text"));
    EXPECT_FALSE(states.ExistItem("Height"));

    // The caller keeps its state object; the list holds a copy.
    auto source = State("Height", StateMouseDown, 5, true);
    states.UpdateItem(source.get());
    EXPECT_NE(states.FindItem("Height", StateMouseDown), source.get());

    states.RemoveItem("Width", StateMouseOver);
    // Three entries, less the unchecked one, plus Height, less Width, leaves two.
    EXPECT_EQ(states.Count(), 2);
}

TEST_F(ComStateTest, UpdateItemNeedsAComponentAndAState)
{
    // A list without a component. The check comes when it is used, not when it is built.
    TVellComStateList orphan(nullptr);
    auto state = State("Text", StateMouseOver, "x", true);
    try {
        orphan.UpdateItem(state.get());
        // Reached when nothing was thrown, so a missing exception fails the test.
        FAIL();
    } catch (const EKarvexError& e) {
        EXPECT_EQ(e.Message(), "Acom must be a TVellComponent type.");
    }
    try {
        com->States().UpdateItem(nullptr);
        FAIL();
    } catch (const EKarvexError& e) {
        EXPECT_EQ(e.Message(), "AState can not be nil.");
    }
}

TEST_F(ComStateTest, ApplyAndRestoreFollowThePointer)
{
    com->SetText("normal");
    com->SetWidth(100);
    SetState("Text", StateMouseOver, "hover");
    SetState("Width", StateMouseOver, 120);
    SetState("Text", StateMouseDown, "pressed");
    SetState("Height", StateMouseDown, 99, false); // unchecked: removed, never applied

    // Must come before the first ApplyState, or the values recorded as old would already be the
    // hover ones.
    com->SaveStateOldValues(); // entering run mode
    EXPECT_EQ(com->States().FindItem("Text", StateMouseOver)->OldValue(), "normal");

    com->ApplyState(StateMouseOver);
    EXPECT_TRUE(com->IsInState());
    EXPECT_EQ(com->Text(), "hover");
    EXPECT_EQ(com->Width(), 120);

    // Pressing happens while the hover values are still applied. The old value is not taken again
    // here, so the release below gives back "normal" and not "hover".
    com->ApplyState(StateMouseDown);
    EXPECT_EQ(com->Text(), "pressed");

    // Release: the pressed values go back, then the hover ones come again.
    com->RestoreState(StateMouseDown);
    EXPECT_EQ(com->Text(), "normal");
    EXPECT_FALSE(com->IsInState());
    com->ApplyState(StateMouseOver);
    EXPECT_EQ(com->Text(), "hover");

    // Also brings back the width, 120 while hovering, to the recorded 100.
    com->RestoreAllStates(); // leaving run mode
    EXPECT_EQ(com->Text(), "normal");
    EXPECT_EQ(com->Width(), 100);
    EXPECT_FALSE(layer.ValueFromInspector);
}

TEST_F(ComStateTest, NothingIsAppliedWhileContentPanelDataLoads)
{
    com->SetText("normal");
    SetState("Text", StateMouseOver, "hover");
    com->SaveStateOldValues();
    layer.LoadingContentPanelData = true;
    com->ApplyState(StateMouseOver);
    EXPECT_EQ(com->Text(), "normal");
    EXPECT_FALSE(com->IsInState());
}

TEST_F(ComStateTest, AllStatesChecked)
{
    // An empty list does not count as all checked.
    EXPECT_FALSE(com->AllStatesChecked());
    SetState("Text", StateMouseOver, "hover");
    EXPECT_TRUE(com->AllStatesChecked());
    // Add stores the state as it is, whereas UpdateItem would drop an unchecked one, so this is
    // how an unchecked entry gets into the list.
    com->States().Add(State("Width", StateMouseDown, 1, false));
    EXPECT_FALSE(com->AllStatesChecked());
}

TEST_F(ComStateTest, CompositeKindsKeepButNeverApplyStates)
{
    auto* composite = TestSupport::CreateCom<TTestComposite>(root.get(), "IconBar", &layer, -1);
    composite->SetWidth(100);
    composite->States().UpdateItem(State("Width", StateMouseOver, 150, true).get());
    composite->SaveStateOldValues();
    composite->ApplyState(StateMouseOver);
    EXPECT_EQ(composite->Width(), 100);
    EXPECT_EQ(composite->States().Count(), 1);
    // Saving is skipped as well as applying: the state stays in the list, but no old value is
    // recorded for it.
    EXPECT_FALSE(composite->States().Item(0)->OldValue().isValid());
}

TEST_F(ComStateTest, TheBaseOffersHoverAndPress)
{
    ASSERT_EQ(com->StatesSupported().size(), 2u);
    EXPECT_EQ(com->StatesSupported()[0].StateType, "state_mouseOver");
    EXPECT_EQ(com->StatesSupported()[1].StateType, "state_mouseDown");
}

} // namespace
