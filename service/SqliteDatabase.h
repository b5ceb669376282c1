#pragma once
// A thin owner of one SQLite connection and of its prepared statements. Every
// query of the service goes through TSqliteStatement with bound values, so no
// SQL text is ever built from request data.
#include <QString>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace PlvService {

class ESqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSqliteDatabase {
public:
    // Opens (creating when missing) the database file; serialised mode, so the
    // connection may be shared by the server's worker threads.
    explicit TSqliteDatabase(const QString& fileName);
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Runs fixed SQL text (schema statements only; never request data).
    void ExecuteScript(const char* sql);
    int UserVersion();
    void SetUserVersion(int version);
    int64_t LastInsertId() const;
    // Rows changed by the latest statement.
    int Changes() const;

    // Every store method holds it: a transaction belongs to the connection,
    // so another thread's statement must not slip into it.
    std::recursive_mutex& Lock() { return FLock; }
    sqlite3* Handle() const { return FDb; }

private:
    sqlite3* FDb = nullptr;
    std::recursive_mutex FLock;
};

class TSqliteStatement {
public:
    TSqliteStatement(TSqliteDatabase& db, const char* sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    TSqliteStatement& Bind(int index, const QString& value);
    TSqliteStatement& Bind(int index, int64_t value);
    TSqliteStatement& BindBlob(int index, const std::string& bytes);

    // True while a row is available; false when done.
    bool Step();
    // Runs a statement that returns no rows.
    void Execute();
    void Reset();

    QString ColumnText(int column) const;
    int64_t ColumnInt(int column) const;
    std::string ColumnBlob(int column) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    TSqliteDatabase& FDb;
    sqlite3_stmt* FStmt = nullptr;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back when left by an exception.
class TSqliteTransaction {
public:
    explicit TSqliteTransaction(TSqliteDatabase& db);
    ~TSqliteTransaction();
    void Commit();

private:
    TSqliteDatabase& FDb;
    std::lock_guard<std::recursive_mutex> FGuard;
    bool FDone = false;
};

} // namespace PlvService
