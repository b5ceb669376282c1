#pragma once
// The strokes being drawn in the free-drawing editor, in the drawing's own
// units (0, 0 is the drawing's top-left corner). A stroke is cut where the
// pointer leaves the drawing area: it ends on the border, and when the
// pointer comes back a new stroke starts on the border where it entered.
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class TGraffitiStrokes {
public:
    explicit TGraffitiStrokes(const QRectF& area = {}) : FArea(area) {}

    QRectF Area() const { return FArea; }
    void SetArea(const QRectF& area) { FArea = area; }
    const QList<TGraffitiPoint>& Points() const { return FPoints; }
    void SetPoints(const QList<TGraffitiPoint>& points) { FPoints = points; }
    bool IsDrawing() const { return FIsDraw; }

    void Press(const QPointF& point);
    void MoveTo(const QPointF& point);
    void Release() { FIsDraw = false; }
    // Drops every point (nothing is committed yet).
    void Erase();

    // Where the segment from inside (in the area) to outside crosses the
    // area's border; none when it does not.
    static std::optional<QPointF> BorderCrossing(const QPointF& inside, const QPointF& outside, const QRectF& area);

private:
    bool Holds(const QPointF& point) const;
    void Add(const QPointF& point, int type);

    QRectF FArea;
    QList<TGraffitiPoint> FPoints;
    bool FIsDraw = false;
    // The pointer is outside the area, last seen at FOutsidePoint.
    bool FIsOutside = false;
    QPointF FOutsidePoint;
};
