#pragma once
// The small button beside a phone or tablet page that turns the page
// sideways and back. It keeps its size on screen at every zoom; the page
// worker places it at the device's corner and shows it only while editing.
#include "platform/fmx/TControl.h"

class TPageRotateButton : public Fmx::TControl {
public:
    // The button's side on screen, in pixels.
    static constexpr qreal ScreenSize = 24;

    TPageRotateButton();

    // The worker's zoom: the button divides its size by it.
    void SetScale(qreal scale);

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    bool FHot = false;
};
