/*
 * Checks how TVellDispatcherControl hands a message to the listeners registered for its class. The
 * fixture's recorder logs calls as strings, and a hook inside its first listener lets a test
 * change, release or free the control in the middle of a delivery. The counted messages share one
 * global tally that teardown expects back at zero, so the fixture's tests check message ownership
 * as well as call order. The closing test needs no control and checks what message objects keep of
 * their constructor arguments.
 */
#include "model/components/core/UVellDispatcherControl.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Counts message objects alive, to see that the dispatcher frees every one.
int GLiveMessages = 0;

// A copy would run the destructor without having passed through this constructor and push the
// tally below zero, so teardown notices copies as well as leaks.
class TCountedMessage : public TVellComBoundsChangeMessage {
public:
    TCountedMessage() { ++GLiveMessages; }
    ~TCountedMessage() override { --GLiveMessages; }
};

// Adds nothing but a typeid of its own, which is what separates a lookup by exact class from one
// that follows inheritance.
class TCountedChild : public TCountedMessage {};

class TRecorder {
public:
    QStringList Calls;
    // Empty unless a test sets it. It runs as the last step of OnFirst, after which the listener
    // touches neither message nor sender, so it may destroy the control.
    std::function<void()> During;

    void OnFirst(TVellCustomMessage& message)
    {
        Calls << "first";
        LastSender = message.Sender();
        if (During)
            During();
    }
    void OnSecond(TVellCustomMessage&) { Calls << "second"; }
    void OnThrow(TVellCustomMessage&) { throw std::runtime_error("listener failed"); }

    // Compared by address, never dereferenced: after the test that frees the control it still
    // holds the old address.
    TVellDispatcherControl* LastSender = nullptr;
};

class DispatcherTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so the controls local to the body are gone by then
    // and a message kept by one of them would have been destroyed too.
    void TearDown() override { EXPECT_EQ(GLiveMessages, 0) << "a message was not freed"; }

    void Dispatch(TVellDispatcherControl& control, bool autoEnable = true)
    {
        control.DispatchEvent(std::make_unique<TCountedMessage>(), autoEnable);
    }

    TRecorder recorder;
    // An event pairs an object with one of its methods. Two events built from the same pair count
    // as equal, which the tests use to add a duplicate and to remove a listener through a newly
    // built event.
    TVellCustomMessageEvent first{&recorder, &TRecorder::OnFirst};
    TVellCustomMessageEvent second{&recorder, &TRecorder::OnSecond};
};

TEST_F(DispatcherTest, DeliversToListenersOfTheExactClassInOrder)
{
    TVellDispatcherControl control;
    control.AddEventListener<TCountedMessage>(first);
    control.AddEventListener<TCountedMessage>(second);
    // Equal to the first registration, though a different object, so it is ignored: the log below
    // shows "first" once, not twice.
    control.AddEventListener<TCountedMessage>(TVellCustomMessageEvent(&recorder, &TRecorder::OnFirst));
    Dispatch(control);
    EXPECT_EQ(recorder.Calls, (QStringList{"first", "second"}));
    EXPECT_EQ(recorder.LastSender, &control);

    // Neither a subclass nor an unrelated class reaches these listeners.
    recorder.Calls.clear();
    control.DispatchEvent(std::make_unique<TCountedChild>());
    control.DispatchEvent(std::make_unique<TVellComZOrderChangedMessage>(3));
    control.DispatchEvent(nullptr);
    EXPECT_TRUE(recorder.Calls.isEmpty());
}

TEST_F(DispatcherTest, RemovingTheLastListenerDropsTheClassEntry)
{
    TVellDispatcherControl control;
    control.AddEventListener<TCountedMessage>(first);
    control.AddEventListener<TCountedMessage>(second);
    control.RemoveEventListener<TCountedMessage>(TVellCustomMessageEvent(&recorder, &TRecorder::OnFirst));
    control.RemoveEventListener<TCountedMessage>(first); // absent: nothing happens
    // One listener is left at this point, so the class entry has to survive; it goes only with the
    // second removal.
    EXPECT_TRUE(control.HasListeners(typeid(TCountedMessage)));
    control.RemoveEventListener<TCountedMessage>(second);
    EXPECT_FALSE(control.HasListeners(typeid(TCountedMessage)));
    control.AddEventListener<TCountedMessage>(second);
    Dispatch(control);
    EXPECT_EQ(recorder.Calls, QStringList{"second"});
}

TEST_F(DispatcherTest, DisabledClassSwallowsAMessage)
{
    TVellDispatcherControl control;
    control.AddEventListener<TCountedMessage>(first);

    control.DisabledExecuteBy<TCountedMessage>();
    // Without automatic enabling the flag outlives the swallowed message, and the next dispatch is
    // swallowed as well.
    Dispatch(control, false);
    EXPECT_TRUE(recorder.Calls.isEmpty());
    EXPECT_TRUE(control.IsExecuteDisabled(typeid(TCountedMessage)));

    // With automatic re-enabling the swallowed message consumes the flag.
    Dispatch(control, true);
    EXPECT_TRUE(recorder.Calls.isEmpty());
    EXPECT_FALSE(control.IsExecuteDisabled(typeid(TCountedMessage)));
    Dispatch(control);
    EXPECT_EQ(recorder.Calls, QStringList{"first"});

    control.DisabledExecuteBy<TCountedMessage>();
    control.EnabledExecuteBy<TCountedMessage>();
    Dispatch(control);
    // One call comes from the dispatch before and one from this one: enabling by hand cleared the
    // flag, so nothing was swallowed.
    EXPECT_EQ(recorder.Calls.size(), 2);
}

// Automatic enabling consumes the flag only when there are listeners to withhold the message from;
// here the class has none.
TEST_F(DispatcherTest, WithoutListenersTheDisabledFlagStays)
{
    TVellDispatcherControl control;
    control.DisabledExecuteBy<TCountedMessage>();
    Dispatch(control, true);
    EXPECT_TRUE(control.IsExecuteDisabled(typeid(TCountedMessage)));
}

TEST_F(DispatcherTest, ListenersChangedDuringDeliveryTakeEffectNextTime)
{
    TVellDispatcherControl control;
    // Bound to the throwing method on purpose: if the running delivery picked it up, the test
    // would end in an exception instead of passing quietly.
    TVellCustomMessageEvent late(&recorder, &TRecorder::OnThrow);
    recorder.During = [&] {
        control.RemoveEventListener<TCountedMessage>(second);
        control.AddEventListener<TCountedMessage>(late);
    };
    control.AddEventListener<TCountedMessage>(first);
    control.AddEventListener<TCountedMessage>(second);
    Dispatch(control);
    // The removed one is still called this time, the added one is not.
    EXPECT_EQ(recorder.Calls, (QStringList{"first", "second"}));
}

TEST_F(DispatcherTest, AListenerThatThrowsStopsDeliveryAndTheMessageIsFreed)
{
    TVellDispatcherControl control;
    control.AddEventListener<TCountedMessage>(TVellCustomMessageEvent(&recorder, &TRecorder::OnThrow));
    control.AddEventListener<TCountedMessage>(second);
    // The exception reaches the caller of DispatchEvent, the second listener is skipped, and
    // teardown confirms that the message was freed during unwinding.
    EXPECT_THROW(Dispatch(control), std::runtime_error);
    EXPECT_TRUE(recorder.Calls.isEmpty());
}

TEST_F(DispatcherTest, AListenerThatFreesTheControlEndsDelivery)
{
    Rtl::TManualClockScope clock;
    auto parent = std::make_unique<TVellDispatcherControl>();
    auto& control = parent->Add<TVellDispatcherControl>();
    control.AddEventListener<TCountedMessage>(first);
    control.AddEventListener<TCountedMessage>(second);

    // Takes away the control whose DispatchEvent is still on the stack. Delivery must then stop
    // without reaching the second listener, and the reference is not used again.
    recorder.During = [&] { parent->RemoveObject(&control); };
    Dispatch(control);
    EXPECT_EQ(recorder.Calls, QStringList{"first"});
}

TEST_F(DispatcherTest, AListenerThatReleasesTheControlEndsDeliveryAndLeavesTheFlag)
{
    Rtl::TManualClockScope clock;
    TVellDispatcherControl parent;
    auto& control = parent.Add<TVellDispatcherControl>();
    control.AddEventListener<TCountedMessage>(first);
    control.AddEventListener<TCountedMessage>(second);
    // The flag is set after the release but within a delivery that enables automatically. A
    // delivery that ran to its normal end would clear it; one cut short has to leave it set.
    recorder.During = [&] {
        control.Release();
        control.DisabledExecuteBy<TCountedMessage>();
    };
    Dispatch(control, true);
    EXPECT_EQ(recorder.Calls, QStringList{"first"});
    EXPECT_TRUE(control.IsExecuteDisabled(typeid(TCountedMessage)));
}

// A control on its way out delivers nothing (the free notifications run
// before the control's members go).
TEST_F(DispatcherTest, ADyingControlDeliversNothing)
{
    auto control = std::make_unique<TVellDispatcherControl>();
    control->AddEventListener<TCountedMessage>(first);
    // The unique_ptr already reads as null while reset() runs the destructor, so the notification
    // needs this plain pointer to reach the control.
    TVellDispatcherControl* raw = control.get();
    raw->AddFreeNotify([&](Rtl::TFreeNotifier*) { raw->DispatchEvent(std::make_unique<TCountedMessage>()); });
    control.reset();
    EXPECT_TRUE(recorder.Calls.isEmpty());
}

TEST(ComMessages, CarryTheirArgumentsUnchanged)
{
    TVellComPropertyChangeMessage change(QStringLiteral("Width"), 12.5, nullptr, true);
    EXPECT_EQ(change.PropName(), "Width");
    EXPECT_EQ(change.PropValue().toDouble(), 12.5);
    EXPECT_TRUE(change.IsForceApply());
    TVellCreateComsFromXMLMessage created(QStringLiteral("<control/>"), TCreateComFromXMLZOrderMode::zmAuto,
                                          QPointF(3, 4));
    EXPECT_EQ(created.Point(), QPointF(3, 4));
    EXPECT_EQ(created.ZorderMode(), TCreateComFromXMLZOrderMode::zmAuto);
    QStringList ids{QStringLiteral("a")};
    TVellComRemovedMessage removed(ids);
    // Emptying the source afterwards shows that the message holds a list of its own; the fit
    // parameters below are checked the same way.
    ids.clear();
    EXPECT_EQ(removed.ComRepeatIDList(), QStringList{"a"});
    TAutoFitParams params;
    params.ImageCategory = QStringLiteral("people");
    TVellAutoFitMessage fit(nullptr, params);
    params.ImageCategory.clear();
    EXPECT_EQ(fit.AutoFitParams().ImageCategory, "people");
}

} // namespace
