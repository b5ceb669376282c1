#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Rtl {

namespace {

// A link is followed, so that the file it names is replaced, not the link.
QString ResolveTarget(const QString& target)
{
    const QFileInfo info(target);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// The umask without changing it (umask() itself would, for a moment, for
// every thread of the process).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

int ErrnoOr(int fallback)
{
    return errno ? errno : fallback;
}

} // namespace

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

TSafeFile::TSafeFile(const QString& target, const TSafeWriteOptions& options)
    : FTarget(ResolveTarget(target)), FOptions(options)
{
}

TSafeFile::~TSafeFile()
{
    Cancel();
}

bool TSafeFile::Fail(const QString& what, const QString& path, int systemError)
{
    FSystemError = systemError ? systemError : EIO;
    FError = what + QStringLiteral(": ") + path + QStringLiteral(" (") +
             QString::fromLocal8Bit(std::strerror(FSystemError)) + QLatin1Char(')');
    Cancel();
    return false;
}

bool TSafeFile::Open()
{
    Cancel();
    FCommitted = false;
    FError.clear();
    FSystemError = 0;
    const QFileInfo target(FTarget);
    // Renaming over a file needs only a writable folder; the file's own
    // read-only flag would be bypassed silently.
    if (target.isDir())
        return Fail(QStringLiteral("A folder has the file's name"), FTarget, EISDIR);
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return Fail(QStringLiteral("The file is read-only"), FTarget, EACCES);
    FTemp = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                             QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!FTemp->open())
        return Fail(QStringLiteral("Cannot create a temporary file"), target.absolutePath(), ErrnoOr(EIO));
    return true;
}

bool TSafeFile::Write(const QByteArray& bytes)
{
    if (!FTemp)
        return Fail(QStringLiteral("Nothing to write"), FTarget, EBADF);
    errno = 0;
    // Into the file itself, not the device's buffer: the bytes can then be
    // read back through any descriptor before the commit forces them out.
    if (FTemp->write(bytes) != bytes.size() || !FTemp->flush())
        return Fail(QStringLiteral("Cannot write"), FTemp->fileName(), ErrnoOr(EIO));
    return true;
}

QFile& TSafeFile::Device()
{
    Q_ASSERT(FTemp);
    return *FTemp;
}

QString TSafeFile::TempFileName() const
{
    return FTemp ? FTemp->fileName() : QString();
}

bool TSafeFile::Sync()
{
    if (!FTemp)
        return Fail(QStringLiteral("Nothing to write"), FTarget, EBADF);
    errno = 0;
    if (FTemp->error() != QFileDevice::NoError || !FTemp->flush())
        return Fail(QStringLiteral("Cannot write"), FTemp->fileName(), ErrnoOr(EIO));
    if (::fsync(FTemp->handle()) != 0)
        return Fail(QStringLiteral("Cannot flush"), FTemp->fileName(), ErrnoOr(EIO));
    return true;
}

bool TSafeFile::Commit()
{
    if (!Sync())
        return false;
    // The temporary file is private; the committed one gets what was asked,
    // or what the old file had.
    struct stat old {};
    bool permissionsSet = true;
    if (FOptions.Permissions)
        permissionsSet = FTemp->setPermissions(*FOptions.Permissions);
    else if (::stat(QFile::encodeName(FTarget).constData(), &old) == 0)
        permissionsSet = ::fchmod(FTemp->handle(), old.st_mode & 07777) == 0;
    else
        permissionsSet = ::fchmod(FTemp->handle(), 0666 & ~CurrentUmask()) == 0;
    if (!permissionsSet)
        return Fail(QStringLiteral("Cannot set the permissions of"), FTemp->fileName(), ErrnoOr(EPERM));
    const QByteArray from = QFile::encodeName(FTemp->fileName());
    const QByteArray to = QFile::encodeName(FTarget);
    FTemp->close();
    if (FOptions.Exclusive) {
        // link never replaces: EEXIST when someone else was first.
        if (::link(from.constData(), to.constData()) != 0)
            return Fail(QStringLiteral("Cannot create"), FTarget, ErrnoOr(EIO));
        ::unlink(from.constData());
    } else if (std::rename(from.constData(), to.constData()) != 0) {
        return Fail(QStringLiteral("Cannot replace"), FTarget, ErrnoOr(EIO));
    }
    FTemp->setAutoRemove(false);
    FTemp.reset();
    FCommitted = true;
    // The new name must reach the disk too, or a crash could bring back the
    // old file (or none) although the save reported success.
    if (!SyncFolder(QFileInfo(FTarget).absolutePath())) {
        FSystemError = ErrnoOr(EIO);
        FError = QStringLiteral("Cannot flush the folder of ") + FTarget;
        return false;
    }
    return true;
}

void TSafeFile::Cancel()
{
    if (!FTemp)
        return;
    FTemp->close();
    FTemp->remove();
    FTemp.reset();
}

bool WriteFileSafely(const QString& target, const QByteArray& bytes, QString* error, const TSafeWriteOptions& options)
{
    TSafeFile file(target, options);
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (!written && error)
        *error = file.ErrorString().isEmpty() ? QStringLiteral("Cannot write ") + target : file.ErrorString();
    return written;
}

} // namespace Rtl
