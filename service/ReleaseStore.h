#pragma once
// The program's releases that the service offers as updates. Whoever runs the
// service fills the "releases" table; the service only reads it. A package
// file lies in the data folder's "releases" folder under the name the row
// gives.
#include "SqliteDatabase.h"

#include <QString>

#include <optional>
#include <vector>

namespace PlvService {

struct TReleaseRecord {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    QString Notes;
    int Importance = 1; // 1 .. 5
    bool Automatic = false;
    QString PackageFile; // a plain name inside the releases folder
    QString MD5;         // 32 hex digits of the package
    int64_t Size = 0;
    QString AddTime; // UTC, "yyyy-MM-ddTHH:mm:ssZ"

    QString VersionText() const;
};

class TReleaseStore {
public:
    explicit TReleaseStore(TSqliteDatabase& db);

    void Open();
    // The releases above the version, newest first; empty for a version
    // that is not three numbers.
    std::vector<TReleaseRecord> NewerThan(int major, int minor, int build);
    // The release whose package has that file name.
    std::optional<TReleaseRecord> ByPackage(const QString& packageFile);

private:
    TSqliteDatabase& FDb;
};

} // namespace PlvService
