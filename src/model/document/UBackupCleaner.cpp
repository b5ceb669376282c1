/*
 * Decides which backup files may be deleted, deletes them, and supplies the age and size tests for
 * offering a clean-up. DeleteBackupFiles puts each existing path through IsOwnBackupFile before
 * touching it.
 */
#include "model/document/UBackupCleaner.h"

#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TBackupCleaner::IsOwnBackupFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    if (!info.fileName().endsWith(TBackupEntry::FileExtension, Qt::CaseInsensitive))
        return false;
    // Compared resolved, so that "a/../b" or a linked backup folder cannot
    // point the deletion elsewhere.
    const QString folder = QFileInfo(GetBackupFolder()).canonicalFilePath();
    // An unresolvable backup folder gives an empty path, which must not count as a match.
    return !folder.isEmpty() && QFileInfo(info.absolutePath()).canonicalFilePath() == folder;
}

QStringList TBackupCleaner::DeleteBackupFiles(const QList<TBackupEntry*>& entries)
{
    QStringList failed;
    for (const TBackupEntry* entry : entries) {
        const QString path = entry->BackupFilename();
        // exists() follows links, so a dangling link needs its own test; it then ends up among the
        // failed paths.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue; // already gone
        if (!IsOwnBackupFile(path)) {
            failed << path;
            continue;
        }
        QFile file(path);
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove())
            failed << path;
    }
    return failed;
}

int TBackupCleaner::WholeDaysBetween(const QDateTime& then, const QDateTime& now)
{
    // Part days are dropped: 47 hours are 169200 seconds, which gives 1.
    const qint64 seconds = then.secsTo(now);
    return seconds <= 0 ? 0 : int(seconds / 86400);
}

bool TBackupCleaner::IsOldGroup(const QList<TBackupEntry*>& group, const QDateTime& now)
{
    // Expects the newest backup first in the group.
    return !group.isEmpty() && WholeDaysBetween(group.first()->BackupTime(), now) >= OldBackupDays;
}

bool TBackupCleaner::IsOverLimit(qint64 bytes, int limitMB)
{
    // Widened before multiplying, since 2048 MB would already overflow an int.
    return bytes >= qint64(limitMB) * 1048576;
}

bool TBackupCleaner::ShouldCheckSize()
{
    return AppOption()->Project()->IsCleanBackupMoreThanSettingSize && QFileInfo(GetBackupFolder()).isDir();
}
