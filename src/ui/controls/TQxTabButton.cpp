/*
 * Draws a tab's caption and reports clicks, while the bar supplies the background and the hover
 * and text colours. The text setters measure the caption again, and painting picks the alignment
 * from that stored width. A left click only calls the bar's TabClicked; the selection changes when
 * SetSelected is called.
 */
#include "ui/controls/TQxTabButton.h"

#include "ui/controls/QxTabButtons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TQxTabButton::TQxTabButton(TQxTabButtonBar* bar, int tabIndex) : QWidget(bar), FBar(bar), FTabIndex(tabIndex)
{
    setCursor(Qt::PointingHandCursor);
}

QFont TQxTabButton::CaptionFont() const
{
    QFont result = font();
    // A pixel size must be above zero: 12.4 becomes 12, and 0.3 becomes 1 rather than 0.
    result.setPixelSize(std::max(1, int(std::lround(FTextSize))));
    return result;
}

void TQxTabButton::MeasureText()
{
    FTextWidth = QFontMetricsF(CaptionFont()).horizontalAdvance(FText);
}

void TQxTabButton::SetText(const QString& value)
{
    FText = value;
    MeasureText();
    update();
}

void TQxTabButton::SetTextSize(qreal value)
{
    FTextSize = value;
    MeasureText();
    update();
}

void TQxTabButton::SetSelected(bool value)
{
    FSelected = value;
    update();
}

void TQxTabButton::SetCaptionColor(const QColor& value)
{
    FCaptionColor = value;
    update();
}

void TQxTabButton::enterEvent(QEnterEvent* event)
{
    // A selected tab keeps its caption colour under the pointer.
    if (!FSelected) {
        SetCaptionColor(Fmx::AlphaColorToQColor(FBar->HoverColor()));
        FMouseState = TMouseState::MsOver;
    } else {
        FMouseState = TMouseState::MsNone;
    }
    update();
    QWidget::enterEvent(event);
}

void TQxTabButton::leaveEvent(QEvent* event)
{
    SetCaptionColor(Fmx::AlphaColorToQColor(FBar->TextColor()));
    FMouseState = TMouseState::MsOut;
    QWidget::leaveEvent(event);
}

void TQxTabButton::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from the bar and brings the release to this tab, even when it
    // happens outside.
    event->accept();
}

void TQxTabButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FBar->TabClicked(this);
    event->accept();
}

void TQxTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FBar->PaintTab(this, painter);
    painter.setFont(CaptionFont());
    painter.setPen(FCaptionColor);
    // Set after PaintTab, so the bar's drawing is not clipped. A tab 100 wide leaves 92 for its
    // caption.
    painter.setClipRect(QRect(4, 0, width() - 8, height()));
    // A caption too long for the tab is cut at its end, not on both sides.
    const int align = FTextWidth > width() - 8 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    painter.drawText(QRectF(4, 0, width() - 8, height()), align | Qt::TextSingleLine, FText);
}
