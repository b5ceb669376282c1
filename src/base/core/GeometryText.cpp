/*
 * Turns points, sizes and rectangles into text and back. Reading the bracketed forms goes through
 * ReadFloats or TextToInt, reading JSON through ParseJson, RectOf and SideOf. The two kinds of
 * reader treat bad input differently: the float readers answer with a default value, while the
 * integer point and the JSON readers raise EConvertError. Wherever a side is rounded,
 * RoundHalfEven does it, so bracketed text and JSON round alike.
 */
#include "base/core/GeometryText.h"

#include "base/core/Error.h"
#include "base/core/NestingLimits.h"
#include "base/core/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

#include <rapidjson/document.h>

namespace {

int TextToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The numbers between "(", "," and ")", or none when one of the first count
// is no number.
QList<double> ReadFloats(const QString& text, int count)
{
    // Brackets and commas split alike, so the brackets are not required: "1,2" reads as "(1,2)"
    // does.
    static const QRegularExpression separators(QStringLiteral("[(),]"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    QList<double> values;
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        // NaN marks "no number" here, because an ordinary default such as 0 could also be a real
        // coordinate.
        const double value = TextToFloatDefInvariant(part, qQNaN());
        if (std::isnan(value))
            return {};
        values.append(value);
        if (values.size() == count)
            return values;
    }
    // Too few numbers is an error as well: "(1,2,3)" with count 4 ends here, while "(1,2,3,4,5)"
    // has already returned at its fourth number.
    return {};
}

// Clamped first: a side from text may be any number, and the rectangle
// takes the difference of two sides.
int RoundHalfEven(double value)
{
    // nearbyint follows the floating-point rounding mode, by default to nearest with ties to even:
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(ClampGeometryValue(value)));
}

[[noreturn]] void FailRect(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid rectangle").arg(text));
}

rapidjson::Document ParseJson(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    rapidjson::Document document;
    // The depth is checked before parsing because RapidJSON's default parser recurses into each
    // nested array or object, so very deep text could exhaust the stack.
    if (JsonTooDeepAt(utf8.constData(), size_t(utf8.size())) >= 0)
        FailRect(text);
    document.Parse(utf8.constData(), size_t(utf8.size()));
    if (document.HasParseError())
        FailRect(text);
    return document;
}

// The side's integer, 0 when the key is missing; the first of repeated keys counts.
double SideOf(const rapidjson::Value& object, const char* key)
{
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (std::strcmp(it->name.GetString(), key) != 0)
            continue;
        // Only a number written as a 32-bit integer passes: 5 does, while 5.0, "5" and null do
        // not. The message quotes a string value itself, and the key for other kinds.
        if (!it->value.IsInt())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(QString::fromUtf8(it->value.IsString() ? it->value.GetString() : key)));
        return it->value.GetInt();
    }
    return 0;
}

QRectF RectOf(const rapidjson::Value& object, const QString& text)
{
    if (!object.IsObject())
        FailRect(text);
    // Built from two corners, so the width is right minus left and is negative when the sides are
    // swapped.
    return QRectF(QPointF(SideOf(object, "left"), SideOf(object, "top")),
                  QPointF(SideOf(object, "right"), SideOf(object, "bottom")));
}

} // namespace

QString SizeToText(const QSize& size)
{
    return QStringLiteral("(%1,%2)").arg(size.width()).arg(size.height());
}

QString PointFToText(const QPointF& point)
{
    return QLatin1Char('(') + FloatToTextInvariant(point.x()) + QLatin1Char(',') + FloatToTextInvariant(point.y())
        + QLatin1Char(')');
}

QPoint TextToPoint(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The cut may precede the length check: for text shorter than two characters mid gives an
    // empty result, and the test below throws.
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    const qsizetype comma = inner.indexOf(QLatin1Char(','));
    if (trimmed.size() < 2 || comma < 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid point").arg(text));
    // TextToInt trims each half, so "(3, 4)" gives 3 and 4. In "(1,2,3)" the second half is "2,3",
    // which it refuses.
    return QPoint(TextToInt(inner.left(comma)), TextToInt(inner.mid(comma + 1)));
}

QPointF TextToPointF(const QString& text)
{
    const QList<double> values = ReadFloats(text, 2);
    return values.isEmpty() ? QPointF(0, 0) : QPointF(values[0], values[1]);
}

QString RectToText(const QRect& rect)
{
    return QStringLiteral("(%1,%2,%3,%4)")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

QRect TextToRect(const QString& text)
{
    const QList<double> v = ReadFloats(text, 4);
    if (v.isEmpty())
        return QRect();
    // The sides are rounded before the subtraction, so the size fits the rounded edges: 1.5 and
    // 4.5 become 2 and 4, a width of 2 and not 3.
    const int left = RoundHalfEven(v[0]);
    const int top = RoundHalfEven(v[1]);
    return QRect(left, top, RoundHalfEven(v[2]) - left, RoundHalfEven(v[3]) - top);
}

QString RectFToJson(const QRectF& rect)
{
    return QStringLiteral("{\"left\":%1,\"top\":%2,\"right\":%3,\"bottom\":%4}")
        .arg(RoundHalfEven(rect.left()))
        .arg(RoundHalfEven(rect.top()))
        .arg(RoundHalfEven(rect.right()))
        .arg(RoundHalfEven(rect.bottom()));
}

QString RectFArrayToJson(const QList<QRectF>& rects)
{
    QStringList parts;
    for (const QRectF& rect : rects)
        parts.append(RectFToJson(rect));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

void JsonToRectFArray(const QString& text, QList<QRectF>& list)
{
    const rapidjson::Document document = ParseJson(text);
    if (!document.IsArray())
        FailRect(text);
    // Collected apart, so that a bad item halfway through throws before list has been touched.
    QList<QRectF> read;
    for (const rapidjson::Value& item : document.GetArray())
        read.append(RectOf(item, text));
    list.append(read);
}
