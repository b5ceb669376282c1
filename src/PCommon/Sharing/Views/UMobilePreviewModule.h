#pragma once
// The phone-preview operations of the export and preview facade: start the
// preview server and its card for the open project, stop it, and pass the
// project's changes on to the card. At most one preview runs at a time.
#include <QString>

#include <functional>
#include <memory>

class IPreviewProject;
class QWidget;
class TLocalWebServerPresenter;

class TMobilePreviewModule {
public:
    TMobilePreviewModule() = default;
    ~TMobilePreviewModule();
    TMobilePreviewModule(const TMobilePreviewModule&) = delete;
    TMobilePreviewModule& operator=(const TMobilePreviewModule&) = delete;

    // Tells the user something (the program's alert box by default).
    std::function<void(const QString&)> OnAlert;
    // Where snapshots are written; the program's temp folder when empty.
    QString TempFolder;

    void StartMobilePreview(QWidget* parent, std::shared_ptr<IPreviewProject> project);
    void StopMobilePreview();
    // After a team synchronisation: a fresh snapshot and the running status.
    void UpdateMobilePreviewWebServerStatus();
    // The project's modified state changed: the card offers a refresh.
    void RefreshMobilePreview();
    TLocalWebServerPresenter* Presenter() const { return FPresenter; }
    bool IsRunning() const { return FPresenter != nullptr; }

private:
    TLocalWebServerPresenter* FPresenter = nullptr;
};
