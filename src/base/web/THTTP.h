#pragma once
// One call of the web service. The call adds "Token" (when somebody is logged
// in) and "clientversion" to the query, sends its parameters as query pairs
// (Get) or multipart form fields (Post), shows the busy indicator, and hands
// the parsed reply or a failure to the handlers on the main thread. Then it
// frees itself.
//
//   auto* call = new THTTP(owner, NoticeURL.AllNotices, NoHeaderParams);
//   call->SetOnSuccess([](const TJsonReply& reply) { ... });
//   call->SetOnFail([](const QString& message) { ... });
//   call->Get();   // do not touch call afterwards
//
// Failures: the service's non-zero "code" with its "message"; -2 when the
// reply is no JSON object with an integer "code" (the parser's message); -1
// when no usable reply came (refused address, network, time-out, HTTP status
// other than 2xx, a connection lost while the request went out), with the
// current language's text; -3 when the service answered 408, or closed the
// connection on a request still going out and still answers (it gave up on
// a request that came too slowly: a working but slow link), with a text that
// says so; -4 when the reply does not carry the signature of the secret the
// program signs with (the service refused the request's signature, or
// another secret signed the reply). When the owner dies
// first, the call is cancelled and nothing is reported.
#include "base/web/HttpTypes.h"
#include "base/web/THeaderParam.h"
#include "base/web/TJsonReply.h"
#include "base/web/TServiceCall.h"

#include <functional>

class THttpRequest;

class THTTP : public TServiceCall {
public:
    using TOnSuccess = std::function<void(const TJsonReply& reply)>;
    using TOnFail = std::function<void(const QString& message)>;
    using TOnErrorCode = std::function<void(const QString& message, int code)>;

    static constexpr int RequestFailedCode = -1;
    static constexpr int ReplyParseFailedCode = -2;
    static constexpr int RequestTooSlowCode = -3;
    static constexpr int SignatureRefusedCode = -4;

    // owner may be nullptr (the call then lives until its reply).
    THTTP(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params = NoHeaderParams);

    void SetOnSuccess(TOnSuccess handler) { FOnSucces = std::move(handler); }
    void SetOnFail(TOnFail handler) { FOnFail = std::move(handler); }
    void SetOnErrorCode(TOnErrorCode handler) { FOnErrorCode = std::move(handler); }
    // Percent of the fields sent so far, for a large upload.
    void SetOnUploadProgress(std::function<void(int percent)> handler) { FOnUploadProgress = std::move(handler); }
    TSignatureMode SignatureMode() const { return FSignatureMode; }
    void SetSignatureMode(TSignatureMode mode) { FSignatureMode = mode; }
    bool ShowIndicator() const { return FShowIndicator; }
    void SetShowIndicator(bool value) { FShowIndicator = value; }

    // Each starts the call once; afterwards the object belongs to itself.
    void Get();
    void Post();

protected:
    // Freed by itself only.
    ~THTTP() override;

private:
    void Execute(THttpMethod method);
    bool BuildRequest(THttpMethod method, QString& error);
    void HandleReply(const QString& text);
    void HandleFailure(THttpError error, int status, const QString& detail);
    void SignatureRefused();
    void ReportTooSlow();
    void AskWhetherServiceAnswers();
    // False when the call is gone (disposed by a handler's side effect).
    bool ReportFailure(const QString& message, int code);
    void CancelTransfer() override;
    void ShowBusy();
    void HideBusy();
    // Forgets the running request, and the request's word of its end.
    void DropRequest();
    void WatchRequest(THttpRequest* request);

    // The running request; it frees itself when it ends or is cancelled
    // (the network group cancels every request at logout and when the
    // program ends) and then tells this call, which goes with it.
    THttpRequest* FRequest = nullptr;
    TOnSuccess FOnSucces;
    TOnFail FOnFail;
    QString FURL;
    THeaderParams FParams;
    bool FUseFormHeaderParams = true;
    TOnErrorCode FOnErrorCode;
    std::function<void(int percent)> FOnUploadProgress;
    TSignatureMode FSignatureMode = TSignatureMode::smNone;
    bool FShowIndicator = true;
    bool FStarted = false;
    bool FBusyShown = false;
};
