/*
 * Runs the phone preview around a single presenter, whose pointer doubles as the running flag.
 * Starting checks the project, shows the note about the app, then creates, wires and activates the
 * presenter. Stopping, or closing the card, clears the pointer and lets the presenter go. The two
 * update calls do nothing while no preview runs.
 */
#include "ui/sharing/UMobilePreviewModule.h"

#include "base/web/UURLHelper.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "model/sharing/UPreviewProject.h"
#include "model/sharing/USharingTexts.h"
#include "ui/sharing/FormDownloadApp.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/UPresenterLocalWebServer.h"
#include "platform/rtl/TUrlOpener.h"

TMobilePreviewModule::TMobilePreviewModule()
{
    RunDownloadDialog = [](TForm_DownloadApp& dialog) { return dialog.exec(); };
    OpenURL = [](const QString& url) { Rtl::UrlOpener().OpenUrl(url); };
}

TMobilePreviewModule::~TMobilePreviewModule()
{
    StopMobilePreview();
}

bool TMobilePreviewModule::AskDownloadApp(QWidget* parent)
{
    if (!AppOption()->IsShowDownloadAppForm || !RunDownloadDialog)
        return true;
    TForm_DownloadApp dialog(parent);
    dialog.OpenURL = OpenURL;
    dialog.SetPublishProc(PublishProc);
    // Only mrAbort ends the start; any other answer, including plainly closing the note, goes on
    // to the preview.
    return RunDownloadDialog(dialog) != TForm_DownloadApp::mrAbort;
}

void TMobilePreviewModule::StartMobilePreview(QWidget* parent, std::shared_ptr<IPreviewProject> project)
{
    // A second start while a preview runs is ignored, and the running one keeps its project.
    if (FPresenter || !project)
        return;
    if (project->ProjectFile().isEmpty()) {
        const QString text = SharingText::Text(SharingText::SaveBeforePreview);
        if (OnAlert)
            OnAlert(text);
        else
            TAlert::Ok(text);
        return;
    }
    if (!AskDownloadApp(parent))
        return;
    FPresenter = new TLocalWebServerPresenter();
    // Folder, address source and web pages are set before SetActive, which takes the snapshot and
    // starts the server. SetProject must come before it too, since without a project no copy is
    // made.
    FPresenter->SetTempFolder(TempFolder.isEmpty() ? GetTempFolder() : TempFolder);
    if (AddressSource)
        FPresenter->Server().SetAddressSource(AddressSource);
    WireWebPages();
    FPresenter->CreateBinding(parent);
    if (auto* card = dynamic_cast<TFrameLocalWebServer*>(FPresenter->View()))
        card->OnDownload = [this] {
            if (OpenURL && !TURLHelper::DownloadMobileURL.isEmpty())
                OpenURL(TURLHelper::DownloadMobileURL);
        };
    FPresenter->Show();
    FPresenter->SetProject(std::move(project));
    FPresenter->SetActive(true);
    // Closed from the card's own button: freed once that click is done.
    FPresenter->SetOnCloseProc([this] {
        TLocalWebServerPresenter* presenter = FPresenter;
        // Cleared before Release, so the module already counts as stopped while the presenter goes
        // away.
        FPresenter = nullptr;
        presenter->Release();
    });
}

// A phone without the app is sent to the page that offers it; the card's
// help opens the page on preview troubles.
void TMobilePreviewModule::WireWebPages()
{
    FPresenter->Server().SetDownloadPageURL(TURLHelper::NeedDownloadAppURL);
    FPresenter->SetHelpOpener([this] {
        if (OpenURL && !TURLHelper::PreviewErrorHelpURL.isEmpty())
            OpenURL(TURLHelper::PreviewErrorHelpURL);
    });
}

void TMobilePreviewModule::StopMobilePreview()
{
    TLocalWebServerPresenter* presenter = FPresenter;
    // Cleared first, as above. A second call finds null and does nothing, so the destructor can
    // follow an explicit stop.
    FPresenter = nullptr;
    if (presenter)
        presenter->GoBack();
}

void TMobilePreviewModule::UpdateMobilePreviewWebServerStatus()
{
    // GoRefresh makes a new copy at once, whereas RefreshWebServer below only lets the card offer
    // one.
    if (FPresenter)
        FPresenter->GoRefresh();
}

void TMobilePreviewModule::RefreshMobilePreview()
{
    if (FPresenter)
        FPresenter->RefreshWebServer();
}
