#pragma once
// Small rectangle and point operations.
// Rounding is to the nearest whole number with ties to even unless a
// function says otherwise.
#include <QPointF>
#include <QRectF>

// Every side moved inwards by the margin.
QRectF DeflateRectF(const QRectF& rect, qreal margin);
// Size rounded, then position rounded.
QRectF RoundRectF(const QRectF& rect);
// Up when the fraction is at least 0.5, else down.
qreal RoundHalfUp(qreal value);
QPointF RoundPointF(const QPointF& point);
// Top and bottom rounded, then every side moved inwards by 0.5.
QRectF SnapRectInner(const QRectF& rect);
