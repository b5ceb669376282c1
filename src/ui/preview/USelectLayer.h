#pragma once
// The layer of run mode on which the user drags a box to copy the text of
// the page inside it: the page is dimmed, the text components the box
// overlaps light up, and releasing the mouse reports the box. The layer
// shows for one gesture and hides itself on release.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

#include <QList>
#include <QRectF>

#include <functional>

class TVellPageWorker;

class TSelectLayer : public Fmx::TControl {
public:
    // The box in the page's absolute coordinates (zero-sized for a click).
    using TSelectLayerSelectedEvent = std::function<void(TSelectLayer* sender, const QRectF& selRect)>;
    using TPointMap = std::function<QPointF(const QPointF&)>;

    TSelectLayer();

    void SetPageWorker(TVellPageWorker* worker) { FPageWorker = worker; }
    // Between the page's absolute coordinates and the layer's parent's;
    // the same when unset (the layer lies in the page's own control tree).
    void SetPointMaps(TPointMap pageToParent, TPointMap parentToPage);
    bool IsSelecting() const { return FIsSelecting; }
    QRectF SelRect() const { return FSelRect; }
    // The text components the box overlaps, in the layer's coordinates.
    const QList<QRectF>& SelComRectItems() const { return FSelComRectItems; }

    TSelectLayerSelectedEvent OnSelected;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void CollectHits();
    QPointF PageToLocal(const QPointF& page) const;
    QPointF LocalToPage(const QPointF& local) const;

    Fmx::TBrush FFill{Fmx::TBrushKind::Solid, 0xFF41C7D6};
    Fmx::TBrush FBackGroundFill{Fmx::TBrushKind::Solid, 0x40000000};
    bool FIsSelecting = false;
    QPointF FSelAnchorPoint;
    Fmx::TStrokeBrush FSelStroke{Fmx::TBrushKind::Solid, 0xFFFF0000};
    Fmx::TStrokeBrush FSelComStroke{Fmx::TBrushKind::Solid, 0xFF41C7D6};
    QRectF FSelRect;
    QPointF FMousePt;
    TVellPageWorker* FPageWorker = nullptr;
    QList<QRectF> FSelComRectItems;
    TPointMap FPageToParent;
    TPointMap FParentToPage;
};
