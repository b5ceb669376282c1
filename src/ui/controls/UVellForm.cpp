/*
 * Runs a drag and drop inside one window without the system's own drag. FMBeginDragDrop stores the
 * data and shows the thumbnail; from then on WindowEvent turns mouse moves into DragMove and the
 * release into DragRelease. DragMove keeps the current target in FDragControl and its answer in
 * FDragOperation, and DragRelease uses both to choose between a drop and a leave. EndDrag resets
 * this state.
 */
#include "ui/controls/UVellForm.h"

#include "ui/controls/UWindowEventTap.h"
#include "base/core/Logger.h"

#include <QApplication>
#include <QCursor>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <exception>

namespace {

constexpr Qt::DropActions kOfferedActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

} // namespace

QVariant TVellDragData::SourceOf(const QMimeData* data)
{
    const auto* drag = dynamic_cast<const TVellDragData*>(data);
    return drag ? drag->Source() : QVariant();
}

TVellForm::TVellForm(QWidget* parent) : QMainWindow(parent)
{
    FDragThumbImage = new QLabel(this);
    FDragThumbImage->setObjectName(QStringLiteral("DragThumbImage"));
    // This also makes childAt pass over the thumbnail, so DropTargetAt finds the control beneath
    // it.
    FDragThumbImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FDragThumbImage->hide();
    FTap = new TWindowEventTap(this, [this](QEvent* event) { return WindowEvent(event); });
}

TVellForm::~TVellForm()
{
    // Override cursors form a stack, so a window destroyed in mid-drag must take its own one off.
    if (FCursorOverridden)
        QApplication::restoreOverrideCursor();
}

void TVellForm::FMBeginDragDrop(const QVariant& source, const QImage& bitmap, float)
{
    FDragObject = std::make_unique<TVellDragData>(source);
    FDragThumbImage->setPixmap(QPixmap::fromImage(bitmap));
    // The size is in logical units: a bitmap of 200 x 100 pixels with a device pixel ratio of 2
    // gives a label of 100 x 50.
    FDragThumbImage->resize(bitmap.deviceIndependentSize().toSize());
    FDragThumbImage->raise();
    const QPointF mouse = mapFromGlobal(QCursor::pos().toPointF());
    FDragThumbImage->move((mouse + FDragThumbOffset).toPoint());
    FDragThumbImage->show();
    FIsDragDrop = true;
    FDragControl = nullptr;
    FDragOperation = Qt::IgnoreAction;
    // Starting again before the last drag was cleared up must not push a second cursor, since
    // EndDrag restores just one.
    if (!FCursorOverridden) {
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        FCursorOverridden = true;
    }
}

bool TVellForm::WindowEvent(QEvent* event)
{
    // The drag comes first; what it leaves goes to the program-wide fan-out
    // before the window's controls.
    if (event->type() == QEvent::MouseMove) {
        const QPointF pos = static_cast<QMouseEvent*>(event)->position();
        if (FIsDragDrop) {
            DragMove(pos);
            return true;
        }
        // After FMStopDrop the flag is off but the thumbnail still shows; this move clears up and
        // then goes on to the feeder.
        if (FDragThumbImage->isVisible())
            EndDrag();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (FIsDragDrop)
            DragRelease(static_cast<QMouseEvent*>(event)->position());
        FIsDragDrop = false;
    }
    return TFormUIFeeder::Feed(GetRootUI().Manager(), event);
}

QWidget* TVellForm::DropTargetAt(const QPointF& pos) const
{
    QWidget* widget = childAt(pos.toPoint());
    // The nearest ancestor that accepts drops is the target, so a plain label inside a list leads
    // to the list. The form itself does not count.
    while (widget && widget != this && !widget->acceptDrops())
        widget = widget->parentWidget();
    return widget && widget != this ? widget : nullptr;
}

// The application routes drag events only to the target of a real drag, so
// these go to the target's own event handler directly.
bool TVellForm::Deliver(QWidget* target, QEvent* event)
{
    // event is protected in QWidget but public in QObject; the call is virtual, so the target's
    // override still runs.
    return static_cast<QObject*>(target)->event(event);
}

void TVellForm::SendLeave(QWidget* target)
{
    if (!target)
        return;
    QDragLeaveEvent leave;
    Deliver(target, &leave);
}

void TVellForm::DragMove(const QPointF& pos)
{
    FDragThumbImage->move((pos + FDragThumbOffset).toPoint());
    FDragThumbImage->raise();
    QWidget* target = DropTargetAt(pos);
    // The old target's answer must not carry over to the new one. If the old target was deleted
    // meanwhile, FDragControl is null and no leave is sent.
    if (target != FDragControl) {
        SendLeave(FDragControl);
        FDragControl = target;
        FDragOperation = Qt::IgnoreAction;
    }
    if (!target)
        return;
    QDragMoveEvent move(target->mapFrom(this, pos).toPoint(), kOfferedActions, FDragObject.get(),
                        QApplication::mouseButtons(), QApplication::keyboardModifiers());
    try {
        Deliver(target, &move);
        FDragOperation = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    } catch (const std::exception& e) {
        // A target that fails to answer simply does not accept.
        FDragOperation = Qt::IgnoreAction;
        TLogger::GetInstance()->Error(QStringLiteral("Drag over failed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void TVellForm::DragRelease(const QPointF& pos)
{
    QWidget* target = FDragControl;
    if (target && FDragOperation != Qt::IgnoreAction) {
        if (DropTargetAt(pos) == target) {
            // Cleared before the handler runs: should it run an event loop of its own, a mouse
            // move there ends the drag instead of sending another drag-move.
            FIsDragDrop = false;
            QDropEvent drop(target->mapFrom(this, pos), kOfferedActions, FDragObject.get(),
                            QApplication::mouseButtons(), QApplication::keyboardModifiers());
            // The drop carries the action the target chose in its last drag-move.
            drop.setDropAction(FDragOperation);
            Deliver(target, &drop);
        } else {
            SendLeave(target);
        }
    } else {
        SendLeave(target);
    }
    EndDrag();
}

void TVellForm::EndDrag()
{
    FIsDragDrop = false;
    FDragThumbImage->hide();
    FDragControl = nullptr;
    FDragOperation = Qt::IgnoreAction;
    if (FCursorOverridden) {
        QApplication::restoreOverrideCursor();
        FCursorOverridden = false;
    }
}
