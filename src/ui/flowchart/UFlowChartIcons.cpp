/*
 * Draws each toolbar icon with a few pen strokes on a transparent pixmap. Icon sets up the painter
 * and its dark, round-ended pen, and the Draw functions use what they are given, so all the icons
 * share one stroke style. Their coordinates are fixed for a 32 x 32 square; changing Side alone
 * would not scale them.
 */
#include "ui/flowchart/UFlowChartIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace FlowChartIcons {

namespace {

constexpr int Side = 32;

void DrawSetting(QPainter& p)
{
    // Eight teeth, 45 degrees apart, run from radius 7 to radius 11 around the centre: i = 2 gives
    // the line from (16, 23) to (16, 27).
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(16 + 7 * std::cos(a), 16 + 7 * std::sin(a)),
                   QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)));
    }
    p.drawEllipse(QPointF(16, 16), 7, 7);
    p.drawEllipse(QPointF(16, 16), 3, 3);
}

void DrawExport(QPainter& p)
{
    p.drawLine(16, 5, 16, 19);
    p.drawPolyline(QPolygonF({QPointF(10, 13), QPointF(16, 19), QPointF(22, 13)}));
    p.drawPolyline(QPolygonF({QPointF(6, 19), QPointF(6, 26), QPointF(26, 26), QPointF(26, 19)}));
}

void DrawMagnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(14, 14), 8, 8);
    p.drawLine(QPointF(20, 20), QPointF(27, 27));
    p.drawLine(QPointF(10, 14), QPointF(18, 14));
    if (plus)
        p.drawLine(QPointF(14, 10), QPointF(14, 18));
}

void DrawRemark(QPainter& p)
{
    p.drawRect(QRectF(7, 5, 18, 22));
    for (int y : {11, 16, 21})
        p.drawLine(11, y, 21, y);
}

} // namespace

QIcon Icon(TIcon icon)
{
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (icon) {
    case TIcon::Setting:
        DrawSetting(p);
        break;
    case TIcon::Export:
        DrawExport(p);
        break;
    case TIcon::Close:
        p.drawLine(9, 9, 23, 23);
        p.drawLine(23, 9, 9, 23);
        break;
    case TIcon::Remark:
        DrawRemark(p);
        break;
    case TIcon::ZoomIn:
        DrawMagnifier(p, true);
        break;
    case TIcon::ZoomOut:
        DrawMagnifier(p, false);
        break;
    }
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

} // namespace FlowChartIcons
