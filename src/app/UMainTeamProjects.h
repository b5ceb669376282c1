#pragma once
// The main window's team project commands besides "Sync": a new team
// project, the team project list, the open project's members and revision
// history, its export to a personal file, and the upgrade of the open
// personal project to a team project. Kept apart from the window: it needs
// only the window's actions, its project manager and its project commands.
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class IMainCommandHost;
class IMainDocumentHost;
class IMainProjectHost;
struct TProjectInfo;

class TMainTeamProjects : public QObject {
public:
    // window: the parent of the dialogs.
    TMainTeamProjects(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands, IMainProjectHost& project);
    ~TMainTeamProjects() override;

    void NewTeamProject();
    void ShowTeamProjectList();
    void ShowContributors();
    void ShowRevisions();
    // The open team project written as a personal project file.
    void ExportPersonalFile();
    // The open personal project as a new team project; the personal file
    // is left as it was.
    // Asks first and says when it is done.
    void UpdateToTeamFile() { ConvertToTeamFile(true); }
    // Without a question or a notice: a team project made from a template.
    void ConvertQuietly() { ConvertToTeamFile(false); }
    // The service refused a call about that project because the user is no
    // member any more: its team commands close and the user is told once.
    // The local file stays as it is.
    void MembershipRefused(const QString& syncID);

    // The program's dialogs and boxes by default; tests answer in their place.
    std::function<QString(const QString& proposed)> AskSavePath;
    // Before an upgrade to a team project: true to go on. By default a box
    // with "don't ask again", which the options keep.
    std::function<bool()> AskUpgrade;
    // After it: by default a box with a link to the team features and its
    // own "don't show again".
    std::function<void()> TellUpgraded;
    std::function<void(const QString& text)> Toast;
    std::function<void(const QString& text)> Alert;
    // Each returns the file to open afterwards, or nothing.
    std::function<QString()> RunProjectList;
    std::function<void(const TProjectInfo& project)> RunContributors;
    std::function<QString(const TProjectInfo& project)> RunRevisions;

private:
    void Connect(const char* action, void (TMainTeamProjects::*handler)());
    void ConvertToTeamFile(bool ask);
    // The open project as the dialogs see it; ID empty when it was never uploaded.
    TProjectInfo OpenProjectInfo() const;
    void OpenAfterDialog(const QString& path);
    // Reloads the open project when the file is its own, else opens the file.
    void OpenOrReload(const QString& path);

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCommandHost& FCommands;
    IMainProjectHost& FProject;
    int FRefusalTicket = 0;
};
