/*
 * Runs one TMemoryDownload with the collected headers and the client version, and passes its
 * progress and outcome to the caller's handlers. Completion or failure clears FDownloader, runs
 * the handler through RunHandler and then disposes the call. A null handler is skipped, yet the
 * call is still disposed.
 */
#include "base/web/TMemoryDownloader.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TMemoryDownload.h"

TMemoryDownloader::TMemoryDownloader(Rtl::TFreeNotifier* owner) : TServiceCall(owner) {}

TMemoryDownloader::~TMemoryDownloader()
{
    NotifyFreeing();
}

void TMemoryDownloader::Download(const QString& url, TOnSuccess success, TOnFail fail, TOnProgress progress)
{
    // A call during a running download is dropped and its handlers never run.
    if (FDownloader)
        return;
    FSuccess = std::move(success);
    FFail = std::move(fail);
    FProgress = std::move(progress);
    auto downloader = std::make_unique<TMemoryDownload>(url);
    // Held whole in memory: no archive the program fetches comes near this.
    downloader->SetMaxReplyBytes(MaxBytes);
    downloader->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    for (const TParamPair& header : FHeaders.Pairs())
        downloader->AddHeader(header.Header, header.Value);
    TMemoryDownload* raw = downloader.get();
    downloader->SetOnCompleteProc([this, raw] {
        FDownloader = nullptr;
        if (RunHandler([&] {
                if (FSuccess)
                    FSuccess(raw->MemoryStream());
            }))
            Dispose();
    });
    downloader->SetOnFailedProc([this] {
        FDownloader = nullptr;
        if (RunHandler([&] {
                if (FFail)
                    FFail(QStringLiteral("Download fail"));
            }))
            Dispose();
    });
    downloader->SetOnProgressProc([this](int percent) {
        // Progress does not end the call, so the result is unused and nothing may follow
        // RunHandler, which can delete this object.
        RunHandler([&] {
            if (FProgress)
                FProgress(percent);
        });
    });
    downloader->AddFreeNotifySelf(this);
    WatchTransfer(downloader.get(), [this] { FDownloader = nullptr; });
    FDownloader = downloader.release();
    FDownloader->Start();
}

void TMemoryDownloader::CancelTransfer()
{
    if (TMemoryDownload* downloader = FDownloader) {
        // Cleared first, so nothing run by Cancel sees the old pointer here.
        FDownloader = nullptr;
        downloader->Cancel();
    }
}
