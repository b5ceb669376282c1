#pragma once
// Archives behind download links, written to files in a folder of the
// service's data and sent from there: a link costs disk for its life, not
// memory, however many are asked for. Each file goes when its link expires;
// links do not outlive the service, so a start empties the folder.
#include "ZipWriter.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace PlvService {

class TLinkedFiles {
public:
    TLinkedFiles(QString folder, std::chrono::milliseconds life);
    ~TLinkedFiles();
    TLinkedFiles(const TLinkedFiles&) = delete;
    TLinkedFiles& operator=(const TLinkedFiles&) = delete;

    // Writes an archive with `write`, entry by entry, and returns the key of
    // its link (32 hex digits). Raises when the file cannot be written.
    QString Keep(const std::function<void(TZipWriter& zip)>& write);
    // The file behind a live key, open for reading; nothing otherwise. An
    // open file stays readable to its end when its link expires meanwhile.
    std::shared_ptr<QFile> Open(const QString& key);

private:
    using TClock = std::chrono::steady_clock;
    QString PathOf(const QString& key) const;
    void SweepUntilStopped();

    QString FFolder;
    std::chrono::milliseconds FLife;
    std::mutex FLock;
    std::condition_variable FChanged;
    QHash<QString, TClock::time_point> FExpires;
    bool FStopping = false;
    std::thread FSweeper;
};

} // namespace PlvService
