#pragma once
// The team projects of the service: per project its members, a version
// number, and per version (revision) its author, comment, index and entry
// list (entry name -> digest), with each entry's bytes stored once by digest.
// A commit checks the base version and the page locks and writes the new
// revision inside one transaction, so two members committing at once end
// with one new revision and one refusal, never a mixed state. Page locks
// carry an expiry, renewed whenever their member locks again.
#include "SqliteDatabase.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace PlvService {

using TTeamEntries = QMap<QString, QString>; // entry name -> MD5 digest (hex)

struct TTeamProject {
    qint64 Row = 0;
    QString SyncID;
    QString Title;
    qint64 Owner = 0;
    qint64 Version = 0;
};

struct TTeamRevision {
    qint64 Version = 0;
    qint64 Author = 0;
    QString Comment;
    qint64 Time = 0;
};

struct TTeamLock {
    QString PageID;
    qint64 Account = 0;
    qint64 LockedAt = 0;
    qint64 Expires = 0;
    QString Name;  // the holder's, when listed
    QString Email;
};

struct TTeamCommit {
    qint64 Account = 0;
    QString Comment;
    qint64 BaseVersion = 0;
    std::string IndexText; // of the new version
    TTeamEntries Entries;  // of the new version, "Main.vdk" included
    std::map<QString, std::string> Blobs; // digest -> bytes, those not stored yet
    QStringList TouchedPages; // refused while another member holds one of them
    // Asked inside the transaction, once nothing else can commit: whether
    // the owner still has room for the new state.
    std::function<bool()> Fits;
};

// What a download link of a team reply holds: the raw index of a version,
// or the named entries of a version as an archive ("Main.vdk" being the
// version's index).
struct TTeamFetchLink {
    qint64 Project = 0;
    qint64 Account = 0;
    qint64 Version = 0;
    bool RawIndex = false;
    QStringList Names;
};

enum class TTeamCommitOutcome { Ok, Stale, Locked, OverQuota };
enum class TTeamLockOutcome { Ok, HeldByOther };

class TTeamStore {
public:
    // How long a lock lives after its member's last lock call.
    static constexpr qint64 DefaultLockLifeSeconds = 4 * 3600;
    // How long a prepared download stays available.
    static constexpr qint64 FileLifeSeconds = 24 * 3600;

    explicit TTeamStore(TSqliteDatabase& db);
    virtual ~TTeamStore() = default;
    void Open();

    // Seconds since the epoch; tests move it.
    virtual qint64 Now() const;
    qint64 LockLifeSeconds = DefaultLockLifeSeconds;

    std::optional<TTeamProject> Find(const QString& syncID);
    bool IsMember(qint64 project, qint64 account);
    void AddMember(qint64 project, qint64 account, const QString& role);

    // The first revision (version 1) of a new project, its creator its
    // owner; nothing when commit.Fits refuses.
    std::optional<TTeamProject> Create(const QString& syncID, const QString& title, qint64 owner, const TTeamCommit& commit);
    // Stale when the project is no longer at commit.BaseVersion; Locked
    // (with the page in lockedPage) when another member holds a touched page;
    // OverQuota when commit.Fits refuses.
    TTeamCommitOutcome Commit(qint64 project, const TTeamCommit& commit, qint64& newVersion, QString& lockedPage);

    std::optional<std::string> IndexAt(qint64 project, qint64 version);
    TTeamEntries EntriesAt(qint64 project, qint64 version);
    std::optional<std::string> Blob(qint64 project, const QString& digest);
    std::vector<TTeamRevision> Revisions(qint64 project);
    // What the team projects the account owns cost against its quota
    // (TStorageCost), the project of row `leaving` left out.
    qint64 OwnedBytes(qint64 owner, qint64 leaving = 0);
    // The size of every file the project stores, by digest.
    std::map<QString, qint64> BlobSizes(qint64 project);

    // All pages or none: HeldByOther (with the page in heldPage) when another
    // member holds one. Renews every lock the member holds in the project.
    TTeamLockOutcome Lock(qint64 project, qint64 account, const QStringList& pageIDs, QString& heldPage);
    // Frees the listed locks the member holds; others' locks stay.
    void Free(qint64 project, qint64 account, const QStringList& pageIDs);
    void FreeAll(qint64 project, qint64 account);
    // The locks that have not expired.
    std::vector<TTeamLock> Locks(qint64 project);

    // A download for a member: the returned key (32 hex digits) names it.
    // Only what it holds is kept; it is put together when fetched.
    QString AddFetchLink(const TTeamFetchLink& link);
    // A live link whose account is still a member of its project.
    std::optional<TTeamFetchLink> FetchLink(const QString& key);

private:
    void WriteRevision(qint64 project, qint64 version, const TTeamCommit& commit);
    std::optional<TTeamLock> LiveLock(qint64 project, const QString& pageID);

    TSqliteDatabase& FDb;
};

} // namespace PlvService
