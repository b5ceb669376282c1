#pragma once
// A text drawn in its bounds with a font, a colour, alignments, wrapping and
// trimming; optionally sized to its text.
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControl.h"

namespace Fmx {

class TText : public TControl {
public:
    TText() = default;

    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    // Shortcuts into the font.
    void SetFontFamily(const QString& value);
    void SetFontSize(float value);
    void SetFontStyle(TFontStyles value);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);
    TTextAlign HorzTextAlign() const { return FHorzTextAlign; }
    void SetHorzTextAlign(TTextAlign value);
    TTextAlign VertTextAlign() const { return FVertTextAlign; }
    void SetVertTextAlign(TTextAlign value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextTrimming Trimming() const { return FTrimming; }
    void SetTrimming(TTextTrimming value);
    TFillTextFlags FillTextFlags() const { return FFlags; }
    void SetFillTextFlags(TFillTextFlags value);
    // Sizes the control to its text: a wrapping text keeps its width and
    // takes the height of its lines; otherwise both follow the text. An
    // axis that the alignment in the parent decides is left alone.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    // The size the text takes: in the current width when wrapping.
    QSizeF TextSize() const;

protected:
    void Paint(TCanvas& canvas) override;
    void Resize() override;

private:
    void TextChanged();
    void AdjustSize();

    QString FText;
    TFont FFont;
    TAlphaColor FColor = 0xFF000000;
    TTextAlign FHorzTextAlign = TTextAlign::Center;
    TTextAlign FVertTextAlign = TTextAlign::Center;
    bool FWordWrap = true;
    TTextTrimming FTrimming = TTextTrimming::None;
    TFillTextFlags FFlags;
    bool FAutoSize = false;
    bool FAdjusting = false;
};

} // namespace Fmx
