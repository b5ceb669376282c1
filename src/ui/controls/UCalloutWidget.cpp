/*
 * Works in two frames: the bubble's own, starting at 0, 0, and the widget's, larger by Margin() on
 * each side to leave room for the shadow. FShape and TextRect use the first, and painting shifts
 * them by the margin. Callers deal in bubble rectangles, which are converted on the way in and
 * out.
 */
#include "ui/controls/UCalloutWidget.h"

#include <QPainter>

#include <algorithm>

TCalloutWidget::TCalloutWidget(QWidget* parent) : QWidget(parent)
{
    // Lets the parent show through around the bubble and its pointer.
    setAttribute(Qt::WA_TranslucentBackground);
}

TCalloutWidget::~TCalloutWidget() = default;

QRect TCalloutWidget::BubbleGeometry() const
{
    const int m = Margin();
    return geometry().adjusted(m, m, -m, -m);
}

void TCalloutWidget::SetBubbleGeometry(const QRect& rect)
{
    const int m = Margin();
    // With a margin of 8, a 200 x 80 bubble at (100, 50) gives a 216 x 96 widget at (92, 42).
    setGeometry(rect.adjusted(-m, -m, m, m));
    // The shape keeps its one-pixel border inside these bounds.
    FShape.SetBounds(0, 0, rect.width(), rect.height());
    update();
}

void TCalloutWidget::SetBubbleSize(const QSize& size)
{
    // The bubble's top left corner stays where it is and the size grows right and down.
    SetBubbleGeometry(QRect(BubbleGeometry().topLeft(), size));
}

void TCalloutWidget::SetCalloutPosition(Fmx::TCalloutPosition value)
{
    FShape.SetCalloutPosition(value);
    ShapeChanged();
}

void TCalloutWidget::SetCalloutWidth(qreal value)
{
    FShape.SetCalloutWidth(value);
    ShapeChanged();
}

void TCalloutWidget::SetCalloutLength(qreal value)
{
    FShape.SetCalloutLength(value);
    ShapeChanged();
}

void TCalloutWidget::SetCalloutOffset(qreal value)
{
    FShape.SetCalloutOffset(value);
    ShapeChanged();
}

void TCalloutWidget::SetCornerRadius(qreal radius)
{
    FShape.SetXRadius(radius);
    FShape.SetYRadius(radius);
    ShapeChanged();
}

void TCalloutWidget::SetFillColor(Fmx::TAlphaColor color)
{
    FFill = color;
    update();
}

void TCalloutWidget::SetStrokeColor(Fmx::TAlphaColor color)
{
    FStroke = color;
    update();
}

void TCalloutWidget::SetShadow(qreal direction, qreal distance, qreal opacity, qreal softness)
{
    // Read before the shadow is set, because the new shadow changes Margin() and the same widget
    // geometry would then mean another bubble. Setting it back resizes the widget around an
    // unmoved bubble.
    const QRect bubble = BubbleGeometry();
    FShadow.emplace(direction, distance, opacity, softness);
    SetBubbleGeometry(bubble);
}

void TCalloutWidget::SetText(const QString& text)
{
    FText = text;
    update();
}

void TCalloutWidget::SetTextColor(Fmx::TAlphaColor color)
{
    FTextColor = color;
    update();
}

void TCalloutWidget::SetTextMargins(const Fmx::TBounds& margins)
{
    FTextMargins = margins;
    update();
}

void TCalloutWidget::SetTextFlags(int flags)
{
    FTextFlags = flags;
    update();
}

void TCalloutWidget::ShapeChanged()
{
    // The bounds stay the same, since the pointer lies inside them; a repaint is enough.
    update();
}

QPainterPath TCalloutWidget::Outline() const
{
    const int m = Margin();
    return FShape.OutlinePath().translated(m, m);
}

QRectF TCalloutWidget::TextRect() const
{
    // Measured from the whole bubble, pointer included, so the margins must also leave room for
    // the pointer.
    return FTextMargins.PaddingRect(QRectF(QPointF(0, 0), QSizeF(BubbleSize())));
}

void TCalloutWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = Outline();
    // Painted first so that the fill covers the part under the bubble.
    if (FShadow)
        FShadow->Paint(painter, outline);
    painter.fillPath(outline, QColor::fromRgba(FFill));
    // The test is on the whole value, not on alpha alone.
    if (FStroke != 0) {
        painter.setPen(QPen(QColor::fromRgba(FStroke), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
    if (FText.isEmpty())
        return;
    painter.setPen(QColor::fromRgba(FTextColor));
    painter.setFont(font());
    // Moves the text from bubble to widget coordinates, as Outline does for the shape.
    const int m = Margin();
    painter.drawText(TextRect().translated(m, m), FTextFlags, FText);
}
