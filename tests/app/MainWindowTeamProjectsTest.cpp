// Team projects through the real main windows of two members on one running
// service, as a new user would go: Anna upgrades her personal project to a
// team project (her personal file untouched) and uploads it, invites Ben in
// the members dialog; Ben finds it in the team project list and opens it
// (downloaded); Anna opens the first revision as a personal file and exports
// the project to a personal file. Ben publishes the project with a new page
// (synchronised first), which Anna then takes; once Anna removed him, his
// next sync is refused and the project's team commands close while his file
// stays.
#include "RealWindowFixture.h"

#include "service/ServiceClient.h"
#include "service/TTeamServiceFixture.h"
#include "TestPaths.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"

#include "app/UMainTeamProjects.h"
#include "app/UMainTeamPublish.h"
#include "app/UMainTeamSync.h"
#include "app/UMainPhonePreview.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/utils/UGlobalTypes.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellPreviewParam.h"
#include "model/team/UTeamManager.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/team/FormEnterpriseContributorsDlg.h"
#include "ui/team/FormTeamProjectList.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "ui/controls/UCalloutWidget.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "ui/team/FormTeamProjectRevisions.h"
#include "ui/team/UTeamPublishManager.h"
#include "ui/team/UTeamSyncWindowUI.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/sharing/FormDownloadApp.h"
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TMessageManager.h"

#include "MainWindowProbe.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Where the dialogs' pictures go: $PLV_SHOTS, else a new temporary folder.
void SaveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("PLV_SHOTS", TestSupport::NewTempFolder());
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class TQuietSyncUI : public ITeamSyncUI {
public:
    QStringList Messages;
    bool AskPush(const QString&, QString&) override { return true; }
    bool AskSync(const TSyncCheckInfo&, const QString&, bool&, QString&) override { return true; }
    bool AskYesNo(const QString&) override { return true; }
    void ShowProgress(const QString&) override {}
    void HideProgress() override {}
    void Toast(const QString& text) override { Messages << text; }
    void Alert(const QString& text) override { Messages << text; }
};

struct TMemberWindow {
    TeamFixture::TAccount Account;
    QString Nick;
    QString Folder = TestSupport::NewTempFolder();
    std::unique_ptr<TFrm_Main> Window;
    std::unique_ptr<TMainTeamSync> Sync;
    std::unique_ptr<TMainTeamProjects> Projects;
    std::unique_ptr<TMainTeamPublish> Publish;
    std::shared_ptr<TQuietSyncUI> UI = std::make_shared<TQuietSyncUI>();
    QStringList Toasts;
    QStringList Alerts;

    void Make()
    {
        Window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*Window);
        Sync = std::make_unique<TMainTeamSync>(*Window, *Window, *Window, *Window);
        Sync->UI = UI;
        Projects = std::make_unique<TMainTeamProjects>(*Window, *Window, *Window, *Window);
        Projects->AskUpgrade = [] { return true; };
        Projects->TellUpgraded = [this] { Toasts << QStringLiteral("upgraded"); };
        Projects->Toast = [this](const QString& text) { Toasts << text; };
        Projects->Alert = [this](const QString& text) { Alerts << text; };
        Publish = std::make_unique<TMainTeamPublish>(*Window, *Window, *Window, *Window, *Sync);
        Publish->Toast = [this](const QString& text) { Toasts << text; };
        Window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Sync->Attach(manager);
        });
        Window->resize(1200, 800);
        Window->show();
    }
    TVellDocument& Doc() const { return *Window->ProjectManager()->VellDocument(); }
    QAction* Action(const char* name) const
    {
        Window->ActionListUpdate();
        return Window->Action(QLatin1String(name));
    }
};

class MainWindowTeamProjects : public ::testing::Test {
protected:
    // serviceOptions: further options of the service the members share.
    explicit MainWindowTeamProjects(const QStringList& serviceOptions = {}) : Service(serviceOptions)
    {
        QxComsTest::LoadEnglishTexts();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
        SetUserTokenProvider([this] { return QString::fromStdString(Current->Account.Token); });
        Anna.Account = Service.Anna();
        Anna.Nick = QStringLiteral("anna");
        Ben.Account = Service.Ben();
        Ben.Nick = QStringLiteral("ben");
    }
    ~MainWindowTeamProjects() override
    {
        for (TMemberWindow* m : {&Anna, &Ben}) {
            m->Publish.reset();
            m->Projects.reset();
            m->Sync.reset();
            m->Window.reset();
        }
        TTeamManager::Instance().SetTeamFolder(QString());
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManagerFactory::FreeCurrentFactory();
    }

    void As(TMemberWindow& member)
    {
        Current = &member;
        TTeamManager::Instance().SetTeamFolder(member.Folder + QStringLiteral("/team"));
        TVellNodeEnvironment::CurrentUser() = {QString::number(member.Account.ID), member.Nick, member.Nick + QStringLiteral("@example.org")};
        const bool team = member.Window && member.Window->ProjectManager() && member.Window->ProjectManager()->IsTeamProject();
        SetCurrentProjectType(team ? TVellProjectType::ptTeamProject : TVellProjectType::ptPersonalProject);
    }

    void SyncNow(TMemberWindow& member)
    {
        As(member);
        TTeamProjectSync* sync = member.Sync->ProjectSync();
        ASSERT_TRUE(sync);
        bool finished = false;
        sync->OnFinished = [&] { finished = true; };
        QAction* action = member.Action("Act_EnterpriseSync");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 120000)) << member.UI->Messages.join('|').toStdString();
        if (TTeamProjectSync* after = member.Sync->ProjectSync())
            after->OnFinished = nullptr;
    }

    // Anna's new project (of the given device, else of the new-project
    // command's), upgraded and uploaded; Ben joins it and opens it from his
    // team project list. Its sync ID.
    QString ShareAProjectWithBen(std::optional<TVellPlatform> platform = std::nullopt)
    {
        As(Anna);
        if (platform) {
            TVellProjectParams params;
            params.VellPlatform = *platform;
            Anna.Window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        } else {
            Anna.Action("Act_ProjectNew")->trigger();
        }
        Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("Cart"));
        Anna.Window->ProjectManager()->SaveProjectToFile(Anna.Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);
        Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 30000));
        SyncNow(Anna);
        const QString syncID = Anna.Doc().EnterpriseParams().SyncID();
        const TRawReply added = Service.Client().Post("/coprojectsync/addcontributor?Token=" + Anna.Account.Token,
                                                      {TServiceClient::Field("id", syncID.toStdString()),
                                                       TServiceClient::Field("email", "ben@example.org")});
        EXPECT_EQ(added.Code(), 0) << added.Body;
        As(Ben);
        Ben.Projects->RunProjectList = [&] {
            TFormTeamProjectList list(Ben.Window.get());
            list.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 1; }, 120000));
            list.OpenProject(0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return list.result() == int(mrOk); }, 120000));
            return list.ChosenFile();
        };
        Ben.Action("Act_EnterpriseProjects")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Ben.Window->ProjectManager() != nullptr; }, 120000));
        As(Ben);
        return syncID;
    }

    // Anna's new project of that device, upgraded to a team project and uploaded.
    void UploadAnnasProject(TVellPlatform platform)
    {
        As(Anna);
        TVellProjectParams params;
        params.VellPlatform = platform;
        Anna.Window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("Cart"));
        Anna.Window->ProjectManager()->SaveProjectToFile(Anna.Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);
        Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 30000));
        SyncNow(Anna);
        ASSERT_FALSE(Anna.Doc().EnterpriseParams().SyncID().isEmpty()) << Anna.UI->Messages.join('|').toStdString();
    }

    // A file of a share address once its preview is in place: the address
    // says "being prepared" (503) until then, as a browser would wait past it.
    std::string FetchShared(const QString& shareURL, const QString& file)
    {
        httplib::Client browser("127.0.0.1", Service.Process().Port());
        const std::string path = shareURL.section(QLatin1Char('/'), 0, -2).mid(Service.Process().Address().size()).toStdString() + "/" +
                                 file.toStdString();
        const auto page = browser.Get(path);
        return page && page->status == 200 ? page->body : std::string();
    }

    TeamFixture::TTeamService Service;
    TMemberWindow Anna, Ben;
    TMemberWindow* Current = &Anna;
    QString FSavedBase = ServiceBaseURL();
};

// The members' service answers a publication at once, and its export tool
// waits while a gate file exists: what the program says of a preview still
// being made is seen for certain, and the gate decides when it is ready.
class MainWindowTeamProjectsGatedPreview : public MainWindowTeamProjects {
protected:
    MainWindowTeamProjectsGatedPreview()
        : MainWindowTeamProjects({QStringLiteral("--export-tool"), GatedTool(), QStringLiteral("--preview-wait"), QStringLiteral("0")})
    {
    }
    ~MainWindowTeamProjectsGatedPreview() override { SetGate(false); }

    static QString GateFolder()
    {
        static const QString folder = TestSupport::NewTempFolder();
        return folder;
    }
    static QString GatedTool()
    {
        const QString path = GateFolder() + QStringLiteral("/gated.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nwhile [ -e '%1/gate' ]; do sleep 0.05; done\nexec '%2' \"$@\"\n")
                         .arg(GateFolder(), QFileInfo(QStringLiteral(PLV_SERVICE_BIN)).absolutePath() + QStringLiteral("/plotvane-export-html"))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static void SetGate(bool closed)
    {
        if (closed)
            QFile(GateFolder() + QStringLiteral("/gate")).open(QIODevice::WriteOnly);
        else
            QFile::remove(GateFolder() + QStringLiteral("/gate"));
    }
};

} // namespace

TEST_F(MainWindowTeamProjects, ANewUserSharesAPersonalProjectWithATeam)
{
    Anna.Make();
    Ben.Make();
    As(Anna);
    EXPECT_TRUE(Anna.Action("Act_EnterpriseNew")->isEnabled());
    EXPECT_TRUE(Anna.Action("Act_EnterpriseProjects")->isEnabled());
    Anna.Action("Act_ProjectNew")->trigger();
    Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("Cart"));
    const QString personal = Anna.Folder + QStringLiteral("/shop.vd");
    Anna.Window->ProjectManager()->SaveProjectToFile(personal, TProjectSaveStorageType::sstNormal);
    const QByteArray personalBytes = TestSupport::ReadAll(personal);
    EXPECT_FALSE(Anna.Action("Act_EnterpriseContributors")->isEnabled());
    EXPECT_FALSE(Anna.Action("Act_EnterpriseExportVD")->isEnabled());

    // The upgrade: a team file in the team folder, the personal file as it was.
    ASSERT_TRUE(Anna.Action("Act_EnterpriseUpdateToTeamFile")->isEnabled());
    Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 30000))
        << Anna.Toasts.join('|').toStdString();
    EXPECT_TRUE(Anna.Window->ProjectManager()->FileName().startsWith(Anna.Folder + QStringLiteral("/team/")));
    EXPECT_EQ(TestSupport::ReadAll(personal), personalBytes);
    EXPECT_FALSE(Anna.Action("Act_EnterpriseUpdateToTeamFile")->isEnabled());
    EXPECT_FALSE(Anna.Action("Act_EnterpriseRevision")->isEnabled()); // not uploaded yet
    SyncNow(Anna);
    const QString syncID = Anna.Doc().EnterpriseParams().SyncID();
    ASSERT_FALSE(syncID.isEmpty()) << Anna.UI->Messages.join('|').toStdString();

    // Anna invites Ben in the members dialog.
    ASSERT_TRUE(Anna.Action("Act_EnterpriseContributors")->isEnabled());
    int shownMembers = 0;
    Anna.Projects->RunContributors = [&](const TProjectInfo& project) {
        TFrm_EnterpriseContributorsDlg dialog(Anna.Window.get());
        dialog.SetProjectInfo(project);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 1; }, 120000));
        QTest::keyClicks(dialog.EmailEdit(), QStringLiteral("ben@example.org"));
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 2; }, 120000));
        shownMembers = dialog.MemberList()->count();
        SaveShot(dialog, QStringLiteral("team_members_dialog"));
    };
    Anna.Action("Act_EnterpriseContributors")->trigger();
    EXPECT_EQ(shownMembers, 2);

    // Ben finds it in his team project list and opens it, downloaded.
    As(Ben);
    Ben.Projects->RunProjectList = [&] {
        TFormTeamProjectList list(Ben.Window.get());
        list.show();
        // The list's panel (the dialog less its shadow) fits the window it
        // opens over, so its close button stays on that window.
        const int shadow = list.testAttribute(Qt::WA_TranslucentBackground) ? TFrm_Dialog::BackMarginLeft + TFrm_Dialog::BackMarginRight : 0;
        EXPECT_LE(list.width() - shadow, Ben.Window->width());
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 1; }, 120000));
        if (list.Projects().size() != 1)
            return QString();
        EXPECT_EQ(list.Projects()[0].ID, syncID);
        EXPECT_FALSE(list.DeleteButton()->isEnabled());
        SaveShot(list, QStringLiteral("team_project_list"));
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.result() == int(mrOk); }, 120000));
        return list.ChosenFile();
    };
    Ben.Action("Act_EnterpriseProjects")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Window->ProjectManager() != nullptr; }, 120000));
    As(Ben);
    EXPECT_TRUE(Ben.Window->ProjectManager()->IsTeamProject());
    EXPECT_EQ(Ben.Doc().EnterpriseParams().SyncID(), syncID);
    EXPECT_TRUE(Ben.Window->ProjectManager()->FileName().endsWith(syncID + QStringLiteral(".vdt")));

    // Anna opens the first revision as a personal file.
    As(Anna);
    const QString revisionFile = Anna.Folder + QStringLiteral("/first.vd");
    Anna.Projects->RunRevisions = [&](const TProjectInfo& project) {
        TFormTeamProjectRevisions dialog(Anna.Window.get());
        dialog.SetProjectID(project.ID);
        dialog.AskSavePath = [&](const QString&) { return revisionFile; };
        QString saved;
        dialog.OnDownloaded = [&](const QString& path) { saved = path; };
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.RevisionList()->topLevelItemCount() == 1; }, 120000));
        dialog.DownloadRevision(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, 120000));
        return saved;
    };
    const QString teamFile = Anna.Window->ProjectManager()->FileName();
    Anna.Action("Act_EnterpriseRevision")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->FileName() == revisionFile; },
                                10000));
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    EXPECT_FALSE(Anna.Window->ProjectManager()->IsTeamProject());
    EXPECT_TRUE(Anna.Doc().EnterpriseParams().SyncID().isEmpty());

    // Back in the team project, Anna exports it to a personal file.
    Anna.Window->DoOpenProjectFromFile(teamFile, false);
    As(Anna);
    ASSERT_TRUE(Anna.Window->ProjectManager()->IsTeamProject());
    const QString exported = Anna.Folder + QStringLiteral("/export.vd");
    Anna.Projects->AskSavePath = [&](const QString&) { return exported; };
    Anna.Action("Act_EnterpriseExportVD")->trigger();
    ASSERT_TRUE(QFileInfo::exists(exported)) << Anna.Toasts.join('|').toStdString();
    Anna.Window->DoOpenProjectFromFile(exported, false);
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    EXPECT_EQ(Anna.Window->ProjectManager()->FileName(), exported);
    EXPECT_TRUE(Anna.Doc().EnterpriseParams().SyncID().isEmpty());
}

TEST_F(MainWindowTeamProjects, AMemberPublishesAfterSyncingAndIsRefusedOnceRemoved)
{
    Anna.Make();
    Ben.Make();
    const QString syncID = ShareAProjectWithBen();
    ASSERT_FALSE(syncID.isEmpty());
    ASSERT_EQ(Ben.Doc().EnterpriseParams().SyncID(), syncID);

    // Ben adds a page and publishes: his change is synchronised first, then
    // the project is published with it.
    Ben.Doc().AddPage(Ben.Doc().MainModule(), QStringLiteral("Checkout"));
    Ben.Doc().EnterpriseParams().SetIsModified(true);
    std::optional<TProjectInfo> published;
    Ben.Publish->ShowPublished = [&](const TProjectInfo& project) { published = project; };
    ASSERT_TRUE(Ben.Action("Act_EnterpriseShare")->isEnabled());
    Ben.Action("Act_EnterpriseShare")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.has_value(); }, 120000))
        << Ben.UI->Messages.join('|').toStdString() << Ben.Toasts.join('|').toStdString();
    EXPECT_TRUE(published->IsPublished);
    EXPECT_EQ(published->ID, syncID);
    httplib::Client browser("127.0.0.1", Service.Process().Port());
    const auto page = browser.Get(published->ShareURL.mid(Service.Process().Address().size()).toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Checkout"), std::string::npos) << "the preview shows the page synchronised first";

    // Anna takes the page Ben added and sees him as its last editor.
    const qsizetype annaMessages = Anna.UI->Messages.size();
    SyncNow(Anna);
    EXPECT_EQ(Anna.UI->Messages.mid(annaMessages), QStringList{MessageText(TVellMessageID::msgEnterpriseProjectSyncSucceedHint)});
    As(Anna);
    TVellPage* checkout = nullptr;
    for (TVellPage* each : Anna.Doc().GetAllPages())
        if (each->Title() == QStringLiteral("Checkout"))
            checkout = each;
    ASSERT_TRUE(checkout);
    EXPECT_EQ(checkout->LastEditor(), Ben.Account.ID);

    // Anna removes Ben; his next sync is refused and closes the project's team commands.
    const TRawReply removed = Service.Client().Post("/coprojectsync/removecontributor?Token=" + Anna.Account.Token,
                                                    {TServiceClient::Field("id", syncID.toStdString()),
                                                     TServiceClient::Field("email", "ben@example.org")});
    ASSERT_EQ(removed.Code(), 0) << removed.Body;
    const QString benFile = Ben.Window->ProjectManager()->FileName();
    const qsizetype benMessages = Ben.UI->Messages.size();
    SyncNow(Ben);
    EXPECT_EQ(Ben.Alerts, QStringList{MessageText(TVellMessageID::msgTeamProjectNoAccess)});
    EXPECT_EQ(Ben.UI->Messages.mid(benMessages), QStringList()) << "one box, not a second one from the sync";
    As(Ben);
    ASSERT_TRUE(Ben.Window->ProjectManager() && Ben.Window->ProjectManager()->IsTeamProject()) << "the project stays open";
    for (const char* closed : {"Act_EnterpriseSync", "Act_EnterpriseShare", "Act_EnterpriseContributors", "Act_EnterpriseRevision"})
        EXPECT_FALSE(Ben.Action(closed)->isEnabled()) << closed;
    EXPECT_TRUE(Ben.Action("Act_EnterpriseExportVD")->isEnabled()) << "the local project can still become a personal file";
    EXPECT_TRUE(QFileInfo::exists(benFile));
    EXPECT_EQ(Ben.Doc().EnterpriseParams().SyncID(), syncID);

    // Anna's history names no removed member: his revision's creator is
    // unknown, as the page's last editor is, never blank. (Both members run
    // in this one process, which now holds Ben's refusal for the project:
    // Anna's history is opened as her revisions command opens it.)
    As(Anna);
    QStringList creators;
    {
        TFormTeamProjectRevisions dialog(Anna.Window.get());
        dialog.SetProjectID(syncID);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.RevisionList()->topLevelItemCount() >= 2; }, 120000));
        for (int i = 0; i < dialog.RevisionList()->topLevelItemCount(); ++i)
            creators << dialog.RevisionList()->topLevelItem(i)->text(2);
    }
    ASSERT_GE(creators.size(), 2);
    EXPECT_FALSE(creators.contains(QString())) << creators.join('|').toStdString();
    EXPECT_TRUE(creators.contains(MessageText(TVellMessageID::msgPageZoomerUnknownEditor))) << creators.join('|').toStdString();
}

// On a phone project the note shown before the phone preview offers
// "Publish now": Ben's click on it publishes the team project, his new page
// synchronised first, and the preview does not start.
TEST_F(MainWindowTeamProjects, PublishNowInThePhoneAppNotePublishesTheTeamProject)
{
    Anna.Make();
    Ben.Make();
    const QString syncID = ShareAProjectWithBen(TVellPlatform::MtMobile);
    ASSERT_FALSE(syncID.isEmpty());
    Ben.Doc().AddPage(Ben.Doc().MainModule(), QStringLiteral("Checkout"));
    Ben.Doc().EnterpriseParams().SetIsModified(true);
    std::optional<TProjectInfo> published;
    Ben.Publish->ShowPublished = [&](const TProjectInfo& project) { published = project; };

    TMainPhonePreview* preview = TMainWindowProbe::PhonePreview(*Ben.Window);
    preview->Module().AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    preview->Module().TempFolder = Ben.Folder + QStringLiteral("/temp");
    const bool savedShowNote = AppOption()->IsShowDownloadAppForm;
    AppOption()->IsShowDownloadAppForm = true;
    bool offered = false;
    preview->Module().RunDownloadDialog = [&](TForm_DownloadApp& note) {
        note.show();
        offered = note.PublishButton()->isVisible();
        QTest::mouseClick(note.PublishButton(), Qt::LeftButton);
        return note.result();
    };
    Ben.Window->ActionListUpdate();
    auto* qrButton = Ben.Window->findChild<QToolButton*>(QStringLiteral("Btn_QRCode"));
    ASSERT_TRUE(qrButton && qrButton->isVisible()) << "a phone project";
    QTest::mouseClick(qrButton, Qt::LeftButton);
    AppOption()->IsShowDownloadAppForm = savedShowNote;
    EXPECT_TRUE(offered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.has_value(); }, 120000))
        << Ben.UI->Messages.join('|').toStdString() << Ben.Toasts.join('|').toStdString();
    EXPECT_FALSE(preview->Module().IsRunning()) << "publishing instead of the preview";
    EXPECT_TRUE(published->IsPublished);
    EXPECT_EQ(published->ID, syncID);
    httplib::Client browser("127.0.0.1", Service.Process().Port());
    const auto page = browser.Get(published->ShareURL.mid(Service.Process().Address().size()).toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Checkout"), std::string::npos) << "synchronised before it was published";
}

// The team project list refuses to delete the project open in the editor,
// whether it was uploaded or lives only here: the service copy and the file
// stay. Once another project is open, the same row may be deleted again.
TEST_F(MainWindowTeamProjects, TheProjectBeingEditedCannotBeDeletedFromTheList)
{
    Anna.Make();
    As(Anna);
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Kiosk");
    Anna.Window->DoCreateNewProject(params, false, TVellProjectType::ptTeamProject);
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());
    const QString localOnly = Anna.Window->ProjectManager()->FileName();
    ASSERT_TRUE(QFileInfo::exists(localOnly));

    int asked = 0;
    bool confirm = false;
    QStringList messages;
    const auto tryDelete = [&](const std::function<bool(const TProjectInfo&)>& which) {
        Anna.Projects->RunProjectList = [&] {
            TFormTeamProjectList list(Anna.Window.get());
            list.AskDeleteWord = [&](const QString&) { return ++asked, confirm; };
            list.ShowMessage = [&](const QString& text) { messages << text; };
            list.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list.Projects().isEmpty(); }, 120000));
            for (int row = 0; row < list.Projects().size(); ++row)
                if (which(list.Projects()[row]))
                    list.Table()->selectRow(row);
            EXPECT_TRUE(list.DeleteButton()->isEnabled());
            const qsizetype before = list.Projects().size();
            QTest::mouseClick(list.DeleteButton(), Qt::LeftButton);
            if (confirm)
                EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() < before; }, 120000));
            list.reject();
            return QString();
        };
        Anna.Action("Act_EnterpriseProjects")->trigger();
    };
    const QString beingEdited = MessageText(TVellMessageID::msgTeamProjectDeleteBeingEdited);

    tryDelete([&](const TProjectInfo& p) { return p.LocalPath == localOnly; });
    EXPECT_EQ(messages, QStringList{beingEdited}) << "never uploaded";
    EXPECT_EQ(asked, 0);

    SyncNow(Anna);
    const QString syncID = Anna.Doc().EnterpriseParams().SyncID();
    ASSERT_FALSE(syncID.isEmpty()) << Anna.UI->Messages.join('|').toStdString();
    const QString uploaded = Anna.Window->ProjectManager()->FileName();
    messages.clear();
    tryDelete([&](const TProjectInfo& p) { return p.ID == syncID; });
    EXPECT_EQ(messages, QStringList{beingEdited}) << "uploaded";
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QFileInfo::exists(uploaded));

    // Another project open: the question comes (answered no).
    Anna.Action("Act_ProjectNew")->trigger();
    As(Anna);
    messages.clear();
    tryDelete([&](const TProjectInfo& p) { return p.ID == syncID; });
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(uploaded));

    // Deleted for good: the file goes and the program hears of it.
    int removed = 0;
    const int subscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellTeamProjectRemovedMessage>(
        [&](const TVellTeamProjectRemovedMessage&) { ++removed; });
    confirm = true;
    tryDelete([&](const TProjectInfo& p) { return p.ID == syncID; });
    Rtl::TMessageManager::DefaultManager().Unsubscribe(subscription);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return removed == 1; }, 120000));
    EXPECT_FALSE(QFileInfo::exists(uploaded));
}

// Each row of the team list names its project's device, and whether its
// address asks for a password: Ben learns it from the service, though the
// password was set by Anna and never sent back.
TEST_F(MainWindowTeamProjects, TheTeamListShowsEachProjectsDeviceAndPassword)
{
    Anna.Make();
    Ben.Make();
    // A tablet's: a device other than the phone that any unreadable name gives.
    const QString syncID = ShareAProjectWithBen(TVellPlatform::MtPad);
    ASSERT_FALSE(syncID.isEmpty());
    const auto passwordCell = [&] {
        TFormTeamProjectList list(Ben.Window.get());
        list.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 1; }, 120000));
        if (list.Projects().size() != 1)
            return QStringLiteral("<no row>");
        EXPECT_EQ(list.Table()->item(0, TFormTeamProjectList::ColType)->text(), MessageText(TVellMessageID::msgNewProjectTabletpc));
        EXPECT_EQ(list.Table()->horizontalHeaderItem(TFormTeamProjectList::ColPassword)->text(),
                  MessageText(TVellMessageID::msgCloudSharePassword));
        return list.Table()->item(0, TFormTeamProjectList::ColPassword)->text();
    };
    // Publishing runs the export child: on a busy machine it takes longer
    // than the fixture client's ten seconds.
    TServiceClient client(Service.Process(), 180);
    const auto post = [&](const std::string& path, const httplib::MultipartFormDataItems& fields) {
        const TRawReply reply = client.Post(path + "?Token=" + Anna.Account.Token, fields);
        EXPECT_EQ(reply.Code(), 0) << path << reply.Body;
    };
    post("/coprojectsync/publish", {TServiceClient::Field("id", syncID.toStdString())});
    EXPECT_EQ(passwordCell(), QString()) << "published without a password";
    post("/coprojectsync/setpassword",
         {TServiceClient::Field("id", syncID.toStdString()), TServiceClient::Field("password", "kiwi42")});
    EXPECT_EQ(passwordCell(), MessageText(TVellMessageID::msgCloudSharePasswordSet));
    post("/coprojectsync/setpassword",
         {TServiceClient::Field("id", syncID.toStdString()), TServiceClient::Field("password", "")});
    EXPECT_EQ(passwordCell(), QString()) << "taken off again";
}

// "Sync..." and "Publish and share..." on a new team project that was never
// saved: it is saved into the team folder and uploaded (and published).
TEST_F(MainWindowTeamProjects, SyncAndPublishSaveANeverSavedTeamProjectFirst)
{
    Anna.Make();
    for (const char* command : {"Act_EnterpriseSync", "Act_EnterpriseShare"}) {
        SCOPED_TRACE(command);
        As(Anna);
        TVellProjectParams params;
        params.FProjectTitle = QStringLiteral("Kiosk");
        Anna.Window->DoCreateNewProject(params, false, TVellProjectType::ptTeamProject);
        ASSERT_TRUE(Anna.Window->ProjectManager()->FileName().isEmpty());
        std::optional<TProjectInfo> published;
        Anna.Publish->ShowPublished = [&](const TProjectInfo& project) { published = project; };
        QAction* action = Anna.Action(command);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Anna.Doc().EnterpriseParams().SyncID().isEmpty(); }, 120000))
            << Anna.UI->Messages.join('|').toStdString();
        const QString file = Anna.Window->ProjectManager()->FileName();
        EXPECT_TRUE(file.startsWith(TTeamManager::Instance().TeamFolder())) << file.toStdString();
        EXPECT_TRUE(file.endsWith(Anna.Doc().EnterpriseParams().SyncID() + QStringLiteral(".vdt"))) << file.toStdString();
        if (QLatin1String(command) == QLatin1String("Act_EnterpriseShare")) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return published.has_value(); }, 120000)) << Anna.Toasts.join('|').toStdString();
            EXPECT_TRUE(published->IsPublished);
        }
        Anna.Window->CloseProject(false);
    }
}

// Anna makes a team project and hands Ben the file before any upload: Ben
// uploads it, and the project and its pages name him, its owner, as their
// author (in the file as well), so his window treats it as his own.
TEST_F(MainWindowTeamProjects, TheFirstUploaderBecomesTheAuthor)
{
    Anna.Make();
    Ben.Make();
    As(Anna);
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Kiosk");
    Anna.Window->DoCreateNewProject(params, false, TVellProjectType::ptTeamProject);
    Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("Cart"));
    ASSERT_TRUE(Anna.Window->ProjectManager()->Save());
    const QString annaFile = Anna.Window->ProjectManager()->FileName();
    ASSERT_EQ(Anna.Doc().EnterpriseParams().Author(), Anna.Account.ID);

    As(Ben);
    QDir().mkpath(TTeamManager::Instance().TeamFolder());
    const QString benFile = TTeamManager::Instance().TeamFolder() + QLatin1Char('/') + QFileInfo(annaFile).fileName();
    ASSERT_TRUE(QFile::copy(annaFile, benFile));
    Ben.Window->DoOpenProjectFromFile(benFile, false);
    As(Ben);
    ASSERT_TRUE(Ben.Window->ProjectManager() && Ben.Window->ProjectManager()->IsTeamProject());
    SyncNow(Ben);
    ASSERT_FALSE(Ben.Doc().EnterpriseParams().SyncID().isEmpty()) << Ben.UI->Messages.join('|').toStdString();
    const QString uploaded = Ben.Window->ProjectManager()->FileName();
    EXPECT_TRUE(Ben.Action("Act_EnterpriseContributors")->isEnabled());

    Ben.Window->CloseProject(false);
    As(Ben);
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Ben.Window->DoOpenProjectFromFile(uploaded, false);
    ASSERT_TRUE(Ben.Window->ProjectManager());
    EXPECT_EQ(Ben.Doc().EnterpriseParams().Author(), Ben.Account.ID);
    for (TVellPage* page : Ben.Doc().GetAllPages())
        EXPECT_EQ(page->Author(), Ben.Account.ID) << page->Title().toStdString();
}

// Ben opens the project Anna shared: his document knows both members at
// once, without the members dialog, so his tree can name who last edited a
// page.
TEST_F(MainWindowTeamProjects, OpeningATeamProjectFetchesItsMembersSilently)
{
    Anna.Make();
    Ben.Make();
    const QString syncID = ShareAProjectWithBen();
    ASSERT_FALSE(syncID.isEmpty());
    As(Ben);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Doc().EnterpriseParams().MemberList().size() == 2; }, 120000));
    QStringList emails;
    for (const TEnterpriseMemberInfo& member : Ben.Doc().EnterpriseParams().MemberList())
        emails << member.FEmail;
    emails.sort();
    EXPECT_EQ(emails, (QStringList{QStringLiteral("anna@example.org"), QStringLiteral("ben@example.org")}));
    EXPECT_TRUE(Ben.Alerts.isEmpty() && Ben.Toasts.isEmpty()) << "silently";
}

// The upgrade to a team project asks in its own box, and says it is done in
// another with a link to the team features; each box's "don't ask again"
// is kept in the options.
TEST_F(MainWindowTeamProjects, TheUpgradeAsksAndReportsInBoxesThatCanBeTurnedOff)
{
    Anna.Make();
    As(Anna);
    // The program's own questions, not the test's.
    Anna.Projects = std::make_unique<TMainTeamProjects>(*Anna.Window, *Anna.Window, *Anna.Window, *Anna.Window);
    QxComsTest::TScriptedAlertService alerts;
    const bool savedAsk = AppOption()->IsPromptUpdateToTeamFile;
    const bool savedTell = AppOption()->IsPromptUpdateToTeamFileSucceed;
    AppOption()->IsPromptUpdateToTeamFile = true;
    AppOption()->IsPromptUpdateToTeamFileSucceed = true;
    Anna.Action("Act_ProjectNew")->trigger();
    Anna.Window->ProjectManager()->SaveProjectToFile(Anna.Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);

    alerts.PromptAgainAnswers = {{mrNo, true}};
    Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(Anna.Window->ProjectManager()->IsTeamProject()) << "No keeps the personal project";
    ASSERT_EQ(alerts.PromptAgains.size(), 1);
    EXPECT_EQ(alerts.PromptAgains[0].Text, MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdateToTeamFileHint));

    alerts.PromptAgainAnswers = {{mrYes, false}, {mrOk, false}};
    Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 30000));
    ASSERT_EQ(alerts.PromptAgains.size(), 3);
    EXPECT_EQ(alerts.PromptAgains[2].Text, MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdateSucceedHint));
    EXPECT_EQ(alerts.PromptAgains[2].HelpText, MessageText(TVellMessageID::msgEnterpriseProjectHelperKnowMore));
    EXPECT_FALSE(alerts.PromptAgains[2].HelpURL.isEmpty());
    EXPECT_FALSE(AppOption()->IsPromptUpdateToTeamFile);
    EXPECT_FALSE(AppOption()->IsPromptUpdateToTeamFileSucceed);

    AppOption()->IsPromptUpdateToTeamFile = savedAsk;
    AppOption()->IsPromptUpdateToTeamFileSucceed = savedTell;
    AppOption()->Save();
}

// Anna invites an address nobody has registered: the members dialog tells her
// that the invitation becomes membership only when she adds the address
// again after its owner registered, and once she has, the hint goes.
TEST_F(MainWindowTeamProjects, TheMembersDialogTellsTheOwnerHowAnInvitationBecomesMembership)
{
    Anna.Make();
    As(Anna);
    Anna.Action("Act_ProjectNew")->trigger();
    Anna.Window->ProjectManager()->SaveProjectToFile(Anna.Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);
    Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 5000));
    SyncNow(Anna);
    ASSERT_FALSE(Anna.Doc().EnterpriseParams().SyncID().isEmpty()) << Anna.UI->Messages.join('|').toStdString();

    const auto add = [](TFrm_EnterpriseContributorsDlg& dialog, const char* email) {
        QTest::mouseClick(dialog.EmailEdit(), Qt::LeftButton);
        QTest::keyClicks(dialog.EmailEdit(), QLatin1String(email));
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    };
    const auto invitedRows = [](TFrm_EnterpriseContributorsDlg& dialog) {
        return dialog.MemberList()->findItems(MessageText(TVellMessageID::msgTeamMembersInvited), Qt::MatchEndsWith).size();
    };
    bool ran = false;
    Anna.Projects->RunContributors = [&](const TProjectInfo& project) {
        TFrm_EnterpriseContributorsDlg dialog(Anna.Window.get());
        dialog.SetProjectInfo(project);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.MemberList()->count() == 1; }, 10000));
        EXPECT_FALSE(dialog.InviteHintText()->isVisible()) << "no invitation waits yet";

        add(dialog, "dora@example.org");
        ASSERT_TRUE(QTest::qWaitFor([&] { return invitedRows(dialog) == 1; }, 10000));
        ASSERT_TRUE(dialog.InviteHintText()->isVisible());
        EXPECT_EQ(dialog.InviteHintText()->text(), MessageText(TVellMessageID::msgTeamMembersInvitedHint));
        const QImage shot = dialog.grab().toImage();
        SaveShot(dialog, QStringLiteral("team_members_invited_hint"));
        const QRect hint(dialog.InviteHintText()->mapTo(&dialog, QPoint(0, 0)), dialog.InviteHintText()->size());
        ASSERT_TRUE(shot.rect().contains(hint)) << "the hint lies inside the dialog";
        QSet<QRgb> colours;
        for (int y = hint.top(); y <= hint.bottom(); y += 2)
            for (int x = hint.left(); x <= hint.right(); x += 2)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2) << "the hint is painted, not an empty strip";

        {
            PlvService::TSqliteDatabase db(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore accounts(db);
            PlvService::TAccountRecord dora;
            dora.Email = QStringLiteral("dora@example.org");
            dora.Name = QStringLiteral("dora");
            ASSERT_TRUE(accounts.Register(dora, QStringLiteral("password-1")).has_value());
        }
        int loads = 0;
        dialog.OnMembersLoaded = [&](const QList<TEnterpriseMemberInfo>&) { ++loads; };
        dialog.LoadMembers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 10000));
        EXPECT_EQ(invitedRows(dialog), 1) << "registering alone makes nobody a member";
        EXPECT_TRUE(dialog.InviteHintText()->isVisible());

        add(dialog, "dora@example.org");
        ASSERT_TRUE(QTest::qWaitFor([&] { return invitedRows(dialog) == 0 && dialog.MemberList()->count() == 2; }, 10000));
        EXPECT_FALSE(dialog.InviteHintText()->isVisible()) << "confirmed: nothing waits any more";
        ran = true;
    };
    Anna.Action("Act_EnterpriseContributors")->trigger();
    EXPECT_TRUE(ran);
}

namespace {

// The program's own progress overlay; the questions answered at once, and
// the moment the merge starts handed to the test.
class TAnsweringWindowUI : public TTeamSyncWindowUI {
public:
    using TTeamSyncWindowUI::TTeamSyncWindowUI;
    bool AskPush(const QString&, QString&) override { return true; }
    bool AskSync(const TSyncCheckInfo&, const QString&, bool& keepMine, QString&) override
    {
        keepMine = true;
        return true;
    }
    void ShowProgress(const QString& text) override
    {
        if (BeforeMerge && text == MessageText(TVellMessageID::msgEnterpriseProjectSyncHint))
            BeforeMerge();
        TTeamSyncWindowUI::ShowProgress(text);
    }
    bool AskYesNo(const QString&) override { return true; }
    void Toast(const QString& text) override { Messages << text; }
    void Alert(const QString& text) override { Messages << text; }

    std::function<void()> BeforeMerge;
    QStringList Messages;
};

} // namespace

// Ben added a page; Anna's sync to take it hangs (the service cannot answer
// while its database is held). The Cancel on the progress overlay ends the
// sync at once: her project file and open project stay as they were, and the
// next sync brings the page.
TEST_F(MainWindowTeamProjects, ASyncCancelledOnItsProgressLeavesTheProjectFileAsItWas)
{
    Anna.Make();
    Ben.Make();
    // The project's sync takes the window's UI when the project opens.
    auto ui = std::make_shared<TAnsweringWindowUI>(Anna.Window.get());
    Anna.Sync->UI = ui;
    const QString syncID = ShareAProjectWithBen();
    ASSERT_FALSE(syncID.isEmpty());
    Ben.Doc().AddPage(Ben.Doc().MainModule(), QStringLiteral("Checkout"));
    Ben.Doc().EnterpriseParams().SetIsModified(true);
    SyncNow(Ben);

    As(Anna);
    std::unique_ptr<PlvService::TSqliteDatabase> held;
    ui->BeforeMerge = [&] {
        held = std::make_unique<PlvService::TSqliteDatabase>(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        held->ExecuteScript("BEGIN IMMEDIATE;");
    };
    const QString file = Anna.Window->ProjectManager()->FileName();
    const QByteArray before = TestSupport::ReadAll(file);
    const auto hasCheckout = [&] {
        for (TVellPage* page : Anna.Doc().GetAllPages())
            if (page->Title() == QStringLiteral("Checkout"))
                return true;
        return false;
    };
    TTeamProjectSync* sync = Anna.Sync->ProjectSync();
    ASSERT_TRUE(sync);
    // The progress overlay that covers Anna's window, when one shows.
    const auto overlay = [&]() -> TFullScreenAlertWindow* {
        for (QWidget* child : Anna.Window->findChildren<QWidget*>())
            if (auto* shown = dynamic_cast<TFullScreenAlertWindow*>(child); shown && shown->isVisible())
                return shown;
        return nullptr;
    };
    bool finished = false;
    sync->OnFinished = [&] { finished = true; };
    Anna.Action("Act_EnterpriseSync")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay() && overlay()->StopButton()->isVisible(); }, 20000))
        << ui->Messages.join('|').toStdString();
    ASSERT_TRUE(held) << "the merge was asked for";
    TestSupport::SaveImageForReview(Anna.Window->grab().toImage(), QStringLiteral("team_sync_cancel"));
    QTest::mouseClick(overlay()->StopButton(), Qt::LeftButton);
    EXPECT_TRUE(finished) << "the sync ended at the click";
    EXPECT_EQ(overlay(), nullptr) << "the overlay went";
    EXPECT_EQ(ui->Messages.last(), MessageText(TVellMessageID::msgTransferCancelled));
    EXPECT_EQ(TestSupport::ReadAll(file), before);
    EXPECT_FALSE(hasCheckout());
    EXPECT_EQ(sync->SyncOperationState(), TEnterpriseProjectSyncOperation::psoNone);
    held->ExecuteScript("ROLLBACK;");
    held.reset();

    ui->BeforeMerge = nullptr;
    finished = false;
    Anna.Action("Act_EnterpriseSync")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000)) << ui->Messages.join('|').toStdString();
    if (TTeamProjectSync* after = Anna.Sync->ProjectSync())
        after->OnFinished = nullptr;
    EXPECT_EQ(ui->Messages.last(), MessageText(TVellMessageID::msgEnterpriseProjectSyncSucceedHint));
    EXPECT_TRUE(hasCheckout()) << "the next sync brings the page";
}

// A published team project's row leads to its address: the view button and
// the address itself open it in the browser. Its share password takes at
// most 50 characters and no blank: anything else is refused by a callout
// beside the field before the service hears of it.
TEST_F(MainWindowTeamProjects, TheTeamListViewsTheAddressAndBoundsTheSharePassword)
{
    Anna.Make();
    Ben.Make();
    const QString syncID = ShareAProjectWithBen();
    ASSERT_FALSE(syncID.isEmpty());
    TServiceClient client(Service.Process(), 180);
    const TRawReply published = client.Post("/coprojectsync/publish?Token=" + Anna.Account.Token,
                                            {TServiceClient::Field("id", syncID.toStdString())});
    ASSERT_EQ(published.Code(), 0) << published.Body;

    As(Anna);
    TestSupport::TRecordingUrlOpener opener;
    TFormTeamProjectList list(Anna.Window.get());
    list.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Projects().size() == 1 && !list.Projects()[0].ShareURL.isEmpty(); }, 120000));
    const QString address = list.Projects()[0].ShareURL;
    list.Table()->selectRow(0);
    QPushButton* view = list.findChild<QPushButton*>(QLatin1String("Btn_RowView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isEnabled());
    QTest::mouseClick(view, Qt::LeftButton);
    const QRect cell = list.Table()->visualItemRect(list.Table()->item(0, TFormTeamProjectList::ColURL));
    QTest::mouseClick(list.Table()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(opener.Opened.size(), 2);
    EXPECT_EQ(opener.Opened[0].toString(), address);
    EXPECT_EQ(opener.Opened[1].toString(), address);

    // What the service keeps, as a list opened afresh reads it.
    const auto serviceHasPassword = [&] {
        TFormTeamProjectList fresh(Anna.Window.get());
        fresh.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.Projects().size() == 1 && !fresh.Projects()[0].ShareURL.isEmpty(); }, 120000));
        return !fresh.Projects().isEmpty() && fresh.Projects()[0].HasPassword;
    };
    struct TCase {
        QString Typed;
        bool Accepted;
        bool ByMouse;
    };
    const std::vector<TCase> cases{{QString(51, u'k'), false, false}, {QStringLiteral("kiwi 42"), false, true}, {QString(50, u'k'), true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        bool calloutShown = false;
        list.RunDialog = [&](QDialog& dialog) {
            auto& form = dynamic_cast<TForm_SetSharePassword&>(dialog);
            form.show();
            form.PasswordEdit()->selectAll();
            QTest::keyClicks(form.PasswordEdit(), c.Typed);
            if (c.ByMouse)
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Btn_Setting")), Qt::LeftButton);
            else
                QTest::keyClick(form.PasswordEdit(), Qt::Key_Return);
            const auto* callout = dynamic_cast<const TCalloutWidget*>(form.findChild<QWidget*>(QStringLiteral("Callout_PasswordRule")));
            if (callout && callout->isVisible()) {
                calloutShown = true;
                EXPECT_EQ(form.focusWidget(), form.PasswordEdit()) << "the refused text can be typed again at once";
                EXPECT_EQ(callout->Text(), QStringLiteral("The password must contain no spaces and be at most 50 characters"));
                EXPECT_EQ(callout->FillColor(), 0xFFFACF4Eu);
                form.reject();
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible() || form.result() != 0; }, 120000));
            return form.result();
        };
        list.Table()->selectRow(0);
        QTest::mouseClick(list.findChild<QPushButton*>(QLatin1String("Btn_RowPassword")), Qt::LeftButton);
        EXPECT_EQ(calloutShown, !c.Accepted);
        EXPECT_EQ(serviceHasPassword(), c.Accepted) << "a refused password never reaches the service";
    }
    EXPECT_EQ(list.Projects()[0].Password, QString(50, u'k'));
}

// The project panel's members button: before the team project was ever
// synchronised it only says so; once it was, it opens the members dialog of
// the project the service knows.
TEST_F(MainWindowTeamProjects, TheProjectPanelsMembersButtonOpensTheMembersOfASynchronisedProject)
{
    Anna.Make();
    As(Anna);
    Anna.Action("Act_ProjectNew")->trigger();
    Anna.Window->ProjectManager()->SaveProjectToFile(Anna.Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);
    Anna.Action("Act_EnterpriseUpdateToTeamFile")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject(); }, 5000));
    QToolButton* members = TMainWindowProbe::ProjectPanel(*Anna.Window)->Btn_Contributors;
    // The window's idle update shows the team's button on the project made a team project.
    ASSERT_TRUE(QTest::qWaitFor([&] { return members->isVisible(); }, 5000)) << "a team project shows the members button";
    QStringList opened;
    Anna.Projects->RunContributors = [&](const TProjectInfo& project) { opened << project.ID; };

    QTest::mouseClick(members, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty()) << "never synchronised: no members yet";
    SyncNow(Anna);
    const QString syncID = Anna.Doc().EnterpriseParams().SyncID();
    ASSERT_FALSE(syncID.isEmpty()) << Anna.UI->Messages.join('|').toStdString();
    QTest::mouseClick(members, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{syncID});
}

// Anna publishes the team project; Ben adds a page and syncs. The address
// Anna shared shows his page once the service has made the preview again,
// as after a personal push; before, it showed the project as published
// until somebody published it again. Meanwhile the old preview stays.
TEST_F(MainWindowTeamProjects, AMembersSyncBringsThePublishedPreviewToHisChange)
{
    Anna.Make();
    Ben.Make();
    const QString syncID = ShareAProjectWithBen();
    ASSERT_FALSE(syncID.isEmpty());
    As(Anna);
    std::optional<TProjectInfo> published;
    Anna.Publish->ShowPublished = [&](const TProjectInfo& project) { published = project; };
    Anna.Action("Act_EnterpriseShare")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.has_value(); }, 120000)) << Anna.Toasts.join('|').toStdString();
    const std::string before = FetchShared(published->ShareURL, QStringLiteral("index.html"));
    ASSERT_NE(before.find("Cart"), std::string::npos) << "the published preview";
    ASSERT_EQ(before.find("Checkout"), std::string::npos);

    As(Ben);
    Ben.Doc().AddPage(Ben.Doc().MainModule(), QStringLiteral("Checkout"));
    Ben.Doc().EnterpriseParams().SetIsModified(true);
    ASSERT_TRUE(Ben.Window->ProjectManager()->Save());
    SyncNow(Ben);
    ASSERT_EQ(Ben.Doc().EnterpriseParams().SyncVersion(), 2) << Ben.UI->Messages.join('|').toStdString();
    std::string after;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        after = FetchShared(published->ShareURL, QStringLiteral("index.html"));
        return after.find("Checkout") != std::string::npos;
    }, 300000)) << "the address shows Ben's page";
    EXPECT_NE(after.find("Cart"), std::string::npos);

    // The revision list offers the address as the newest revision's preview,
    // which is what it now shows.
    const TRawReply revisions = Service.Client().Get("/coprojectsync/revisions?ID=" + syncID.toStdString() + "&Token=" + Anna.Account.Token);
    ASSERT_EQ(revisions.Code(), 0) << revisions.Body;
    ASSERT_EQ(revisions.Json["payload"].Size(), 2u);
    EXPECT_EQ(QString::fromUtf8(revisions.Json["payload"][0]["PreviewURL"].GetString()), published->ShareURL);
    EXPECT_STREQ(revisions.Json["payload"][1]["PreviewURL"].GetString(), "-");
}

// A phone project's first team publication, answered before its preview is
// made: the dialog says the preview is still being made (before, "Publish
// completed." with an address that showed nothing yet), and the preview
// carries the user's preview options, the phone's frame and the player's
// tool bar (before, a team project's first publication had neither); the
// frame is of the project's own shell, not of the program's last run. Once
// it is ready, publishing again says it is complete.
TEST_F(MainWindowTeamProjectsGatedPreview, ATeamPublicationTellsAPreviewBeingMadeAndLooksAsTheOptionsSay)
{
    Anna.Make();
    ASSERT_EQ(AppOption()->Preview()->PreviewShellOS, TShellOS::SoIOS);
    UploadAnnasProject(TVellPlatform::MtMobile);
    // The project's own shell is Android, with nothing left to upload: the
    // shell is set without the change notice that would ask for a sync.
    TVellPreviewParam android;
    android.Assign(Anna.Doc().PreviewParam());
    android.SetShellOS(TShellOS::SoAndroid);
    Anna.Doc().PreviewParam().Assign(android);
    QStringList messages;
    Anna.Publish->Publisher().RunDialog = [&](QDialog& dialog) {
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("Lab_Message"));
        messages << (label ? label->text() : QStringLiteral("(no message)"));
        SaveShot(dialog, QStringLiteral("team_publish_%1").arg(messages.size()));
        return int(QDialog::Rejected);
    };
    SetGate(true);
    Anna.Action("Act_EnterpriseShare")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }, 120000)) << Anna.Toasts.join('|').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("Published. The preview is still being made: the address shows it once it is ready."));

    SetGate(false);
    const TRawReply list = Service.Client().Get("/coproject/list?Token=" + Anna.Account.Token);
    ASSERT_EQ(list.Code(), 0) << list.Body;
    const QString shareURL = QString::fromUtf8(list.Json["payload"][0]["ShareURL"].GetString());
    std::string config;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        config = FetchShared(shareURL, QStringLiteral("js/config.js"));
        return !config.empty();
    }, 300000)) << "the preview is made once the tool runs";
    EXPECT_NE(config.find("\"shell\":\"Android\""), std::string::npos) << config;
    EXPECT_NE(config.find("\"isShowPreviewTools\":true"), std::string::npos) << config;

    Anna.Action("Act_EnterpriseShare")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 120000)) << Anna.Toasts.join('|').toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("Publish completed."));
}
