/*
 * Keeps two scroll offsets and draws and drives the bars that show them. The track, thumb and grip
 * rectangles are worked out afresh from bounds, content size, offsets and zoom, so painting, hit
 * testing and dragging agree without stored geometry. Scrolling by the user goes through ScrollTo,
 * which clamps, repaints and reports, while the offset setters report nothing. A drag starts in
 * MouseDown, which notes the starting point and values, and lasts until MouseUp.
 */
#include "editor/UScrollViewController.h"

#include "Platform/Fmx/TCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// On-screen sizes, in pixels.
constexpr float ScrollCtlDesktopBar = 10;
constexpr float ScrollCtlMobileBar = 5;
constexpr float ScrollCtlMinThumb = 16;
// One wheel notch scrolls this far, on screen.
constexpr float ScrollCtlWheelStep = 40;

bool ScrollCtlIsHandheld(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

} // namespace

TScrollViewController::TScrollViewController()
{
    SetName(QStringLiteral("ScrollViewController"));
    SetCanFocus(false);
    // Starts hidden; whoever uses the controller has to make it visible.
    SetVisible(false);
}

void TScrollViewController::SetBoundRect(const QRectF& value)
{
    SetBoundsRect(value.normalized());
    KeepValuesInRange();
    Repaint();
}

void TScrollViewController::SetContentSize(const QSizeF& value)
{
    // Negative sides become 0: (-5, 300) is kept as (0, 300).
    FContentSize = value.expandedTo(QSizeF(0, 0));
    KeepValuesInRange();
    Repaint();
}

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

// The furthest offset: content 1000 wide in a view of 400 gives 600. It is 0 when the content fits
// or the axis does not scroll, and HasHScrollBar rests on that.
float TScrollViewController::MaxHScrollValue() const
{
    return FIsShowHScrollBar ? float(std::max<qreal>(0, FContentSize.width() - Width())) : 0;
}

float TScrollViewController::MaxVScrollValue() const
{
    return FIsShowVScrollBar ? float(std::max<qreal>(0, FContentSize.height() - Height())) : 0;
}

// Has to run after each change of bounds, content size, offsets or axis switches. The upper limits
// are never below 0, as std::clamp requires. Switching an axis off sends its offset back to 0.
void TScrollViewController::KeepValuesInRange()
{
    FHScrollValue = std::clamp(FHScrollValue, 0.f, MaxHScrollValue());
    FVScrollValue = std::clamp(FVScrollValue, 0.f, MaxVScrollValue());
}

void TScrollViewController::SetScaleValue(float value)
{
    // The scale is a divisor for bar thickness, shortest thumb and wheel step, so zero and
    // negative values are ignored.
    if (value > 0)
        FScaleValue = value;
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
    // Pixels turned into page units: at scale 2 a desktop bar is 10 / 2 = 5 units thick.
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
    // The track stops one thickness short even without the other bar, since the grip keeps its
    // corner: a view of 400 by 300 with bars of 10 gives a track from 0 to 390 at height 290.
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
    // The thumb takes the visible share of the track: 390 * 400 / 1000 = 156. On a track shorter
    // than the smallest thumb the limit drops to the track's length, which keeps the bounds of the
    // clamp in order.
    const float shortest = std::min(track, ScrollCtlMinThumb / FScaleValue);
    return content > 0 ? std::clamp(track * view / content, shortest, track) : track;
}

QRectF TScrollViewController::HThumbRect() const
{
    const QRectF track = HTrackRect();
    if (track.isEmpty())
        return {};
    const float length = ThumbLength(float(track.width()), float(Width()), float(FContentSize.width()));
    // A track that is not empty means a maximum above 0, so the division holds. Offset 300 of 600
    // puts a thumb of 156 on a track of 390 at (390 - 156) * 300 / 600 = 117.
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
    // Compared after clamping: scrolling further at the end of the range neither repaints nor
    // reports.
    if (FHScrollValue == oldH && FVScrollValue == oldV)
        return;
    Repaint();
    if (OnScroll)
        OnScroll(this, FHScrollValue, FVScrollValue, oldH, oldV);
}

bool TScrollViewController::PointInObjectLocal(qreal x, qreal y) const
{
    const QPointF p(x, y);
    // The track of an absent bar is an empty rectangle and contains no point, which leaves the
    // grip alone to take the mouse.
    return HTrackRect().contains(p) || VTrackRect().contains(p) || GripRect().contains(p);
}

void TScrollViewController::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    const QPointF p(x, y);
    FDragStart = p;
    FDragStartValues = QPointF(FHScrollValue, FVScrollValue);
    FDragStartSize = FContentSize;
    // Comes before a press on a track scrolls, so the listener gets the offsets from before the
    // gesture. It is called for each left press, the grip included.
    if (OnScrollStart)
        OnScrollStart(this, FHScrollValue, FVScrollValue);
    // The order decides: the grip wins on the edge it shares with a track, and a thumb must be
    // tested before the track it lies on. A press on a bare track leaves FDragPart at None, so
    // holding it drags nothing.
    if (GripRect().contains(p))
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
    // Measured from the press, not from the last move, so clamping and rounding do not add up
    // during a drag.
    const QPointF moved = QPointF(x, y) - FDragStart;
    switch (FDragPart) {
    case TDragPart::HThumb: {
        // The thumb follows the pointer: its free run stands for the whole range.
        const float run = float(HTrackRect().width() - HThumbRect().width());
        // With a free run of 234 and a maximum of 600, moving by 117 scrolls 300. The run is 0
        // when the thumb fills the track or the bar has gone, and nothing scrolls then.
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
        // The content never gets smaller than the view.
        const QSizeF size = QSizeF(std::round(FDragStartSize.width() + moved.x()),
                                   std::round(FDragStartSize.height() + moved.y()))
                                .expandedTo(Size());
        // The size is only proposed here; FContentSize stays until SetContentSize is called. From
        // 1000 by 800, a move of (30.4, -20) asks for 1030 by 780 in a smaller view.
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
    // Without this, moves after the release would go on dragging.
    FDragPart = TDragPart::None;
}

void TScrollViewController::MouseWheel(Fmx::TShiftState shift, int wheelDelta, bool& handled)
{
    // A positive delta scrolls towards the start: 120 at scale 2 gives -20 units, which is 40
    // pixels on screen.
    const float step = -float(wheelDelta) / 120.f * ScrollCtlWheelStep / FScaleValue;
    // Shift turns the wheel sideways, as in the scroll area around the page.
    if (shift.testFlag(Fmx::TShiftStateFlag::Shift) || !HasVScrollBar())
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
    // Also true at the end of the range, where nothing moved; false only when neither bar is
    // there.
    handled = HasHScrollBar() || HasVScrollBar();
}

void TScrollViewController::Paint(Fmx::TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    const bool handheld = ScrollCtlIsHandheld(FPlatform);
    const QColor track = handheld ? QColor(0, 0, 0, 0) : QColor(0xF0, 0xF0, 0xF0, 0xE0);
    const QColor thumb = handheld ? QColor(0, 0, 0, 0x70) : QColor(0xA0, 0xA0, 0xA0);
    // Half the thickness rounds the thumb's ends fully.
    const float radius = BarThickness() / 2;
    painter.setPen(Qt::NoPen);
    for (const auto& [trackRect, thumbRect] : {std::pair(HTrackRect(), HThumbRect()), std::pair(VTrackRect(), VThumbRect())}) {
        if (trackRect.isEmpty())
            continue;
        painter.fillRect(trackRect, track);
        painter.setBrush(thumb);
        painter.drawRoundedRect(thumbRect, radius, radius);
    }
    // Drawn outside the loop, because the grip does not depend on either bar.
    painter.fillRect(GripRect(), QColor(0xC0, 0xC0, 0xC0));
}
