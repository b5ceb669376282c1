#pragma once
// The phone-preview operations of the export and preview facade: start the
// preview server and its card for the open project, stop it, and pass the
// project's changes on to the card. At most one preview runs at a time.
#include "model/sharing/ULocalWbSvr.h"

#include <QString>

#include <functional>
#include <memory>

class IPreviewProject;
class QWidget;
class TForm_DownloadApp;
class TLocalWebServerPresenter;

class TMobilePreviewModule {
public:
    TMobilePreviewModule();
    ~TMobilePreviewModule();
    TMobilePreviewModule(const TMobilePreviewModule&) = delete;
    TMobilePreviewModule& operator=(const TMobilePreviewModule&) = delete;

    // Tells the user something (the program's alert box by default).
    std::function<void(const QString&)> OnAlert;
    // Where snapshots are written; the program's temp folder when empty.
    QString TempFolder;
    // Where the server finds the machine's addresses; the system's when empty.
    TLocalWebServerManager::TAddressSource AddressSource;
    // Shows the note about the phone app modally and returns its answer.
    std::function<int(TForm_DownloadApp&)> RunDownloadDialog;
    // Publishes the open project; empty while publishing is not available,
    // and the note then does not offer it.
    std::function<void()> PublishProc;
    // Opens a web page (the system browser by default).
    std::function<void(const QString& url)> OpenURL;

    void StartMobilePreview(QWidget* parent, std::shared_ptr<IPreviewProject> project);
    void StopMobilePreview();
    // After a team synchronisation: a fresh snapshot and the running status.
    void UpdateMobilePreviewWebServerStatus();
    // The project's modified state changed: the card offers a refresh.
    void RefreshMobilePreview();
    TLocalWebServerPresenter* Presenter() const { return FPresenter; }
    bool IsRunning() const { return FPresenter != nullptr; }

private:
    // False when the user chose to publish instead.
    bool AskDownloadApp(QWidget* parent);
    void WireWebPages();

    TLocalWebServerPresenter* FPresenter = nullptr;
};
