#pragma once
// The assist toolbar: a small floating bar beside the one selected component
// of a kind that offers quick actions (pick, add, delete or reorder a child
// panel, change its colour, import, crop, slice, turn or flip a picture). It
// shows the actions the component offers with their current values and hands
// each user action to the page worker, which runs it on the component as one
// undo step. It lives on the view's viewport, so it keeps its size at every
// zoom and stays beside the component while the page scrolls.
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UAssistToolbarIntf.h"
#include "ui/editor/UCustomToolBar.h"

#include <QPointer>
#include <QVariant>

#include <functional>

class TVellComponent;
class TVellPageWorker;

class TAssistToolbar : public TCustomToolBar, public IVellAssistToolbar {
public:
    using TActionExecuteEvent =
        std::function<void(TAssistToolbar* sender, TVellComponent* com, TVellComAssistActionKind kind)>;

    // parent: the viewport the bar floats over; canvas: the widget the
    // worker's controls are painted in (a child of parent).
    TAssistToolbar(QWidget* parent, QWidget* canvas, TVellPageWorker* worker);

    // ---- IVellAssistToolbar.
    void Refresh() override;
    void UpdatePos() override;
    void HideSelf() override { hide(); }
    void ShowSelf() { show(); }

    TVellComponent* CurrentSelCom() const { return FCurrentSelCom; }
    void SetCurrentSelCom(TVellComponent* value) { FCurrentSelCom = value; }
    TVellComAssistActionKinds ActionKinds() const { return FActionKinds; }
    bool CanShow() const { return FCanShow; }
    // Runs an action on the one selected component; nothing without one that
    // offers actions.
    void ExecuteAction(TVellComAssistActionKind kind, const QVariant& value);
    // Shows the items of the kinds, with the component's current values.
    void ApplyActionKinds(TVellComAssistActionKinds kinds);

    TActionExecuteEvent OnActionExecute;

private:
    void BuildItems();
    bool InRunMode() const;
    void ButtonClicked(QWidget* button, TVellComAssistActionKind kind);
    // The one selected component of the worker's active group, or null.
    TVellComponent* SingleSelected() const;

    TVellPageWorker* FPageWorker;
    QPointer<QWidget> FCanvas;
    TVellComAssistActionKinds FActionKinds;
    TVellComponent* FCurrentSelCom = nullptr;
    bool FCanShow = false;
};

// The kind an item of the bar stands for, from its "tag" property.
TVellComAssistActionKind AssistItemKind(const QWidget* item);
