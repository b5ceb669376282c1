#pragma once
// Text forms of points, sizes and rectangles used by stored settings.
// Integer rectangles are read and written by their four sides with the right
// and bottom sides exclusive (right = left + width), not QRect::right().
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

// "(x,y)"
QString SizeToText(const QSize& size);
QString PointFToText(const QPointF& point);
// Trims, drops the first and last character, splits at the first ",";
// a part that is no integer raises EConvertError.
QPoint TextToPoint(const QString& text);
// Any error gives (0,0).
QPointF TextToPointF(const QString& text);
// "(left,top,right,bottom)"
QString RectToText(const QRect& rect);
// Four float sides rounded to integers (ties to even) and clamped to
// MaxGeometryValue; any error gives the empty rectangle.
QRect TextToRect(const QString& text);
inline void TextToRect(const QString& text, QRect& rect)
{
    rect = TextToRect(text);
}

// {"left":L,"top":T,"right":R,"bottom":B}, sides rounded (ties to even).
QString RectFToJson(const QRectF& rect);
// "[" + RectFToJson texts joined by "," + "]".
QString RectFArrayToJson(const QList<QRectF>& rects);
// Appends one rectangle per object of a JSON array to list: the four keys
// are read as integers, other keys are ignored, missing sides stay 0. Text
// that is no array of such objects, or a side that is no integer, raises
// EConvertError and appends nothing.
void JsonToRectFArray(const QString& text, QList<QRectF>& list);
