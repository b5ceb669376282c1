#include "SqliteDatabase.h"

#include <sqlite3.h>

namespace PlvService {

namespace {

[[noreturn]] void Raise(sqlite3* db, const char* what)
{
    throw ESqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// Idle reading connections kept for the next reader; more are closed, so a
// burst of readers leaves no lasting cost.
constexpr size_t KIdleReaders = 8;
// Concurrent requests wait for each other rather than fail.
constexpr int KBusyMs = 5000;

sqlite3* Open(const QByteArray& name, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw ESqliteError("cannot open database: " + message);
    }
    sqlite3_busy_timeout(db, KBusyMs);
    return db;
}

} // namespace

TSqliteDatabase::TSqliteDatabase(const QString& fileName) : FFileName(fileName.toUtf8())
{
    FDb = Open(FFileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    // A reply that says a revision is stored is a promise to the member who
    // then drops what it pushed: a commit waits for the disk (FULL), so that
    // not even a power cut takes it back. Writes share one connection behind
    // one lock, so a busy disk slows the writers; readers read beside them.
    ExecuteScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
}

TSqliteDatabase::~TSqliteDatabase()
{
    for (const auto& [thread, lease] : FLeases)
        sqlite3_close_v2(lease.Reader);
    for (sqlite3* reader : FIdleReaders)
        sqlite3_close_v2(reader);
    sqlite3_close_v2(FDb);
}

sqlite3* TSqliteDatabase::Handle() const
{
    if (FLock.HeldHere())
        return FDb;
    const std::lock_guard<std::mutex> hold(FReadersLock);
    const auto lease = FLeases.find(std::this_thread::get_id());
    return lease == FLeases.end() ? FDb : lease->second.Reader;
}

sqlite3* TSqliteDatabase::OpenReader()
{
    sqlite3* reader = Open(FFileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    // A reader never writes (a statement that would takes the write lock
    // and the writing connection instead); this makes sure of it.
    // Each keeps a small page cache of its own: a crowd of readers (one a
    // worker at most) must not multiply the writer's memory.
    sqlite3_exec(reader, "PRAGMA query_only = ON; PRAGMA cache_size = -512;", nullptr, nullptr, nullptr);
    return reader;
}

sqlite3* TSqliteDatabase::LeaseReader()
{
    std::unique_lock<std::mutex> hold(FReadersLock);
    TLease& lease = FLeases[std::this_thread::get_id()];
    if (!lease.Reader && !FIdleReaders.empty()) {
        lease.Reader = FIdleReaders.back();
        FIdleReaders.pop_back();
    }
    if (!lease.Reader) {
        // Opening reads the file's header: not under the lock of the others.
        hold.unlock();
        sqlite3* reader = nullptr;
        try {
            reader = OpenReader();
        } catch (...) {
            hold.lock();
            FLeases.erase(std::this_thread::get_id());
            throw;
        }
        hold.lock();
        FLeases[std::this_thread::get_id()].Reader = reader;
    }
    TLease& held = FLeases[std::this_thread::get_id()];
    ++held.Uses;
    return held.Reader;
}

void TSqliteDatabase::ReturnReader()
{
    const std::lock_guard<std::mutex> hold(FReadersLock);
    const auto lease = FLeases.find(std::this_thread::get_id());
    if (lease == FLeases.end() || --lease->second.Uses > 0)
        return;
    sqlite3* reader = lease->second.Reader;
    FLeases.erase(lease);
    if (FIdleReaders.size() < KIdleReaders)
        FIdleReaders.push_back(reader);
    else
        sqlite3_close_v2(reader);
}

void TSqliteDatabase::ExecuteScript(const char* sql)
{
    const std::lock_guard<TSqliteWriteLock> guard(FLock);
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw ESqliteError("script failed: " + message);
    }
}

// Both only after a write, on the connection that wrote.
int64_t TSqliteDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

int TSqliteDatabase::Changes() const
{
    return sqlite3_changes(FDb);
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase& db, const char* sql) : FDb(db)
{
    if (!FDb.Lock().HeldHere()) {
        FDb.LeaseReader();
        FLeased = true;
        Prepare(sql);
        if (sqlite3_stmt_readonly(FStmt))
            return;
        // A write outside a store's lock still runs alone, on the writer.
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        FDb.ReturnReader();
        FLeased = false;
        FWriting = std::unique_lock<TSqliteWriteLock>(FDb.Lock());
    }
    Prepare(sql);
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStmt);
    if (FLeased)
        FDb.ReturnReader();
}

void TSqliteStatement::Prepare(const char* sql)
{
    if (sqlite3_prepare_v2(FDb.Handle(), sql, -1, &FStmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(FDb.Handle());
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        if (FLeased)
            FDb.ReturnReader();
        FLeased = false;
        throw ESqliteError("prepare: " + message);
    }
}

TSqliteStatement& TSqliteStatement::Bind(int index, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (sqlite3_bind_text(FStmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail("bind");
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(FStmt, index, value) != SQLITE_OK)
        Fail("bind");
    return *this;
}

TSqliteStatement& TSqliteStatement::BindBlob(int index, const std::string& bytes)
{
    if (sqlite3_bind_blob64(FStmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail("bind");
    return *this;
}

TSqliteStatement& TSqliteStatement::BindLargeBlob(int index, const std::string& bytes)
{
    if (sqlite3_bind_blob64(FStmt, index, bytes.data(), bytes.size(), SQLITE_STATIC) != SQLITE_OK)
        Fail("bind");
    return *this;
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail("step");
}

void TSqliteStatement::Execute()
{
    while (Step()) {
    }
}

void TSqliteStatement::Reset()
{
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
}

QString TSqliteStatement::ColumnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(FStmt, column)) : QString();
}

int64_t TSqliteStatement::ColumnInt(int column) const
{
    return sqlite3_column_int64(FStmt, column);
}

std::string TSqliteStatement::ColumnBlob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(FStmt, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(FStmt, column))) : std::string();
}

void TSqliteStatement::Fail(const char* what) const
{
    Raise(sqlite3_db_handle(FStmt), what);
}

TSqliteTransaction::TSqliteTransaction(TSqliteDatabase& db) : FDb(db), FGuard(db.Lock())
{
    FDb.ExecuteScript("BEGIN IMMEDIATE");
}

TSqliteTransaction::~TSqliteTransaction()
{
    if (!FDone) {
        try {
            FDb.ExecuteScript("ROLLBACK");
        } catch (...) {
        }
    }
}

void TSqliteTransaction::Commit()
{
    FDb.ExecuteScript("COMMIT");
    FDone = true;
}

} // namespace PlvService
