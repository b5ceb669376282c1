#pragma once
// Decimal digits of a double and the pattern formatting built on them.
#include <QString>
#include <string>

// value = (Negative ? -1 : 1) * 0.Digits * 10^PointPos. Digits has no
// trailing zeros; zero has no digits.
struct TDecimalDigits {
    bool Negative = false;
    std::string Digits;
    int PointPos = 0;

    bool IsZero() const { return Digits.empty(); }
    // Keeps count leading digits, rounding half away from zero.
    void RoundToDigits(int count);
};

// The 15 significant decimal digits of a finite value.
TDecimalDigits DecimalDigits15(double value);

// Pattern formatting: sections "pos;neg;zero", "0" and "#" digit places, "."
// decimal point (left out when no fraction digit follows), "," thousands,
// "E+00"/"E-00" exponent, '...' and "..." literal text; digits are rounded
// half away from zero. An empty pattern formats as FloatToTextInvariant, and
// NaN and infinities too.
QString FormatFloatInvariant(const QString& pattern, double value);
