// The start page, the new-project dialog and the about box of the main window.
#include "app/FormMain.h"

#include "base/options/UPlotvaneOptions.h"
#include "app/FormAbout.h"
#include "app/FormNewProject.h"
#include "app/FrameStartPage.h"
#include "app/UMainTemplateCommands.h"
#include "app/UProgramTemplateCatalogue.h"

#include <QAction>
#include <QGridLayout>
#include <QStackedWidget>

void TFrm_Main::CreateStartupFrame()
{
    Lay_StartHost = new QWidget(Stk_Main);
    Lay_StartHost->setObjectName(QStringLiteral("Lay_StartHost"));
    Lay_StartHost->setAttribute(Qt::WA_StyledBackground);
    Lay_StartHost->setStyleSheet(QStringLiteral("#Lay_StartHost { background: #E9EBED; }"));
    auto* grid = new QGridLayout(Lay_StartHost);
    grid->setContentsMargins(0, 0, 0, 30);
    TStartPageActions actions;
    actions.NewProject = [this](TVellProjectType type) { ShowNewProjectDialog(type); };
    actions.OpenProject = [this] { OpenProjectFromFile(); };
    actions.OpenFile = [this](const QString& fileName) { OpenProjectFromFile(fileName, true); };
    actions.OpenExamples = [this] { TMainTemplateCommands(*this, *this, *this).ShowExamples(); };
    // The cloud's and the team's glue answer these commands.
    actions.OpenCloudProjects = [this] { Action(QStringLiteral("Act_CloudProjectManage"))->trigger(); };
    actions.OpenTeamProjects = [this] { Action(QStringLiteral("Act_EnterpriseProjects"))->trigger(); };
    FStartupFrame = new TFrameStartPage(std::move(actions), Lay_StartHost);
    grid->addWidget(FStartupFrame, 0, 0, Qt::AlignCenter);
    Stk_Main->addWidget(Lay_StartHost);
    FStartupFrame->RefreshBlogInfo(true);
}

bool TFrm_Main::IsStartPageShown() const
{
    return Stk_Main->currentWidget() == Lay_StartHost;
}

void TFrm_Main::UpdateStartPageVisible()
{
    const bool hasProject = FProjectManager && FProjectManager->Document();
    const bool wasShown = IsStartPageShown();
    SetWorkingUIVisible(hasProject);
    if (!hasProject && !wasShown)
        FStartupFrame->RefreshHistoryProjectList2();
    if (hasProject && wasShown)
        FStartupFrame->RefreshBlogInfo(false);
}

int TFrm_Main::RunDialog(QDialog& dialog)
{
    return FDialogRunner ? FDialogRunner(dialog) : dialog.exec();
}

void TFrm_Main::ShowNewProjectDialog(TVellProjectType projectType)
{
    TVellProjectParams params;
    QString templateFile;
    {
        TFrm_NewProject dialog(ProgramTemplateCatalogue(), this);
        dialog.SetNewProjectType(projectType);
        dialog.SetProjectPlatform(AppOption()->Project()->LastChoosedPlatform);
        const int result = RunDialog(dialog);
        if (result == TFrm_NewProject::mrOpenTemplate) {
            templateFile = dialog.FilePath();
        } else if (result == mrOk) {
            params = dialog.ProjectParams();
        } else {
            return;
        }
    }
    if (!templateFile.isEmpty() && projectType == TVellProjectType::ptTeamProject) {
        // The template's copy becomes a new team file; the template itself
        // is never written.
        DoOpenProjectFromFile(templateFile, false);
        if (FProjectManager && FProjectManager->FileName() == templateFile) {
            FProjectManager->SetFileName(templateFile, true);
            // The new team file is the one held now, not the template.
            DoProjectAfterSaveAs(templateFile);
        }
        UpdateCaption();
        return;
    }
    if (!templateFile.isEmpty()) {
        OpenTemplateAsNewProject(templateFile);
        return;
    }
    params.FBackgroundColor = 0xFFFFFFFF;
    AppOption()->Project()->LastChoosedPlatform = params.VellPlatform;
    DoCreateNewProject(params, true, projectType);
}

// A template or a sample opens as a project of its own that has no file yet:
// the first save asks where to put it.
void TFrm_Main::OpenTemplateAsNewProject(const QString& fileName)
{
    OpenProjectFromExample(fileName, true);
}

void TFrm_Main::ShowAbout()
{
    TFrm_About about(this);
    RunDialog(about);
}
