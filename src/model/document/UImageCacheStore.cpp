/*
 * Stores picture bytes under a name derived from their hash, so the same content with the same
 * suffix lands in one file. Keep works out the key, asks the document class for the path, and
 * writes only if no matching file is there. KeepFile reads a file from disk and passes its bytes
 * to Keep.
 */
#include "model/document/UImageCacheStore.h"

#include "base/core/FileUtils.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellDocument.h"
#include "platform/rtl/TSafeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// The reason told to the user, in the current language; the writer's own
// text (English, with the path and the system's words) goes to the log.
QString KeepFailureCause(int systemError)
{
    // Handled before the general classification, so that a folder standing at the target path gets
    // its own message.
    if (systemError == EISDIR)
        return MessageText(TVellMessageID::msgImageKeepCauseFolderInTheWay);
    switch (GetLastErrorType(systemError)) {
    case TLastErrorType::ertPermissionError:
        return MessageText(TVellMessageID::msgImageKeepCausePermission);
    case TLastErrorType::ertNotEnoughDiskSpace:
        return MessageText(TVellMessageID::msgImageKeepCauseDiskFull);
    default:
        return MessageText(TVellMessageID::msgImageKeepCauseOther);
    }
}

} // namespace

QString TImageCacheStore::PictureKey(const QByteArray& bytes, const QString& suffix)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) +
           QLatin1Char('.') + suffix;
}

QString TImageCacheStore::Keep(const QByteArray& bytes, const QString& suffix, QString* error, bool* created)
{
    // Set at once, so that every early return leaves it false.
    if (created)
        *created = false;
    const QString key = PictureKey(bytes, suffix);
    const QString path = TVellDocument::ImageCachePath(key);
    if (path.isEmpty()) {
        if (error)
            *error = MessageFormat(TVellMessageID::msgImageKeepNameRefused, {key});
        return {};
    }
    // The same content is already kept: that file is the picture.
    const bool existed = QFileInfo(path).isFile();
    // Only the size is compared, as the name already carries the hash. A kept file of 500 bytes
    // for an 800-byte picture is written again, and created stays false because the file existed.
    if (existed && QFileInfo(path).size() == bytes.size())
        return path;
    Rtl::TSafeFile file(path);
    // Each step runs only if the one before succeeded, so a failed write is never committed.
    if (file.Open() && file.Write(bytes) && file.Commit()) {
        if (created)
            *created = !existed;
        return path;
    }
    TLogger::GetInstance()->Error(QStringLiteral("Picture not kept: ") + file.ErrorString());
    if (error)
        *error = KeepFailureCause(file.SystemError());
    return {};
}

QString TImageCacheStore::KeepFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TLogger::GetInstance()->Error(QStringLiteral("Picture not kept: cannot read ") + fileName);
        return {};
    }
    return Keep(file.readAll(), QFileInfo(fileName).suffix());
}
