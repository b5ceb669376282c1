#pragma once
// The main window as the program starts it for a signed-in user: the
// personal cloud's and the team's glue around it, a running service and the
// user's token, the user manager connected. The real message boxes show and
// are answered with clicks (Boxes).
#include "RealWindowFixture.h"

#include "app/UMainCloudProjects.h"
#include "app/UMainCloudSync.h"
#include "app/UMainTeamSync.h"
#include "app/UMainUserLibs.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "ui/controls/UDialogAlertService.h"

#include "model/cloud/TCloudTestSupport.h"
#include "BoxClicks.h"

#include <QApplication>
#include <QFile>

#include <memory>

class TProgramWindowTest : public TRealWindowTest {
public:
    // The service's user with this token, remembered from an earlier start:
    // the program signs them in at start.
    static void RememberUser(const QString& token)
    {
        FreeUserManager();
        TUserProfile profile;
        profile.Open();
        TUserInfo remembered;
        remembered.SetEmail(QStringLiteral("ann@example.com"));
        remembered.SID = token;
        profile.SetLastUser(&remembered);
        ASSERT_TRUE(profile.Save());
    }

protected:
    explicit TProgramWindowTest(QSize size) : TRealWindowTest(size)
    {
        SetAlertService(&FBoxService);
        Team = std::make_unique<TMainTeamSync>(*window, *window, *window, *window);
        window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
            Team->Attach(manager);
        });
        RememberUser();
        window->ConnectUserManager();
        // The window's libraries listen to the user manager it was made
        // with; the one made for the remembered user tells them too.
        if (auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs"))))
            GetUserManager().Observable().RegObserver(libs);
        GetUserManager().AutoLoginUser();
        EXPECT_NE(GetUserManager().CurrentUser(), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~TProgramWindowTest() override
    {
        CloseWindow();
        SetAlertService(nullptr);
        FreeUserManager();
        QFile::remove(TUserProfile().GetFileName());
    }

    // The glue refers to the window: it goes first.
    void CloseWindow()
    {
        CloudProjects.reset();
        Sync.reset();
        Team.reset();
        window.reset();
    }

    void RememberUser() { RememberUser(Cloud.Token); }

    void WaitForSyncEnd()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Sync->Manager().IsRuning(); }, 120000));
        QApplication::processEvents();
    }

    CloudTest::TCloudService Cloud;
    QString DataFolder = TestSupport::NewTempFolder();
    TCloudStateManager Record{DataFolder + QStringLiteral("/sync/syncRecord.xml")};
    std::unique_ptr<TMainCloudSync> Sync =
        std::make_unique<TMainCloudSync>(*window, *window, *window, *window, *window, &Record);
    std::unique_ptr<TMainCloudProjects> CloudProjects =
        std::make_unique<TMainCloudProjects>(*window, *window, *window, *window, *window, *Sync);
    std::unique_ptr<TMainTeamSync> Team;
    TBoxClicks Boxes;

private:
    TDialogAlertService FBoxService;
};
