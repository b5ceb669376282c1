// The page worker while a scroll view's content is edited: the content is
// one panel larger than the view, and scroll bars over the view move the
// panel so that any part of it can be reached and edited.
#include "ui/editor/UPageScrollViewEditing.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UScrollViewController.h"
#include "ui/editor/UVellEditGroupMaskLayer.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <cmath>

namespace {

IScrollViewEditContent* ScrollableEditContent(TVellGroup* active, TVellGroup* root)
{
    if (!active || active == root || !active->IsEditing())
        return nullptr;
    auto* content = dynamic_cast<IScrollViewEditContent*>(active);
    return content && content->IsSupportUsesScrollWhenEdit() ? content : nullptr;
}

} // namespace

void TPageScrollViewEditing::RefreshScrollViewController()
{
    IScrollViewEditContent* content = ScrollableEditContent(FW.FSelection.ActiveGroup(), FW.FRootGroup);
    FIsEditingScrollBox = content != nullptr;
    if (!content) {
        if (FScrolViewController)
            FScrolViewController->SetVisible(false);
        return;
    }
    if (!FScrolViewController) {
        FScrolViewController = &FW.Add<TScrollViewController>();
        FScrolViewController->OnScroll = [this](TScrollViewController*, float h, float v, float, float) {
            ScrollViewContentScrolled(h, v);
        };
        FScrolViewController->OnScrollStart = [this](TScrollViewController*, float h, float v) {
            FScrollViewControllerBeforeValue = QPointF(h, v);
            FScrollContentSizeCommand = nullptr;
            FScrollContentSizeStart = FW.FSelection.ActiveGroup()->BoundsRect();
        };
        FScrolViewController->OnContentSizeChange = [this](TScrollViewController*, const QSizeF& size) {
            ScrollViewContentSized(size);
        };
    }
    TScrollViewController& controller = *FScrolViewController;
    // Just above the mask, so that the bars stay bright over the dimming.
    const int maskIndex = FW.FEditGroupMaskLayer ? FW.IndexOf(FW.FEditGroupMaskLayer) : FW.IndexOf(FW.FContent);
    controller.SetIndex(maskIndex + 1);
    controller.SetProjectPlatform(FW.GetPageDocumentPlatform());
    controller.SetIsShowHScrollBar(content->CanHoriScroll());
    controller.SetIsShowVScrollBar(content->CanVertScroll());
    controller.SetBoundRect(FW.AbsoluteToLocal(content->ViewAbsoluteRect()).adjusted(1, 1, -1, -1));
    controller.SetContentSize(QSizeF(FW.FSelection.ActiveGroup()->Width(), FW.FSelection.ActiveGroup()->Height()));
    controller.SetScaleValue(FW.FScaleValue);
    const QPointF stored = content->ScrollPosition();
    controller.SetHScrollValue(float(stored.x()));
    controller.SetVScrollValue(float(stored.y()));
    controller.SetVisible(true);
    // A stored position out of the content's range is brought back into it.
    const QPointF kept(controller.HScrollValue(), controller.VScrollValue());
    if (kept != stored)
        content->SetScrollPosition(kept);
}

void TPageScrollViewEditing::ScrollViewContentScrolled(float h, float v)
{
    IScrollViewEditContent* content = ScrollableEditContent(FW.FSelection.ActiveGroup(), FW.FRootGroup);
    if (!content)
        return;
    // A scroll view's position is kept out of the history.
    TVellAbstractDocument::SetScrollPosition(FW.FCurrentPage, *content, QPointF(std::round(h), std::round(v)));
    FW.updateAssistToolbar();
    FW.RefreshSelectFrame();
}

void TPageScrollViewEditing::ScrollViewContentSized(const QSizeF& size)
{
    IScrollViewEditContent* content = ScrollableEditContent(FW.FSelection.ActiveGroup(), FW.FRootGroup);
    if (!content || !FScrolViewController)
        return;
    FW.FSelection.ActiveGroup()->SetSize(QSizeF(std::round(size.width()), std::round(size.height())));
    // A smaller content must not leave a gap at the view's right or bottom:
    // the controller keeps the values in range, the panel follows them.
    FScrolViewController->SetContentSize(FW.FSelection.ActiveGroup()->Size());
    const QPointF kept(FScrolViewController->HScrollValue(), FScrolViewController->VScrollValue());
    if (kept != content->ScrollPosition())
        content->SetScrollPosition(kept);
    RecordScrollContentSize();
    FW.RefreshSelectFrame();
}

void TPageScrollViewEditing::RecordScrollContentSize()
{
    const QRectF now = FW.FSelection.ActiveGroup()->BoundsRect();
    const QRectF& was = FScrollContentSizeStart;
    auto command = std::make_unique<TPropertyCmd>();
    command->AddPropValue(FW.FSelection.ActiveGroup(), QStringLiteral("X"), float(was.x()), float(now.x()), false, true);
    command->AddPropValue(FW.FSelection.ActiveGroup(), QStringLiteral("Y"), float(was.y()), float(now.y()), false, true);
    command->AddPropValue(FW.FSelection.ActiveGroup(), QStringLiteral("Width"), float(was.width()), float(now.width()), false, true);
    command->AddPropValue(FW.FSelection.ActiveGroup(), QStringLiteral("Height"), float(was.height()), float(now.height()), false,
                          true);
    const TCommandBase* made = command.get();
    std::unique_ptr<TCommandBase> step = std::move(command);
    if (FScrollContentSizeCommand) {
        if (FW.RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged, FScrollContentSizeCommand)) {
            FScrollContentSizeCommand = made;
            return;
        }
        // The run cannot be extended (the page was saved in between): the
        // size change starts a step of its own.
        FScrollContentSizeCommand = nullptr;
        RecordScrollContentSize();
        return;
    }
    FW.RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
    FScrollContentSizeCommand = FW.FUndoManager.LastCommand() == made ? made : nullptr;
}
