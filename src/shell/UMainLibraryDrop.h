#pragma once
// Lets the editing area take items dragged out of the component library
// lists. Lists are recognised by what their drag carries: the item data of a
// list whose items hold a type id (Qt::UserRole); file drags and anything
// else are left to the widgets around the area (the window handles files).
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

class TMainLibraryDrop : public QObject {
public:
    // point is in target's coordinates; true when something was made.
    using TDropEvent = std::function<bool(const QString& typeID, const QPointF& point)>;

    // Watches target (not owned) for drags; the filter dies with target.
    TMainLibraryDrop(QWidget& target, TDropEvent onDrop);

    // The type id the drag carries, or empty when it is no library item.
    static QString DraggedTypeID(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDropEvent FOnDrop;
};
