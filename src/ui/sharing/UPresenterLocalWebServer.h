#pragma once
// Drives the phone preview: takes a snapshot of the saved project, owns the
// server that offers it, keeps the server's port reserved with the other
// running instances, and tells the card what to show.
#include "ui/presenters/MvpFramework.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class IPreviewProject;
class TLocalWebServerManager;

enum class TLocalWebServerStatus { lwLaunchBefore, lwLaunchSuccess, lwLaunchError };

class ILocalWebServerView {
public:
    virtual ~ILocalWebServerView() = default;
    virtual void NotifyRefresh() = 0;
    virtual void UpdateWebServerStatus(TLocalWebServerStatus status, const QString& errorInfo) = 0;
    // A line about the copy the phone gets, shown with the refresh offered.
    virtual void ShowNotice(const QString& text) = 0;
};

class TLocalWebServerPresenter : public Mvp::TMvpPresenter {
public:
    static constexpr int DefaultPort = 6568;
    // Asks the user for an address among the list; nullopt when cancelled.
    using TAddressChooser = std::function<std::optional<QString>(const QStringList& list, const QString& current)>;

    // The port comes from the running instances' table when the service is there.
    explicit TLocalWebServerPresenter(QObject* owner = nullptr);
    ~TLocalWebServerPresenter() override;

    void SetProject(std::shared_ptr<IPreviewProject> project);
    // Where the snapshots are written (the program's temp folder).
    void SetTempFolder(const QString& folder) { FTempFolder = folder; }
    void SetActive(bool value);
    QStringList IPList() const;
    QString RunURL() const;
    TLocalWebServerManager& Server() { return *FServerManager; }
    ILocalWebServerView* View() const { return FLocalWebView; }

    void SetOnCloseProc(std::function<void()> proc) { FOnCloseProc = std::move(proc); }
    void SetAddressChooser(TAddressChooser chooser) { FAddressChooser = std::move(chooser); }
    void SetHelpOpener(std::function<void()> opener) { FHelpOpener = std::move(opener); }

    // The project was changed: the card offers a refresh.
    void RefreshWebServer();
    // A fresh snapshot, then the running status again.
    void GoRefresh();
    void GoClose();
    void GoHelpError();
    void GoShowIPListView();

protected:
    void CreateViews(QWidget* parent) override;
    void AlignView(Mvp::IMvpView* view) override;
    void DoShow() override;

private:
    // True when a fresh copy is offered.
    bool PrepareCopy();
    void TellNotSaved();
    void ShowStatus(TLocalWebServerStatus status, const QString& errorInfo = {});

    QString FPreviewFilename;
    ILocalWebServerView* FLocalWebView = nullptr;
    std::function<void()> FOnCloseProc;
    std::unique_ptr<TLocalWebServerManager> FServerManager;
    int FWebPort = DefaultPort;
    bool FPortReserved = false;
    std::shared_ptr<IPreviewProject> FProject;
    QString FTempFolder;
    TAddressChooser FAddressChooser;
    std::function<void()> FHelpOpener;
};
