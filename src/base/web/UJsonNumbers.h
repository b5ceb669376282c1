#pragma once
// Numbers of a reply that the program acts on: identities, versions, counts,
// sizes and times. A value beyond what its field may hold makes the reply
// unreadable; falling back to a default instead would act on a number the
// service never sent (a user 0, a version 0, a size unknown).
#include "base/web/TJsonReply.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class TJsonNumbers {
public:
    // The integer the value holds (a number without fraction, or a text
    // holding one) when it lies in [lo, hi]; none otherwise, for a missing
    // value too.
    static std::optional<qint64> In(const TJsonReply& value, qint64 lo, qint64 hi);
    // Whether the object's member is missing or null, or holds such an
    // integer: what a reader may take for an optional number.
    static bool AbsentOrIn(const TJsonReply& object, const QString& name, qint64 lo, qint64 hi);
};
