#pragma once
// A thin owner of the service's SQLite connections and of its prepared
// statements. Every query of the service goes through TSqliteStatement with
// bound values, so no SQL text is ever built from request data.
#include "SqliteWriteLock.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace PlvService {

class ESqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSqliteDatabase {
public:
    // Opens (creating when missing) the database file. One connection writes,
    // shared by the server's worker threads under Lock(); reads outside the
    // lock run on reading connections, one leased to each reading thread, so
    // that they never queue behind a write (the database keeps a write-ahead
    // log, in which readers see the last commit while a writer works).
    explicit TSqliteDatabase(const QString& fileName);
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Runs fixed SQL text (schema statements only; never request data).
    void ExecuteScript(const char* sql);
    int64_t LastInsertId() const;
    // Rows changed by the latest statement.
    int Changes() const;

    // Every store method that writes holds it, for all its statements: a
    // transaction belongs to the writing connection, so another thread's
    // statement must not slip into it, and a method that reads, then writes
    // what it read, sees no other write in between.
    TSqliteWriteLock& Lock() { return FLock; }

    // The calling thread's reading connection, the same one until each lease
    // is returned; opened when no idle one is left.
    sqlite3* LeaseReader();
    void ReturnReader();

private:
    friend class TSqliteStatement;
    // The writing connection while the thread holds Lock(); else its leased reader.
    sqlite3* Handle() const;
    sqlite3* OpenReader();

    struct TLease {
        sqlite3* Reader = nullptr;
        int Uses = 0;
    };

    QByteArray FFileName;
    sqlite3* FDb = nullptr;
    TSqliteWriteLock FLock;
    mutable std::mutex FReadersLock;
    std::map<std::thread::id, TLease> FLeases;
    std::vector<sqlite3*> FIdleReaders;
};

// Runs on the writing connection when the thread holds the write lock; else
// a read runs on the thread's reading connection, and a statement that
// writes takes the write lock for as long as it lives.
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
    // Large bytes, bound without a copy: they must stay alive and unchanged
    // until the statement has run with them.
    TSqliteStatement& BindLargeBlob(int index, const std::string& bytes);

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

    void Prepare(const char* sql);

    TSqliteDatabase& FDb;
    std::unique_lock<TSqliteWriteLock> FWriting;
    bool FLeased = false;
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
    std::lock_guard<TSqliteWriteLock> FGuard;
    bool FDone = false;
};

} // namespace PlvService
