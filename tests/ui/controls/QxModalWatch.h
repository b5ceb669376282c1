#pragma once
// Acting on a modal dialog that shows some time after the call that leads to
// it: after a reply from the service, or from inside an event loop the code
// under test runs itself. Such a loop turns as fast as it can, so a budget of
// loop turns is no measure of time there; this watch counts milliseconds.
//
// The watch lives as long as the test that set it. When no dialog shows in
// time the test fails with a message, and a dialog that shows later in the
// same test is rejected, so that its exec() returns and the test ends
// instead of hanging. A watch for one kind of dialog leaves others alone
// until its time is up, then closes them too: a dialog nobody answers must
// not keep the test waiting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace QxComsTest {

namespace ModalWatchDetail {

struct TWatch {
    std::function<void(QDialog*)> Action;
    // Which dialogs are the watch's own; empty: any.
    std::function<bool(QDialog*)> Wants;
    QDeadlineTimer Deadline;
    int TimeoutMs = 0;
    const ::testing::TestInfo* Test = nullptr;
    bool Late = false;
    // When the dialog was first seen shown but not yet active.
    QPointer<QDialog> Seen;
    QDeadlineTimer ActivationGrace;
};

// Activation comes through the window system a little after the dialog
// shows; keys typed before it would find no focused control. A dialog that
// never becomes active is acted on after this grace.
constexpr int ActivationGraceMs = 1000;
constexpr int PollMs = 5;

// Closes the dialog whatever it would say to a close: a dialog that asks
// before it goes would otherwise stay open.
inline void ForceClose(QDialog* dialog)
{
    dialog->QDialog::done(QDialog::Rejected);
}

inline void Poll(std::shared_ptr<TWatch> watch)
{
    QTimer::singleShot(PollMs, [watch] {
        // The test that set the watch is over: a later test is none of its business.
        if (::testing::UnitTest::GetInstance()->current_test_info() != watch->Test)
            return;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && watch->Late) {
            ForceClose(dialog);
            return;
        }
        if (dialog && watch->Wants && !watch->Wants(dialog))
            dialog = nullptr;
        if (dialog && dialog->isVisible()) {
            if (watch->Seen != dialog) {
                watch->Seen = dialog;
                watch->ActivationGrace = QDeadlineTimer(ActivationGraceMs);
            }
            if (QApplication::activeWindow() == dialog || watch->ActivationGrace.hasExpired()) {
                watch->Action(dialog);
                return;
            }
        } else if (!watch->Late && watch->Deadline.hasExpired()) {
            ADD_FAILURE() << (watch->Wants ? "no modal dialog of the kind awaited" : "no modal dialog")
                          << " showed within " << watch->TimeoutMs << " ms";
            watch->Late = true;
        }
        Poll(watch);
    });
}

} // namespace ModalWatchDetail

// The bound for a dialog that the call opens at once: it only keeps a test
// from hanging when none shows, so it leaves room for a loaded machine
// running the sanitizers.
constexpr int OpensAtOnceMs = 10000;

// Runs action on the modal dialog once it is shown and active; call it
// before the call that shows the dialog.
inline void WhenModalShownWithin(int timeoutMs, std::function<void(QDialog*)> action,
                                 std::function<bool(QDialog*)> wants = {})
{
    auto watch = std::make_shared<ModalWatchDetail::TWatch>();
    watch->Action = std::move(action);
    watch->Wants = std::move(wants);
    watch->Deadline = QDeadlineTimer(timeoutMs);
    watch->TimeoutMs = timeoutMs;
    watch->Test = ::testing::UnitTest::GetInstance()->current_test_info();
    ModalWatchDetail::Poll(std::move(watch));
}

// Answers the modal dialog of type T once it shows, as a user would: the
// action reads what it shows and answers with a click or a key. A dialog
// still open after the action fails the test and is closed, so that the
// call that showed it returns.
template <class T>
void AnswerModal(std::function<void(T&)> action, int timeoutMs = OpensAtOnceMs)
{
    WhenModalShownWithin(
        timeoutMs,
        [action = std::move(action)](QDialog* dialog) {
            QPointer<QDialog> shown(dialog);
            action(*dynamic_cast<T*>(dialog));
            if (shown && shown->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open after its answer: " << shown->metaObject()->className();
                ModalWatchDetail::ForceClose(shown);
            }
        },
        [](QDialog* dialog) { return dynamic_cast<T*>(dialog) != nullptr; });
}

} // namespace QxComsTest
