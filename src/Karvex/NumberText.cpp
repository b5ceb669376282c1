/*
 * Converts numbers and variants to text and back without regard to the locale. Writing takes
 * decimal digits and a point position from DecimalDigits15 and picks fixed or scientific form;
 * reading goes through ParseInvariant, whose failure becomes either an exception or the caller's
 * default.
 */
#include "Karvex/NumberText.h"

#include "Karvex/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Fixed form up to 15 digits before the point and down to 1E-4, as the
// general format of the stored files has always had it.
constexpr int kMaxFixedPointPos = 15;
// PointPos counts the digits before the point: 0.0001 has digit "1" at -3 and stays fixed, while
// 0.00001 at -4 becomes "1E-5".
constexpr int kMinFixedPointPos = -3;

QString ScientificText(const TDecimalDigits& d)
{
    QString text = QString::fromLatin1(d.Digits.data(), 1);
    if (d.Digits.size() > 1)
        text += QLatin1Char('.') + QString::fromLatin1(d.Digits.data() + 1, qsizetype(d.Digits.size() - 1));
    // One digit stands before the point, so the exponent is one less than PointPos: 1E15 has
    // PointPos 16.
    return text + QLatin1Char('E') + QString::number(d.PointPos - 1);
}

QString FixedText(const TDecimalDigits& d)
{
    const QString digits = QString::fromLatin1(d.Digits.data(), qsizetype(d.Digits.size()));
    // For the digits "125", PointPos -1 gives "0.0125", 1 gives "1.25" and 5 gives "12500".
    if (d.PointPos <= 0)
        return QStringLiteral("0.") + QString(-d.PointPos, '0') + digits;
    if (d.PointPos >= digits.size())
        return digits + QString(d.PointPos - digits.size(), '0');
    return digits.left(d.PointPos) + QLatin1Char('.') + digits.mid(d.PointPos);
}

std::optional<double> ParseInvariant(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // std::from_chars takes no leading plus, so it is skipped here; "+-5" must then be refused by
    // hand.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-')
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole text must be used up, so "12px" fails, as does a number out of the range of
    // double.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

bool IsVariantNull(const QVariant& value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

void ClearVariantValue(QVariant& value)
{
    value = QVariant();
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
        // Spelled out because QVariant::toString would give lower-case "true" and "false".
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString FloatToTextInvariant(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const TDecimalDigits d = DecimalDigits15(value);
    // Returning before the sign is added makes negative zero "0" as well.
    if (d.IsZero())
        return QStringLiteral("0");
    const bool fixed = d.PointPos <= kMaxFixedPointPos && d.PointPos >= kMinFixedPointPos;
    const QString text = fixed ? FixedText(d) : ScientificText(d);
    return d.Negative ? QLatin1Char('-') + text : text;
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
    // NaN must be caught first, since std::clamp would pass it through; infinities end at the
    // limits.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, -MaxGeometryValue, MaxGeometryValue);
}
