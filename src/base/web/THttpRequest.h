#pragma once
// A web request whose reply is a text: GET, POST (multipart form fields) or
// HEAD, optionally signed. Success hands over the body text, failure a
// THttpError; both run on the main thread and never after a cancel.
// Non-2xx replies, time-outs, network, TLS and signature errors are failures
// and are logged once (with secrets masked in the address).
#include "base/web/TBaseRequest.h"

#include <QByteArray>

#include <functional>
#include <memory>

class TClientRequest;
namespace Net {
struct TNetResponse;
}

class THttpRequest : public TBaseRequest {
public:
    using TOnLoadSuccess = std::function<void(const QString& webSource)>;
    using TOnLoadFailed = std::function<void(THttpError error)>;

    static constexpr int MaxReplyMs = 2 * 60 * 1000;
    static constexpr qint64 MaxReplyTextBytes = 64ll * 1024 * 1024;

    explicit THttpRequest(const QString& url = QString());
    ~THttpRequest() override;

    THttpMethod Method() const { return FMethod; }
    void SetMethod(THttpMethod method) { FMethod = method; }
    TSignatureMode SignatureMode() const { return FSignatureMode; }
    void SetSignatureMode(TSignatureMode mode) { FSignatureMode = mode; }

    void SetOnLoadSuccess(TOnLoadSuccess handler) { FOnLoadSuccess = std::move(handler); }
    void SetOnLoadFailed(TOnLoadFailed handler) { FOnLoadFailed = std::move(handler); }
    void SetSuccessProc(TOnLoadSuccess proc) { FSuccessProc = std::move(proc); }
    void SetFailProc(TOnLoadFailed proc) { FFailProc = std::move(proc); }
    // Percent of the form sent so far (a large upload); set before the start.
    void SetUploadProgress(std::function<void(int percent)> handler) { FUploadProgress = std::move(handler); }

    // What the reply brought; valid in the handlers.
    const TParamHeaders& ResponseHeader() const { return FResponseHeader; }
    int StatusCode() const { return FStatusCode; }
    // English detail of a failure (for logs, never user-facing alone).
    QString ErrorText() const { return FErrorText; }
    // The failure was a reply that arrived but whose signature did not hold:
    // the connection worked, so callers tell the user something other than
    // a network error.
    bool ReplyUnverified() const { return FReplyUnverified; }

protected:
    void Execute() override;
    void BuildTransport() override;
    void ReleaseTransport() override;
    void AbortTransport() override;

private:
    void Sign();
    void HandleResponse(const Net::TNetResponse& response);
    void ReportSuccess(const QString& text);
    void ReportFailure(THttpError error, const QString& detail);

    std::unique_ptr<TClientRequest> FRequest;
    THttpMethod FMethod = THttpMethod::HmGET;
    TOnLoadFailed FOnLoadFailed;
    TOnLoadSuccess FOnLoadSuccess;
    TOnLoadSuccess FSuccessProc;
    TOnLoadFailed FFailProc;
    TSignatureMode FSignatureMode = TSignatureMode::smNone;
    TParamHeaders FResponseHeader;
    int FStatusCode = 0;
    QString FErrorText;
    bool FReplyUnverified = false;
    std::function<void(int percent)> FUploadProgress;
};
