/*
 * Draws one straight line whose end points Ends derives from the line type, so painting needs no
 * cases of its own.
 */
#include "platform/fmx/TLine.h"

#include "platform/fmx/TCanvas.h"

namespace Fmx {

void TLine::SetLineType(TLineType value)
{
    if (FLineType == value)
        return;
    FLineType = value;
    Repaint();
}

// An edge line lies half its thickness inside the bounds, so all of it shows.
std::pair<QPointF, QPointF> TLine::Ends() const
{
    const QRectF shape = GetShapeRect();
    const QRectF local = LocalRect();
    switch (FLineType) {
    case TLineType::Diagonal:
        return {shape.topLeft(), shape.bottomRight()};
    case TLineType::Top:
        // The shape rectangle sets the distance from the edge, while the local rectangle gives the
        // length, so the line runs the full width.
        return {{local.left(), shape.top()}, {local.right(), shape.top()}};
    case TLineType::Bottom:
        return {{local.left(), shape.bottom()}, {local.right(), shape.bottom()}};
    case TLineType::Left:
        return {{shape.left(), local.top()}, {shape.left(), local.bottom()}};
    case TLineType::Right:
        return {{shape.right(), local.top()}, {shape.right(), local.bottom()}};
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void TLine::Paint(TCanvas& canvas)
{
    const auto [from, to] = Ends();
    canvas.DrawLine(from, to, 1, Stroke());
}

} // namespace Fmx
