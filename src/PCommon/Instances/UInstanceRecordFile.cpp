/*
 * Keeps the shared record of running instances in one XML file that several processes read and
 * change. Load and Update each take an flock on a separate lock file first, then go through Read
 * and Write, which do no locking themselves and rely on their caller holding it. The lock has its
 * own file because committing a save replaces the record file, and a lock on the replaced file
 * would exclude nobody.
 */
#include "PCommon/Instances/UInstanceRecordFile.h"

#include "Karvex/Logger.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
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
                // Cleared so the destructor does not close the same descriptor twice.
                FHandle = -1;
                return;
            }
            QThread::msleep(5);
        }
        FLocked = true;
    }
    ~TLock()
    {
        // Closing the descriptor also drops the flock, so no explicit unlock is needed.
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
    // False means the lock was not obtained; a missing record still loads as an empty one with
    // true.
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
    // Runs under the lock. A nested Load or Update would open the lock file anew, wait out the
    // time-out and fail.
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

bool TInstanceRecordFile::Write(const TInstanceRecord& record) const
{
    QSaveFile file(RecordPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(record.ToXml());
    // A failed write above makes commit return false and leaves the old record in place.
    return file.commit();
}
