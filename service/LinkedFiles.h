#pragma once
// Archives behind download links, written to files in a folder of the
// service's data and sent from there: a link costs disk for its life, not
// memory, however many are asked for. An archive of a state that never
// changes (a library at one version) is written once and shared by every
// link to it, so repeated downloads cost no more disk than one. Each file
// goes when the last link to it expires; links do not outlive the service,
// so a start empties the folder.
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
    // The same for an archive that `content` names for good (letters,
    // digits, '-' only): while a link to it lives, a further one shares its
    // file and `write` is not called.
    QString Keep(const QString& content, const std::function<void(TZipWriter& zip)>& write);
    // Ends the links to the archives whose content names start with
    // `prefix` and removes their files (a fetch already begun reads on).
    void Drop(const QString& prefix);
    // The file behind a live key, open for reading; nothing otherwise. An
    // open file stays readable to its end when its link expires meanwhile.
    std::shared_ptr<QFile> Open(const QString& key);

private:
    using TClock = std::chrono::steady_clock;
    struct TLink {
        QString Content;
        TClock::time_point Expires;
    };
    QString PathOf(const QString& content) const;
    // Writes the archive to the file; raises when it cannot.
    static void Write(const QString& path, const std::function<void(TZipWriter& zip)>& write);
    // A new link to the content's file, which lives at least as long. Under FLock.
    QString AddLink(const QString& content, const QString& key);
    void SweepUntilStopped();

    QString FFolder;
    std::chrono::milliseconds FLife;
    std::mutex FLock;
    std::condition_variable FChanged;
    QHash<QString, TLink> FLinks;                   // link key -> its archive
    QHash<QString, TClock::time_point> FFileExpires; // content -> when its last link expires
    bool FStopping = false;
    std::thread FSweeper;
};

} // namespace PlvService
