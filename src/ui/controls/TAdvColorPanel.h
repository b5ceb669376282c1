#pragma once
// The advanced colour chooser: a saturation and lightness square beside a hue
// track. Dragging on either reports the colour as changing; releasing reports
// it once as changed. A colour given by code reports nothing, so that the
// picker pushing its colour in never hears it back as a new choice.
#include "ui/controls/UColorBoxEvents.h"
#include "ui/controls/QxTypes.h"

#include <QWidget>

class TColorQuad;
class THueTrackBar;

class TAdvColorPanel : public QWidget {
public:
    explicit TAdvColorPanel(QWidget* parent = nullptr);

    // The square's hue, saturation and lightness with its alpha.
    Fmx::TAlphaColor Color() const;
    // Nothing for the colour shown; a grey keeps the current hue.
    void SetColor(Fmx::TAlphaColor value);
    TColorQuad* Quad() const { return FQuad; }
    THueTrackBar* HueTrack() const { return FHueTrack; }

    TNotifyEvent OnChanging;
    TOnColorPanelChange OnChanged;

private:
    TColorQuad* FQuad;
    THueTrackBar* FHueTrack;
};
