/*
 * Moves group editing one level in or out: entering needs exactly one selected component that is
 * itself a group, and leaving acts only while the selection is inside a group.
 */
#include "ui/editor/UMain.h"

#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"

void TMain::Edit_EnterGroup()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    const QList<TVellComponent*>& selection = FPageWorker->ActiveGroup()->SelItems();
    if (selection.size() != 1)
        return;
    if (auto* group = dynamic_cast<TVellGroup*>(selection.first()))
        FPageWorker->EditGroup(group, true, nullptr);
}

void TMain::Edit_LeaveGroup()
{
    if (FPageWorker && FPageWorker->Selection().IsInsideGroup())
        FPageWorker->EndEditGroup(FPageWorker->ActiveGroup(), true, false);
}
