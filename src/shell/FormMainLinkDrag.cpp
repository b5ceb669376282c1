// Link dragging from the selected component's link points: the window makes
// the manager with its first canvas, hooks the buttons of each new single
// selection and turns a finished drag into one undoable change: a page
// target through the component's "LinkContent" property, an interaction
// target as one interaction step.
#include "shell/FormMain.h"

#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UMessageID.h"
#include "components/UVellComponent.h"
#include "components/UVellRootGroup.h"
#include "editor/FormSetLinkPrompt.h"
#include "editor/UVellLinkDragManager.h"
#include "editor/UVellPageWorker.h"
#include "interactions/UVellInteractiveEntries.h"
#include "panels/UVellOutlineLinkDrag.h"
#include "panels/UVellOutlineView.h"
#include "panels/UVellProjectTree.h"
#include "panels/UVellProjectTreeLinkDrag.h"
#include "interactions/UVellLinksData.h"
#include "panels/props/FrameInteractivePanel.h"
#include "panels/props/ULinkListDragButton.h"
#include "panels/props/UInteractiveTargetComSelector.h"
#include "panels/props/UPageLinkPanel.h"
#include "panels/props/UVellPropPanelContainer.h"

void TFrm_Main::CreateLinkDragManager()
{
    if (!FLinkDragManager) {
        FLinkDragManager = std::make_unique<TVellLinkDragManager>(this);
        FLinkDragManager->OnLinkPropertyChange = [this](const QList<TVellComponent*>& coms, const QString& propName,
                                                        const QVariant& value, int, bool, TVellComState*,
                                                        IUndoValue* undoValue, bool isUpdateSelection) {
            if (!FPageWorker)
                return;
            // The drag already changed the live links; a refused edit (a
            // locked page) puts them back, so nothing changes unrecorded.
            if (!FPageWorker->AssignComPropValue(coms, propName, value, undoValue, isUpdateSelection)) {
                for (int i = 0; undoValue && i < coms.size() && i < undoValue->GetValues().size(); ++i)
                    coms.at(i)->SetLinkContent(undoValue->GetValues().at(i).toString());
                return;
            }
            if (FPropWindow)
                FPropWindow->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
            UpdateCaption();
        };
        FLinkDragManager->OnInteractiveTargetSelect = [this](TVellLinkDragManager*, TVellComponent* source,
                                                             TInteractiveEntry* entry, const QString& targetID,
                                                             const QString& paramName, const QVariant& value) {
            CompleteInteractiveTarget(source, entry, targetID, paramName, value);
        };
        FLinkDragManager->OnShowNoTargetPrompt = [this](TVellLinkDragManager*, TVellLinkDragType type) {
            ShowNoLinkTargetPrompt(int(type));
        };
    }
    FLinkDragManager->SetPageWorker(FPageWorker.get());
    FPageWorker->OnLinkDragButtonbarsCreated = [this](TVellPageWorker*) { HookLinkDragButtons(); };
    // Arrows into a page that is going away would point at nothing.
    FPageWorker->OnBeforePageLoad = [this](TVellPageWorker*, TVellPage*) {
        if (FLinkDragManager)
            FLinkDragManager->HideLinkTargetIndicator();
    };
}

void TFrm_Main::HookLinkDragButtons()
{
    TVellComponent* com = SingleSelectedCom();
    if (!FLinkDragManager || !com)
        return;
    AttachLinkDragPanels();
    FLinkDragManager->HookButtonBar(com, FPageWorker->LinkDragButtonbarList());
}

// The project, canvas and panels a drag may end on, as they are now.
void TFrm_Main::AttachLinkDragPanels()
{
    FLinkDragManager->SetProjectManager(FProjectManager.get());
    FLinkDragManager->SetPageWorker(FPageWorker.get());
    auto* tree = FProjectManager ? dynamic_cast<TVellProjectTree*>(FProjectManager->Display()) : nullptr;
    if (!tree)
        FLinkDragTree.reset();
    else if (!FLinkDragTree || FLinkDragTree->TreeControl() != tree)
        FLinkDragTree = std::make_unique<TVellProjectTreeLinkDrag>(tree);
    FLinkDragManager->SetPageTree(FLinkDragTree.get());
    if (FOutline && (!FLinkDragOutline || FLinkDragOutline->OutlineControl() != FOutline))
        FLinkDragOutline = std::make_unique<TVellOutlineLinkDrag>(FOutline);
    FLinkDragManager->SetOutline(FLinkDragOutline.get());
    FLinkDragManager->SetProjectPanelVisible(AppOption()->IsLeftPanelVisible);
}

// The list is filled anew with each selection, so its handles are hooked
// after every load. A handle finds its component and link at the press:
// the one the list shows then, never one remembered from an older fill.
void TFrm_Main::HookLinkListDragButtons()
{
    if (!FLinkDragManager || !FPropWindow)
        return;
    auto linkOf = [this](const TLinkListDragButton& handle, TVellComponent*& com, TVellLink*& link,
                         TInteractiveEntry*& entry) {
        com = FPropWindow ? FPropWindow->PageLinkPanel()->CurrentCom() : nullptr;
        auto* links = com ? dynamic_cast<TVellLinks*>(com->Links()) : nullptr;
        auto* entries = com ? dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries()) : nullptr;
        link = links ? links->Link(handle.LinkIndex()) : nullptr;
        entry = entries ? entries->Entry(handle.LinkIndex()) : nullptr;
    };
    for (TLinkListDragButton* handle : FPropWindow->LinkDragBtnItems()) {
        handle->OnDragMouseDown = [this, linkOf](TLinkListDragButton* sender, Qt::MouseButton mouseButton,
                                                 Qt::KeyboardModifiers, QPoint) {
            TVellComponent* com = nullptr;
            TVellLink* link = nullptr;
            TInteractiveEntry* entry = nullptr;
            linkOf(*sender, com, link, entry);
            if (!FLinkDragManager || !FPageWorker || !com || mouseButton != Qt::LeftButton)
                return false;
            AttachLinkDragPanels();
            return FLinkDragManager->StartDragFromWidget(sender, com, link, entry, sender->IsDragToPageAllowed(),
                                                         sender->IsDragToComAllowed(), mouseButton);
        };
        handle->OnDragMouseEnter = [this, linkOf](TLinkListDragButton* sender) {
            TVellComponent* com = nullptr;
            TVellLink* link = nullptr;
            TInteractiveEntry* entry = nullptr;
            linkOf(*sender, com, link, entry);
            if (!FLinkDragManager || !FPageWorker || !com)
                return;
            AttachLinkDragPanels();
            FLinkDragManager->PointOutTargets(com, link, entry, sender->IsDragToPageAllowed(),
                                              sender->IsDragToComAllowed());
        };
        handle->OnDragMouseLeave = [this](TLinkListDragButton*) {
            // The overlay covering the handle at a drag's start is no leave.
            if (FLinkDragManager && !FLinkDragManager->IsDragging())
                FLinkDragManager->HideLinkTargetIndicator();
        };
    }
}

void TFrm_Main::DetachLinkDragProject()
{
    if (!FLinkDragManager)
        return;
    FLinkDragManager->HideLinkTargetIndicator();
    FLinkDragManager->SetProjectManager(nullptr);
    FLinkDragManager->SetPageTree(nullptr);
    FLinkDragTree.reset();
}

// The settings dialog chooses the event and the command; the selector
// records the whole change as one step.
bool TFrm_Main::CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                                          const QString& paramName, const QVariant& value)
{
    if (!FPageWorker)
        return false;
    TInteractiveTargetComSelector selector(FPageWorker.get());
    selector.RunDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
    selector.ShowRefusal = [this](const QString& text) { Alert(text); };
    TInteractiveRecord record;
    if (!selector.Done(source, entry, record, value, paramName, targetID))
        return false;
    if (FPropWindow) {
        FPropWindow->SwitchComPropChildPanel(TVellComPropPanelType::PtInteraction);
        FPropWindow->InteractivePanel()->Update(source, record, true);
    }
    source->Repaint();
    UpdateCaption();
    return true;
}

void TFrm_Main::ShowNoLinkTargetPrompt(int dragType)
{
    TFrmSetLinkPrompt prompt(QStringLiteral("No target is selected."), this);
    prompt.SetLinkDragType(TVellLinkDragType(dragType));
    RunDialog(prompt);
}
