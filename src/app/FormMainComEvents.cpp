// What the canvas's components tell the window. Hovering a link flag points
// at the link's targets; a command parameter changed on a component reaches
// the interactions aimed at it; a created component gets these events and
// registers its page links with their target pages, so a page knows which
// components lead to it; a deleted one takes its page links and the
// interactions aimed at it along.
//
// A page link fired reaches run mode's controller through the page's own
// event, without the window.
#include "app/FormMain.h"
#include "ui/editor/UPageComponentEdits.h"
#include "app/UMainRunMode.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UVellPropStateManager.h"

void TFrm_Main::BindRootGroupEvents()
{
    if (FPageWorker && FPageWorker->RootGroup())
        BindGroupEvents(*FPageWorker->RootGroup());
}

// Every group of the page reports to the window, not only the root: groups
// read from a page and groups being edited delete their own children.
void TFrm_Main::BindGroupEvents(TVellGroup& group)
{
    group.OnComCreated = [this](TVellGroup*, TVellComponent* com, bool isIncludeChildren) {
        ComCreated(com, isIncludeChildren);
    };
    group.OnBeforeDeleteCom = [this](TVellComponent* com, bool isUpdateInteraction) {
        BeforeDeleteCom(com, isUpdateInteraction);
    };
    group.OnBeforeDeleteSelComs = [this](const QList<TVellComponent*>& coms) { BeforeDeleteSelComs(coms); };
}

void TFrm_Main::BindComEvents(TVellComponent* com, bool isIncludeChildren)
{
    if (!com)
        return;
    com->OnComLinkEnter = [this](TVellComponent* sender, const TTriggerRecord& trigger) {
        ComLinkEnter(sender, trigger);
    };
    com->OnComLinkLeave = [this](TVellComponent*, const TTriggerRecord&) {
        if (TVellLinkDragManager* links = LinkDragManager())
            links->HideLinkTargetIndicator();
    };
    com->OnInteractiveParamChanged = [this](TVellComponent* sender, const QString& cmdName, const QString& paramName,
                                            const QVariant& value) {
        if (FPageWorker)
            FPageWorker->ComEdits().UpdateComInteractiveCmdParam(sender, cmdName, paramName, value);
    };
    com->OnRemarkMouseDownDispatch = [](TVellComponent*, Fmx::TMouseButton) {};
    TVellGroup* group = AsVellGroup(com);
    if (!group)
        return;
    BindGroupEvents(*group);
    if (isIncludeChildren)
        for (TVellComponent* child : group->Items())
            BindComEvents(child, true);
}

void TFrm_Main::ComLinkEnter(TVellComponent* com, const TTriggerRecord& trigger)
{
    // In run mode a link is followed, not pointed at or dragged.
    TVellLinkDragManager* links = LinkDragManager();
    if (!links || (FPageWorker && FPageWorker->GetIsPreview()))
        return;
    links->SetPageWorker(FPageWorker.get());
    links->SetProjectManager(FProjectManager.get());
    // The arrows start at the project tree and end on the canvas: both have
    // to be on screen.
    if (FCurrentFuncPanelType == TFuncPanelType::fpProject && AppOption()->IsRightPanelVisible)
        links->ShowLinkTargetIndicator(com, trigger, true, true);
}

void TFrm_Main::ComCreated(TVellComponent* com, bool isIncludeChildren)
{
    BindComEvents(com, isIncludeChildren);
    // A page shown in run mode is not edited: its links stay as they are,
    // dangling ones too (following one tells the user instead).
    if (FPageWorker && FPageWorker->GetIsPreview())
        return;
    if (isIncludeChildren)
        UpdateLinkSourcesOfTree(com, true);
    else if (FPageWorker)
        UpdateComLinkSources(FProjectManager.get(), FPageWorker->CurrentPage(), com, true);
}

void TFrm_Main::BeforeDeleteCom(TVellComponent* com, bool isUpdateInteraction)
{
    // While the page is emptied (another page loads, the project closes)
    // the components go from the canvas only, not from the project.
    if (!com || !isUpdateInteraction || !FPageWorker ||
        FPageWorker->Status() == TPageWorkerStatus::WsClearingPage ||
        FPageWorker->Status() == TPageWorkerStatus::WsDestroy)
        return;
    FPageWorker->ComEdits().RemoveComInteractive(com);
    UpdateLinkSourcesOfTree(com, false);
}

void TFrm_Main::BeforeDeleteSelComs(const QList<TVellComponent*>& coms)
{
    for (TVellComponent* com : coms)
        BeforeDeleteCom(com, true);
    if (FPropWindow)
        FPropWindow->StateManager().Close();
}

// A group's children carry page links of their own; a group that goes takes
// them along, and one that comes back brings them again.
void TFrm_Main::UpdateLinkSourcesOfTree(TVellComponent* com, bool add)
{
    if (!com || !FPageWorker)
        return;
    TVellPage* page = FPageWorker->CurrentPage();
    UpdateComLinkSources(FProjectManager.get(), page, com, add);
    if (TVellGroup* group = AsVellGroup(com)) {
        QList<TVellComponent*> inner;
        group->GetAllChildComs(inner);
        for (TVellComponent* child : inner)
            UpdateComLinkSources(FProjectManager.get(), page, child, add);
    }
}
