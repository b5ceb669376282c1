/*
 * Holds a text with its look and paints it through the canvas. Each setter stores a value and
 * repaints only if it differs from the old one. The size and style setters go through SetFont, so
 * that check and the repaint stay in one place.
 */
#include "platform/fmx/TText.h"

namespace Fmx {

void TText::SetText(const QString& value)
{
    if (FText == value)
        return;
    FText = value;
    Repaint();
}

void TText::SetFont(const TFont& value)
{
    if (FFont == value)
        return;
    FFont = value;
    Repaint();
}

void TText::SetFontSize(float value)
{
    // Editing a copy leaves FFont unchanged for SetFont to compare against; changing FFont
    // directly would make the two equal and skip the repaint.
    TFont font = FFont;
    font.Size = value;
    SetFont(font);
}

void TText::SetFontStyle(TFontStyles value)
{
    TFont font = FFont;
    font.Style = value;
    SetFont(font);
}

void TText::SetColor(TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    Repaint();
}

void TText::SetHorzTextAlign(TTextAlign value)
{
    if (FHorzTextAlign == value)
        return;
    FHorzTextAlign = value;
    Repaint();
}

void TText::SetVertTextAlign(TTextAlign value)
{
    if (FVertTextAlign == value)
        return;
    FVertTextAlign = value;
    Repaint();
}

void TText::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    Repaint();
}

void TText::SetTrimming(TTextTrimming value)
{
    if (FTrimming == value)
        return;
    FTrimming = value;
    Repaint();
}

void TText::Paint(TCanvas& canvas)
{
    if (FText.isEmpty())
        return;
    // Font and fill are set on the canvas itself, so its state is restored afterwards.
    const int state = canvas.SaveState();
    canvas.Font() = FFont;
    canvas.Fill().SetKind(TBrushKind::Solid);
    canvas.Fill().SetColor(FColor);
    canvas.FillText(LocalRect(), FText, FWordWrap, 1, {}, FHorzTextAlign, FVertTextAlign, FTrimming);
    canvas.RestoreState(state);
}

} // namespace Fmx
