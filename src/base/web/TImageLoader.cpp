/*
 * Downloads an address into memory, decodes the bytes as a QImage and passes the caller the image
 * or an error text. FLoader is set only while the download runs, and both outcomes clear it before
 * a handler is called. The call then disposes itself, unless RunHandler reports that this has
 * already happened.
 */
#include "base/web/TImageLoader.h"

#include "base/web/HttpHooks.h"
#include "base/web/TMemoryDownload.h"

TImageLoader::TImageLoader(Rtl::TFreeNotifier* owner) : TServiceCall(owner) {}

TImageLoader::~TImageLoader()
{
    NotifyFreeing();
}

void TImageLoader::Load(const QString& url, TOnSuccess success, TOnFail fail)
{
    if (FLoader)
        return;
    FOnSuccess = std::move(success);
    FOnFail = std::move(fail);
    auto loader = std::make_unique<TMemoryDownload>(url);
    loader->SetAutoRelease(true);
    loader->SetAllowPlainHttp(true);
    TMemoryDownload* raw = loader.get();
    loader->SetOnCompleteProc([this, raw] {
        // An owner that dies inside the handler then finds no download to cancel; raw still
        // reaches the data.
        FLoader = nullptr;
        if (!FOnSuccess) {
            Dispose();
            return;
        }
        const QImage image = QImage::fromData(raw->MemoryStream());
        // A completed download of something else, such as an HTML page, counts as a failure.
        if (image.isNull()) {
            Failed();
            return;
        }
        if (RunHandler([&] { FOnSuccess(image); }))
            Dispose();
    });
    loader->SetOnFailedProc([this] {
        FLoader = nullptr;
        Failed();
    });
    loader->AddFreeNotifySelf(this);
    WatchTransfer(loader.get(), [this] { FLoader = nullptr; });
    FLoader = loader.release();
    FLoader->Start();
}

void TImageLoader::Failed()
{
    const QString text = TextOf(TVellMessageID::msgImportDesignDownloadImageError, "Failed to download image.");
    if (RunHandler([&] {
            if (FOnFail)
                FOnFail(text);
            else
                ShowToast(text);
        }))
        Dispose();
}

void TImageLoader::CancelTransfer()
{
    if (TMemoryDownload* loader = FLoader) {
        FLoader = nullptr;
        loader->Cancel();
    }
}
