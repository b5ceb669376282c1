// Page locks in the store, on a clock the test moves: expiry, renewal by the
// holder's next lock call, and freeing everything one member holds.
#include "common/TestSupport.h"

#include "AccountStore.h"
#include "TeamStore.h"

#include <gtest/gtest.h>

namespace {

// Overriding Now() lets the test move time by hand: adding n to Clock ages each lock by n seconds
// at once, without waiting.
class TClockedTeamStore : public PlvService::TTeamStore {
public:
    using TTeamStore::TTeamStore;
    qint64 Now() const override { return Clock; }
    qint64 Clock = 1'000'000;
};

const QString A = QStringLiteral("00000000-0000-0000-0000-000000000001");
const QString B = QStringLiteral("00000000-0000-0000-0000-000000000002");

// Looks the page up among the locks listed for project 1 and gives the holder's account number as
// text, or "-" when no listed lock names the page.
QString Holder(PlvService::TTeamStore& store, const QString& page)
{
    for (const auto& lock : store.Locks(1))
        if (lock.PageID == page)
            return QString::number(lock.Account);
    return QStringLiteral("-");
}

} // namespace

TEST(TeamStoreLocks, ExpireUnlessRenewedAndFreeAllTakesOnlyTheMembersOwn)
{
    PlvService::TSqliteDatabase db(TestSupport::NewTempFolder() + QStringLiteral("/s.sqlite"));
    PlvService::TAccountStore accounts(db); // lock lists name their holders
    accounts.Open();
    TClockedTeamStore store(db);
    store.Open();
    const qint64 life = store.LockLifeSeconds;
    QString held;
    ASSERT_EQ(store.Lock(1, 10, {A}, held), PlvService::TTeamLockOutcome::Ok);
    EXPECT_EQ(store.Lock(1, 20, {A}, held), PlvService::TTeamLockOutcome::HeldByOther);
    EXPECT_EQ(held, A);

    // With T as the start, A first expires at T + life. This call for B comes 10 seconds before
    // that and moves A's expiry to T + 2 * life - 10.
    store.Clock += life - 10;
    ASSERT_EQ(store.Lock(1, 10, {B}, held), PlvService::TTeamLockOutcome::Ok) << "a lock call renews every lock of the member";
    store.Clock += 20;
    EXPECT_EQ(Holder(store, A), QStringLiteral("10")) << "renewed, so still held past its first expiry";
    EXPECT_EQ(store.Lock(1, 20, {A}, held), PlvService::TTeamLockOutcome::HeldByOther);

    // The clock now stands at T + 2 * life + 10, which is 20 seconds past the renewed expiry.
    store.Clock += life;
    EXPECT_EQ(Holder(store, A), QStringLiteral("-")) << "expired locks are not listed";
    ASSERT_EQ(store.Lock(1, 20, {A}, held), PlvService::TTeamLockOutcome::Ok) << "an expired lock can be taken";
    ASSERT_EQ(store.Lock(1, 10, {B}, held), PlvService::TTeamLockOutcome::Ok);
    // Account 10 holds just B by now, since A went to account 20 after it expired, so A must
    // survive this call.
    store.FreeAll(1, 10);
    EXPECT_EQ(Holder(store, A), QStringLiteral("20"));
    EXPECT_EQ(Holder(store, B), QStringLiteral("-"));
}
