#pragma once
// The canvas while a scroll view's content is edited: the content is one
// panel larger than the view, and scroll bars over the view move the panel
// so that any part of it can be reached and edited. The worker owns it.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class TCommandBase;
class TScrollViewController;
class TVellPageWorker;

class TPageScrollViewEditing {
public:
    explicit TPageScrollViewEditing(TVellPageWorker& worker) : FW(worker) {}

    // Scroll bars over a scroll view's content while that content is the
    // edited group and lets itself be scrolled; hidden otherwise.
    void RefreshScrollViewController();
    // Null until such content was first edited.
    TScrollViewController* ScrollViewController() const { return FScrolViewController; }
    bool IsEditingScrollBox() const { return FIsEditingScrollBox; }
    // The scroll values when the last gesture on the bars started.
    QPointF ScrollViewControllerBeforeValue() const { return FScrollViewControllerBeforeValue; }

private:
    void ScrollViewContentScrolled(float h, float v);
    void ScrollViewContentSized(const QSizeF& size);
    // One grip drag is one step: each size replaces the step of its drag.
    void RecordScrollContentSize();
    const TCommandBase* FScrollContentSizeCommand = nullptr;
    QRectF FScrollContentSizeStart;
    TVellPageWorker& FW;
    TScrollViewController* FScrolViewController = nullptr;
    bool FIsEditingScrollBox = false;
    QPointF FScrollViewControllerBeforeValue;
};
