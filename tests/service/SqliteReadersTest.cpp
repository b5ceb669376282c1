// Reads beside a write: a request that only reads (a token check, a list)
// does not wait while another holds the write lock for a commit, and it
// sees whole commits only, never part of a transaction in progress.
#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "SqliteSnapshot.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace PlvService;

namespace {

// Long enough for a loaded machine; a read that queues behind the writer
// never finishes while the writer waits for it.
constexpr std::chrono::seconds KReadWait(60);

int64_t CountRows(TSqliteDatabase& db)
{
    TSqliteStatement count(db, "SELECT COUNT(*) FROM items");
    return count.Step() ? count.ColumnInt(0) : -1;
}

void AddRow(TSqliteDatabase& db)
{
    TSqliteTransaction transaction(db);
    TSqliteStatement(db, "INSERT INTO items (x) VALUES (1)").Execute();
    transaction.Commit();
}

} // namespace

TEST(SqliteReaders, ATokenCheckDoesNotWaitForAWriteInProgressNorSeeIt)
{
    TSqliteDatabase db(TestSupport::NewTempFolder() + QStringLiteral("/service.sqlite"));
    TAccountStore accounts(db);
    accounts.Open();
    TAccountRecord record;
    record.Email = QStringLiteral("ann@example.com");
    record.Name = QStringLiteral("ann");
    const QString token = accounts.IssueToken(accounts.Register(record, QStringLiteral("password"))->ID);

    std::promise<void> writing;
    std::promise<void> finish;
    std::thread writer([&] {
        // A revocation whose commit waits (as for a busy disk) with the write lock held.
        TSqliteTransaction transaction(db);
        TSqliteStatement(db, "DELETE FROM account_tokens").Execute();
        writing.set_value();
        finish.get_future().wait();
        transaction.Commit();
    });
    writing.get_future().wait();
    auto read = std::async(std::launch::async, [&] { return accounts.AccountOfToken(token).has_value(); });
    const bool answered = read.wait_for(KReadWait) == std::future_status::ready;
    finish.set_value();
    writer.join();
    ASSERT_TRUE(answered) << "the read waited for the write lock";
    EXPECT_TRUE(read.get()) << "the read saw a transaction that was not committed";
    EXPECT_FALSE(accounts.AccountOfToken(token).has_value()) << "the committed revocation is not seen";
}

// A snapshot reads one state from its first statement to its last, while a
// commit goes through beside it without waiting for it.
TEST(SqliteReaders, ASnapshotKeepsOneStateWhileACommitGoesThrough)
{
    TSqliteDatabase db(TestSupport::NewTempFolder() + QStringLiteral("/service.sqlite"));
    db.ExecuteScript("CREATE TABLE items (x INTEGER)");
    AddRow(db);
    {
        const TSqliteSnapshot snapshot(db);
        ASSERT_EQ(CountRows(db), 1);
        auto commit = std::async(std::launch::async, [&] { AddRow(db); });
        ASSERT_EQ(commit.wait_for(KReadWait), std::future_status::ready) << "the commit waited for the reader";
        commit.get();
        EXPECT_EQ(CountRows(db), 1) << "the snapshot changed in the middle";
    }
    EXPECT_EQ(CountRows(db), 2);
}
