/*
 * Draws the button from plain shapes and sizes it against the zoom. SetScale changes only the
 * control's size; Paint takes its unit from the resulting width, so the drawing follows without
 * knowing the zoom.
 */
#include "ui/editor/UPageRotateButton.h"

#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <QPainterPath>

#include <cmath>

TPageRotateButton::TPageRotateButton()
{
    SetName(QStringLiteral("RotateButton"));
    SetCursor(Fmx::TCursor::HandPoint);
    SetShowHint(true);
    SetSize(QSizeF(ScreenSize, ScreenSize));
}

void TPageRotateButton::SetScale(qreal scale)
{
    // At zoom 2 the side is 12, at 0.5 it is 48; a zero or negative zoom counts as 1.
    const qreal side = ScreenSize / (scale > 0 ? scale : 1);
    SetSize(QSizeF(side, side));
}

void TPageRotateButton::DoMouseEnter()
{
    FHot = true;
    Repaint();
}

void TPageRotateButton::DoMouseLeave()
{
    FHot = false;
    Repaint();
}

// A rounded square holding a phone outline with a turning arrow around it.
void TPageRotateButton::Paint(Fmx::TCanvas& canvas)
{
    // One unit is a 24th of the width, so the coordinates below lie on a 24 by 24 grid.
    const qreal u = Width() / ScreenSize;
    const float opacity = float(AbsoluteOpacity()) * (Enabled() ? 1.0f : 0.4f);
    canvas.FillRect(LocalRect(), float(4 * u), float(4 * u), Fmx::AllCorners, opacity,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, FHot ? 0xFF41C7D6 : 0xFF5A5D63));
    Fmx::TStrokeBrush pen(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    pen.SetThickness(float(1.5 * u));
    canvas.DrawRect(QRectF(9 * u, 6 * u, 7 * u, 12 * u), float(1.5 * u), float(1.5 * u), Fmx::AllCorners, opacity,
                    pen);
    QPainterPath arrow;
    // Without this move the arc would be joined to the origin by a line.
    arrow.arcMoveTo(QRectF(4 * u, 4 * u, 16 * u, 16 * u), 200);
    arrow.arcTo(QRectF(4 * u, 4 * u, 16 * u, 16 * u), 200, 110);
    canvas.DrawPath(arrow, opacity, pen);
    const QPointF tip = arrow.currentPosition();
    QPainterPath head;
    head.moveTo(tip + QPointF(-3 * u, -1 * u));
    head.lineTo(tip);
    head.lineTo(tip + QPointF(-1 * u, 3 * u));
    canvas.DrawPath(head, opacity, pen);
}
