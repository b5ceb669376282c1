// Closing a team project through the real main window on a running service:
// a project never uploaded is offered its upload and stays open; a changed
// project is offered a synchronisation, and the close (the close command,
// the window's close, opening another project) goes on only once it
// succeeded; No closes without one; the box to stop asking is remembered;
// a synchronisation that fails keeps the project open with the edit in it,
// and a later "Sync" of that project does not close it. The dialogs are
// answered with clicks as they show.
#include "RealWindowFixture.h"

#include "service/TTeamServiceFixture.h"

#include "app/UMainTeamSync.h"
#include "base/core/TextCoding.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "base/utils/UAlertService.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/UEnterpriseFileManager.h"
#include "model/team/UTeamManager.h"
#include "model/team/UTeamProjectSync.h"
#include "ui/controls/FormConfirmDlg.h"
#include "ui/controls/FormPromptAgain.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/team/FormEnterpriseSyncDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <typeinfo>

namespace {

const QString PushQuery = QStringLiteral("The project has not been uploaded yet. Upload it now?");
const QString SyncQuery = QStringLiteral("The project is modified. Sync it now?");
const QString SaveQuery = QStringLiteral("Would you like to save the current project?");

// Answers the modal dialogs in the order they show, each once it is active;
// a dialog beyond the script is refused and named.
class TDialogScript {
public:
    using TStep = std::function<void(QDialog*)>;

    TDialogScript()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(5);
    }
    void Expect(std::vector<TStep> steps) { FSteps.assign(steps.begin(), steps.end()); }
    bool Done() const { return FSteps.empty(); }

    QStringList Texts;      // what each answered dialog said
    QStringList Unexpected; // dialogs nobody expected

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            FSeen = nullptr;
            return;
        }
        if (FSeen != dialog) {
            FSeen = dialog;
            FGrace.start();
        }
        // Keys typed before the window system activated it would go nowhere.
        if (QApplication::activeWindow() != dialog && FGrace.elapsed() < 1000)
            return;
        FSeen = nullptr;
        if (FSteps.empty()) {
            QString text;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                text += label->text() + QLatin1Char(' ');
            Unexpected << QString::fromLatin1(typeid(*dialog).name()) + QStringLiteral(": ") + text.trimmed();
            dialog->reject();
            return;
        }
        TStep step = std::move(FSteps.front());
        FSteps.pop_front();
        step(dialog);
    }

    QTimer FTimer;
    std::deque<TStep> FSteps;
    QPointer<QDialog> FSeen;
    QElapsedTimer FGrace;
};

template <class TDialog>
TDialog* As(QDialog* shown)
{
    auto* dialog = dynamic_cast<TDialog*>(shown);
    if (!dialog) {
        ADD_FAILURE() << "another dialog: " << shown->metaObject()->className();
        shown->reject();
    }
    return dialog;
}

// The save question, or a message with OK.
TDialogScript::TStep Confirm(TDialogScript& script, bool yes)
{
    return [&script, yes](QDialog* shown) {
        if (auto* box = As<TFrm_ConfirmDlg>(shown)) {
            script.Texts << box->Label1->text();
            QPushButton* button = yes ? (box->ButtonYes() ? box->ButtonYes() : box->ButtonOK()) : box->ButtonNo();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };
}

// The team question at closing: optionally "don't prompt me again" ticked
// where its mark is drawn, then Yes or No.
TDialogScript::TStep TeamQuestion(TDialogScript& script, bool yes, bool stopAsking = false)
{
    return [&script, yes, stopAsking](QDialog* shown) {
        auto* box = As<TFrm_PromptAgain>(shown);
        if (!box)
            return;
        script.Texts << box->Text1->text();
        if (stopAsking)
            QTest::mouseClick(box->CheckBox(), Qt::LeftButton, {}, QPoint(8, box->CheckBox()->height() / 2));
        QTest::mouseClick(yes ? box->ButtonYes() : box->ButtonNo(), Qt::LeftButton);
    };
}

// The sync dialog of an upload or a synchronisation: a description typed,
// then "Sync".
TDialogScript::TStep SyncDialog(TDialogScript& script, TEnterpriseSyncState state)
{
    return [&script, state](QDialog* shown) {
        auto* dialog = As<TFrm_EnterpriseSyncDlg>(shown);
        if (!dialog)
            return;
        EXPECT_EQ(dialog->SyncState(), state);
        script.Texts << (state == TEnterpriseSyncState::ssPush ? QStringLiteral("upload dialog") : QStringLiteral("sync dialog"));
        QTest::keyClicks(dialog->CommentsMemo(), QStringLiteral("before closing"));
        QTest::mouseClick(dialog->SyncButton(), Qt::LeftButton);
    };
}

TDialogScript::TStep UploadDialog(TDialogScript& script)
{
    return SyncDialog(script, TEnterpriseSyncState::ssPush);
}

enum class TCloseBy { CloseCommand, WindowClose, OpenOther };

class MainWindowTeamClose : public ::testing::Test {
protected:
    MainWindowTeamClose()
    {
        QxComsTest::LoadEnglishTexts();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        UseService(Service.Process().Address());
        const TeamFixture::TAccount anna = Service.Anna();
        SetUserTokenProvider([anna] { return QString::fromStdString(anna.Token); });
        TVellNodeEnvironment::CurrentUser() = {QString::number(anna.ID), QStringLiteral("anna"), QStringLiteral("anna@example.org")};
        AppOption()->IsPromptSyncWithClose = true;
        SetAlertService(&FAlerts);
    }
    ~MainWindowTeamClose() override
    {
        Team.reset();
        Window.reset();
        SetUserTokenProvider(nullptr);
        UseService(FSavedBase);
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManagerFactory::FreeCurrentFactory();
        AppOption()->IsPromptSyncWithClose = FSavedPrompt;
        AppOption()->Save();
        SetAlertService(nullptr);
    }

    static void UseService(const QString& base)
    {
        SetServiceBaseURL(base);
        TURLHelper::BuildURLs();
    }

    void MakeWindow()
    {
        Team.reset();
        Window.reset();
        Window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*Window);
        Team = std::make_unique<TMainTeamSync>(*Window, *Window, *Window, *Window);
        Window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Team->Attach(manager);
        });
        Window->resize(1200, 800);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    TProjectManager* Project() const { return Window->ProjectManager(); }
    QString SyncID() const { return Project()->Document()->EnterpriseParams().SyncID(); }

    // Where the open team project belongs on this computer: its file name
    // carries its title, ID and (once uploaded) sync ID.
    QString TeamPath() const
    {
        return TTeamManager::Instance().FileManager().MakeFilePath(Project()->VellDocument()->ProjectParam().Title,
                                                                   Project()->ID(), SyncID(), false);
    }

    // A new project written as a team file of that title, opened again
    // from it.
    void OpenNewTeamFile(const QString& title)
    {
        Window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        ASSERT_TRUE(Project());
        Project()->VellDocument()->ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        Project()->VellDocument()->ProjectParam().Title = title;
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
        const QString file = TeamPath();
        Project()->SaveProjectToFile(file, TProjectSaveStorageType::sstNormal);
        ASSERT_TRUE(Window->CloseProject(false));
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
        Window->DoOpenProjectFromFile(file, false);
        ASSERT_TRUE(Project() && Project()->IsTeamProject());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Team->ProjectSync() != nullptr; }, 120000));
    }

    // The first upload by "Sync", then the locks it takes settled.
    void Upload()
    {
        Script.Expect({UploadDialog(Script)});
        Window->Action(QStringLiteral("Act_EnterpriseSync"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !SyncID().isEmpty() && SyncIdle(); }, 120000));
        WaitForLocks();
        Script.Texts.clear();
    }

    bool SyncIdle() const
    {
        TTeamProjectSync* sync = Team->ProjectSync();
        return sync && sync->SyncOperationState() == TEnterpriseProjectSyncOperation::psoNone;
    }

    void WaitForLocks()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (TVellPage* page : Project()->VellDocument()->GetAllPages())
                if (page->IsLockRequest())
                    return false;
            return true;
        }, 120000));
    }

    // The open page held, as a member takes it before editing it.
    void TakeOpenPage()
    {
        TVellAbstractPage* page = Window->PageWorker()->CurrentPage();
        ASSERT_TRUE(page);
        Team->ProjectSync()->EnterpriseLockPages(page->ID());
        const int me = Service.Anna().ID;
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->LockEidtorInfo().UserID == me && !page->IsLockRequest(); }, 120000));
    }

    // A button dropped on the open page: the project has a change to sync.
    int Edit()
    {
        EXPECT_TRUE(Window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(240, 200)));
        EXPECT_TRUE(Project()->Document()->EnterpriseParams().IsModified());
        return ComponentCount();
    }

    int ComponentCount() const
    {
        TVellPageWorker* worker = Window->PageWorker();
        return worker && worker->RootGroup() ? int(worker->RootGroup()->Items().size()) : -1;
    }

    qint64 ServiceVersion(const QString& syncID)
    {
        PlvService::TSqliteDatabase database(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TTeamStore teams(database);
        const auto project = teams.Find(syncID);
        return project ? project->Version : 0;
    }

    // The close as the user starts it; true when the window let it happen.
    bool CloseBy(TCloseBy how, const QString& otherFile = QString())
    {
        switch (how) {
        case TCloseBy::CloseCommand:
            Window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
            QTest::keyClick(Window.get(), Qt::Key_W, Qt::ControlModifier);
            return true;
        case TCloseBy::WindowClose:
            return Window->close();
        case TCloseBy::OpenOther:
            Window->DoOpenProjectFromFile(otherFile, false);
            return true;
        }
        return false;
    }

    // A personal project file to open while the team project is open.
    QString MakeOtherFile()
    {
        const QString file = Folder + QStringLiteral("/other.vd");
        Window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        Project()->SaveProjectToFile(file, TProjectSaveStorageType::sstNormal);
        EXPECT_TRUE(Window->CloseProject(false));
        return file;
    }

    TeamFixture::TTeamService Service;
    QString Folder = TestSupport::NewTempFolder();
    std::unique_ptr<TFrm_Main> Window;
    std::unique_ptr<TMainTeamSync> Team;
    TDialogScript Script;
    TDialogAlertService FAlerts;
    QString FSavedBase = ServiceBaseURL();
    bool FSavedPrompt = AppOption()->IsPromptSyncWithClose;
};

TEST_F(MainWindowTeamClose, NeverUploadedIsOfferedItsUploadAndStaysOpen)
{
    MakeWindow();
    OpenNewTeamFile(QStringLiteral("shop"));
    ASSERT_TRUE(SyncID().isEmpty());
    Script.Expect({TeamQuestion(Script, true), UploadDialog(Script)});
    CloseBy(TCloseBy::CloseCommand);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Script.Done() && Project() && !SyncID().isEmpty() && SyncIdle(); }, 120000))
        << Script.Texts.join('|').toStdString();
    EXPECT_EQ(Script.Texts, QStringList({PushQuery, QStringLiteral("upload dialog")}));
    EXPECT_EQ(Project()->FileName(), TeamPath()) << "the project stays open while and after it uploads, its file named by its sync ID";
    EXPECT_TRUE(QFileInfo(Project()->FileName()).completeBaseName().endsWith(SyncID()));
    EXPECT_EQ(ServiceVersion(SyncID()), 1);
    EXPECT_TRUE(AppOption()->IsPromptSyncWithClose);
    EXPECT_EQ(Script.Unexpected, QStringList());
}

// Each row: an uploaded project is edited, then closed one way; the save
// question is answered, then the team question (when it comes).
struct TChangedCase {
    const char* Name;
    TCloseBy By;
    bool SaveAnswer;
    std::optional<bool> TeamAnswer; // none: not asked
    bool Synced;                   // the service has the edit afterwards
};

TEST_F(MainWindowTeamClose, ChangedProjectIsSyncedBeforeItCloses)
{
    const TChangedCase cases[] = {
        {"close command, sync", TCloseBy::CloseCommand, true, true, true},
        {"window close, sync", TCloseBy::WindowClose, true, true, true},
        {"opening another, sync", TCloseBy::OpenOther, true, true, true},
        {"close command, no sync", TCloseBy::CloseCommand, true, false, false},
        {"unsaved edit is not offered", TCloseBy::CloseCommand, false, std::nullopt, false},
    };
    int n = 0;
    for (const TChangedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeWindow();
        const QString other = MakeOtherFile();
        OpenNewTeamFile(QStringLiteral("shop%1").arg(++n));
        Upload();
        const QString id = SyncID();
        ASSERT_EQ(ServiceVersion(id), 1);
        Edit();
        std::vector<TDialogScript::TStep> steps{Confirm(Script, c.SaveAnswer)};
        if (c.TeamAnswer)
            steps.push_back(TeamQuestion(Script, *c.TeamAnswer));
        if (c.Synced)
            steps.push_back(SyncDialog(Script, TEnterpriseSyncState::ssSync));
        Script.Texts.clear();
        Script.Expect(steps);
        const bool closed = CloseBy(c.By, other);
        EXPECT_TRUE(Script.Done());
        QStringList asked{SaveQuery};
        if (c.TeamAnswer)
            asked << SyncQuery;
        if (c.Synced)
            asked << QStringLiteral("sync dialog");
        EXPECT_EQ(Script.Texts, asked);
        EXPECT_EQ(ServiceVersion(id), c.Synced ? 2 : 1);
        if (c.By == TCloseBy::WindowClose) {
            EXPECT_TRUE(closed);
            EXPECT_FALSE(Window->isVisible());
        } else if (c.By == TCloseBy::OpenOther) {
            ASSERT_TRUE(Project());
            EXPECT_EQ(Project()->FileName(), other);
        } else {
            EXPECT_EQ(Project(), nullptr);
        }
        EXPECT_EQ(Script.Unexpected, QStringList());
        Script.Unexpected.clear();
    }
}

TEST_F(MainWindowTeamClose, StopAskingIsRememberedAndClosesWithoutSync)
{
    MakeWindow();
    OpenNewTeamFile(QStringLiteral("shop"));
    Upload();
    const QString id = SyncID();
    const QString file = Project()->FileName();
    Edit();
    Script.Expect({Confirm(Script, true), TeamQuestion(Script, false, true)});
    CloseBy(TCloseBy::CloseCommand);
    ASSERT_EQ(Project(), nullptr);
    EXPECT_FALSE(AppOption()->IsPromptSyncWithClose);
    EXPECT_FALSE(LoadAppOptionFile(AppOptionFileName())->IsPromptSyncWithClose) << "written to the options file";

    Window->DoOpenProjectFromFile(file, false);
    ASSERT_TRUE(Project());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Team->ProjectSync() != nullptr; }, 120000));
    TakeOpenPage();
    Edit();
    Script.Texts.clear();
    Script.Expect({Confirm(Script, true)});
    CloseBy(TCloseBy::CloseCommand);
    EXPECT_EQ(Project(), nullptr);
    EXPECT_EQ(Script.Texts, QStringList({SaveQuery}));
    EXPECT_EQ(ServiceVersion(id), 1);
    EXPECT_EQ(Script.Unexpected, QStringList());
}

// The service cannot be reached while the window closes: the window and the
// project stay, the edit with them; the user's later "Sync" brings it to the
// service and the project stays open.
TEST_F(MainWindowTeamClose, FailedSyncKeepsTheProjectAndItsEdit)
{
    MakeWindow();
    OpenNewTeamFile(QStringLiteral("shop"));
    Upload();
    const QString id = SyncID();
    const QString file = Project()->FileName();
    const int components = Edit();
    UseService(QStringLiteral("http://127.0.0.1:1"));
    Script.Expect({Confirm(Script, true), TeamQuestion(Script, true), Confirm(Script, true)});
    EXPECT_FALSE(CloseBy(TCloseBy::WindowClose));
    EXPECT_TRUE(Script.Done()) << Script.Texts.join('|').toStdString();
    ASSERT_EQ(Script.Texts.size(), 3);
    EXPECT_EQ(Script.Texts.mid(0, 2), QStringList({SaveQuery, SyncQuery}));
    EXPECT_TRUE(Window->isVisible());
    ASSERT_TRUE(Project());
    EXPECT_EQ(Project()->FileName(), file);
    EXPECT_EQ(ComponentCount(), components);
    EXPECT_TRUE(Project()->Document()->EnterpriseParams().IsModified()) << "still to be synced";
    EXPECT_FALSE(Project()->Document()->IsModified()) << "saved before the sync";

    UseService(Service.Process().Address());
    Script.Expect({SyncDialog(Script, TEnterpriseSyncState::ssSync)});
    Window->Action(QStringLiteral("Act_EnterpriseSync"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServiceVersion(id) == 2 && SyncIdle(); }, 120000));
    QTest::qWait(50);
    ASSERT_TRUE(Project()) << "a later sync does not close the project";
    EXPECT_EQ(Project()->FileName(), file);
    EXPECT_EQ(Project()->Document()->EnterpriseParams().SyncVersion(), 2) << "and reloads it as every sync does";
    EXPECT_EQ(ComponentCount(), components);
    EXPECT_EQ(Script.Unexpected, QStringList());
}

} // namespace

// A team project made with the new-project command has no file yet: its
// first save (Ctrl+S) writes it into the team folder under its title and
// ID, without a file dialog, and its close then offers the upload.
TEST_F(MainWindowTeamClose, ANewTeamProjectIsSavedIntoTheTeamFolder)
{
    MakeWindow();
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Shop");
    Window->DoCreateNewProject(params, false, TVellProjectType::ptTeamProject);
    ASSERT_TRUE(Project() && Project()->IsTeamProject());
    Edit();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    const QString id = Project()->ID();
    const QString saved = TTeamManager::Instance().FileManager().GetFilePathByGuid(id);
    ASSERT_FALSE(saved.isEmpty()) << "nothing written to " << TTeamManager::Instance().TeamFolder().toStdString();
    EXPECT_EQ(Project()->FileName(), saved);
    EXPECT_EQ(TEnterpriseFileManager::GetFileTitleName(saved), QStringLiteral("Shop"));
    EXPECT_FALSE(Project()->Document()->IsModified());
    EXPECT_EQ(Script.Unexpected, QStringList()) << "no file dialog";

    Script.Expect({TeamQuestion(Script, false)});
    CloseBy(TCloseBy::CloseCommand);
    EXPECT_EQ(Project(), nullptr);
    EXPECT_EQ(Script.Texts, QStringList({PushQuery}));

    // It opens again from there, a team project with its page as saved.
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Window->DoOpenProjectFromFile(saved, false);
    ASSERT_TRUE(Project() && Project()->IsTeamProject());
    EXPECT_EQ(Project()->ID(), id);
    EXPECT_EQ(ComponentCount(), 1);
    QFile::remove(saved);
}

// The user cancels the sync dialog the close brought up: the project closes
// all the same (the edit is saved in its file), nothing is sent, and the
// edit is still marked to be sent when the project opens again.
TEST_F(MainWindowTeamClose, CancellingTheSyncDialogStillCloses)
{
    MakeWindow();
    OpenNewTeamFile(QStringLiteral("shop"));
    Upload();
    const QString id = SyncID();
    const QString file = Project()->FileName();
    const int components = Edit();
    Script.Expect({Confirm(Script, true), TeamQuestion(Script, true), [this](QDialog* shown) {
                       if (auto* dialog = As<TFrm_EnterpriseSyncDlg>(shown)) {
                           Script.Texts << QStringLiteral("sync dialog");
                           dialog->reject();
                       }
                   }});
    CloseBy(TCloseBy::CloseCommand);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Script.Done() && Project() == nullptr; }, 120000)) << Script.Texts.join('|').toStdString();
    EXPECT_EQ(Script.Texts, QStringList({SaveQuery, SyncQuery, QStringLiteral("sync dialog")}));
    EXPECT_EQ(ServiceVersion(id), 1);
    EXPECT_EQ(Script.Unexpected, QStringList());

    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Window->DoOpenProjectFromFile(file, false);
    ASSERT_TRUE(Project());
    EXPECT_EQ(ComponentCount(), components);
    EXPECT_TRUE(Project()->Document()->EnterpriseParams().IsModified()) << "still to be sent";
}

