/*
 * Puts a download into a file by way of a temporary file, in one of two modes. With
 * dmImmediatelySave the sink takes the body as it arrives and SaveResult only commits it; with
 * dmMemoryCache no file is opened until SaveResult, which writes the collected body and commits.
 * Both modes open the file through OpenTarget, which may switch FSavePath to a free name.
 */
#include "base/web/TFileDownloader.h"

#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFileInfo>

TFileDownloader::TFileDownloader(const QString& url) : TDownloader(url) {}

TFileDownloader::~TFileDownloader()
{
    NotifyFreeing();
    // The transport goes before the sink, as it may still hold the sink's device.
    ReleaseTransport();
    DiscardDownloadSink();
}

QString TFileDownloader::NextFreeName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    // For "/docs/a.tar.gz" the base is "a.tar" and the suffix ".gz", so the first try is
    // "/docs/a.tar(1).gz".
    const QString base = info.completeBaseName().trimmed();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1/%2(%3)%4").arg(folder, base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::unique_ptr<Rtl::TSafeFile> TFileDownloader::OpenTarget(QString& error)
{
    if (FSavePath.isEmpty()) {
        error = QStringLiteral("No file to save the download to");
        return nullptr;
    }
    // One level, as the folder of a chosen file normally exists already.
    QDir().mkdir(QFileInfo(FSavePath).absolutePath());
    auto file = std::make_unique<Rtl::TSafeFile>(FSavePath);
    if (file->Open())
        return file;
    error = QStringLiteral("Cannot write %1: %2").arg(FSavePath, file->ErrorString());
    if (!FAutoRename)
        return nullptr;
    // The old file stays; the download goes beside it under a new name.
    const QString renamed = NextFreeName(FSavePath);
    file = std::make_unique<Rtl::TSafeFile>(renamed);
    if (!file->Open()) {
        error = QStringLiteral("Cannot write %1: %2").arg(renamed, file->ErrorString());
        return nullptr;
    }
    // SavePath now gives the renamed file, and the error of the first try no longer counts.
    FSavePath = renamed;
    error.clear();
    return file;
}

QIODevice* TFileDownloader::CreateDownloadSink(QString& error)
{
    // Null without an error text is no failure: the body is then collected in memory.
    if (FDownloaderSaveType != TDownloaderSaveType::dmImmediatelySave)
        return nullptr;
    FSink = OpenTarget(error);
    return FSink ? &FSink->Device() : nullptr;
}

void TFileDownloader::DiscardDownloadSink()
{
    if (FSink) {
        FSink->Cancel();
        FSink.reset();
    }
}

bool TFileDownloader::SaveResult(QString& error)
{
    std::unique_ptr<Rtl::TSafeFile> file;
    if (FDownloaderSaveType == TDownloaderSaveType::dmImmediatelySave) {
        // The body is already in the temporary file: only the commit is left.
        file = std::move(FSink);
        if (!file)
            return false;
    } else {
        file = OpenTarget(error);
        if (!file)
            return false;
        file->Write(DownloadData());
    }
    // A failed write shows only in ErrorString, so it is asked before Commit: an incomplete file
    // must not replace the target.
    if (file->ErrorString().isEmpty() && file->Commit())
        return true;
    error = QStringLiteral("Cannot write %1: %2").arg(FSavePath, file->ErrorString());
    return false;
}
