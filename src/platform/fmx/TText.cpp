#include "platform/fmx/TText.h"

#include <cmath>

namespace Fmx {

void TText::TextChanged()
{
    AdjustSize();
    Repaint();
}

void TText::SetText(const QString& value)
{
    if (FText == value)
        return;
    FText = value;
    TextChanged();
}

void TText::SetFont(const TFont& value)
{
    if (FFont == value)
        return;
    FFont = value;
    TextChanged();
}

void TText::SetFontFamily(const QString& value)
{
    TFont font = FFont;
    font.Family = value;
    SetFont(font);
}

void TText::SetFontSize(float value)
{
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
    TextChanged();
}

void TText::SetTrimming(TTextTrimming value)
{
    if (FTrimming == value)
        return;
    FTrimming = value;
    Repaint();
}

void TText::SetFillTextFlags(TFillTextFlags value)
{
    if (FFlags == value)
        return;
    FFlags = value;
    Repaint();
}

void TText::SetAutoSize(bool value)
{
    if (FAutoSize == value)
        return;
    FAutoSize = value;
    TextChanged();
}

QSizeF TText::TextSize() const
{
    const qreal width = FWordWrap ? Width() : 1e6;
    return TCanvas::MeasureText(FFont, QRectF(0, 0, width, 1e6), FText, FWordWrap, FFlags, TTextAlign::Leading,
                                TTextAlign::Leading)
        .size();
}

void TText::AdjustSize()
{
    if (!FAutoSize || FAdjusting)
        return;
    FAdjusting = true;
    const QSizeF text = TextSize();
    // Rounded up a little so that measuring noise never trims the last glyph.
    const qreal width = std::ceil(text.width() * 100 - 1e-6) / 100;
    const qreal height = std::ceil(text.height() * 100 - 1e-6) / 100;
    bool fixedWidth = FWordWrap;
    bool fixedHeight = false;
    switch (Align()) {
    case TAlignLayout::Client:
    case TAlignLayout::Contents:
    case TAlignLayout::Scale:
    case TAlignLayout::Fit:
    case TAlignLayout::FitLeft:
    case TAlignLayout::FitRight:
        fixedWidth = fixedHeight = true;
        break;
    case TAlignLayout::Top:
    case TAlignLayout::Bottom:
    case TAlignLayout::MostTop:
    case TAlignLayout::MostBottom:
    case TAlignLayout::Horizontal:
    case TAlignLayout::VertCenter:
        fixedWidth = true;
        break;
    case TAlignLayout::Left:
    case TAlignLayout::Right:
    case TAlignLayout::MostLeft:
    case TAlignLayout::MostRight:
    case TAlignLayout::Vertical:
    case TAlignLayout::HorzCenter:
        fixedHeight = true;
        break;
    case TAlignLayout::None:
    case TAlignLayout::Center:
        break;
    }
    SetSize(QSizeF(fixedWidth ? Width() : width, fixedHeight ? Height() : height));
    FAdjusting = false;
}

void TText::Resize()
{
    // A wrapping text re-flows into a new width.
    if (FWordWrap)
        AdjustSize();
    TControl::Resize();
}

void TText::Paint(TCanvas& canvas)
{
    if (FText.isEmpty())
        return;
    const int state = canvas.SaveState();
    canvas.Font() = FFont;
    canvas.Fill().SetKind(TBrushKind::Solid);
    canvas.Fill().SetColor(FColor);
    canvas.FillText(LocalRect(), FText, FWordWrap, 1, FFlags, FHorzTextAlign, FVertTextAlign, FTrimming);
    canvas.RestoreState(state);
}

} // namespace Fmx
