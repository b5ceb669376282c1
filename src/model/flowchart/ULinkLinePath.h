#pragma once
// One routed link line of the flow chart: an orthogonal polyline from the
// centre of a component's link area to the edge of the target page, and the
// rectangles that hit-test it (the link area itself and a thin band around
// each segment, a little wider across the segment than along it).
#include <QList>
#include <QPoint>
#include <QRect>

// Rectangles in the chart's integer pixel sense: Right and Bottom are the
// first column and row outside (not QRect::right()).
struct TPixRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(QPoint p) const { return Left <= p.x() && p.x() < Right && Top <= p.y() && p.y() < Bottom; }
    TPixRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    QPoint Centre() const { return {Left + (Right - Left) / 2, Top + (Bottom - Top) / 2}; }
    bool operator==(const TPixRect&) const = default;
};

// QRect holds the same four sides with Right and Bottom inclusive; these
// convert between the two so that stored "(l,t,r,b)" texts keep their sides.
inline QRect ToQRect(const TPixRect& r)
{
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}
inline TPixRect ToPixRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

enum class TLinkPathPointKind : quint8 { MoveTo, LineTo };

struct TLinkPathPoint {
    TLinkPathPointKind Kind = TLinkPathPointKind::MoveTo;
    QPoint Point;

    TLinkPathPoint() = default;
    TLinkPathPoint(TLinkPathPointKind kind, QPoint point) : Kind(kind), Point(point) {}
    bool operator==(const TLinkPathPoint&) const = default;
};

class TLinkLinePath {
public:
    void MoveTo(QPoint point) { FPoints.append({TLinkPathPointKind::MoveTo, point}); }
    void LineTo(QPoint point) { FPoints.append({TLinkPathPointKind::LineTo, point}); }
    int Count() const { return int(FPoints.size()); }
    // Index out of range raises std::out_of_range.
    const TLinkPathPoint& GetItem(int index) const;
    void SetItem(int index, const TLinkPathPoint& value);
    // (0, 0) for an empty path.
    QPoint FirstPoint() const;
    const QList<TLinkPathPoint>& Points() const { return FPoints; }

    TPixRect StartRect() const { return FStartRect; }
    void SetStartRect(const TPixRect& rect) { FStartRect = rect; }
    bool IsAdjustLine() const { return FIsAdjustLine; }
    void SetIsAdjustLine(bool value) { FIsAdjustLine = value; }

    void BuildLinkArea();
    const QList<TPixRect>& LinkArea() const { return FLinkArea; }
    bool ContainPoint(QPoint point) const;

private:
    QList<TLinkPathPoint> FPoints;
    QList<TPixRect> FLinkArea;
    TPixRect FStartRect;
    bool FIsAdjustLine = false;
};

