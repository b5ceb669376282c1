/*
 * Stands between the project, the server and the card. Starting, refreshing and changing the
 * address all pass through PrepareCopy, which has the project saved, takes a snapshot and hands
 * its bytes to the server. Success is shown only when a copy was made and the server is active;
 * otherwise the message of the failed step stays on the card. The port is held from construction
 * to destruction.
 */
#include "ui/sharing/UPresenterLocalWebServer.h"

#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"
#include "model/sharing/ULocalWbSvr.h"
#include "model/sharing/UPreviewProject.h"
#include "model/sharing/UPreviewSnapshot.h"
#include "model/sharing/USharingTexts.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/FormWebPreviewSetting.h"

using namespace SharingText;

TLocalWebServerPresenter::TLocalWebServerPresenter(QObject* owner) : Mvp::TMvpPresenter(owner)
{
    if (IMultiInstanceService* instances = TVellServices::Support<IMultiInstanceService>()) {
        FWebPort = instances->GetAvailablePort();
        instances->SetUsePort(FWebPort);
        // Remembered so that the destructor gives back only a port that was really taken. Without
        // the service the default 6568 is used and nothing is released.
        FPortReserved = true;
    }
    FServerManager = std::make_unique<TLocalWebServerManager>(FWebPort);
    // The server's own message is dropped; the card shows one fixed text for every server error.
    FServerManager->SetOnError([this](const QString&) { ShowStatus(TLocalWebServerStatus::lwLaunchError, Text(CannotActive)); });
    FAddressChooser = [](const QStringList& list, const QString& current) {
        return TFrm_WebPreviewSetting::Choose(list, current);
    };
}

TLocalWebServerPresenter::~TLocalWebServerPresenter()
{
    // The handler captures this and reaches for the card, so it is removed before the stop; an
    // error raised while stopping must not call into a presenter being destroyed.
    FServerManager->SetOnError({});
    FServerManager->SetActive(false);
    // Released only after the server has stopped, so no other instance is given a port still in
    // use here.
    if (FPortReserved)
        if (IMultiInstanceService* instances = TVellServices::Support<IMultiInstanceService>())
            instances->ReleaseProt(FWebPort);
}

void TLocalWebServerPresenter::CreateViews(QWidget* parent)
{
    FLocalWebView = BindingView<TFrameLocalWebServer>(parent);
    // The member keeps just the interface; the concrete card is needed once, to make it float and
    // to give it the way back for its clicks.
    if (auto* frame = dynamic_cast<TFrameLocalWebServer*>(FLocalWebView)) {
        frame->SetAlignLayout(Fmx::TAlignLayout::None);
        frame->SetLocalWebPresenter(this);
    }
}

void TLocalWebServerPresenter::AlignView(Mvp::IMvpView* view)
{
    // The card floats over the window.
    view->SetAlignLayout(Fmx::TAlignLayout::None);
}

void TLocalWebServerPresenter::DoShow()
{
    Mvp::TMvpPresenter::DoShow();
    ShowStatus(TLocalWebServerStatus::lwLaunchBefore);
}

void TLocalWebServerPresenter::ShowStatus(TLocalWebServerStatus status, const QString& errorInfo)
{
    // Without a view the status is dropped, not stored for later.
    if (FLocalWebView)
        FLocalWebView->UpdateWebServerStatus(status, errorInfo);
}

// The copy is made when the server starts: one question about unsaved
// changes, not one here and one there.
void TLocalWebServerPresenter::SetProject(std::shared_ptr<IPreviewProject> project)
{
    FProject = std::move(project);
    if (!FProject)
        return;
    FServerManager->SetProjectID(FProject->ProjectID());
    FServerManager->SetProjectName(FProject->ProjectName());
}

void TLocalWebServerPresenter::SetActive(bool value)
{
    // The copy comes before the start, so the server has something to offer from its first moment.
    // Switching off skips PrepareCopy and so never asks about saving.
    const bool copied = value && PrepareCopy();
    // The server starts even when the copy failed. The success status is then withheld, because it
    // would wipe the error PrepareCopy has just shown.
    FServerManager->SetActive(value);
    if (copied && FServerManager->Active())
        ShowStatus(TLocalWebServerStatus::lwLaunchSuccess);
}

QStringList TLocalWebServerPresenter::IPList() const
{
    return FServerManager->IPList();
}

QString TLocalWebServerPresenter::RunURL() const
{
    return FServerManager->RunURL();
}

// A refused or failed save changes nothing the server offers, and the card
// says so. A failed copy serves nothing rather than an older copy as if it
// were current.
bool TLocalWebServerPresenter::PrepareCopy()
{
    if (!FProject)
        return false;
    if (!FProject->SaveIfNeeded()) {
        TellNotSaved();
        return false;
    }
    // Set again although SetProject did so, because the save just before may have changed them.
    // The snapshot too must follow the save, as it is made from the project's file.
    FServerManager->SetProjectID(FProject->ProjectID());
    FServerManager->SetProjectName(FProject->ProjectName());
    FServerManager->SetTeamProject(FProject->IsTeamProject());
    const TPreviewSnapshot snapshot = TPreviewSnapshotMaker::Make(FProject->ProjectFile(), FProject->ProjectID(),
                                                                  FProject->IsTeamProject(), FTempFolder);
    FPreviewFilename = snapshot.FileName;
    FServerManager->SetSnapshot(snapshot.Bytes);
    if (!snapshot.Bytes)
        ShowStatus(TLocalWebServerStatus::lwLaunchError, Text(CreateFileError));
    return bool(snapshot.Bytes);
}

// With a copy offered already the phone keeps it and the card keeps the
// refresh; without one there is nothing to offer yet.
void TLocalWebServerPresenter::TellNotSaved()
{
    if (!FServerManager->Snapshot())
        ShowStatus(TLocalWebServerStatus::lwLaunchError, Text(SaveBeforePreview));
    else if (FLocalWebView)
        FLocalWebView->ShowNotice(Text(SaveBeforePreview));
}

void TLocalWebServerPresenter::RefreshWebServer()
{
    // With the server down the card stays as it is and offers no refresh.
    if (FLocalWebView && FServerManager->Active())
        FLocalWebView->NotifyRefresh();
}

void TLocalWebServerPresenter::GoRefresh()
{
    // PrepareCopy stands first, so a new copy is made even when the server is down. The success
    // status also redraws the code and hides the refresh button.
    if (PrepareCopy() && FServerManager->Active())
        ShowStatus(TLocalWebServerStatus::lwLaunchSuccess);
}

void TLocalWebServerPresenter::GoClose()
{
    if (FOnCloseProc)
        FOnCloseProc();
}

void TLocalWebServerPresenter::GoHelpError()
{
    if (FHelpOpener)
        FHelpOpener();
}

void TLocalWebServerPresenter::GoShowIPListView()
{
    // A restart reads the machine's addresses afresh.
    if (FServerManager->Active())
        FServerManager->SetActive(false);
    FServerManager->SetActive(true);
    if (!FAddressChooser)
        return;
    // Cancelling keeps the restarted server on its present address.
    if (const std::optional<QString> chosen = FAddressChooser(FServerManager->IPList(), FServerManager->IP())) {
        // The address is changed while the server is stopped, so the next start picks it up.
        FServerManager->SetActive(false);
        FServerManager->SetIP(*chosen);
        FServerManager->SetActive(true);
    }
    // Runs after a cancel as well, since the server was restarted either way; it brings a new copy
    // and a code for the address now in use.
    GoRefresh();
}
