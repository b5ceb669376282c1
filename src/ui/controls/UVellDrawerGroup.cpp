#include "ui/controls/UVellDrawerGroup.h"

#include "ui/controls/UVellDrawerTitle.h"

#include <QAbstractButton>
#include <QMargins>
#include <QSizePolicy>
#include <QVBoxLayout>

TVellDrawerGroup::TVellDrawerGroup(QWidget* parent) : QWidget(parent), FColumn(new QVBoxLayout(this))
{
    FColumn->setContentsMargins(QMargins());
    // Below the last bar: the room left over while no drawer is open.
    FColumn->addStretch(1);
}

void TVellDrawerGroup::AddItem(const QString& title, QWidget* content)
{
    const int index = Count();
    auto* bar = new TVellDrawerTitle(title, this);
    connect(bar, &QAbstractButton::clicked, this, [this, bar] {
        for (int i = 0; i < Count(); ++i)
            if (FItems.at(i).Title == bar)
                OpenItem(i);
    });
    content->setParent(this);
    content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    FItems.append({bar, content});
    // Before the stretch, which stays last.
    FColumn->insertWidget(2 * index, bar);
    FColumn->insertWidget(2 * index + 1, content, 1);
    LayOut();
}

QString TVellDrawerGroup::ItemTitle(int index) const
{
    return index >= 0 && index < Count() ? FItems.at(index).Title->text() : QString();
}

void TVellDrawerGroup::SetItemTitle(int index, const QString& title)
{
    if (index >= 0 && index < Count() && ItemTitle(index) != title) {
        FItems.at(index).Title->setText(title);
        FItems.at(index).Title->updateGeometry();
    }
}

QWidget* TVellDrawerGroup::Content(int index) const
{
    return index >= 0 && index < Count() ? FItems.at(index).Content : nullptr;
}

int TVellDrawerGroup::OpenItemIndex() const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i).Title->IsOpen())
            return i;
    return -1;
}

void TVellDrawerGroup::SetOpenItemIndex(int index)
{
    for (int i = 0; i < Count(); ++i)
        FItems.at(i).Title->SetIsOpen(i == index);
    LayOut();
}

void TVellDrawerGroup::OpenItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    const bool open = !FItems.at(index).Title->IsOpen();
    SetOpenItemIndex(open ? index : -1);
    Q_EMIT ItemOpened(OpenItemIndex());
}

// Only the open drawer shows its content, and it takes all the height the
// bars leave; with none open the stretch after the last bar takes it, so
// the bars stand together at the top.
void TVellDrawerGroup::LayOut()
{
    const int open = OpenItemIndex();
    for (int i = 0; i < Count(); ++i) {
        FItems.at(i).Content->setVisible(i == open);
        FItems.at(i).Title->update();
    }
    FColumn->setStretch(FColumn->count() - 1, open < 0 ? 1 : 0);
    updateGeometry();
}
