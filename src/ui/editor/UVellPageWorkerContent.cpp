#include "ui/editor/UVellPageWorkerContent.h"

#include "platform/fmx/TCanvas.h"

TVellPageWorkerContent::TVellPageWorkerContent()
{
    SetName(QStringLiteral("PageWorkerContent"));
}

void TVellPageWorkerContent::SetBorderColor(Fmx::TAlphaColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    Repaint();
}

void TVellPageWorkerContent::AfterPaint(Fmx::TCanvas& canvas)
{
    Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, FBorderColor);
    border.SetThickness(1);
    canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, 1, border);
}
