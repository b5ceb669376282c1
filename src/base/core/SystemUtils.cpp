/*
 * Failed checks become exceptions here, and deferred calls are handed to the scheduler.
 */
#include "base/core/SystemUtils.h"

#include "platform/rtl/TScheduler.h"

namespace {

// The line is that of the check in this file, not of the caller, so the message alone must tell
// which condition failed.
[[noreturn]] void RaiseAssertion(const QString& message, int line)
{
    throw EAssertionFailed(QStringLiteral("%1 (Karvex/SystemUtils.cpp, line %2)").arg(message).arg(line));
}

} // namespace

void AssertCondition(bool condition, const QString& message)
{
    if (!condition)
        RaiseAssertion(message, __LINE__);
}

void AssertArgument(bool condition, const QString& message)
{
    if (!condition)
        RaiseAssertion(message, __LINE__);
}

void RaiseUnknownError()
{
    throw EPlainError(QStringLiteral("UnKnown Error."));
}

void CallByTimeOut(int delayMs, std::function<void()> procedure, const Rtl::TFreeNotifier* owner)
{
    if (!procedure)
        return;
    // A negative delay counts as 0, and owner is not looked at on this path.
    if (delayMs <= 0) {
        procedure();
        return;
    }
    Rtl::TScheduler::Instance().CallLater(delayMs, std::move(procedure), owner);
}
