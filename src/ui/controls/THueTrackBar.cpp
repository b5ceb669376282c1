/*
 * Draws a vertical hue strip with a knob and turns mouse positions into a value from 0 to 1.
 * Press, move and release all go through ValueAt and SetValue, and the mouse handlers raise the
 * callbacks afterwards, so a listener reads the new Value.
 */
#include "ui/controls/THueTrackBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const int Pad = 3;

} // namespace

THueTrackBar::THueTrackBar(QWidget* parent) : QWidget(parent)
{
    resize(16, 128);
}

void THueTrackBar::SetValue(double value)
{
    FValue = std::clamp(value, 0.0, 1.0);
    update();
}

double THueTrackBar::ValueAt(double y) const
{
    // At height 128 the track is 122 high, so y = 64 gives 61 / 122 = 0.5. The clamp matters
    // because a drag goes on outside the widget; the lower bound of 1 prevents a division by zero.
    return std::clamp((y - Pad) / std::max(1, height() - 2 * Pad), 0.0, 1.0);
}

void THueTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track(3, Pad, width() - 6, height() - 2 * Pad);
    QLinearGradient hues(track.topLeft(), track.bottomLeft());
    // Seven stops a sixth apart; i % 6 brings the last one back to hue 0, so the strip begins and
    // ends in red.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHslF(float(i % 6) / 6.0f, 1.0f, 0.5f));
    painter.fillRect(track, hues);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.drawRect(track.adjusted(-0.5, -0.5, 0.5, 0.5));
    const double y = track.top() + FValue * track.height();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, y - 2.5, width() - 1, 5), 1.5, 1.5);
}

void THueTrackBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    // A press counts as the first move, so the knob jumps to the pointer at once. FPressed has to
    // be set before this call, or the move handler returns early.
    mouseMoveEvent(event);
}

void THueTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed)
        return;
    SetValue(ValueAt(event->position().y()));
    if (OnTracking)
        OnTracking();
}

void THueTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    SetValue(ValueAt(event->position().y()));
    if (OnChange)
        OnChange();
}
