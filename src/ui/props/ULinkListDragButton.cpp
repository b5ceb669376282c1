/*
 * Turns a press and a move on a row's handle into a Qt drag that carries the link index as text. A
 * left press is remembered with its point, and the first move far enough from it starts the drag.
 * A handler hooked to the press may claim it, and then the button starts no drag of its own.
 * Entering and leaving are passed on to optional callbacks.
 */
#include "ui/props/ULinkListDragButton.h"

#include "base/texts/UMessageID.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

const QString TLinkListDragButton::MimeType = QStringLiteral("application/x-plotvane-link-row");

TLinkListDragButton::TLinkListDragButton(QWidget* parent, int linkIndex) : QToolButton(parent), FLinkIndex(linkIndex)
{
    setObjectName(QStringLiteral("LinkDragButton%1").arg(linkIndex));
    setFixedWidth(20);
    setAutoRaise(true);
    setText(QStringLiteral("\u2725"));
    setCursor(Qt::OpenHandCursor);
    setToolTip(MessageText(TVellMessageID::msgInteractionDragHereSetTarget));
    setToolTipDuration(-1);
}

void TLinkListDragButton::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the handler is asked, so a claimed press leaves no older one from which a
    // move could start a row drag.
    FPressed = false;
    if (OnDragMouseDown &&
        OnDragMouseDown(this, event->button(), event->modifiers(), event->position().toPoint())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
        FPressPoint = event->position().toPoint();
    }
    event->accept();
}

void TLinkListDragButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed || (event->position().toPoint() - FPressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which returns only when the drag is over: one press starts at most one
    // drag.
    FPressed = false;
    auto* mime = new QMimeData;
    mime->setData(MimeType, QByteArray::number(FLinkIndex));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void TLinkListDragButton::mouseReleaseEvent(QMouseEvent* event)
{
    FPressed = false;
    event->accept();
}

void TLinkListDragButton::enterEvent(QEnterEvent* event)
{
    if (OnDragMouseEnter)
        OnDragMouseEnter(this);
    QToolButton::enterEvent(event);
}

void TLinkListDragButton::leaveEvent(QEvent* event)
{
    if (OnDragMouseLeave)
        OnDragMouseLeave(this);
    QToolButton::leaveEvent(event);
}
