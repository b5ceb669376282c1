/*
 * Adds up the sizes of the folder's files, listed oldest first, and deletes from the front of that
 * list once the sum passes the bound.
 */
#include "FolderBound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PlvService {

void TFolderBound::Trim(const QString& folder, qint64 maxBytes)
{
    QDir().mkpath(folder);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    if (total <= maxBytes)
        return;
    for (const QFileInfo& file : files) {
        if (total <= maxBytes / 2)
            break;
        // A file that cannot be deleted keeps counting, so newer ones go instead.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}

} // namespace PlvService
