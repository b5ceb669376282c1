#include "ui/panels/UTrashSplitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TTrashSplitter::TTrashSplitter(QWidget* control) : QWidget(control), FControl(control)
{
    setObjectName(QStringLiteral("TrashSplitter"));
    setFixedHeight(BarHeight);
    setCursor(Qt::SplitVCursor);
}

void TTrashSplitter::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
}

void TTrashSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    FDownPos = event->globalPosition();
    FOldControlSize = FControl->size();
    FOldPostion = FControl->pos();
}

// The pointer is followed in screen coordinates: the strip moves under it
// while it is dragged.
void TTrashSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed)
        return;
    const int h = int(std::lround(FOldControlSize.height() + (FDownPos.y() - event->globalPosition().y())));
    QWidget* parent = FControl->parentWidget();
    // Never above the top of the area it lies in.
    if (h < MinHeight || h > MaxHeight || (parent && h > parent->height()))
        return;
    FControl->setFixedHeight(h);
    // A layout keeps the strip at its parent's bottom by itself; without one
    // the strip is moved there.
    if (parent && !(parent->layout() && parent->layout()->indexOf(FControl) >= 0))
        FControl->move(FOldPostion.x(), parent->height() - h);
    if (parent)
        parent->update();
    update();
}

void TTrashSplitter::mouseReleaseEvent(QMouseEvent*)
{
    FPressed = false;
}
