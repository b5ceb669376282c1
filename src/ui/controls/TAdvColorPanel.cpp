/*
 * Joins the colour square and the hue track into one chooser. The square holds the whole colour;
 * the track only supplies a hue, which its handlers copy into the square before reporting, because
 * Color() reads the square alone. SetColor() goes the other way and splits a colour between both
 * children.
 */
#include "ui/controls/TAdvColorPanel.h"

#include "ui/controls/TColorQuad.h"
#include "ui/controls/THueTrackBar.h"

#include <QColor>

#include <cmath>

TAdvColorPanel::TAdvColorPanel(QWidget* parent)
    : QWidget(parent), FQuad(new TColorQuad(this)), FHueTrack(new THueTrackBar(this))
{
    resize(262, 128);
    FQuad->setObjectName(QStringLiteral("ColorQuad"));
    FHueTrack->setObjectName(QStringLiteral("HueTrack"));
    FQuad->setGeometry(0, 0, 230, 127);
    FHueTrack->setGeometry(242, 0, 16, 128);
    const auto changing = [this] {
        if (OnChanging)
            OnChanging(this);
    };
    FQuad->OnChange = changing;
    FQuad->OnReleased = [this] {
        if (OnChanged)
            OnChanged(this, true);
    };
    FHueTrack->OnTracking = [this, changing] {
        FQuad->SetHue(FHueTrack->Value());
        changing();
    };
    FHueTrack->OnChange = [this] {
        FQuad->SetHue(FHueTrack->Value());
        if (OnChanged)
            OnChanged(this, false);
    };
}

Fmx::TAlphaColor TAdvColorPanel::Color() const
{
    const QColor color = QColor::fromHslF(float(FQuad->Hue()), float(FQuad->Sat()), float(FQuad->Lum()));
    const auto alpha = quint32(std::lround(FQuad->Alpha() * 255));
    return alpha << 24 | (color.rgb() & 0xFFFFFF);
}

void TAdvColorPanel::SetColor(Fmx::TAlphaColor value)
{
    // Deriving the parts again would lose what the packed colour cannot hold: black reads back
    // with saturation 0, so a black still carrying 0.7 would drop it.
    if (value == Color())
        return;
    float hue = 0, sat = 0, lum = 0;
    Fmx::AlphaColorToQColor(value | 0xFF000000).getHslF(&hue, &sat, &lum);
    // getHslF gives -1 as the hue of a grey.
    if (hue >= 0) {
        FQuad->SetHue(hue);
        FHueTrack->SetValue(hue);
    }
    FQuad->SetSat(sat);
    FQuad->SetLum(lum);
    FQuad->SetAlpha((value >> 24) / 255.0);
}
