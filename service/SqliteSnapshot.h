#pragma once
// A read that sees one state of the database from its first statement to
// its last, without waiting for writes: outside the write lock it runs in a
// read transaction on a reading connection of its own, so a commit waiting
// for the disk holds up no reader. Inside the write lock it is nothing: the
// thread reads on the writing connection, its own changes included.
#include "SqliteDatabase.h"

namespace PlvService {

class TSqliteSnapshot {
public:
    explicit TSqliteSnapshot(TSqliteDatabase& db);
    ~TSqliteSnapshot();
    TSqliteSnapshot(const TSqliteSnapshot&) = delete;
    TSqliteSnapshot& operator=(const TSqliteSnapshot&) = delete;

private:
    TSqliteDatabase& FDb;
    sqlite3* FReader = nullptr; // leased while the snapshot lives
    bool FBegan = false;        // this snapshot opened the read transaction
};

} // namespace PlvService
