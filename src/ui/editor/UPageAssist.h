#pragma once
// The canvas's side of the assist toolbar (quick actions of the one selected
// component, each one undo step) and the text-size keys. The worker owns it.
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UAssistToolbarIntf.h"

#include <QList>
#include <QVariant>

#include <functional>

class TCommandBase;
class TVellComponent;
class TVellPageWorker;

class TPageAssist {
public:
    explicit TPageAssist(TVellPageWorker& worker) : FW(worker) {}

    // The floating bar of quick actions; not owned, may be null (the view
    // that shows the worker gives it).
    void SetAssistToolbar(IVellAssistToolbar* bar) { FAssistToolbar = bar; }
    IVellAssistToolbar* AssistToolbar() const { return FAssistToolbar; }
    // Follows the selection; hidden while the selection frame is dragged.
    void RefreshAssistToolbar();
    void HideAssistToolbar()
    {
        if (FAssistToolbar)
            FAssistToolbar->HideSelf();
    }
    // Runs a quick action on com as one undo step, then tells
    // OnAssistActionExecute. Nothing for a component without quick actions;
    // a page the user may not edit refuses it.
    void ExecuteAssistAction(TVellComponent* com, TVellComAssistActionKind kind, const QVariant& value);
    std::function<void(TVellPageWorker* sender, TVellComponent* com, TVellComAssistActionKind kind)>
        OnAssistActionExecute;
    // One point larger or smaller for every selected unlocked text
    // component, within 8 to 72. Presses in quick succession on the same
    // selection are one undo step.
    void SetComPropSizeIncrease() { StepTextSize(1); }
    void SetComPropSizeDecrease() { StepTextSize(-1); }
    // Whether the keys would change something now.
    bool CanStepTextSize() const;


private:
    void StepTextSize(int delta);
    void RecordTextSizeStep(const QList<TVellComponent*>& coms, const QList<int>& before);
    void RecordAssistStep();
    TVellPageWorker& FW;
    IVellAssistToolbar* FAssistToolbar = nullptr;
    const TCommandBase* FTextSizeCommand = nullptr;
    QList<TVellComponent*> FTextSizeComs;
    QList<int> FTextSizeStart;
    qint64 FTextSizeTime = 0;
};
