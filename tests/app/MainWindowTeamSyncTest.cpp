// Two members, each with a main window and a project file in a folder of
// their own, on one running service: Anna holds page 1 and Ben sees the lock
// in his tree and the cover on his canvas; Anna's change reaches Ben through
// "Sync..."; a page changed by both is resolved in the sync dialog; when
// Anna closes the project her locks are freed and Ben can take page 1.
#include "RealWindowFixture.h"

#include "common/ModifiedMarkAccess.h"
#include "service/TTeamServiceFixture.h"

#include "app/UMainTeamSync.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellNodeDocument.h"
#include "ui/editor/UVellPageWorkLockOverlay.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/panels/UVellTreeViewItem.h"

namespace {

class TAnsweringSyncUI : public ITeamSyncUI {
public:
    bool KeepMine = true;
    int ConflictDialogs = 0;
    QStringList Messages;
    bool AskPush(const QString&, QString&) override { return true; }
    bool AskSync(const TSyncCheckInfo& info, const QString&, bool& keepMine, QString&) override
    {
        if (!info.PageConflictInfo.ServerMessage.isEmpty())
            ++ConflictDialogs;
        keepMine = KeepMine;
        return true;
    }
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
    std::unique_ptr<TMainTeamSync> Team;
    std::shared_ptr<TAnsweringSyncUI> UI = std::make_shared<TAnsweringSyncUI>();

    void Make()
    {
        Window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*Window);
        Team = std::make_unique<TMainTeamSync>(*Window);
        Team->UI = UI;
        Window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Team->Attach(manager);
        });
        Window->resize(1200, 800);
        Window->show();
    }
    TVellDocument& Doc() const { return *Window->ProjectManager()->VellDocument(); }
    TVellProjectTree* Tree() const { return dynamic_cast<TVellProjectTree*>(Window->ProjectManager()->Display()); }
    TVellPage* Page(const QString& title) const
    {
        for (TVellPage* page : Doc().GetAllPages())
            if (page->Title() == title)
                return page;
        return nullptr;
    }
};

class MainWindowTeamSync : public ::testing::Test {
protected:
    MainWindowTeamSync()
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
    ~MainWindowTeamSync() override
    {
        Anna.Team.reset();
        Ben.Team.reset();
        Anna.Window.reset();
        Ben.Window.reset();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManagerFactory::FreeCurrentFactory();
    }

    void As(TMemberWindow& member)
    {
        Current = &member;
        TVellNodeEnvironment::CurrentUser() = {QString::number(member.Account.ID), member.Nick, member.Nick + QStringLiteral("@example.org")};
        if (member.Window && member.Window->ProjectManager())
            SetCurrentProjectType(TVellProjectType::ptTeamProject);
    }

    void Sync(TMemberWindow& member)
    {
        As(member);
        TTeamProjectSync* sync = member.Team->ProjectSync();
        ASSERT_TRUE(sync);
        bool finished = false;
        sync->OnFinished = [&] { finished = true; };
        QAction* action = member.Window->Action(QStringLiteral("Act_EnterpriseSync"));
        member.Window->ActionListUpdate();
        ASSERT_TRUE(action->isEnabled()) << "offered for an open team project";
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000)) << member.UI->Messages.join('|').toStdString();
        if (TTeamProjectSync* after = member.Team->ProjectSync())
            after->OnFinished = nullptr;
    }

    void Edit(TMemberWindow& member, const QString& title)
    {
        As(member);
        SetModifiedMark(member.Page(title), true);
        ASSERT_TRUE(member.Window->ProjectManager()->Save());
    }

    // Anna uploads a project of three pages from her window; Ben gets a copy
    // of her file in his folder and joins the project.
    void OpenShared()
    {
        Anna.Make();
        Ben.Make();
        As(Anna);
        Anna.Window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& doc = Anna.Doc();
        doc.AddPage(doc.MainModule(), QStringLiteral("Page 1"));
        doc.AddPage(doc.MainModule(), QStringLiteral("Page 2"));
        doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        // Written once as a plain file: the team list and its folder come with the next issue.
        const QString annaFile = Anna.Folder + QStringLiteral("/shop.vd");
        Anna.Window->ProjectManager()->SaveProjectToFile(annaFile, TProjectSaveStorageType::sstNormal);
        Anna.Window->CloseProject(false);
        Anna.Window->DoOpenProjectFromFile(annaFile, false);
        ASSERT_TRUE(Anna.Window->ProjectManager() && Anna.Window->ProjectManager()->IsTeamProject());
        Sync(Anna);
        const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
        ASSERT_FALSE(id.empty()) << Anna.UI->Messages.join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Anna.Page(QStringLiteral("Page 2"))->LockEidtorInfo().UserID == Anna.Account.ID
                                                 && !Anna.Page(QStringLiteral("Page 2"))->IsLockRequest(); }, 20000));
        {
            PlvService::TSqliteDatabase database(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
            PlvService::TTeamStore teams(database);
            teams.AddMember(teams.Find(QString::fromStdString(id))->Row, Ben.Account.ID, QStringLiteral("member"));
        }
        Service.Client().Post("/coprojectlock/freeall?Token=" + Anna.Account.Token, {TServiceClient::Field("id", id)});
        const QString benFile = Ben.Folder + QStringLiteral("/shop.vd");
        ASSERT_TRUE(QFile::copy(annaFile, benFile));
        As(Ben);
        Ben.Window->DoOpenProjectFromFile(benFile, false);
        ASSERT_TRUE(Ben.Window->ProjectManager());
    }

    TeamFixture::TTeamService Service;
    TMemberWindow Anna, Ben;
    TMemberWindow* Current = &Anna;
    QString FSavedBase = ServiceBaseURL();
};

TItemLockType LockMarkOf(TMemberWindow& member, TVellPage* page, bool& shown)
{
    TItemLockType type = TItemLockType::ltUnlock;
    QString hint;
    TVellTreeViewItem* item = member.Tree()->FindTreeViewItem(page);
    shown = item && item->LockMark(type, hint);
    return type;
}

} // namespace

TEST_F(MainWindowTeamSync, TwoMembersShareLocksChangesAndConflicts)
{
    OpenShared();
    // Anna takes page 1 and changes it.
    As(Anna);
    TVellPage* annaPage1 = Anna.Page(QStringLiteral("Page 1"));
    Anna.Team->ProjectSync()->EnterpriseLockPages(annaPage1->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !annaPage1->IsLockRequest(); }, 20000));
    ASSERT_EQ(annaPage1->LockEidtorInfo().UserID, Anna.Account.ID);
    Edit(Anna, QStringLiteral("Page 1"));

    // Ben sees the lock in his tree and the cover on his canvas.
    As(Ben);
    TVellPage* benPage1 = Ben.Page(QStringLiteral("Page 1"));
    Ben.Team->ProjectSync()->EnterpriseGetPagesLockInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return benPage1->LockEidtorInfo().UserID == Anna.Account.ID; }, 20000));
    bool shown = false;
    EXPECT_EQ(LockMarkOf(Ben, benPage1, shown), TItemLockType::ltLockOthers);
    EXPECT_TRUE(shown);
    Ben.Tree()->OpenPage(benPage1);
    QTest::qWait(50);
    EXPECT_TRUE(Ben.Window->WorkScrollArea()->LockOverlay()->IsLocked()) << "the canvas refuses edits";
    // For a look by eye: the tree with Anna's page locked, the canvas covered.
    const QString shot = qEnvironmentVariable("PLV_SHOTS", TestSupport::NewTempFolder()) + QStringLiteral("/ben_tree_locked.png");
    Ben.Window->grab().save(shot);
    RecordProperty("screenshot", shot.toStdString());

    // Anna syncs; Ben syncs and gets page 1.
    Sync(Anna);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << Anna.UI->Messages.join('|').toStdString();
    Sync(Ben);
    EXPECT_EQ(Ben.Page(QStringLiteral("Page 1"))->RandomCode(), Anna.Page(QStringLiteral("Page 1"))->RandomCode());

    // Both change page 2; Ben takes Anna's version in the dialog.
    Edit(Anna, QStringLiteral("Page 2"));
    Edit(Ben, QStringLiteral("Page 2"));
    Sync(Anna);
    Ben.UI->KeepMine = false;
    Sync(Ben);
    EXPECT_EQ(Ben.UI->ConflictDialogs, 1);
    EXPECT_EQ(Ben.Page(QStringLiteral("Page 2"))->RandomCode(), Anna.Page(QStringLiteral("Page 2"))->RandomCode());

    // Anna closes the project: her locks are freed and Ben can take page 1.
    As(Anna);
    const std::string id = Ben.Doc().EnterpriseParams().SyncID().toStdString();
    ASSERT_TRUE(Anna.Window->CloseProject(false));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const TRawReply locks = Service.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + Ben.Account.Token);
        return locks.Json.IsObject() && locks.Json["locks"].Size() == 0;
    }, 20000));
    As(Ben);
    TVellPage* benPage1Now = Ben.Page(QStringLiteral("Page 1"));
    Ben.Team->ProjectSync()->EnterpriseLockPages(benPage1Now->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !benPage1Now->IsLockRequest(); }, 20000));
    EXPECT_EQ(benPage1Now->LockEidtorInfo().UserID, Ben.Account.ID) << Ben.UI->Messages.join('|').toStdString();
}
