#include "ui/editor/UScrollViewWheel.h"

#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UVellPageWorker.h"

bool TScrollViewWheel::Route(TVellPageWorker& worker, const QPointF& absolute, int wheelDelta, bool shift)
{
    auto* content = dynamic_cast<TVellScrollViewPanelContent*>(worker.ActiveGroup());
    auto* view = content ? dynamic_cast<TVellScrollView*>(content->ParentGroup()) : nullptr;
    if (!view || !view->WheelScroll(wheelDelta, shift, absolute))
        return false;
    worker.NoteUnrecordedChange();
    worker.RefreshScrollViewController();
    worker.RefreshSelectFrame();
    return true;
}
