#include "SqliteSnapshot.h"

#include <sqlite3.h>

namespace PlvService {

TSqliteSnapshot::TSqliteSnapshot(TSqliteDatabase& db) : FDb(db)
{
    if (FDb.Lock().HeldHere())
        return;
    FReader = FDb.LeaseReader();
    // A snapshot inside another (a store method calling another) shares
    // the outer one's transaction.
    if (sqlite3_get_autocommit(FReader) && sqlite3_exec(FReader, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        FBegan = true;
}

TSqliteSnapshot::~TSqliteSnapshot()
{
    if (!FReader)
        return;
    // Nothing was written: ending the read transaction only lets the log
    // be checkpointed past it.
    if (FBegan && sqlite3_exec(FReader, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(FReader, "ROLLBACK", nullptr, nullptr, nullptr);
    FDb.ReturnReader();
}

} // namespace PlvService
