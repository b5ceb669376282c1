/*
 * Passes changes in a document's nodes on to the project's event receiver and panels, and
 * accompanies the upgrade of an older document with a backup, a notice and log lines. Both classes
 * reach everything through the project manager given to them. That host, its events, its panels
 * and its alert object may each be null, so they are tested at the point of use and a missing one
 * just drops that notification.
 */
#include "model/document/UProjectDocumentNotify.h"

#include "base/core/Logger.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellTypes.h"

namespace {

// The lock holder is compared by the member number, as the team service
// hands it out; a user who is not logged in has number 0.
bool IsLockHeldByCurrentUser(const TVellAbstractNode& node)
{
    // An ID of "42" matches a lock whose UserID is 42. Text that is not a number clears ok, and
    // the comparison is then made with 0.
    bool ok = false;
    const int currentUser = TVellNodeEnvironment::CurrentUser().ID.toInt(&ok);
    return node.LockEidtorInfo().UserID == (ok ? currentUser : 0);
}

} // namespace

TDocumentNotify::TDocumentNotify(IProjectEventHost* projectManager) : FProjectManager(projectManager) {}

// Null both without a host and when the host has no event receiver, so callers need only one test.
IProjectEvents* TDocumentNotify::Events() const
{
    if (!FProjectManager)
        return nullptr;
    return FProjectManager->Events();
}

void TDocumentNotify::NotfiyAddNode(TVellAbstractNode* node)
{
    if (IProjectEvents* events = Events(); events && node)
        events->DoProjectPageEvent(node, TVellPageEvent::evtAddPage);
}

void TDocumentNotify::NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify)
{
    if (IProjectEvents* events = Events(); events && node)
        events->DoProjectPageEvent(node, TVellPageEvent::evtRemovePage);
}

void TDocumentNotify::NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify)
{
    if (IProjectEvents* events = Events(); events && node)
        events->DoProjectPageEvent(node, TVellPageEvent::evtMoveToTrash);
}

void TDocumentNotify::NotifyModifiedChange(TVellAbstractNode* node)
{
    if (!FProjectManager || !node)
        return;
    // The host is told whichever way the modified flag went; the masters list below is refreshed
    // only while the master counts as modified, not when the flag is cleared.
    FProjectManager->SetPageItemModifiedChange(node);
    // A master was edited: the list shows its new look.
    if (node->NodeDataType() == TNodeDataType::ndtMasterModuleData && node->IsModified()) {
        if (IMasterDisplay* masters = FProjectManager->Masters())
            masters->RefreshMasters();
    }
}

void TDocumentNotify::NotifyTitleChange(TVellAbstractNode* node)
{
    if (!FProjectManager || !node)
        return;
    if (IProjectDisplay* display = FProjectManager->Display())
        display->UpdatePageItemTitle(node);
    // The title in the page tree is updated for any node, but the rename event carries a
    // TVellPage, so other kinds of node stop here.
    if (auto* page = dynamic_cast<TVellPage*>(node)) {
        if (IProjectEvents* events = Events())
            events->DoProjectPageChangeEvent(page, TPageChangeMode::PmRename);
    }
}

void TDocumentNotify::NotifyNodeLockChange(TVellAbstractNode* node)
{
    // Outside a team project a lock change is ignored altogether, both in the tree and for the
    // open page.
    if (!FProjectManager || !node || CurrentProjectType() != TVellProjectType::ptTeamProject)
        return;
    IProjectDisplay* display = FProjectManager->Display();
    if (!display)
        return;
    display->UpdateItemLockInfo(node);
    const TVellPage* openPage = display->GetCurrentOpenPage();
    // The message concerns the open page alone. With page A open, a lock change on B updates B's
    // item in the tree and sends nothing. IDs are compared, not pointers, so another node object
    // with the same ID also counts. The message carries true when the current user holds the lock.
    if (openPage && openPage->ID() == node->ID())
        Rtl::TMessageManager::DefaultManager().SendMessage(this, TVellPageLockedMessage(IsLockHeldByCurrentUser(*node)));
}

void TDocumentNotify::NotifyTrashChange()
{
    if (!FProjectManager)
        return;
    if (ITrashDisplay* trash = FProjectManager->TrashDisplay())
        trash->RefreshTrash();
}

TDocumentUpdateNotify::TDocumentUpdateNotify(IProjectEventHost* projectManager) : FProjectManager(projectManager) {}

// The upgrade rewrites the user's file at the end of the open; the backup
// keeps the file as the older program wrote it.
void TDocumentUpdateNotify::PrepareUpdate(bool IsMajorVersion)
{
    if (!FProjectManager)
        return;
    // The copy has to be made while the file is still in its old format, so it comes before
    // everything else here.
    if (FProjectManager->IsUseBackup())
        FProjectManager->ForceConvertBackup(FProjectManager->FileName());
    // Stopped whether or not backups are in use, and none of the methods in this class starts it
    // again.
    FProjectManager->SetBackupTimerEnabled(false);
    if (IsMajorVersion) {
        if (IProjectAlert* alert = FProjectManager->PromptAlert())
            alert->ShowProjectConvertAlert(FProjectManager->FileName());
    }
}

void TDocumentUpdateNotify::StartUpdate()
{
    // Logged ahead of the host test, so the log shows the start of an upgrade even when there is
    // nobody to notify.
    TLogger::GetInstance()->Info(QStringLiteral("open project update document source."));
    if (!FProjectManager)
        return;
    if (IProjectAlert* alert = FProjectManager->PromptAlert())
        alert->ShowOpenPropInfo(MessageText(TVellMessageID::msgProjectUpdatingFileVersion));
}

// Only logs: the notice put up by StartUpdate is not hidden here, so that is left to a call of
// HideOpenPropInfo.
void TDocumentUpdateNotify::EndUpdate()
{
    TLogger::GetInstance()->Info(QStringLiteral("open project end update document source."));
}

// Progress is dropped. Passing it on to ShowOpenProgressPropInfo would raise with the desktop
// alert object and so break off the upgrade.
void TDocumentUpdateNotify::ProgressUpdate(TDocumentUpdateEventType AEventType, int APrecent) {}
