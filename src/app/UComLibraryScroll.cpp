/*
 * Rehouses a panel's widgets in a scroll area: the items move from the panel's own column to an
 * inner one, the drawer's groups get their minimum heights, and the scroll area becomes the
 * column's only item.
 */
#include "app/UComLibraryScroll.h"

#include "ui/controls/UVellDrawerGroup.h"

#include <QFrame>
#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>


namespace {

constexpr int OpenGroupRows = 2;

// Each group of the drawer keeps two rows of its grid: the drawer then asks
// for its tabs and that much of the open group, whatever its tabs' style.
void KeepOpenGroupRows(TVellDrawerGroup& drawer)
{
    for (int i = 0; i < drawer.Count(); ++i) {
        QWidget* group = drawer.Content(i);
        const auto* list = qobject_cast<const QListView*>(group);
        // A list with a grid 74 pixels high gets 2 * 74 + 4 = 152 pixels; a group that is no list,
        // or has no grid size, counts 74 too.
        const int row = list && list->gridSize().isValid() ? list->gridSize().height() : 74;
        group->setMinimumHeight(OpenGroupRows * row + 4);
    }
}

} // namespace

void MakeComLibraryScroll(QWidget& panel, TVellDrawerGroup& drawer)
{
    auto* column = qobject_cast<QVBoxLayout*>(panel.layout());
    if (!column)
        return;
    auto* scroll = new QScrollArea(&panel);
    scroll->setObjectName(QStringLiteral("Scroll_Coms"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("Scroll_ComsContent"));
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(column->contentsMargins());
    inner->setSpacing(column->spacing());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            inner->addWidget(widget, widget == &drawer ? 1 : 0);
        else
            inner->addItem(item);
        // addWidget made a new item for the widget, so the old one is freed here; an item without
        // a widget was handed over itself.
        if (item->widget())
            delete item;
    }
    KeepOpenGroupRows(drawer);
    scroll->setWidget(content);
    // Added after the loop, which would otherwise have taken it out again.
    column->addWidget(scroll);
}
