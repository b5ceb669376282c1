#pragma once
// An accordion of drawers of which at most one is open. Opening one slides
// the drawers above it to the top and those below it to the bottom; the open
// one fills the space between.
#include "ui/controls/TVellDrawerItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

class TVellDrawerGroup : public QWidget {
public:
    static constexpr int AddedTitleHeight = 30;

    explicit TVellDrawerGroup(QWidget* parent = nullptr);

    // The group owns the drawers it adds and those it is given.
    TVellDrawerItem* AddItem(const QString& title, QWidget* content);
    void AddItem(TVellDrawerItem* item);
    const QList<TVellDrawerItem*>& Items() const { return FDrawerList; }

    void OnItemClick(QObject* sender);
    // Toggles the item and closes every other.
    void OpenItem(TVellDrawerItem* item);
    int OpenItemIndex() const;
    // An index outside the list closes every drawer.
    void SetOpenItemIndex(int index);
    void SetOnItemOpened(TNotifyEvent handler) { FAfterItemOpened = std::move(handler); }

    // Seconds.
    qreal AnimationDuration() const { return FAniDuration; }
    void SetAnimationDuration(qreal value) { FAniDuration = value; }
    bool IsAnimating() const { return !FRunning.isEmpty(); }
    // Jumps every running slide to its end, as if its time had passed.
    void FinishAnimations();

    // Places the drawers for the open one at once, without sliding.
    void UpdateItemsPosition();

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Adopt(TVellDrawerItem* item);
    void LayoutItems();
    void StackAtTop();
    void Slide(TVellDrawerItem* item, int targetY);
    void SlideStep(TVellDrawerItem* item);
    void SlideFinished(TVellDrawerItem* item, QVariantAnimation* animation);
    void SetScrollBarsHidden(TVellDrawerItem* item, bool hidden);

    QList<TVellDrawerItem*> FDrawerList;
    QList<QPointer<QVariantAnimation>> FRunning;
    qreal FAniDuration = 0.01;
    TNotifyEvent FAfterItemOpened;
};
