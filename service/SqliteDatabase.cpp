#include "SqliteDatabase.h"

#include <sqlite3.h>

namespace PlvService {

namespace {

[[noreturn]] void Raise(sqlite3* db, const char* what)
{
    throw ESqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

} // namespace

TSqliteDatabase::TSqliteDatabase(const QString& fileName)
{
    const QByteArray name = fileName.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(name.constData(), &FDb, flags, nullptr) != SQLITE_OK) {
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        FDb = nullptr;
        throw ESqliteError("cannot open database: " + message);
    }
    // Concurrent requests wait for each other rather than fail.
    sqlite3_busy_timeout(FDb, 5000);
    // A reply that says a revision is stored is a promise to the member who
    // then drops what it pushed: a commit waits for the disk (FULL), so that
    // not even a power cut takes it back. Every request shares this one
    // connection behind one lock, so a busy disk slows them all; that is the
    // price of the promise.
    ExecuteScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
}

TSqliteDatabase::~TSqliteDatabase()
{
    sqlite3_close_v2(FDb);
}

void TSqliteDatabase::ExecuteScript(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw ESqliteError("script failed: " + message);
    }
}

int TSqliteDatabase::UserVersion()
{
    TSqliteStatement query(*this, "PRAGMA user_version");
    return query.Step() ? int(query.ColumnInt(0)) : 0;
}

void TSqliteDatabase::SetUserVersion(int version)
{
    // PRAGMA takes no bound parameters; the value is our own integer.
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    ExecuteScript(sql.c_str());
}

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
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &FStmt, nullptr) != SQLITE_OK)
        Fail("prepare");
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStmt);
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
    Raise(FDb.Handle(), what);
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
