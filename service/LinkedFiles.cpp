#include "LinkedFiles.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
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

TLinkedFiles::TLinkedFiles(QString folder, std::chrono::milliseconds life) : FFolder(std::move(folder)), FLife(life)
{
    if (!QDir().mkpath(FFolder))
        throw std::runtime_error("cannot create the folder of download links " + FFolder.toStdString());
    QDir left(FFolder);
    for (const QString& name : left.entryList(QDir::Files | QDir::Hidden))
        left.remove(name);
    FSweeper = std::thread([this] { SweepUntilStopped(); });
}

TLinkedFiles::~TLinkedFiles()
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    FSweeper.join();
    for (auto it = FFileExpires.cbegin(); it != FFileExpires.cend(); ++it)
        QFile::remove(PathOf(it.key()));
}

QString TLinkedFiles::PathOf(const QString& content) const
{
    return FFolder + QLatin1Char('/') + content + QStringLiteral(".zip");
}

void TLinkedFiles::Write(const QString& path, const std::function<void(TZipWriter& zip)>& write)
{
    QFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw std::runtime_error("cannot create a download file: " + file.errorString().toStdString());
        TZipWriter zip([&file](const char* data, size_t size) {
            if (file.write(data, qint64(size)) != qint64(size))
                throw std::runtime_error("cannot write a download file: " + file.errorString().toStdString());
        });
        write(zip);
        zip.Finish();
        if (!file.flush())
            throw std::runtime_error("cannot write a download file: " + file.errorString().toStdString());
        file.close();
    } catch (...) {
        file.remove();
        throw;
    }
}

QString TLinkedFiles::AddLink(const QString& content, const QString& key)
{
    const TClock::time_point expires = TClock::now() + FLife;
    FLinks.insert(key, TLink{content, expires});
    TClock::time_point& fileExpires = FFileExpires[content];
    fileExpires = std::max(fileExpires, expires);
    return key;
}

QString TLinkedFiles::Keep(const std::function<void(TZipWriter& zip)>& write)
{
    // A content of its own, named as its link is.
    const QString key = NewLinkKey();
    Write(PathOf(key), write);
    {
        const std::lock_guard<std::mutex> hold(FLock);
        AddLink(key, key);
    }
    FChanged.notify_all();
    return key;
}

QString TLinkedFiles::Keep(const QString& content, const std::function<void(TZipWriter& zip)>& write)
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        if (FFileExpires.contains(content))
            return AddLink(content, NewLinkKey());
    }
    // Written under a name of its own: of calls that write the same content
    // at once, the first to finish is kept and the others' copies go.
    const QString part = PathOf(content + QLatin1Char('-') + NewLinkKey());
    Write(part, write);
    QString key;
    {
        const std::lock_guard<std::mutex> hold(FLock);
        if (FFileExpires.contains(content) || !QFile::rename(part, PathOf(content)))
            QFile::remove(part);
        if (!FFileExpires.contains(content) && !QFile::exists(PathOf(content)))
            throw std::runtime_error("cannot keep a download file");
        key = AddLink(content, NewLinkKey());
    }
    FChanged.notify_all();
    return key;
}

void TLinkedFiles::Drop(const QString& prefix)
{
    const std::lock_guard<std::mutex> hold(FLock);
    FLinks.removeIf([&](const auto& link) { return link.value().Content.startsWith(prefix); });
    for (auto it = FFileExpires.begin(); it != FFileExpires.end();) {
        if (it.key().startsWith(prefix)) {
            QFile::remove(PathOf(it.key()));
            it = FFileExpires.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<QFile> TLinkedFiles::Open(const QString& key)
{
    const std::lock_guard<std::mutex> hold(FLock);
    const auto found = FLinks.constFind(key);
    if (found == FLinks.cend() || found->Expires <= TClock::now())
        return nullptr;
    // Opened while the sweeper waits for the lock, so the file is still there.
    auto file = std::make_shared<QFile>(PathOf(found->Content));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

// Ends each link once it expires and removes a file once its last link
// expired, waking at the next expiry (or when a link is added, whose
// expiry may come first).
void TLinkedFiles::SweepUntilStopped()
{
    std::unique_lock<std::mutex> hold(FLock);
    while (!FStopping) {
        const TClock::time_point now = TClock::now();
        TClock::time_point next = TClock::time_point::max();
        FLinks.removeIf([&](const auto& link) { return link.value().Expires <= now; });
        for (auto it = FFileExpires.begin(); it != FFileExpires.end();) {
            if (*it <= now) {
                QFile::remove(PathOf(it.key()));
                it = FFileExpires.erase(it);
            } else {
                next = std::min(next, *it);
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
