#pragma once
// The clean-up of backups that the user asks for, and the checks around it:
// which projects are offered ticked, and when the backup folder has grown
// past the size the user set. Only backup files of ours that lie directly in
// the backup folder are ever deleted: never a link (nor what it points to),
// never a project file, never anything in a sub-folder.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TBackupEntry;

class TBackupCleaner {
public:
    // A project whose newest backup is this many whole days old is offered
    // ticked for the clean-up.
    static constexpr int OldBackupDays = 30;

    // A regular file (no link) named "*.vbxbak" whose folder is the backup
    // folder itself.
    static bool IsOwnBackupFile(const QString& path);
    // Deletes the entries' backup files (clearing a read-only flag first);
    // files that are not ours are left alone. Returns the paths that could
    // not be deleted, with files that are not ours among them.
    static QStringList DeleteBackupFiles(const QList<TBackupEntry*>& entries);
    // Whole days from then to now (never negative).
    static int WholeDaysBetween(const QDateTime& then, const QDateTime& now);
    static bool IsOldGroup(const QList<TBackupEntry*>& group, const QDateTime& now);
    // The folder has reached the limit (limitMB x 1,048,576 bytes).
    static bool IsOverLimit(qint64 bytes, int limitMB);
    // The size check is wanted: the option is on and the folder exists.
    static bool ShouldCheckSize();
};
