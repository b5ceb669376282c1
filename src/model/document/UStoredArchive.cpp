/*
 * Serves entries out of the archive bytes a document was read from, and uses them to rebuild
 * picture cache files that went missing. Each object joins a process-wide list when constructed
 * and leaves it when destroyed; the static restorer searches that list, while the instance readers
 * go through Zip(), which opens the archive on first use. One mutex guards the list and is held
 * for the whole of a restore, so no archive can finish its destruction while it is being read
 * there.
 */
#include "model/document/UStoredArchive.h"

#include "base/core/Logger.h"
#include "model/components/core/UVellImageCache.h"
#include "model/document/UVellDocument.h"
#include "platform/rtl/TSafeFile.h"

#include <QCryptographicHash>
#include <QList>

#include <mutex>

namespace {

// The archives of the documents alive, newest last: a picture is put back
// from any of them, since its key is the digest of its bytes. Never freed:
// documents kept for undoing a close are freed at exit, after statics made
// later than theirs, and each archive leaves this list as it goes.
std::mutex& LiveLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

QList<TStoredArchive*>& Live()
{
    static auto* live = new QList<TStoredArchive*>;
    return *live;
}

} // namespace

TStoredArchive::TStoredArchive(const QByteArray& image) : FImage(image)
{
    FBuffer.setData(FImage);
    const std::lock_guard<std::mutex> hold(LiveLock());
    // Only an archive that finds the list empty registers the restorer. The callback is static and
    // looks at the list when called, so it stays right while archives come and go.
    if (Live().isEmpty())
        TVellImageCache::SetFileRestorer(&TStoredArchive::RestoreCachedPicture);
    Live() << this;
}

TStoredArchive::~TStoredArchive()
{
    const std::lock_guard<std::mutex> hold(LiveLock());
    Live().removeOne(this);
}

bool TStoredArchive::RestoreCachedPicture(const QString& fileName)
{
    const QString key = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    // The path is rebuilt from the key and compared with the one asked for, so a restore can write
    // nowhere but to the key's own cache path.
    if (!TVellDocument::IsValidImageKey(key) || fileName != TVellDocument::ImageCachePath(key))
        return false;
    const QString entry = TVellDocument::ImageFolder + QLatin1Char('/') + key;
    const std::lock_guard<std::mutex> hold(LiveLock());
    for (qsizetype i = Live().size() - 1; i >= 0; --i) {
        QByteArray bytes;
        if (!Live().at(i)->Read(entry, bytes))
            continue;
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
        // An MD5 digest is 16 bytes, hence 32 hex characters: that much of the key must match, in
        // either case, and whatever follows is not compared. On a mismatch an older archive gets
        // its turn, whereas a failed write below ends the search.
        if (key.left(32).compare(QString::fromLatin1(digest), Qt::CaseInsensitive) != 0)
            continue;
        QString error;
        if (Rtl::WriteFileSafely(fileName, bytes, &error)) {
            TLogger::GetInstance()->Info("Image cache file put back from the project: " + key);
            return true;
        }
        TLogger::GetInstance()->Error("Cannot put back the image cache file " + fileName + ": " + error);
        return false;
    }
    return false;
}

bool TStoredArchive::Read(const QString& name, QByteArray& bytes)
{
    TZipFileEx* zip = Zip();
    const int index = zip ? zip->IndexOf(name) : -1;
    if (index < 0)
        return false;
    try {
        bytes = zip->Read(index);
        return true;
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Warn("The stored entry " + name + " cannot be read: " + QString::fromUtf8(e.what()));
        return false;
    }
}

TZipFileEx* TStoredArchive::Zip()
{
    // One failed opening is remembered, so later requests answer at once instead of trying and
    // logging again.
    if (FUnreadable)
        return nullptr;
    if (!FZip) {
        try {
            FBuffer.open(QIODevice::ReadOnly);
            auto zip = std::make_unique<TZipFileEx>();
            // The zip reads through FBuffer, which is declared before FZip and therefore outlives
            // it. FZip is set only after Open() succeeds, so a throw leaves it null.
            zip->Open(&FBuffer, TZipMode::zmRead);
            FZip = std::move(zip);
        } catch (const std::exception& e) {
            TLogger::GetInstance()->Warn("The stored archive cannot be read: " + QString::fromUtf8(e.what()));
            FUnreadable = true;
            return nullptr;
        }
    }
    return FZip.get();
}

bool TStoredArchive::Holds(const QString& name)
{
    TZipFileEx* zip = Zip();
    return zip && zip->IndexOf(name) >= 0;
}

bool TStoredArchive::ReadRaw(const QString& name, TZipRawEntry& entry)
{
    TZipFileEx* zip = Zip();
    const int index = zip ? zip->IndexOf(name) : -1;
    if (index < 0)
        return false;
    try {
        entry = zip->ReadRaw(index);
        return true;
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Warn("The stored entry " + name + " cannot be read: " + QString::fromUtf8(e.what()));
        return false;
    }
}
