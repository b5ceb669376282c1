/*
 * Keeps a horizontal and a vertical offset for a content control and moves that control to the
 * negated offsets. Mouse events arrive from the form manager's hooks, are mapped to absolute
 * coordinates and end in the Form... methods, where dragging and the wheel both lead to ScrollBy.
 * All layers share GFocusScrollLayer, which each pointer move sets anew and which decides who may
 * react. On the desktop face two child bars hold the offsets; on the mobile face the layer paints
 * indicators and fades them with a chain of scheduled calls.
 */
#include "ui/editor/UScrollLay.h"

#include "base/options/UAppRuntimeOptions.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellScrollLayOwnerIntf.h"
#include "ui/editor/UScrollLayBar.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by all layers and not owning; the destructor clears it so that it never points to a
// destroyed layer.
TScrollLay* GFocusScrollLayer = nullptr;
constexpr float BarSize = 16;
constexpr int FadeIntervalMs = 20;
constexpr float WheelStep = 50;
constexpr qreal IndicatorStrip = 6;

// Replaces the colour's own alpha instead of multiplying it: 0.2 becomes 51, and values outside
// 0..1 are clamped.
QColor WithAlpha(Fmx::TAlphaColor color, float alpha)
{
    QColor result = QColor::fromRgba(color);
    result.setAlpha(int(std::nearbyint(std::clamp(alpha, 0.f, 1.f) * 255)));
    return result;
}

} // namespace

TScrollLay::TScrollLay()
{
    SetName(QStringLiteral("ScrollLay"));
    // The layer listens through the manager's hooks, so it need not be hit itself and leaves the
    // components beneath it reachable for the pointer.
    SetHitTest(false);
    HookFanOut();
}

TScrollLay::~TScrollLay()
{
    // Each hook names this object, so all of them must go before it does.
    UnhookFanOut();
    // The flag lives in the shared manager and would otherwise keep the main area's wheel blocked
    // after the layer is gone.
    GetRootUI().Manager().SetStopMainMouseWheel(false);
    // A drag that held the scrolling still ends with the page it was on.
    GetRootUI().Manager().SetStopScrollWhenDrag(false);
    // The pending fade call captures this and must not run after destruction.
    Rtl::TScheduler::Instance().Cancel(FFadeCall);
    if (GFocusScrollLayer == this)
        GFocusScrollLayer = nullptr;
}

// ---- Fan-out.

void TScrollLay::HookFanOut()
{
    TFormUIManager& manager = GetRootUI().Manager();
    manager.HookMouseDown(this, &TScrollLay::OnFanDown);
    manager.HookMouseUp(this, &TScrollLay::OnFanUp);
    manager.HookMouseMove(this, &TScrollLay::OnFanMove);
    manager.HookMouseWheel(this, &TScrollLay::OnFanWheel);
}

void TScrollLay::UnhookFanOut()
{
    TFormUIManager& manager = GetRootUI().Manager();
    manager.UnHookMouseDown(this, &TScrollLay::OnFanDown);
    manager.UnHookMouseUp(this, &TScrollLay::OnFanUp);
    manager.UnHookMouseMove(this, &TScrollLay::OnFanMove);
    manager.UnHookMouseWheel(this, &TScrollLay::OnFanWheel);
}

void TScrollLay::OnFanDown(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float x, float y)
{
    FormMouseDown(PointToAbsolute ? PointToAbsolute(QPointF(x, y)) : QPointF(x, y));
}

void TScrollLay::OnFanUp(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float, float)
{
    FormMouseUp();
}

void TScrollLay::OnFanMove(QObject*, Fmx::TShiftState, float x, float y)
{
    const QPointF absolute = PointToAbsolute ? PointToAbsolute(QPointF(x, y)) : QPointF(x, y);
    FormMouseMove(absolute, Root()->ObjectAtPoint(absolute));
}

void TScrollLay::OnFanWheel(QObject*, Fmx::TShiftState, int wheelDelta, bool&)
{
    // The wheel event carries no position, so the place stored by the last mouse move stands in
    // for it.
    FormMouseWheel(FLastPointer, wheelDelta, 1);
}

// ---- Face and range.

void TScrollLay::SetIsMobilePlatform(bool value)
{
    FIsMobilePlatform = value;
    if (!value)
        CreateDesktopBars();
    RefreshBars();
}

// Can be called repeatedly: a bar that exists is kept, and a new one starts from the stored range,
// viewport and offset.
void TScrollLay::CreateDesktopBars()
{
    if (!FVScrollBar) {
        FVScrollBar = &Add<TScrollLayBar>(true);
        FVScrollBar->SetMax(FVerMax);
        FVScrollBar->SetViewportSize(float(FViewportSize.height()));
        FVScrollBar->SetValue(FVPosition);
        // Connected after the starting values are set, so filling the bar neither moves the
        // content nor raises OnVerScroll.
        FVScrollBar->OnChange = [this](TScrollLayBar* bar) {
            // The content moves against the bar: a value of 120 puts its top at -120. The other
            // coordinate is kept, since the horizontal bar looks after it.
            if (FViewport)
                FViewport->SetPosition(QPointF(FViewport->Position().x(), -bar->Value()));
            if (OnVerScroll)
                OnVerScroll(this);
        };
    }
    if (!FHScrollBar) {
        FHScrollBar = &Add<TScrollLayBar>(false);
        FHScrollBar->SetMax(FHorMax);
        FHScrollBar->SetViewportSize(float(FViewportSize.width()));
        FHScrollBar->SetValue(FHPosition);
        FHScrollBar->OnChange = [this](TScrollLayBar* bar) {
            if (FViewport)
                FViewport->SetPosition(QPointF(-bar->Value(), FViewport->Position().y()));
            if (OnHorScroll)
                OnHorScroll(this);
        };
    }
    UpdateScrollBars();
}

void TScrollLay::SetMaxValue(const QSizeF& value)
{
    FVerMax = float(value.height());
    if (FVScrollBar)
        FVScrollBar->SetMax(FVerMax);
    RefreshBars();
    FHorMax = float(value.width());
    if (FHScrollBar)
        FHScrollBar->SetMax(FHorMax);
    RefreshBars();
}

void TScrollLay::SetViewportSize(const QSizeF& value)
{
    FViewportSize = value;
    if (FVScrollBar)
        FVScrollBar->SetViewportSize(float(value.height()));
    if (FHScrollBar)
        FHScrollBar->SetViewportSize(float(value.width()));
    UpdateScrollBars();
}

// Once a bar exists its value counts, because dragging the bar does not update FHPosition.
float TScrollLay::HPosition() const
{
    return FHScrollBar ? FHScrollBar->Value() : FHPosition;
}

float TScrollLay::VPosition() const
{
    return FVScrollBar ? FVScrollBar->Value() : FVPosition;
}

void TScrollLay::SetHPosition(float value)
{
    if (value == FHPosition)
        return;
    FHPosition = value;
    // With a bar, OnHorScroll is left to the bar's OnChange; raising it here as well could report
    // one move twice.
    if (FHScrollBar)
        FHScrollBar->SetValue(value);
    else if (OnHorScroll)
        OnHorScroll(this);
    RefreshBars();
}

void TScrollLay::SetVPosition(float value)
{
    if (value == FVPosition)
        return;
    FVPosition = value;
    if (FVScrollBar)
        FVScrollBar->SetValue(value);
    else if (OnVerScroll)
        OnVerScroll(this);
    RefreshBars();
}

// ---- Permissions and look.

void TScrollLay::SetCanHoriScroll(bool value)
{
    FCanHoriScroll = value;
    UpdateScrollBars();
}

void TScrollLay::SetCanVertScroll(bool value)
{
    FCanVertScroll = value;
    if (FVScrollBar)
        UpdateScrollBars();
}

void TScrollLay::SetShowScrollBars(bool value)
{
    if (!value) {
        // A fade under way is ended at once, so that no later tick repaints an indicator that is
        // switched off.
        FIndicatorAlpha = 0;
        Rtl::TScheduler::Instance().Cancel(FFadeCall);
    }
    FShowScrollBars = value;
    UpdateScrollBars();
    RefreshBars();
}

void TScrollLay::SetTrackMode(TMobileScrollTrackMode value)
{
    FTrackMode = value;
    RefreshBars();
}

void TScrollLay::UpdateScrollBars()
{
    // The two bars depend on each other's visibility for their length, so nothing is laid out
    // until both exist.
    if (!FVScrollBar || !FHScrollBar)
        return;
    // A bar needs permission, content larger than the viewport and the general switch; content
    // that fits exactly gets none.
    const bool vert = FCanVertScroll && FViewportSize.height() < FVerMax && FShowScrollBars;
    const bool hori = FCanHoriScroll && FViewportSize.width() < FHorMax && FShowScrollBars;
    FVScrollBar->SetVisible(vert);
    FHScrollBar->SetVisible(hori);
    // The horizontal bar ends where the vertical one begins.
    FVScrollBar->SetBounds(Width() - BarSize, 0, BarSize, Height() - (hori ? BarSize : 0));
    // In a 300 x 200 layer with both bars shown, the vertical one is 184 high at x 284 and the
    // horizontal one 284 wide at y 184. Paint fills the 16 px corner left between them.
    FHScrollBar->SetBounds(0, Height() - BarSize, Width() - (vert ? BarSize : 0), BarSize);
}

void TScrollLay::RefreshBars()
{
    Repaint();
    if (!FIsMobilePlatform)
        UpdateScrollBars();
}

// ---- Scrolling.

void TScrollLay::ScrollBy(float dx, float dy)
{
    if (FIsLocked)
        return;
    // An indicator that is still fading stays painted on both axes, even if this move changes only
    // one of them.
    FHoriValueIsChange = FVertValueIsChange = FIndicatorAlpha > 0;
    bool changed = false;
    if (FHorMax > FViewportSize.width() && FCanHoriScroll) {
        // The condition above keeps the upper limit positive, as std::clamp requires. With a range
        // of 1000, a viewport of 400 and an offset of 580, a delta of 50 gives 600, not 630.
        const float next = std::clamp(HPosition() + dx, 0.f, FHorMax - float(FViewportSize.width()));
        changed = next != HPosition();
        FHoriValueIsChange = FHoriValueIsChange || changed;
        // The content is placed on whole pixels while the offset keeps its fraction, so small
        // steps still add up.
        if (FViewport)
            FViewport->SetPosition(QPointF(-std::nearbyint(next), FViewport->Position().y()));
        SetHPosition(next);
    }
    if (FVerMax > FViewportSize.height() && FCanVertScroll) {
        const float next = std::clamp(VPosition() + dy, 0.f, FVerMax - float(FViewportSize.height()));
        // Compared before SetVPosition, after which VPosition would already return the new value.
        const bool moved = next != VPosition();
        changed = changed || moved;
        FVertValueIsChange = FVertValueIsChange || moved;
        if (FViewport)
            FViewport->SetPosition(QPointF(FViewport->Position().x(), -std::nearbyint(next)));
        SetVPosition(next);
    }
    if (FIsMobilePlatform && changed)
        ShowIndicator();
}

void TScrollLay::FollowViewportSize()
{
    if (FViewport)
        SetMaxValue(FViewport->Size());
}

// The reverse of ScrollBy: the content has moved already and the offsets catch up. Content at -120
// gives an offset of 120; content pulled past its start, at a positive position, gives 0.
void TScrollLay::FollowViewport()
{
    if (!FViewport)
        return;
    const QPointF at = FViewport->Position();
    const float x = std::max(0.f, float(-at.x()));
    const float y = std::max(0.f, float(-at.y()));
    FHoriValueIsChange = FCanHoriScroll && x != HPosition();
    FVertValueIsChange = FCanVertScroll && y != VPosition();
    // The bars keep their own value, which a drag on them may have moved
    // away from the plain offsets.
    if (FCanHoriScroll) {
        // The bar is set directly because SetHPosition returns early when x equals FHPosition,
        // even if the bar itself stands elsewhere.
        if (FHScrollBar) {
            FHPosition = x;
            FHScrollBar->SetValue(x);
        } else {
            SetHPosition(x);
        }
    }
    if (FCanVertScroll) {
        if (FVScrollBar) {
            FVPosition = y;
            FVScrollBar->SetValue(y);
        } else {
            SetVPosition(y);
        }
    }
    RefreshBars();
    if (FIsMobilePlatform && (FHoriValueIsChange || FVertValueIsChange))
        ShowIndicator();
}

void TScrollLay::ScrollTo(float x, float y)
{
    if (FIsLocked)
        return;
    // The inner max keeps the limits in order for std::clamp should a range be negative.
    x = std::clamp(x, 0.f, std::max(0.f, FHorMax));
    y = std::clamp(y, 0.f, std::max(0.f, FVerMax));
    // Unlike in ScrollBy, a fade under way does not count here: an axis that stays put loses its
    // indicator.
    FHoriValueIsChange = FVertValueIsChange = false;
    if (FCanHoriScroll) {
        FHoriValueIsChange = x != HPosition();
        SetHPosition(x);
    }
    if (FCanVertScroll) {
        FVertValueIsChange = y != VPosition();
        SetVPosition(y);
    }
    if (FViewport) {
        // Starts from the current position so that an axis without permission to scroll stays
        // where it is.
        QPointF at = FViewport->Position();
        if (FCanHoriScroll)
            at.setX(-x);
        if (FCanVertScroll)
            at.setY(-y);
        FViewport->SetPosition(at);
    }
    if (FIsMobilePlatform && (FHoriValueIsChange || FVertValueIsChange))
        ShowIndicator();
}

// Brings the indicator back to its starting alpha and begins the fade. Without FAutoHide no fade
// is scheduled and it stays visible.
void TScrollLay::ShowIndicator()
{
    // FadeTick divides by FAniDuration, so a duration of 0 must not get past this point.
    if (FViewportSize.height() >= FVerMax || FAniDuration == 0)
        return;
    if (!FShowScrollBars) {
        FIndicatorAlpha = FTrackAlpha = 0;
        return;
    }
    FIndicatorAlpha = FTrackAlpha = FStartAlpha;
    Repaint();
    // Just one chain of ticks may run. During continued scrolling the alpha is restored and the
    // running chain carries on from there; a second chain would fade twice as fast.
    if (FAutoHide && !Rtl::TScheduler::Instance().IsPending(FFadeCall))
        FFadeCall = Rtl::TScheduler::Instance().CallLater(FadeIntervalMs, [this] { FadeTick(); }, this);
}

// Each tick schedules the next one; the chain ends with the first tick that finds the indicator at
// 0.
void TScrollLay::FadeTick()
{
    if (FIndicatorAlpha <= 0)
        return;
    // With the defaults, 1000 / 20 gives 50 ticks, so each takes 0.3 / 50 = 0.006 off and the fade
    // lasts about a second.
    const float step = FStartAlpha / (FAniDuration / FadeIntervalMs);
    FIndicatorAlpha = std::max(0.f, FIndicatorAlpha - step);
    FTrackAlpha = std::max(0.f, FTrackAlpha - step);
    Repaint();
    FFadeCall = Rtl::TScheduler::Instance().CallLater(FadeIntervalMs, [this] { FadeTick(); }, this);
}

// ---- The main window's mouse.

void TScrollLay::FormMouseDown(const QPointF& absolute)
{
    // A press on the outermost pixel or on a visible bar does not start panning, so dragging a bar
    // does not drag the content too.
    const QRectF inner = AbsoluteRect().adjusted(1, 1, -1, -1);
    auto onBar = [&](TScrollLayBar* bar) { return bar && bar->Visible() && bar->AbsoluteRect().contains(absolute); };
    if (inner.contains(absolute) && !onBar(FVScrollBar) && !onBar(FHScrollBar)) {
        FPress = true;
        FDownPos = absolute;
    }
}

void TScrollLay::FormMouseUp()
{
    FPress = false;
}

// Which layer the pointer is over: the first scrolling component, walking
// up from the one under the pointer, whose content exceeds its view.
void TScrollLay::FormMouseMove(const QPointF& absolute, Fmx::TControl* under)
{
    // Stored before any return, since OnFanWheel relies on it even while scrolling is held.
    FLastPointer = absolute;
    TFormUIManager& manager = GetRootUI().Manager();
    // Returning here also leaves GFocusScrollLayer as it was before the drag.
    if (manager.StopScrollWhenDrag())
        return;
    TScrollLay* found = nullptr;
    for (Fmx::TControl* c = under; c && !found; c = c->Parent()) {
        // The search ends at the root group, so components above it are not considered.
        if (dynamic_cast<TVellRootGroup*>(c))
            break;
        auto* owner = dynamic_cast<IVellScrollLayOwner*>(c);
        auto* layer = owner ? dynamic_cast<TScrollLay*>(owner->OfferedScrollLayer()) : nullptr;
        // A nested layer whose content fits is passed over, and the scrolling layer around it gets
        // the pointer instead.
        if (layer && (layer->FHorMax > layer->FViewportSize.width() || layer->FVerMax > layer->FViewportSize.height()) &&
            (layer->FCanHoriScroll || layer->FCanVertScroll))
            found = layer;
    }
    GFocusScrollLayer = found;
    // The layers all get this far and store the same result for the same pointer, but only the one
    // found, and only while pressed, goes on to pan.
    if (GFocusScrollLayer != this || !FPress || (FIsAppScroll && manager.StopContentMouseWheel()))
        return;
    // Dragging up scrolls down: a pointer going from y 300 to y 280 raises the offset by 20.
    const float dy = float(FDownPos.y() - absolute.y());
    const float dx = FCanHoriScroll ? float(FDownPos.x() - absolute.x()) : 0;
    if (dy != 0 || (FCanHoriScroll && dx != 0)) {
        ScrollBy(dx, dy);
        // Moves the reference point along, so the next move adds only its own distance.
        FDownPos = absolute;
    }
}

// The hook calls this on every layer, and the shared focus picks the one that answers. A layer
// without focus leaves the manager's flag alone when another has it, so the order of the calls
// does not matter.
void TScrollLay::FormMouseWheel(const QPointF& absolute, int wheelDelta, float sceneScale)
{
    if (FIsLocked)
        return;
    TFormUIManager& manager = GetRootUI().Manager();
    if (!GFocusScrollLayer)
        manager.SetStopMainMouseWheel(false);
    if (GFocusScrollLayer != this)
        return;
    if (!AbsoluteRect().contains(absolute)) {
        manager.SetStopMainMouseWheel(false);
        return;
    }
    // Set even when the content is already at its end, so the main area does not start to move in
    // the middle of a wheel turn.
    manager.SetStopMainMouseWheel(true);
    // Only the sign of wheelDelta counts: -120 at scale 1 gives step 1, hence 50 px down.
    // Truncation makes the step 0 for scales below 1.
    const int step = int(std::trunc((wheelDelta < 0 ? 1 : -1) * sceneScale));
    ScrollBy(0, float(step) * WheelStep);
}

// ---- Painting.

void TScrollLay::Paint(Fmx::TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    if (FIsMobilePlatform) {
        PaintIndicators(painter, LocalRect());
        return;
    }
    // The corner square is filled only while at least one bar shows; the bars are controls of
    // their own.
    const bool barShown = (FVScrollBar && FVScrollBar->Visible()) || (FHScrollBar && FHScrollBar->Visible());
    if (Height() > 0 && (FVerMax > 0 || FHorMax > 0) && barShown)
        painter.fillRect(QRectF(Width() - BarSize, Height() - BarSize, BarSize, BarSize), QColor::fromRgba(FTrackColor));
}

void TScrollLay::PaintIndicators(QPainter& painter, const QRectF& area)
{
    // Both values end up in the ratio below, where a zero would lead to a division by zero.
    if (FVerMax == 0 || Height() == 0)
        return;
    const bool round = TAppRuntimeOptions::GetProperties(RuntimeOptionPreviewAppOS).toInt() == 0;
    auto draw = [&](const QRectF& strip, const QRectF& indicator, bool vertical) {
        // Rounded ends take half the strip's thickness, 3 px for the 6 px strip.
        const qreal radius = round ? (vertical ? strip.width() : strip.height()) / 2 : 0;
        painter.setPen(Qt::NoPen);
        if (FTrackMode == TMobileScrollTrackMode::StGroove) {
            painter.setBrush(WithAlpha(FTrackColor, FTrackAlpha));
            painter.drawRoundedRect(strip, radius, radius);
        } else if (FTrackMode == TMobileScrollTrackMode::StLine) {
            // A one-pixel line along the strip's middle.
            const QRectF line = vertical
                                    ? QRectF(strip.center().x() - 0.5, strip.top() + 0.5, 1, strip.height() - 1)
                                    : QRectF(strip.left() + 0.5, strip.center().y() - 0.5, strip.width() - 1, 1);
            painter.fillRect(line, WithAlpha(FTrackColor, FTrackAlpha));
        }
        // Drawn after the track so that it lies on top; with StNone it is the only thing drawn.
        painter.setBrush(WithAlpha(FIndicatorColor, FIndicatorAlpha));
        painter.drawRoundedRect(indicator, radius, radius);
    };
    if (FCanVertScroll && FVertValueIsChange && FShowScrollBars) {
        // Content length per pixel of the layer: 1000 over a height of 400 gives 2.5, so an offset
        // of 300 puts the indicator at 120 with a length of 160. At offset 600 it ends exactly at
        // 400.
        const qreal ratio = FVerMax / Height();
        const QRectF strip(area.right() - IndicatorStrip, area.top(), IndicatorStrip, area.height());
        draw(strip, QRectF(strip.left(), std::abs(VPosition() / ratio), IndicatorStrip, Height() / ratio), true);
    }
    // The width and range tests guard this axis's own divisions, as the check at the top covers
    // only the vertical values.
    if (FCanHoriScroll && FHoriValueIsChange && FShowScrollBars && FHorMax > 0 && Width() > 0) {
        const qreal ratio = FHorMax / Width();
        const QRectF strip(area.left(), area.bottom() - IndicatorStrip, area.width(), IndicatorStrip);
        draw(strip, QRectF(std::abs(HPosition() / ratio), strip.top(), Width() / ratio, IndicatorStrip), false);
    }
}
