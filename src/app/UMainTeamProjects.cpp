/*
 * Connects the window's team actions to handlers that read the open project from the document
 * host, run a dialog or a file operation, and hand any resulting path back to the project host.
 * The dialogs and boxes sit behind replaceable function members, which the constructor fills and
 * the handlers call. Paths chosen in the list or the revisions dialog go through a short timer
 * before they open, while a conversion reloads its file directly. Refusals arrive from the request
 * layer through an observer that lives as long as the object, and end up as state in the shared
 * team manager.
 */
#include "app/UMainTeamProjects.h"

#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainProjectHost.h"
#include "base/core/TextCoding.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/utils/UGlobalTypes.h"
#include "base/web/UURLHelper.h"
#include "base/web/UQuietRequest.h"
#include "model/document/UPersonalArchive.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellModules.h"
#include "model/team/UTeamManager.h"
#include "model/team/UTeamProjectInfo.h"
#include "ui/accounts/UUserManager.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UToast.h"
#include "ui/team/FormEnterpriseContributorsDlg.h"
#include "ui/team/FormTeamProjectList.h"
#include "ui/team/FormTeamProjectRevisions.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

namespace {

// Every node of a tree, each node's children before the node.
void ResetNodes(TVellAbstractNode* node, int author, const QDateTime& now)
{
    // The walk covers whatever AllNodeItems returns at each level, and clearing the deleted mark
    // applies to those nodes too.
    for (TVellAbstractNode* child : node->AllNodeItems())
        ResetNodes(child, author, now);
    node->SetCreateDate(now);
    node->SetAuthor(author);
    node->SetModifiedDate(now);
    node->SetIsDeleted(false);
    // Marked modified with sync version 0, a node counts as changed and not yet synchronised,
    // which matches the document's empty sync ID.
    node->SetIsDataModified(true);
    node->SetSyncVersion(0);
    node->SetLastEditor(author);
}

// The document as a new team project of the current user, never uploaded.
void ResetEnterpriseData(TVellDocument& document)
{
    const int author = TVellNodeEnvironment::CurrentUser().ID.toInt();
    // The time is taken once, so the document and its nodes carry the same creation moment.
    const QDateTime now = QDateTime::currentDateTime();
    TVellEnterpriseParam& team = document.EnterpriseParams();
    team.SetAuthor(author);
    team.SetSyncID(QString());
    team.SetSyncVersion(0);
    team.SetIsModified(true);
    team.SetCreateTime(now);
    // The two module roots keep their own data; the reset starts at their children.
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(document.MainModule()), static_cast<TVellAbstractNode*>(document.MasterModule())})
        for (TVellAbstractNode* child : root->AllNodeItems())
            ResetNodes(child, author, now);
}

bool IsTeamFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that is missing or cannot be opened counts as no team file, because the format check
    // runs only after a successful open.
    return file.open(QIODevice::ReadOnly) && TProjectManager::ValidateEnterpriseFileFormat(&file);
}

} // namespace

TMainTeamProjects::TMainTeamProjects(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands,
                                     IMainProjectHost& project)
    : QObject(&window), FWindow(window), FDocument(document), FCommands(commands), FProject(project)
{
    // A cancelled dialog gives an empty path, which ExportPersonalFile takes as the wish to stop.
    AskSavePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&FWindow, QString(), proposed, QStringLiteral("Plotvane Project(*.vd)"));
    };
    AskUpgrade = [] {
        // A reference to the option itself, so assigning to it below changes the setting; Save
        // then writes it out. With the question switched off the answer is yes.
        bool& ask = AppOption()->IsPromptUpdateToTeamFile;
        if (!ask)
            return true;
        bool askAgain = true;
        if (TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtYes, TDialogButtonType::BtNo},
                                MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdateToTeamFileHint), askAgain, QString(),
                                QString())
            != mrYes)
            return false;
        // Reached only after a yes: a no returns above, before the box's state is stored, so the
        // question comes again next time.
        if (askAgain != ask) {
            ask = askAgain;
            AppOption()->Save();
        }
        return true;
    };
    TellUpgraded = [] {
        bool& tell = AppOption()->IsPromptUpdateToTeamFileSucceed;
        if (!tell)
            return;
        bool tellAgain = true;
        TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtOk},
                            MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdateSucceedHint), tellAgain,
                            MessageText(TVellMessageID::msgEnterpriseProjectHelperKnowMore), TURLHelper::TeamInfoHelpURL);
        if (tellAgain != tell) {
            tell = tellAgain;
            AppOption()->Save();
        }
    };
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    Alert = [](const QString& text) { TAlert::Ok(text); };
    RunProjectList = [this] {
        TFormTeamProjectList dialog(&FWindow);
        // The dialog's file counts only when it was accepted; otherwise the empty string tells
        // OpenAfterDialog to do nothing.
        return dialog.exec() == mrOk ? dialog.ChosenFile() : QString();
    };
    RunContributors = [this](const TProjectInfo& project) {
        TFrm_EnterpriseContributorsDlg dialog(&FWindow);
        dialog.SetProjectInfo(project);
        // The tree names a page's last editor from the document's member list.
        dialog.OnMembersLoaded = [this](const QList<TEnterpriseMemberInfo>& members) {
            if (TProjectManager* manager = FDocument.ProjectManager(); manager && manager->VellDocument())
                manager->VellDocument()->EnterpriseParams().MemberList() = members;
        };
        dialog.exec();
    };
    RunRevisions = [this](const TProjectInfo& project) {
        TFormTeamProjectRevisions dialog(&FWindow);
        dialog.SetProjectID(project.ID);
        dialog.SetProjectName(project.Title);
        QString saved;
        // The callback writes into a local of this function, which outlives the dialog's exec. A
        // later download replaces an earlier one, and without one the result stays empty.
        dialog.OnDownloaded = [&saved](const QString& path) { saved = path; };
        dialog.exec();
        return saved;
    };
    // Only the service's refusal of the login ends it, never a refused membership.
    TTeamManager::Instance().OnCredentialsRefused = [] { GetUserManager().Logout(); };
    // RefusedProject picks the project out of the refused call; an empty result means there is
    // none to mark, and the refusal is ignored here. The ticket is kept for the destructor.
    FRefusalTicket = TQuietRequest::SetRefusalObserver([this](const QString& url, const THeaderParams& params, int code) {
        const QString refused = TTeamManager::RefusedProject(url, params, code);
        if (!refused.isEmpty())
            MembershipRefused(refused);
    });
    Connect("Act_EnterpriseNew", &TMainTeamProjects::NewTeamProject);
    Connect("Act_EnterpriseProjects", &TMainTeamProjects::ShowTeamProjectList);
    Connect("Act_EnterpriseTeam", &TMainTeamProjects::ShowTeamProjectList);
    Connect("Act_EnterpriseContributors", &TMainTeamProjects::ShowContributors);
    Connect("Act_EnterpriseRevision", &TMainTeamProjects::ShowRevisions);
    Connect("Act_EnterpriseExportVD", &TMainTeamProjects::ExportPersonalFile);
    Connect("Act_EnterpriseUpdateToTeamFile", &TMainTeamProjects::UpdateToTeamFile);
}

TMainTeamProjects::~TMainTeamProjects()
{
    // Both callbacks are held outside this object, and the observer captures it, so they are taken
    // back before it goes.
    TTeamManager::Instance().OnCredentialsRefused = nullptr;
    TQuietRequest::ClearRefusalObserver(FRefusalTicket);
}

void TMainTeamProjects::MembershipRefused(const QString& syncID)
{
    TTeamManager& team = TTeamManager::Instance();
    // Read before the mark is set, since afterwards the answer would be yes. For the open project,
    // the first refusal gives told = false and shows the alert, the second gives told = true and
    // stays silent.
    const bool told = team.IsMembershipRefused(syncID);
    team.SetMembershipRefused(syncID);
    FCommands.ActionListUpdate();
    // Only the open project's refusal concerns what the user is doing.
    const bool open = OpenProjectInfo().ID.compare(syncID.trimmed(), Qt::CaseInsensitive) == 0;
    if (!told && open && Alert)
        Alert(MessageText(TVellMessageID::msgTeamProjectNoAccess));
}

void TMainTeamProjects::Connect(const char* action, void (TMainTeamProjects::*handler)())
{
    // A name the command host does not know is skipped. With this object as the connection's
    // context, the connection ends with it.
    if (QAction* a = FCommands.Action(QLatin1String(action)))
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
}

// Without an open document the result is blank. The project's type is not checked here, so a
// caller that needs a team project asks the manager itself.
TProjectInfo TMainTeamProjects::OpenProjectInfo() const
{
    TProjectInfo info;
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument())
        return info;
    TVellDocument& document = *manager->VellDocument();
    info.ID = document.EnterpriseParams().SyncID();
    info.Title = document.ProjectParam().Title;
    info.LocalPath = manager->FileName();
    info.IsMine = TVellNodeEnvironment::CurrentUser().ID.toInt() == document.EnterpriseParams().Author();
    return info;
}

// The window opens the file once the dialog that chose it is gone.
void TMainTeamProjects::OpenAfterDialog(const QString& path)
{
    if (!path.isEmpty())
        QTimer::singleShot(5, &FWindow, [this, path] { OpenOrReload(path); });
}

void TMainTeamProjects::OpenOrReload(const QString& path)
{
    TProjectManager* manager = FDocument.ProjectManager();
    // The paths are compared as plain text, case included.
    if (manager && manager->FileName() == path)
        FProject.ReloadProject();
    else
        FProject.OpenProjectFromFile(path, true);
}

void TMainTeamProjects::NewTeamProject()
{
    FProject.ShowNewProjectDialog(TVellProjectType::ptTeamProject);
}

void TMainTeamProjects::ShowTeamProjectList()
{
    if (!RunProjectList)
        return;
    // The list refuses to delete the project being edited: it learns which
    // one that is from the team manager, for as long as it is shown.
    TTeamManager& team = TTeamManager::Instance();
    TProjectManager* manager = FDocument.ProjectManager();
    // For a personal project the blank info is passed on, so the list sees no open team project.
    const TProjectInfo open = manager && manager->IsTeamProject() ? OpenProjectInfo() : TProjectInfo();
    team.SetOpenProjectID(open.ID);
    team.SetOpenProjectFileName(open.LocalPath);
    const QString chosen = RunProjectList();
    // Cleared as soon as the list closes, before the chosen file is scheduled to open.
    team.SetOpenProjectID(QString());
    team.SetOpenProjectFileName(QString());
    OpenAfterDialog(chosen);
}

void TMainTeamProjects::ShowContributors()
{
    const TProjectInfo project = OpenProjectInfo();
    if (!project.ID.isEmpty() && RunContributors)
        RunContributors(project);
}

void TMainTeamProjects::ShowRevisions()
{
    const TProjectInfo project = OpenProjectInfo();
    if (!project.ID.isEmpty() && RunRevisions)
        OpenAfterDialog(RunRevisions(project));
}

void TMainTeamProjects::ExportPersonalFile()
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument() || !manager->IsTeamProject() || !AskSavePath)
        return;
    // The export reads the project's file, not the document in memory, so unsaved changes must
    // reach the disk first; if saving fails, nothing is exported.
    if (manager->VellDocument()->IsModified() && !manager->Save())
        return;
    QString target = AskSavePath(TTeamManager::SafeFileTitle(manager->VellDocument()->ProjectParam().Title) + QStringLiteral(".vd"));
    if (target.trimmed().isEmpty())
        return;
    // "Plan" becomes "Plan.vd", while "Plan.VD" stays as typed.
    if (!target.endsWith(QStringLiteral(".vd"), Qt::CaseInsensitive))
        target += QStringLiteral(".vd");
    if (!TPersonalArchive::WritePersonalFile(manager->FileName(), target)) {
        if (Toast)
            Toast(MessageText(TVellMessageID::msgTeamExportFailed));
        return;
    }
    if (Toast)
        Toast(MessageFormat(TVellMessageID::msgTeamExportDone, {QFileInfo(target).fileName()}));
}

void TMainTeamProjects::ConvertToTeamFile(bool ask)
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument() || manager->IsTeamProject())
        return;
    // The conversion needs a personal file on disk, because that file is what a failed conversion
    // reopens. The quiet conversion is held to this too.
    if (manager->FileName().isEmpty() || !QFileInfo::exists(manager->FileName())) {
        if (Toast)
            Toast(MessageText(TVellMessageID::msgCloudSyncIsNewProjectAlert));
        return;
    }
    if (ask && AskUpgrade && !AskUpgrade())
        return;
    // The overlay says what the window is busy with while it converts.
    std::unique_ptr<TFullScreenAlertWindow> overlay;
    if (ask) {
        overlay = std::make_unique<TFullScreenAlertWindow>(&FWindow);
        overlay->SetPrompt(MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdatingHint), QString());
        overlay->setVisible(true);
        // Lets the overlay paint before the blocking work, while holding back clicks and keys that
        // could start another command in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Must come before the reset below: this save still goes to the personal file and holds the
    // user's latest edits. Leaving here also removes the overlay, through its owner.
    if (manager->VellDocument()->IsModified() && !manager->Save())
        return;
    const QString personal = manager->FileName();
    TVellDocument& document = *manager->VellDocument();
    // The title names the new file, so an empty one is filled from the main module first.
    if (document.ProjectParam().Title.trimmed().isEmpty())
        document.ProjectParam().Title = document.MainModule()->Title();
    // The same new ID goes into the file's path and the project's parameters; the sync ID is
    // separate and stays empty.
    const QString id = NewGUIDText();
    const QString target =
        TTeamManager::Instance().FileManager().MakeFilePath(TTeamManager::SafeFileTitle(document.ProjectParam().Title), id, QString(), false);
    // From here the document in memory is a team project while the personal file is unchanged, so
    // a failure has to reload from disk rather than undo these steps.
    ResetEnterpriseData(document);
    document.ProjectParam().ID = id;
    document.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    bool written = false;
    try {
        manager->SaveProjectToFile(target, TProjectSaveStorageType::sstNormal);
        // Success needs both a file that reads as a team file and a manager that has moved to it.
        // A standard exception leaves the flag false and takes the same way back.
        written = IsTeamFile(target) && manager->FileName() == target;
    } catch (const std::exception&) {
    }
    if (!written) {
        // The personal project comes back as it is on disk, untouched.
        QFile::remove(target);
        // The half-converted document is closed and the project type set back before the personal
        // file is opened again.
        FProject.CloseProject(false);
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        FProject.DoOpenProjectFromFile(personal, false);
        if (Toast)
            Toast(MessageText(TVellMessageID::msgTeamConvertFailed));
        return;
    }
    // The manager's file name was just checked to equal the target, so this takes the reload
    // branch.
    OpenOrReload(target);
    // The overlay goes before the notice, so that the box does not appear while the window still
    // shows as busy.
    overlay.reset();
    if (ask && TellUpgraded)
        TellUpgraded();
}
