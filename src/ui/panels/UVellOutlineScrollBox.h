#pragma once
// The scrolling area of the component outline: paints the rows the outline
// lays out and turns the mouse into the outline's row operations (clicks,
// double clicks, slow double clicks, hover, the row menu and reordering by
// dragging a row). It keeps no row alive: the outline tells it when a row
// goes.
#include "ui/controls/UDragThumb.h"

#include <QAbstractScrollArea>
#include <QPointF>

class TOutlineTreeItem;
class TOutlineTreeView;

class TOutlineTreeScrollBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    TOutlineTreeScrollBox(TOutlineTreeView& view, QWidget* parent);

    void UpdateScrollRanges();
    // The page is locked for this user: an overlay takes the mouse.
    void SetLocked(bool value);
    void ForgetRow(const TOutlineTreeItem* row);
    void CancelDrag();
    bool IsDragging() const { return FDragRow; }
    // The point of the rows' content under a viewport point.
    QPointF ToContent(const QPointF& viewportPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void MoveDrag(const QPointF& content, Qt::KeyboardModifiers modifiers);
    void ShowDragThumb(const QPointF& content);
    QPointF ToViewport(const QPointF& content) const;
    void Hover(const QPointF& content);
    void ClickRow(TOutlineTreeItem* row, const QPointF& content, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers);

    TOutlineTreeView& FView;
    QWidget* FLockOverlay = nullptr;
    TOutlineTreeItem* FPressedRow = nullptr;
    TOutlineTreeItem* FDragRow = nullptr;
    TDragThumb FDragThumb;
    QPointF FPressPos;
    bool FPressOnVisible = false;
    bool FPressOnArrow = false;
    bool FPressOnLock = false;
    bool FCanDblClick = false;
    bool FCanDrag = false;
    // The release that ends a double click only resets the slow click.
    bool FReleaseEndsDoubleClick = false;
};
