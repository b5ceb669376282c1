/*
 * Saves a download to a file, either straight into a QSaveFile while the data arrives or from
 * memory once it is complete. In the immediate mode CreateDownloadSink opens the file and
 * SaveResult commits it; in other modes SaveResult opens, writes and commits in one go. Both ways
 * open the file through OpenTarget, which may move FSavePath to a free name.
 */
#include "Karvex/Http/TFileDownloader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

TFileDownloader::TFileDownloader(const QString& url) : TDownloader(url) {}

TFileDownloader::~TFileDownloader()
{
    NotifyFreeing();
    // The transport goes before the sink, since CreateDownloadSink gave out a plain pointer to an
    // object that FSink owns.
    ReleaseTransport();
    DiscardDownloadSink();
}

QString TFileDownloader::NextFreeName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    // Only the last suffix is split off: "a.tar.gz" is tried as "a.tar(1).gz", then "a.tar(2).gz".
    const QString base = info.completeBaseName().trimmed();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1/%2(%3)%4").arg(folder, base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool TFileDownloader::OpenTarget(QSaveFile& file, QString& error)
{
    if (FSavePath.isEmpty()) {
        error = QStringLiteral("No file to save the download to");
        return false;
    }
    // One level, as the folder of a chosen file normally exists already.
    QDir().mkdir(QFileInfo(FSavePath).absolutePath());
    file.setFileName(FSavePath);
    if (file.open(QIODevice::WriteOnly))
        return true;
    error = QStringLiteral("Cannot write %1: %2").arg(FSavePath, file.errorString());
    // Renaming answers a failed open, not an existing file: a file that can be opened for writing
    // is replaced on commit.
    if (!FAutoRename)
        return false;
    // The old file stays; the download goes beside it under a new name.
    const QString renamed = NextFreeName(FSavePath);
    file.setFileName(renamed);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot write %1: %2").arg(renamed, file.errorString());
        return false;
    }
    // FSavePath follows the rename, so later error messages name the file really written.
    FSavePath = renamed;
    error.clear();
    return true;
}

QIODevice* TFileDownloader::CreateDownloadSink(QString& error)
{
    // Null with error untouched means that no sink is wanted; after a failed open, null comes with
    // a message.
    if (FDownloaderSaveType != TDownloaderSaveType::dmImmediatelySave)
        return nullptr;
    FSink = std::make_unique<QSaveFile>();
    if (!OpenTarget(*FSink, error)) {
        FSink.reset();
        return nullptr;
    }
    return FSink.get();
}

void TFileDownloader::DiscardDownloadSink()
{
    if (FSink) {
        // Without a commit the QSaveFile leaves the file at the target path as it was.
        FSink->cancelWriting();
        FSink.reset();
    }
}

bool TFileDownloader::SaveResult(QString& error)
{
    if (FDownloaderSaveType == TDownloaderSaveType::dmImmediatelySave) {
        if (!FSink)
            return false;
        const bool committed = FSink->commit();
        // The error text must be read before the sink is destroyed below.
        if (!committed)
            error = QStringLiteral("Cannot write %1: %2").arg(FSavePath, FSink->errorString());
        FSink.reset();
        return committed;
    }
    QSaveFile file;
    if (!OpenTarget(file, error))
        return false;
    const QByteArray& data = DownloadData();
    // A short write skips the commit, so the target never receives partial data.
    if (file.write(data) != data.size() || !file.commit()) {
        error = QStringLiteral("Cannot write %1: %2").arg(FSavePath, file.errorString());
        return false;
    }
    return true;
}
