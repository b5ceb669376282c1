// A team project in the window as the program builds it for a signed-in
// user (the personal cloud's and the team's glue): Ctrl+F5 syncs the open
// project with its own kind of copy, also as the next key after the box
// that opens a downloaded project, and the overlays that cover the window
// while a team project is uploaded, upgraded or published come and go.
#include "ProgramWindowFixture.h"

#include "app/UMainPhonePreview.h"
#include "app/UMainTeamProjects.h"
#include "app/UMainTeamPublish.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/UTeamManager.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "base/web/HttpHooks.h"
#include "model/team/UTeamProjectSync.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/sharing/FormDownloadApp.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/UQxQRCode.h"
#include "ui/team/FormEnterpriseSyncDlg.h"
#include "ui/cloud/FormCloudProgress.h"
#include "ui/cloud/FormCloudProjects.h"

#include "ui/controls/QxModalWatch.h"
#include "ui/panels/UVellTreeItemDelegate.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "common/ModifiedMarkAccess.h"
#include "service/ServiceClient.h"
#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "MainWindowProbe.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QWindow>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <httplib.h>

namespace {

const QKeySequence SyncKey(Qt::CTRL | Qt::Key_F5);

// What a phone fetching the preview address gets.
QByteArray PhoneFetch(const QUrl& url)
{
    httplib::Client client(url.host().toStdString(), url.port());
    client.set_connection_timeout(5);
    const httplib::Result result = client.Get(url.path().toStdString(), {{"Referer", "Plotvane"}});
    return result ? QByteArray::fromStdString(result->body) : QByteArray();
}

// A second member's answers to the team sync: yes to each question.
class TYesSyncUI : public ITeamSyncUI {
public:
    bool AskPush(const QString&, QString&) override { return true; }
    bool AskSync(const TSyncCheckInfo&, const QString&, bool&, QString&) override { return true; }
    bool AskYesNo(const QString&) override { return true; }
    void ShowProgress(const QString&) override {}
    void HideProgress() override {}
    void Toast(const QString&) override {}
    void Alert(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

// Ben, registered on the same service, with a window and a folder of his own.
struct TSecondMember {
    qint64 ID = 0;
    QString Token;
    QString Folder = TestSupport::NewTempFolder();
    std::unique_ptr<TFrm_Main> Window;
    std::unique_ptr<TMainTeamSync> Team;

    void Register(const TServiceProcess& service)
    {
        PlvService::TSqliteDatabase database(service.DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(database);
        accounts.Open();
        PlvService::TAccountRecord record;
        record.Email = QStringLiteral("ben@example.org");
        record.Name = QStringLiteral("ben");
        const auto stored = accounts.Register(record, QStringLiteral("password-1"));
        ASSERT_TRUE(stored);
        ID = stored->ID;
        Token = accounts.IssueToken(ID);
    }
    void Make()
    {
        Window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*Window);
        Team = std::make_unique<TMainTeamSync>(*Window, *Window, *Window, *Window);
        Team->UI = std::make_shared<TYesSyncUI>();
        Window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Team->Attach(manager);
        });
        Window->resize(1000, 700);
        Window->show();
    }
    TVellDocument& Doc() const { return *Window->ProjectManager()->VellDocument(); }
};

TVellPage* PageTitled(TVellDocument& document, const QString& title)
{
    for (TVellPage* page : document.GetAllPages())
        if (page->Title() == title)
            return page;
    return nullptr;
}

// Every prompt of an overlay seen on the window while it was polled, and
// whether one still covers it.
class TOverlayWatch {
public:
    explicit TOverlayWatch(QWidget& window) : FWindow(window)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
        FTimer.start(0);
    }
    QStringList Seen;
    bool Covered() const { return !Shown().isEmpty(); }
    void Look()
    {
        for (TFullScreenAlertWindow* overlay : Shown())
            if (!Seen.contains(overlay->InfoTitle()->text()))
                Seen << overlay->InfoTitle()->text();
    }

private:
    // The overlay class has no meta-object of its own: each child is asked.
    QList<TFullScreenAlertWindow*> Shown() const
    {
        QList<TFullScreenAlertWindow*> shown;
        for (QWidget* child : FWindow.findChildren<QWidget*>())
            if (auto* overlay = dynamic_cast<TFullScreenAlertWindow*>(child); overlay && overlay->isVisible())
                shown << overlay;
        return shown;
    }

    QWidget& FWindow;
    QTimer FTimer;
};

class MainWindowTeamProgram : public TProgramWindowTest {
protected:
    MainWindowTeamProgram() : TProgramWindowTest(QSize(1200, 800))
    {
        TTeamManager::Instance().SetTeamFolder(Folder + QStringLiteral("/team"));
        Projects->AskUpgrade = [] { return true; };
        Projects->TellUpgraded = [] {};
    }
    ~MainWindowTeamProgram() override
    {
        Publish.reset();
        Projects.reset();
        TTeamManager::Instance().SetTeamFolder(QString());
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }

    QAction* Act(const char* name)
    {
        window->ActionListUpdate();
        return window->Action(QLatin1String(name));
    }

    // Each key sequence of the window's commands, with the one command that holds it.
    QHash<QKeySequence, QString> KeyOwners()
    {
        window->ActionListUpdate();
        QHash<QKeySequence, QString> owners;
        for (QAction* action : window->findChildren<QAction*>())
            for (const QKeySequence& keys : action->shortcuts()) {
                EXPECT_FALSE(owners.contains(keys)) << keys.toString().toStdString() << " belongs to "
                                                    << owners.value(keys).toStdString() << " and "
                                                    << action->objectName().toStdString();
                owners.insert(keys, action->objectName());
            }
        return owners;
    }

    void PressOnWindow(const QKeySequence& keys)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(window.get(), keys);
        QApplication::processEvents();
    }

    // A saved personal project of two pages, upgraded to a team project.
    void MakeTeamProject(TVellPlatform platform = TVellPlatform::MtWeb)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        window->ProjectManager()->VellDocument()->AddPage(window->ProjectManager()->VellDocument()->MainModule(), QStringLiteral("Cart"));
        window->ProjectManager()->SaveProjectToFile(Folder + QStringLiteral("/shop.vd"), TProjectSaveStorageType::sstNormal);
        Act("Act_EnterpriseUpdateToTeamFile")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->ProjectManager() && window->ProjectManager()->IsTeamProject(); }, 30000));
    }

    // Ctrl+F5 in the open team project: the upload dialog, answered with a
    // click on its button; the upload ends with the project's sync ID.
    void UploadWithTheKey()
    {
        bool asked = false;
        QxComsTest::WhenModalShownWithin(20000, [&](QDialog* shown) {
            auto* dialog = dynamic_cast<TFrm_EnterpriseSyncDlg*>(shown);
            ASSERT_NE(dialog, nullptr) << shown->windowTitle().toStdString();
            asked = dialog->SyncState() == TEnterpriseSyncState::ssPush;
            QTest::mouseClick(dialog->SyncButton(), Qt::LeftButton);
        });
        PressOnWindow(SyncKey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ProjectManager()->VellDocument()->EnterpriseParams().SyncID().isEmpty(); }, 120000));
        EXPECT_TRUE(asked) << "the upload dialog of the team sync";
        ASSERT_TRUE(QTest::qWaitFor([&] { return Team->ProjectSync()->SyncOperationState() != TEnterpriseProjectSyncOperation::psoSync; },
                                    20000));
    }

    // The key pressed a moment after the last box went, where the keyboard
    // is, as the user's key goes: with no window of the program holding it,
    // nowhere. Says which window was active.
    static std::string PressWhereTheKeyboardIs(const QKeySequence& keys)
    {
        QTest::qWait(300);
        QWidget* active = QApplication::activeWindow();
        const std::string name = active ? active->metaObject()->className() : "none";
        if (QWindow* focus = QGuiApplication::focusWindow())
            QTest::keySequence(focus, keys);
        QApplication::processEvents();
        return name;
    }

    QString Folder = TestSupport::NewTempFolder();
    std::unique_ptr<TMainTeamProjects> Projects = std::make_unique<TMainTeamProjects>(*window, *window, *window, *window);
    std::unique_ptr<TMainTeamPublish> Publish = std::make_unique<TMainTeamPublish>(*window, *window, *window, *window, *Team);
};

} // namespace

// The one sync key goes with the project: the personal cloud's sync in a
// personal project, the team sync in a team project, never both at once;
// pressed in a team project it uploads it, under the sync overlay.
TEST_F(MainWindowTeamProgram, CtrlF5SyncsTheOpenProjectWithItsOwnKindOfCopy)
{
    window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
    EXPECT_EQ(KeyOwners().value(SyncKey), QStringLiteral("Act_CloudProjectSync"));

    MakeTeamProject();
    EXPECT_EQ(KeyOwners().value(SyncKey), QStringLiteral("Act_EnterpriseSync"));
    EXPECT_FALSE(Act("Act_CloudProjectSync")->isEnabled());
    TOverlayWatch overlays(*window);
    UploadWithTheKey();
    overlays.Look();
    EXPECT_FALSE(overlays.Seen.isEmpty()) << "the upload runs under an overlay";
    EXPECT_FALSE(overlays.Covered()) << "and the overlay goes with the upload";

    window->CloseProject(false);
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
    EXPECT_EQ(KeyOwners().value(SyncKey), QStringLiteral("Act_CloudProjectSync"));
}

// The upgrade says what the window is busy with while it converts, and the
// window is free again once the team project is open.
TEST_F(MainWindowTeamProgram, TheUpgradeRunsUnderItsOverlay)
{
    TOverlayWatch overlays(*window);
    MakeTeamProject();
    EXPECT_TRUE(overlays.Seen.contains(MessageText(TVellMessageID::msgEnterpriseProjectHelperProjectUpdatingHint)))
        << overlays.Seen.join('|').toStdString();
    QApplication::processEvents();
    EXPECT_FALSE(overlays.Covered());
}

// "Publish and share..." covers the window while the service publishes;
// the publication dialog, or a failure's message, shows on a free window.
TEST_F(MainWindowTeamProgram, PublishingCoversTheWindowUntilTheServiceAnswered)
{
    MakeTeamProject();
    UploadWithTheKey();
    int shown = 0;
    bool coveredWhenShown = true;
    TOverlayWatch overlays(*window);
    Publish->ShowPublished = [&](const TProjectInfo& project) {
        EXPECT_TRUE(project.IsPublished);
        coveredWhenShown = overlays.Covered();
        ++shown;
    };
    Act("Act_EnterpriseShare")->trigger();
    overlays.Look();
    EXPECT_TRUE(overlays.Seen.contains(MessageText(TVellMessageID::msgEnterpriseProjectPublishHint))) << overlays.Seen.join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 120000));
    EXPECT_FALSE(coveredWhenShown);
    EXPECT_FALSE(overlays.Covered());

    // A refused publication (the service is gone) also frees the window.
    QStringList toasts;
    Publish->Toast = [&](const QString& text) { toasts << text; };
    Cloud.Service.reset();
    Act("Act_EnterpriseShare")->trigger();
    EXPECT_TRUE(overlays.Covered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 120000));
    EXPECT_FALSE(overlays.Covered());
    EXPECT_EQ(shown, 1);
}

// A phone preview started before a team sync offers the project as the
// sync left it (read again with its new sync ID), and goes on running.
TEST_F(MainWindowTeamProgram, APhonePreviewFollowsTheTeamSync)
{
    MakeTeamProject(TVellPlatform::MtMobile);
    const QString file = window->ProjectManager()->FileName();
    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = Folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    window->ActionListUpdate();
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Btn_QRCode"));
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    const auto card = [&] { return dynamic_cast<TFrameLocalWebServer*>(window->findChild<QWidget*>(QStringLiteral("FrameLocalWebServer"))); };
    ASSERT_NE(card(), nullptr);
    const QUrl url(card()->QRCode()->Text());
    const QByteArray before = TestSupport::ReadAll(file);
    EXPECT_EQ(PhoneFetch(url), before);

    UploadWithTheKey();
    QApplication::processEvents();
    ASSERT_NE(card(), nullptr) << "the preview goes on";
    const QByteArray after = TestSupport::ReadAll(window->ProjectManager()->FileName());
    ASSERT_NE(after, before);
    EXPECT_EQ(PhoneFetch(url), after) << "the phone gets the project as the sync left it";
}

// Anna gives a page back (its box answered with a click), Ben takes the page,
// changes it and syncs; Anna's next Ctrl+F5, pressed on her window as it is
// once the box has gone, brings Ben's change.
TEST_F(MainWindowTeamProgram, CtrlF5AfterABoxAndAnotherMembersSyncBringsHisChange)
{
    const bool promptLock = AppOption()->IsPromptLockPage;
    const bool promptUnlock = AppOption()->IsPromptUnLockPage;
    AppOption()->IsPromptLockPage = false;
    AppOption()->IsPromptUnLockPage = true;
    // The service confirms the remembered user: her account's number comes with it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !TVellNodeEnvironment::CurrentUser().ID.isEmpty(); }, 20000));
    const TVellNodeUser anna = TVellNodeEnvironment::CurrentUser();
    TSecondMember ben;
    ben.Register(*Cloud.Service);
    const auto asAnna = [&] {
        Cloud.LogIn();
        TVellNodeEnvironment::CurrentUser() = anna;
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
    };
    const auto asBen = [&] {
        SetUserTokenProvider([token = ben.Token] { return token; });
        TVellNodeEnvironment::CurrentUser() = {QString::number(ben.ID), QStringLiteral("ben"), QStringLiteral("ben@example.org")};
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
    };

    // Ben's window is about before Anna's last steps: it takes no keys of hers.
    ben.Make();
    MakeTeamProject();
    UploadWithTheKey();
    TVellDocument& annaDoc = *window->ProjectManager()->VellDocument();
    const QString syncID = annaDoc.EnterpriseParams().SyncID();
    TVellPage* annaCart = PageTitled(annaDoc, QStringLiteral("Cart"));
    ASSERT_TRUE(annaCart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return annaCart->LockEidtorInfo().UserID == anna.ID.toInt() && !annaCart->IsLockRequest(); }, 120000))
        << "the uploader holds the project";
    TServiceClient client(*Cloud.Service);
    const TRawReply added = client.Post("/coprojectsync/addcontributor?Token=" + Cloud.Token.toStdString(),
                                        {TServiceClient::Field("id", syncID.toStdString()), TServiceClient::Field("email", "ben@example.org")});
    ASSERT_EQ(added.Code(), 0) << added.Body;

    // Her click on the page's lock mark gives it back; the box that says so
    // is answered with a click on its button.
    Boxes.Answer({TBoxAnswer::Yes});
    auto* tree = dynamic_cast<TVellProjectTree*>(window->ProjectManager()->Display());
    ASSERT_TRUE(tree);
    TVellTreeViewItem* item = tree->FindTreeViewItem(annaCart);
    ASSERT_TRUE(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TVellTreeItemDelegate::LockRect(tree->visualItemRect(item)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes.Texts.size() == 1 && annaCart->LockEidtorInfo().UserID == 0 && !annaCart->IsLockRequest(); }, 120000))
        << Boxes.Unexpected.join('|').toStdString();
    QApplication::processEvents();

    // Ben opens his copy of the project, takes the page, changes it and syncs.
    asBen();
    const QString benFile = ben.Folder + QLatin1Char('/') + QFileInfo(window->ProjectManager()->FileName()).fileName();
    ASSERT_TRUE(QFile::copy(window->ProjectManager()->FileName(), benFile));
    ben.Window->DoOpenProjectFromFile(benFile, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ben.Team->ProjectSync() != nullptr; }, 20000));
    TVellPage* benCart = PageTitled(ben.Doc(), QStringLiteral("Cart"));
    ASSERT_TRUE(benCart);
    ben.Team->ProjectSync()->EnterpriseLockPages(benCart->ID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return benCart->LockEidtorInfo().UserID == ben.ID && !benCart->IsLockRequest(); }, 120000));
    SetModifiedMark(benCart, true);
    ASSERT_TRUE(ben.Window->ProjectManager()->Save());
    const QString benCode = benCart->RandomCode();
    bool benDone = false;
    ben.Team->ProjectSync()->OnFinished = [&] { benDone = true; };
    ASSERT_TRUE(ben.Team->ProjectSync()->EnterpriseSync());
    ASSERT_TRUE(QTest::qWaitFor([&] { return benDone; }, 120000));
    ASSERT_EQ(ben.Doc().EnterpriseParams().SyncVersion(), 2);
    ben.Team->ProjectSync()->OnFinished = nullptr;

    // Anna presses the key on her window as it is: no test activates it.
    asAnna();
    ASSERT_NE(annaCart->RandomCode(), benCode);
    QTest::keySequence(window.get(), SyncKey);
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        TVellPage* cart = PageTitled(*window->ProjectManager()->VellDocument(), QStringLiteral("Cart"));
        return cart && cart->RandomCode() == benCode;
    }, 120000)) << "active window: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    EXPECT_EQ(window->ProjectManager()->VellDocument()->EnterpriseParams().SyncVersion(), 2);

    asBen();
    ben.Team.reset();
    ben.Window.reset();
    asAnna();
    AppOption()->IsPromptLockPage = promptLock;
    AppOption()->IsPromptUnLockPage = promptUnlock;
}

// "My cloud projects", Download, "Downloaded. Open it now?" Yes: the
// project opens, and Ctrl+F5, the next key, syncs it without a click in
// the window first.
TEST_F(MainWindowTeamProgram, CtrlF5RightAfterOpeningADownloadedCloudProjectSyncsIt)
{
    window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
    saveDialog.Answer = Folder + QStringLiteral("/Trip");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_FALSE(window->ProjectManager()->FileName().isEmpty());
    QxComsTest::WhenModalShownWithin(30000, [](QDialog* shown) {
        auto* form = dynamic_cast<TForm_CloudProgress*>(shown);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->Btn_Upload, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 120000));
        QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
    });
    PressOnWindow(SyncKey);
    WaitForSyncEnd();
    ASSERT_TRUE(window->CloseProject(false));

    // The list's Download asks where the file goes: the name typed, Return.
    const QString downloaded = Folder + QStringLiteral("/Downloaded.vd");
    Boxes.Answer({TBoxAnswer::Yes});
    bool listed = false, named = false;
    QxComsTest::WhenModalShownWithin(20000, [&](QDialog* shown) {
        auto* list = dynamic_cast<TFrm_CloudProjects*>(shown);
        ASSERT_NE(list, nullptr) << shown->windowTitle().toStdString();
        const auto closeIfOpen = qScopeGuard([list = QPointer<QDialog>(list)] {
            if (list && !QTest::qWaitFor([&] { return !list || !list->isVisible(); }, 120000))
                list->reject();
        });
        listed = QTest::qWaitFor([&] { return list->List()->rowCount() == 1; }, 120000);
        ASSERT_TRUE(listed);
        QTest::mouseClick(list->List()->viewport(), Qt::LeftButton, {}, list->List()->visualItemRect(list->List()->item(0, 0)).center());
        QxComsTest::WhenModalShownWithin(QxComsTest::OpensAtOnceMs, [&](QDialog* asked) {
            auto* name = asked->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            named = qobject_cast<QFileDialog*>(asked) && name;
            if (!named) {
                asked->reject();
                return;
            }
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, downloaded);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(list->Button("download"), Qt::LeftButton);
    });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    ASSERT_TRUE(listed);
    ASSERT_TRUE(named) << "the file dialog asked where the download goes";
    ASSERT_EQ(Boxes.Texts, QStringList{QStringLiteral("Downloaded. Open it now?")});
    ASSERT_EQ(window->ProjectManager() ? window->ProjectManager()->FileName() : QString(), downloaded);
    WaitForSyncEnd();

    const std::string active = PressWhereTheKeyboardIs(SyncKey);
    EXPECT_TRUE(Sync->Manager().IsRuning()) << "the sync started; active window: " << active;
    WaitForSyncEnd();
}

// The program ends right after the team project was closed and opened
// again: the team's glue goes first, giving the closed project's locks back
// on its way out, then the window. The pointer crossing the page tree and
// the window's close that follow must reach nothing of the glue.
TEST_F(MainWindowTeamProgram, ThePageTreeReachesNothingOfTheTeamGlueOnceItEnded)
{
    MakeTeamProject();
    UploadWithTheKey();
    const QString file = window->ProjectManager()->FileName();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Closed and opened again with the keys, within one turn of the event
    // loop, as the program's end may find it.
    openDialog.Answer = file;
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(window->ProjectManager() && window->ProjectManager()->IsTeamProject());
    ASSERT_TRUE(Team->IsReleasingLocks()) << "the closed project's locks are still on their way back";
    EXPECT_TRUE(Boxes.Unexpected.isEmpty()) << Boxes.Unexpected.join('|').toStdString();

    // The program's end: the team's glue in the order the program frees it.
    Publish.reset();
    Projects.reset();
    Team.reset();

    TVellProjectTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const QPoint onCanvas = window->WorkScrollArea()->mapTo(window.get(), QPoint(200, 200));
    const QPoint onTree = tree->viewport()->mapTo(window.get(), tree->viewport()->rect().center());
    QTest::mouseMove(window->windowHandle(), onCanvas);
    QTest::mouseMove(window->windowHandle(), onTree);
    QApplication::processEvents();
    EXPECT_TRUE(window->close());
}
