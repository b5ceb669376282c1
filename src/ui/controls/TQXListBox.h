#pragma once
// The side panels' list box: dragging an item out of it starts after a small
// pointer movement and carries a thumbnail of the item through a QDrag. The
// dragged object travels as TVellDragData.
#include "ui/controls/QxTypes.h"

#include <QImage>
#include <QListWidget>
#include <QPointF>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QDrag;
class QMenu;

// Supplies the picture dragged for an item; the image stays the provider's.
class IListBoxItemDragThumb {
public:
    virtual ~IListBoxItemDragThumb() = default;
    virtual QImage GetThumb(QListWidgetItem* item) = 0;
};

// Where the pointer holds the thumbnail.
enum class TDragThumbType { TbNone, TbCenter, TbLeft, TbLeftTop };

class TQXListBox : public QListWidget {
public:
    // Runs a drag outside the main window; replaceable so tests need no
    // platform drag loop.
    using TDragRunner = std::function<void(QDrag& drag)>;

    explicit TQXListBox(QWidget* parent = nullptr);

    void RegisterItemDragThumb(std::shared_ptr<IListBoxItemDragThumb> provider) { FItemDragThumb = std::move(provider); }

    TDragThumbType DragThumbType() const { return FDragThumbType; }
    void SetDragThumbType(TDragThumbType value) { FDragThumbType = value; }
    QPointF DragThumbOffset() const { return FDragThumbOffset; }
    void SetDragThumbOffset(const QPointF& value) { FDragThumbOffset = value; }
    QSize ThumbSize() const { return FThumbSize; }
    void SetThumbSize(const QSize& value) { FThumbSize = value; }
    bool IsUseItemDataToDragSource() const { return FUseItemDataToDragSource; }
    void SetIsUseItemDataToDragSource(bool value) { FUseItemDataToDragSource = value; }
    bool IsShowSnapToGuide() const { return FIsShowSnapToGuide; }
    void SetIsShowSnapToGuide(bool value) { FIsShowSnapToGuide = value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool value) { FAllowDrag = value; }
    bool IsDragging() const { return FIsDrag; }

    // Shown after the item under the pointer is selected; not owned.
    void SetPopupMenu(QMenu* menu);
    void SetDragRunner(TDragRunner runner) { FDragRunner = std::move(runner); }
    // Called when a drag the list started is over: the drag loop swallows
    // the mouse release that would otherwise say so.
    void SetOnDragFinished(std::function<void()> handler) { FOnDragFinished = std::move(handler); }

    // The picture a drag of the item carries; null when none could be made.
    QImage BuildThumb(QListWidgetItem* item);
    // The item painted as it shows in the list.
    QImage ItemSnapshot(QListWidgetItem* item);
    // Selects the item under a local point as the context menu wants it.
    void SelectForContextMenu(const QPoint& pos);

    // Items carry their data object here.
    static constexpr int ItemDataRole = Qt::UserRole;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool MayStartDrag(QMouseEvent* event) const;
    void StartItemDrag(QListWidgetItem* item);
    QPointF GrabOffset(QListWidgetItem* item) const;
    QVariant DragSource(QListWidgetItem* item) const;
    QImage CroppedThumb(const QImage& snapshot) const;

    bool FStartDrag = false;
    bool FIsDrag = false;
    QPointF FDragPoint;
    TDragThumbType FDragThumbType = TDragThumbType::TbCenter;
    QPointF FDragThumbOffset;
    QSize FThumbSize{0, 0};
    std::shared_ptr<IListBoxItemDragThumb> FItemDragThumb;
    bool FIsShowSnapToGuide = false;
    bool FUseItemDataToDragSource = false;
    bool FAllowDrag = true;
    QPointer<QMenu> FPopupMenu;
    TDragRunner FDragRunner;
    std::function<void()> FOnDragFinished;
};
