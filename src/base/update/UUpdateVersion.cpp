/*
 * Splits a text at its dots and stores exactly three all-digit parts, major number first, in the
 * order in which the defaulted comparison reads them.
 */
#include "base/update/UUpdateVersion.h"

#include <QStringList>

#include <algorithm>

std::optional<TUpdateVersion> TUpdateVersion::Parse(const QString& text)
{
    // Empty parts are kept, so "3..1" also gives three and is refused by the digit check.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    TUpdateVersion version;
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts.at(i);
        // Digits only: no signs, blanks or letters ("3.x", " 3", "+3").
        if (part.isEmpty() || part.size() > 5 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        // At most five digits, so toInt cannot overflow.
        version.FParts[i] = part.toInt();
    }
    return version;
}
