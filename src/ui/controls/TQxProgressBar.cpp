/*
 * Shows a value as a filled bar with a percentage in the middle. A new value is clamped, reported
 * and then turned by Redraw into a bar width and a text, which paintEvent only reads; a resize
 * repeats just the last step, without a report.
 */
#include "ui/controls/TQxProgressBar.h"

#include <QPainter>

#include <cmath>

TQxProgressBar::TQxProgressBar(QWidget* parent)
    : QWidget(parent)
{
    resize(100, 20);
    ClampAndRedraw();
}

void TQxProgressBar::SetValue(qreal value)
{
    FValue = value;
    ClampAndRedraw();
}

void TQxProgressBar::ClampAndRedraw()
{
    FValue = qBound(qreal(0), FValue, MaxValue);
    // Called even when the value is unchanged, and before Redraw, so the handler sees the clamped
    // value while the width and text are still the old ones.
    if (FOnChange)
        FOnChange(this);
    Redraw();
}

QString TQxProgressBar::FormatPercent(qreal p)
{
    // Two decimals, then trailing zeros and a bare point go: 12.50 becomes 12.5%, and 100.00
    // becomes 100%.
    QString text = QString::number(p, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + QLatin1Char('%');
}

void TQxProgressBar::Redraw()
{
    // Never negative, so a widget narrower than its margins gets an empty bar.
    const int usable = qMax(0, width() - 2 * BarMargin);
    const qreal share = FValue / MaxValue;
    FBarWidth = qBound(0, int(std::lround(share * usable)), usable);
    FPercentText = FormatPercent(share * 100);
    update();
}

void TQxProgressBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

void TQxProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FBarWidth > 0)
        painter.fillRect(QRect(BarMargin, BarMargin, FBarWidth, height() - 2 * BarMargin),
            Fmx::AlphaColorToQColor(ProgressColor));
    painter.setPen(QPen(Fmx::AlphaColorToQColor(BorderColor), 1));
    painter.drawRect(track);
    QFont f = font();
    f.setPixelSize(12);
    painter.setFont(f);
    painter.setPen(Fmx::AlphaColorToQColor(ValueColor));
    painter.drawText(rect(), Qt::AlignCenter, FPercentText);
}
