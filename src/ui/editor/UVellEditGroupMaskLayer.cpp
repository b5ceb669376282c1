/*
 * Fills the area between two rectangles its owner sets, repainting on each change; it starts
 * hidden with hit testing off.
 */
#include "ui/editor/UVellEditGroupMaskLayer.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include <QPainter>
#include <QPainterPath>

TVellEditGroupMaskLayer::TVellEditGroupMaskLayer(TVellPageWorker* worker) : FPageWorker(worker)
{
    SetName(QStringLiteral("EditGroupMaskLayer"));
    SetHitTest(false);
    SetCanFocus(false);
    SetVisible(false);
}

void TVellEditGroupMaskLayer::SetHollowRect(const QRectF& value)
{
    FHollowRect = value;
    Repaint();
}

void TVellEditGroupMaskLayer::SetMaskRect(const QRectF& value)
{
    FMaskRect = value;
    Repaint();
}

void TVellEditGroupMaskLayer::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    // The selection dropped is that of whichever group is active at the press; with none active,
    // only the base handling runs.
    if (TVellGroup* group = FPageWorker->ActiveGroup())
        group->SelNone(true);
}

// Even-odd filling of the two rectangles leaves the hole clear.
void TVellEditGroupMaskLayer::Paint(Fmx::TCanvas& canvas)
{
    // Only a default rectangle counts as unset. A zero-sized one at another position passes, and
    // the fill then covers the whole mask.
    if (FHollowRect == QRectF())
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(FMaskRect);
    path.addRect(FHollowRect);
    QColor color = FMaskColor;
    color.setAlphaF(FMaskAlpha);
    canvas.Painter().fillPath(path, color);
}
