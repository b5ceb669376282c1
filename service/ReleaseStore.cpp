/*
 * Reads the releases offered as updates from one SQLite table. Open creates the table when it is
 * absent and must come before the queries. Both queries share one column list and one row reader.
 */
#include "ReleaseStore.h"
#include "SqliteSnapshot.h"

#include <string>

namespace PlvService {

namespace {

const char* const KReleaseSchema = R"SQL(
CREATE TABLE IF NOT EXISTS releases (
    major INTEGER NOT NULL,
    minor INTEGER NOT NULL,
    build INTEGER NOT NULL,
    notes TEXT NOT NULL DEFAULT '',
    importance INTEGER NOT NULL DEFAULT 1 CHECK (importance BETWEEN 1 AND 5),
    automatic INTEGER NOT NULL DEFAULT 0,
    package_file TEXT NOT NULL,
    md5 TEXT NOT NULL,
    size INTEGER NOT NULL DEFAULT 0,
    add_time TEXT NOT NULL,
    PRIMARY KEY (major, minor, build)
);
)SQL";

// ReadRow takes these by position, so a new column belongs at the end of the list, with its own
// index there.
const char* const KColumns = "major, minor, build, notes, importance, automatic, package_file, md5, size, add_time";

TReleaseRecord ReadRow(const TSqliteStatement& row)
{
    TReleaseRecord r;
    r.Major = int(row.ColumnInt(0));
    r.Minor = int(row.ColumnInt(1));
    r.Build = int(row.ColumnInt(2));
    r.Notes = row.ColumnText(3);
    r.Importance = int(row.ColumnInt(4));
    r.Automatic = row.ColumnInt(5) != 0;
    r.PackageFile = row.ColumnText(6);
    // Lowercased here, so the table may hold the digest in either case.
    r.MD5 = row.ColumnText(7).toLower();
    r.Size = row.ColumnInt(8);
    r.AddTime = row.ColumnText(9);
    return r;
}

} // namespace

QString TReleaseRecord::VersionText() const
{
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Build);
}

TReleaseStore::TReleaseStore(TSqliteDatabase& db) : FDb(db)
{
}

void TReleaseStore::Open()
{
    std::lock_guard guard(FDb.Lock());
    FDb.ExecuteScript(KReleaseSchema);
}

// The row comparison goes part by part as numbers: 2.10.0 is above 2.9.7 because 10 is greater
// than 9, where a text comparison would say the opposite. The given version itself is not
// included. Callers rely on the descending order to find the newest release at the front.
std::vector<TReleaseRecord> TReleaseStore::NewerThan(int major, int minor, int build)
{
    std::lock_guard guard(FDb.Lock());
    const std::string sql = std::string("SELECT ") + KColumns +
                            " FROM releases WHERE (major, minor, build) > (?1, ?2, ?3)"
                            " ORDER BY major DESC, minor DESC, build DESC";
    TSqliteStatement query(FDb, sql.c_str());
    query.Bind(1, int64_t(major)).Bind(2, int64_t(minor)).Bind(3, int64_t(build));
    std::vector<TReleaseRecord> found;
    while (query.Step())
        found.push_back(ReadRow(query));
    return found;
}

// The schema does not make package_file unique; when several releases name the same file, one of
// them is returned.
std::optional<TReleaseRecord> TReleaseStore::ByPackage(const QString& packageFile)
{
    const TSqliteSnapshot snapshot(FDb);
    const std::string sql = std::string("SELECT ") + KColumns + " FROM releases WHERE package_file = ?1";
    TSqliteStatement query(FDb, sql.c_str());
    query.Bind(1, packageFile);
    if (!query.Step())
        return std::nullopt;
    return ReadRow(query);
}

} // namespace PlvService
