/*
 * Shows a page worker's control tree in a host widget that is resized to the worker's size times
 * its zoom, and lets Qt's scroll bars move that host under the viewport. The worker reports layout
 * changes through WorkerLayoutChanged, and the area answers by resizing the host and moving the
 * assist toolbar. Three coordinate systems meet here: page units, host pixels (page units times
 * the scale) and viewport pixels (host pixels plus the host's position). Input over the host is
 * first tested for panning, input on the grey margin may become a rubber band, and the wheel
 * scrolls or zooms. A drag near the edge starts a timer that moves the selection frame and the
 * bars together until StopAutoScroll.
 */
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UPageAssist.h"

#include "ui/controls/URootUI.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UComAreaOutline.h"
#include "ui/editor/UScrollViewWheel.h"
#include "ui/editor/UVellPageWorkLockOverlay.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellZoomSteps.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

const QColor AreaBackground(0xE6, 0xE6, 0xE6);
// How close to the view's edge a dragged selection starts the view
// scrolling, and how far each tick moves it.
constexpr float AutoScrollEdge = 40;
// In page units, so the distance on screen follows the zoom: 10 pixels a tick at 100%, 20 at 200%.
constexpr float AutoScrollStep = 10;
constexpr int AutoScrollIntervalMs = 10;
// The selection is not pushed beyond this by scrolling.
constexpr float AutoScrollLimit = 6000;

} // namespace

TVellPageWorkScrollArea::TVellPageWorkScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PageWorkScrollArea"));
    setFrameShape(QFrame::NoFrame);
    // The host's size is set in WorkerLayoutChanged. If Qt resized it to fit the view, the zoomed
    // page would never be larger than the view and could not scroll.
    setWidgetResizable(false);
    // A page smaller than the view sits in its middle, so the host's position is then positive.
    // Once the page is scrolled the position turns negative, and the conversions below rely on
    // that sign.
    setAlignment(Qt::AlignCenter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AreaBackground);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(palette);
    FHost = new Fmx::TControlHost;
    FHost->setObjectName(QStringLiteral("PageWorkHost"));
    FHost->resize(0, 0);
    // The scroll area takes ownership of the host and makes it a child of the viewport, so no
    // delete is needed for it.
    setWidget(FHost);
    FHost->installEventFilter(this);
    // Siblings stack in the order they were made, so the outline lies over the host and the lock
    // overlay over both. The viewport owns them.
    FAreaOutline = new TComAreaOutline(viewport());
    FAreaOutline->setGeometry(viewport()->rect());
    // A sibling of the page on the viewport: it stays where the view is
    // while the page scrolls under it.
    FLockOverlay = new TVellPageWorkLockOverlay(viewport());
    FLockOverlay->setGeometry(viewport()->rect());
    // Runs for bar moves made by code as well as by the user, so the methods below that call
    // setValue need not repaint or move the toolbar themselves.
    auto scrolled = [this] {
        if (FWorker)
            FWorker->Repaint();
        PlaceAssistToolbar();
        if (OnScrollChange)
            OnScrollChange();
    };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

TVellPageWorkScrollArea::~TVellPageWorkScrollArea()
{
    // SetWorker returns early when there is no worker, so the timer is stopped here in either
    // case. Detaching then happens while the host and the viewport still exist.
    StopAutoScroll();
    SetWorker(nullptr);
}

void TVellPageWorkScrollArea::SetWorker(TVellPageWorker* worker)
{
    if (FWorker == worker)
        return;
    // A tick still pending would otherwise act on the new worker with the scroll direction of the
    // old one.
    StopAutoScroll();
    if (FWorker) {
        // The old worker drops its pointers to this view and to the toolbar before the toolbar is
        // deleted below; otherwise it would be left holding a dangling one.
        FWorker->SetScrollView(nullptr);
        FWorker->Assist().SetAssistToolbar(nullptr);
        FHost->ShowRoot(nullptr);
    }
    delete FAssistToolbar;
    FAssistToolbar = nullptr;
    FWorker = worker;
    FLockOverlay->SetWorker(worker);
    if (FWorker) {
        FAssistToolbar = new TAssistToolbar(viewport(), FHost, FWorker);
        FWorker->Assist().SetAssistToolbar(FAssistToolbar);
        FWorker->SetScrollView(this);
        // With the worker at the host's origin, host coordinates are worker coordinates times the
        // scale, which the host's size and the scroll values count on.
        FWorker->SetPosition(QPointF(0, 0));
        FHost->ShowRoot(FWorker);
    }
    // Also needed after detaching: without a worker the host shrinks to nothing and the bars lose
    // their range.
    WorkerLayoutChanged();
}

// ---- Scrolling.

QPointF TVellPageWorkScrollArea::ScrollValue() const
{
    // The bars count pixels and callers count page units: a bar at 300 with a scale of 2 gives
    // 150. Without a worker the scale is 1.
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()) / ScaleValue();
}

void TVellPageWorkScrollArea::SetScrollValue(const QPointF& value)
{
    const float scale = ScaleValue();
    // Values beyond a bar's range, or on an axis that needs no scrolling,
    // put that bar at 0.
    auto apply = [](QScrollBar* bar, double v) {
        const int pixels = int(std::lround(v));
        // QScrollBar would clamp by itself, but here a value out of range goes to the start: with
        // a range of 0 to 500, asking for 620 gives 0, not 500.
        bar->setValue(pixels >= bar->minimum() && pixels <= bar->maximum() ? pixels : 0);
    };
    apply(horizontalScrollBar(), value.x() * scale);
    apply(verticalScrollBar(), value.y() * scale);
}

QSizeF TVellPageWorkScrollArea::ViewportSize() const
{
    return QSizeF(viewport()->size());
}

void TVellPageWorkScrollArea::WorkerLayoutChanged()
{
    if (!FWorker) {
        FHost->resize(0, 0);
    } else {
        const float scale = FWorker->GetScaleValue();
        // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off:
        // 1065 units at 0.75 are 798.75 pixels, which makes a host 799 wide.
        FHost->resize(int(std::ceil(FWorker->Width() * scale)), int(std::ceil(FWorker->Height() * scale)));
        FHost->update();
    }
    PlaceAssistToolbar();
    if (OnLayoutChange)
        OnLayoutChange();
}

void TVellPageWorkScrollArea::ScrollBy(float dx, float dy)
{
    const float scale = ScaleValue();
    if (HasHoriScroll())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(dx * scale)));
    if (HasVertScroll())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(dy * scale)));
}

void TVellPageWorkScrollArea::ScrollToSelFrame()
{
    Fmx::TControl* frame = FWorker ? FWorker->SelectionFrame() : nullptr;
    if (!frame || !frame->ParentedVisible())
        return;
    // AbsoluteRect is in host pixels; adding the host's position gives viewport pixels. A frame
    // seen at 900 with the bar at 200 moves the bar to 1100, or to the bar's end if that comes
    // first.
    const QRectF shown = frame->AbsoluteRect().translated(QPointF(FHost->pos()));
    if (QRectF(QPointF(0, 0), ViewportSize()).contains(shown))
        return;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(shown.left())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(shown.top())));
}

bool TVellPageWorkScrollArea::HasHoriScroll() const
{
    return horizontalScrollBar()->maximum() > 0;
}

bool TVellPageWorkScrollArea::HasVertScroll() const
{
    return verticalScrollBar()->maximum() > 0;
}

void TVellPageWorkScrollArea::SetComAvailableArea(const QRectF& area)
{
    // The outline is a child of the viewport, so the area moves from this widget's coordinates
    // into the viewport's.
    FAreaOutline->SetArea(area.isEmpty() ? QRectF() : area.translated(-QPointF(viewport()->pos())));
}

QPointF TVellPageWorkScrollArea::HostToArea(const QPointF& point) const
{
    return point + QPointF(FHost->pos()) + QPointF(viewport()->pos());
}

QPointF TVellPageWorkScrollArea::AreaToHost(const QPointF& point) const
{
    return point - QPointF(FHost->pos()) - QPointF(viewport()->pos());
}

void TVellPageWorkScrollArea::PlaceAssistToolbar()
{
    if (FAssistToolbar)
        FAssistToolbar->UpdatePos();
}

void TVellPageWorkScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (OnLayoutChange)
        OnLayoutChange();
}

// The viewport also shrinks and grows when a scroll bar comes or goes.
bool TVellPageWorkScrollArea::viewportEvent(QEvent* event)
{
    // The outline is made before the overlay, so the one test for the overlay covers both.
    if (event->type() == QEvent::Resize && FLockOverlay) {
        FLockOverlay->setGeometry(viewport()->rect());
        FAreaOutline->setGeometry(viewport()->rect());
    }
    if (event->type() == QEvent::Resize)
        PlaceAssistToolbar();
    if (MarginBandEvent(event))
        return true;
    return QScrollArea::viewportEvent(event);
}

// The grey around the page, beyond the canvas, acts like an empty spot of
// the page: a press deselects and starts a rubber band, which the canvas's
// top layer follows until the release.
bool TVellPageWorkScrollArea::MarginBandEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Viewport pixels become host pixels, the absolute coordinates that the worker and its layers
    // expect.
    const QPointF hostPoint = mouse->position() - QPointF(FHost->pos());
    const Fmx::TShiftState shift = Fmx::TControlHost::ToShiftState(mouse->modifiers(), mouse->buttons());
    if (type == QEvent::MouseButtonPress) {
        if (!FWorker || !FWorker->CurrentPage() || mouse->button() != Qt::LeftButton)
            return false;
        static_cast<IVellGroupPageWorker*>(FWorker)->WorkerMouseDown(Fmx::TMouseButton::Left,
                                                                     shift | Fmx::TShiftStateFlag::Left, hostPoint);
        // WorkerMouseDown starts no band when a modifier is held or in preview. The layer's
        // visibility tells whether one began, and only then are the following moves and the
        // release sent to it.
        FMarginBand = FWorker->TopLayer()->Visible();
        return true;
    }
    if (!FMarginBand || !FWorker)
        return false;
    Fmx::TControl* layer = FWorker->TopLayer();
    const QPointF local = layer->AbsoluteToLocal(hostPoint);
    if (type == QEvent::MouseMove) {
        layer->MouseMove(shift, local.x(), local.y());
        return true;
    }
    // Cleared before the layer handles the release, so that a mouse event arriving while it does
    // so is not taken for part of the band.
    FMarginBand = false;
    layer->MouseUp(Fmx::TMouseButton::Left, shift, local.x(), local.y());
    return true;
}

bool TVellPageWorkScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FHost && FWorker && PanningEvent(event))
        return true;
    // What panning does not take must reach the base class, which watches the host's resizes here
    // to update the bars' ranges.
    return QScrollArea::eventFilter(watched, event);
}

// True when the event was a step of panning and goes no further. The space
// bar's repeats are swallowed too, so that they reach no component.
bool TVellPageWorkScrollArea::PanningEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
            return false;
        const bool down = event->type() == QEvent::KeyPress;
        // While the space bar is held for panning its repeats end here; otherwise they go on to
        // the page.
        if (key->isAutoRepeat())
            return FSpaceHeld;
        // The key edits get the first press before panning does. If they take it, FSpaceHeld stays
        // false and no panning begins.
        if (down && !FSpaceHeld && FWorker->KeyEdits().ExecuteSpaceKey(QPointF(QCursor::pos())))
            return true;
        const bool wasPanning = FWorker->Panning().IsDragging();
        FSpaceHeld = down;
        // Letting go of the space bar during a middle-button pan must not end that pan; the middle
        // button's release switches it off instead.
        if (down || !FMiddlePanning)
            FWorker->Panning().SetIsDragging(down);
        // A press is consumed only if panning really came on, and a release only if it was on, so
        // a space bar that panned nothing still reaches the page.
        return down ? FWorker->Panning().IsDragging() : wasPanning;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton)
            return false;
        FWorker->Panning().SetIsDragging(true);
        // Asking for panning may not switch it on, so the state is read back; a refused press goes
        // on to the page.
        if (!FWorker->Panning().IsDragging())
            return false;
        FMiddlePanning = true;
        FWorker->Panning().PanBegin(mouse->globalPosition());
        return true;
    }
    case QEvent::MouseMove:
        if (!FMiddlePanning)
            return false;
        FWorker->Panning().PanMoveTo(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!FMiddlePanning || mouse->button() != Qt::MiddleButton)
            return false;
        FMiddlePanning = false;
        FWorker->Panning().PanEnd(mouse->globalPosition());
        // The reverse of the space bar's rule: with the bar still held, panning stays on after the
        // middle button is let go.
        if (!FSpaceHeld)
            FWorker->Panning().SetIsDragging(false);
        return true;
    }
    default:
        return false;
    }
}

// With Ctrl the wheel zooms, also over a component that took the wheel for
// its own scrolling; Shift or a sideways wheel scrolls across.
void TVellPageWorkScrollArea::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Accepted before the early returns, so a wheel step this area leaves unused does not travel
    // on to a parent widget.
    event->accept();
    // Over a scroll view whose content is edited, the content scrolls.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!ctrl && FWorker && FHost &&
        TScrollViewWheel::Route(*FWorker, FHost->ScreenToAbsolute(event->globalPosition()),
                                delta.y() != 0 ? delta.y() : delta.x(), shift))
        return;
    // Set when something else claims the wheel. It blocks scrolling only, as Ctrl must still zoom
    // there.
    if (GetRootUI().Manager().StopMainMouseWheel() && !ctrl)
        return;
    if (ctrl) {
        if ((delta.y() != 0 ? delta.y() : delta.x()) < 0)
            ZoomOut();
        else
            ZoomIn();
        return;
    }
    const bool across = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    const int wheel = delta.y() != 0 ? delta.y() : delta.x();
    // An ordinary wheel notch is 120, which gives 60 page units. ScrollBy applies the scale, so at
    // 200% the bar moves by 120 pixels.
    const float step = float(wheel) / 2;
    if (across)
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
}

// ---- Zoom.

float TVellPageWorkScrollArea::ScaleValue() const
{
    return FWorker ? FWorker->GetScaleValue() : 1;
}

void TVellPageWorkScrollArea::ZoomIn()
{
    // A list set from outside comes first; the range list serves when it is empty.
    const QStringList& steps = FScaleList.isEmpty() ? TVellZoomSteps::RangeList() : FScaleList;
    SetScaleValue(TVellZoomSteps::NextIn(steps, ScaleValue()));
}

void TVellPageWorkScrollArea::ZoomOut()
{
    const QStringList& steps = FScaleList.isEmpty() ? TVellZoomSteps::RangeList() : FScaleList;
    SetScaleValue(TVellZoomSteps::NextOut(steps, ScaleValue()));
}

// Needs a worker. It must run before the zoom changes, because both points are worked out from the
// present scale and host position.
void TVellPageWorkScrollArea::ZoomAnchor(QPointF& workerPoint, QPointF& viewportPoint) const
{
    const QPointF hostOrigin(FHost->pos());
    TVellGroup* group = FWorker->ActiveGroup();
    QRectF selection;
    if (group)
        for (TVellComponent* com : group->SelItems())
            selection |= com->LocalToAbsolute(com->LocalRect());
    // No active group, nothing selected, or a selection without area falls through to the view's
    // centre.
    if (!selection.isEmpty()) {
        workerPoint = FWorker->AbsoluteToLocal(selection.center());
        viewportPoint = selection.center() + hostOrigin;
        return;
    }
    viewportPoint = QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
    workerPoint = FWorker->AbsoluteToLocal(viewportPoint - hostOrigin);
}

void TVellPageWorkScrollArea::SetScaleValue(float value)
{
    if (!FWorker)
        return;
    const float oldScale = FWorker->GetScaleValue();
    const float newScale = TVellZoomSteps::Clamp(value);
    QPointF workerPoint;
    QPointF viewportPoint;
    // Taken with the old scale. Once SetZoomFactor has run, the host is resized and the old place
    // of the point is lost.
    ZoomAnchor(workerPoint, viewportPoint);
    FWorker->SetZoomFactor(newScale);
    WorkerLayoutChanged();
    // Where the kept point now lies in the grown or shrunk host; the bars
    // bring it back under the same spot of the view as far as they reach.
    const QPointF moved = FWorker->LocalToAbsolute(workerPoint);
    // The bar value is the point's place in the host minus its wanted place in the view: a point
    // at 1000 that should show at 400 needs the bar at 600.
    if (HasHoriScroll())
        horizontalScrollBar()->setValue(int(std::lround(moved.x() - viewportPoint.x())));
    if (HasVertScroll())
        verticalScrollBar()->setValue(int(std::lround(moved.y() - viewportPoint.y())));
    FWorker->RefreshSelectFrame();
    FWorker->Repaint();
    // Raised even when clamping left the scale unchanged, so listeners may get two equal values.
    if (OnZoomChange)
        OnZoomChange(oldScale, newScale);
    if (OnLayoutChange)
        OnLayoutChange();
}

// ---- Scrolling by itself.

bool TVellPageWorkScrollArea::AutoScrollByDrag(const QPointF& framePoint, float offsetX, float offsetY)
{
    Q_UNUSED(offsetX);
    Q_UNUSED(offsetY);
    // Only a drag among the page's top-level components scrolls; inside a group being edited the
    // view stays put.
    if (!FWorker || FWorker->ActiveGroup() != FWorker->RootGroup())
        return false;
    // Worked out afresh at each drag step. When the pointer leaves the edge both axes go off, and
    // ticks already running then move nothing until StopAutoScroll.
    FAutoScrollVert = FAutoScrollHori = false;
    const TVellPlatform platform = FWorker->GetPageDocumentPlatform();
    if (platform != TVellPlatform::MtWeb && platform != TVellPlatform::MtBlank)
        return false;
    Fmx::TControl* frame = FWorker->SelectionFrame();
    // The pointer in viewport pixels, to compare with the client size. The frame's bounds and the
    // worker's size stay unscaled.
    const QPointF q = frame->LocalToAbsolute(framePoint) + QPointF(FHost->pos());
    const QRectF bounds = frame->BoundsRect();
    const QSizeF client = ViewportSize();
    // The backward test runs second, so it wins when both hold.
    auto test = [&](qreal pos, qreal extent, qreal workerExtent, qreal pointer, qreal clientExtent, bool& axis) {
        // Forward needs room left on the page as well as a pointer near the far edge. With a view
        // of 600 and a page of 1000, a pointer at 570 passes (610 > 600), and a frame ending at
        // 600 still has room (600 < 960).
        if (pos + extent < workerExtent - AutoScrollEdge && pointer + AutoScrollEdge > clientExtent) {
            axis = true;
            FAutoScrollForward = true;
        }
        if (pos > AutoScrollEdge && pointer < AutoScrollEdge) {
            axis = true;
            FAutoScrollForward = false;
        }
    };
    test(bounds.y(), bounds.height(), FWorker->Height(), q.y(), client.height(), FAutoScrollVert);
    // A web page scrolls by itself only up and down; a blank page also scrolls sideways.
    if (platform == TVellPlatform::MtBlank)
        test(bounds.x(), bounds.width(), FWorker->Width(), q.x(), client.width(), FAutoScrollHori);
    if (!FAutoScrollVert && !FAutoScrollHori)
        return false;
    FIsAutoScrolling = true;
    // Drag steps come faster than ticks may be wanted; keeping a single pending call stops them
    // from adding up to a faster scroll.
    if (!Rtl::TScheduler::Instance().IsPending(FAutoScrollCall))
        ScheduleAutoScrollTick();
    return true;
}

void TVellPageWorkScrollArea::StopAutoScroll()
{
    Rtl::TScheduler::Instance().Cancel(FAutoScrollCall);
    FAutoScrollCall = 0;
    FIsAutoScrolling = false;
    FAutoScrollVert = FAutoScrollHori = false;
}

void TVellPageWorkScrollArea::ScheduleAutoScrollTick()
{
    FAutoScrollCall = Rtl::TScheduler::Instance().CallLater(AutoScrollIntervalMs, [this] { AutoScrollTick(); }, FWorker);
}

void TVellPageWorkScrollArea::AutoScrollTick()
{
    // StopAutoScroll clears the flag, so a tick that still runs ends here without scheduling
    // another.
    if (!FIsAutoScrolling || !FWorker)
        return;
    Fmx::TControl* frame = FWorker->SelectionFrame();
    const QRectF bounds = frame->BoundsRect();
    // A frame that has reached 0 or the limit on either side is no longer moved, though the ticks
    // go on.
    if (bounds.x() > 0 && bounds.y() > 0 && bounds.right() < AutoScrollLimit && bounds.bottom() < AutoScrollLimit) {
        const float step = FAutoScrollForward ? AutoScrollStep : -AutoScrollStep;
        if (FAutoScrollHori) {
            frame->SetPosition(bounds.topLeft() + QPointF(step, 0));
            // ScrollBy moves a bar back by its delta, so the negated step moves the view along
            // with the frame, which stays under the pointer.
            ScrollBy(-step, 0);
        }
        if (FAutoScrollVert) {
            // Reads the position again rather than using bounds, which would undo the sideways
            // step just made.
            frame->SetPosition(frame->Position() + QPointF(0, step));
            ScrollBy(0, -step);
        }
    }
    ScheduleAutoScrollTick();
}
