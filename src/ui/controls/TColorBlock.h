#pragma once
// One clickable swatch of a colour grid. Its colour is a 24-bit value with red
// in the low byte; its opacity is 0..1, or -1 when the swatch has none and the
// picker keeps its own opacity.
#include "platform/fmx/TBrush.h"

#include <QWidget>

class TColorSelectorBase;

class TColorBlock : public QWidget {
public:
    TColorBlock(TColorSelectorBase* master, QWidget* parent);

    TColorSelectorBase* Master() const { return FMaster; }
    quint32 BlockColor() const { return FColor; }
    void SetBlockColor(quint32 rgb);
    float Alpha() const { return FAlpha; }
    void SetAlpha(float value);
    // The swatch as an alpha colour, opaque when it has no opacity.
    Fmx::TAlphaColor ShownColor() const;
    bool Selected() const { return FSelected; }
    // Select, notifying, not by the mouse.
    void SetSelected(bool value) { Select(value, true, false); }
    bool Hovered() const { return FHovered; }
    // Selects or deselects; when selecting, the siblings are deselected and,
    // when notifying, the grid takes the colour and reports the choice.
    void Select(bool value, bool notify, bool isCauseByMouse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TColorSelectorBase* FMaster;
    quint32 FColor = 0;
    float FAlpha = -1;
    bool FSelected = false;
    bool FHovered = false;
};
