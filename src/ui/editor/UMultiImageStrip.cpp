/*
 * Draws a scrolling row of tiles over a picture list it does not own and turns mouse, wheel and
 * key input into changes of that list. TileRect is the one source of geometry: painting, hit
 * testing and the drag snapshot all use it, so they agree after scrolling or resizing. A press
 * selects and marks a tile and arms a drag, a move past the threshold starts it, and the release
 * reorders the list. Edits made here end in Changed, which repaints and calls OnChanged; after a
 * change made elsewhere the owner has to call Reload.
 */
#include "ui/editor/UMultiImageStrip.h"

#include "base/utils/UAppRes.h"
#include "ui/editor/UMultiImageList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb TileBack = 0xFFE5E5E5;
constexpr QRgb AddTileBack = 0xFFF3F3F3;
constexpr QRgb MarkedStroke = 0xFF41C7D6;
constexpr QRgb PlainStroke = 0xFF999999;
constexpr QRgb PlusColor = 0xFFB9B9B9;
constexpr QRgb PlusDisabled = 0xFFE0E0E0;
constexpr QRgb RowBack = 0xFFE0E0E0;

// The frame of a tile: inset by half the stroke and five more.
QRectF FrameRect(const QRectF& tile, qreal strokeWidth)
{
    // The pen is centred on the frame line, so adding half the stroke keeps the outer edge 5 from
    // the tile's edge: the inset is 6 for a stroke of 2 and 5.5 for a stroke of 1.
    const qreal inset = strokeWidth / 2 + 5;
    return tile.adjusted(inset, inset, -inset, -inset);
}

} // namespace

// The list is held by reference and must outlive the widget. Strong focus lets the Delete key
// arrive, and mouse tracking delivers moves without a button down, which the cursor change needs.
TMultiImageStrip::TMultiImageStrip(TMultiImageList& list, QWidget* parent) : QWidget(parent), FList(list)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

int TMultiImageStrip::TileSize() const
{
    // Two outer gaps and four between the tiles take 60, so a width of 560 gives 100 per tile. A
    // height of 100 then limits the size to 80.
    const int byWidth = (width() - 2 * Gap - 4 * Gap) / VisibleTiles;
    return std::max(1, std::min(byWidth, height() - 2 * Gap));
}

QRectF TMultiImageStrip::TileRect(int index) const
{
    const int size = TileSize();
    // With FFirst 2 and a size of 100, tile 2 starts at x 10 and tile 3 at 120, while tile 1 falls
    // at -100, outside the widget.
    return QRectF(Gap + (index - FFirst) * (size + Gap), Gap, size, size);
}

QRectF TMultiImageStrip::DeleteButtonRect(int index) const
{
    const QRectF tile = TileRect(index);
    return QRectF(tile.right() - 28, tile.top() + 10, 18, 18);
}

int TMultiImageStrip::TileAt(QPointF point) const
{
    // Starts at the first visible tile so that scrolled-out ones cannot match, and runs up to and
    // including Count(), the index of the add tile.
    for (int i = FFirst; i <= FList.Count(); ++i)
        if (TileRect(i).contains(point))
            return i;
    return -1;
}

void TMultiImageStrip::Reload()
{
    // The old selection could now point at another picture, and the scroll position may lie past a
    // shorter list, so both are set anew.
    FSelected = -1;
    ScrollTo(FFirst);
    update();
}

void TMultiImageStrip::DeleteTile(int index)
{
    if (index < 0 || index >= FList.Count())
        return;
    // The list shrinks first, because ScrollTo clamps against the new count.
    FList.Delete(index);
    FSelected = -1;
    ScrollTo(FFirst);
    Changed();
}

void TMultiImageStrip::ScrollTo(int first)
{
    const int items = ItemCount();
    // Eight pictures make nine items, so FFirst goes up to 4. With three pictures the bound would
    // be -1 and is raised to 0. ScrollToEnd relies on this clamp.
    FFirst = std::clamp(first, 0, std::max(0, items - VisibleTiles));
    update();
}

int TMultiImageStrip::ItemCount() const
{
    return FList.Count() + 1;
}

void TMultiImageStrip::Changed()
{
    update();
    if (OnChanged)
        OnChanged();
}

void TMultiImageStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(RowBack));
    for (int i = FFirst; i < FList.Count(); ++i)
        PaintTile(painter, i);
    PaintAddTile(painter);
    // Drawn last so that the dragged tile lies over the others.
    if (FDragging && !FDragSnapshot.isNull()) {
        painter.setOpacity(0.6);
        painter.drawImage(FDragPos - QPoint(FDragSnapshot.width() / 2, FDragSnapshot.height() / 2), FDragSnapshot);
    }
}

void TMultiImageStrip::PaintTile(QPainter& painter, int index) const
{
    const QRectF tile = TileRect(index);
    if (tile.left() > width())
        return;
    const TMultiImageTile& item = FList.Tile(index);
    const bool marked = index == FList.ItemIndex();
    const qreal strokeWidth = marked ? 2 : 1;
    painter.fillRect(tile, QColor::fromRgba(TileBack));
    const QRectF frame = FrameRect(tile, strokeWidth);
    painter.setPen(QPen(QColor::fromRgba(marked ? MarkedStroke : PlainStroke), strokeWidth));
    painter.setBrush(QColor::fromRgba(TileBack));
    painter.drawRoundedRect(frame, 10, 10);
    const QRectF inner = frame.adjusted(10, 10, -10, -10);
    if (!item.Picture.isNull() && inner.width() > 0 && inner.height() > 0) {
        // The smaller ratio fits the picture whole, and small pictures are enlarged. A marked tile
        // of 100 leaves an inner square of 68, so a 136 by 272 picture gets scale 0.25 and 34 by
        // 68, then 33 by 67 after the next lines. A side that is already 0 is not reduced.
        const qreal scale = std::min(inner.width() / item.Picture.width(), inner.height() / item.Picture.height());
        int w = int(item.Picture.width() * scale), h = int(item.Picture.height() * scale);
        w -= w != 0 ? 1 : 0;
        h -= h != 0 ? 1 : 0;
        const QRectF drawn(tile.center().x() - w / 2.0, tile.center().y() - h / 2.0, w, h);
        painter.drawImage(drawn, item.Picture);
        QFont numberFont = font();
        numberFont.setPointSize(12);
        painter.setFont(numberFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(drawn.left(), drawn.top(), drawn.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(index + 1));
    } else {
        // A held picture whose file cannot be shown now: crossed out.
        painter.setPen(QPen(QColor::fromRgba(PlainStroke), 1));
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
    const QRectF button = DeleteButtonRect(index);
    // If the resource manager has no such picture, a plain cross is drawn in the same rectangle.
    if (const QImage* picture = GetResourceManager().GetPicRes(QStringLiteral("delete_prop")))
        painter.drawImage(button.adjusted(1, 1, -1, -1), *picture);
    else {
        painter.setPen(QPen(QColor::fromRgba(PlainStroke), 2));
        painter.drawLine(button.adjusted(4, 4, -4, -4).topLeft(), button.adjusted(4, 4, -4, -4).bottomRight());
        painter.drawLine(button.adjusted(4, 4, -4, -4).topRight(), button.adjusted(4, 4, -4, -4).bottomLeft());
    }
}

void TMultiImageStrip::PaintAddTile(QPainter& painter) const
{
    const QRectF tile = TileRect(FList.Count());
    painter.fillRect(tile, QColor::fromRgba(TileBack));
    QPen dashed(QColor::fromRgba(PlainStroke), 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(QColor::fromRgba(AddTileBack));
    painter.drawRoundedRect(FrameRect(tile, 1), 10, 10);
    painter.setPen(QPen(QColor::fromRgba(FList.IsFull() ? PlusDisabled : PlusColor), 10, Qt::SolidLine, Qt::FlatCap));
    const QPointF c = tile.center();
    const qreal half = tile.width() / 4;
    painter.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

void TMultiImageStrip::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    FSelected = -1;
    FDragFrom = -1;
    const int index = TileAt(event->position());
    if (event->button() != Qt::LeftButton || index < 0) {
        update();
        return;
    }
    // The add tile is handled before the delete button test, since it has no such button.
    // OnAddClick is called even when the list is full; only the plus is paler then.
    if (index == FList.Count()) {
        update();
        if (OnAddClick)
            OnAddClick();
        return;
    }
    // Tested before selecting, so deleting a tile does not mark it first.
    if (DeleteButtonRect(index).contains(event->position())) {
        DeleteTile(index);
        return;
    }
    FSelected = index;
    // Only arms the drag. FDragging stays false until the pointer has moved far enough, so a plain
    // click does not reorder.
    FDragFrom = index;
    FPressPos = event->position().toPoint();
    FList.SetItemIndex(index);
    Changed();
}

void TMultiImageStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int over = TileAt(event->position());
    setCursor(over >= 0 && over == FList.Count() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (FDragFrom < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    FDragPos = event->position().toPoint();
    if (!FDragging && (FDragPos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        // Taken once, at the start. grab() paints the widget through paintEvent while
        // FDragSnapshot is still null, so the picture holds no ghost of itself.
        FDragSnapshot = grab(TileRect(FDragFrom).toRect()).toImage();
    }
    if (FDragging)
        update();
}

void TMultiImageStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag state is copied and cleared first, so OnChanged already sees IsDragging() false and
    // the next paint shows no ghost.
    const int from = FDragFrom;
    const bool dragged = FDragging;
    FDragFrom = -1;
    FDragging = false;
    FDragSnapshot = {};
    if (!dragged) {
        update();
        return;
    }
    // A drop on the add tile or beside the tiles is refused.
    const int to = TileAt(event->position());
    // Move also refuses a drop on the tile's own place, and then OnChanged is not called.
    if (to >= 0 && to < FList.Count() && FList.Move(from, to)) {
        FSelected = to;
        Changed();
        return;
    }
    update();
}

void TMultiImageStrip::wheelEvent(QWheelEvent* event)
{
    const int step = event->angleDelta().y() < 0 ? 1 : -1;
    ScrollTo(FFirst + step);
    // Accepted even at the ends of the row, so the wheel does not scroll a parent widget instead.
    event->accept();
}

void TMultiImageStrip::keyPressEvent(QKeyEvent* event)
{
    // DeleteTile resets FSelected to -1, so a held Delete key removes one picture and not the
    // whole row.
    if (event->key() == Qt::Key_Delete && FSelected >= 0 && FSelected < FList.Count()) {
        DeleteTile(FSelected);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMultiImageStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScrollTo(FFirst);
}
