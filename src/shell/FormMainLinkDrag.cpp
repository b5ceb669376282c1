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
#include "editor/TInteractiveCmd.h"
#include "editor/UVellLinkDragManager.h"
#include "editor/UVellPageWorker.h"
#include "interactions/UVellInteractiveEntries.h"
#include "panels/UVellOutlineLinkDrag.h"
#include "panels/UVellOutlineView.h"
#include "panels/UVellProjectTree.h"
#include "panels/UVellProjectTreeLinkDrag.h"
#include "interactions/UVellLinksData.h"
#include "panels/props/ULinkListDragButton.h"
#include "panels/props/UPageLinkPanel.h"
#include "panels/props/UVellPropPanelContainer.h"

namespace {

// Commands a component cannot run on itself.
bool IsOnlyForOtherComs(const QString& cmdName)
{
    return cmdName == QLatin1String("Popup State Change") || cmdName == QLatin1String("Hover");
}

// The event the user chose last for this source, else the one chosen last
// for any target, else the one chosen last for a target of this kind, else
// the first the source offers with that target.
QString PreferredEventType(TVellComponent& source, TVellComponent& target)
{
    TInteractiveEventList events;
    source.QueryInteractiveEventsSupported(events, &target);
    auto offered = [&events](const QString& type) {
        return !type.isEmpty() && std::any_of(events.begin(), events.end(),
                                              [&type](const TEventReco& e) { return e.EventType == type; });
    };
    TWorkerData& worker = *AppOption()->Worker();
    const TInteractiveEvent* last = source.LastInteractiveRec.Event.get();
    for (const QString& type : {last ? last->EventType : QString(), worker.InteractiveEventType.Get(QStringLiteral("_Default_")),
                                worker.InteractiveEventType.Get(target.TypeID())})
        if (offered(type))
            return type;
    return events.empty() ? QString() : events.front().EventType;
}

QString PreferredCommandName(TVellComponent& source, TVellComponent& target)
{
    const IVellInteractiveCommandList* commands = target.InteractiveCmdsSupported();
    if (!commands)
        return {};
    auto offered = [&](const QString& name) {
        return !name.isEmpty() && commands->HasCommand(name) && (&source != &target || !IsOnlyForOtherComs(name));
    };
    TWorkerData& worker = *AppOption()->Worker();
    for (const QString& name : {worker.InteractiveCmdName.Get(QStringLiteral("_Default_")), worker.InteractiveCmdName.Get(target.TypeID())})
        if (offered(name))
            return name;
    for (int i = 0; i < commands->CommandCount(); ++i)
        if (offered(commands->CommandName(i)))
            return commands->CommandName(i);
    return {};
}

} // namespace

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

bool TFrm_Main::CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                                          const QString& paramName, const QVariant& value)
{
    auto* entries = source ? dynamic_cast<TInteractiveEntries*>(source->InteractiveEntries()) : nullptr;
    const int entryIndex = entries && entry ? entries->GetIndexByItem(entry) : -1;
    TVellComponent* target =
        FPageWorker && FPageWorker->RootGroup() ? FPageWorker->RootGroup()->GetComByID(targetID, true) : nullptr;
    if (entryIndex < 0 || !target || FPageWorker->IsEditLocked())
        return false;
    const QString eventType = PreferredEventType(*source, *target);
    const QString cmdName = PreferredCommandName(*source, *target);
    if (eventType.isEmpty() || cmdName.isEmpty())
        return false;
    const QString refusal = source->QueryCanSetAsInteractiveTarget(entryIndex, eventType, target, cmdName);
    if (!refusal.isEmpty()) {
        Alert(refusal);
        return false;
    }
    const std::unique_ptr<TInteractiveData> before = entry->Data->Clone();
    TInteractiveRecord record = source->AddInteractiveCmd(entryIndex, eventType, target, cmdName, true);
    if (!paramName.isEmpty() && record.Command)
        record.Command->SetValue(paramName, value);
    source->LastInteractiveRec = record;
    FPageWorker->RecordEdit(std::make_unique<TInteractiveCmd>(*source, entryIndex, *before),
                            TPageContentChangedType::CcContentPropChanged);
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
