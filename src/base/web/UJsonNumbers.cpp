/*
 * Turns reply values into integers checked against the caller's range, so that a value of another
 * kind, an unreadable text and a number out of range all end as the same empty result.
 */
#include "base/web/UJsonNumbers.h"

std::optional<qint64> TJsonNumbers::In(const TJsonReply& value, qint64 lo, qint64 hi)
{
    std::optional<qint64> number;
    if (value.IsInteger()) {
        number = value.AsInteger();
    } else if (value.IsString()) {
        bool ok = false;
        // Blanks around the text are allowed; "12x" or a number too large for 64 bits leaves ok
        // false.
        const qint64 parsed = value.AsString().trimmed().toLongLong(&ok);
        if (ok)
            number = parsed;
    }
    if (!number || *number < lo || *number > hi)
        return std::nullopt;
    return number;
}

bool TJsonNumbers::AbsentOrIn(const TJsonReply& object, const QString& name, qint64 lo, qint64 hi)
{
    const TJsonReply value = object.Member(name);
    return value.IsNull() || In(value, lo, hi).has_value();
}
