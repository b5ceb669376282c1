/*
 * Forwards each document-tree notification to one registered listener, or drops it. Ordinary
 * notifications go through a shared gate that gives no target while updates are suspended, whereas
 * removals and moves to the trash test the force flag themselves. Nothing is queued, so a change
 * dropped during suspension is not replayed later.
 */
#include "model/document/UVellDocumentNotify.h"

TVellDocumentNotifyAdapter::TVellDocumentNotifyAdapter(std::function<bool()> canUpdate)
    : FCanUpdate(std::move(canUpdate))
{
}

// Null stands for both "suspended" and "no listener", so callers need one test. FCanUpdate must
// hold a callable: an empty std::function throws when invoked.
IDocumentNotify* TVellDocumentNotifyAdapter::Target() const
{
    return FCanUpdate() ? FDocumentNotify : nullptr;
}

void TVellDocumentNotifyAdapter::NotfiyAddNode(TVellAbstractNode* node)
{
    if (IDocumentNotify* target = Target())
        target->NotfiyAddNode(node);
}

void TVellDocumentNotifyAdapter::NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify)
{
    // Target() would return null while suspended and lose a forced removal, so the listener is
    // tested directly here.
    if (FDocumentNotify && (isForceNotify || FCanUpdate()))
        FDocumentNotify->NotifyRemoveNode(node, true);
}

void TVellDocumentNotifyAdapter::NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify)
{
    if (FDocumentNotify && (isForceNotify || FCanUpdate()))
        FDocumentNotify->NotifyMoveToTrashNode(node, true);
}

void TVellDocumentNotifyAdapter::NotifyModifiedChange(TVellAbstractNode* node)
{
    if (IDocumentNotify* target = Target())
        target->NotifyModifiedChange(node);
}

void TVellDocumentNotifyAdapter::NotifyTitleChange(TVellAbstractNode* node)
{
    if (IDocumentNotify* target = Target())
        target->NotifyTitleChange(node);
}

void TVellDocumentNotifyAdapter::NotifyNodeLockChange(TVellAbstractNode* node)
{
    if (IDocumentNotify* target = Target())
        target->NotifyNodeLockChange(node);
}

void TVellDocumentNotifyAdapter::NotifyTrashChange()
{
    if (IDocumentNotify* target = Target())
        target->NotifyTrashChange();
}
