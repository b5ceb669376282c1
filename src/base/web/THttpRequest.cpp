/*
 * Runs one text request, from the address check and signature through the transport to the judged
 * reply. Execute starts it and HandleResponse ends it; an error before the transport runs is
 * reported from a timer instead. The error text, and after a reply its status and headers, are
 * stored before the handlers run, so that these can read them from the request. A cancelled
 * request calls no success or failure handler.
 */
#include "base/web/THttpRequest.h"

#include "base/core/Error.h"
#include "base/web/HttpUtils.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TClientRequest.h"
#include "base/web/UrlMask.h"
#include "base/core/Logger.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Both time-outs become one error. Of the HTTP failures only 404 has its own value; a 500, say,
// becomes hEUnKnown.
THttpError ErrorOf(const Net::TNetResponse& response)
{
    switch (response.Error) {
    case Net::TNetError::ConnectTimeout:
    case Net::TNetError::TransferTimeout:
        return THttpError::hEConnectionTimeout;
    case Net::TNetError::HttpStatus:
        return response.Status == 404 ? THttpError::hEIdException : THttpError::hEUnKnown;
    case Net::TNetError::Network:
        return THttpError::hENetwork;
    case Net::TNetError::CutWhileSending:
        return THttpError::hECutWhileSending;
    default:
        return THttpError::hEUnKnown;
    }
}

// Handlers are not meant to raise; one that does must not unwind through the
// event loop.
template <typename Fn>
void CallHandler(const Fn& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("HttpRequest handler error: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        TLogger::GetInstance()->Error(QStringLiteral("HttpRequest handler error"));
    }
}

} // namespace

THttpRequest::THttpRequest(const QString& url) : TBaseRequest(url)
{
    // A text reply is a list or a record, never a file: a server that sends
    // hundreds of megabytes or one byte now and then is stopped.
    SetDeadlineMs(MaxReplyMs);
    SetMaxReplyBytes(MaxReplyTextBytes);
}

THttpRequest::~THttpRequest()
{
    NotifyFreeing();
    ReleaseTransport();
}

void THttpRequest::Execute()
{
    SetWorking(true);
    QString error = CheckAddress();
    if (error.isEmpty()) {
        try {
            // Signing comes before BuildTransport, which hands over the address and form fields as
            // they are at that moment; a later signature would not be sent.
            if (FSignatureMode != TSignatureMode::smNone)
                Sign();
            BuildTransport();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    if (!error.isEmpty()) {
        // Reported from the event loop, like every outcome of a request.
        const std::weak_ptr<const void> life = LifeToken();
        // The request may be deleted before the timer fires; the token has then expired, and the
        // lambda must not touch this.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, life, error] {
            if (life.expired())
                return;
            ReleaseTransport();
            ReportFailure(THttpError::hEUnKnown, error);
            Finish();
        });
        return;
    }
    FRequest->Run(FMethod, [this](const Net::TNetResponse& response) { HandleResponse(response); });
}

// Signs the set that the method sends: the query parameters for GET, the form fields for POST.
// With HmHeader it throws, which Execute turns into a failure.
void THttpRequest::Sign()
{
    const TSignature signature;
    switch (FMethod) {
    case THttpMethod::HmGET:
        SignParameters(Parameter(), signature);
        break;
    case THttpMethod::HmPOST:
        SignParameters(FormHeader(), signature);
        break;
    case THttpMethod::HmHeader:
        throw EPlainError(QStringLiteral("UnKnown Error."));
    }
}

void THttpRequest::BuildTransport()
{
    // Write mode is chosen only when somebody wants the upload progress.
    const TServiceWorkMode mode = FUploadProgress ? TServiceWorkMode::wmWrite : TServiceWorkMode::wmRead;
    FRequest = std::make_unique<TClientRequest>(mode, FSignatureMode, nullptr);
    if (FUploadProgress)
        FRequest->SetReceiveDataCallBack(FUploadProgress);
    FRequest->MakeRequest(RequestUrl(), Header(), FormHeader());
    FRequest->SetTimeouts(ConnectTimeoutMs(), TransferTimeoutMs());
    FRequest->SetLimits(DeadlineMs(), MaxReplyBytes());
    // The check in Execute saw only the first address, so each redirect target must pass
    // IsAllowedRequestURL too, unless plain HTTP is allowed.
    if (!AllowPlainHttp())
        FRequest->SetRedirectFilter([](const QUrl& target) { return IsAllowedRequestURL(target); });
}

void THttpRequest::ReleaseTransport()
{
    FRequest.reset();
}

void THttpRequest::AbortTransport()
{
    if (FRequest)
        FRequest->Cancel();
    // Emptying the handlers also lets go of whatever they captured.
    FOnLoadSuccess = nullptr;
    FOnLoadFailed = nullptr;
    FUploadProgress = nullptr;
    FSuccessProc = nullptr;
    FFailProc = nullptr;
}

void THttpRequest::HandleResponse(const Net::TNetResponse& response)
{
    FStatusCode = response.Status;
    FResponseHeader = TClientRequest::ToParamHeaders(response.Headers);
    QString error = response.ErrorText;
    QString text;
    if (response.Ok() && FMethod != THttpMethod::HmHeader)
        text = response.BodyText();
    if (response.Ok() && FSignatureMode == TSignatureMode::smSignParameterAndContent) {
        try {
            // Either form holds the shared secret; the update offer's own
            // check then insists on the canonical one.
            const TSignature signature;
            // Unverified means that both forms failed. An exception sets only the error, so the
            // request still fails, but not as a refused signature.
            FReplyUnverified = !signature.IsValidSignature(text) && !signature.IsValidCanonicalSignature(text);
            if (FReplyUnverified)
                error = QStringLiteral("UnKnown Error. (reply signature)");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    // The transport is released from inside its own report; it copes with that.
    ReleaseTransport();
    // A good HTTP reply can still fail here: a 200 with a wrong signature is reported as
    // hEUnKnown, while ErrorOf judges the transport's own failures.
    if (!response.Ok() || !error.isEmpty())
        ReportFailure(response.Ok() ? THttpError::hEUnKnown : ErrorOf(response), error);
    else
        ReportSuccess(text);
    // Finish comes last, and nothing of the request is used after it.
    Finish();
}

void THttpRequest::ReportSuccess(const QString& text)
{
    SetWorking(false);
    if (IsCancel())
        return;
    // Copies, because a handler may cancel the request, and AbortTransport would then empty the
    // member whose function is still running.
    const TOnLoadSuccess onLoadSuccess = FOnLoadSuccess;
    const TOnLoadSuccess successProc = FSuccessProc;
    if (onLoadSuccess)
        CallHandler([&] { onLoadSuccess(text); });
    // The first handler may have cancelled the request, so this is asked again before the second.
    if (successProc && !IsCancel())
        CallHandler([&] { successProc(text); });
}

void THttpRequest::ReportFailure(THttpError error, const QString& detail)
{
    SetWorking(false);
    // Stored and logged before the cancel check, so the failure of a cancelled request still
    // reaches the log though no handler hears of it.
    FErrorText = detail;
    TLogger::GetInstance()->Error(QStringLiteral("HttpRequest error. URL = %1 info = %2").arg(MaskUrlSecrets(URL()), detail));
    if (IsCancel())
        return;
    const TOnLoadFailed onLoadFailed = FOnLoadFailed;
    const TOnLoadFailed failProc = FFailProc;
    if (onLoadFailed)
        CallHandler([&] { onLoadFailed(error); });
    if (failProc && !IsCancel())
        CallHandler([&] { failProc(error); });
}
