#pragma once
// The scroll area of the editing area: shows the page worker's control tree
// in a control host as large as the worker at its zoom, tells the worker
// where it is scrolled to, zooms it around the selection or the view's
// centre, turns the wheel into scrolling or zooming, and scrolls by itself
// while a selection is dragged against the view's edge.
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageWorker.h"

#include <QRectF>
#include <QScrollArea>
#include <QStringList>

#include <functional>

namespace Fmx {
class TControlHost;
}
class TVellPageWorkLockOverlay;
class TAssistToolbar;
class TComAreaOutline;

class TVellPageWorkScrollArea : public QScrollArea, public IPageWorkScrollView {
public:
    using TNotifyEvent = std::function<void()>;
    using TZoomEvent = std::function<void(float oldScale, float newScale)>;

    explicit TVellPageWorkScrollArea(QWidget* parent = nullptr);
    ~TVellPageWorkScrollArea() override;

    // The worker is not owned; it must outlive the area or be detached
    // (null) first.
    void SetWorker(TVellPageWorker* worker);
    TVellPageWorker* Worker() const { return FWorker; }
    Fmx::TControlHost* Host() const { return FHost; }
    // The cover over the view while a team page may not be edited.
    TVellPageWorkLockOverlay* LockOverlay() const { return FLockOverlay; }
    // The quick-action bar of the selected component, over the view; made
    // with the worker, null without one.
    TAssistToolbar* AssistToolbar() const { return FAssistToolbar; }

    // ---- Scrolling, in page units.
    QPointF ScrollValue() const override;
    void SetScrollValue(const QPointF& value) override;
    QSizeF ViewportSize() const override;
    void WorkerLayoutChanged() override;
    // Each bar that can scroll moves back by the delta (a positive dy shows
    // what lies above).
    void ScrollBy(float dx, float dy);
    // Brings the selection frame's top-left corner to the view's top-left
    // corner when the frame is not wholly in view.
    void ScrollToSelFrame() override;
    bool HasHoriScroll() const;
    bool HasVertScroll() const;

    // ---- Zoom.
    float ScaleValue() const;
    // Clamped to the canvas's range; keeps the selection's centre, or the
    // view's centre without a selection, where it is on the screen.
    void SetScaleValue(float value);
    // The steps ZoomIn and ZoomOut walk, such as the entries of a zoom box;
    // without them the canvas's own range list serves.
    void SetScaleList(const QStringList& steps) { FScaleList = steps; }
    void ZoomIn();
    void ZoomOut();
    void ZoomNone() { SetScaleValue(1); }

    // ---- Scrolling by itself while dragging (web and blank pages).
    bool AutoScrollByDrag(const QPointF& framePoint, float offsetX, float offsetY) override;
    void StopAutoScroll() override;
    bool IsAutoScrolling() const { return FIsAutoScrolling; }

    // Where components may be placed, in this widget's coordinates, outlined
    // over the view; empty: no outline (the page at its size or larger).
    void SetComAvailableArea(const QRectF& area);

    // A point of the host (absolute control coordinates) in this widget's
    // coordinates, and back.
    QPointF HostToArea(const QPointF& point) const;
    QPointF AreaToHost(const QPointF& point) const;

    TZoomEvent OnZoomChange;
    // The view moved, or the worker's size or zoom changed.
    TNotifyEvent OnScrollChange;
    TNotifyEvent OnLayoutChange;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Hand panning over the page: the space bar held, or the middle button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The point the zoom keeps in place: in worker coordinates, and where it
    // shows in the viewport.
    void ZoomAnchor(QPointF& workerPoint, QPointF& viewportPoint) const;
    void ScheduleAutoScrollTick();
    void AutoScrollTick();
    bool PanningEvent(QEvent* event);
    bool MarginBandEvent(QEvent* event);

    TVellPageWorker* FWorker = nullptr;
    Fmx::TControlHost* FHost = nullptr;
    TVellPageWorkLockOverlay* FLockOverlay = nullptr;
    TComAreaOutline* FAreaOutline = nullptr;
    TAssistToolbar* FAssistToolbar = nullptr;
    void PlaceAssistToolbar();
    QStringList FScaleList;
    bool FIsAutoScrolling = false;
    bool FSpaceHeld = false;
    bool FMiddlePanning = false;
    // A rubber band begun on the grey beyond the canvas is running.
    bool FMarginBand = false;
    bool FAutoScrollVert = false;
    bool FAutoScrollHori = false;
    bool FAutoScrollForward = false;
    Rtl::TScheduler::TCallId FAutoScrollCall = 0;
};
