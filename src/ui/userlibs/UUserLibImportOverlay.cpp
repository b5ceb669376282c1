/*
 * Lays a translucent widget with two centred lines of text over its parent window. It shows itself
 * on construction and has no way to finish of its own: whoever created it deletes it. Until then
 * an event filter on the window keeps it at full size.
 */
#include "ui/userlibs/UUserLibImportOverlay.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TUserLibImportOverlay::TUserLibImportOverlay(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("UserLibImportOverlay"));
    // Without this, mouse events the veil does not handle would travel on to the parent window.
    setAttribute(Qt::WA_NoMousePropagation);
    FTitle = new QLabel(this);
    FDetail = new QLabel(this);
    for (QLabel* label : {FTitle, FDetail}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    }
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(FTitle);
    column->addWidget(FDetail);
    column->addStretch(1);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    // A child added to a window already on screen stays hidden until it is shown explicitly.
    show();
}

void TUserLibImportOverlay::SetTexts(const QString& title, const QString& detail)
{
    FTitle->setText(title);
    FDetail->setText(detail);
}

// Follows the window's size while it is shown.
bool TUserLibImportOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TUserLibImportOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Alpha 110 of 255 darkens the window by about 43 percent and leaves it recognisable.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}
