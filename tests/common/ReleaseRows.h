#pragma once
// Puts a release into the service's "releases" table with plain SQL, as
// whoever runs the service does with the sqlite3 tool: the service itself
// only reads that table.
#include "ReleaseStore.h"
#include "SqliteDatabase.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace TestSupport {

inline void InsertReleaseRow(PlvService::TSqliteDatabase& db, const PlvService::TReleaseRecord& r)
{
    const QString added = r.AddTime.isEmpty() ? QDateTime::currentDateTimeUtc().toString(Qt::ISODate) : r.AddTime;
    PlvService::TSqliteStatement(db, "INSERT INTO releases (major, minor, build, notes, importance, automatic, "
                                     "package_file, md5, size, add_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .Bind(1, int64_t(r.Major))
        .Bind(2, int64_t(r.Minor))
        .Bind(3, int64_t(r.Build))
        .Bind(4, r.Notes)
        .Bind(5, int64_t(r.Importance))
        .Bind(6, int64_t(r.Automatic ? 1 : 0))
        .Bind(7, r.PackageFile)
        .Bind(8, r.MD5.toLower())
        .Bind(9, r.Size)
        .Bind(10, added)
        .Execute();
}

} // namespace TestSupport
