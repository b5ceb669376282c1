/*
 * Runs at most one phone preview through a presenter that exists only while the preview does. A
 * null FPresenter means nothing is running, and the stop and refresh calls then do nothing.
 */
#include "PCommon/Sharing/Views/UMobilePreviewModule.h"

#include "PCommon/Language/UAlert.h"
#include "PCommon/Consts/UAppFolders.h"
#include "PCommon/Sharing/UPreviewProject.h"
#include "PCommon/Sharing/USharingTexts.h"
#include "PCommon/Sharing/Views/UPresenterLocalWebServer.h"

TMobilePreviewModule::~TMobilePreviewModule()
{
    StopMobilePreview();
}

void TMobilePreviewModule::StartMobilePreview(QWidget* parent, std::shared_ptr<IPreviewProject> project)
{
    // A second start is ignored and the running preview keeps its project.
    if (FPresenter || !project)
        return;
    // A project without a file has not been saved yet, so the user is told and no presenter is
    // made.
    if (project->ProjectFile().isEmpty()) {
        const QString text = SharingText::Text(SharingText::SaveBeforePreview);
        if (OnAlert)
            OnAlert(text);
        else
            TAlert::Ok(text);
        return;
    }
    FPresenter = new TLocalWebServerPresenter();
    FPresenter->SetTempFolder(TempFolder.isEmpty() ? GetTempFolder() : TempFolder);
    FPresenter->CreateBinding(parent);
    FPresenter->Show();
    FPresenter->SetProject(std::move(project));
    FPresenter->SetActive(true);
    // Closed from the card's own button: freed once that click is done.
    FPresenter->SetOnCloseProc([this] {
        TLocalWebServerPresenter* presenter = FPresenter;
        FPresenter = nullptr;
        presenter->Release();
    });
}

void TMobilePreviewModule::StopMobilePreview()
{
    // Cleared before GoBack, so IsRunning already answers false while the presenter closes.
    TLocalWebServerPresenter* presenter = FPresenter;
    FPresenter = nullptr;
    if (presenter)
        presenter->GoBack();
}

void TMobilePreviewModule::UpdateMobilePreviewWebServerStatus()
{
    if (FPresenter)
        FPresenter->GoRefresh();
}

void TMobilePreviewModule::RefreshMobilePreview()
{
    if (FPresenter)
        FPresenter->RefreshWebServer();
}
