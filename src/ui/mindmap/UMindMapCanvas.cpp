/*
 * Shows the model's tree on a surface inside a scroll area and turns input into calls on the
 * model. The surface forwards its events to the canvas, which converts the pointer position to map
 * units, calls the model and then usually runs Refresh to resize, reposition the title editor and
 * repaint. A press, its moves and its release share the drag fields: MousePress sets them up,
 * MouseMove updates them and MouseRelease acts on them. Title editing runs from a request in the
 * model through OpenTitleEditor to CloseTitleEditor, which commits or drops the text.
 */
#include "ui/mindmap/UMindMapCanvas.h"

#include "base/texts/UMessageID.h"
#include "model/mindmap/UPageTreePainter.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace UMindMapContent {

// The drawing surface: sized to the map, painted by the canvas.
class TMindMapSurface : public QWidget {
public:
    explicit TMindMapSurface(TMindMapCanvas& canvas) : QWidget(nullptr), FCanvas(canvas)
    {
        setAcceptDrops(true);
        setFocusPolicy(Qt::StrongFocus);
        // Move events therefore arrive only while a button is held, so MouseMove is not called for
        // plain hovering.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        FCanvas.PaintSurface(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override { FCanvas.MousePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { FCanvas.MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { FCanvas.MouseRelease(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { FCanvas.DoubleClick(event); }
    void wheelEvent(QWheelEvent* event) override
    {
        // Ctrl + wheel zooms; a plain wheel scrolls as the scroll area does.
        if (event->modifiers() & Qt::ControlModifier) {
            // One ordinary wheel notch is 120 units. A delta of 240 gives 2 steps, or 0.2 more
            // zoom; a smaller delta than 120 gives 0 and leaves the scale alone, yet the event is
            // still accepted so that the map does not scroll.
            const int steps = event->angleDelta().y() / 120;
            if (steps != 0) {
                FCanvas.SetContentScale(FCanvas.ContentScale() + 0.1 * steps);
            }
            event->accept();
            return;
        }
        QWidget::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override { FCanvas.KeyPress(event); }
    void keyReleaseEvent(QKeyEvent* event) override { FCanvas.KeyRelease(event); }
    // Refusing the focus change lets Tab arrive in keyPressEvent like other keys instead of moving
    // to the next widget.
    bool focusNextPrevChild(bool) override { return false; }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // An entry must be accepted on entering, or Qt sends no move or drop events for it; the
        // choice by node follows in dragMoveEvent.
        if (event->mimeData()->hasFormat(TrashPageMimeType)) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        TMapNode* node = FCanvas.FModel.NodeAt(FCanvas.ContentPoint(event->position().toPoint()));
        FCanvas.FDropTarget = node;
        update();
        // Only a node takes an entry; the bare surface refuses it.
        if (node) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        FCanvas.FDropTarget = nullptr;
        update();
    }
    void dropEvent(QDropEvent* event) override { FCanvas.Drop(event); }
    void contextMenuEvent(QContextMenuEvent* event) override { FCanvas.ContextMenu(event); }

private:
    TMindMapCanvas& FCanvas;
};

TMindMapCanvas::TMindMapCanvas(TMindMapModel& model, QWidget* parent)
    : QScrollArea(parent), FModel(model), FSurface(new TMindMapSurface(*this))
{
    // The scroll area takes ownership of the surface, which was created without a parent.
    setWidget(FSurface);
    // The surface keeps the size that Refresh gives it, which is what makes the scroll bars follow
    // the zoom.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    // Around a small map: the theme's background (white in every theme).
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    FStyle.SetTheme(FTheme);
    // A child of the surface, so the editor scrolls along with the node it covers. The bubble
    // below belongs to the canvas instead and stays put when the map scrolls.
    FEditor = new QLineEdit(FSurface);
    FEditor->setMaxLength(60);
    FEditor->hide();
    FEditor->installEventFilter(this);
    FBubble = new QLabel(this);
    FBubble->setObjectName("__MINDMAP_RENAME_ALERT__");
    FBubble->setStyleSheet("QLabel { background: #fff8dc; border: 1px solid #b9b9b9; padding: 4px; }");
    FBubble->setWordWrap(true);
    FBubble->hide();
    FDragThumb = new QLabel(FSurface);
    FDragThumb->setObjectName("DragThumb");
    // The picture sits under the pointer, so it lets mouse events through to the surface.
    FDragThumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    FDragThumb->hide();
    FBubbleTimer.setSingleShot(true);
    FBubbleTimer.setInterval(3500);
    connect(&FBubbleTimer, &QTimer::timeout, FBubble, &QWidget::hide);
    FAutoScrollTimer.setInterval(10);
    connect(&FAutoScrollTimer, &QTimer::timeout, this, [this] { AutoScrollTick(); });
    FSiblingEditorTimer.setSingleShot(true);
    FSiblingEditorTimer.setInterval(400);
    connect(&FSiblingEditorTimer, &QTimer::timeout, this, [this] {
        // The request is checked again after the 400 ms: if another node has been selected
        // meanwhile, or the request is gone, no editor opens.
        if (FModel.TitleEditRequest && FModel.TitleEditRequest == FModel.SelNode()) {
            OpenTitleEditor(FModel.TitleEditRequest);
        }
    });
    Now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // Comes last because Refresh already uses the editor, the timers and the style.
    Refresh();
}

TMindMapCanvas::~TMindMapCanvas() = default;

QWidget* TMindMapCanvas::Surface() const
{
    return FSurface;
}

void TMindMapCanvas::SetTheme(UMindMapTypes::TWorkerTheme theme)
{
    FTheme = theme;
    FStyle.SetTheme(theme);
    FSurface->update();
}

QSizeF TMindMapCanvas::ContentSize() const
{
    return QSizeF(FModel.Extent().Width, FModel.Extent().Height);
}

void TMindMapCanvas::SetContentScale(double value)
{
    value = std::clamp(value, 0.1, 3.0);
    if (std::abs(value - FScale) <= 0.001) {
        return;
    }
    FScale = value;
    Refresh();
    if (OnContentScaleChange) {
        OnContentScaleChange();
    }
}

void TMindMapCanvas::Refresh()
{
    const QSizeF size = ContentSize() * FScale;
    // Rounded up so that a partial last pixel still fits: a width of 333 at scale 0.5 is 166.5 and
    // gives 167.
    FSurface->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (FEditing && FModel.RootNode() && !FModel.RootNode()->Contains(FEditing)) {
        // Cleared before the editor is hidden. Hiding can send it a FocusOut, and eventFilter
        // would then commit the text to a node that is no longer in the tree.
        FEditing = nullptr;
        FEditor->hide();
    }
    // The editor stays over its node at any zoom.
    if (FEditing) {
        FEditor->setGeometry(SurfaceRect(FEditing).adjusted(2, 2, -2, -2));
    }
    if (TMapNode* request = FModel.TitleEditRequest) {
        if (FModel.TitleEditDelayed) {
            // Starting a running timer restarts it, so each Refresh with the request still pending
            // begins the 400 ms anew.
            FSiblingEditorTimer.start();
        } else {
            OpenTitleEditor(request);
        }
    }
    if (FModel.SelNode()) {
        ScrollIntoView(FModel.SelNode());
    }
    FSurface->update();
}

QRect TMindMapCanvas::SurfaceRect(const TMapNode* node) const
{
    // Map units times the zoom: a node at (30, 20) measuring 100 by 24 covers (60, 40) with 200 by
    // 48 pixels at scale 2.
    return QRectF(node->X * FScale, node->Y * FScale, node->Width * FScale, node->Height * FScale).toRect();
}

QRect TMindMapCanvas::NodeRect(const TMapNode* node) const
{
    // The surface's position within the canvas already includes the scroll offset, so the result
    // is where the node appears now and goes stale on scrolling.
    return SurfaceRect(node).translated(FSurface->mapTo(this, QPoint(0, 0)));
}

QPointF TMindMapCanvas::ContentPoint(const QPoint& surfacePoint) const
{
    return QPointF(surfacePoint) / FScale;
}

void TMindMapCanvas::PaintContent(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, QColor::fromRgba(FStyle.BackgroundColor));
    if (!FModel.RootNode()) {
        return;
    }
    UPageTreePainter::TPaintOptions options;
    options.Connector = UPageTreePainter::TConnector::MindMap;
    const UMindMapTypes::TNodeStyle style = FStyle;
    options.Colors = [style](const TMapNode& node) { return UPageTreePainter::MindMapColors(style, node); };
    options.IsGradient = IsNodeGradient;
    options.FontName = FStyle.FontName;
    options.FontSize = FStyle.FontSize;
    options.Selected = FModel.SelNode();
    // While a title is edited the keyboard focus is in the editor, not on the surface; the
    // selected node is still drawn as focused.
    options.SelectedHasFocus = FSurface->hasFocus() || FEditing;
    options.DropTarget = FDropTarget;
    options.Editing = FEditing;
    if (FModel.ClipboardType() == TClipboardType::CtCut) {
        for (TMapNode* node : FModel.ClipboardNodes()) {
            // Nodes waiting to be pasted after a cut are drawn faded, together with the nodes that
            // ForEach visits below them.
            node->ForEach([&](TMapNode& each) { options.Faded.insert(&each); });
        }
    }
    UPageTreePainter::PaintTree(painter, *FModel.RootNode(), options, area);
}

void TMindMapCanvas::PaintSurface(QPainter& painter, const QRect& area)
{
    // The painter scales up while the area is scaled down, since PaintContent works in map units.
    // At scale 2 a dirty area at (100, 40) of 200 by 60 pixels becomes (50, 20) with 100 by 30.
    painter.scale(FScale, FScale);
    PaintContent(painter, QRectF(QPointF(area.topLeft()) / FScale, QSizeF(area.size()) / FScale));
}

// ---- Keys.

void TMindMapCanvas::KeyPress(QKeyEvent* event)
{
    // Only Ctrl combinations act on the press; the other commands wait for KeyRelease. Keys are
    // ignored during a drag, so a command cannot change the tree while FPressed holds a node.
    if (FDragging || !(event->modifiers() & Qt::ControlModifier)) {
        return;
    }
    FModel.RunCtrlKeyDown(event->key());
    Refresh();
}

void TMindMapCanvas::KeyRelease(QKeyEvent* event)
{
    if (FDragging || event->isAutoRepeat()) {
        return;
    }
    const TKeyCommand command = KeyCommand(event->key(), event->modifiers() & Qt::ControlModifier);
    if (command == TKeyCommand::Close) {
        // A delayed title editor must not open once closing has been requested.
        FSiblingEditorTimer.stop();
        if (OnCloseEvent) {
            OnCloseEvent();
        }
        return;
    }
    // Close is handled above this check, so Escape works without a selection while the remaining
    // commands need one.
    if (!FModel.SelNode()) {
        return;
    }
    FModel.RunKey(command);
    Refresh();
}

// ---- Title editing.

void TMindMapCanvas::OpenTitleEditor(TMapNode* node)
{
    // The request is used up here; left in place, the next Refresh would open the editor again and
    // overwrite what has been typed.
    FModel.TitleEditRequest = nullptr;
    FEditing = node;
    FEditor->setText(node->Title);
    FEditor->selectAll();
    FEditor->setGeometry(SurfaceRect(node).adjusted(2, 2, -2, -2));
    FEditor->show();
    FEditor->setFocus();
    FSurface->update();
}

void TMindMapCanvas::CloseTitleEditor(bool commit)
{
    TMapNode* node = FEditing;
    if (!node) {
        return;
    }
    // Cleared first because hiding the editor and moving the focus raise a FocusOut. The filter
    // then finds no node being edited and does not call this method a second time.
    FEditing = nullptr;
    const QString text = FEditor->text();
    FEditor->hide();
    FSurface->setFocus();
    // With commit false the model is not asked at all and the title stays as it was. A rejected
    // title closes the editor too, and the bubble tells why.
    if (commit && FModel.CommitTitle(node, text) == TTitleCheck::Rejected) {
        ShowRenameBubble(node);
    }
    Refresh();
}

bool TMindMapCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEditor && FEditing) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            return EditorKey(static_cast<QKeyEvent*>(event));
        }
        if (event->type() == QEvent::FocusOut) {
            // Losing the focus counts as accepting the text, so a click on the map commits an open
            // title, since MousePress moves the focus to the surface.
            CloseTitleEditor(true);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TMindMapCanvas::EditorKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) {
        return false; // the editor's own keys
    }
    // The editor acts on the release, so that the release is spent here
    // while the editor still has the keys: acting on the press would hand
    // the focus to the map, which would then take the release as its own
    // Enter (a new page) or Escape (closing the map). The press is eaten
    // too, lest it reach the map through the editor's parent.
    if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat()) {
        // Enter on an empty field is treated like Escape: the editor closes and the old title
        // remains.
        CloseTitleEditor(enter && !FEditor->text().isEmpty());
    }
    return true;
}

void TMindMapCanvas::ShowRenameBubble(TMapNode* node)
{
    FBubble->setText(MessageText(TVellMessageID::msgProjectRenamePageErrorByFormat));
    FBubble->adjustSize();
    const QRect rect = NodeRect(node);
    // The bubble goes just below the node and 20 pixels to its left, but not past the canvas edge:
    // a left side of 12 would give -8 and becomes 0.
    FBubble->move(std::max(0, rect.left() - 20), rect.bottom() + 2);
    FBubble->show();
    FBubble->raise();
    // A further rejection restarts the 3.5 seconds, so the bubble stays for the full time after
    // the latest one.
    FBubbleTimer.start();
}

// ---- Pointer.

void TMindMapCanvas::ScrollIntoView(const TMapNode* node)
{
    const QRect rect = SurfaceRect(node);
    // Half the size plus 4 as margin around the centre asks for the whole node with a 4 pixel rim.
    // A width of 100 gives a margin of 54.
    ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 4, rect.height() / 2 + 4);
}

void TMindMapCanvas::TakeDragThumb(const TMapNode* node)
{
    // Taken before the press repaints the node, as it looked when grabbed.
    const QRect rect = SurfaceRect(node);
    // grab also renders child widgets, so a thumb still visible from before would end up in the
    // new picture.
    FDragThumb->hide();
    FDragThumb->setPixmap(FSurface->grab(rect));
    FDragThumb->resize(rect.size());
}

void TMindMapCanvas::MousePress(QMouseEvent* event)
{
    if (Readonly) {
        return;
    }
    // Kept in global coordinates, because scrolling moves the surface under the pointer and would
    // distort a distance measured in surface coordinates.
    FPressPoint = event->globalPosition().toPoint();
    FPressScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    FDragShown = false;
    FDropTarget = nullptr;
    TMapNode* node = FModel.NodeAt(ContentPoint(event->position().toPoint()));
    FSurface->setFocus();
    if (!node) {
        // The background: clears the selection and pans.
        FDragging = false;
        FModel.SelNone();
        FPanning = event->button() == Qt::LeftButton;
        FSurface->update();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        FDragThumb->hide();
        FDragging = false;
        return;
    }
    FDragging = true;
    FPressed = node;
    // The root is not dragged; pulling it pans the map in MouseMove, so it needs no picture.
    if (node != FModel.RootNode()) {
        TakeDragThumb(node);
    }
    FModel.SetSel(node);
    FSurface->update();
}

void TMindMapCanvas::MouseMove(QMouseEvent* event)
{
    const QPoint delta = event->globalPosition().toPoint() - FPressPoint;
    if (FPanning || (FDragging && FPressed == FModel.RootNode())) {
        // The map follows the pointer: with a scroll value of 200 at the press, moving 30 pixels
        // to the right sets 170. The total distance from the press is used each time, so no error
        // adds up.
        horizontalScrollBar()->setValue(FPressScroll.x() - delta.x());
        verticalScrollBar()->setValue(FPressScroll.y() - delta.y());
        return;
    }
    if (!FDragging) {
        return;
    }
    FDropTarget = FModel.NodeAt(ContentPoint(event->position().toPoint()));
    // A move of exactly 10 pixels still counts as a click. Once the limit is passed FDragShown
    // stays set until the next press, even if the pointer returns.
    if (std::abs(delta.x()) > 10 || std::abs(delta.y()) > 10) {
        FDragShown = true;
    }
    if (FDragShown) {
        FModel.DragMoved(Now());
        FDragThumb->move(event->position().toPoint());
        FDragThumb->show();
        FDragThumb->raise();
    }
    TScrollState state;
    state.Viewport = viewport()->size();
    state.HasBars = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    state.VPos = verticalScrollBar()->value();
    state.VLength = verticalScrollBar()->pageStep();
    // A bar's maximum plus its page step is the full content length: content of 1000 in a view of
    // 400 has a maximum of 600 and a page step of 400.
    state.VMax = verticalScrollBar()->maximum() + verticalScrollBar()->pageStep();
    state.HPos = horizontalScrollBar()->value();
    state.HLength = horizontalScrollBar()->pageStep();
    state.HMax = horizontalScrollBar()->maximum() + horizontalScrollBar()->pageStep();
    FAutoScroll = AutoScrollOffset(FSurface->mapTo(viewport(), event->position().toPoint()), state);
    // The timer keeps scrolling while the pointer rests, when no move events arrive. A new offset
    // is picked up by the running timer through FAutoScroll.
    if (!FAutoScroll.isNull() && !FAutoScrollTimer.isActive()) {
        FAutoScrollTimer.start();
    }
    FSurface->update();
}

void TMindMapCanvas::AutoScrollTick()
{
    if (FAutoScroll.isNull() || !FDragging) {
        FAutoScrollTimer.stop();
        return;
    }
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // The offset is subtracted from the scroll value below, so a negative one scrolls towards the
    // maximum and a positive one towards 0. An offset of -5 takes a value of 100 to 105.
    const bool atEnd = (FAutoScroll.y() < 0 && v->value() == v->maximum()) || (FAutoScroll.y() > 0 && v->value() == 0) ||
                       (FAutoScroll.x() < 0 && h->value() == h->maximum()) || (FAutoScroll.x() > 0 && h->value() == 0);
    if (atEnd) {
        FAutoScrollTimer.stop();
        return;
    }
    v->setValue(v->value() - int(FAutoScroll.y()));
    h->setValue(h->value() - int(FAutoScroll.x()));
}

void TMindMapCanvas::MouseRelease(QMouseEvent* event)
{
    FPanning = false;
    if (!FDragging) {
        return;
    }
    FAutoScrollTimer.stop();
    FDragging = false;
    FDragThumb->hide();
    // The drag state is taken over and reset before the model is called, so FPressed is not left
    // pointing at a node after the tree changes.
    TMapNode* node = FPressed;
    FPressed = nullptr;
    if (node != FModel.RootNode()) {
        // A target node takes precedence over reordering. A drop on free background passes only
        // the height in map units, and a press without a visible drag does neither.
        if (FDropTarget && FDragShown) {
            FModel.DropOn(node, FDropTarget);
        } else if (FDragShown) {
            FModel.ReorderByDrop(node, ContentPoint(event->position().toPoint()).y());
        }
    }
    FDropTarget = nullptr;
    FModel.ClickReleased(node, Now());
    Refresh();
}

void TMindMapCanvas::DoubleClick(QMouseEvent* event)
{
    TMapNode* node = FModel.NodeAt(ContentPoint(event->position().toPoint()));
    if (Readonly || !node || node == FModel.RootNode() || !node->IsPage()) {
        return;
    }
    // Stops a delayed title editor from opening after the page has been double-clicked.
    FSiblingEditorTimer.stop();
    if (OnNodeDbClick) {
        OnNodeDbClick(node);
    }
}

void TMindMapCanvas::ContextMenu(QContextMenuEvent* event)
{
    TMapNode* node = FModel.NodeAt(ContentPoint(event->pos()));
    if (Readonly || !node) {
        return;
    }
    // The selection moves first, so that menu actions that go by it apply to the node under the
    // pointer.
    FModel.SetSel(node);
    FSurface->update();
    if (OnNodeShowContextMenu) {
        OnNodeShowContextMenu(event->globalPos());
    }
}

void TMindMapCanvas::Drop(QDropEvent* event)
{
    TMapNode* target = FModel.NodeAt(ContentPoint(event->position().toPoint()));
    FDropTarget = nullptr;
    const QString pageID = QString::fromUtf8(event->mimeData()->data(TrashPageMimeType));
    QString title;
    TNodeDataType type = TNodeDataType::ndtPageData;
    // The order of the checks matters: the callback is asked only with a target and an ID, and it
    // fills in title and type. If it is unset or finds nothing, the drop is refused and the model
    // stays unchanged.
    if (!target || pageID.isEmpty() || !OnFindTrashPage || !OnFindTrashPage(pageID, title, type)) {
        event->ignore();
        FSurface->update();
        return;
    }
    event->acceptProposedAction();
    FModel.DropTrashEntry(target, pageID, title, type);
    FSurface->setFocus();
    Refresh();
}

} // namespace UMindMapContent
