#pragma once
// Locale-independent number texts: everything here writes and reads "."
// as decimal separator, whatever the user's locale, so stored numbers travel
// between machines.
#include "base/core/FloatFormat.h"

#include <QString>
#include <QVariant>

#include <optional>

// Null is the invalid (default-constructed) QVariant; a QVariant holding
// nullptr counts as Null too.
bool IsVariantNull(const QVariant& value);
// Floats as FloatToTextInvariant, Booleans as "True"/"False", Null as "",
// everything else as QVariant::toString().
QString VariantToText(const QVariant& value);

// General form with 15 significant digits: trailing zeros dropped, exponent
// form ("1E20", "1.5E-7") only when the decimal exponent is >= 15 or < -4.
// A float argument is widened first, so 0.1f gives "0.100000001490116".
// NaN and infinities give "NAN", "INF", "-INF".
QString FloatToTextInvariant(double value);

// The same text in a buffer of its own, for writers that only pass it on.
struct TFloatText {
    // Sign, 15 digits, point and up to three zeros, or an exponent: 22 at most.
    char Data[32] = {};
    int Size = 0;
};
TFloatText FloatTextInvariant(double value);
// Blanks around the number are allowed; anything else raises EConvertError.
double TextToFloatInvariant(const QString& text);
double TextToFloatDefInvariant(const QString& text, double defaultValue);
// The number the bytes hold as the readers above read a text, the blanks
// around it already taken off: a plus sign but no plus before a minus, the
// whole run one number; nothing otherwise.
std::optional<double> ParseInvariantBytes(const char* begin, const char* end);

// Numbers from text that become geometry or integers stay within this range:
// far beyond any page, and small enough that sums of a few of them and their
// conversions to int or float are defined.
constexpr double MaxGeometryValue = 1e8;
// NaN gives fallback; infinities and larger values are clamped to the range.
double ClampGeometryValue(double value, double fallback = 0);
