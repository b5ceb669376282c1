#pragma once
// The personal cloud's storage: per cloud project a version number, the entry
// index of every version (entry name and MD5 digest) and each entry's bytes
// by digest. Only the index of a version and the blobs it names make a
// state, so a version is committed in one transaction and a push cut
// half-way leaves the previous version whole. Beside each blob the store
// keeps it packed as a zip entry (deflated), so that an archive of a state
// is put together from stored data without compressing anything again.
#include "SqliteDatabase.h"
#include "SyncArchive.h"

#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace PlvService {

// Entry name -> MD5 digest (32 upper-case hex digits).
using TSyncIndex = QMap<QString, QString>;

struct TSyncProject {
    qint64 Row = 0;
    QString CloudID;
    qint64 Account = 0;
    QString LocalID;
    QString Title;
    qint64 Version = 0;
    qint64 PageCount = 0;
    qint64 Updated = 0; // Unix seconds of the latest version
    QString Config;
};

struct TSyncCommit {
    qint64 Account = 0;
    QString LocalID;
    QString Title;
    qint64 BaseVersion = 0; // the version the client's change is based on; 0: none yet
    TSyncIndex NewIndex;
    std::map<QString, std::string> Blobs; // digest -> bytes, new entries only
    // digest -> the blob deflated as the client sent it, checked against
    // its bytes; blobs without one are packed by the commit.
    std::map<QString, TSyncPacked> Packed;
    qint64 PageCount = 0;
    qint64 Now = 0;
    QString Comment; // the uploader's note, kept with the revision
    // Asked inside the commit's transaction, once nothing else can commit:
    // whether the account still has room for the new state. Pushes that
    // come at once each saw the room before any of them was stored.
    std::function<bool()> Fits;
};

// One committed push: its number, when, and the uploader's note. Its state
// is the entry index kept under the same version.
struct TSyncRevision {
    qint64 Version = 0;
    qint64 Time = 0; // Unix seconds
    QString Comment;
};

enum class TSyncCommitOutcome { Ok, Stale, OverQuota };

class TSyncStore {
public:
    explicit TSyncStore(TSqliteDatabase& db);
    void Open();

    std::optional<TSyncProject> FindByLocal(qint64 account, const QString& localId);
    std::optional<TSyncProject> FindByCloud(qint64 account, const QString& cloudId);
    std::vector<TSyncProject> List(qint64 account);
    TSyncIndex IndexAt(qint64 projectRow, qint64 version);
    std::optional<std::string> Blob(qint64 projectRow, const QString& digest);
    bool HasBlob(qint64 projectRow, const QString& digest);
    // Whether every entry of the index has its bytes stored (none is read).
    bool HasBlobs(qint64 projectRow, const TSyncIndex& index);
    // The index's entries in its order, each packed as a zip entry; nothing
    // when a blob is missing. Blobs stored before packed forms were kept are
    // packed here once and kept.
    std::optional<std::vector<TSyncPackedEntry>> PackedEntries(qint64 projectRow, const TSyncIndex& index);
    // The same for the whole state of a version, read in one query.
    std::optional<std::vector<TSyncPackedEntry>> PackedState(qint64 projectRow, qint64 version);
    // What the account's projects cost against its quota (TStorageCost),
    // the project of row `leaving` left out.
    qint64 StoredBytes(qint64 account, qint64 leaving = 0);
    // The size of every file the project stores, by digest.
    std::map<QString, qint64> BlobSizes(qint64 projectRow);

    // Stores the blobs and the new index and raises the version, all or
    // nothing. Stale when the project's version is no longer the base;
    // OverQuota when commit.Fits refuses.
    TSyncCommitOutcome Commit(const TSyncCommit& commit, TSyncProject& project);
    bool Delete(qint64 account, const QString& cloudId);
    bool SetConfig(qint64 account, const QString& cloudId, const QString& config);
    // Newest first.
    std::vector<TSyncRevision> Revisions(qint64 projectRow);
    bool HasRevision(qint64 projectRow, qint64 version);
    // A project of any account, for the owner check of the endpoints that
    // must tell "not yours" from "no such project".
    std::optional<TSyncProject> FindAnyByCloud(const QString& cloudId);

    // Rows of other tables that belong to a project go in the same delete
    // transaction; called inside it with the project's row.
    std::function<void(qint64 projectRow)> DeleteAlsoHook;

    // Tests cut a commit here, after the blobs and before the new index.
    std::function<void()> MidCommitHook;

private:
    std::optional<TSyncProject> FindWhere(const char* sql, qint64 account, const QString& key);
    TSyncProject CreateProject(const TSyncCommit& commit);
    std::optional<TSyncPacked> PackStoredBlob(qint64 projectRow, const QString& digest);

    TSqliteDatabase& FDb;
};

} // namespace PlvService
