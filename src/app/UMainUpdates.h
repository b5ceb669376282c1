#pragma once
// The main window's update check: "Check for updates" asks the service on
// demand and tells the outcome; a quiet check runs once shortly after the
// window first shows (when the user left it on) and says nothing unless a
// newer version is there that the user did not skip. A newer version opens
// the update dialog, which downloads and verifies the package. A minor
// update found by the quiet check is downloaded and verified silently and
// then offered in a bar in the window's corner. A package is kept only when
// its signature by the release key holds. Agreeing to install hands it to
// OnInstallNotify (the window closes and starts it); a major package the
// user leaves for later, or declines again when offered, is remembered and
// offered again at the next check as long as it is there and still verifies.
#include "ui/helpviews/FrameMinorVersionUpdate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class IMainDialogHost;
class IMainCommandHost;
class TUpdateChecker;

class TMainUpdates : public QObject {
    Q_OBJECT

public:
    // Delay of the quiet check after the window first shows.
    static constexpr int LaunchDelayMs = 800;

    // A child of the window; binds its "Check for updates" command.
    TMainUpdates(QWidget& window, IMainDialogHost& dialogs, IMainCommandHost& commands);
    ~TMainUpdates() override;

    void CheckUpdate(bool isLaunchCheck);
    // The quiet check, LaunchDelayMs after the window's start-up tasks;
    // dropped when the window goes first.
    void StartLaunchCheck();
    bool IsChecking() const { return FChecking; }
    // Where packages are kept; the program's update folder by default.
    void SetUpdateFolder(const QString& folder) { FFolder = folder; }
    TUpdateChecker& Checker() const { return *FChecker; }
    // The minor-update bar while it is shown, and the file it offers.
    TFrame_MinorVersionUpdate* MinorBar() const { return FBar; }
    const QString& MinorFile() const { return FMinorFile; }
    // Installs a verified package: the window closes and starts it.
    std::function<void(const QString& package)> OnInstallNotify;

private:
    void Checked(bool isLaunchCheck, int outcome, const QString& serviceMessage);
    void RunMajorFlow();
    // The package downloaded earlier for the offered version, offered
    // again; false when there is none that still verifies.
    bool OfferStoredPackage();
    static void ForgetStoredPackage();
    // The verified package the dialog downloaded; empty when it did not.
    QString ShowDialog();
    void Install(const QString& package);
    static bool OthersRun();
    void RunMinorFlow();
    void ShowMinorBar(const QString& file);
    void InstallMinor();

    QWidget& FWindow;
    IMainDialogHost& FDialogs;
    IMainCommandHost& FCommands;
    std::unique_ptr<TUpdateChecker> FChecker;
    QString FFolder;
    bool FChecking = false;
    // The update dialog is up: no minor download starts and no bar shows.
    bool FDialogOpen = false;
    QPointer<TFrame_MinorVersionUpdate> FBar;
    QString FMinorFile;
};
