// The main window's answers to its project manager: the canvas follows the
// open page, the caption every change, and the record shared with other
// instances the file the project is saved under.
#include "app/FormMain.h"

#include "base/options/UAppStatus.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/FrameProjectPanel.h"
#include "app/UMainManager.h"
#include "app/UMainPhonePreview.h"

#include <QFileInfo>

void TFrm_Main::DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode)
{
    auto* vellPage = dynamic_cast<TVellPage*>(page);
    switch (mode) {
    case TPageChangeMode::PmNone:
        LoadPageInWorker(vellPage);
        break;
    case TPageChangeMode::PmOnlySave:
        SaveWorkerPage();
        break;
    case TPageChangeMode::PmReload:
        if (FPageWorker && FPageWorker->CurrentPage())
            FPageWorker->Session().Reload();
        break;
    case TPageChangeMode::PmRemove:
        // The page left the tree: what the canvas holds must not reach it.
        if (FPageWorker && vellPage && vellPage == FPageWorker->CurrentPage()) {
            FPageWorker->Session().LoadPage(nullptr, false, false);
            ShowWorkArea(false);
        } else if (vellPage) {
            // Links into the removed page would lead nowhere: the open page
            // loses them now, as a step of its history.
            ClearLinksToPage(FPageWorker.get(), vellPage->ID());
        }
        break;
    case TPageChangeMode::PmRename:
        // The status bar names the open page by its path.
        FMainManager->UpdatePageStatusText(false, false);
        FMainManager->SelectionStatus().Update();
        break;
    }
    // Back and forward, and the panel's buttons, follow the open page.
    if (FProjectPanel && mode == TPageChangeMode::PmNone)
        FProjectPanel->OnPageChange(page);
}

// Saving over a file that another instance holds would overwrite its work:
// the new name is claimed first, in one step, or the save is refused.
bool TFrm_Main::DoProjectBeforeSaveAs(const QString& fileName)
{
    TMultiInstanceManager* instances = MultiInstanceManager();
    if (!instances || (FProjectManager && FProjectManager->FileName() == fileName))
        return true;
    if (!instances->ClaimProject(fileName)) {
        TAlert::Ok(QString(MessageText(TVellMessageID::msgProjectIsOpenedError))
                       .replace("%s", QFileInfo(fileName).fileName()));
        return false;
    }
    FSaveAsClaim = fileName;
    return true;
}

// Also told after a save under a new name that failed: the project then
// still has its old name, and the claim of the new one is dropped after.
void TFrm_Main::DoProjectAfterSaveAs(const QString& oldFileName)
{
    const QString current = FProjectManager ? FProjectManager->FileName() : QString();
    if (!current.isEmpty() && current != FClaimedFile) {
        if (TMultiInstanceManager* instances = MultiInstanceManager())
            instances->ClaimProject(current);
        if (!oldFileName.isEmpty() && oldFileName != current)
            ReleaseClaim(oldFileName);
        FClaimedFile = current;
        StoreOpenProjectFilename(current);
    }
    UpdateCaption();
}

void TFrm_Main::DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) {}

void TFrm_Main::DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent) {}

void TFrm_Main::DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType)
{
    if (saveEvent == TProjectSaveEvent::evtBeforeSave) {
        // The file keeps a picture of the open page as it is now, not as it
        // was when the tree last asked for one, and never a stored picture
        // that can no longer be read.
        DoProjectBuildPageThumbEvent();
        SaveWorkerPage();
        if (FPageWorker)
            FPageWorker->Snapshot().MendPageThumb();
    }
    if (saveEvent == TProjectSaveEvent::evtAfterSave)
        UpdateCaption();
}

void TFrm_Main::DoProjectBuildPageThumbEvent()
{
    if (FPageWorker && !FPageWorker->GetIsPreview())
        FPageWorker->Snapshot().RefreshPageThumb();
}

void TFrm_Main::DoProjectModifiedChangeEvent()
{
    UpdateCaption();
    if (FPhonePreview)
        FPhonePreview->ProjectModifiedChanged();
}

// The manager tells this as it starts a new project in itself; the window
// only empties the canvas, since freeing the manager here would free it
// under its own call.
void TFrm_Main::DoProjectCloseEvent()
{
    DoProjectClearCurrentPageEvent();
}

void TFrm_Main::DoProjectReloadEvent(TProjectReloadEvent reloadEvent)
{
    // The page was written back just before. The content is read again from
    // the file, so the histories of what the canvas held go with the old
    // canvas; the reopened tree opens the page in a new one.
    if (reloadEvent == TProjectReloadEvent::evtBeforeReload) {
        // Nothing may open or close the project while it is read again.
        AppStatusManager()->SetAppStatus(TVellAppStatus::asSuspend);
        if (FPageWorker) {
            const TVellProjectParams params = FPageWorker->ProjectParams();
            CreatePageWorker(params, true);
        }
    }
    // The reopened tree is a new panel: it gets the page actions again.
    if (reloadEvent == TProjectReloadEvent::evtAfterReload) {
        AppStatusManager()->RestoreAppStatus(TVellAppStatus::asSuspend);
        AttachPageActionsToTree();
        UpdateCaption();
        if (FPhonePreview)
            FPhonePreview->ProjectReloaded();
    }
}

void TFrm_Main::DoProjectClearCurrentPageEvent()
{
    if (!FPageWorker)
        return;
    FPageWorker->Session().LoadPage(nullptr, false, false);
    ShowWorkArea(false);
}

void TFrm_Main::DoProjectCreateImagePageEvent(TVellAbstractPage*, const QString&) {}

void TFrm_Main::DoPageSelectedChange(const TVellNodeList& pages)
{
    if (FProjectPanel)
        FProjectPanel->OnPageSelectedChange(pages);
}
