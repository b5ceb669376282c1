/*
 * Keeps drawers in the order they were added and places them according to which one is open, a
 * state read back from the drawers through OpenItemIndex. A title click or SetOpenItemIndex
 * changes the open flags first and then calls LayoutItems, which ends running slides and either
 * places the drawers at once or starts one animation per drawer. When the last animation ends,
 * UpdateItemsPosition sets the exact final geometry.
 */
#include "ui/controls/TVellDrawerGroup.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QVariantAnimation>

TVellDrawerGroup::TVellDrawerGroup(QWidget* parent)
    : QWidget(parent)
{
}

void TVellDrawerGroup::Adopt(TVellDrawerItem* item)
{
    item->setParent(this);
    // Takes over the title's single click handler; the title passes itself as sender, which is how
    // OnItemClick finds the drawer.
    item->SetTitleClick([this](QObject* sender) { OnItemClick(sender); });
    item->resize(width(), item->height());
    // setParent hides a widget, so it has to be shown again.
    item->show();
    FDrawerList.append(item);
    LayoutItems();
    update();
}

TVellDrawerItem* TVellDrawerGroup::AddItem(const QString& title, QWidget* content)
{
    auto* item = new TVellDrawerItem(this);
    item->SetTitleText(title);
    item->SetContentTargetCtrl(content);
    // Set before Adopt, because the layout done there reads the title height.
    item->SetTitleHeight(AddedTitleHeight);
    Adopt(item);
    return item;
}

void TVellDrawerGroup::AddItem(TVellDrawerItem* item)
{
    if (item && !FDrawerList.contains(item))
        Adopt(item);
}

void TVellDrawerGroup::OnItemClick(QObject* sender)
{
    for (TVellDrawerItem* item : FDrawerList) {
        if (item->Title() == sender) {
            OpenItem(item);
            return;
        }
    }
}

void TVellDrawerGroup::OpenItem(TVellDrawerItem* item)
{
    // Opening the drawer that is already open closes it, so none is left open. The flags must be
    // final before LayoutItems looks for the open one.
    for (TVellDrawerItem* each : FDrawerList)
        each->SetIsOpen(each == item ? !each->IsOpen() : false);
    LayoutItems();
    // Also runs when the drawer was just closed, and may run while the slides are still under way.
    if (FAfterItemOpened)
        FAfterItemOpened(item);
}

int TVellDrawerGroup::OpenItemIndex() const
{
    for (int i = 0; i < FDrawerList.size(); ++i) {
        if (FDrawerList[i]->IsOpen())
            return i;
    }
    return -1;
}

// Unlike OpenItem, this does not toggle and does not call the opened handler.
void TVellDrawerGroup::SetOpenItemIndex(int index)
{
    for (int i = 0; i < FDrawerList.size(); ++i)
        FDrawerList[i]->SetIsOpen(i == index);
    LayoutItems();
}

void TVellDrawerGroup::StackAtTop()
{
    int y = 0;
    for (TVellDrawerItem* item : FDrawerList) {
        // A drawer as high as its title leaves no room for its content, which is what closed means
        // on screen.
        const int h = qRound(item->TitleHeight());
        item->setGeometry(0, y, width(), h);
        y += h;
    }
}

void TVellDrawerGroup::LayoutItems()
{
    // Old slides end first, so new ones start from settled positions and FRunning holds just the
    // new set.
    FinishAnimations();
    const int open = OpenItemIndex();
    if (open < 0 || FAniDuration <= 0) {
        if (open < 0)
            StackAtTop();
        else
            UpdateItemsPosition();
        update();
        return;
    }
    // With height 300, four titles of 30 and drawer 1 open, drawers 0 and 1 go to 0 and 30, and
    // drawers 3 and 2 to 270 and 240.
    int top = 0;
    for (int i = 0; i <= open; ++i) {
        Slide(FDrawerList[i], top);
        top += qRound(FDrawerList[i]->TitleHeight());
    }
    // Drawers below the open one pile up from the bottom, each on its own title height.
    int bottom = height();
    for (int i = FDrawerList.size() - 1; i > open; --i) {
        bottom -= qRound(FDrawerList[i]->TitleHeight());
        Slide(FDrawerList[i], bottom);
    }
    update();
}

void TVellDrawerGroup::Slide(TVellDrawerItem* item, int targetY)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(item->y());
    animation->setEndValue(targetY);
    // Seconds to milliseconds: 0.01 gives 10, and a value that rounds to 0 is raised to 1.
    animation->setDuration(qMax(1, qRound(FAniDuration * 1000)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, item](const QVariant& value) {
        item->move(0, value.toInt());
        SlideStep(item);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, item, animation] {
        SlideFinished(item, animation);
    });
    SetScrollBarsHidden(item, true);
    // Listed before start, so IsAnimating is already true at the first value change.
    FRunning.append(animation);
    animation->start();
}

void TVellDrawerGroup::SlideStep(TVellDrawerItem* item)
{
    const int index = FDrawerList.indexOf(item);
    if (index < 0)
        return;
    // Closed drawers already down to their title just move. The open one, and one still shrinking,
    // are stretched to meet the next drawer.
    if (item->height() <= item->TitleHeight() && index != OpenItemIndex())
        return;
    // At y 30 with the next drawer currently at 250, the height becomes 220; the last drawer
    // reaches to the bottom of the group.
    const int below = index + 1 < FDrawerList.size() ? FDrawerList[index + 1]->y() : height();
    item->resize(width(), qMax(qRound(item->TitleHeight()), below - item->y()));
}

void TVellDrawerGroup::SlideFinished(TVellDrawerItem* item, QVariantAnimation* animation)
{
    SetScrollBarsHidden(item, false);
    FRunning.removeAll(animation);
    // This runs inside the animation's own signal, so deletion waits for the event loop.
    animation->deleteLater();
    // Settle once every slide has ended, whatever order they end in.
    if (FRunning.isEmpty())
        UpdateItemsPosition();
}

void TVellDrawerGroup::FinishAnimations()
{
    // Works on a copy, because reaching the end emits finished and SlideFinished then removes the
    // entry from FRunning.
    const auto running = FRunning;
    for (const QPointer<QVariantAnimation>& animation : running) {
        if (animation && animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
}

void TVellDrawerGroup::SetScrollBarsHidden(TVellDrawerItem* item, bool hidden)
{
    auto* scroll = qobject_cast<QAbstractScrollArea*>(item->ContentTargetCtrl());
    if (!scroll)
        return;
    // Scroll bars would flicker while the box is squeezed and stretched.
    const Qt::ScrollBarPolicy policy = hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    scroll->setVerticalScrollBarPolicy(policy);
    scroll->setHorizontalScrollBarPolicy(policy);
}

void TVellDrawerGroup::UpdateItemsPosition()
{
    const int open = OpenItemIndex();
    if (open < 0) {
        StackAtTop();
        return;
    }
    int top = 0;
    for (int i = 0; i < open; ++i) {
        const int h = qRound(FDrawerList[i]->TitleHeight());
        FDrawerList[i]->setGeometry(0, top, width(), h);
        top += h;
    }
    int bottom = height();
    for (int i = FDrawerList.size() - 1; i > open; --i) {
        const int h = qRound(FDrawerList[i]->TitleHeight());
        bottom -= h;
        FDrawerList[i]->setGeometry(0, bottom, width(), h);
    }
    // The open drawer gets what the titles leave, 240 - 30 = 210 in the case above, but never less
    // than its own title in a group that is too low.
    const int openHeight = qMax(qRound(FDrawerList[open]->TitleHeight()), bottom - top);
    FDrawerList[open]->setGeometry(0, top, width(), openHeight);
}

void TVellDrawerGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During a slide the new size is picked up by the settling pass after the last animation.
    if (!IsAnimating())
        UpdateItemsPosition();
}

QImage TVellDrawerGroup::MakeScreenshotWithNotScenceScale()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the group's own background, so gaps stay transparent.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage TVellDrawerGroup::MakeScreenshotScaleSize(const QSize& size)
{
    return MakeScreenshotWithNotScenceScale().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
