/*
 * Draws an already positioned tree in two passes over the same nodes, first the connectors and
 * then the boxes, underlines and titles, so that nodes cover the line ends. Both passes skip what
 * does not touch the requested area and carry the fading of a branch down through the painter's
 * opacity. Colours come from a callback in the options, for which the two colour functions supply
 * the values. Title measuring lives here as well, for the layout to size nodes with.
 */
#include "model/mindmap/UPageTreePainter.h"

#include "base/utils/UColorUtils.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace UPageTreePainter {

using UPageTreeLayout::TNodeShapeKind;
using UMindMapTypes::TWorkerTheme;

namespace {

// QColor's constructor from a QRgb would ignore the alpha byte; fromRgba keeps it.
QColor FromArgb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// Differs from std::round below zero: -2.5 becomes -2 here, not -3.
double RoundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

// Where a connector leaves a parent or enters a child: the middle of the
// side, or the bottom for an underlined node.
double ConnectY(const TMapNode& node)
{
    return node.ShapeKind == TNodeShapeKind::skBottomLine ? node.Y + std::round(node.Height)
                                                          : node.Y + std::round(node.Height / 2);
}

// Covers all descendants, since a branch can reach into the painted area while its top node lies
// outside.
QRectF BranchBounds(const TMapNode& node)
{
    QRectF bounds(node.X, node.Y, node.Width, node.Height);
    for (const auto& child : node.Items()) {
        bounds |= BranchBounds(*child);
    }
    return bounds;
}

void PaintConnector(QPainter& painter, const TMapNode& parent, const TMapNode& child, const TPaintOptions& options)
{
    const QColor stroke = options.Colors(parent).Stroke;
    painter.setPen(QPen(stroke, 1));
    QPainterPath path;
    QPointF circle;
    if (options.Connector == TConnector::MindMap) {
        // The half pixel puts the 1 pixel wide pen on pixel centres; on whole coordinates
        // antialiasing would smear a straight line over two rows.
        const QPointF s(RoundHalfUp(parent.Right()) - 0.5, RoundHalfUp(ConnectY(parent)) - 0.5);
        const QPointF e(RoundHalfUp(child.X) - 0.5, RoundHalfUp(ConnectY(child)) - 0.5);
        path.moveTo(s);
        path.lineTo(s.x() + 20, s.y());
        // With the parent's right edge at 100 and the child at 152, the line starts at 99.5, bends
        // from 119.5 and ends its curve at 145.5. The last 6 pixels to 151.5 run straight into the
        // child.
        path.quadTo(QPointF(s.x() + 20, e.y()), QPointF(e.x() - 6, e.y()));
        path.lineTo(e);
        circle = QPointF(s.x() + 20, s.y());
    } else {
        // The 18 matches the indent in the tree layout and has to change together with it.
        const QPointF p1(parent.X + 18 - 0.5, parent.Y + std::round(parent.Height) - 0.5);
        const QPointF p2(child.X - 0.5, child.Y + std::round(child.Height / 2) - 0.5);
        path.moveTo(p1);
        path.lineTo(p1.x(), p2.y());
        path.lineTo(p2);
        circle = QPointF(p1.x(), p1.y() + 3);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // Filled and drawn after the path, so the circle hides the line beneath it.
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle, 3, 3);
}

void PaintConnectors(QPainter& painter, const TMapNode& node, const TPaintOptions& options, const QRectF& area)
{
    for (const auto& child : node.Items()) {
        const double opacity = painter.opacity();
        // Opacity multiplies down the recursion, so a faded node fades its whole branch. Listing a
        // descendant as well would bring that one down to a quarter.
        if (options.Faded.contains(child.get())) {
            painter.setOpacity(opacity * 0.5);
        }
        // The parent's box belongs to the test because the connector spans the space between it
        // and the child. A miss skips the entire branch.
        if (area.intersects(BranchBounds(*child) | QRectF(node.X, node.Y, node.Width, node.Height))) {
            PaintConnector(painter, node, *child, options);
            PaintConnectors(painter, *child, options, area);
        }
        painter.setOpacity(opacity);
    }
}

void PaintNode(QPainter& painter, const TMapNode& node, const TPaintOptions& options)
{
    const TNodeColors colors = options.Colors(node);
    const QRectF local(node.X, node.Y, node.Width, node.Height);
    const double radius = node.ShapeKind == TNodeShapeKind::skRoundRectangle ? (node.Level == 0 ? 6 : 4) : 0;
    // Half a pixel in on each side keeps the 1 pixel outline inside the node and sharp.
    const QRectF body = local.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors.Stroke, 1));
    switch (node.ShapeKind) {
    case TNodeShapeKind::skRoundRectangle:
    case TNodeShapeKind::skRectangle:
        if (options.IsGradient) {
            QLinearGradient gradient(body.topLeft(), body.bottomLeft());
            gradient.setColorAt(0, colors.Fill);
            gradient.setColorAt(1, colors.FillEnd);
            painter.setBrush(gradient);
        } else {
            painter.setBrush(colors.FillEnd);
        }
        painter.drawRoundedRect(body, radius, radius);
        break;
    case TNodeShapeKind::skBottomLine:
        painter.drawLine(QPointF(local.left(), body.bottom()), QPointF(local.right(), body.bottom()));
        break;
    case TNodeShapeKind::skNone:
        break;
    }
    if (&node != options.Editing) {
        painter.setFont(NodeFont(options.FontName, options.FontSize));
        painter.setPen(colors.Font);
        painter.drawText(body, Qt::AlignCenter | Qt::TextSingleLine, node.Title);
    }
    // Stays invalid, meaning no outline, unless the node is selected or the drop target. Selection
    // wins when it is both.
    QColor outline;
    if (&node == options.Selected) {
        outline = options.SelectedHasFocus ? SelectionColor(colors.Stroke) : QColor(0xA0, 0xA0, 0xA0);
    } else if (&node == options.DropTarget) {
        outline = FromArgb(0xFF41C7D6);
    }
    if (outline.isValid()) {
        painter.setPen(QPen(outline, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1, so the 2 pixel pen ends at the node's edge.
        painter.drawRoundedRect(local.adjusted(1, 1, -1, -1), radius, radius);
    }
}

void PaintNodes(QPainter& painter, const TMapNode& node, const TPaintOptions& options, const QRectF& area)
{
    const double opacity = painter.opacity();
    if (options.Faded.contains(&node)) {
        painter.setOpacity(opacity * 0.5);
    }
    // The margin of 2 lets a node that just borders on the area be painted too. Children are
    // visited even on a miss, because they lie elsewhere.
    if (area.intersects(QRectF(node.X, node.Y, node.Width, node.Height).adjusted(-2, -2, 2, 2))) {
        PaintNode(painter, node, options);
    }
    for (const auto& child : node.Items()) {
        PaintNodes(painter, *child, options, area);
    }
    painter.setOpacity(opacity);
}

} // namespace

// Options.Colors must be set, as calling an empty std::function throws. The painter's state is
// restored at the end, so pens, fonts and opacity do not leak to the caller.
void PaintTree(QPainter& painter, const TMapNode& root, const TPaintOptions& options, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintConnectors(painter, root, options, area);
    PaintNodes(painter, root, options, area);
    painter.restore();
}

TNodeColors MindMapColors(const UMindMapTypes::TNodeStyle& style, const TMapNode& node)
{
    if (node.IsPage()) {
        return {FromArgb(0xFFFFFFFF), FromArgb(style.PageColor), FromArgb(style.PageStrokeColor),
                FromArgb(style.PageFontColor)};
    }
    return {FromArgb(0xFFFFFFFF), FromArgb(style.ModulColor), FromArgb(style.ModulStrokeColor),
            FromArgb(style.ModulFontColor)};
}

TNodeColors DiagramColors(TWorkerTheme theme)
{
    switch (theme) {
    case TWorkerTheme::wtBlue:
        return {FromArgb(0xFFFFFFFF), FromArgb(0xFFB7D8FA), FromArgb(0xFF2979D3), FromArgb(0xFF000000)};
    case TWorkerTheme::wtGreen:
        return {FromArgb(0xFFFFFFFF), FromArgb(0xFFBDEAA8), FromArgb(0xFF59B52D), FromArgb(0xFF000000)};
    case TWorkerTheme::wtYellow:
        return {FromArgb(0xFFFFFFFF), FromArgb(0xFFFFEEAA), FromArgb(0xFFB08D00), FromArgb(0xFF000000)};
    case TWorkerTheme::wtRed:
        return {FromArgb(0xFFFFFFFF), FromArgb(0xFFFED6C0), FromArgb(0xFFE75303), FromArgb(0xFF000000)};
    case TWorkerTheme::wtGrey:
        return {FromArgb(0xFFFFFFFF), FromArgb(0xFFE4E4E4), FromArgb(0xFF666666), FromArgb(0xFF000000)};
    case TWorkerTheme::wtBlack:
        return {FromArgb(0xFF999999), FromArgb(0xFF444444), FromArgb(0xFF000000), FromArgb(0xFFFFFFFF)};
    }
    // Reached for a value outside the enumeration; the blue case returns at once, so the recursion
    // ends there.
    return DiagramColors(TWorkerTheme::wtBlue);
}

QFont NodeFont(const QString& family, double size)
{
    QFont font(family);
    // Qt does not accept a pixel size of 0 or less, hence the lower bound. A size of 12.5 becomes
    // 13.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(false);
    font.setItalic(false);
    return font;
}

UPageTreeLayout::TTitleMeasure TitleMeasure(const QFont& font)
{
    // The metrics are held by value, so the returned function may outlive the font it was made
    // from.
    return [metrics = QFontMetricsF(font)](const QString& title) { return metrics.horizontalAdvance(title); };
}

QColor SelectionColor(const QColor& stroke)
{
    return FromArgb(AdjustColorBrightness(stroke.rgba(), false, 0.3));
}

} // namespace UPageTreePainter
