#pragma once
// The lowest layer of helpers. Including this header gives all of them: text
// coding, number and geometry texts, files and digests, shell calls, plus the
// raise and assertion helpers and deferred calls declared here.
#include "base/core/Error.h"
#include "base/core/FileUtils.h"
#include "base/core/GeometryText.h"
#include "base/core/NumberText.h"
#include "base/core/ShellUtils.h"
#include "base/core/TextCoding.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Rtl {
class TFreeNotifier;
}

// Frees the object and then clears the variable.
template <class T>
void FreeAndNilObject(T*& object)
{
    delete object;
    object = nullptr;
}
template <class T>
void FreeAndNilObject(std::unique_ptr<T>& object)
{
    if (object) {
        object.get_deleter()(object.get());
        (void)object.release();
    }
}

// Raise EAssertionFailed with the message when the condition is false.
void AssertCondition(bool condition, const QString& message);
void AssertArgument(bool condition, const QString& message);

// EPlainError "UnKnown Error."
[[noreturn]] void RaiseUnknownError();

// Runs procedure on the main thread after delayMs; never when owner died
// first. A delay of 0 runs it at once, in the calling thread.
void CallByTimeOut(int delayMs, std::function<void()> procedure, const Rtl::TFreeNotifier* owner = nullptr);
