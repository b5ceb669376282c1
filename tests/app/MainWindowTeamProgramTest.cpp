// A team project in the window as the program builds it for a signed-in
// user (the personal cloud's and the team's glue): Ctrl+F5 syncs the open
// project with its own kind of copy, and the overlays that cover the window
// while a team project is uploaded, upgraded or published come and go.
#include "app/UMainPhonePreview.h"
#include "app/UMainTeamProjects.h"
#include "app/UMainTeamPublish.h"
#include "model/document/UVellNodeDocument.h"
#include "model/team/UTeamManager.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "model/team/UTeamProjectSync.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/sharing/FormDownloadApp.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/UQxQRCode.h"
#include "ui/team/FormEnterpriseSyncDlg.h"

#include "ui/controls/QxModalWatch.h"
#include "MainWindowProbe.h"
#include "ProgramWindowFixture.h"

#include <QApplication>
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
    Publish->ShowPublished = [&](const TProjectInfo& project) {
        EXPECT_TRUE(project.IsPublished);
        coveredWhenShown = Publish->IsPublishing();
        ++shown;
    };
    TOverlayWatch overlays(*window);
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
    EXPECT_TRUE(Publish->IsPublishing());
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
