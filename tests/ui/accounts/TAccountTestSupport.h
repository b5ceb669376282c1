#pragma once
// A user manager against the real local service: the service on a free port
// with its own data folder, a fresh profile, a display that records what it
// was asked to show (and can act as the user would), and an observer.
#include "service/TServiceProcess.h"
#include "TestPaths.h"

#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace AccountTest {

constexpr int KReplyWaitMs = 120000;

// What the manager asked its display to show; each view runs the test's
// action for it (standing in for the user) and then closes.
struct TDisplayLog {
    int Logins = 0;
    int Welcomes = 0;
    int UserInfos = 0;
    TLoginCallFrom LastCallFrom = TLoginCallFrom::CfSingleRegist;
    TWelcomeType LastWelcome = TWelcomeType::WtWelcome;
    std::function<bool()> OnLogin; // returns "is a new registered user"
    std::function<void()> OnWelcome;
};

class TRecordingDisplay : public IUserDisplay {
public:
    explicit TRecordingDisplay(TDisplayLog& log) : FLog(log) {}
    void ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>&, const std::function<void()>& back) override
    {
        ++FLog.UserInfos;
        if (back)
            back();
    }
    void ShowWelcome(TWelcomeType type, const std::function<void()>& back) override
    {
        ++FLog.Welcomes;
        FLog.LastWelcome = type;
        if (FLog.OnWelcome)
            FLog.OnWelcome();
        if (back)
            back();
    }
    void ShowLogin(TLoginCallFrom callFrom, TLoginDialogType, bool, const std::function<void(bool)>& back) override
    {
        ++FLog.Logins;
        FLog.LastCallFrom = callFrom;
        const bool isNew = FLog.OnLogin ? FLog.OnLogin() : false;
        if (back)
            back(isNew);
    }

private:
    TDisplayLog& FLog;
};

// What the observers of the user manager heard, in order.
class TRecordingObserver : public IObserver {
public:
    QStringList Heard;
    void DoObserverNotify(Rtl::TMessage& message) override
    {
        if (const auto* user = dynamic_cast<TUserMessage*>(&message))
            Heard << (user->LoginStatus == TLoginStatus::LsLogout ? QStringLiteral("logout") : QStringLiteral("login"));
        else
            Heard << QStringLiteral("info");
    }
};

// The turns already queued (deferred reports and frees).
inline void RunPendingEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, KReplyWaitMs);
}

class TAccountFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Service.IsRunning());
        FreeUserManager();
        QFile::remove(TUserProfile().GetFileName());
        FSavedBase = ServiceBaseURL();
        SetServiceBaseURL(Service.Address());
        TURLHelper::BuildURLs();
        TUserManager::RegisterDisplayClass([this] { return std::make_unique<TRecordingDisplay>(Display); });
        StartManager();
    }

    void TearDown() override
    {
        FreeUserManager();
        NetworkServiceGroup().AbortAllRequest();
        RunPendingEvents();
        SetUserTokenProvider(nullptr);
        SetShowToastHandlerOff();
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

    static void SetShowToastHandlerOff() { SetToastHandler(nullptr); }

    // A new manager, as at the next start of the program.
    TUserManager& StartManager()
    {
        if (FObserved)
            GetUserManager().Observable().UnRegObserver(&Observer);
        FreeUserManager();
        TUserManager& manager = GetUserManager();
        manager.Observable().RegObserver(&Observer);
        FObserved = true;
        manager.OnLoginStateChange = [this](TLoginStatus status) {
            StateChanges << (status == TLoginStatus::LsLogout ? QStringLiteral("logout") : QStringLiteral("login"));
        };
        manager.OnAvatarChange = [this] { ++AvatarChanges; };
        return manager;
    }

    // Registers through the manager; the account is then the current user.
    bool Register(const QString& email, const QString& password)
    {
        Temp.SetEmail(email);
        Temp.Password = password;
        bool done = false;
        bool ok = false;
        GetUserManager().RegisterRequest(nullptr, Temp, [&](TUserInfo&) { ok = done = true; },
                                         [&](const QString& message) { LastFailure = message, done = true; });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return ok;
    }

    // Logs in through the manager; on failure the message and code are kept.
    bool Login(const QString& email, const QString& password)
    {
        Temp.Clear();
        Temp.SetEmail(email);
        Temp.Password = password;
        bool done = false;
        bool ok = false;
        GetUserManager().LoginRequest(nullptr, Temp, [&](TUserInfo&) { ok = done = true; },
                                      [&](const QString& message, TLoginHttpCode code) {
                                          LastFailure = message, LastCode = code, done = true;
                                      });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return ok;
    }

    // The service's own step for an account it refuses from now on.
    void MarkAbnormal(const QString& email)
    {
        QProcess tool;
        tool.start(QStringLiteral(PLV_SERVICE_BIN),
                   {QStringLiteral("--data"), Service.DataFolder(), QStringLiteral("--mark-abnormal"), email});
        ASSERT_TRUE(tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    TServiceProcess Service;
    TDisplayLog Display;
    TRecordingObserver Observer;
    QStringList StateChanges;
    int AvatarChanges = 0;
    TUserInfo Temp;
    QString LastFailure;
    TLoginHttpCode LastCode = TLoginHttpCode::hcSuccess;

private:
    QString FSavedBase;
    bool FObserved = false;
};

} // namespace AccountTest
