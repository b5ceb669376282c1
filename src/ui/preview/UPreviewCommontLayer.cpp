/*
 * Moves markup components between the page's root group and this layer by handing over their
 * ownership, and lists the ones it holds in FComList. Components have to be given back with
 * RemoveCom before the next AppendCom for a page, which starts by emptying the list.
 */
#include "ui/preview/UPreviewCommontLayer.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

TPreviewCommontLayer::TPreviewCommontLayer()
{
    SetHitTest(false);
    SetClipChildren(false);
}

TPreviewCommontLayer::~TPreviewCommontLayer()
{
    // Components not given back die with the layer; lifting already took
    // them out of their page's items, so nothing lists them any more.
    FComList.clear();
}

void TPreviewCommontLayer::AppendCom(TVellComponent& com)
{
    Fmx::TControl* parent = com.Parent();
    if (!parent)
        return;
    std::unique_ptr<Fmx::TControl> owned = parent->RemoveObject(&com);
    if (!owned)
        return;
    com.SetHitTest(false);
    AddObject(std::move(owned));
    FComList << &com;
}

void TPreviewCommontLayer::AppendCom(TVellPageWorker& worker)
{
    Refresh();
    TVellRootGroup* root = worker.RootGroup();
    if (!root)
        return;
    // A copy, because each AppendCom below takes a component out of the root's own items.
    const QList<TVellComponent*> items = root->Items();
    for (TVellComponent* com : items)
        if (com->IsCommentCom()) {
            com->SetVisible(true);
            AppendCom(*com);
        }
}

void TPreviewCommontLayer::RemoveCom(TVellComponent& com, TVellGroup& group)
{
    std::unique_ptr<Fmx::TControl> owned = RemoveObject(&com);
    if (!owned)
        return;
    // The same object goes from a TControl pointer to a TVellComponent pointer; without the
    // release two owners would delete it.
    owned.release();
    group.InsertItem(int(group.Items().size()), std::unique_ptr<TVellComponent>(&com));
}

void TPreviewCommontLayer::RemoveCom(TVellPageWorker& worker)
{
    TVellRootGroup* root = worker.RootGroup();
    if (root)
        for (TVellComponent* com : FComList)
            RemoveCom(*com, *root);
    // Emptied only after the loop, which walks this very list.
    Refresh();
}

