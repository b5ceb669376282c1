#pragma once
// The main window's update check: "Check for updates" asks the service on
// demand and tells the outcome; a quiet check runs once shortly after the
// window first shows (when the user left it on) and says nothing unless a
// newer version is there that the user did not skip. A newer version opens
// the update dialog, which downloads and verifies the package; nothing here
// runs it.
#include <QObject>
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

private:
    void Checked(bool isLaunchCheck, int outcome, const QString& serviceMessage);
    void ShowDialog();

    QWidget& FWindow;
    IMainDialogHost& FDialogs;
    IMainCommandHost& FCommands;
    std::unique_ptr<TUpdateChecker> FChecker;
    QString FFolder;
    bool FChecking = false;
};
