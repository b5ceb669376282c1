/*
 * Carries the states of property rows to the panel along two paths. While attached, the worker's
 * callbacks pass on each change it reports; once a selection has been loaded, ApplySelectionRules
 * sets the rows its components restrict. Both paths ask FPanel for the panel at the moment of use,
 * so one built after Attach is still found.
 */
#include "app/UInspectorRowRules.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/props/UVellPropPanelContainer.h"

#include <QString>

void TInspectorRowRules::Attach(TVellPageWorker& worker)
{
    // The callbacks hold this, so Detach has to run before this object goes if the worker lives
    // on.
    worker.OnComEnableChangeFromInspector = [this](TVellPageWorker*, const QString& propName, bool enabled) {
        SetEnabled(propName, enabled);
    };
    // The panel's rows sit in layouts that arrange them at once: whether
    // the kind asked for that makes no difference here.
    worker.OnComVisibleChangeFromInspector = [this](TVellPageWorker*, const QString& propName, bool visible, bool) {
        if (TVellPropPanelContainer* panel = FPanel())
            panel->SetComPropVisible(propName, visible);
    };
}

void TInspectorRowRules::Detach(TVellPageWorker& worker)
{
    worker.OnComEnableChangeFromInspector = nullptr;
    worker.OnComVisibleChangeFromInspector = nullptr;
}

void TInspectorRowRules::ApplySelectionRules(TVellPageWorker& worker) const
{
    TVellGroup* group = worker.ActiveGroup();
    if (!group || !worker.CurrentPage() || !FPanel())
        return;
    const QList<TVellComponent*> selection = group->SelItems();
    if (selection.isEmpty())
        return;
    // Runs before the fixed-size rule below, which therefore has the last word on Width and
    // Height.
    if (group->GetComSelecionMode() == TComSelectionMode::CsSameType)
        selection.last()->SetPropInitiaToInspector();
    const TVellSelectFrame* frame = worker.SelectionFrame();
    if (selection.size() > 1 && frame && frame->AllComsIsFixedSize()) {
        SetEnabled(QStringLiteral("Width"), false);
        SetEnabled(QStringLiteral("Height"), false);
    }
}

void TInspectorRowRules::SetEnabled(const QString& propName, bool enabled) const
{
    if (TVellPropPanelContainer* panel = FPanel())
        panel->SetComPropEnable(propName, enabled);
}
