#pragma once
// Small rectangle and point operations, on plain values and on controls.
// Rounding is to the nearest whole number with ties to even unless a
// function says otherwise.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace Fmx {
class TControl;
}

QRectF BoundsRectF(qreal left, qreal top, qreal width, qreal height);
// Position and size multiplied.
QRectF ScaleRectF(const QRectF& rect, qreal factor);
// Every side moved inwards by the margin.
QRectF DeflateRectF(const QRectF& rect, qreal margin);
// Width and height increased, the top-left corner kept.
QRectF GrowRectF(const QRectF& rect, qreal dx, qreal dy);
// Size rounded, then position rounded.
QRectF RoundRectF(const QRectF& rect);
// Up when the fraction is at least 0.5, else down.
qreal RoundHalfUp(qreal value);
QPointF RoundPointF(const QPointF& point);
// Left and top moved to the middle of their pixel (right and bottom stay), so
// that a one-pixel line along them is crisp.
QRectF SnapRectToHalfPixel(const QRectF& rect);
// Top and bottom rounded, then every side moved inwards by 0.5.
QRectF SnapRectInner(const QRectF& rect);
// Moves the path's bounds to the origin and rotates it about the origin.
void RotatePath(QPainterPath& path, qreal degrees);

// Position and size of a control in its parent's coordinates.
void SetControlBounds(Fmx::TControl& control, const QRectF& rect);
QRectF GetControlBounds(const Fmx::TControl& control);
// Only the top-left corner is converted; the size is kept.
QRectF AbsoluteToLocalRect(const Fmx::TControl& control, const QRectF& rect);
QRectF LocalToAbsoluteRect(const Fmx::TControl& control, const QRectF& rect);
// The control's local rectangle in absolute coordinates.
QRectF GetAbsoluteBounds(const Fmx::TControl& control);

// floor(min(width, height) / 2): the radius that rounds a whole side.
qreal HalfShortSide(const Fmx::TControl& control);
// Sets the height to the lowest bottom edge of the visible children (0
// without any).
void FitHeightToChildren(Fmx::TControl& control);
