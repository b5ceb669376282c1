#include "ui/editor/UScrollViewWheel.h"
#include "ui/editor/UPageScrollViewEditing.h"

#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

bool TScrollViewWheel::Route(TVellPageWorker& worker, const QPointF& absolute, int wheelDelta, bool shift)
{
    auto* content = dynamic_cast<TVellScrollViewPanelContent*>(worker.ActiveGroup());
    auto* view = content ? dynamic_cast<TVellScrollView*>(content->ParentGroup()) : nullptr;
    const QPointF from = content ? content->ScrollPosition() : QPointF();
    if (!view || !view->WheelScroll(wheelDelta, shift, absolute))
        return false;
    // The view works out where the wheel takes it; the document makes the
    // move, refusing it while the project is held, and marks it.
    const QPointF to = content->ScrollPosition();
    content->SetScrollPosition(from);
    TVellAbstractDocument::SetScrollPosition(worker.CurrentPage(), *content, to);
    worker.ScrollViewEditing().RefreshScrollViewController();
    worker.RefreshSelectFrame();
    return true;
}
