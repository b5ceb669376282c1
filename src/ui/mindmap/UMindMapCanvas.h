#pragma once
// The mind map on screen: paints the model's nodes inside a scroll area and
// turns keys, presses, drags, double clicks and dropped trash entries into
// the model's calls. It keeps no tree of its own.
#include "base/utils/UMindMapTypes.h"
#include "model/mindmap/UMindMapModel.h"

#include <QScrollArea>
#include <QTimer>

#include <functional>

class QLineEdit;
class QLabel;

namespace UMindMapContent {

// The drag format of a recycle-bin entry: the page's ID as UTF-8.
inline constexpr const char* TrashPageMimeType = "application/x-plotvane-trash-page";

class TMindMapSurface;

class TMindMapCanvas : public QScrollArea {
    Q_OBJECT

public:
    TMindMapCanvas(TMindMapModel& model, QWidget* parent = nullptr);
    ~TMindMapCanvas() override;

    TMindMapModel& Model() { return FModel; }
    QWidget* Surface() const;
    UMindMapTypes::TWorkerTheme Theme() const { return FTheme; }
    void SetTheme(UMindMapTypes::TWorkerTheme theme);
    bool IsNodeGradient = false;
    // Presses are ignored (a map that is closing).
    bool Readonly = false;
    // The node's rectangle in this widget's coordinates.
    QRect NodeRect(const TMapNode* node) const;
    QLineEdit* TitleEditor() const { return FEditor; }
    // After every change of the tree: new size, repaint, title editor.
    void Refresh();
    // Paints the whole map at scale 1 (area in map units).
    void PaintContent(QPainter& painter, const QRectF& area) const;
    // The map's size at scale 1.
    QSizeF ContentSize() const;
    // The zoom, from 10 % to 300 %; the surface is the map at this scale.
    double ContentScale() const { return FScale; }
    void SetContentScale(double value);
    // The picture of the dragged node that follows the pointer.
    QLabel* DragThumb() const { return FDragThumb; }

    // The map asks to be closed (Escape).
    std::function<void()> OnCloseEvent;
    // A page was double-clicked.
    std::function<void(TMapNode*)> OnNodeDbClick;
    // A trash entry was dropped on a node: its title and kind by page ID.
    std::function<bool(const QString& pageID, QString& title, TNodeDataType& type)> OnFindTrashPage;
    // The zoom changed (buttons, Ctrl + wheel).
    std::function<void()> OnContentScaleChange;
    // A node's context menu is asked for at a global point.
    std::function<void(const QPoint&)> OnNodeShowContextMenu;
    // Time source of the slow second click (tests set it).
    std::function<qint64()> Now;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    friend class TMindMapSurface;
    void PaintSurface(QPainter& painter, const QRect& area);
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void DoubleClick(QMouseEvent* event);
    void KeyPress(QKeyEvent* event);
    void KeyRelease(QKeyEvent* event);
    void Drop(QDropEvent* event);
    void ContextMenu(QContextMenuEvent* event);
    void AutoScrollTick();
    void OpenTitleEditor(TMapNode* node);
    void CloseTitleEditor(bool commit);
    // Enter and Escape in the title editor; true when the event is spent.
    bool EditorKey(QKeyEvent* event);
    void ShowRenameBubble(TMapNode* node);
    void ScrollIntoView(const TMapNode* node);
    QPointF ContentPoint(const QPoint& surfacePoint) const;
    // A node's rectangle on the surface, at the current zoom.
    QRect SurfaceRect(const TMapNode* node) const;
    void TakeDragThumb(const TMapNode* node);

    TMindMapModel& FModel;
    TMindMapSurface* FSurface;
    UMindMapTypes::TNodeStyle FStyle;
    UMindMapTypes::TWorkerTheme FTheme = UMindMapTypes::TWorkerTheme::wtBlue;
    QLineEdit* FEditor = nullptr;
    QLabel* FBubble = nullptr;
    QLabel* FDragThumb = nullptr;
    double FScale = 1;
    TMapNode* FEditing = nullptr;
    TMapNode* FPressed = nullptr;
    TMapNode* FDropTarget = nullptr;
    bool FDragging = false;
    bool FPanning = false;
    bool FDragShown = false;
    QPoint FPressPoint;
    QPoint FPressScroll;
    QPointF FAutoScroll;
    QTimer FAutoScrollTimer;
    QTimer FSiblingEditorTimer;
    QTimer FBubbleTimer;
};

} // namespace UMindMapContent
