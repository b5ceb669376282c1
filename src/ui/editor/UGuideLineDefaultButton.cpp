/*
 * Draws a small pentagon on a ruler and turns a drag that starts on it into a new guide line. A
 * press only arms FIsDrag and notes the position; the first move past the threshold adds the line
 * to the container and starts a line drag there. While that drag runs, moves and the release are
 * passed on to the container in its own coordinates.
 */
#include "ui/editor/UGuideLineDefaultButton.h"

#include "base/texts/UMessageID.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor DefaultButtonStroke(0x41, 0xC7, 0xD6);
// Alpha 51 is a fifth of full strength; hovering doubles it to 102.
const QColor DefaultButtonFill(0x41, 0xC7, 0xD6, 51);
const QColor DefaultButtonHoverFill(0x41, 0xC7, 0xD6, 102);
const QColor DefaultButtonLockedFill(0xFF, 0x46, 0x1F, 128);
const QColor DefaultButtonLockedStroke(0xFF, 0x46, 0x1F);

// The same pentagon as a line's handle: pointing down on the top ruler,
// right on the left ruler.
QPainterPath DefaultButtonPath(bool isHori)
{
    QPainterPath path;
    if (isHori) {
        path.moveTo(0, 0);
        path.lineTo(8, 0);
        path.lineTo(8, 5);
        path.lineTo(4, 10);
        path.lineTo(0, 5);
    } else {
        path.moveTo(0, 0);
        path.lineTo(5, 0);
        path.lineTo(10, 4);
        path.lineTo(5, 8);
        path.lineTo(0, 8);
    }
    path.closeSubpath();
    return path;
}

} // namespace

TGuideLineDefaultButton::TGuideLineDefaultButton(TVellPageWorkContainer* container, bool isHori)
    : QWidget(container), FContainer(container), FIsHori(isHori)
{
    setObjectName(isHori ? QStringLiteral("DefaultHoriGuideButton") : QStringLiteral("DefaultVertGuideButton"));
    // The pentagon is 8 across; one more pixel holds its outline's far edge.
    setFixedSize(isHori ? QSize(9, 20) : QSize(20, 9));
    setToolTip(MessageText(TVellMessageID::msgMainGuideLineDragPrompt));
    setCursor(isHori ? Qt::SplitHCursor : Qt::SplitVCursor);
    setAttribute(Qt::WA_Hover);
}

void TGuideLineDefaultButton::PlaceAt(int centre)
{
    // The tip lies 4 units in from the pentagon's side, so the widget starts 4 before the centre:
    // for a centre of 100 it is placed at 96.
    if (FIsHori)
        move(centre - 4, 0);
    else
        move(0, centre - 4);
}

QPointF TGuideLineDefaultButton::ToContainer(const QPointF& local) const
{
    // pos() is relative to the parent, and the parent is the container.
    return local + QPointF(pos());
}

void TGuideLineDefaultButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in, so that the one-pixel outline falls on whole pixels.
    painter.translate(0.5, 0.5);
    const QPainterPath path = DefaultButtonPath(FIsHori);
    const bool locked = FContainer->IsLocked();
    // Locked outranks hovered, so a locked button looks the same under the pointer.
    painter.fillPath(path, locked ? DefaultButtonLockedFill : FHovered ? DefaultButtonHoverFill : DefaultButtonFill);
    painter.setPen(QPen(locked ? DefaultButtonLockedStroke : DefaultButtonStroke, 1));
    painter.drawPath(path);
}

void TGuideLineDefaultButton::mousePressEvent(QMouseEvent* event)
{
    TVellPageWorker* worker = FContainer->Worker();
    if (FContainer->IsLocked() || !worker || !worker->CurrentPage())
        return;
    FIsDrag = event->button() != Qt::RightButton;
    FMouseDownPos = event->position();
}

// Qt keeps sending the held button's moves here; once the line exists they
// drag it.
void TGuideLineDefaultButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF inContainer = ToContainer(event->position());
    if (FContainer->IsDraggingLine()) {
        FContainer->DragLineTo(inContainer);
        return;
    }
    if (!FIsDrag)
        return;
    const QPointF travel = event->position() - FMouseDownPos;
    // Each axis is tested on its own and a travel of exactly 3 is still a click: (3, 3) makes
    // nothing, (4, 0) makes the line.
    if (std::abs(travel.x()) <= DragThreshold && std::abs(travel.y()) <= DragThreshold)
        return;
    // Disarmed before the line is added, so one press makes one line at most.
    FIsDrag = false;
    // The line's value is taken in content coordinates, while the drag calls take container ones.
    const QPointF content = FContainer->ContainerToContent(inContainer);
    TGuideLineValue line;
    line.IsHori = FIsHori;
    line.IsLocked = false;
    line.Value = float(FIsHori ? content.x() : content.y());
    FContainer->SetIsShowGuideLines(true);
    FContainer->AddGuideLine(line);
    // Takes the new line to be the last in the list, so it has to follow AddGuideLine.
    FContainer->BeginLineDrag(int(FContainer->GuideLineList().size()) - 1, inContainer);
}

void TGuideLineDefaultButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release within the threshold just disarms the button, with nothing made.
    FIsDrag = false;
    if (FContainer->IsDraggingLine())
        FContainer->EndLineDrag(ToContainer(event->position()));
}

void TGuideLineDefaultButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    FHovered = true;
    update();
}

void TGuideLineDefaultButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    FHovered = false;
    update();
}
