#pragma once
// The shared record on disk: a file in the user's runtime folder, changed
// only by load, modify and save while holding an exclusive flock on a lock
// file beside it. The kernel drops the lock of a process that dies, so a
// killed instance never leaves the record locked; the record itself is
// replaced through a temporary file and a rename, so it is never half written.
#include "base/instances/UInstanceRecord.h"

#include <QString>

#include <functional>

class TInstanceRecordFile {
public:
    static constexpr int LockTimeoutMs = 2000;
    // Larger texts are not ours; they read as an empty record.
    static constexpr qint64 MaxRecordBytes = 1024 * 1024;

    explicit TInstanceRecordFile(const QString& folder);

    const QString& Folder() const { return FFolder; }
    QString RecordPath() const;

    // Reads under the lock; false (and an empty record) when the lock is not
    // taken in time.
    bool Load(TInstanceRecord& record) const;
    // Load, change and save under one lock, so that no other instance's change
    // falls between; false when the lock is not taken or the save fails.
    bool Update(const std::function<void(TInstanceRecord&)>& change) const;

private:
    class TLock;
    TInstanceRecord Read() const;
    bool Write(const TInstanceRecord& record) const;

    QString FFolder;
};
