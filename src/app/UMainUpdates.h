#pragma once
// The main window's update check: "Check for updates" asks the service on
// demand and tells the outcome; a quiet check runs once shortly after the
// window first shows (when the user left it on) and says nothing unless a
// newer version is there that the user did not skip. A newer version opens
// the update dialog, which downloads and verifies the package. A minor
// update found by the quiet check is downloaded and verified silently and
// then offered in a bar in the window's corner. Nothing here runs a
// package: "Update now" shows the verified file in its folder.
#include "ui/helpviews/FrameMinorVersionUpdate.h"

#include <QObject>
#include <QPointer>
#include <QString>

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

private:
    void Checked(bool isLaunchCheck, int outcome, const QString& serviceMessage);
    void ShowDialog();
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
