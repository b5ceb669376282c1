#include "LinkedFiles.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace PlvService {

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
    for (auto it = FExpires.cbegin(); it != FExpires.cend(); ++it)
        QFile::remove(PathOf(it.key()));
}

QString TLinkedFiles::PathOf(const QString& key) const
{
    return FFolder + QLatin1Char('/') + key + QStringLiteral(".zip");
}

QString TLinkedFiles::Keep(const std::function<void(TZipWriter& zip)>& write)
{
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QString key = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    QFile file(PathOf(key));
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
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FExpires.insert(key, TClock::now() + FLife);
    }
    FChanged.notify_all();
    return key;
}

std::shared_ptr<QFile> TLinkedFiles::Open(const QString& key)
{
    const std::lock_guard<std::mutex> hold(FLock);
    const auto found = FExpires.constFind(key);
    if (found == FExpires.cend() || *found <= TClock::now())
        return nullptr;
    // Opened while the sweeper waits for the lock, so the file is still there.
    auto file = std::make_shared<QFile>(PathOf(key));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

// Removes each file once its link expires, waking at the next expiry (or
// when a link is added, whose expiry may come first).
void TLinkedFiles::SweepUntilStopped()
{
    std::unique_lock<std::mutex> hold(FLock);
    while (!FStopping) {
        const TClock::time_point now = TClock::now();
        TClock::time_point next = TClock::time_point::max();
        for (auto it = FExpires.begin(); it != FExpires.end();) {
            if (*it <= now) {
                QFile::remove(PathOf(it.key()));
                it = FExpires.erase(it);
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
