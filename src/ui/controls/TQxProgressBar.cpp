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

void TQxProgressBar::SetMaxValue(qreal value)
{
    FMaxValue = value;
    ClampAndRedraw();
}

void TQxProgressBar::SetMinValue(qreal value)
{
    FMinValue = value;
    ClampAndRedraw();
}

void TQxProgressBar::SetTrackColor(Fmx::TAlphaColor value)
{
    FTrackColor = value;
    FTrackFilled = true;
    update();
}

void TQxProgressBar::SetProgressColor(Fmx::TAlphaColor value)
{
    FProgressColor = value;
    update();
}

void TQxProgressBar::SetBorderColor(Fmx::TAlphaColor value)
{
    FBorderColor = value;
    update();
}

void TQxProgressBar::SetBorderVisible(bool value)
{
    FBorderVisible = value;
    update();
}

void TQxProgressBar::SetShowValue(bool value)
{
    FShowValue = value;
    update();
}

void TQxProgressBar::SetValueColor(Fmx::TAlphaColor value)
{
    FValueColor = value;
    update();
}

void TQxProgressBar::ClampAndRedraw()
{
    // Max wins over min when the two cross, as the bar never passes its end.
    FValue = qMin(qMax(FValue, FMinValue), FMaxValue);
    if (FOnChange)
        FOnChange(this);
    Redraw();
}

QString TQxProgressBar::FormatPercent(qreal p)
{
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
    const int usable = qMax(0, width() - 2 * BarMargin);
    const bool hasRange = FMaxValue > 0;
    const qreal share = hasRange ? FValue / FMaxValue : 0;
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
    if (FTrackFilled)
        painter.fillRect(rect(), Fmx::AlphaColorToQColor(FTrackColor));
    if (FBarWidth > 0)
        painter.fillRect(QRect(BarMargin, BarMargin, FBarWidth, height() - 2 * BarMargin),
            Fmx::AlphaColorToQColor(FProgressColor));
    if (FBorderVisible) {
        painter.setPen(QPen(Fmx::AlphaColorToQColor(FBorderColor), 1));
        painter.drawRect(track);
    }
    if (FShowValue) {
        QFont f = font();
        f.setPixelSize(12);
        painter.setFont(f);
        painter.setPen(Fmx::AlphaColorToQColor(FValueColor));
        painter.drawText(rect(), Qt::AlignCenter, FPercentText);
    }
}
