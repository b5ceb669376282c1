#pragma once
// The user libraries' storage: per library its owner, version, the index of
// every version, the files of its current state (each by the SHA-256 of its
// bytes, kept once in the data folder's "libraries" folder under that name),
// the accounts it is shared with and, for public libraries, who added them.
// A version is committed in one transaction after the files it names were
// written, so an upload cut anywhere leaves the previous version whole.
#include "LibraryIndex.h"
#include "SqliteDatabase.h"

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace PlvService {

struct TLibRecord {
    qint64 Row = 0;
    QString CloudID;
    qint64 Owner = 0;
    QString Name;        // URL-encoded, as the index holds it
    QString Description; // URL-encoded
    qint64 Version = 0;
    qint64 ThumbVersion = 0; // the version that last changed the library's picture
    bool IsPublic = false;
    bool Removed = false;
    QString PreviewURL;
};

// One file of a library's current state; Component is empty for the
// library's own files (its picture, the pictures its components share).
struct TLibFile {
    QString Component;
    QString Path;
    QString Blob;
    qint64 Size = 0;
};

// What an account may do with a library: Gone when it could see it once and
// the library was removed or the share withdrawn since.
enum class TLibAccess { None, Owner, Reader, Gone };

struct TLibAccount {
    qint64 ID = 0;
    QString Email;
    QString Name;
};

enum class TLibCommitOutcome { Ok, Stale, OverQuota };

// A library's current version with its index and its files.
struct TLibCurrent {
    TLibRecord Library;
    QByteArray Index;
    std::vector<TLibFile> Files;
};

class TLibraryStore {
public:
    TLibraryStore(TSqliteDatabase& db, QString folder);
    void Open();

    std::optional<TLibRecord> Find(const QString& cloudId);
    TLibAccess AccessOf(const TLibRecord& library, qint64 account);
    // The libraries an account sees: its own, those shared with it and the
    // public ones it added.
    std::vector<TLibRecord> List(qint64 account);
    std::vector<TLibRecord> PublicLibs();

    QByteArray IndexAt(qint64 row, qint64 version);
    // Read in one snapshot, so that a commit between the reads cannot mix
    // the index of one version with the files of the next.
    std::optional<TLibCurrent> CurrentState(const QString& cloudId);
    std::vector<TLibFile> Files(qint64 row);
    std::optional<std::string> BlobBytes(const QString& blob);
    // Writes each file's bytes under their digest (once), with one flush
    // to the disk for all of them: every new file is written under a
    // temporary name, the file system is flushed once, then the files take
    // their names and the folder is flushed once. A crash at any point leaves a
    // digest's file whole or absent, never short. Raises on failure, with
    // the temporary files removed.
    struct TBlobInput {
        QString Component;
        QString Path;
        const std::string* Bytes = nullptr;
    };
    std::vector<TLibFile> StoreBlobs(const std::vector<TBlobInput>& inputs);
    // What the account's libraries cost against its quota: every file of
    // each library's current state at its full size.
    qint64 StoredBytes(qint64 account);

    // The quota is checked inside the transaction, with the new files
    // counted: uploads that come at once each saw the room before any of
    // them was stored. A change that takes no more than the owner held
    // goes through. Nothing when the new library does not fit.
    std::optional<TLibRecord> Create(qint64 owner, const TLibraryIndex& index, const std::vector<TLibFile>& files, qint64 quota);
    // Stale when the library is no longer at version base; OverQuota as above.
    TLibCommitOutcome Commit(qint64 row, qint64 base, const TLibraryIndex& merged, const std::vector<TLibFile>& files,
                             bool pictureChanged, TLibRecord& stored, qint64 quota);
    // Marks the library removed and removes the files only it named (a
    // file an upload is about to name stays).
    void Remove(qint64 row);

    std::optional<TLibAccount> AccountByEmail(const QString& email);
    std::optional<TLibAccount> AccountById(qint64 id);
    void Share(qint64 row, qint64 account);
    bool Unshare(qint64 row, qint64 account);
    std::vector<TLibAccount> SharedUsers(qint64 row);
    void SetPublicAdded(qint64 row, qint64 account, bool added);
    bool IsPublicAdded(qint64 row, qint64 account);

    // Tests cut a commit here, after the file rows and before the new index.
    std::function<void()> MidCommitHook;

private:
    // The files of removed libraries and deleted components go at start.
    void RemoveUnnamedFiles();
    void WriteFiles(qint64 row, const std::vector<TLibFile>& files);
    bool StillFits(qint64 owner, qint64 before, qint64 quota);
    void WriteVersion(qint64 row, qint64 version, const TLibraryIndex& index);
    std::vector<TLibRecord> Select(const char* sql, qint64 account);
    // The files an upload stored or found stored are claimed until its
    // commit (or its failure) ends, so that a removal never takes a file
    // an upload is about to name.
    void ReleaseBlobs(const std::vector<TLibFile>& files);

    TSqliteDatabase& FDb;
    QString FFolder;
    std::mutex FClaimLock;
    QHash<QString, int> FClaimedBlobs; // blob -> uploads that will name it
};

} // namespace PlvService
