/*
 * Runs one file download for a caller and reports the path that was really written. Download gives
 * its handlers to a self-releasing downloader and keeps only a plain pointer to it, which is
 * cleared before the success or failure handler runs. After that handler the call disposes of
 * itself, unless the handler has already ended it.
 */
#include "base/web/TFileDownload.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TFileDownloader.h"

TFileDownload::TFileDownload(Rtl::TFreeNotifier* owner) : TServiceCall(owner) {}

TFileDownload::~TFileDownload()
{
    NotifyFreeing();
}

void TFileDownload::Download(const QString& url, const QString& fileName, TOnSuccess success, TOnFail fail,
                             TOnProgress progress)
{
    // A second call while a download runs is ignored, and its handlers are dropped.
    if (FFileDownload)
        return;
    FOnSuccess = std::move(success);
    FOnFail = std::move(fail);
    FOnProgress = std::move(progress);
    FFileName = fileName;
    auto downloader = std::make_unique<TFileDownloader>(url);
    downloader->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    downloader->SetDownloaderSaveType(TDownloaderSaveType::dmMemoryCache);
    downloader->SetAutoRename(true);
    downloader->SetAutoRelease(true);
    downloader->SetSavePath(fileName);
    TFileDownloader* raw = downloader.get();
    downloader->SetOnCompleteProc([this, raw] {
        // The name written: a renamed one when the old file could not be replaced.
        const QString saved = raw->SavePath();
        // Cleared first, so that a cancel from inside the handler finds no transfer to stop.
        FFileDownload = nullptr;
        if (RunHandler([&] {
                if (FOnSuccess)
                    FOnSuccess(saved);
            }))
            Dispose();
    });
    downloader->SetOnFailedProc([this] {
        FFileDownload = nullptr;
        if (RunHandler([&] {
                if (FOnFail)
                    FOnFail(TextOf(TVellMessageID::msgRequestFileDownloadError, "File download failed"));
            }))
            Dispose();
    });
    downloader->SetOnProgressProc([this](int percent) {
        RunHandler([&] {
            if (FOnProgress)
                FOnProgress(percent);
        });
    });
    downloader->AddFreeNotifySelf(this);
    WatchTransfer(downloader.get(), [this] { FFileDownload = nullptr; });
    // From here the downloader owns itself; Start comes last, when the pointer and all handlers
    // are in place.
    FFileDownload = downloader.release();
    FFileDownload->Start();
}

void TFileDownload::CancelTransfer()
{
    if (TFileDownloader* downloader = FFileDownload) {
        FFileDownload = nullptr;
        downloader->Cancel();
    }
}
