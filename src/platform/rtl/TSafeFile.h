#pragma once
// The one way a file is replaced. The new content goes to a temporary file
// beside the target; Commit flushes it, forces it to the disk, renames it over
// the target and forces the folder entry to the disk as well. Until the rename
// the old file is untouched, so a failure at any step (a full disk, a crash, a
// power cut) leaves either the old file or the new one, never a mix. The old
// file is never deleted first.
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

class QTemporaryFile;

namespace Rtl {

struct TSafeWriteOptions {
    // The committed file's permissions. Unset: an existing file keeps its
    // own, a new one gets 0666 less the process's umask.
    std::optional<QFileDevice::Permissions> Permissions;
    // Never replace: Commit fails with EEXIST when the target exists (for
    // files that racing processes create once, so that all agree on one).
    bool Exclusive = false;
};

class TSafeFile {
public:
    explicit TSafeFile(const QString& target, const TSafeWriteOptions& options = {});
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;
    // A temporary file not committed is removed.
    ~TSafeFile();

    // Creates the temporary file in the target's folder, which must exist. Refuses a
    // read-only target: a rename would replace it behind its flag's back.
    bool Open();
    // The temporary file, open for reading and writing (a caller may build
    // the content in place and read it back); valid after Open.
    QFile& Device();
    // Writes all of bytes into the file; false (and the temporary file
    // dropped) otherwise.
    bool Write(const QByteArray& bytes);
    // Flushes the temporary file and forces it to the disk, so that it can
    // be checked by name before Commit. Commit does it again (cheap when
    // nothing was written since).
    bool Sync();
    // Puts the content in place. False, with the old file untouched and the
    // temporary file removed, when any step before the rename fails.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

    // The file that is replaced: the target, or what a link there names.
    QString TargetName() const { return FTarget; }
    QString TempFileName() const;
    bool IsCommitted() const { return FCommitted; }
    QString ErrorString() const { return FError; }
    // The errno of the failed step (EIO when the system gave none).
    int SystemError() const { return FSystemError; }

private:
    bool Fail(const QString& what, const QString& path, int systemError);

    QString FTarget;
    TSafeWriteOptions FOptions;
    std::unique_ptr<QTemporaryFile> FTemp;
    bool FCommitted = false;
    QString FError;
    int FSystemError = 0;
};

// Replaces target with bytes through TSafeFile. On failure error (when
// given) receives the reason and the old file is as it was.
bool WriteFileSafely(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                     const TSafeWriteOptions& options = {});

// Forces a folder's entries (a rename or a new name in it) to the disk.
bool SyncFolder(const QString& folder);

} // namespace Rtl
