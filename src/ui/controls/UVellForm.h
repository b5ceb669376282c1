#pragma once
// The base of the main window. It feeds the program-wide event fan-out
// (GetRootUI) and adds a drag and drop inside the window with a thumbnail that
// follows the mouse: a list or tree starts it with FMBeginDragDrop, the form
// sends drag-move events to the control under the mouse (a widget that
// accepts drops) and, on release, a drop event to the one that accepted.
// There is no drag-enter: a target learns of the drag from its first
// drag-move. The dragged object travels in a TVellDragData.
#include "ui/controls/UFormUIFeeder.h"

#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QVariant>

#include <memory>

class QLabel;
class TWindowEventTap;

// The mime data of an in-window drag: the object the starting control chose.
class TVellDragData : public QMimeData {
public:
    explicit TVellDragData(QVariant source) : FSource(std::move(source)) {}
    const QVariant& Source() const { return FSource; }
    // The dragged object of a drag event's data, or an invalid variant.
    static QVariant SourceOf(const QMimeData* data);

private:
    QVariant FSource;
};

class TVellForm : public QMainWindow {
public:
    explicit TVellForm(QWidget* parent = nullptr);
    ~TVellForm() override;

    // Starts a drag of source with the bitmap as thumbnail under the mouse.
    // scale is accepted for callers that have one; the thumbnail keeps the
    // bitmap's size.
    void FMBeginDragDrop(const QVariant& source, const QImage& bitmap, float scale = 1);
    // Ends the drag; the thumbnail goes with the next mouse move.
    void FMStopDrop() { FIsDragDrop = false; }

    bool IsDragDrop() const { return FIsDragDrop; }
    QPointF DragThumbOffset() const { return FDragThumbOffset; }
    void SetDragThumbOffset(const QPointF& offset) { FDragThumbOffset = offset; }
    QLabel* DragThumbImage() const { return FDragThumbImage; }
    // The control the thumbnail is over and what it answered.
    QWidget* DragControl() const { return FDragControl; }
    Qt::DropAction DragOperation() const { return FDragOperation; }

private:
    bool WindowEvent(QEvent* event);
    void DragMove(const QPointF& pos);
    void DragRelease(const QPointF& pos);
    void EndDrag();
    QWidget* DropTargetAt(const QPointF& pos) const;
    void SendLeave(QWidget* target);
    static bool Deliver(QWidget* target, QEvent* event);

    QLabel* FDragThumbImage = nullptr;
    std::unique_ptr<TVellDragData> FDragObject;
    bool FIsDragDrop = false;
    bool FCursorOverridden = false;
    QPointer<QWidget> FDragControl;
    QPointF FDragThumbOffset;
    Qt::DropAction FDragOperation = Qt::IgnoreAction;
    TWindowEventTap* FTap = nullptr;
};
