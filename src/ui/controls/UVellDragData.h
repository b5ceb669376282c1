#pragma once
// The mime data of a drag out of one of the program's lists: the object the
// starting control chose (an item's data object, a page node). A drop target
// of the same program reads it back with SourceOf.
#include <QMimeData>
#include <QVariant>

class TVellDragData : public QMimeData {
public:
    explicit TVellDragData(QVariant source) : FSource(std::move(source)) {}
    const QVariant& Source() const { return FSource; }
    // The dragged object of a drag event's data, or an invalid variant.
    static QVariant SourceOf(const QMimeData* data);

private:
    QVariant FSource;
};
