// The project panel in the left column of the main window.
#include "app/FormMain.h"

#include "app/UMainTemplateCommands.h"
#include "ui/panels/FrameProjectPanel.h"

#include <QAction>
#include <QVBoxLayout>

void TFrm_Main::CreateProjectPanel(QWidget* parent)
{
    FProjectPanel = new TFrame_ProjectPanel(parent);
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FProjectPanel);
    FProjectPanel->SetOnLibsExpandChange([this](TLibsExpandState state) { ApplyLibsExpandState(state); });
    FProjectPanel->SetOnPageTemplateClick([this] {
        if (TMainTemplateCommands(*this, *this, *this).NewPageFromTemplate())
            ActionListUpdate();
    });
    // The panel's mind-map button is the command's place in the window.
    FProjectPanel->SetOnMindMapClick([this] {
        if (QAction* mindMap = Action(QStringLiteral("Act_MindMap")); mindMap && mindMap->isEnabled())
            mindMap->trigger();
    });
    // The team's glue answers the members command.
    FProjectPanel->SetOnContributorsClick([this] { Action(QStringLiteral("Act_EnterpriseContributors"))->trigger(); });
}
