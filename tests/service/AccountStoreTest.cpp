// The service's accounts in process, on a clock the test moves: the throttle
// on failed logins and its end, token expiry and revocation, the abnormal
// mark, and the password digests.
#include "AccountStore.h"
#include "PasswordHash.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace PlvService;

namespace {

// Runs the account store in process on a fresh SQLite file, with its clock replaced by a number
// the tests move, so that waits and expiries pass without sleeping. The fixture opens the store
// and registers one account before each of its tests. Password tries go through its login helper,
// which leaves the wait the store reports in a field the tests read next. The digest test at the
// end needs neither store nor clock.
class TClockedStore : public TAccountStore {
public:
    using TAccountStore::TAccountStore;
    qint64 Now() const override { return Clock; }
    // In seconds, since the tests add the lock and token lifetimes to it unscaled. It stands still
    // until a test moves it.
    qint64 Clock = 1'000'000;
};

class AccountStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store.Open();
        TAccountRecord account;
        // Registered in mixed case while the login helper defaults to lower case, so a login
        // succeeds only if case is ignored.
        account.Email = QStringLiteral("Ann@Example.com");
        account.Name = QStringLiteral("ann");
        const auto stored = Store.Register(account, QStringLiteral("right-password"));
        // Guards the dereference below; a fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(stored.has_value());
        Id = stored->ID;
    }

    TLoginOutcome Login(const QString& password, const QString& email = QStringLiteral("ann@example.com"))
    {
        TAccountRecord account;
        // Cleared first, so a wait left by an earlier call cannot satisfy a later check.
        RetryAfter = 0;
        return Store.Login(email, password, account, RetryAfter);
    }

    // Declared before the store built on it: members are destroyed in reverse order, so the store
    // goes first.
    TSqliteDatabase Db{TestSupport::NewTempFolder() + QStringLiteral("/service.sqlite")};
    TClockedStore Store{Db};
    qint64 Id = 0;
    qint64 RetryAfter = 0;
};

} // namespace

TEST_F(AccountStore, ThrottlesRepeatedFailuresAndLetsGoAfterTheWait)
{
    for (int i = 0; i < TAccountStore::FreeFailures; ++i)
        EXPECT_EQ(Login(QStringLiteral("wrong")), TLoginOutcome::WrongCredentials);
    // The last free failure has started the lock, and during it even the right password is turned
    // away.
    EXPECT_EQ(Login(QStringLiteral("right-password")), TLoginOutcome::Throttled);
    EXPECT_EQ(RetryAfter, TAccountStore::FirstLockSeconds);
    // Moves to the exact second the lock ends, which already counts as free.
    Store.Clock += TAccountStore::FirstLockSeconds;
    // The wait is over but the count is not cleared: this one failure locks again, for twice as
    // long.
    EXPECT_EQ(Login(QStringLiteral("wrong")), TLoginOutcome::WrongCredentials) << "the wait is over";
    EXPECT_EQ(Login(QStringLiteral("right-password")), TLoginOutcome::Throttled);
    EXPECT_EQ(RetryAfter, 2 * TAccountStore::FirstLockSeconds) << "each further failure doubles the wait";
    Store.Clock += 2 * TAccountStore::FirstLockSeconds;
    EXPECT_EQ(Login(QStringLiteral("right-password")), TLoginOutcome::Ok);
    EXPECT_EQ(Login(QStringLiteral("wrong")), TLoginOutcome::WrongCredentials);
    EXPECT_EQ(Login(QStringLiteral("right-password")), TLoginOutcome::Ok) << "a success starts the count again";
    EXPECT_EQ(Login(QStringLiteral("right-password"), QStringLiteral("nobody@example.com")), TLoginOutcome::WrongCredentials);
}

// After five failures a registered e-mail and an unknown one answer alike,
// so the answer does not tell which e-mails have accounts.
TEST_F(AccountStore, AnUnknownEmailIsThrottledAsAnAccountIs)
{
    // Each address has its own count, so the second gets all its free failures although the first
    // is locked by then.
    for (const QString email : {QStringLiteral("ann@example.com"), QStringLiteral("Nobody@Example.com")}) {
        SCOPED_TRACE(email.toStdString());
        for (int i = 0; i < TAccountStore::FreeFailures; ++i)
            EXPECT_EQ(Login(QStringLiteral("wrong"), email), TLoginOutcome::WrongCredentials);
        EXPECT_EQ(Login(QStringLiteral("wrong"), email.toLower()), TLoginOutcome::Throttled);
        EXPECT_EQ(RetryAfter, TAccountStore::FirstLockSeconds);
    }
}

TEST_F(AccountStore, TokensExpireAndCanBeRevoked)
{
    const QString token = Store.IssueToken(Id);
    EXPECT_EQ(token.size(), 64);
    // Issued within the same clock second, yet different; the first token still works below, so a
    // new one does not replace it.
    EXPECT_NE(Store.IssueToken(Id), token);
    ASSERT_TRUE(Store.AccountOfToken(token).has_value());
    EXPECT_EQ(Store.AccountOfToken(token)->Email, QStringLiteral("Ann@Example.com"));
    EXPECT_FALSE(Store.AccountOfToken(QString()).has_value());
    // Exactly one lifetime after issue the token is already dead.
    Store.Clock += TAccountStore::TokenLifeSeconds;
    EXPECT_FALSE(Store.AccountOfToken(token).has_value()) << "expired";

    // Issued after the clock moved, so only the revocation can explain the refusal.
    const QString fresh = Store.IssueToken(Id);
    Store.RevokeToken(fresh);
    EXPECT_FALSE(Store.AccountOfToken(fresh).has_value());
}

TEST_F(AccountStore, AnAbnormalAccountIsRefusedOnlyToItsPasswordAndLosesItsTokens)
{
    const QString token = Store.IssueToken(Id);
    ASSERT_TRUE(Store.MarkAbnormal(QStringLiteral("ANN@example.com")));
    EXPECT_FALSE(Store.MarkAbnormal(QStringLiteral("nobody@example.com")));
    EXPECT_FALSE(Store.AccountOfToken(token).has_value());
    // The mark shows only to someone who gives the right password; a wrong one gets the usual
    // answer.
    EXPECT_EQ(Login(QStringLiteral("wrong")), TLoginOutcome::WrongCredentials);
    EXPECT_EQ(Login(QStringLiteral("right-password")), TLoginOutcome::Abnormal);
}

TEST(PasswordHash, SaltedSlowDigestsComparedWhole)
{
    const QByteArray salt = TPasswordHash::NewSalt();
    EXPECT_EQ(salt.size(), TPasswordHash::SaltBytes);
    EXPECT_NE(TPasswordHash::NewSalt(), salt);
    const QByteArray digest = TPasswordHash::Derive(QStringLiteral("pässword"), salt, 1000);
    EXPECT_EQ(digest.size(), TPasswordHash::HashBytes);
    EXPECT_TRUE(TPasswordHash::SameDigest(digest, TPasswordHash::Derive(QStringLiteral("pässword"), salt, 1000)));
    EXPECT_FALSE(TPasswordHash::SameDigest(digest, TPasswordHash::Derive(QStringLiteral("password"), salt, 1000)));
    // A matching prefix is not enough: digests of different length are unequal.
    EXPECT_FALSE(TPasswordHash::SameDigest(digest, digest.left(16)));
    EXPECT_GE(TPasswordHash::Iterations, 200000);
    // RFC 7914's PBKDF2-HMAC-SHA256 vector: "passwd", salt "salt", 1 iteration.
    EXPECT_EQ(TPasswordHash::Derive(QStringLiteral("passwd"), QByteArrayLiteral("salt"), 1).toHex().left(32),
              QByteArrayLiteral("55ac046e56e3089fec1691c22544b605"));
}
