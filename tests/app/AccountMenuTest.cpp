// The Account menu follows the user manager: log in and register while nobody
// is logged in, the user's information and logout while somebody is.
#include "common/TestSupport.h"

#include "base/web/HttpHooks.h"
#include "base/web/TNetworkServiceGroup.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "app/UAccountMenu.h"
#include "ui/controls/QxComsTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

// Walks one menu through signed out, signed in from a remembered profile, and signed out again.
TEST(AccountMenu, ShowsTheEntriesThatFitTheLoginState)
{
    // Begins without a user manager left by another test.
    FreeUserManager();
    // The message texts are global and are put back at the end.
    const TVellMessageStrs savedTexts = MessageTexts;
    QxComsTest::LoadEnglishTexts();
    {
        TUserProfile profile;
        profile.Open();
        TUserInfo remembered;
        remembered.SetEmail(QStringLiteral("menu@example.com"));
        remembered.SID = QStringLiteral("remembered-token");
        profile.SetLastUser(&remembered);
        // The profile must be on disk before AutoLoginUser is called, as that is where the
        // remembered account comes from.
        ASSERT_TRUE(profile.Save());
    }
    SetToastHandler([](const QString&) {});
    QMenuBar bar;
    auto* menu = new TAccountMenu(&bar);
    // The Help menu's login entry goes and comes with the Account menu's.
    QAction helpLogin;
    menu->FollowLoginWith(&helpLogin);
    EXPECT_TRUE(menu->Act_Login->isVisible());
    EXPECT_FALSE(menu->Act_Logout->isVisible());

    // The entries are checked straight after this call, so the menu has to change without any
    // waiting.
    GetUserManager().AutoLoginUser();
    EXPECT_FALSE(menu->Act_Login->isVisible());
    EXPECT_FALSE(helpLogin.isVisible());
    EXPECT_FALSE(menu->Act_Register->isVisible());
    EXPECT_TRUE(menu->Act_UserInfo->isVisible());
    EXPECT_TRUE(menu->Act_UserInfo->text().contains(QStringLiteral("menu@example.com")));

    menu->Act_Logout->trigger();
    EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
    EXPECT_TRUE(menu->Act_Login->isVisible());
    EXPECT_TRUE(helpLogin.isVisible());
    EXPECT_FALSE(menu->Act_Logout->isVisible());

    // The menu is a child of bar, which outlives helpLogin; deleting it here ends its hold on that
    // action first.
    delete menu;
    // Requests started by login and logout must finish before the user manager is freed.
    EXPECT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, 120000));
    FreeUserManager();
    SetToastHandler(nullptr);
    SetUserTokenProvider(nullptr);
    // Otherwise a later test would find the remembered account.
    QFile::remove(TUserProfile().GetFileName());
    MessageTexts = savedTexts;
}
