/*
 * Draws a flat row that darkens while pressed and calls OnClick when a left press and its release
 * both land on it. FPressed links the mouse handlers with the painting.
 */
#include "ui/editor/UAutoFitCategoryItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TAutoFitCategoryItem::TAutoFitCategoryItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(ItemHeight);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    FLabel = new QLabel(this);
    // Without this the caption would be the target of the mouse, not the row beneath it.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel->setStyleSheet(QStringLiteral("color: #333333;"));
    row->addWidget(FLabel);
}

void TAutoFitCategoryItem::SetText(const QString& text)
{
    FText = text;
    FLabel->setText(text);
}

void TAutoFitCategoryItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(1, 0, -1, 0);
    painter.fillRect(area, QColor(FPressed ? 0xFFF3F3F3 : 0xFFFAFAFA));
    painter.setPen(QColor(0xFFB9B9B9));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void TAutoFitCategoryItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    update();
}

void TAutoFitCategoryItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a press that began on this row.
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    update();
    // The callback comes last, with the pressed state already cleared. Dragging off the row before
    // the release cancels the click.
    if (rect().contains(event->position().toPoint()) && OnClick && isEnabled())
        OnClick(this);
}
