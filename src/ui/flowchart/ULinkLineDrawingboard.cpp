/*
 * Paints the routed link lines over the chart's pages and passes clicks and keys on to the chart
 * through callbacks. Paint chooses the line lists by mode, PaintList the colour of a list, and
 * PaintLine draws one line with its frame, dot and arrow. The lines belong to the chart: this
 * class keeps only a reference to them and a pointer to the selected path, so the owner must reset
 * the selection before it clears them.
 */
#include "ui/flowchart/ULinkLineDrawingboard.h"

#include "ui/editor/UVellArrowLine.h"
#include "base/core/Error.h"
#include "model/flowchart/UFlowChartParams.h"
#include "model/flowchart/ULinkLinePath.h"
#include "model/flowchart/UPageLinkLines.h"
#include "platform/fmx/TCanvas.h"

#include <QPainterPath>

namespace {

// The high byte is alpha: 0x20 of 0xFF, about 13 percent, lets the page show through the red.
constexpr Fmx::TAlphaColor SelectedAreaTint = 0x20FF0000;
constexpr float ArrowHeadLength = 5;
constexpr float ArrowHeadAngle = 0.5f;

QRectF ToRectF(const TPixRect& r)
{
    return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

TLinkLineDrawingboard::TLinkLineDrawingboard(const TDocumentLinkLines& lines) : FLines(lines)
{
    SetCanFocus(true);
    SetHitTest(true);
}

void TLinkLineDrawingboard::SetCurrentPage(const TVellPage* page)
{
    FCurrentPage = page;
    Repaint();
}

void TLinkLineDrawingboard::SetParams(TFlowChartParams* params)
{
    FParams = params;
    Repaint();
}

// Paths are compared by address, so the pointer must come from the same line collection that is
// painted.
void TLinkLineDrawingboard::SetSelectedLinkLinePath(const TLinkLinePath* path)
{
    if (FSelected == path)
        return;
    FSelected = path;
    Repaint();
}

void TLinkLineDrawingboard::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    // Click and DblClick carry no position, so the point of the last press is kept for them.
    FPressPoint = QPointF(x, y);
}

void TLinkLineDrawingboard::Click()
{
    TControl::Click();
    if (OnDrawingboardClick)
        OnDrawingboardClick(FPressPoint, TClickType::mtClick);
}

void TLinkLineDrawingboard::DblClick()
{
    TControl::DblClick();
    if (OnDrawingboardClick)
        OnDrawingboardClick(FPressPoint, TClickType::mtDbClick);
}

void TLinkLineDrawingboard::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    TControl::KeyDown(key, keyChar, shift);
    // A key of 0 means it has been handled, here by the base class, and is not passed on.
    if (key == 0 || !OnKeyDown)
        return;
    OnKeyDown(key);
    // The character goes with the key, or a handled key could still arrive as typed text.
    if (key == 0)
        keyChar = QChar();
}

void TLinkLineDrawingboard::Paint(Fmx::TCanvas& canvas)
{
    TControl::Paint(canvas);
    if (!FParams)
        return;
    // Without a selected page this stays null, so the loop below paints every list.
    const TPageLinkLineList* current = FCurrentPage ? FLines.GetLineListByPage(FCurrentPage) : nullptr;
    switch (FParams->ShowLinkLineMode()) {
    case TFlowChartParams::TShowLinkLineMode::lmShowAll:
        for (int i = 0; i < FLines.Count(); ++i)
            if (&FLines.List(i) != current)
                PaintList(canvas, FLines.List(i), false);
        [[fallthrough]];
    case TFlowChartParams::TShowLinkLineMode::lmShowSelectPage:
        // The selected page's lines last, on top of the others.
        if (current)
            PaintList(canvas, *current, true);
        return;
    case TFlowChartParams::TShowLinkLineMode::lmNone:
        return;
    }
    throw EKarvexError(QStringLiteral("Unknown link line mode"));
}

// With no page selected, all lines take the general colour. Once one is selected, its own lines
// are highlighted and the others either take the muted colour or, when frozen, the transparent one
// that PaintLine skips.
void TLinkLineDrawingboard::PaintList(Fmx::TCanvas& canvas, const TPageLinkLineList& list, bool isCurrent)
{
    Fmx::TAlphaColor color = FParams->LinkLineColor();
    if (FCurrentPage) {
        if (isCurrent)
            color = FParams->PageSelectedLinkLineColor();
        else if (FParams->SelectedPageFreezeLinkLine())
            color = 0x00000000;
        else
            color = FParams->NoneSecletedPageLinkLineColor();
    }
    for (int i = 0; i < list.Count(); ++i)
        PaintLine(canvas, list.Item(i), color);
}

void TLinkLineDrawingboard::PaintLine(Fmx::TCanvas& canvas, const TLinkLinePath& line, Fmx::TAlphaColor color)
{
    // The arrow needs two points, and GetItem(n - 2) below relies on this check.
    if (line.Count() < 2 || color == 0x00000000)
        return;
    const float opacity = float(AbsoluteOpacity());
    const bool selected = &line == FSelected;
    float thickness = 1;
    if (selected) {
        Fmx::TBrush tint(Fmx::TBrushKind::Solid, SelectedAreaTint);
        canvas.FillRect(ToRectF(line.StartRect()), 0, 0, Fmx::AllCorners, opacity, tint);
        thickness = 2;
        color = FParams->PageSelectedLinkLineColor();
    }
    FStroke.SetColor(color);
    FStroke.SetThickness(thickness);
    FFill.SetColor(color);
    // Moving the frame in by half the stroke keeps the stroke inside the area: thickness 2 moves
    // each edge by 1.
    const qreal half = thickness / 2;
    canvas.DrawRect(ToRectF(line.StartRect()).adjusted(half, half, -half, -half), 0, 0, Fmx::AllCorners, opacity,
                    FStroke);
    const QPointF first = line.FirstPoint();
    // Both dots are centred on the shifted start of the line: 3.5 back plus half of 6 gives -0.5,
    // and 5 back plus half of 8 gives -1, which is -half for thickness 1 and 2.
    const QRectF dot = selected ? QRectF(first - QPointF(5, 5), QSizeF(8, 8)) : QRectF(first - QPointF(3.5, 3.5), QSizeF(6, 6));
    canvas.FillEllipse(dot, opacity, FFill);
    const QPointF shift(-half, -half);
    const int n = line.Count();
    // The path stops at the last point but one, since DrawArrowLine adds the final segment. A line
    // of two points is therefore drawn by the arrow alone.
    if (n > 2) {
        QPainterPath path;
        for (int i = 0; i < n - 1; ++i) {
            const TLinkPathPoint& p = line.GetItem(i);
            // The first point starts the path whatever its kind.
            if (p.Kind == TLinkPathPointKind::MoveTo || i == 0)
                path.moveTo(QPointF(p.Point) + shift);
            else
                path.lineTo(QPointF(p.Point) + shift);
        }
        canvas.DrawPath(path, opacity, FStroke);
    }
    DrawArrowLine(canvas, QPointF(line.GetItem(n - 2).Point) + shift, QPointF(line.GetItem(n - 1).Point) + shift,
                  &FStroke, ArrowHeadLength, ArrowHeadAngle);
}
