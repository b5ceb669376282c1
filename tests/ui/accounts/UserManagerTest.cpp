// The user manager against the real local service: registration, login and
// its refusals, the restore at start (offline, then confirmed), refresh,
// avatar and logout, with the observers told each time.
#include "TAccountTestSupport.h"

#include "base/core/EncryptUtils.h"
#include "model/document/UVellNodeDocument.h"
#include "ui/controls/QxComsTestSupport.h"
#include "base/web/THTTP.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "platform/rtl/TScheduler.h"

#include <QDir>

using namespace AccountTest;

namespace {

// NoPasswordReachesTheProfileOrTheServiceDatabase searches whole files for this text, so it must
// stay distinctive enough not to turn up in them by chance.
const QString KUserPassword = QStringLiteral("Very-secret-42");

// The manager's messages come from the language table.
class UserManager : public TAccountFixture {
protected:
    void SetUp() override
    {
        // The base step comes first: it points the addresses at the test's own service and starts
        // the manager that the tests use.
        TAccountFixture::SetUp();
        // MessageTexts outlives a single test, so it is copied before the English texts overwrite
        // it; in the other order TearDown would put the English texts back instead of the earlier
        // ones.
        FSavedTexts = MessageTexts;
        // The tests compare failures and toasts with literal English sentences, so they would fail
        // with another language loaded.
        QxComsTest::LoadEnglishTexts();
    }
    void TearDown() override
    {
        MessageTexts = FSavedTexts;
        TAccountFixture::TearDown();
    }

private:
    TVellMessageStrs FSavedTexts;
};

} // namespace

TEST_F(UserManager, RegistersAndLogsTheNewUserIn)
{
    // Register waits for the reply and returns true only if the success callback ran; on a refusal
    // LastFailure holds the message printed here.
    ASSERT_TRUE(Register(QStringLiteral("ann@example.com"), KUserPassword)) << LastFailure.toStdString();
    TUserInfo* user = GetUserManager().CurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(user->NickName, QStringLiteral("ann"));
    EXPECT_FALSE(user->ID.isEmpty());
    EXPECT_EQ(user->SID.size(), 64) << "256 random bits as hex";
    EXPECT_TRUE(user->Password.isEmpty()) << "the password is not kept after the request";
    EXPECT_EQ(user->UserStatus, TUserLoginStatus::OnlineLogin);
    EXPECT_EQ(UserToken(), user->SID) << "later calls carry the new token";
    // Team pages and authors are compared with the user signed in.
    EXPECT_EQ(TVellNodeEnvironment::CurrentUser().ID, user->ID);
    EXPECT_EQ(TVellNodeEnvironment::CurrentUser().Email, user->Email());
    // This must be checked before the next wait: that wait lets the avatar report in, which adds
    // "info" to the same list.
    EXPECT_EQ(Observer.Heard, QStringList{QStringLiteral("login")});
    EXPECT_EQ(StateChanges, QStringList{QStringLiteral("login")});

    // The avatar is fetched from the address of the reply and kept by the e-mail.
    ASSERT_TRUE(WaitFor([&] { return AvatarChanges == 1; }));
    // The recorder writes "info" for a message that is not a TUserMessage, so the avatar is
    // announced without looking like a second login.
    EXPECT_EQ(Observer.Heard.last(), QStringLiteral("info"));
    EXPECT_EQ(user->AvatarLocalPath(), TUserProfile::AvatarFileOf(user->Email()));
    EXPECT_EQ(user->AvaterBitmap().size(), QSize(80, 80));

    // The same e-mail in other letters is the same account.
    EXPECT_FALSE(Register(QStringLiteral("ANN@example.com"), KUserPassword));
    EXPECT_EQ(LastFailure, QStringLiteral("This email address is already registered."));
}

// Two accounts are prepared: bob, whom the service refuses from now on, and cat, who stays valid.
// Registering also logs the new user in, so each registration is followed by a logout to begin the
// refusals with nobody logged in.
TEST_F(UserManager, LoginRefusalsLeaveNobodyLoggedIn)
{
    ASSERT_TRUE(Register(QStringLiteral("bob@example.com"), KUserPassword));
    GetUserManager().Logout();
    ASSERT_EQ(GetUserManager().CurrentUser(), nullptr);
    MarkAbnormal(QStringLiteral("bob@example.com"));
    ASSERT_TRUE(Register(QStringLiteral("cat@example.com"), KUserPassword));
    GetUserManager().Logout();
    // Emptied here so that the check after the loop proves that no refusal notified the observers.
    Observer.Heard.clear();

    struct TCase {
        const char* Name;
        QString Email;
        QString Password;
        TLoginHttpCode Code;
        QString Message;
    };
    // The first two cases expect the same code and message, so a reply does not reveal whether an
    // e-mail is registered. The third uses the right password and still gets a code of its own.
    const TCase cases[] = {
        {"wrong password", QStringLiteral("cat@example.com"), QStringLiteral("wrong-password"), TLoginHttpCode::hcServerError,
         QStringLiteral("Wrong email address or password.")},
        {"unknown account", QStringLiteral("nobody@example.com"), KUserPassword, TLoginHttpCode::hcServerError,
         QStringLiteral("Wrong email address or password.")},
        {"abnormal account", QStringLiteral("bob@example.com"), KUserPassword, TLoginHttpCode::hcAbnormalAccount,
         QStringLiteral("This account has been suspended. Please contact support.")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(Login(c.Email, c.Password));
        // Only the failure callback of Login writes LastCode and LastFailure. After an unexpected
        // success they would still hold the values of the case before.
        EXPECT_EQ(LastCode, c.Code);
        EXPECT_EQ(LastFailure, c.Message);
        EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
    }
    EXPECT_TRUE(Observer.Heard.isEmpty());
    EXPECT_TRUE(Login(QStringLiteral("cat@example.com"), KUserPassword)) << "one failure does not lock the account";
    EXPECT_EQ(Observer.Heard, QStringList{QStringLiteral("login")});
}

TEST_F(UserManager, RepeatedFailuresThrottleTheAccount)
{
    ASSERT_TRUE(Register(QStringLiteral("dan@example.com"), KUserPassword));
    GetUserManager().Logout();
    // Five wrong guesses, "guess-0" to "guess-4", each of which must be refused; the sixth attempt
    // below then uses the right password and is refused as well.
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(Login(QStringLiteral("dan@example.com"), QStringLiteral("guess-%1").arg(i)));
    EXPECT_FALSE(Login(QStringLiteral("dan@example.com"), KUserPassword)) << "locked even for the right password";
    EXPECT_TRUE(LastFailure.startsWith(QStringLiteral("Too many failed logins."))) << LastFailure.toStdString();
    // The code is the same as for a wrong password, so only the message tells a throttled account
    // from a mistyped one.
    EXPECT_EQ(LastCode, TLoginHttpCode::hcServerError);
}

TEST_F(UserManager, RestoresTheLastUserOfflineThenConfirmsOnline)
{
    ASSERT_TRUE(Register(QStringLiteral("eve@example.com"), KUserPassword));
    const QString token = GetUserManager().CurrentUser()->SID;
    // Cleared so that the token compared below can only come from the new manager, not from a
    // provider left by the old one.
    SetUserTokenProvider(nullptr);

    // StartManager frees the old manager, which saves the profile, and the new one has that
    // profile to restore from.
    TUserManager& manager = StartManager();
    Observer.Heard.clear();
    manager.AutoLoginUser();
    // The pointer is kept across the confirmation: the wait below reads the status through it, and
    // the later comparison shows that the confirmation updates this same object instead of
    // replacing it.
    TUserInfo* user = manager.CurrentUser();
    ASSERT_NE(user, nullptr) << "logged in at once, without the network";
    EXPECT_EQ(user->Email(), QStringLiteral("eve@example.com"));
    EXPECT_EQ(user->UserStatus, TUserLoginStatus::OnlineLoging);
    EXPECT_EQ(UserToken(), token);
    // The test does not wait between AutoLoginUser and this check, so both notifications belong to
    // the offline restore and not to the confirmed reply.
    EXPECT_EQ(Observer.Heard, (QStringList{QStringLiteral("login"), QStringLiteral("login")}));
    ASSERT_TRUE(WaitFor([&] { return user->UserStatus == TUserLoginStatus::OnlineLogin; }));
    EXPECT_EQ(manager.CurrentUser(), user);
    EXPECT_EQ(Display.Logins, 0);
}

TEST_F(UserManager, AnUnreachableServiceKeepsTheUserAndSaysSo)
{
    ASSERT_TRUE(Register(QStringLiteral("fay@example.com"), KUserPassword));
    QStringList toasts;
    SetToastHandler([&](const QString& text) { toasts << text; });
    // Stopped only after the registration, so the profile holds a user to restore while the
    // address no longer answers.
    Service.Stop();

    TUserManager& manager = StartManager();
    manager.AutoLoginUser();
    ASSERT_NE(manager.CurrentUser(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return manager.CurrentUser()->UserStatus == TUserLoginStatus::OfflineLoginError; }));
    // Gives queued reports their turn, so that a late logout or a second toast would show in the
    // checks below.
    RunPendingEvents();
    EXPECT_NE(manager.CurrentUser(), nullptr) << "a network failure keeps the user";
    EXPECT_EQ(toasts, QStringList{QStringLiteral("The account service cannot be reached. You are working offline.")});
    EXPECT_EQ(Display.Logins, 0);
}

TEST_F(UserManager, ARefusedTokenLogsOutAndAsksForALogin)
{
    ASSERT_TRUE(Register(QStringLiteral("gus@example.com"), KUserPassword));
    MarkAbnormal(QStringLiteral("gus@example.com")); // drops its tokens

    // The manual clock must be in place before the manager starts its delay; the logout then
    // happens when the test advances the clock, not after real time.
    Rtl::TManualClockScope clock;
    TUserManager& manager = StartManager();
    bool quit = false;
    manager.OnQuit = [&] { quit = true; };
    Observer.Heard.clear();
    manager.AutoLoginUser();
    // The status changes as soon as the refusal arrives, but the user stays until the clock moves,
    // which is why CurrentUser can be read inside this wait.
    ASSERT_TRUE(WaitFor([&] { return manager.CurrentUser()->UserStatus == TUserLoginStatus::OfflineLoginError; }));
    EXPECT_NE(manager.CurrentUser(), nullptr) << "not before the delay";
    clock.Advance(TUserManager::OnlineLoginDelayMs);
    EXPECT_EQ(manager.CurrentUser(), nullptr);
    // OnLogin is not set, so the recording display reports false and closes the login view at
    // once. Nobody has logged in by then, and the manager calls OnQuit.
    EXPECT_EQ(Display.Logins, 1);
    EXPECT_TRUE(quit) << "the login view was closed without logging in";
    EXPECT_EQ(Observer.Heard.last(), QStringLiteral("logout"));
    ASSERT_NE(manager.LastUser(), nullptr);
    EXPECT_EQ(manager.LastUser()->Email(), QStringLiteral("gus@example.com"));
    EXPECT_TRUE(manager.LastUser()->SID.isEmpty()) << "the refused token is forgotten";
}

TEST_F(UserManager, RefreshesTheUserInformation)
{
    bool failed = false;
    QString message;
    // The failure callback runs before RefreshUserInfo returns, so the result is checked without
    // waiting.
    GetUserManager().RefreshUserInfo(nullptr, [] {}, [&](const QString& m) { message = m, failed = true; });
    EXPECT_TRUE(failed) << "without a user it fails at once";
    EXPECT_EQ(message, QStringLiteral("Failed to refresh user information."));

    ASSERT_TRUE(Register(QStringLiteral("hal@example.com"), KUserPassword));
    // The avatar fetched after the registration must be in first: it brings the count to 1, and
    // its "info" would otherwise land in the list cleared below.
    ASSERT_TRUE(WaitFor([&] { return AvatarChanges == 1; }));
    Observer.Heard.clear();
    bool done = false;
    GetUserManager().RefreshUserInfo(nullptr, [&] { done = true; }, [&](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    // A refresh is heard as "login" because the recorder uses that word for any user message whose
    // status is not LsLogout.
    EXPECT_EQ(Observer.Heard, QStringList{QStringLiteral("login")});
    EXPECT_EQ(GetUserManager().CurrentUser()->NickName, QStringLiteral("hal"));
    GetUserManager().RefreshUserAvatar();
    EXPECT_TRUE(GetUserManager().IsAvatarDownloading());
    GetUserManager().RefreshUserAvatar(); // ignored while one download works
    ASSERT_TRUE(WaitFor([&] { return AvatarChanges == 2; }));
    // The count went from 1 to 2 with the first call; had the second call started a download too,
    // this gives its report a chance to arrive and raise the count to 3.
    RunPendingEvents();
    EXPECT_EQ(AvatarChanges, 2);
}

TEST_F(UserManager, LogoutForgetsTheTokenButOffersTheEmail)
{
    ASSERT_TRUE(Register(QStringLiteral("ivy@example.com"), KUserPassword));
    // Copied now, because after the logout there is no current user to read it from.
    const QString token = GetUserManager().CurrentUser()->SID;
    bool after = false;
    GetUserManager().OnAfterLogout = [&] { after = true; };
    Observer.Heard.clear();
    StateChanges.clear();
    GetUserManager().Logout();
    // This and the following checks run without a wait: the local logout is complete when Logout
    // returns, while the call to the service may still be on its way.
    EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
    EXPECT_TRUE(TVellNodeEnvironment::CurrentUser().ID.isEmpty());
    EXPECT_TRUE(after);
    EXPECT_EQ(Observer.Heard, QStringList{QStringLiteral("logout")});
    EXPECT_EQ(StateChanges.first(), QStringLiteral("logout"));
    EXPECT_TRUE(UserToken().isEmpty());

    // The service no longer accepts the token, once the logout call is through.
    ASSERT_TRUE(WaitFor([] { return NetworkServiceGroup().Count() == 0; }));
    // The logout emptied the provider, so the old token is put back by hand to make the next call
    // carry it.
    SetUserTokenProvider([token] { return token; });
    int code = 0;
    auto* call = new THTTP(nullptr, UserURL.Refresh());
    call->SetShowIndicator(false);
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->SetOnErrorCode([&](const QString&, int c) { code = c; });
    // Zero means no answer yet. A success stores a value of the test's own, so that an accepted
    // token ends the wait at once instead of running into the time limit.
    call->SetOnSuccess([&](const TJsonReply&) { code = -100; });
    call->Get();
    ASSERT_TRUE(WaitFor([&] { return code != 0; }));
    EXPECT_EQ(code, TUserManager::TokenRefusedCode);
    // Removed again so that the next manager does not start with the old token in place.
    SetUserTokenProvider(nullptr);

    TUserManager& manager = StartManager();
    manager.AutoLoginUser();
    EXPECT_EQ(manager.CurrentUser(), nullptr) << "no automatic login after a logout";
    ASSERT_NE(manager.LastUser(), nullptr);
    EXPECT_EQ(manager.LastUser()->Email(), QStringLiteral("ivy@example.com"));
}

TEST_F(UserManager, NoPasswordReachesTheProfileOrTheServiceDatabase)
{
    ASSERT_TRUE(Register(QStringLiteral("jon@example.com"), KUserPassword));
    // Logging in as well as registering covers both requests that carry the password.
    ASSERT_TRUE(Login(QStringLiteral("jon@example.com"), KUserPassword));
    const QString token = GetUserManager().CurrentUser()->SID;
    FreeUserManager(); // saves the profile

    const QString profileFile = TUserProfile().GetFileName();
    // The file is decrypted before the search, since a password would not show in the encrypted
    // bytes anyway. Finding "users" proves that the decryption worked; without that check the two
    // negative ones could pass on garbage.
    const QByteArray plain = TDesUtil::Decrypt(TestSupport::ReadAll(profileFile), QStringLiteral("user-profile-file"));
    EXPECT_TRUE(plain.contains("\"users\""));
    EXPECT_FALSE(plain.contains(KUserPassword.toUtf8()));
    EXPECT_FALSE(plain.contains("password"));
    TUserProfile profile;
    profile.Open();
    // The registration and the login used the same e-mail, so they must share one entry.
    ASSERT_EQ(profile.UserList().size(), 1u);
    EXPECT_TRUE(profile.UserList()[0]->Password.isEmpty());
    EXPECT_EQ(profile.UserList()[0]->SID, token);
    EXPECT_EQ(QFile::permissions(profileFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    Service.Stop(); // everything is on disk
    const QByteArray database = TestSupport::ReadAll(Service.DataFolder() + QStringLiteral("/service.sqlite"));
    // An empty result, as from a wrong path, would pass the two searches below without proving
    // anything.
    ASSERT_FALSE(database.isEmpty());
    EXPECT_FALSE(database.contains(KUserPassword.toUtf8()));
    EXPECT_FALSE(database.contains(token.toUtf8())) << "tokens are kept as digests";
    // Looks through the files directly in the data folder, whatever their names; subfolders and
    // hidden files are not listed.
    for (const QString& log : QDir(Service.DataFolder()).entryList(QDir::Files))
        EXPECT_FALSE(TestSupport::ReadAll(Service.DataFolder() + QLatin1Char('/') + log).contains(KUserPassword.toUtf8()));
    EXPECT_FALSE(Service.ErrorOutput().contains(token)) << "the service's request log holds no token";
}

TEST_F(UserManager, TheAccountPagesNeverCarryTheToken)
{
    ASSERT_TRUE(Register(QStringLiteral("web@example.com"), KUserPassword));
    const QString token = GetUserManager().CurrentUser()->SID;
    // The opener must exist before the pages are opened, as it collects the addresses that are
    // checked below.
    TestSupport::TRecordingUrlOpener opener;
    TUserManager& manager = GetUserManager();
    manager.OpenPersonInfoUrl();
    manager.OpenForgotPasswordUrl();
    manager.OpenPrivacyPolicyUrl();
    manager.OpenRegisterProtocolUrl();
    // The addresses are recorded in the order of the calls, so index 0 is the account page and
    // index 1 the forgotten password page. The assertion also stops the test before an index could
    // run past the end.
    ASSERT_EQ(opener.Opened.size(), 4);
    EXPECT_EQ(opener.Opened[0].path(), QStringLiteral("/redirect/account"));
    EXPECT_TRUE(opener.Opened[1].query().startsWith(QStringLiteral("platform=")));
    for (const QUrl& url : opener.Opened)
        EXPECT_FALSE(url.toString().contains(token)) << url.toString().toStdString();
}
