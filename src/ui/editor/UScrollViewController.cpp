/*
 * Turns a content size and two scroll values into rectangles for bars, grip, buttons and label,
 * and turns mouse input back into new values or sizes. The value setters clamp and repaint without
 * an event, while user scrolling goes through ScrollTo, which reports real changes to OnScroll. A
 * new content size is only requested through OnContentSizeChange; FContentSize itself changes in
 * SetContentSize, which the handler is expected to call. A held button repeats through the
 * scheduler until ReleaseButton, reached from mouse up, leaving, sliding off and hiding.
 */
#include "ui/editor/UScrollViewController.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// On-screen sizes, in pixels.
constexpr float ScrollCtlDesktopBar = 10;
constexpr float ScrollCtlMobileBar = 5;
constexpr float ScrollCtlMinThumb = 16;
// The wheel scrolls the bars by this share of its turn on screen (a notch
// of 120 is 36 pixels); with Ctrl by the whole turn, to cross long content
// quickly.
constexpr float ScrollCtlWheelShare = 0.3f;
constexpr float ScrollCtlCtrlWheelShare = 1;
constexpr float ScrollCtlButton = 14;
// A held button steps by one page unit, by ten with Ctrl.
constexpr int ScrollCtlStep = 1;
constexpr int ScrollCtlCtrlStep = 10;
// The size label: its text size and the white margin around it, on screen.
constexpr float ScrollCtlInfoFont = 12;
constexpr float ScrollCtlInfoMargin = 5;
// The marks stand for the run's scroll bars, 16 units thick on the page.
constexpr float ScrollCtlMarkWidth = 16;
constexpr Fmx::TAlphaColor ScrollCtlMarkFill = 0xAAFFFFFF;
constexpr Fmx::TAlphaColor ScrollCtlMarkLine = 0xAAFF0000;

bool ScrollCtlIsHandheld(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

} // namespace

TScrollViewController::TScrollViewController()
{
    SetName(QStringLiteral("ScrollViewController"));
    SetCanFocus(false);
    // A drag of a thumb or the grip goes on beyond the controller.
    SetAutoCapture(true);
    // Inside the constructor this runs this class's own override; its ReleaseButton returns at
    // once, as no button is held yet.
    SetVisible(false);
}

TScrollViewController::~TScrollViewController()
{
    // The pending repeat captures this, so it must not outlive the controller.
    Rtl::TScheduler::Instance().Cancel(FRepeatCall);
}

void TScrollViewController::SetBoundRect(const QRectF& value)
{
    // Normalizing turns a rectangle with negative width or height into a positive one. The bounds
    // come first because the ranges clamped next are computed from Width and Height.
    SetBoundsRect(value.normalized());
    KeepValuesInRange();
    Repaint();
}

void TScrollViewController::SetContentSize(const QSizeF& value)
{
    // Negative sizes are raised to 0 on each axis.
    FContentSize = value.expandedTo(QSizeF(0, 0));
    KeepValuesInRange();
    Repaint();
}

// The value is clamped against the range as it stands now, so bounds and content size have to be
// set first. Before there is a content size the range is 0 and any value given here becomes 0.
void TScrollViewController::SetHScrollValue(float value)
{
    FHScrollValue = value;
    KeepValuesInRange();
    Repaint();
}

void TScrollViewController::SetVScrollValue(float value)
{
    FVScrollValue = value;
    KeepValuesInRange();
    Repaint();
}

float TScrollViewController::MaxHScrollValue() const
{
    // Content 1200 wide in a view of 400 gives 800. The result is 0 when the axis does not scroll
    // or the content fits, and HasHScrollBar relies on exactly that.
    return FIsShowHScrollBar ? float(std::max<qreal>(0, FContentSize.width() - Width())) : 0;
}

float TScrollViewController::MaxVScrollValue() const
{
    return FIsShowVScrollBar ? float(std::max<qreal>(0, FContentSize.height() - Height())) : 0;
}

void TScrollViewController::KeepValuesInRange()
{
    FHScrollValue = std::clamp(FHScrollValue, 0.f, MaxHScrollValue());
    FVScrollValue = std::clamp(FVScrollValue, 0.f, MaxVScrollValue());
}

void TScrollViewController::SetScaleValue(float value)
{
    // Zero and negative zooms are ignored, because FScaleValue divides the on-screen sizes
    // throughout the class.
    if (value > 0 && value != FScaleValue) {
        // The margin for the label and buttons depends on the zoom: the old
        // area is repainted before it changes.
        Repaint();
        FScaleValue = value;
    }
    Repaint();
}

void TScrollViewController::SetProjectPlatform(TVellPlatform value)
{
    FPlatform = value;
    Repaint();
}

void TScrollViewController::SetIsShowHScrollBar(bool value)
{
    FIsShowHScrollBar = value;
    KeepValuesInRange();
    Repaint();
}

void TScrollViewController::SetIsShowVScrollBar(bool value)
{
    FIsShowVScrollBar = value;
    KeepValuesInRange();
    Repaint();
}

float TScrollViewController::BarThickness() const
{
    // Dividing by the zoom cancels the page's scaling: at zoom 2 a desktop bar is 5 units thick,
    // which shows as 10 pixels.
    return (ScrollCtlIsHandheld(FPlatform) ? ScrollCtlMobileBar : ScrollCtlDesktopBar) / FScaleValue;
}

bool TScrollViewController::HasHScrollBar() const
{
    return MaxHScrollValue() > 0;
}

bool TScrollViewController::HasVScrollBar() const
{
    return MaxVScrollValue() > 0;
}

QRectF TScrollViewController::HTrackRect() const
{
    if (!HasHScrollBar())
        return {};
    const float t = BarThickness();
    // The track stops one thickness short of the right edge, even without a vertical bar, as the
    // grip takes that corner.
    return QRectF(0, Height() - t, Width() - t, t);
}

QRectF TScrollViewController::VTrackRect() const
{
    if (!HasVScrollBar())
        return {};
    const float t = BarThickness();
    return QRectF(Width() - t, 0, t, Height() - t);
}

// The corner between the two tracks; the grip is there even when the
// content fits, so that it can always be made larger.
QRectF TScrollViewController::GripRect() const
{
    const float t = BarThickness();
    return QRectF(Width() - t, Height() - t, t, t);
}

float TScrollViewController::ThumbLength(float track, float view, float content) const
{
    // The shortest thumb is capped at the track length, so that the bounds of the clamp below stay
    // in order on a very short track.
    const float shortest = std::min(track, ScrollCtlMinThumb / FScaleValue);
    // Track 390, view 400 and content 1200 give a thumb of 130. Empty content fills the whole
    // track, which also avoids dividing by zero.
    return content > 0 ? std::clamp(track * view / content, shortest, track) : track;
}

QRectF TScrollViewController::HThumbRect() const
{
    const QRectF track = HTrackRect();
    if (track.isEmpty())
        return {};
    const float length = ThumbLength(float(track.width()), float(Width()), float(FContentSize.width()));
    // A track that is not empty means the maximum is above 0, so the division holds. With track
    // 390, thumb 130 and value 400 of 800 the thumb starts at 130, halfway along its free run of
    // 260.
    const float x = float(track.left()) + (float(track.width()) - length) * FHScrollValue / MaxHScrollValue();
    return QRectF(x, track.top(), length, track.height());
}

QRectF TScrollViewController::VThumbRect() const
{
    const QRectF track = VTrackRect();
    if (track.isEmpty())
        return {};
    const float length = ThumbLength(float(track.height()), float(Height()), float(FContentSize.height()));
    const float y = float(track.top()) + (float(track.height()) - length) * FVScrollValue / MaxVScrollValue();
    return QRectF(track.left(), y, track.width(), length);
}

void TScrollViewController::ScrollBy(float dx, float dy)
{
    ScrollTo(FHScrollValue + dx, FVScrollValue + dy);
}

void TScrollViewController::ScrollTo(float h, float v)
{
    const float oldH = FHScrollValue;
    const float oldV = FVScrollValue;
    FHScrollValue = h;
    FVScrollValue = v;
    KeepValuesInRange();
    // Compared after clamping, so scrolling further at the end of a range neither repaints nor
    // fires OnScroll.
    if (FHScrollValue == oldH && FVScrollValue == oldV)
        return;
    Repaint();
    if (OnScroll)
        OnScroll(this, FHScrollValue, FVScrollValue, oldH, oldV);
}

bool TScrollViewController::PointInObjectLocal(qreal x, qreal y) const
{
    const QPointF p(x, y);
    // The buttons lie outside the controller's bounds, so they have to be tested here by their own
    // rectangles to receive the mouse.
    return HTrackRect().contains(p) || VTrackRect().contains(p) || GripRect().contains(p) ||
           ButtonAt(p) != TSizeButton::None;
}

void TScrollViewController::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    const QPointF p(x, y);
    // MouseMove works from this snapshot and the total distance moved, not from step to step.
    // Rounding and clamping therefore do not add up, and bringing the pointer back to where it was
    // pressed restores the starting value or size.
    FDragStart = p;
    FDragStartValues = QPointF(FHScrollValue, FVScrollValue);
    FDragStartSize = FContentSize;
    // Sent before the press is acted on, so the handler gets the old values even when the press
    // pages or steps at once.
    if (OnScrollStart)
        OnScrollStart(this, FHScrollValue, FVScrollValue);
    // The order of these tests matters: a thumb lies inside its track, so with the track tested
    // first a press on the thumb would page instead of starting a drag.
    if (const TSizeButton button = ButtonAt(p); button != TSizeButton::None)
        PressButton(button, shift);
    else if (GripRect().contains(p))
        FDragPart = TDragPart::Grip;
    else if (HThumbRect().contains(p))
        FDragPart = TDragPart::HThumb;
    else if (VThumbRect().contains(p))
        FDragPart = TDragPart::VThumb;
    else if (HTrackRect().contains(p)) // a page towards the press
        ScrollBy(p.x() < HThumbRect().left() ? -float(Width()) : float(Width()), 0);
    else if (VTrackRect().contains(p))
        ScrollBy(0, p.y() < VThumbRect().top() ? -float(Height()) : float(Height()));
}

void TScrollViewController::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    ShowButtonHint(ButtonAt(QPointF(x, y)));
    // Sliding off a held button lets go of it.
    if (FHeldButton != TSizeButton::None && !ButtonRect(FHeldButton).contains(QPointF(x, y)))
        ReleaseButton();
    const QPointF moved = QPointF(x, y) - FDragStart;
    switch (FDragPart) {
    case TDragPart::HThumb: {
        // The thumb follows the pointer: its free run stands for the whole range.
        const float run = float(HTrackRect().width() - HThumbRect().width());
        // With a run of 260 for a range of 800, moving the pointer by 13 scrolls by 40. A thumb
        // that fills its track has no run and cannot be dragged, and the test also prevents a
        // division by zero.
        if (run > 0)
            ScrollTo(float(FDragStartValues.x() + moved.x() * MaxHScrollValue() / run), FVScrollValue);
        break;
    }
    case TDragPart::VThumb: {
        const float run = float(VTrackRect().height() - VThumbRect().height());
        if (run > 0)
            ScrollTo(FHScrollValue, float(FDragStartValues.y() + moved.y() * MaxVScrollValue() / run));
        break;
    }
    case TDragPart::Grip: {
        // Rounded to whole units before clamping, so the limits have the last word. FContentSize
        // is not touched here: until the handler applies the size, each further move compares with
        // the old one and asks again.
        const QSizeF size = ClampContentSize(QSizeF(std::round(FDragStartSize.width() + moved.x()),
                                                    std::round(FDragStartSize.height() + moved.y())));
        if (size != FContentSize && OnContentSizeChange)
            OnContentSizeChange(this, size);
        break;
    }
    case TDragPart::None:
        break;
    }
}

void TScrollViewController::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    FDragPart = TDragPart::None;
    ReleaseButton();
}

void TScrollViewController::SetVisible(bool value)
{
    // Done before hiding, so that the mouse capture and the keyboard focus are given back while
    // the controller is still shown.
    if (!value)
        ReleaseButton();
    TControl::SetVisible(value);
}

void TScrollViewController::DoMouseLeave()
{
    TControl::DoMouseLeave();
    ReleaseButton();
}

void TScrollViewController::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    // These keys arrive because PressButton moved the focus here. StepContent reads FStep afresh
    // at each step, so pressing Ctrl during a hold takes effect at the next repeat.
    if (FHeldButton != TSizeButton::None)
        FStep = shift.testFlag(Fmx::TShiftStateFlag::Ctrl) ? ScrollCtlCtrlStep : ScrollCtlStep;
    TControl::KeyDown(key, keyChar, shift);
}

void TScrollViewController::KeyUp(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    // The release of Ctrl itself is tested by key, as the modifier state that comes with it may
    // still include Ctrl.
    if (FHeldButton != TSizeButton::None &&
        (key == Qt::Key_Control || !shift.testFlag(Fmx::TShiftStateFlag::Ctrl)))
        FStep = ScrollCtlStep;
    TControl::KeyUp(key, keyChar, shift);
}

// ---- The minus and plus buttons.

float TScrollViewController::ButtonSide() const
{
    return ScrollCtlButton / FScaleValue;
}

QRectF TScrollViewController::ButtonRect(TSizeButton button) const
{
    // For a view of 400 by 300 at zoom 1, Top is at (386, -14), Bottom at (386, 300), Left at
    // (-14, 286) and Right at (400, 286), each 14 by 14.
    const qreal b = ButtonSide();
    const qreal w = Width();
    const qreal h = Height();
    switch (button) {
    case TSizeButton::Top:
        return FIsShowVScrollBar ? QRectF(w - b, -b, b, b) : QRectF();
    case TSizeButton::Bottom:
        return FIsShowVScrollBar ? QRectF(w - b, h, b, b) : QRectF();
    case TSizeButton::Left:
        return FIsShowHScrollBar ? QRectF(-b, h - b, b, b) : QRectF();
    case TSizeButton::Right:
        return FIsShowHScrollBar ? QRectF(w, h - b, b, b) : QRectF();
    case TSizeButton::None:
        break;
    }
    // An empty rectangle contains no point, so ButtonAt passes over the buttons of an axis that
    // does not scroll.
    return {};
}

TScrollViewController::TSizeButton TScrollViewController::ButtonAt(const QPointF& local) const
{
    for (const TSizeButton button : {TSizeButton::Left, TSizeButton::Right, TSizeButton::Top, TSizeButton::Bottom})
        if (ButtonRect(button).contains(local))
            return button;
    return TSizeButton::None;
}

QSizeF TScrollViewController::ClampContentSize(const QSizeF& size) const
{
    // The limit is in units of the page: zooming out must not let a content
    // grow that zooming in could no longer hold.
    const qreal most = MaxContentSize;
    // The lower limit is applied last and wins: a width of 7000 becomes 6000 in a view of 400, but
    // 6500 in a view of 6500, as content is never made smaller than its view.
    return QSizeF(std::max(std::min(size.width(), most), Width()), std::max(std::min(size.height(), most), Height()));
}

// One control holds all four buttons: the hint follows the one under the mouse.
void TScrollViewController::ShowButtonHint(TSizeButton button)
{
    SetShowHint(button != TSizeButton::None);
    if (button == TSizeButton::None)
        SetHint(QString());
    else if (button == TSizeButton::Left || button == TSizeButton::Top)
        SetHint(MessageText(TVellMessageID::msgComScrollViewShrink));
    else
        SetHint(MessageText(TVellMessageID::msgComScrollViewExpand));
}

void TScrollViewController::PressButton(TSizeButton button, Fmx::TShiftState shift)
{
    // Drops any repeat still pending, so that two chains of steps cannot run side by side.
    Rtl::TScheduler::Instance().Cancel(FRepeatCall);
    FHeldButton = button;
    FStep = shift.testFlag(Fmx::TShiftStateFlag::Ctrl) ? ScrollCtlCtrlStep : ScrollCtlStep;
    FDelay = FirstRepeatMs;
    Capture();
    // The keyboard comes here for the hold, so that Ctrl can change the step.
    if (Fmx::IControlHost* host = Host()) {
        FFocusBefore = host->FocusControl();
        // The life token tells ReleaseButton whether the earlier control still exists; the bare
        // pointer could dangle if it was destroyed during the hold.
        FFocusBeforeLife = FFocusBefore ? FFocusBefore->LifeToken() : std::weak_ptr<const void>();
        host->SetFocusControl(this);
    }
    // The first step comes last because its handlers may end the hold: by now capture, focus and
    // delay are set, so ReleaseButton can undo them.
    StepContent();
}

void TScrollViewController::ReleaseButton()
{
    // Several paths may end the same hold, so calls after the first do nothing.
    if (FHeldButton == TSizeButton::None)
        return;
    // Cleared before capture and focus are given back, so that a call coming back here from either
    // of them returns at once.
    FHeldButton = TSizeButton::None;
    Rtl::TScheduler::Instance().Cancel(FRepeatCall);
    FRepeatCall = 0;
    if (IsCaptured())
        ReleaseCapture();
    // The focus is returned only if it is still here, so a control that took it during the hold
    // keeps it. An expired token, or no earlier focus, leaves the host with none.
    if (Fmx::IControlHost* host = Host(); host && host->FocusControl() == this)
        host->SetFocusControl(FFocusBeforeLife.expired() ? nullptr : FFocusBefore);
    FFocusBefore = nullptr;
    FFocusBeforeLife.reset();
    Repaint();
}

// One step of a held button: the content grows or shrinks by the step, and
// the values follow it so that the moving edge stays where it was in view.
void TScrollViewController::StepContent()
{
    if (FHeldButton == TSizeButton::None)
        return;
    const bool horizontal = FHeldButton == TSizeButton::Left || FHeldButton == TSizeButton::Right;
    const bool shrinks = FHeldButton == TSizeButton::Left || FHeldButton == TSizeButton::Top;
    const float delta = float(shrinks ? -FStep : FStep);
    QSizeF size = FContentSize;
    if (horizontal)
        size.rwidth() += delta;
    else
        size.rheight() += delta;
    size = ClampContentSize(size);
    // The size is asked for before scrolling because ScrollBy clamps to the current range. With
    // content 1200 in a view of 400 at value 800, a step of 10 makes the size 1210 and the maximum
    // 810 once the handler applies it, and the scroll then reaches 810, still at the end.
    if (size != FContentSize && OnContentSizeChange)
        OnContentSizeChange(this, size);
    ScrollBy(horizontal ? delta : 0, horizontal ? 0 : delta);
    Repaint();
    // A handler may have let go of the button (the view left editing).
    if (FHeldButton == TSizeButton::None)
        return;
    // Each step schedules just one successor, so a hold steps at about 0, 300, 305 and 310 ms. The
    // new id replaces the one that has run, which keeps ReleaseButton able to cancel the next
    // step.
    FRepeatCall = Rtl::TScheduler::Instance().CallLater(
        FDelay,
        [this] {
            FDelay = NextRepeatMs;
            StepContent();
        },
        this);
}

// ---- The label and the marks.

QString TScrollViewController::InfoText() const
{
    // Rounded for display only; the stored size keeps its fraction.
    return QStringLiteral("w : %1  h : %2").arg(std::lround(FContentSize.width())).arg(std::lround(FContentSize.height()));
}

QRectF TScrollViewController::InfoRect() const
{
    Fmx::TFont font;
    // The font size is divided by the zoom before measuring, so the rectangle fits the text as
    // PaintInfo draws it.
    font.Size = ScrollCtlInfoFont / FScaleValue;
    const QString text = InfoText();
    const QSizeF size(Fmx::TCanvas::TextWidth(font, text), Fmx::TCanvas::TextHeight(font, text));
    const qreal margin = ScrollCtlInfoMargin / FScaleValue;
    // With text 16 high at zoom 1 the top is at -21 and the white box reaches up to -26. A view at
    // y 20 has no room for that, so the text goes to 24 below the view, clearing the buttons (14)
    // and two margins (10).
    QRectF r(QPointF(margin, -size.height() - margin), size);
    // Above the top of the canvas the label could not be seen: below the
    // view (and the buttons there) then.
    if (Position().y() + r.top() - margin < 0)
        r.moveTop(Height() + ButtonSide() + 2 * margin);
    return r;
}

bool TScrollViewController::ShowsScrollBarMarks() const
{
    // Phones and tablets scroll without bars taking room.
    return !ScrollCtlIsHandheld(FPlatform);
}

QRectF TScrollViewController::VMarkRect() const
{
    if (!ShowsScrollBarMarks() || !FIsShowVScrollBar || FContentSize.height() <= Height())
        return {};
    const qreal w = ScrollCtlMarkWidth;
    // Where both strips show, this one ends above the other, leaving the corner to MarkCornerRect.
    const qreal bottom = HMarkRect().isEmpty() ? Height() : Height() - w;
    return QRectF(Width() - w, 0, w, bottom).adjusted(0.5, 0.5, -0.5, -0.5);
}

QRectF TScrollViewController::HMarkRect() const
{
    if (!ShowsScrollBarMarks() || !FIsShowHScrollBar || FContentSize.width() <= Width())
        return {};
    const qreal w = ScrollCtlMarkWidth;
    // The vertical overflow is tested directly here: asking VMarkRect, which itself calls
    // HMarkRect, would recurse without end.
    const qreal right = FIsShowVScrollBar && FContentSize.height() > Height() ? Width() - w : Width();
    // Inset by half the outline's thickness of 1 on each side.
    return QRectF(0, Height() - w, right, w).adjusted(0.5, 0.5, -0.5, -0.5);
}

QRectF TScrollViewController::MarkCornerRect() const
{
    if (!ShowsScrollBarMarks() || (FContentSize.width() <= Width() && FContentSize.height() <= Height()))
        return {};
    const qreal w = ScrollCtlMarkWidth;
    return QRectF(Width() - w, Height() - w, w, w);
}

QRectF TScrollViewController::GetUpdateRect() const
{
    QRectF local = LocalRect();
    // The rectangle of a button that is not there is null and leaves the union unchanged.
    for (const TSizeButton button : {TSizeButton::Left, TSizeButton::Right, TSizeButton::Top, TSizeButton::Bottom})
        local |= ButtonRect(button);
    const qreal margin = ScrollCtlInfoMargin / FScaleValue;
    local |= InfoRect().adjusted(-margin, -margin, margin, margin);
    return LocalToAbsolute(local).adjusted(-1, -1, 1, 1);
}

void TScrollViewController::MouseWheel(Fmx::TShiftState shift, int wheelDelta, bool& handled)
{
    const float share = shift.testFlag(Fmx::TShiftStateFlag::Ctrl) ? ScrollCtlCtrlWheelShare : ScrollCtlWheelShare;
    // The sign makes a positive turn scroll towards the start. A notch of 120 at zoom 2 gives 120
    // * 0.3 / 2 = 18 units, which is 36 pixels on screen.
    const float step = -float(wheelDelta) * share / FScaleValue;
    // Shift turns the wheel sideways, as in the scroll area around the page.
    if (shift.testFlag(Fmx::TShiftStateFlag::Shift) || !HasVScrollBar())
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
    // Depends on whether there are bars, not on whether the values moved, so the wheel is still
    // taken at the end of a range. Without bars it is reported as not handled.
    handled = HasHScrollBar() || HasVScrollBar();
}

void TScrollViewController::Paint(Fmx::TCanvas& canvas)
{
    // The marks go first, so that the bars, the grip and the buttons are drawn over them.
    PaintScrollBarMarks(canvas);
    QPainter& painter = canvas.Painter();
    const bool handheld = ScrollCtlIsHandheld(FPlatform);
    const QColor track = handheld ? QColor(0, 0, 0, 0) : QColor(0xF0, 0xF0, 0xF0, 0xE0);
    const QColor thumb = handheld ? QColor(0, 0, 0, 0x70) : QColor(0xA0, 0xA0, 0xA0);
    const float radius = BarThickness() / 2;
    painter.setPen(Qt::NoPen);
    for (const auto& [trackRect, thumbRect] : {std::pair(HTrackRect(), HThumbRect()), std::pair(VTrackRect(), VThumbRect())}) {
        // Both rectangles are empty without the bar; skipping here keeps a missing bar from being
        // drawn.
        if (trackRect.isEmpty())
            continue;
        painter.fillRect(trackRect, track);
        painter.setBrush(thumb);
        painter.drawRoundedRect(thumbRect, radius, radius);
    }
    painter.fillRect(GripRect(), QColor(0xC0, 0xC0, 0xC0));
    PaintButtons(canvas);
    PaintInfo(canvas);
}

// A minus sign on the shortening buttons, a plus on the lengthening ones.
void TScrollViewController::PaintButtons(Fmx::TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    const qreal inset = 3 / FScaleValue;
    const qreal line = 2 / FScaleValue;
    for (const TSizeButton button : {TSizeButton::Left, TSizeButton::Right, TSizeButton::Top, TSizeButton::Bottom}) {
        const QRectF r = ButtonRect(button);
        if (r.isEmpty())
            continue;
        // The held button is filled darker; the Repaint in ReleaseButton brings back the lighter
        // fill.
        painter.fillRect(r, button == FHeldButton ? QColor(0xBB, 0xBB, 0xBB) : QColor(0xDD, 0xDD, 0xDD));
        const QPointF c = r.center();
        const QColor sign(0x44, 0x44, 0x44);
        // The horizontal stroke is shared by both signs; the lengthening buttons get the vertical
        // one on top of it.
        painter.fillRect(QRectF(r.left() + inset, c.y() - line / 2, r.width() - 2 * inset, line), sign);
        if (button == TSizeButton::Right || button == TSizeButton::Bottom)
            painter.fillRect(QRectF(c.x() - line / 2, r.top() + inset, line, r.height() - 2 * inset), sign);
    }
}

void TScrollViewController::PaintInfo(Fmx::TCanvas& canvas)
{
    if (!FIsShowHScrollBar && !FIsShowVScrollBar)
        return;
    const QRectF text = InfoRect();
    const qreal margin = ScrollCtlInfoMargin / FScaleValue;
    // The font and fill set below are undone by restoring this state, so they do not leak into
    // later drawing.
    const int state = canvas.SaveState();
    canvas.FillRect(text.adjusted(-margin, -margin, margin, margin), 0, 0, Fmx::AllCorners, 0.4f,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFFFFFFF));
    canvas.Font().Size = ScrollCtlInfoFont / FScaleValue;
    canvas.Font().Style = {};
    canvas.Fill().SetColor(0xFF000000);
    canvas.FillText(text, InfoText(), false, 1, {}, Fmx::TTextAlign::Leading);
    canvas.RestoreState(state);
}

void TScrollViewController::PaintScrollBarMarks(Fmx::TCanvas& canvas)
{
    // The corner exists whenever either axis overflows, and a strip needs such an overflow too, so
    // returning on an empty corner skips no strip.
    const QRectF corner = MarkCornerRect();
    if (corner.isEmpty())
        return;
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, ScrollCtlMarkFill);
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, ScrollCtlMarkLine);
    outline.SetThickness(1);
    outline.SetDash(Fmx::TStrokeDash::Dash);
    canvas.FillRect(corner, 0, 0, Fmx::AllCorners, 1, fill);
    for (const QRectF& strip : {VMarkRect(), HMarkRect()}) {
        if (strip.isEmpty())
            continue;
        canvas.FillRect(strip, 0, 0, Fmx::AllCorners, 1, fill);
        canvas.DrawRect(strip, 0, 0, Fmx::AllCorners, 1, outline);
    }
}
