/*
 * Accepts drags over the target widget and hands a drop to one of two callbacks, with either a
 * type id or the dragged list item. The event filter works out at each enter, move and drop what
 * the drag carries, and keeps nothing between them. An item is looked for only when there is no
 * type id and an item handler was given.
 */
#include "app/UMainLibraryDrop.h"

#include "ui/controls/UVellDragData.h"

#include <QDataStream>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QWidget>

namespace {

// The item views' own drag format: per item its row, column and role map.
const QString LibraryItemFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
// The tag of side-panel lists whose items may be dropped on the page.
const QString AutoDragTag = QStringLiteral("AutoDrag");

} // namespace

TMainLibraryDrop::TMainLibraryDrop(QWidget& target, TDropEvent onDrop, TItemDropEvent onItemDrop)
    : QObject(&target), FOnDrop(std::move(onDrop)), FOnItemDrop(std::move(onItemDrop))
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

QString TMainLibraryDrop::DraggedTypeID(const QMimeData* data)
{
    if (!data || !data->hasFormat(LibraryItemFormat))
        return {};
    QByteArray bytes = data->data(LibraryItemFormat);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    // The first item names the kind; a drag of several items is one kind too.
    int row = 0;
    int column = 0;
    QMap<int, QVariant> roles;
    stream >> row >> column >> roles;
    // Data that ends early or has another layout counts as no library item, so no half-read id
    // gets out.
    if (stream.status() != QDataStream::Ok)
        return {};
    return roles.value(Qt::UserRole).toString();
}

QListWidgetItem* TMainLibraryDrop::DraggedListItem(const QMimeData* data)
{
    const QVariant source = TVellDragData::SourceOf(data);
    auto* item = source.canConvert<QListWidgetItem*>() ? source.value<QListWidgetItem*>() : nullptr;
    const QListWidget* list = item ? item->listWidget() : nullptr;
    return list && list->property("TagString").toString() == AutoDragTag ? item : nullptr;
}

bool TMainLibraryDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Qt derives the enter and move events from QDropEvent, so one cast serves all three.
    auto* drag = static_cast<QDropEvent*>(event);
    const QString typeID = DraggedTypeID(drag->mimeData());
    QListWidgetItem* item = typeID.isEmpty() && FOnItemDrop ? DraggedListItem(drag->mimeData()) : nullptr;
    if (typeID.isEmpty() && !item)
        return false;
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    // Enter and move need only the acceptance above; the callbacks wait for the drop itself.
    if (type != QEvent::Drop)
        return true;
    // The callbacks' results are not used: the drop stays accepted even when nothing was made.
    if (item)
        FOnItemDrop(*item, drag->position());
    else if (FOnDrop)
        FOnDrop(typeID, drag->position());
    return true;
}
