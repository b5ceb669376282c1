// Two members, two project files, one running service: the first upload, a
// change and a new page that reach the other member, conflicts resolved each way, a
// refused merge that leaves the file alone, a cancelled dialog that keeps the
// unsent edits marked, a second sync refused while one runs, which locks
// the user is told about, and lock answers that come too late.
#include "model/document/TProjectManagerFixture.h"
#include "service/TTeamServiceFixture.h"

#include "common/ModifiedMarkAccess.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/UTeamProjectSync.h"

#include <QTest>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace ProjectManagerTest;

// Stands in for the dialogs: the public flags decide the answers and the other fields record what
// was shown. One instance serves a member for the whole test and is handed to the sync object by
// shared pointer, so counts and lists add up over several syncs.
class TScriptedSyncUI : public ITeamSyncUI {
public:
    bool AnswerPush = true;
    bool AnswerSync = true;
    bool KeepMine = true;
    // Counts AskPush and AskSync together; AskYesNo goes to Questions instead.
    int Dialogs = 0;
    // Holds the lines of the latest AskSync only, since they are assigned and not appended. A sync
    // that opens no dialog leaves the earlier lines standing.
    QStringList ConflictLines;
    QStringList Toasts, Alerts;
    // A flag, not a count: one HideProgress clears it however many ShowProgress calls came before.
    bool ProgressVisible = false;

    bool AskPush(const QString&, QString& comments) override
    {
        ++Dialogs;
        // The description is handed back through the reference even when the scripted answer is to
        // cancel.
        comments = QStringLiteral("first");
        return AnswerPush;
    }
    bool AskSync(const TSyncCheckInfo& info, const QString&, bool& keepMine, QString& comments) override
    {
        ++Dialogs;
        ConflictLines = info.PageConflictInfo.ServerMessage;
        keepMine = KeepMine;
        comments = QStringLiteral("change");
        return AnswerSync;
    }
    bool AskYesNo(const QString& text) override
    {
        Questions << text;
        return AnswerYes;
    }
    bool AnswerYes = true;
    QStringList Questions;
    void ShowProgress(const QString&) override { ProgressVisible = true; }
    void HideProgress() override { ProgressVisible = false; }
    void Toast(const QString& text) override { Toasts << text; }
    void Alert(const QString& text) override { Alerts << text; }
    // Keeps the order of the calls, true for a granted lock and false for a released one, so a
    // test can compare the whole history.
    void ExplainHolding(bool held) override { Explained << held; }
    QList<bool> Explained;
};

// One member's side: a project manager on a file of their own.
struct TMember {
    TeamFixture::TAccount Account;
    QString Nick;
    std::shared_ptr<TFakePanelFactory> Panels = std::make_shared<TFakePanelFactory>();
    QWidget Parent, MasterParent;
    std::unique_ptr<TProjectManager> Manager;
    std::shared_ptr<TScriptedSyncUI> UI = std::make_shared<TScriptedSyncUI>();
    // Built on a reference to *Manager, and declared after it so that it is destroyed first.
    std::unique_ptr<TTeamProjectSync> Sync;

    // The old sync object refers to the old manager, so it goes before the manager is replaced.
    // The new one can only be made once the new manager exists and has its project open.
    void Open(const QString& fileName)
    {
        Sync.reset();
        Manager = std::make_unique<TProjectManager>(Panels);
        ASSERT_TRUE(Manager->OpenProject(&Parent, &MasterParent, fileName, false));
        Sync = std::make_unique<TTeamProjectSync>(*Manager, UI);
    }
    TVellDocument& Doc() { return *Manager->VellDocument(); }
    // Returns the first page with the title, or null. The pointer belongs to the current document,
    // so look the page up again after the project has been reloaded.
    TVellPage* Page(const QString& title)
    {
        for (TVellPage* page : Doc().GetAllPages())
            if (page->Title() == title)
                return page;
        return nullptr;
    }
};

class TeamProjectSync : public TProjectManagerTest {
protected:
    // The service has to run before its address can be asked for, and BuildURLs has to follow each
    // change of the base URL, as it does wherever these tests switch services.
    void SetUp() override
    {
        TProjectManagerTest::SetUp();
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
        ASSERT_TRUE(Service.IsRunning());
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
        // Reads Current at the moment a token is asked for, so As() changes the account without
        // installing a new provider.
        SetUserTokenProvider([this] { return QString::fromStdString(Current->Account.Token); });
        Anna.Account = Service.Anna();
        Anna.Nick = QStringLiteral("anna");
        Ben.Account = Service.Ben();
        Ben.Nick = QStringLiteral("ben");
    }
    // Sync objects go before the managers they refer to. The token provider captures this fixture,
    // so it is removed while the fixture still exists, and the process-wide base URL is put back
    // for the tests that follow.
    void TearDown() override
    {
        Anna.Sync.reset();
        Ben.Sync.reset();
        Anna.Manager.reset();
        Ben.Manager.reset();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        TProjectManagerTest::TearDown();
    }

    // Both members live in one process with one current user. The token and the environment's user
    // must change together, or requests would go out as one member while the document work is done
    // as the other.
    void As(TMember& member)
    {
        Current = &member;
        TVellNodeEnvironment::CurrentUser() = {QString::number(member.Account.ID), member.Nick, member.Nick + QStringLiteral("@example.org")};
    }

    // Runs one synchronisation of the member to its end.
    void SyncAs(TMember& member)
    {
        As(member);
        bool finished = false;
        // Set before the start so that an early end is not missed, and cleared below because it
        // refers to a local variable of this function.
        member.Sync->OnFinished = [&] { finished = true; };
        // True means only that the run has started. The rest happens while qWaitFor processes
        // events, for up to 120 seconds; a cancelled or refused run must call OnFinished too, or
        // this wait fails.
        ASSERT_TRUE(member.Sync->EnterpriseSync());
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 120000));
        member.Sync->OnFinished = nullptr;
    }

    // Marks the page as changed without touching its content, then saves. That is enough to give
    // the sync something to send; the tests compare RandomCode to see whose copy a page holds. It
    // does not call As(), so the current user stays as it was.
    void Edit(TMember& member, const QString& title)
    {
        TVellPage* page = member.Page(title);
        ASSERT_TRUE(page);
        SetModifiedMark(page, true);
        ASSERT_TRUE(member.Manager->Save());
    }

    // Anna makes a team project of three pages and uploads it; Ben gets a
    // copy of the uploaded file and joins.
    void StartShared()
    {
        As(Anna);
        ASSERT_TRUE(Manager->CreateNew(&Parent, &MasterParent, TVellProjectParams{}));
        Doc().ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        // With the page the new project already has, these two make the three pages whose locks
        // are counted below.
        Doc().AddPage(Doc().MainModule(), QStringLiteral("Cart"));
        Doc().AddPage(Doc().MainModule(), QStringLiteral("Pay"));
        // Saved once as a plain file: team files and their folder come with the team list.
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        Dialogs.Answers.push_back(Path(QStringLiteral("anna.vd")));
        ASSERT_TRUE(Manager->SaveAs());
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
        // The fixture's own manager lets go of the project before Anna's manager opens the same
        // file.
        Manager.reset();
        Anna.Open(Path(QStringLiteral("anna.vd")));
        SyncAs(Anna);
        ASSERT_FALSE(Anna.Doc().EnterpriseParams().SyncID().isEmpty()) << Anna.UI->Toasts.join('|').toStdString();
        // Empty until the first upload has succeeded; from then on it names the project in
        // requests to the service.
        const std::string id = Anna.Doc().EnterpriseParams().SyncID().toStdString();
        {
            // Ben is entered as a member directly in the service's database. The inner scope
            // closes this second connection before the test goes on.
            PlvService::TSqliteDatabase database(Service.Process().DataFolder() + QStringLiteral("/service.sqlite"));
            PlvService::TTeamStore teams(database);
            teams.AddMember(teams.Find(QString::fromStdString(id))->Row, Ben.Account.ID, QStringLiteral("member"));
        }
        // The uploader holds every page once the service agreed; then the others get their turn.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (TVellPage* page : Anna.Doc().GetAllPages())
                if (page->IsLockRequest() || page->LockEidtorInfo().UserID != Anna.Account.ID)
                    return false;
            return true;
        }, 120000));
        // Asked with Ben's token, so the locks are checked as the other member sees them.
        const TRawReply locks = Service.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + Ben.Account.Token);
        EXPECT_EQ(locks.Json["locks"].Size(), 3u);
        As(Anna);
        // Without this, Anna's locks would make the service refuse Ben's edits, as
        // ARefusedMergeLeavesTheFileAsItWasAndEndsTheRun shows for Cart. The call goes straight to
        // the service, not through Anna.Sync.
        Service.Client().Post("/coprojectlock/freeall?Token=" + Anna.Account.Token, {TServiceClient::Field("id", id)});
        // The copy is taken after the upload, so Ben's file carries the same sync ID and starts
        // from the same version, 1.
        QFile::copy(Path(QStringLiteral("anna.vd")), Path(QStringLiteral("ben.vd")));
        Ben.Open(Path(QStringLiteral("ben.vd")));
    }

    TeamFixture::TTeamService Service;
    TMember Anna, Ben;
    TMember* Current = &Anna;
    // Initialised when the fixture is constructed, which is before SetUp replaces the base URL.
    QString FSavedBase = ServiceBaseURL();
};

} // namespace

// Versions show the course: the upload gives 1, Anna's Cart gives 2, and Ben reaches 2 by taking
// it. The rounds then let both members change Pay, with Anna sending first so that it is Ben who
// meets the conflict.
TEST_F(TeamProjectSync, AChangeReachesTheOtherMemberAndConflictsAreResolvedEachWay)
{
    StartShared();
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 1);
    EXPECT_EQ(Anna.UI->Dialogs, 1) << "the upload asked for its description";

    Edit(Anna, QStringLiteral("Cart"));
    SyncAs(Anna);
    // The total includes the upload's dialog: 1 for that and 1 for this change.
    EXPECT_EQ(Anna.UI->Dialogs, 2) << "changes to send show the dialog";
    EXPECT_TRUE(Anna.UI->ConflictLines.isEmpty());
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << Anna.UI->Alerts.join('|').toStdString();
    const QString annaCart = Anna.Page(QStringLiteral("Cart"))->RandomCode();

    SyncAs(Ben);
    // Ben has no edits of his own here, so there is nothing to describe or decide.
    EXPECT_EQ(Ben.UI->Dialogs, 0) << "only changes to take: merged without asking";
    EXPECT_EQ(Ben.Doc().EnterpriseParams().SyncVersion(), 2) << Ben.UI->Alerts.join('|').toStdString();
    EXPECT_EQ(Ben.Page(QStringLiteral("Cart"))->RandomCode(), annaCart);

    struct TRound {
        bool KeepMine;
        const char* Name;
    };
    for (const TRound& round : {TRound{false, "theirs"}, TRound{true, "mine"}}) {
        SCOPED_TRACE(round.Name);
        Edit(Anna, QStringLiteral("Pay"));
        Edit(Ben, QStringLiteral("Pay"));
        SyncAs(Anna);
        // Both codes are read after Anna's sync and before Ben's, because Ben's merge may replace
        // his copy. With KeepMine false he must end with annaPay, with true he keeps benPay.
        const QString annaPay = Anna.Page(QStringLiteral("Pay"))->RandomCode();
        const QString benPay = Ben.Page(QStringLiteral("Pay"))->RandomCode();
        Ben.UI->KeepMine = round.KeepMine;
        SyncAs(Ben);
        // Only Pay was changed on both sides. The list is replaced at each dialog, so one line is
        // expected in both rounds.
        EXPECT_EQ(Ben.UI->ConflictLines.size(), 1);
        EXPECT_EQ(Ben.UI->Toasts.last().toStdString(), MessageText(TVellMessageID::msgEnterpriseProjectSyncSucceedHint).toStdString());
        EXPECT_EQ(Ben.Page(QStringLiteral("Pay"))->RandomCode(), round.KeepMine ? benPay : annaPay);
        // After "mine", this is the run in which Anna takes Ben's page. It also leaves both
        // members in step, so the next round begins without leftover changes.
        SyncAs(Anna);
        EXPECT_EQ(Anna.Page(QStringLiteral("Pay"))->RandomCode(), Ben.Page(QStringLiteral("Pay"))->RandomCode()) << "both in step " << Anna.UI->Alerts.join('|').toStdString() << Anna.UI->Toasts.join('|').toStdString();
    }
}

// A page is new on the service for the other member: its data is pulled
// before the merge's index lists it, and it must still be taken.
TEST_F(TeamProjectSync, APageOneMemberAddsReachesTheOther)
{
    StartShared();
    As(Ben);
    Ben.Doc().AddPage(Ben.Doc().MainModule(), QStringLiteral("Ship"));
    ASSERT_TRUE(Ben.Manager->Save());
    SyncAs(Ben);
    ASSERT_TRUE(Ben.UI->Alerts.isEmpty()) << Ben.UI->Alerts.join('|').toStdString();
    EXPECT_EQ(Ben.Doc().EnterpriseParams().SyncVersion(), 2) << Ben.UI->Toasts.join('|').toStdString();

    SyncAs(Anna);
    EXPECT_TRUE(Anna.UI->Alerts.isEmpty()) << Anna.UI->Alerts.join('|').toStdString();
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2);
    // Must stop the test when the page is missing, as the next line dereferences it.
    ASSERT_TRUE(Anna.Page(QStringLiteral("Ship")));
    EXPECT_EQ(Anna.Page(QStringLiteral("Ship"))->RandomCode(), Ben.Page(QStringLiteral("Ship"))->RandomCode());
    // Taking the new page must not leave Anna with anything to send back.
    EXPECT_EQ(Anna.Sync->SyncState(), TEnterpriseProjectSyncState::psNone);
}

TEST_F(TeamProjectSync, ARefusedMergeLeavesTheFileAsItWasAndEndsTheRun)
{
    StartShared();
    // Anna holds Cart; Ben's change to it is refused by the service.
    As(Anna);
    // The lock is taken at the service itself, with Anna's token. Ben can still edit and save his
    // local file; the refusal comes when he tries to merge.
    Service.Client().Post("/coprojectlock/lock?Token=" + Anna.Account.Token,
                          {TServiceClient::Field("id", Anna.Doc().EnterpriseParams().SyncID().toStdString()),
                           TServiceClient::Field("pageIDs", Anna.Page(QStringLiteral("Cart"))->ID().toStdString())});
    Edit(Ben, QStringLiteral("Cart"));
    // Read after Edit has saved, so any difference found later would come from the sync alone.
    const QByteArray before = Bytes(Path(QStringLiteral("ben.vd")));
    SyncAs(Ben);
    EXPECT_EQ(Bytes(Path(QStringLiteral("ben.vd"))), before);
    EXPECT_EQ(Ben.Sync->SyncOperationState(), TEnterpriseProjectSyncOperation::psoNone);
    // The operation is over, but Ben's edit is still unsent, so the project must go on asking to
    // be synchronised.
    EXPECT_EQ(Ben.Sync->SyncState(), TEnterpriseProjectSyncState::psNeedSync);
    EXPECT_EQ(Ben.UI->Toasts.size(), 1);
    EXPECT_FALSE(Ben.UI->ProgressVisible) << "the overlay was closed";
}

TEST_F(TeamProjectSync, CancellingTheDialogKeepsUnsentEditsMarkedAndASecondSyncIsRefused)
{
    StartShared();
    Edit(Ben, QStringLiteral("Cart"));
    // Sets the project's own mark besides the page's, since this is the one checked after the
    // cancel.
    Ben.Doc().EnterpriseParams().SetIsModified(true);
    Ben.UI->AnswerSync = false;
    SyncAs(Ben);
    EXPECT_EQ(Ben.UI->Dialogs, 1);
    EXPECT_TRUE(Ben.Doc().EnterpriseParams().IsModified()) << "cancelling drops nothing";
    EXPECT_EQ(Ben.Sync->SyncState(), TEnterpriseProjectSyncState::psNeedSync);

    As(Ben);
    Ben.UI->AnswerSync = true;
    // Started without waiting. No events are processed before the next call, so the first run is
    // still under way when the second is tried.
    ASSERT_TRUE(Ben.Sync->EnterpriseSync());
    EXPECT_FALSE(Ben.Sync->EnterpriseSync()) << "one synchronisation at a time";
    // The one toast belongs to the refused second call; cancelling the dialog showed none.
    EXPECT_EQ(Ben.UI->Toasts.size(), 1);
    // Lets the accepted run end before TearDown destroys its objects. The state is polled because
    // SyncAs has already cleared OnFinished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ben.Sync->SyncOperationState() == TEnterpriseProjectSyncOperation::psoNone; }, 120000));
}

namespace {

// A service that accepts an upload but names no index to fetch.
class TIndexlessService {
public:
    TIndexlessService()
    {
        FServer.Post(".*", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"code":0,"message":"OK","payload":{"projectID":"00000000-0000-0000-0000-000000000042"}})", "application/json");
        });
        // The system picks a free port. Binding here and not on the thread makes Address() valid
        // as soon as the constructor returns.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
    }
    ~TIndexlessService()
    {
        // stop() makes listen_after_bind return, which lets join() finish; destroying a
        // std::thread that is still joinable would end the program.
        FServer.stop();
        FThread.join();
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }

private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
};

} // namespace

TEST_F(TeamProjectSync, AnUploadWhoseReplyNamesNoIndexEndsAsAFailureWithTheOverlayClosed)
{
    As(Anna);
    ASSERT_TRUE(Manager->CreateNew(&Parent, &MasterParent, TVellProjectParams{}));
    Doc().ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    Dialogs.Answers.push_back(Path(QStringLiteral("lone.vd")));
    ASSERT_TRUE(Manager->SaveAs());
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Manager.reset();
    Anna.Open(Path(QStringLiteral("lone.vd")));
    const QByteArray before = Bytes(Path(QStringLiteral("lone.vd")));

    TIndexlessService lying;
    // Switched only after the project is open, so just the sync talks to this service. TearDown
    // restores the saved address.
    SetServiceBaseURL(lying.Address());
    TURLHelper::BuildURLs();
    SyncAs(Anna);
    EXPECT_EQ(Anna.UI->Toasts, QStringList{MessageText(TVellMessageID::msgEnterpriseProjectUploadFailedHint)});
    EXPECT_FALSE(Anna.UI->ProgressVisible);
    EXPECT_EQ(Anna.Sync->SyncOperationState(), TEnterpriseProjectSyncOperation::psoNone);
    // The reply did carry a project ID. It must not be kept, or the project would pass for one
    // that is already uploaded.
    EXPECT_TRUE(Anna.Doc().EnterpriseParams().SyncID().isEmpty());
    EXPECT_EQ(Bytes(Path(QStringLiteral("lone.vd"))), before);
}

// Only what the user asked for and got is explained: not the locks the
// program takes itself (after the upload, for new pages), not a refusal.
TEST_F(TeamProjectSync, GrantedLocksAndUnlocksTheUserAskedForAreExplained)
{
    StartShared();
    EXPECT_TRUE(Anna.UI->Explained.isEmpty()) << "the upload took every page without a word";
    // Waits until the request has been answered, whichever way it went. Whether the lock was
    // granted is checked separately through the holder's ID.
    const auto settle = [](TMember& member, TVellPage* page) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsLockRequest(); }, 120000)) << member.Nick.toStdString();
    };
    As(Ben);
    TVellPage* cart = Ben.Page(QStringLiteral("Cart"));
    Ben.Sync->LockPagesAsked(cart->ID());
    settle(Ben, cart);
    EXPECT_EQ(cart->LockEidtorInfo().UserID, Ben.Account.ID);
    TVellPage* pay = Ben.Page(QStringLiteral("Pay"));
    // The same kind of lock, taken by the program's own route. Pay ends up held as well, yet
    // Explained stays at the single entry from LockPagesAsked.
    Ben.Sync->EnterpriseLockPages(pay->ID());
    settle(Ben, pay);
    EXPECT_EQ(Ben.UI->Explained, QList<bool>{true});

    As(Anna);
    TVellPage* annaCart = Anna.Page(QStringLiteral("Cart"));
    // Earlier steps, such as the upload, may have left toasts, so only the increase is compared.
    const qsizetype toasts = Anna.UI->Toasts.size();
    Anna.Sync->LockPagesAsked(annaCart->ID());
    settle(Anna, annaCart);
    EXPECT_EQ(Anna.UI->Toasts.size(), toasts + 1) << "held by Ben: refused";
    EXPECT_TRUE(Anna.UI->Explained.isEmpty());

    As(Ben);
    Ben.Sync->EnterpriseUnLockPages(cart->ID());
    settle(Ben, cart);
    // A holder ID of 0 means that nobody holds the page.
    EXPECT_EQ(cart->LockEidtorInfo().UserID, 0);
    EXPECT_EQ(Ben.UI->Explained, (QList<bool>{true, false}));
}

// A project of 500 pages merges without a question; one page more asks
// first, and No leaves the project unsent and still to be synchronised.
TEST_F(TeamProjectSync, AnOverlargeProjectAsksBeforeItsMerge)
{
    StartShared();
    As(Anna);
    // Starts from three pages, so with a limit of 500 it adds 497 and stops exactly at the limit,
    // which must still pass without a question.
    while (Anna.Doc().GetAllPageCount() < TTeamProjectSync::OverlargePageCount)
        Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("Extra"));
    ASSERT_TRUE(Anna.Manager->Save());
    SyncAs(Anna);
    EXPECT_EQ(Anna.UI->Questions, QStringList());
    ASSERT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2) << Anna.UI->Alerts.join('|').toStdString();

    Anna.Doc().AddPage(Anna.Doc().MainModule(), QStringLiteral("One more"));
    ASSERT_TRUE(Anna.Manager->Save());
    Anna.UI->AnswerYes = false;
    SyncAs(Anna);
    EXPECT_EQ(Anna.UI->Questions, QStringList{MessageText(TVellMessageID::msgCloudProjectIsTooLarge)});
    // The answer No must stop the run before the service makes a new version, so it stays at 2
    // until the sync below brings it to 3.
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 2);
    EXPECT_EQ(Anna.Sync->SyncState(), TEnterpriseProjectSyncState::psNeedSync);
    EXPECT_FALSE(Anna.UI->ProgressVisible);

    Anna.UI->AnswerYes = true;
    SyncAs(Anna);
    // The question comes again at the next sync, as the earlier No is not remembered: one entry
    // from each run.
    EXPECT_EQ(Anna.UI->Questions.size(), 2);
    EXPECT_EQ(Anna.Doc().EnterpriseParams().SyncVersion(), 3);
}

namespace {

// A lock service whose one answer, that Anna holds a page, waits until the
// test lets it go.
class TLateLockService {
public:
    TLateLockService(const QString& pageID, qint64 holder)
    {
        const std::string reply = QStringLiteral(R"({"code":0,"message":"","locks":[{"pageID":"%1","userID":%2,"name":"anna",)"
                                                 R"("email":"anna@example.org","lockTime":"2026-01-02T03:04:05Z"}]})")
                                      .arg(pageID)
                                      .arg(holder)
                                      .toStdString();
        // The reply is captured by value because the handler runs after the constructor has
        // returned.
        FServer.Get(".*", [this, reply](const httplib::Request&, httplib::Response& r) {
            std::unique_lock<std::mutex> hold(FLock);
            // Counted before the wait, so Asked() reports a request that is still being held back.
            ++FAsked;
            // The wait releases FLock, so Asked() and LetGo() can get in. The predicate covers
            // false wake-ups and a LetGo() that came first; the 30 seconds keep a forgotten
            // release from blocking the thread for good.
            FChanged.wait_for(hold, std::chrono::seconds(30), [this] { return FLetGo; });
            r.set_content(reply, "application/json");
        });
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
    }
    ~TLateLockService()
    {
        // Frees a handler that is still waiting; otherwise shutting down could take up to the 30
        // seconds of its wait.
        LetGo();
        FServer.stop();
        FThread.join();
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
    int Asked()
    {
        const std::lock_guard<std::mutex> hold(FLock);
        return FAsked;
    }
    // Opens the gate for good: FLetGo is not set back, so later requests are answered at once.
    // Setting it under the lock keeps a waiter from missing the change between its check and its
    // sleep.
    void LetGo()
    {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FLetGo = true;
        }
        FChanged.notify_all();
    }

private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    std::mutex FLock;
    std::condition_variable FChanged;
    int FAsked = 0;
    bool FLetGo = false;
};

} // namespace

// Ben asks for the locks; before the answer comes his project is read again,
// or closed with its manager. The late answer is dropped: it marks no page
// of the document read since, and nothing waits for an answer about a
// project that is gone (nor reaches into it).
TEST_F(TeamProjectSync, ALockAnswerThatComesAfterItsProjectWasReadAgainOrClosedIsDropped)
{
    StartShared();
    struct TCase {
        const char* Name;
        bool Closes;
    };
    for (const TCase& step : {TCase{"read again", false}, TCase{"closed", true}}) {
        SCOPED_TRACE(step.Name);
        if (!Ben.Manager)
            Ben.Open(Path(QStringLiteral("ben.vd")));
        As(Ben);
        // A new service for each case, so Asked() starts from 0 and the gate is closed again.
        TLateLockService late(Ben.Page(QStringLiteral("Cart"))->ID(), Anna.Account.ID);
        SetServiceBaseURL(late.Address());
        TURLHelper::BuildURLs();
        Ben.Sync->EnterpriseGetPagesLockInfo();
        // Goes on only when the request has arrived, so that the project is closed or reloaded
        // while the answer is outstanding.
        ASSERT_TRUE(QTest::qWaitFor([&] { return late.Asked() == 1; }, 20000));
        if (step.Closes) {
            Ben.Manager.reset();
            // The service is still holding its reply, for up to 30 seconds, so a count of 0 within
            // 5 seconds shows that the request was dropped and not answered.
            EXPECT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, 5000)) << "the request went with the project";
        } else {
            Ben.Manager->ReloadProjectThrowException(false);
        }
        // Looked up after the reload, so it describes the page of the document just read. In the
        // closed case there is no page, and 0 stands in.
        const int heldBefore = Ben.Manager ? Ben.Page(QStringLiteral("Cart"))->LockEidtorInfo().UserID : 0;
        // If Anna were already the holder, a late answer that got through would change nothing and
        // the check below could not notice it.
        ASSERT_NE(heldBefore, Anna.Account.ID);
        late.LetGo();
        ASSERT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, 20000));
        // Runs what the finished request may have left in the event queue, so a late change would
        // show before the holder is compared.
        QCoreApplication::processEvents();
        if (Ben.Manager)
            EXPECT_EQ(Ben.Page(QStringLiteral("Cart"))->LockEidtorInfo().UserID, heldBefore);
        // Points the URLs back at the real service before the late one is destroyed at the end of
        // this pass.
        SetServiceBaseURL(Service.Process().Address());
        TURLHelper::BuildURLs();
    }
}
