/*
 * Extends a list widget with its own item drag and a context menu that selects first. A press
 * records the drag point and arms FStartDrag; a move far enough from it calls StartItemDrag, which
 * fixes the selection, builds the thumbnail and runs the blocking drag loop. FIsDrag is true
 * during that loop and keeps a second drag from starting. Both flags are reset after the loop as
 * well as on a normal release. FDragPoint is in viewport coordinates, as itemAt and visualItemRect
 * expect.
 */
#include "ui/controls/TQXListBox.h"

#include "ui/controls/UVellDragData.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {

const QColor AccentColor(0x41, 0xC7, 0xD6);
// The pointer must leave this square around the press point before a drag starts.
constexpr qreal DragThreshold = 4;

QImage TransparentImage(const QSize& size)
{
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage FramedWithGuides(const QImage& picture)
{
    QImage result = TransparentImage(picture.size());
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    painter.setPen(QPen(AccentColor, 1));
    // The half-pixel shift centres the one-unit pen on the first column, and on the first row
    // below.
    painter.drawLine(QPointF(0.5, 0), QPointF(0.5, result.height()));
    painter.drawLine(QPointF(0, 0.5), QPointF(result.width(), 0.5));
    return result;
}

} // namespace

TQXListBox::TQXListBox(QWidget* parent)
    : QListWidget(parent)
{
    // Our own drag replaces the view's; things dragged over the list are never taken.
    setDragEnabled(false);
    setAcceptDrops(false);
    // The viewport is a widget of its own and receives the drops, so it has to refuse them too.
    viewport()->setAcceptDrops(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, AccentColor);
    setPalette(palette);
    // The loop sits behind a replaceable function; this default blocks until the drag ends and
    // proposes a copy.
    FDragRunner = [](QDrag& drag) { drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction); };
}

void TQXListBox::SetPopupMenu(QMenu* menu)
{
    FPopupMenu = menu;
}

void TQXListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    FDragPoint = event->position();
    FStartDrag = true;
    FIsDrag = false;
}

bool TQXListBox::MayStartDrag(QMouseEvent* event) const
{
    // Needs a press that began on an item and hasn't yet led to a drag, plus a selection and a
    // left button still held.
    if (!itemAt(FDragPoint.toPoint()) || !FAllowDrag || FIsDrag || !FStartDrag)
        return false;
    if (selectedItems().isEmpty() || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPointF travel = event->position() - FDragPoint;
    // Each axis is tested alone and the limit itself doesn't count: a travel of (5, 0) starts a
    // drag, while (4, 4) doesn't.
    return qAbs(travel.x()) > DragThreshold || qAbs(travel.y()) > DragThreshold;
}

// A press on an item starts our drag, never the view's drag selection: that
// one would draw its rubber band from the pressed item to the pointer and
// keep it once the drag loop has swallowed the release.
void TQXListBox::mouseMoveEvent(QMouseEvent* event)
{
    const bool fromItem = FAllowDrag && (event->buttons() & Qt::LeftButton) && itemAt(FDragPoint.toPoint());
    if (!fromItem)
        QListWidget::mouseMoveEvent(event);
    if (MayStartDrag(event))
        StartItemDrag(itemAt(FDragPoint.toPoint()));
}

// Gives the point of the thumbnail that stays under the pointer, used as the drag's hot spot. For
// a press at (30, 45) on an item at (0, 40) sized 120 x 20, TbNone gives (30, 5) and TbCenter (60,
// 10). TbLeft uses the press point in window coordinates.
QPointF TQXListBox::GrabOffset(QListWidgetItem* item) const
{
    const QRect itemRect = visualItemRect(item);
    switch (FDragThumbType) {
    case TDragThumbType::TbNone:
        return FDragPoint - QPointF(itemRect.topLeft());
    case TDragThumbType::TbCenter:
        return QPointF(itemRect.width() / 2.0, itemRect.height() / 2.0);
    case TDragThumbType::TbLeftTop:
        return QPointF(0, 0);
    case TDragThumbType::TbLeft:
        break;
    }
    return viewport()->mapTo(window(), FDragPoint);
}

QVariant TQXListBox::DragSource(QListWidgetItem* item) const
{
    // The receiver gets either the item's stored data or the item pointer itself; the pointer is
    // of use only while the item exists.
    if (FUseItemDataToDragSource)
        return item->data(ItemDataRole);
    return QVariant::fromValue(item);
}

void TQXListBox::StartItemDrag(QListWidgetItem* item)
{
    {
        // The list's own signals are held back while the selection is adjusted. An item that is
        // already selected keeps the whole multiple selection; another one replaces it.
        const QSignalBlocker blocker(this);
        if (!item->isSelected()) {
            clearSelection();
            item->setSelected(true);
        }
    }
    const QPointF grab = GrabOffset(item);
    // Left on the window as text such as "(30,5)" before the loop starts, so it can be read while
    // the drag is running.
    window()->setProperty("TagString",
        QStringLiteral("(%1,%2)").arg(QString::number(grab.x()), QString::number(grab.y())));
    const QImage thumb = BuildThumb(item);
    // Set before the loop, since events handled inside it check this flag.
    FIsDrag = true;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data.
    drag->setMimeData(new TVellDragData(DragSource(item)));
    if (!thumb.isNull())
        drag->setPixmap(QPixmap::fromImage(thumb));
    drag->setHotSpot(grab.toPoint());
    FDragRunner(*drag);
    drag->deleteLater();
    // The platform's drag loop swallowed the release.
    FStartDrag = false;
    FIsDrag = false;
    // Raised last, when the flags are already reset and the list is ready for another drag.
    if (FOnDragFinished)
        FOnDragFinished();
}

QImage TQXListBox::ItemSnapshot(QListWidgetItem* item)
{
    const QRect rect = visualItemRect(item);
    // An item without a visible area gives a null image, and the drag then runs without a pixmap.
    if (rect.isEmpty())
        return {};
    QImage image = TransparentImage(rect.size());
    // Draws just the item's rectangle, shifted to the image's origin. DrawChildren leaves out the
    // window background, so unpainted parts stay transparent.
    viewport()->render(&image, QPoint(), QRegion(rect), QWidget::DrawChildren);
    return image;
}

// Makes a half-transparent picture of FThumbSize with a dashed frame, taken from the snapshot at
// FDragThumbOffset.
QImage TQXListBox::CroppedThumb(const QImage& snapshot) const
{
    if (snapshot.isNull() || FThumbSize.isEmpty())
        return {};
    QImage result = TransparentImage(FThumbSize);
    QPainter painter(&result);
    painter.setOpacity(0.5);
    const QRectF area(FDragThumbOffset, QSizeF(FThumbSize));
    // If the wanted area reaches the snapshot's edge, the whole snapshot is scaled to fit instead.
    // A 60 x 40 thumbnail at offset (10, 5) ends at (70, 45): a 200 x 50 snapshot is cropped, a
    // 200 x 30 one is scaled.
    if (area.right() >= snapshot.width() || area.bottom() >= snapshot.height())
        painter.drawImage(QRectF(QPointF(1, 1), QPointF(FThumbSize.width(), FThumbSize.height())), snapshot);
    else
        painter.drawImage(QPointF(0, 0), snapshot, area);
    // Back to full opacity, or the frame would be as faint as the picture.
    painter.setOpacity(1);
    painter.setPen(QPen(AccentColor, 1, Qt::DashLine));
    painter.drawRect(QRectF(0.5, 0.5, FThumbSize.width() - 1, FThumbSize.height() - 1));
    return result;
}

QImage TQXListBox::BuildThumb(QListWidgetItem* item)
{
    // A thumbnail provider takes precedence over the snapshot, even when it returns a null
    // picture; the guide lines are added only to its pictures.
    if (FItemDragThumb) {
        const QImage picture = FItemDragThumb->GetThumb(item);
        if (picture.isNull() || !FIsShowSnapToGuide)
            return picture;
        return FramedWithGuides(picture);
    }
    const QImage snapshot = ItemSnapshot(item);
    // A zero offset means no cropping, and the item is shown whole at full opacity.
    if (FDragThumbOffset.isNull())
        return snapshot;
    return CroppedThumb(snapshot);
}

void TQXListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    FStartDrag = false;
    FIsDrag = false;
}

void TQXListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (!FIsDrag)
        return;
    // Losing focus during a running drag disarms the press, while FIsDrag stays set until the loop
    // or a release clears it.
    FStartDrag = false;
}

void TQXListBox::SelectForContextMenu(const QPoint& pos)
{
    QListWidgetItem* hit = itemAt(pos);
    // Repainting is paused so that the cleared selection doesn't flash before the new one is set.
    setUpdatesEnabled(false);
    if (!hit) {
        clearSelection();
        // NoUpdate moves the current row without touching the selection, which is handled
        // separately here.
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        // A right click inside a multiple selection keeps it, so the menu can act on the whole
        // group; a click on another item selects that one alone.
        if (!hit->isSelected())
            clearSelection();
        hit->setSelected(true);
        setCurrentItem(hit, QItemSelectionModel::NoUpdate);
    }
    setUpdatesEnabled(true);
}

void TQXListBox::contextMenuEvent(QContextMenuEvent* event)
{
    // Selects before the menu opens, so its actions find the clicked item selected. The global
    // position is mapped to the viewport because itemAt works in those coordinates.
    SelectForContextMenu(viewport()->mapFromGlobal(event->globalPos()));
    if (FPopupMenu)
        FPopupMenu->popup(event->globalPos());
    // Accepting keeps the event from travelling on to the parent widget.
    event->accept();
}

// These three bypass the base handlers, so the view neither shows a drop position nor inserts
// dropped data.
void TQXListBox::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }
void TQXListBox::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }
void TQXListBox::dropEvent(QDropEvent* event) { event->ignore(); }
