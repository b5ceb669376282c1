#pragma once
// The row of a component in a tree of the page's components (the target
// picker's), found by the component the row stands for; null when the tree
// does not list it.
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

class TVellComponent;

namespace TestSupport {

inline QTreeWidgetItem* ComponentRow(const QTreeWidget& tree, const TVellComponent* com)
{
    // The rows carry their component in the role after Qt::UserRole.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole + 1).value<void*>() == com)
            return *it;
    return nullptr;
}

} // namespace TestSupport
