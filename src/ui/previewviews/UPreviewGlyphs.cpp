/*
 * Paints small line drawings into square images of a given pixel size. PreviewGlyph clears an
 * image, scales the painter so that 16 units span it, and sets one round-capped pen with no fill.
 * Draw then picks the strokes for the requested value, directly or through a helper whose flag
 * mirrors or varies the shape. The helpers rely on that scale and pen being set. Nothing is
 * cached, so each call paints a new image.
 */
#include "ui/previewviews/UPreviewGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// Each glyph is drawn on a 16 x 16 grid.
void DrawArrow(QPainter& p, bool left)
{
    // The second moveTo starts a new subpath, so the shaft is not joined to the end of the head.
    // The right arrow mirrors the left about x = 8: the tip at 4.5 becomes 11.5.
    QPainterPath path;
    if (left) {
        path.moveTo(9.5, 3.5);
        path.lineTo(4.5, 8);
        path.lineTo(9.5, 12.5);
        path.moveTo(4.5, 8);
        path.lineTo(13, 8);
    } else {
        path.moveTo(6.5, 3.5);
        path.lineTo(11.5, 8);
        path.lineTo(6.5, 12.5);
        path.moveTo(11.5, 8);
        path.lineTo(3, 8);
    }
    p.drawPath(path);
}

void DrawChevrons(QPainter& p, bool left)
{
    // Two strokes, 4.5 units apart. Pointing left, the tips lie at 4 and 8.5 with the tails 4
    // units to their right; pointing right mirrors this about 8, with tips at 12 and 7.5.
    for (double x : {0.0, 4.5}) {
        QPainterPath path;
        const double tip = left ? 4 + x : 12 - x;
        const double tail = left ? 8 + x : 8 - x;
        path.moveTo(tail, 4);
        path.lineTo(tip, 8);
        path.lineTo(tail, 12);
        p.drawPath(path);
    }
}

void DrawCircledChevron(QPainter& p, bool down)
{
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath path;
    // y grows downward, so the chevron points down when its middle, at 9.5, lies below its ends at
    // 6.5.
    path.moveTo(5, down ? 6.5 : 9.5);
    path.lineTo(8, down ? 9.5 : 6.5);
    path.lineTo(11, down ? 6.5 : 9.5);
    p.drawPath(path);
}

void DrawPages(QPainter& p, bool withLines)
{
    p.drawRect(QRectF(2.5, 4.5, 8, 9.5));
    // The rear sheet is an open line from the front sheet's top edge round to its right edge. With
    // no fill, a full rectangle would show through the front sheet.
    p.drawPolyline(QPolygonF({QPointF(5.5, 4.5), QPointF(5.5, 2), QPointF(13.5, 2), QPointF(13.5, 11.5),
                              QPointF(10.5, 11.5)}));
    if (withLines)
        for (double y : {7.5, 10.0, 12.0})
            p.drawLine(QPointF(4.5, y), QPointF(8.5, y));
}

void DrawCorners(QPainter& p, bool outward)
{
    const double a = outward ? 2 : 6, b = outward ? 6 : 2;
    for (int sx : {0, 1})
        for (int sy : {0, 1}) {
            // dx and dy point from each corner towards the middle, so one set of offsets serves
            // all four.
            const double cx = sx ? 16 - 2 : 2, cy = sy ? 16 - 2 : 2;
            const double dx = sx ? -1 : 1, dy = sy ? -1 : 1;
            QPainterPath path;
            path.moveTo(cx + dx * (outward ? 0 : a), cy + dy * b);
            path.lineTo(cx + dx * (outward ? 0 : a), cy + dy * (outward ? 0 : a));
            path.lineTo(cx + dx * b, cy + dy * (outward ? 0 : a));
            p.drawPath(path);
        }
}

void Draw(QPainter& p, TPreviewGlyph glyph)
{
    switch (glyph) {
    case TPreviewGlyph::Home:
        p.drawPolyline(QPolygonF({QPointF(2, 8.5), QPointF(8, 2.5), QPointF(14, 8.5)}));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(4, 13.5), QPointF(12, 13.5), QPointF(12, 7)}));
        p.drawRect(QRectF(6.8, 9.5, 2.4, 4));
        break;
    case TPreviewGlyph::Back: DrawArrow(p, true); break;
    case TPreviewGlyph::Forward: DrawArrow(p, false); break;
    case TPreviewGlyph::Playback:
        // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top, runs 270 degrees over the left and ends at the right. The arrowhead's
        // tip sits on its start, (8, 2.5).
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
        p.drawPolyline(QPolygonF({QPointF(5.5, 1), QPointF(8, 2.5), QPointF(5.5, 4.5)}));
        break;
    case TPreviewGlyph::CopySelText:
        // Saved and restored so that the dashed pen stays with the frame and the strokes after it
        // are solid again.
        p.save();
        p.setPen(QPen(p.pen().color(), 1.2, Qt::DashLine));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.restore();
        p.drawLine(QPointF(5, 5), QPointF(11, 5));
        p.drawLine(QPointF(8, 5), QPointF(8, 12));
        break;
    case TPreviewGlyph::CopyAllText: DrawPages(p, true); break;
    case TPreviewGlyph::PageRemark:
        p.drawRoundedRect(QRectF(2, 2.5, 12, 9), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(5, 11.5), QPointF(5, 14.5), QPointF(8.5, 11.5)}));
        p.drawLine(QPointF(5, 5.5), QPointF(11, 5.5));
        p.drawLine(QPointF(5, 8.5), QPointF(9, 8.5));
        break;
    case TPreviewGlyph::FullScreen: DrawCorners(p, true); break;
    case TPreviewGlyph::ExitFullScreen: DrawCorners(p, false); break;
    case TPreviewGlyph::Exit:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TPreviewGlyph::TogglePanel:
        p.drawRect(QRectF(2, 3, 12, 10));
        p.drawLine(QPointF(6, 3), QPointF(6, 13));
        break;
    case TPreviewGlyph::Expand: DrawChevrons(p, true); break;
    case TPreviewGlyph::Collapse: DrawChevrons(p, false); break;
    case TPreviewGlyph::MoreOptions: DrawCircledChevron(p, true); break;
    case TPreviewGlyph::BaseOptions: DrawCircledChevron(p, false); break;
    case TPreviewGlyph::HideList: DrawChevrons(p, true); break;
    case TPreviewGlyph::OriginalSize:
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawLine(QPointF(5, 6), QPointF(5, 10));
        p.drawLine(QPointF(11, 6), QPointF(11, 10));
        p.drawPoint(QPointF(8, 7));
        p.drawPoint(QPointF(8, 9.5));
        break;
    }
}

} // namespace

QImage PreviewGlyph(TPreviewGlyph glyph, int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show wherever no stroke falls.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen scales along with the shapes: at size 32 the factor is 2 and the 1.4 stroke becomes
    // 2.8 pixels wide.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    Draw(p, glyph);
    return image;
}
