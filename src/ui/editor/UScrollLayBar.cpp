/*
 * Draws a track and a thumb, and turns mouse input into a scroll value. ThumbRect maps the value
 * to a place on the track, and both Paint and the mouse handlers use it, so the thumb is grabbed
 * where it is drawn. Paging and dragging both end in SetValue, which clamps, repaints and then
 * calls OnChange.
 */
#include "ui/editor/UScrollLayBar.h"

#include "platform/fmx/TCanvas.h"

#include <algorithm>

namespace {

const QColor TrackColor(0xF0, 0xF0, 0xF0);
const QColor ThumbColor(0xC1, 0xC1, 0xC1);
constexpr qreal MinThumb = 16;

} // namespace

TScrollLayBar::TScrollLayBar(bool vertical) : FVertical(vertical)
{
    SetName(vertical ? QStringLiteral("VScrollBar") : QStringLiteral("HScrollBar"));
    SetAutoCapture(true);
}

void TScrollLayBar::SetValue(float value)
{
    // The inner max keeps the upper bound at 0 when the viewport exceeds the content, since
    // std::clamp needs its bounds in order.
    value = std::clamp(value, 0.f, std::max(0.f, FMax - FViewportSize));
    if (value == FValue)
        return;
    FValue = value;
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TScrollLayBar::SetMax(float value)
{
    FMax = value;
    Repaint();
}

void TScrollLayBar::SetViewportSize(float value)
{
    FViewportSize = value;
    Repaint();
}

qreal TScrollLayBar::TrackLength() const
{
    return FVertical ? Height() : Width();
}

QRectF TScrollLayBar::ThumbRect() const
{
    const qreal track = TrackLength();
    if (FMax <= 0 || FViewportSize >= FMax)
        return QRectF();
    // Track 200, viewport 100 and max 400 give a length of 50; value 150 of 300 then starts the
    // thumb at 75.
    const qreal length = std::max(MinThumb, track * FViewportSize / FMax);
    const qreal start = (track - length) * FValue / (FMax - FViewportSize);
    return FVertical ? QRectF(2, start, Width() - 4, length) : QRectF(start, 2, length, Height() - 4);
}

void TScrollLayBar::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    const QRectF thumb = ThumbRect();
    if (button != Fmx::TMouseButton::Left || thumb.isEmpty())
        return;
    const qreal at = FVertical ? y : x;
    const qreal thumbStart = FVertical ? thumb.top() : thumb.left();
    const qreal thumbLength = FVertical ? thumb.height() : thumb.width();
    if (at >= thumbStart && at <= thumbStart + thumbLength) {
        FDragging = true;
        // Keeps the grabbed point under the pointer, so the thumb does not jump when a drag
        // begins.
        FDragOffset = at - thumbStart;
        return;
    }
    // A press on the track pages towards it.
    SetValue(FValue + (at < thumbStart ? -FViewportSize : FViewportSize));
}

void TScrollLayBar::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    const QRectF thumb = ThumbRect();
    if (!FDragging || thumb.isEmpty())
        return;
    const qreal thumbLength = FVertical ? thumb.height() : thumb.width();
    const qreal room = TrackLength() - thumbLength;
    if (room <= 0)
        return;
    const qreal start = (FVertical ? y : x) - FDragOffset;
    // The inverse of ThumbRect: a start of 75 in a room of 150 gives 150 of 300. SetValue clamps a
    // pointer dragged past either end.
    SetValue(float(start / room * (FMax - FViewportSize)));
}

void TScrollLayBar::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    FDragging = false;
}

void TScrollLayBar::Paint(Fmx::TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    painter.fillRect(LocalRect(), TrackColor);
    const QRectF thumb = ThumbRect();
    if (!thumb.isEmpty())
        painter.fillRect(thumb, ThumbColor);
}
