#pragma once
// Lets the editing area take items dragged out of the library lists. Lists
// are recognised by what their drag carries: the item data of a list whose
// items hold a type id (Qt::UserRole), or the item itself of a side-panel
// list that offers its items to the page (tag "AutoDrag", the icon lists);
// file drags and anything else are left to the widgets around the area (the
// window handles files).
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

class QListWidgetItem;
class QMimeData;
class QWidget;

class TMainLibraryDrop : public QObject {
public:
    // point is in target's coordinates; true when something was made.
    using TDropEvent = std::function<bool(const QString& typeID, const QPointF& point)>;
    using TItemDropEvent = std::function<bool(QListWidgetItem& item, const QPointF& point)>;

    // Watches target (not owned) for drags; the filter dies with target.
    TMainLibraryDrop(QWidget& target, TDropEvent onDrop, TItemDropEvent onItemDrop = {});

    // The type id the drag carries, or empty when it is no library item.
    static QString DraggedTypeID(const QMimeData* data);
    // The item of an "AutoDrag" list the drag carries, or null.
    static QListWidgetItem* DraggedListItem(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDropEvent FOnDrop;
    TItemDropEvent FOnItemDrop;
};
