#include "shell/UMainLibraryDrop.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// The item views' own drag format: per item its row, column and role map.
const QString LibraryItemFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

} // namespace

TMainLibraryDrop::TMainLibraryDrop(QWidget& target, TDropEvent onDrop) : QObject(&target), FOnDrop(std::move(onDrop))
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
    if (stream.status() != QDataStream::Ok)
        return {};
    return roles.value(Qt::UserRole).toString();
}

bool TMainLibraryDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drag = static_cast<QDropEvent*>(event);
    const QString typeID = DraggedTypeID(drag->mimeData());
    if (typeID.isEmpty())
        return false;
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop && FOnDrop)
        FOnDrop(typeID, drag->position());
    return true;
}
