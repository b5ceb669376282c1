#include "ui/editor/UVellPageWorkerContent.h"

#include "platform/fmx/TCanvas.h"

TVellPageWorkerContent::TVellPageWorkerContent()
{
    SetName(QStringLiteral("PageWorkerContent"));
}

void TVellPageWorkerContent::AfterPaint(Fmx::TCanvas& canvas)
{
    // A light grey that shows on white and on dark pages alike.
    constexpr Fmx::TAlphaColor BorderColor = 0xFFC0C0C0;
    Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, BorderColor);
    border.SetThickness(1);
    canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, 1, border);
}
