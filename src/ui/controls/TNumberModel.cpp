/*
 * Turns typed text into a number text within the optional range. Verify picks the reader for the
 * number type, falls back to the last accepted text and then to the default when parsing fails,
 * and stores the result before telling the listener.
 */
#include "ui/controls/TNumberModel.h"

#include "base/core/NumberText.h"

#include <cmath>

bool TryReadInteger(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok);
    if (ok)
        value = parsed;
    return ok;
}

bool TryReadFloat(const QString& text, double& value)
{
    // NaN serves as the default that marks a failed parse; infinities are refused as well, so
    // value changes only for a finite number.
    const double parsed = TextToFloatDefInvariant(text, std::nan(""));
    if (std::isnan(parsed) || std::isinf(parsed))
        return false;
    value = parsed;
    return true;
}

int TNumberModel::Value() const
{
    int value = 0;
    // A failed read leaves value untouched, so the second attempt starts clean.
    if (TryReadInteger(FText, value) || TryReadInteger(FOldText, value))
        return value;
    return FDefaultValue;
}

QString TNumberModel::VerifyInteger(const QString& text, bool& valid) const
{
    int n = 0;
    if (!TryReadInteger(text, n) && !TryReadInteger(FOldText, n))
        n = FDefaultValue;
    // With a range of 0 to 100, "150" becomes "100" and valid turns false. The fallback values
    // pass through the same limits.
    if (HasRange() && n < FMinValue) {
        n = FMinValue;
        valid = false;
    } else if (HasRange() && n > FMaxValue) {
        n = FMaxValue;
        valid = false;
    }
    return QString::number(n);
}

QString TNumberModel::VerifyFloat(const QString& text, bool& valid) const
{
    double x = 0;
    if (!TryReadFloat(text, x) && !TryReadFloat(FOldText, x))
        x = FDefaultValue;
    if (HasRange() && x < FMinValue) {
        x = FMinValue;
        valid = false;
    } else if (HasRange() && x > FMaxValue) {
        x = FMaxValue;
        valid = false;
    }
    return FloatToTextInvariant(x);
}

bool TNumberModel::Verify(const QString& text)
{
    bool valid = true;
    if (!text.isEmpty()) {
        // Seeds the memory, so that the fallback below has a number to parse.
        if (FOldText.isEmpty()) {
            FOldText = QString::number(FDefaultValue);
            valid = false;
        }
        FText = FNumberType == TNumberValueType::Integer ? VerifyInteger(text, valid) : VerifyFloat(text, valid);
        // A clamped result isn't remembered, so FOldText keeps the earlier accepted text.
        if (valid)
            FOldText = FText;
    } else if (!FIsAllowEmpty) {
        FText = QString::number(FDefaultValue);
        valid = false;
    }
    if (FOnVerify)
        FOnVerify(this, valid);
    return valid;
}
