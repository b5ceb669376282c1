/*
 * Recovers the dragged object by a checked cast, which null or foreign mime data fails.
 */
#include "ui/controls/UVellDragData.h"

QVariant TVellDragData::SourceOf(const QMimeData* data)
{
    const auto* drag = dynamic_cast<const TVellDragData*>(data);
    return drag ? drag->Source() : QVariant();
}
