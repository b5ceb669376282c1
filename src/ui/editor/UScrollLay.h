#pragma once
// The layer that scrolls the content of a scrolling component on the canvas
// and draws its scroll bars: two plain bars on the desktop face, thin
// indicators that fade out on the mobile face, where dragging inside the
// content pans it. Every layer hears every mouse event of the main window;
// the one under the pointer takes the wheel, so that the editing area stays
// still meanwhile.
#include "ui/controls/URootUI.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellScrollLayOwnerIntf.h"

#include <functional>

class TScrollLayBar;

enum class TMobileScrollTrackMode { StLine, StGroove, StNone };

class TScrollLay : public Fmx::TControl, public IVellScrollLayFollower {
public:
    using TNotifyEvent = std::function<void(TScrollLay* sender)>;
    using TShellOS = UPlotvaneOptionsTypes::TShellOS;

    TScrollLay();
    ~TScrollLay() override;

    // ---- Face and range.
    bool IsMobilePlatform() const { return FIsMobilePlatform; }
    void SetIsMobilePlatform(bool value);
    QSizeF MaxValue() const { return QSizeF(FHorMax, FVerMax); }
    void SetMaxValue(const QSizeF& value);
    QSizeF ViewportSize() const { return FViewportSize; }
    void SetViewportSize(const QSizeF& value);
    float HPosition() const;
    void SetHPosition(float value);
    float VPosition() const;
    void SetVPosition(float value);
    // The content control that moves with the offsets; not owned.
    Fmx::TControl* Viewport() const { return FViewport; }
    void SetViewport(Fmx::TControl* value) { FViewport = value; }

    // ---- Permissions and look.
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool value);
    bool CanVertScroll() const { return FCanVertScroll; }
    void SetCanVertScroll(bool value);
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value);
    // While locked (after creation) the layer neither scrolls nor takes the
    // wheel; the owner clears it.
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool value) { FIsLocked = value; }
    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool value) { FAutoHide = value; }
    bool IsAppScroll() const { return FIsAppScroll; }
    TMobileScrollTrackMode TrackMode() const { return FTrackMode; }
    void SetTrackMode(TMobileScrollTrackMode value);
    TShellOS MobileOS() const { return FMobileOS; }
    float IndicatorAlpha() const { return FIndicatorAlpha; }
    float TrackAlpha() const { return FTrackAlpha; }
    bool HoriValueIsChange() const { return FHoriValueIsChange; }
    bool VertValueIsChange() const { return FVertValueIsChange; }
    TScrollLayBar* HScrollBar() const { return FHScrollBar; }
    TScrollLayBar* VScrollBar() const { return FVScrollBar; }

    // ---- Scrolling.
    // Moves by a delta within 0 .. range - viewport.
    void ScrollBy(float dx, float dy);
    // Moves to a place within 0 .. range.
    void ScrollTo(float x, float y);
    // Takes the offsets from where the content lies now, without moving it.
    void FollowViewport() override;
    void FollowViewportSize() override;
    void ShowIndicator();
    void UpdateScrollBars();
    void RefreshBars();

    // ---- The main window's mouse, in this tree's absolute coordinates;
    // under is the control under the pointer (or null). The fan-out
    // handlers end here through PointToAbsolute.
    void FormMouseDown(const QPointF& absolute);
    void FormMouseUp();
    void FormMouseMove(const QPointF& absolute, Fmx::TControl* under);
    void FormMouseWheel(const QPointF& absolute, int wheelDelta, float sceneScale);
    // Maps the fan-out's window coordinates into absolute ones; the owner
    // sets it, identity by default.
    std::function<QPointF(const QPointF&)> PointToAbsolute;

    TNotifyEvent OnHorScroll;
    TNotifyEvent OnVerScroll;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void Resize() override { UpdateScrollBars(); }

private:
    void CreateDesktopBars();
    void PaintIndicators(QPainter& painter, const QRectF& area);
    void FadeTick();
    void HookFanOut();
    void UnhookFanOut();
    void OnFanDown(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float x, float y);
    void OnFanUp(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float, float);
    void OnFanMove(QObject*, Fmx::TShiftState, float x, float y);
    void OnFanWheel(QObject*, Fmx::TShiftState, int wheelDelta, bool& handled);

    TScrollLayBar* FVScrollBar = nullptr;
    TScrollLayBar* FHScrollBar = nullptr;
    QSizeF FViewportSize;
    bool FIsMobilePlatform = false;
    Fmx::TAlphaColor FTrackColor = 0xFFF0F0F0;
    Fmx::TAlphaColor FIndicatorColor = 0xFF000000;
    float FTrackAlpha = 0;
    float FIndicatorAlpha = 0;
    float FVerMax = 0;
    float FVPosition = 0;
    float FHorMax = 0;
    float FHPosition = 0;
    TMobileScrollTrackMode FTrackMode = TMobileScrollTrackMode::StNone;
    TShellOS FMobileOS = TShellOS::SoIOS;
    Rtl::TScheduler::TCallId FFadeCall = 0;
    bool FAutoHide = true;
    bool FShowScrollBars = true;
    Fmx::TControl* FViewport = nullptr;
    float FAniDuration = 1000;
    float FStartAlpha = 0.3f;
    bool FPress = false;
    QPointF FDownPos;
    bool FIsAppScroll = false;
    bool FIsLocked = true;
    bool FCanVertScroll = true;
    bool FCanHoriScroll = false;
    bool FVertValueIsChange = false;
    bool FHoriValueIsChange = false;
    QPointF FLastPointer;
};
