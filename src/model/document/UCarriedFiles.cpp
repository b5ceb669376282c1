/*
 * Holds the set of carried files in one map guarded by a mutex, and reads their bytes on request.
 * Lookups hand out copies, so a caller reads through its own record with the lock already
 * released. Both storing and looking up run paths through QDir::cleanPath, which makes "a//b" and
 * "a/b" the same key.
 */
#include "model/document/UCarriedFiles.h"

#include "base/core/Crc32.h"
#include "base/core/Error.h"
#include "model/document/UFileRangeDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace {

QMutex GLock;
QHash<QString, TCarriedFile> GFiles;

} // namespace

void SetCarriedFiles(const QHash<QString, TCarriedFile>& files)
{
    // Built before the lock is taken, so other threads wait only for the move.
    QHash<QString, TCarriedFile> cleaned;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        cleaned.insert(QDir::cleanPath(it.key()), it.value());
    QMutexLocker lock(&GLock);
    GFiles = std::move(cleaned);
}

void ClearCarriedFiles()
{
    QMutexLocker lock(&GLock);
    GFiles.clear();
}

std::optional<TCarriedFile> CarriedFileAt(const QString& path)
{
    // Tested before cleaning, so an empty path is never looked up.
    if (path.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&GLock);
    const auto found = GFiles.constFind(QDir::cleanPath(path));
    if (found == GFiles.cend())
        return std::nullopt;
    return *found;
}

QStringList CarriedFilesIn(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    QStringList paths;
    {
        QMutexLocker lock(&GLock);
        // Compares the parent path, so files in deeper subfolders are left out; the hash has no
        // order, hence the sort below.
        for (auto it = GFiles.cbegin(); it != GFiles.cend(); ++it)
            if (QFileInfo(it.key()).path() == cleaned)
                paths << it.key();
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

QByteArray ReadCarriedFile(const TCarriedFile& file)
{
    TFileRangeDevice range(file.Container, file.Offset, file.Size);
    if (!range.open(QIODevice::ReadOnly))
        throw EKarvexError(range.errorString());
    const QByteArray bytes = range.read(file.Size);
    if (bytes.size() != file.Size)
        throw EKarvexError(QStringLiteral("A carried file ends early in %1.").arg(file.Container));
    if (Crc32(0, bytes.constData(), size_t(bytes.size())) != file.Crc)
        throw EKarvexError(QStringLiteral("A carried file in %1 is damaged (CRC error).").arg(file.Container));
    return bytes;
}
