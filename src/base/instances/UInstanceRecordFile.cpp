#include "base/instances/UInstanceRecordFile.h"

#include "base/core/Logger.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TInstanceRecordFile::TLock {
public:
    explicit TLock(const QString& path)
    {
        FHandle = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FHandle < 0)
            return;
        // Instances hold the lock only for a read or a write, so a short poll
        // is enough; a lock still held after the time-out is given up on.
        QDeadlineTimer deadline(LockTimeoutMs);
        while (::flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(FHandle);
                FHandle = -1;
                return;
            }
            QThread::msleep(5);
        }
        FLocked = true;
    }
    ~TLock()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    bool Locked() const { return FLocked; }

private:
    int FHandle = -1;
    bool FLocked = false;
};

TInstanceRecordFile::TInstanceRecordFile(const QString& folder) : FFolder(folder)
{
    // Only the user may see which files are open and reach the sockets.
    QDir().mkpath(FFolder);
    QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TInstanceRecordFile::RecordPath() const
{
    return FFolder + QStringLiteral("/instances.xml");
}

bool TInstanceRecordFile::Load(TInstanceRecord& record) const
{
    TLock lock(FFolder + QStringLiteral("/instances.lock"));
    record = lock.Locked() ? Read() : TInstanceRecord();
    return lock.Locked();
}

bool TInstanceRecordFile::Update(const std::function<void(TInstanceRecord&)>& change) const
{
    TLock lock(FFolder + QStringLiteral("/instances.lock"));
    if (!lock.Locked()) {
        TLogger::GetInstance()->Warn(QStringLiteral("The record of running instances is locked; change skipped."));
        return false;
    }
    TInstanceRecord record = Read();
    change(record);
    return Write(record);
}

TInstanceRecord TInstanceRecordFile::Read() const
{
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxRecordBytes)
        return {};
    return TInstanceRecord::FromXml(file.read(MaxRecordBytes));
}

// Written beside and renamed over the record, so that a reader or a crash
// never sees half a record. Not synced to disk: the runtime folder does not
// outlive the session, and a sync per change would cost every start dearly.
bool TInstanceRecordFile::Write(const TInstanceRecord& record) const
{
    const QString target = RecordPath();
    const QString temporary = target + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = record.ToXml();
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (!written || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
