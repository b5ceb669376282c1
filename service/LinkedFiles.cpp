/*
 * Hands out expiring keys to zip files kept on disk within a byte budget. Keep writes an archive
 * through a recipe and registers its link, Open finds the file by key or has it written again, and
 * a sweeper thread ends what has expired. FLock guards the maps and counts but is released while a
 * recipe runs, so the state is looked at again after each write. FBytes counts finished files plus
 * writes in progress, FFileBytes the finished files alone; eviction cannot free the difference.
 */
#include "LinkedFiles.h"

#include "ServiceReply.h"

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace PlvService {

namespace {

QString NewLinkKey()
{
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
}

} // namespace

TLinkedFiles::TSlot::TSlot(TSlot&& other) noexcept : FFiles(std::exchange(other.FFiles, nullptr)), FAccount(other.FAccount) {}

TLinkedFiles::TSlot& TLinkedFiles::TSlot::operator=(TSlot&& other) noexcept
{
    if (this != &other) {
        // The slot held until now moves into a local, whose destructor gives it back at the end of
        // this block.
        TSlot gone(std::move(*this));
        FFiles = std::exchange(other.FFiles, nullptr);
        FAccount = other.FAccount;
    }
    return *this;
}

// Takes FLock itself, so a held slot must not end on a thread that already has the lock, nor after
// the TLinkedFiles it points to is gone.
TLinkedFiles::TSlot::~TSlot()
{
    if (!FFiles)
        return;
    const std::lock_guard<std::mutex> hold(FFiles->FLock);
    FFiles->GiveSlot(FAccount);
}

TLinkedFiles::TLinkedFiles(QString folder, std::chrono::milliseconds life, qint64 maxBytes, int maxSlots)
    : FFolder(std::move(folder)), FLife(life), FMaxBytes(maxBytes), FMaxSlots(maxSlots)
{
    if (!QDir().mkpath(FFolder))
        throw std::runtime_error("cannot create the folder of download links " + FFolder.toStdString());
    QDir left(FFolder);
    for (const QString& name : left.entryList(QDir::Files | QDir::Hidden))
        left.remove(name);
    // Started last, since the sweeper uses the lock, the maps and the condition from its first
    // moment.
    FSweeper = std::thread([this] { SweepUntilStopped(); });
}

TLinkedFiles::~TLinkedFiles()
{
    {
        // Set under the lock, so that the sweeper cannot test the flag, miss the notification and
        // then wait on.
        const std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    FSweeper.join();
    for (auto it = FArchives.begin(); it != FArchives.end(); ++it)
        RemoveFile(it.key(), *it);
}

QString TLinkedFiles::PathOf(const QString& content) const
{
    return FFolder + QLatin1Char('/') + content + QStringLiteral(".zip");
}

// With a limit of 100, FBytes 90 and FFileBytes 60, writes in progress hold 30. A request for 20
// passes the check, as 30 + 20 is within 100, but 90 + 20 is not, so the oldest file goes; if it
// had 25, FBytes falls to 65 and ends at 85.
void TLinkedFiles::TakeRoom(qint64 bytes)
{
    // Nothing goes for an archive that would not fit all the same.
    if (FBytes - FFileBytes + bytes > FMaxBytes)
        throw EServiceRefusal(TReplyCode::ServiceBusy,
                              QStringLiteral("The service is busy preparing other downloads. Please try again in a minute."));
    // The check above guarantees an end: once no file is left, FBytes holds only the writes in
    // progress, which fit together with the new bytes. So each pass finds a file to remove.
    while (FBytes + bytes > FMaxBytes) {
        auto oldest = FArchives.end();
        for (auto it = FArchives.begin(); it != FArchives.end(); ++it)
            if (it->Bytes > 0 && (oldest == FArchives.end() || it->Used < oldest->Used))
                oldest = it;
        RemoveFile(oldest.key(), *oldest);
    }
    FBytes += bytes;
}

// An archive larger than the whole room is counted to its end without being
// written, so that the refusal can say how large it is; it never takes room
// from the others.
qint64 TLinkedFiles::Write(const QString& path, const TRecipe& write)
{
    QFile file(path);
    qint64 taken = 0;
    qint64 size = 0;
    try {
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw std::runtime_error("cannot create a download file: " + file.errorString().toStdString());
        TZipWriter zip([&](const char* data, size_t length) {
            size += qint64(length);
            // GiveBack sets taken to zero, so from here on further chunks are only counted and
            // giving back again changes nothing.
            if (size > FMaxBytes)
                return GiveBack(taken);
            {
                const std::lock_guard<std::mutex> hold(FLock);
                TakeRoom(qint64(length));
            }
            // Counted before the write, so that the catch block also returns the room of a chunk
            // that fails to reach the file; a chunk refused by TakeRoom is not yet in taken.
            taken += qint64(length);
            if (file.write(data, qint64(length)) != qint64(length))
                throw std::runtime_error("cannot write a download file: " + file.errorString().toStdString());
        });
        write(zip);
        zip.Finish();
        if (size > FMaxBytes)
            throw TooLarge(size);
        if (!file.flush())
            throw std::runtime_error("cannot write a download file: " + file.errorString().toStdString());
        file.close();
    } catch (...) {
        file.remove();
        GiveBack(taken);
        throw;
    }
    return taken;
}

void TLinkedFiles::GiveBack(qint64& taken)
{
    const std::lock_guard<std::mutex> hold(FLock);
    FBytes -= taken;
    taken = 0;
}

EServiceRefusal TLinkedFiles::TooLarge(qint64 bytes) const
{
    const auto megabytes = [](qint64 count) { return QString::number(double(count) / (1024 * 1024), 'f', 1); };
    return EServiceRefusal(TReplyCode::TooLargeForRoom,
                           QStringLiteral("This download is too large for this service: it takes %1 MB, more than the %2 MB the "
                                          "service has room for. Trying again will not help.")
                               .arg(megabytes(bytes), megabytes(FMaxBytes)));
}

// The bytes are in FBytes already, counted as they were written. Adopting them adds to FFileBytes
// alone, which makes the file one that eviction may remove; dropping the part takes them out of
// FBytes.
void TLinkedFiles::Adopt(const QString& content, const QString& part, qint64 bytes)
{
    TArchive& archive = FArchives[content];
    if (archive.Bytes == 0 && QFile::rename(part, PathOf(content))) {
        archive.Bytes = bytes;
        archive.Used = TClock::now();
        FFileBytes += bytes;
        return;
    }
    QFile::remove(part);
    FBytes -= bytes;
}

std::shared_ptr<QFile> TLinkedFiles::OpenFile(const QString& content) const
{
    auto file = std::make_shared<QFile>(PathOf(content));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

// The random suffix keeps two calls writing the same content apart, and the shared folder lets
// Adopt finish with a plain rename.
QString TLinkedFiles::PartPath(const QString& content) const
{
    return PathOf(content + QLatin1Char('-') + NewLinkKey());
}

QString TLinkedFiles::AddLink(const QString& content, const QString& key, const TRecipe& write)
{
    const TClock::time_point now = TClock::now();
    const TClock::time_point expires = now + FLife;
    FLinks.insert(key, TLink{content, expires});
    auto found = FArchives.find(content);
    if (found == FArchives.end())
        found = FArchives.insert(content, TArchive{write, expires, now, 0});
    found->Expires = std::max(found->Expires, expires);
    return key;
}

// The entry and its recipe stay. Bytes at 0 marks the file as gone and keeps a second call from
// subtracting its size twice.
void TLinkedFiles::RemoveFile(const QString& content, TArchive& archive)
{
    if (archive.Bytes == 0)
        return;
    QFile::remove(PathOf(content));
    FBytes -= archive.Bytes;
    FFileBytes -= archive.Bytes;
    archive.Bytes = 0;
}

TLinkedFiles::TSlot TLinkedFiles::TakeSlot(qint64 account)
{
    const std::lock_guard<std::mutex> hold(FLock);
    if (FSlots >= FMaxSlots)
        throw EServiceRefusal(TReplyCode::ServiceBusy,
                              QStringLiteral("The service is busy preparing other downloads. Please try again in a few minutes."));
    int& own = FSlotsOf[account];
    // A sixteenth rounds down: 100 slots allow 6 per account, and 8 slots would allow 0, hence the
    // floor of 1. A refusal needs at least one held slot, so the entry made by the lookup is not
    // left at zero.
    if (own >= std::max(1, FMaxSlots / 16))
        throw EServiceRefusal(TReplyCode::ServiceBusy,
                              QStringLiteral("This account has too many downloads waiting to be fetched. Please try again in a few minutes."));
    ++own;
    ++FSlots;
    std::cerr << "single download links: " << FSlots << " of " << FMaxSlots << " held" << std::endl;
    return TSlot(this, account);
}

void TLinkedFiles::GiveSlot(qint64 account)
{
    --FSlots;
    if (--FSlotsOf[account] <= 0)
        FSlotsOf.remove(account);
}

QString TLinkedFiles::Keep(TSlot slot, const TRecipe& write)
{
    if (!slot.IsHeld())
        throw std::logic_error("a single download link without a slot");
    // A content of its own, named as its link is; the archive holds the slot from here.
    const QString key = NewLinkKey();
    Keep(key, key, write, slot.FAccount);
    slot.FFiles = nullptr;
    return key;
}

QString TLinkedFiles::Keep(const QString& content, const TRecipe& write)
{
    return Keep(content, NewLinkKey(), write);
}

QString TLinkedFiles::Keep(const QString& content, const QString& key, const TRecipe& write, qint64 slotOf)
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        if (FArchives.contains(content))
            return AddLink(content, key, write);
    }
    // Written before its first link, so a refusal leaves nothing behind.
    const QString part = PartPath(content);
    const qint64 bytes = Write(part, write);
    {
        // Two calls may both find the content absent and write it. The later one then adds its
        // link to the existing entry, and Adopt discards its copy.
        const std::lock_guard<std::mutex> hold(FLock);
        AddLink(content, key, write);
        FArchives[content].SlotOf = slotOf;
        Adopt(content, part, bytes);
    }
    // Wakes the sweeper to work out its next wake-up. The shared path above skips this, because a
    // longer life only makes the sweeper wake early.
    FChanged.notify_all();
    return key;
}

void TLinkedFiles::Drop(const QString& prefix)
{
    const std::lock_guard<std::mutex> hold(FLock);
    FLinks.removeIf([&](const auto& link) { return link.value().Content.startsWith(prefix); });
    for (auto it = FArchives.begin(); it != FArchives.end();)
        it = it.key().startsWith(prefix) ? Erase(it) : std::next(it);
}

QHash<QString, TLinkedFiles::TArchive>::iterator TLinkedFiles::Erase(QHash<QString, TArchive>::iterator archive)
{
    RemoveFile(archive.key(), *archive);
    if (archive->SlotOf >= 0)
        GiveSlot(archive->SlotOf);
    return FArchives.erase(archive);
}

// A file is opened under the lock, so that room for another archive cannot
// take it first; once open it reads to its end whatever happens to it.
std::shared_ptr<QFile> TLinkedFiles::Open(const QString& key)
{
    QString content;
    TRecipe recipe;
    {
        const std::lock_guard<std::mutex> hold(FLock);
        const auto link = FLinks.constFind(key);
        // A link can stay in FLinks past its expiry until the next sweep, so the time is checked
        // here too.
        if (link == FLinks.cend() || link->Expires <= TClock::now())
            return nullptr;
        content = link->Content;
        const auto archive = FArchives.find(content);
        if (archive == FArchives.end())
            return nullptr;
        archive->Used = TClock::now();
        if (archive->Bytes > 0)
            return OpenFile(content);
        // Copied out because the entry may be erased once the lock is released.
        recipe = archive->Recipe;
    }
    return WriteAgain(content, recipe);
}

// Must be called without FLock, which Write takes for each chunk. If another fetch has put its
// copy in place meanwhile, that one is opened.
std::shared_ptr<QFile> TLinkedFiles::WriteAgain(const QString& content, const TRecipe& recipe)
{
    const QString part = PartPath(content);
    qint64 bytes = 0;
    try {
        bytes = Write(part, recipe);
    } catch (const EServiceRefusal&) {
        throw;
    } catch (const std::exception& error) {
        std::cerr << "the archive of a download link cannot be written again: " << error.what() << std::endl;
        return nullptr;
    }
    const std::lock_guard<std::mutex> hold(FLock);
    if (!FArchives.contains(content)) {
        // Its last link ended meanwhile.
        QFile::remove(part);
        FBytes -= bytes;
        return nullptr;
    }
    Adopt(content, part, bytes);
    return OpenFile(content);
}

// Ends each link once it expires and removes an archive once its last link
// expired, waking at the next expiry (or when a link is added, whose
// expiry may come first).
void TLinkedFiles::SweepUntilStopped()
{
    std::unique_lock<std::mutex> hold(FLock);
    while (!FStopping) {
        const TClock::time_point now = TClock::now();
        TClock::time_point next = TClock::time_point::max();
        FLinks.removeIf([&](const auto& link) { return link.value().Expires <= now; });
        for (auto it = FArchives.begin(); it != FArchives.end();) {
            if (it->Expires <= now) {
                it = Erase(it);
            } else {
                // Only archives set the wake-up time, so a link that ends before its archive's
                // last one stays in FLinks until a later pass.
                next = std::min(next, it->Expires);
                ++it;
            }
        }
        if (next == TClock::time_point::max())
            FChanged.wait(hold);
        else
            FChanged.wait_until(hold, next);
    }
}

} // namespace PlvService
