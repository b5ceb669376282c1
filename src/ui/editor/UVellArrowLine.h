#pragma once
// A straight line with an open arrow head at its end, drawn by the link
// drag line's target indicators and by the page maps.
#include "platform/fmx/TCanvas.h"

#include <QPointF>
#include <utility>

// The two far points of the head's strokes: at distance headLength from the
// end, headAngle (radians) to either side of the line back towards the start.
std::pair<QPointF, QPointF> ArrowHeadPoints(const QPointF& start, const QPointF& end, float headLength,
                                            float headAngle);

// Draws start–end and the two head strokes; with the stroke at opacity 1
// when one is given, otherwise with the canvas's current stroke.
void DrawArrowLine(Fmx::TCanvas& canvas, const QPointF& start, const QPointF& end, const Fmx::TStrokeBrush* stroke,
                   float headLength, float headAngle);
