/*
 * Turns doubles and variants into text with "." as decimal separator and reads such text back.
 * Writing takes the digits and point position from DecimalDigits15, picks fixed or exponent form
 * by that position and fills the buffer inside a TFloatText. Reading trims the text and hands its
 * bytes to one parser, which the raising and the defaulting reader share, so both accept the same
 * texts.
 */
#include "base/core/NumberText.h"

#include "base/core/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

std::optional<double> ParseInvariantBytes(const char* begin, const char* end)
{
    // std::from_chars takes a minus but no plus, so one plus is skipped here; without the second
    // test "+-5" would pass as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-')
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // The end test refuses leftovers, as in "1.5x", where parsing stops at the x; a number too
    // large for a double, such as "1E999", fails through ec.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

namespace {

// Fixed form up to 15 digits before the point and down to 1E-4, as the
// general format of the stored files has always had it.
constexpr int kMaxFixedPointPos = 15;
// 0.0001 has the digit 1 and PointPos -3, so it is still written out; 0.00001 has -4 and becomes
// "1E-5".
constexpr int kMinFixedPointPos = -3;

// Add checks no bounds, so what is added in total must fit Data.
class TTextBuilder {
public:
    explicit TTextBuilder(TFloatText& text) : FText(text) {}
    void Add(char c) { FText.Data[FText.Size++] = c; }
    void Add(const char* chars, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Add(chars[i]);
    }
    void AddZeros(int count)
    {
        for (int i = 0; i < count; ++i)
            Add('0');
    }

private:
    TFloatText& FText;
};

void AddScientific(TTextBuilder& out, const TDecimalDigits& d)
{
    out.Add(d.Digits[0]);
    if (d.Digits.size() > 1) {
        out.Add('.');
        out.Add(d.Digits.data() + 1, d.Digits.size() - 1);
    }
    out.Add('E');
    char exponent[8];
    // The exponent counts from the first digit, hence the - 1: digits "15" with PointPos 21 give
    // "1.5E20".
    const auto end = std::to_chars(exponent, exponent + sizeof(exponent), d.PointPos - 1).ptr;
    out.Add(exponent, size_t(end - exponent));
}

// Digits "15" give "0.015" with PointPos -1, "150" with 3 and "1.5" with 1.
void AddFixed(TTextBuilder& out, const TDecimalDigits& d)
{
    const int count = int(d.Digits.size());
    if (d.PointPos <= 0) {
        out.Add("0.", 2);
        out.AddZeros(-d.PointPos);
        out.Add(d.Digits.data(), d.Digits.size());
    } else if (d.PointPos >= count) {
        out.Add(d.Digits.data(), d.Digits.size());
        out.AddZeros(d.PointPos - count);
    } else {
        out.Add(d.Digits.data(), size_t(d.PointPos));
        out.Add('.');
        out.Add(d.Digits.data() + d.PointPos, size_t(count - d.PointPos));
    }
}

std::optional<double> ParseInvariant(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    return ParseInvariantBytes(bytes.constData(), bytes.constData() + bytes.size());
}

} // namespace

bool IsVariantNull(const QVariant& value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

QString VariantToText(const QVariant& value)
{
    if (IsVariantNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToTextInvariant(value.toDouble());
    case QMetaType::Bool:
        // QVariant::toString() would give "true" and "false" in lower case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

TFloatText FloatTextInvariant(double value)
{
    TFloatText text;
    TTextBuilder out(text);
    if (std::isnan(value)) {
        out.Add("NAN", 3);
    } else if (std::isinf(value)) {
        if (value < 0)
            out.Add('-');
        out.Add("INF", 3);
    } else if (const TDecimalDigits d = DecimalDigits15(value); d.IsZero()) {
        // Negative is not looked at here, so -0.0 gives "0".
        out.Add('0');
    } else {
        if (d.Negative)
            out.Add('-');
        if (d.PointPos <= kMaxFixedPointPos && d.PointPos >= kMinFixedPointPos)
            AddFixed(out, d);
        else
            AddScientific(out, d);
    }
    return text;
}

QString FloatToTextInvariant(double value)
{
    const TFloatText text = FloatTextInvariant(value);
    return QString::fromLatin1(text.Data, text.Size);
}

double TextToFloatInvariant(const QString& text)
{
    const auto value = ParseInvariant(text);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *value;
}

double TextToFloatDefInvariant(const QString& text, double defaultValue)
{
    return ParseInvariant(text).value_or(defaultValue);
}

double ClampGeometryValue(double value, double fallback)
{
    // Has to come before the clamp, since std::clamp hands a NaN back unchanged.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, -MaxGeometryValue, MaxGeometryValue);
}
