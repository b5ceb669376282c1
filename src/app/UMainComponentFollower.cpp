#include "app/UMainComponentFollower.h"

#include "app/UMainDocumentHost.h"
#include "app/UMainPanelHost.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UVellPropStateManager.h"

void TMainComponentFollower::AttachWorker(TVellPageWorker* worker)
{
    FWorker = worker;
    if (!worker) {
        FCreated.Reset();
        FDeleting.Reset();
        FDeletingSelection.Reset();
        FParamChanged.Reset();
        return;
    }
    TPageEvents& events = worker->Events();
    FCreated = events.ComCreated.Subscribe([this](TVellComponent* com, bool withChildren) {
        ComCreated(com, withChildren);
    });
    FDeleting = events.BeforeDeleteCom.Subscribe([this](TVellComponent* com, bool updateInteractions) {
        BeforeDeleteCom(com, updateInteractions);
    });
    FDeletingSelection = events.BeforeDeleteSelComs.Subscribe(
        [this](const QList<TVellComponent*>& coms) { BeforeDeleteSelComs(coms); });
    FParamChanged = events.InteractionParamChanged.Subscribe(
        [this](TVellComponent* com, const QString& cmdName, const QString& paramName, const QVariant& value) {
            if (FWorker)
                FWorker->ComEdits().UpdateComInteractiveCmdParam(com, cmdName, paramName, value);
        });
}

void TMainComponentFollower::ComCreated(TVellComponent* com, bool withChildren)
{
    // A page shown in run mode is not edited: its links stay as they are,
    // dangling ones too (following one tells the user instead).
    if (!FWorker || FWorker->GetIsPreview())
        return;
    if (withChildren)
        UpdateLinkSourcesOfTree(com, true);
    else
        UpdateComLinkSources(FDocument.ProjectManager(), FWorker->CurrentPage(), com, true);
}

void TMainComponentFollower::BeforeDeleteCom(TVellComponent* com, bool updateInteractions)
{
    // While the page is emptied (another page loads, the project closes)
    // the components go from the canvas only, not from the project.
    if (!com || !updateInteractions || !FWorker || FWorker->Status() == TPageWorkerStatus::WsClearingPage ||
        FWorker->Status() == TPageWorkerStatus::WsDestroy)
        return;
    FWorker->ComEdits().RemoveComInteractive(com);
    UpdateLinkSourcesOfTree(com, false);
}

void TMainComponentFollower::BeforeDeleteSelComs(const QList<TVellComponent*>& coms)
{
    for (TVellComponent* com : coms)
        BeforeDeleteCom(com, true);
    if (TVellPropPanelContainer* props = FPanels.PropWindow())
        props->StateManager().Close();
}

// A group's children carry page links of their own; a group that goes takes
// them along, and one that comes back brings them again.
void TMainComponentFollower::UpdateLinkSourcesOfTree(TVellComponent* com, bool add)
{
    if (!com || !FWorker)
        return;
    TVellPage* page = FWorker->CurrentPage();
    UpdateComLinkSources(FDocument.ProjectManager(), page, com, add);
    if (TVellGroup* group = AsVellGroup(com)) {
        QList<TVellComponent*> inner;
        group->GetAllChildComs(inner);
        for (TVellComponent* child : inner)
            UpdateComLinkSources(FDocument.ProjectManager(), page, child, add);
    }
}
