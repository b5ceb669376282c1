/*
 * Paints saturation against lightness for one hue and turns mouse positions into those two values.
 * A left press starts a drag and reports at once, moves go through TrackTo() while FPressed holds,
 * and the release ends the drag with OnReleased. The square is cached as an image, so a new
 * saturation or lightness only moves the marker.
 */
#include "ui/controls/TColorQuad.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TColorQuad::TColorQuad(QWidget* parent) : QWidget(parent)
{
    resize(230, 127);
    setCursor(Qt::CrossCursor);
}

void TColorQuad::SetHue(double value)
{
    FHue = std::clamp(value, 0.0, 1.0);
    update();
}

void TColorQuad::SetSat(double value)
{
    FSat = std::clamp(value, 0.0, 1.0);
    update();
}

void TColorQuad::SetLum(double value)
{
    FLum = std::clamp(value, 0.0, 1.0);
    update();
}

void TColorQuad::SetAlpha(double value)
{
    FAlpha = std::clamp(value, 0.0, 1.0);
    update();
}

void TColorQuad::paintEvent(QPaintEvent*)
{
    const QSize size = this->size();
    if (FSquare.size() != size || FSquareHue != FHue) {
        FSquare = QImage(size, QImage::Format_RGB32);
        // Dividing by the size less one lets the last pixel reach the full range: at 230 by 127, x
        // = 229 gives saturation 1 and y = 63 gives lightness 0.5. The minimum of 1 avoids a
        // division by zero on a one-pixel side.
        const int w = std::max(1, size.width() - 1), h = std::max(1, size.height() - 1);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(FSquare.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = QColor::fromHslF(float(FHue), float(x) / float(w), 1.0f - float(y) / float(h)).rgb();
        }
        FSquareHue = FHue;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, FSquare);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inverse of the mapping in TrackTo().
    const QPointF marker(FSat * (width() - 1), (1 - FLum) * (height() - 1));
    painter.setPen(QPen(FLum > 0.5 ? Qt::black : Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(marker, 4, 4);
}

void TColorQuad::TrackTo(const QPointF& pos)
{
    // A drag may leave the widget; the clamp holds it at the edge, so x = 300 on a width of 230
    // gives 1.
    FSat = std::clamp(pos.x() / std::max(1, width() - 1), 0.0, 1.0);
    FLum = std::clamp(1 - pos.y() / std::max(1, height() - 1), 0.0, 1.0);
    update();
    if (OnChange)
        OnChange();
}

void TColorQuad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    TrackTo(event->position());
}

void TColorQuad::mouseMoveEvent(QMouseEvent* event)
{
    if (FPressed)
        TrackTo(event->position());
}

void TColorQuad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    if (OnReleased)
        OnReleased();
}
