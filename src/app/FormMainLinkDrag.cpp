// The window's part in link dragging: what the drag needs of the window.
#include "app/FormMain.h"

#include "ui/editor/UVellPageWorker.h"
#include "app/UMainLinkDrag.h"
#include "app/UMainLinkCommands.h"
#include "base/options/UPlotvaneOptions.h"

// The drag helper is built on the first call, and each call then attaches it to the worker the
// window holds at that moment. The host's callbacks read the window's fields when they run, so a
// worker or panel replaced later is picked up without building the helper again. FPageWorker must
// already be set, as it is dereferenced without a check.
void TFrm_Main::AttachLinkDrag()
{
    if (!FLinkDrag) {
        TMainLinkDragHost host;
        host.Window = this;
        host.Worker = [this] { return FPageWorker.get(); };
        host.ProjectManager = [this] { return FProjectManager.get(); };
        host.PropWindow = [this] { return FPropWindow; };
        host.Outline = [this] { return FOutline; };
        host.SingleSelectedCom = [this] { return LinkCommands().SingleSelectedCom(); };
        host.RunDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
        host.Alert = [this](const QString& text) { Alert(text); };
        host.OnChanged = [this] { UpdateCaption(); };
        host.ProjectTreeShown = [this] {
            return FCurrentFuncPanelType == TFuncPanelType::fpProject && AppOption()->IsRightPanelVisible;
        };
        FLinkDrag = std::make_unique<TMainLinkDrag>(std::move(host));
    }
    FLinkDrag->AttachWorker(*FPageWorker);
}

// Null until AttachLinkDrag has run, so a caller has to test the result.
TVellLinkDragManager* TFrm_Main::LinkDragManager() const
{
    return FLinkDrag ? FLinkDrag->Manager() : nullptr;
}

// Without a helper the answer is false and nothing is changed.
bool TFrm_Main::CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                                          const QString& paramName, const QVariant& value)
{
    return FLinkDrag && FLinkDrag->CompleteInteractiveTarget(source, entry, targetID, paramName, value);
}
