/*
 * Turns integer and floating points, sizes and rectangles into text and back, either as bracketed
 * lists such as "(3,4)" or as small JSON objects. Rectangles are written by their four edges, not
 * by width and height. TextToPointF and TextToRect go through ReadFloats and fall back to a
 * default value on bad text, while TextToPoint and the JSON readers go through TextToInt and throw
 * EConvertError.
 */
#include "Karvex/GeometryText.h"

#include "Karvex/Error.h"
#include "Karvex/NumberText.h"

#include <QRegularExpression>
#include <cmath>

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
    // Brackets and commas all count as plain separators, so their order is not checked: "1,2"
    // reads like "(1,2)".
    static const QRegularExpression separators(QStringLiteral("[(),]"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    QList<double> values;
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        const double value = TextToFloatDefInvariant(part, qQNaN());
        if (std::isnan(value))
            return {};
        // Reading ends at the wanted count and ignores what follows; with fewer numbers the loop
        // runs out and the result is empty.
        values.append(value);
        if (values.size() == count)
            return values;
    }
    return {};
}

int RoundHalfEven(double value)
{
    // Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(value));
}

} // namespace

QString PointToText(const QPoint& point)
{
    return QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
}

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
    // Drops the first and last characters whatever they are: "(3,4)" leaves "3,4", split at its
    // first comma. A third number stays in the second half and makes TextToInt throw.
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    const qsizetype comma = inner.indexOf(QLatin1Char(','));
    if (trimmed.size() < 2 || comma < 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid point").arg(text));
    return QPoint(TextToInt(inner.left(comma)), TextToInt(inner.mid(comma + 1)));
}

QPointF TextToPointF(const QString& text)
{
    const QList<double> values = ReadFloats(text, 2);
    // Bad text gives the origin, which a caller cannot tell from a stored "(0,0)".
    return values.isEmpty() ? QPointF(0, 0) : QPointF(values[0], values[1]);
}

QString RectToText(const QRect& rect)
{
    // QRect::right() is left + width - 1, so the edges are summed here. QRect(10,20,30,40) becomes
    // "(10,20,40,60)", and TextToRect gets the width 30 back as 40 - 10.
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
    // The edges are rounded first and the size is taken from the rounded edges: 0.5 and 2.5 become
    // 0 and 2, so the width is 2.
    const int left = RoundHalfEven(v[0]);
    const int top = RoundHalfEven(v[1]);
    return QRect(left, top, RoundHalfEven(v[2]) - left, RoundHalfEven(v[3]) - top);
}

QString RectFToJson(const QRectF& rect)
{
    // QRectF::right() is the true edge, so it needs no correction as in RectToText. Fractions are
    // lost, which lets JsonToRectF read whole numbers only.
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

QRectF JsonToRectF(const QString& text)
{
    QString body = text;
    body.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    // A key that is missing leaves its edge at 0, and unknown keys are skipped. Keys are compared
    // with their quotes on.
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const QString& pair : body.split(QLatin1Char(','))) {
        const qsizetype colon = pair.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = pair.left(colon).trimmed();
        const QString value = pair.mid(colon + 1);
        if (key == QLatin1String("\"left\""))
            left = TextToInt(value);
        else if (key == QLatin1String("\"top\""))
            top = TextToInt(value);
        else if (key == QLatin1String("\"right\""))
            right = TextToInt(value);
        else if (key == QLatin1String("\"bottom\""))
            bottom = TextToInt(value);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void JsonToRectFArray(const QString& text, QList<QRectF>& list)
{
    QString body = text;
    body.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    qsizetype open = body.indexOf(QLatin1Char('{'));
    while (open >= 0) {
        const qsizetype close = body.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            return;
        // Appends to what the list already holds. An object without its closing brace ends the
        // reading, and the rectangles before it stay in the list.
        list.append(JsonToRectF(body.mid(open + 1, close - open - 1)));
        open = body.indexOf(QLatin1Char('{'), close + 1);
    }
}
