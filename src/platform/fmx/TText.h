/*
 * Declares a control that keeps its text and drawing settings as plain values and hands them to
 * the canvas when painted. The getters give read-only access, so changes go through the setters,
 * which request the repaint. Paint reads the fields afresh each time, so no layout is kept here
 * that a setter would have to discard.
 */
#pragma once
// A text drawn in its bounds with a font, a colour, alignments, wrapping and
// trimming.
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
    void SetFontSize(float value);
    // Replaces the whole style set; the font's other settings stay.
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

protected:
    void Paint(TCanvas& canvas) override;

private:
    QString FText;
    TFont FFont;
    TAlphaColor FColor = 0xFF000000;
    TTextAlign FHorzTextAlign = TTextAlign::Center;
    TTextAlign FVertTextAlign = TTextAlign::Center;
    bool FWordWrap = true;
    TTextTrimming FTrimming = TTextTrimming::None;
};

} // namespace Fmx
