/*
 * Runs a transfer from the address check to the last report. Execute checks the address, builds
 * the transport and its optional sink, and starts it; HandleResponse later takes the reply,
 * releases the transport, lets SaveResult work, reports the outcome and calls Finish. Handlers are
 * copied before they are called, because a handler may cancel the request and so clear the
 * members. After a cancel, no further handler is called.
 */
#include "base/web/TDownloader.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TClientRequest.h"
#include "base/core/Logger.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

// Exceptions from handlers stop here; one that got through would skip the Finish call in
// HandleResponse, and the request would neither leave its group nor free itself.
template <typename Fn>
void CallDownloadHandler(const Fn& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Transfer handler error: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        TLogger::GetInstance()->Error(QStringLiteral("Transfer handler error"));
    }
}

} // namespace

TDownloader::TDownloader(const QString& url) : TBaseRequest(url) {}

TDownloader::~TDownloader()
{
    // Called here while the TDownloader members still exist; the base destructor calls it again,
    // but only after they are gone.
    NotifyFreeing();
    ReleaseTransport();
}

void TDownloader::Execute()
{
    QString error = Address().isEmpty() ? QStringLiteral("No address") : CheckAddress();
    // BeginTransfer is skipped for a refused address, so no transport is built. When it fails
    // itself, it has filled error, and EndTransfer drops the transport it had built.
    if (error.isEmpty() && !BeginTransfer(error))
        EndTransfer();
    if (!error.isEmpty()) {
        const std::weak_ptr<const void> life = LifeToken();
        // Reported on a later turn of the event loop, so no failure handler runs inside Execute. A
        // synchronous Start keeps waiting until this Finish ends its loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, life, error] {
            if (life.expired())
                return;
            DiscardDownloadSink();
            ReportFailure(error);
            Finish();
        });
        return;
    }
    Transfer();
}

bool TDownloader::BeginTransfer(QString& error)
{
    SetWorking(true);
    BuildTransport();
    FDownloadStream.clear();
    QIODevice* sink = CreateDownloadSink(error);
    if (!error.isEmpty())
        return false;
    // Without a sink, the content is taken from the response body in HandleResponse.
    if (sink)
        FRequest->SetSink(sink);
    return true;
}

void TDownloader::Transfer()
{
    RunTransport(THttpMethod::HmGET);
}

void TDownloader::EndTransfer()
{
    ReleaseTransport();
}

bool TDownloader::SaveResult(QString&)
{
    return true;
}

void TDownloader::TransferDone(const Net::TNetResponse&) {}

QIODevice* TDownloader::CreateDownloadSink(QString&)
{
    return nullptr;
}

void TDownloader::BuildTransport()
{
    FRequest = std::make_unique<TClientRequest>(FWorkMode, TSignatureMode::smNone, nullptr);
    // Comes before the setters below, which act on the platform request made here.
    FRequest->MakeRequest(RequestUrl(), Header(), FormHeader());
    FRequest->SetTimeouts(ConnectTimeoutMs(), TransferTimeoutMs());
    FRequest->SetLimits(DeadlineMs(), MaxReplyBytes());
    // The window is the shorter of the transfer time-out and StallMs; a time-out of 0 means none,
    // so StallMs then applies alone. Uploads are left out, since their reply may bring nothing
    // while data is still being sent.
    if (FWorkMode == TServiceWorkMode::wmRead)
        FRequest->SetMinReplyProgress(StallBytes, TransferTimeoutMs() > 0 ? std::min(TransferTimeoutMs(), StallMs) : StallMs);
    // Each redirect target has to pass the same rule as the first address; otherwise an https
    // address could lead on to plain http on another host.
    if (!AllowPlainHttp())
        FRequest->SetRedirectFilter([](const QUrl& target) { return IsAllowedRequestURL(target); });
    FRequest->SetReceiveDataCallBack([this](int percent) { ReportProgress(percent); });
}

void TDownloader::ReleaseTransport()
{
    FRequest.reset();
}

void TDownloader::AbortTransport()
{
    // Handlers go first, so nothing is reported while the transport stops. The sink is discarded
    // last, once the transport has been told to stop writing to it.
    FOnProgress = nullptr;
    FOnFailed = nullptr;
    FOnComplete = nullptr;
    FOnProgressProc = nullptr;
    FOnFailedProc = nullptr;
    FOnCompleteProc = nullptr;
    if (FRequest)
        FRequest->Cancel();
    DiscardDownloadSink();
}

void TDownloader::RunTransport(THttpMethod method)
{
    FRequest->Run(method, [this](const Net::TNetResponse& response) { HandleResponse(response); });
}

void TDownloader::HandleResponse(const Net::TNetResponse& response)
{
    FStatusCode = response.Status;
    TransferDone(response);
    if (response.Ok())
        FDownloadStream = response.Body;
    EndTransfer();
    QString error = response.ErrorText;
    // A false result without a reason gets a general text. A reason set by SaveResult counts as
    // failure even when it returns true, because the next test looks at the text.
    if (response.Ok() && !IsCancel() && !SaveResult(error) && error.isEmpty())
        error = QStringLiteral("Cannot save the download");
    if (!response.Ok() || !error.isEmpty()) {
        DiscardDownloadSink();
        ReportFailure(error);
    } else if (!IsCancel() && IsWorking()) {
        ReportComplete();
    }
    // Last step, as Finish may delete the request.
    Finish();
}

void TDownloader::ReportProgress(int percent)
{
    if (IsCancel() || (!FOnProgress && !FOnProgressProc))
        return;
    const TProgressEvent onProgress = FOnProgress;
    const TDownloadProgress onProgressProc = FOnProgressProc;
    if (onProgress)
        CallDownloadHandler([&] { onProgress(*this, percent); });
    // Asked again because the first handler may have cancelled the request.
    if (onProgressProc && !IsCancel())
        CallDownloadHandler([&] { onProgressProc(percent); });
}

void TDownloader::ReportComplete()
{
    // Cleared before the handlers run, so they already see the request as no longer working.
    SetWorking(false);
    const TCompleteEvent onComplete = FOnComplete;
    const TProc onCompleteProc = FOnCompleteProc;
    if (onComplete)
        CallDownloadHandler([&] { onComplete(*this); });
    if (onCompleteProc && !IsCancel())
        CallDownloadHandler([&] { onCompleteProc(); });
}

void TDownloader::ReportFailure(const QString& detail)
{
    SetWorking(false);
    // Stored even for a cancelled request, although no handler is called for it.
    FErrorText = detail;
    if (IsCancel())
        return;
    const TFailedEvent onFailed = FOnFailed;
    const TProc onFailedProc = FOnFailedProc;
    if (onFailed)
        CallDownloadHandler([&] { onFailed(*this); });
    if (onFailedProc && !IsCancel())
        CallDownloadHandler([&] { onFailedProc(); });
}
