// The layout tool panel above the properties and the zoom box in the status
// bar: both work on the page being edited through the canvas's own commands.
#include "app/FormMain.h"

#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/ULayoutPanel.h"
#include "ui/panels/UPercentComboEdit.h"

#include <QAction>
#include <QBoxLayout>

#include <cmath>

void TFrm_Main::CreateLayoutPanel(QWidget* parent)
{
    FLayoutPanel = new TLayoutPanel(parent, [this](const QString& actionName) {
        const QAction* action = findChild<QAction*>(actionName);
        return action ? action->shortcut() : QKeySequence();
    });
    if (auto* column = qobject_cast<QBoxLayout*>(parent->layout()))
        column->addWidget(FLayoutPanel);
}

void TFrm_Main::UpdateLayoutPanel()
{
    if (!FLayoutPanel)
        return;
    TVellGroup* group = FPageWorker && FPageWorker->CurrentPage() ? FPageWorker->ActiveGroup() : nullptr;
    FLayoutPanel->Update(group ? group->SelItems() : QList<TVellComponent*>());
}

// The box shows the canvas's zoom and its steps are the canvas's zoom steps.
void TFrm_Main::CreateZoomBox(QWidget* statusBar)
{
    FZoomBox = new TPercentComboEdit(statusBar);
    FZoomBox->setFixedWidth(80);
    if (auto* row = qobject_cast<QBoxLayout*>(statusBar->layout()))
        row->addWidget(FZoomBox);
    FZoomBox->SetValue(int(std::lround(Sc_Work->ScaleValue() * 100)));
    Sc_Work->SetScaleList(FZoomBox->Items());
    FZoomBox->OnChangeProc = [this](int percent) {
        Sc_Work->SetScaleValue(float(percent) / 100);
        // The canvas may keep a zoom other than asked for.
        FZoomBox->SetValue(int(std::lround(Sc_Work->ScaleValue() * 100)));
    };
    Sc_Work->OnZoomChange = [this](float, float newScale) {
        FZoomBox->SetValue(int(std::lround(newScale * 100)));
        // The arrows were drawn for the old zoom and would point beside
        // their targets.
        if (TVellLinkDragManager* links = LinkDragManager())
            links->HideLinkTargetIndicator();
    };
}
