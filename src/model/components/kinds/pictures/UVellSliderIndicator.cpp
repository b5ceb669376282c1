/*
 * Draws the marks and arrows of a slider and turns mouse input into requests for an item. Layout
 * caches the rectangles, and both painting and hit testing read that cache, so what is seen and
 * what reacts stay the same. A left press decides whether a swipe may begin, and the release turns
 * the swipe, arrow or mark into an index for OnIndexChange, or passes the click on. The control
 * does not change its own index here; the owner has to answer with SetItemIndex.
 */
#include "model/components/kinds/pictures/UVellSliderIndicator.h"

#include "platform/fmx/TCanvas.h"

#include <algorithm>

TVellSliderIndicator::TVellSliderIndicator()
{
    SetAlign(Fmx::TAlignLayout::Client);
    SetHitTest(true);
}

void TVellSliderIndicator::SetCount(int value)
{
    FCount = std::max(0, value);
    Layout();
    Repaint();
}

void TVellSliderIndicator::SetItemIndex(int value)
{
    // The index is not checked against the count; one outside the range simply highlights no mark.
    FItemIndex = value;
    Repaint();
}

void TVellSliderIndicator::SetIndicatorType(TImageSliderIndicatorType value)
{
    FIndicatorType = value;
    Repaint();
}

void TVellSliderIndicator::SetIndicatorColor(quint32 value)
{
    FIndicatorColor = value;
    Repaint();
}

void TVellSliderIndicator::SetIndicatorDirection(TImageSliderIndicatorDirection value)
{
    FIndicatorDirection = value;
    Layout();
    Repaint();
}

void TVellSliderIndicator::Resize()
{
    Fmx::TControl::Resize();
    Layout();
}

void TVellSliderIndicator::Layout()
{
    // The rectangles depend on count, size and direction only, so a setter that changes one of
    // these must call Layout before Repaint. Type and colour need just the repaint.
    FIndicatorRects = SlideIndicators::MarkRects(FCount, Size(), FIndicatorDirection, true);
    FBackRect = SlideIndicators::BackArrowRect(Size(), FIndicatorDirection);
    FNextRect = SlideIndicators::NextArrowRect(Size(), FIndicatorDirection);
}

int TVellSliderIndicator::MarkAt(const QPointF& point) const
{
    // The 10 pixel gaps between neighbouring marks belong to no mark and give -1.
    for (int i = 0; i < FIndicatorRects.size(); ++i)
        if (FIndicatorRects[i].contains(point))
            return i;
    return -1;
}

void TVellSliderIndicator::Paint(Fmx::TCanvas& canvas)
{
    Fmx::TControl::Paint(canvas);
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, FIndicatorColor);
    const float radius = FIndicatorType == TImageSliderIndicatorType::SiCircle ? 8 : 0;
    for (int i = 0; i < FIndicatorRects.size(); ++i) {
        const bool current = i == FItemIndex;
        // The current mark grows by one pixel on each side, from 16 to 18. Its radius grows from 8
        // to 9 with it, so that a circle stays a circle.
        const QRectF r = current ? FIndicatorRects[i].adjusted(-1, -1, 1, 1) : FIndicatorRects[i];
        canvas.FillRect(r, radius + (current ? 1 : 0), radius + (current ? 1 : 0), Fmx::AllCorners,
                        current ? 0.8f : 0.4f, fill);
        if (FIndicatorType == TImageSliderIndicatorType::SiNumber) {
            canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
            canvas.Font().Size = 12;
            canvas.FillText(r, QString::number(i + 1), false, 0.8f, {}, Fmx::TTextAlign::Center,
                            Fmx::TTextAlign::Center);
        }
    }
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    stroke.SetThickness(5);
    const auto chevron = [&](const QRectF& area, bool back) {
        // The chevron uses the middle third of the area: 16 of 48 pixels across, and 38 down after
        // the 5 pixel margins.
        const QRectF r = area.adjusted(area.width() / 3, 5, -area.width() / 3, -5);
        const qreal tipX = back ? r.left() : r.right(), tailX = back ? r.right() : r.left();
        canvas.DrawLine(QPointF(tailX, r.top()), QPointF(tipX, r.center().y()), 0.5f, stroke);
        canvas.DrawLine(QPointF(tipX, r.center().y()), QPointF(tailX, r.bottom()), 0.5f, stroke);
    };
    if (FIsShowLeftSkip && !FBackRect.isEmpty())
        chevron(FBackRect, true);
    if (FIsShowRightSkip && !FNextRect.isEmpty())
        chevron(FNextRect, false);
}

void TVellSliderIndicator::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseMove(shift, x, y);
    // With the left button held the arrows keep their present state, so they do not appear or
    // vanish during a swipe.
    if (shift.testFlag(Fmx::TShiftStateFlag::Left))
        return;
    FIsShowLeftSkip = x < SlideIndicators::ArrowSize;
    FIsShowRightSkip = !FIsShowLeftSkip && x > Width() - SlideIndicators::ArrowSize;
    Repaint();
}

void TVellSliderIndicator::DoMouseLeave()
{
    Fmx::TControl::DoMouseLeave();
    FIsShowLeftSkip = FIsShowRightSkip = false;
    // Dropping the gesture means that a later release is judged by the arrow and mark areas, not
    // as a swipe.
    FCanGest = false;
    Repaint();
}

void TVellSliderIndicator::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseDown(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    const QPointF point(x, y);
    FDownPosition = point;
    // A swipe can begin only outside the arrows and marks. For the side directions both arrow
    // rectangles are empty and contain no point, so only the marks exclude it.
    FCanGest = !FBackRect.contains(point) && !FNextRect.contains(point) && MarkAt(point) < 0;
    if (FCanGest && OnPassClick)
        OnPassClick(point, true);
}

void TVellSliderIndicator::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseUp(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    const QPointF point(x, y);
    int index = -1;
    // After a press on an arrow or a mark, the place of the release alone picks the item: pressing
    // one mark and releasing on another asks for the second.
    if (FCanGest) {
        FCanGest = false;
        index = SlideIndicators::SwipeTarget(float(x - FDownPosition.x()), SlideIndicators::SliderSwipeThreshold,
                                             FItemIndex, FCount, true);
    } else if (FBackRect.contains(point)) {
        // On the first item the back arrow asks for item 0 again. That is not -1, so the click
        // does not reach the picture below.
        index = std::max(0, FItemIndex - 1);
    } else if (FNextRect.contains(point)) {
        index = std::min(FCount - 1, FItemIndex + 1);
    } else {
        index = MarkAt(point);
    }
    // A press that moved 20 pixels or less gets -1 from SwipeTarget and so ends here as the
    // release half of a passed click.
    if (index < 0) {
        if (OnPassClick)
            OnPassClick(point, false);
    } else if (OnIndexChange) {
        OnIndexChange(index);
    }
    // The control is still used after the callbacks have run, so a handler must not destroy it
    // directly.
    BringToFront();
}
