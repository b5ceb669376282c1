/*
 * Shows a dragged picture in a label that is a child of the source's window, made on first use and
 * then reused between drags.
 */
#include "ui/controls/UDragThumb.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

TDragThumb::~TDragThumb()
{
    // The window may have deleted its child label already; the QPointer is then null and nothing
    // is deleted twice.
    delete FLabel.data();
}

void TDragThumb::Show(QWidget* source, const QImage& image, const QPointF& offset, const QPoint& globalPointer)
{
    QWidget* window = source ? source->window() : nullptr;
    if (!window || image.isNull())
        return;
    // A child label cannot leave its window, so a drag from another window needs a new one.
    // Deleting it clears FLabel, which leads into the creation below.
    if (FLabel && FLabel->parentWidget() != window)
        delete FLabel.data();
    if (!FLabel) {
        FLabel = new QLabel(window);
        FLabel->setObjectName(QStringLiteral("DragThumbImage"));
        FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FLabel->setPixmap(QPixmap::fromImage(image));
    FLabel->resize(image.deviceIndependentSize().toSize());
    FOffset = offset;
    MoveTo(globalPointer);
    FLabel->show();
}

void TDragThumb::MoveTo(const QPoint& globalPointer)
{
    if (!FLabel)
        return;
    QWidget* window = FLabel->parentWidget();
    // A pointer at (100, 80) in the window with an offset of (-12, -5) puts the corner at (88,
    // 75).
    FLabel->move((QPointF(window->mapFromGlobal(globalPointer)) + FOffset).toPoint());
    FLabel->raise();
}

void TDragThumb::Hide()
{
    if (FLabel)
        FLabel->hide();
}
