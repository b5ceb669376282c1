#pragma once
// The guide lines over the page, painted in the worker's control tree above
// the components: one screen pixel wide on whole pixels at every zoom, and
// grabbed within a few pixels of the line. A press on a selected component's
// grip under a line goes to the selection frame.
#include "platform/fmx/TControl.h"

class TVellPageWorkContainer;

class TVellGuideLineLayer : public Fmx::TControl {
public:
    explicit TVellGuideLineLayer(TVellPageWorkContainer* container);

    // The line under an absolute point, or -1.
    int LineAt(const QPointF& absolute) const;
    Fmx::TControl* ObjectAtPoint(const QPointF& absolute) override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override { return 3; }

private:
    QPointF LocalToContainer(qreal x, qreal y) const;

    TVellPageWorkContainer* FContainer;
};
