#pragma once
// Vector outline built from commands or read from SVG path-data text
// ("M 0,5.5 7,0 20,0 Z"). Arcs and quadratic curves are stored as cubic
// curves, so the outline has four kinds of points, like the framework's.
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace Fmx {

enum class TPathPointKind { MoveTo, LineTo, CurveTo, Close };

// One stored point. A cubic curve takes three CurveTo points in a row (two
// control points, then the end); Close carries the figure's start point.
struct TPathPoint {
    TPathPointKind Kind = TPathPointKind::MoveTo;
    QPointF Point;
    bool operator==(const TPathPoint& other) const = default;
};

class TPathData {
public:
    TPathData() = default;
    // Copies carry the outline only; the change handler stays with its owner.
    TPathData(const TPathData& other);
    TPathData& operator=(const TPathData& other);

    // ---- text ----
    // Replaces the outline by the parsed text. Text that is not valid path
    // data leaves the outline empty and returns false; ParseError() says why.
    bool SetData(const QString& data);
    const QString& ParseError() const { return FParseError; }
    // Parses without touching any outline; nullopt and a message on error.
    static std::optional<TPathData> Parse(const QString& data, QString* error = nullptr);

    // ---- building ----
    void Clear();
    void MoveTo(QPointF point);
    void LineTo(QPointF point);
    void HLineTo(qreal x);
    void VLineTo(qreal y);
    void CurveTo(QPointF control1, QPointF control2, QPointF end);
    // A cubic curve whose first control point mirrors the previous curve's
    // second one (or is the current point after anything but a curve).
    void SmoothCurveTo(QPointF control2, QPointF end);
    void QuadCurveTo(QPointF control, QPointF end);
    // An SVG elliptic arc from the current point to end.
    void ArcTo(QPointF radius, float xAxisRotation, bool largeArc, bool sweep, QPointF end);
    void ClosePath();
    // Whole figures; angles in degrees growing clockwise from +x.
    void AddEllipse(const QRectF& rect);
    void AddArc(QPointF center, QPointF radius, float startAngle, float sweepAngle);

    // ---- reading ----
    bool IsEmpty() const { return FPoints.isEmpty(); }
    qsizetype Count() const { return FPoints.size(); }
    const QList<TPathPoint>& Points() const { return FPoints; }
    QPointF LastPoint() const;
    // The tight bounds of the outline (curves by their extent, not their
    // control points); an empty rectangle for an empty outline.
    QRectF GetBounds() const;
    const QPainterPath& Path() const;

    bool operator==(const TPathData& other) const { return FPoints == other.FPoints; }

    // Called after every change, so an owning control can repaint.
    std::function<void()> OnChanged;

private:
    void Add(TPathPointKind kind, QPointF point);
    void EnsureFigure();
    void Changed();
    QPointF FigureStart() const;

    QList<TPathPoint> FPoints;
    QString FParseError;
    mutable std::optional<QPainterPath> FCachedPath;
    // The second control point of the last command when it was a cubic
    // curve, reflected by SmoothCurveTo.
    std::optional<QPointF> FLastControl;
};

} // namespace Fmx
