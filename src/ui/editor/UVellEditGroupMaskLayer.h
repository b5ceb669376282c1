#pragma once
// Dims the canvas around the group being edited: a translucent fill over the
// whole worker with a clear hole over the edited group's content. It never
// takes the mouse, so presses on the dimmed area reach the page below.
#include "platform/fmx/TControl.h"

#include <QColor>
#include <QRectF>

class TVellPageWorker;

class TVellEditGroupMaskLayer : public Fmx::TControl {
public:
    explicit TVellEditGroupMaskLayer(TVellPageWorker* worker);

    // The hole, in the layer's coordinates; empty: nothing is painted.
    QRectF HollowRect() const { return FHollowRect; }
    void SetHollowRect(const QRectF& value);
    // The dimmed area, in the layer's coordinates.
    QRectF MaskRect() const { return FMaskRect; }
    void SetMaskRect(const QRectF& value);
    QColor MaskColor() const { return FMaskColor; }
    float MaskAlpha() const { return FMaskAlpha; }

    // A press that does reach the layer drops the edited group's selection.
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    TVellPageWorker* FPageWorker;
    QRectF FHollowRect;
    QRectF FMaskRect;
    QColor FMaskColor = QColor(0, 0, 0);
    float FMaskAlpha = 0.08f;
};
