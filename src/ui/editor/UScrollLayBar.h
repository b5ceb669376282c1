#pragma once
// A plain drawn scroll bar for the scroll layer's desktop face: a track and
// a thumb whose length shows the visible share; dragging the thumb or
// pressing the track changes the value.
#include "platform/fmx/TControl.h"

#include <functional>

class TScrollLayBar : public Fmx::TControl {
public:
    explicit TScrollLayBar(bool vertical);

    bool Vertical() const { return FVertical; }
    float Value() const { return FValue; }
    // Clamped to 0 .. Max - ViewportSize; fires OnChange when it moved.
    void SetValue(float value);
    float Max() const { return FMax; }
    void SetMax(float value);
    float ViewportSize() const { return FViewportSize; }
    void SetViewportSize(float value);
    std::function<void(TScrollLayBar* sender)> OnChange;

    // The thumb in local coordinates.
    QRectF ThumbRect() const;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    qreal TrackLength() const;

    bool FVertical;
    float FValue = 0;
    float FMax = 0;
    float FViewportSize = 0;
    bool FDragging = false;
    qreal FDragOffset = 0;
};
