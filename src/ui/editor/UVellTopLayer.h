#pragma once
// The layer over the page while a rubber band is drawn: it takes the mouse
// from the press to the release, shows the band, marks the components of
// the active group that the band would take and selects them on release.
// It is a child of the page worker covering it, shown only during a band.
#include "platform/fmx/TControl.h"

class TVellPageWorker;
class TVellComponent;

class TVellTopLayer : public Fmx::TControl {
public:
    explicit TVellTopLayer(TVellPageWorker* worker);

    TVellPageWorker* PageWorker() const { return FPageWorker; }
    bool IsSelecting() const { return FIsSelecting; }
    // The band in the layer's coordinates, normalised.
    QRectF SelRect() const { return FSelRect; }
    // Set by the worker at the press when the active group had nothing
    // selected; read and cleared on the release.
    bool IsCanEndEditGroupWhenMouseUp() const { return FIsCanEndEditGroupWhenMouseUp; }
    void SetIsCanEndEditGroupWhenMouseUp(bool value) { FIsCanEndEditGroupWhenMouseUp = value; }

    // Covers the worker as its topmost child and shows itself.
    void ShowOver();
    void HideLayer();

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

    // Whether the band (in the group's coordinates) takes the component:
    // whole bounds inside, or any overlap in intersect mode (the option,
    // inverted by Alt).
    static bool IsInRubberBand(const TVellComponent& com, const QRectF& band, bool alt);

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void UpdateRubberBand(bool alt, qreal x, qreal y);
    QRectF RubberBandInGroupCoords() const;
    // Leaves the edited group when the point lies outside the mask's hole.
    void EndEditOutsideGroup(const QPointF& absolute);

    TVellPageWorker* FPageWorker;
    bool FIsSelecting = false;
    QPointF FSelAnchorPoint;
    QRectF FSelRect;
    bool FIsCanEndEditGroupWhenMouseUp = false;
};
