#include "base/web/THTTP.h"

#include "base/core/Error.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequest.h"

#include <QUrl>

#include <climits>

namespace {

constexpr int RequestTimeoutStatus = 408;

} // namespace

THTTP::THTTP(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params)
    : TServiceCall(owner), FURL(url), FParams(params)
{
}

THTTP::~THTTP()
{
    DropRequest();
    NotifyFreeing(); // cancels a running request tied to this call
}

void THTTP::DropRequest()
{
    UnwatchTransfer();
    FRequest = nullptr;
}

void THTTP::WatchRequest(THttpRequest* request)
{
    WatchTransfer(request, [this] {
        FRequest = nullptr;
        HideBusy();
    });
}

void THTTP::Get()
{
    FUseFormHeaderParams = false;
    Execute(THttpMethod::HmGET);
}

void THTTP::Post()
{
    Execute(THttpMethod::HmPOST);
}

void THTTP::Execute(THttpMethod method)
{
    if (FStarted)
        return;
    FStarted = true;
    QString error;
    if (!BuildRequest(method, error)) {
        Later([this, error] {
            if (ReportFailure(error, RequestFailedCode))
                Dispose();
        });
        return;
    }
    ShowBusy();
    FRequest->Start();
}

bool THTTP::BuildRequest(THttpMethod method, QString& error)
{
    auto request = std::make_unique<THttpRequest>();
    request->SetSignatureMode(FSignatureMode);
    request->SetMethod(method);
    // The address may already hold pairs; a pair of the same name given again
    // replaces it rather than being sent twice.
    request->SetURL(FURL);
    for (const THeaderParam& param : FParams) {
        if (param.Key.isEmpty())
            continue;
        if (FUseFormHeaderParams)
            request->AddFormHeader(param.Key, param.ValueText(), param.HeaderType);
        else
            request->AddParameter(param.Key, param.ValueText());
    }
    const QString token = UserToken();
    if (!token.isEmpty())
        request->AddParameter(QStringLiteral("Token"), token);
    request->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    if (!IsAllowedRequestURL(request->RequestUrl(), &error))
        return false;

    if (FOnUploadProgress)
        request->SetUploadProgress([this](int percent) {
            if (FOnUploadProgress)
                FOnUploadProgress(percent);
        });
    THttpRequest* raw = request.get();
    request->SetSuccessProc([this](const QString& text) { HandleReply(text); });
    request->SetFailProc([this, raw](THttpError httpError) {
        if (raw->ReplyUnverified())
            SignatureRefused();
        else
            HandleFailure(httpError, raw->StatusCode(), raw->ErrorText());
    });
    request->AddFreeNotifySelf(this);
    WatchRequest(request.get());
    FRequest = request.release();
    return true;
}

void THTTP::HandleReply(const QString& text)
{
    DropRequest();
    if (text.trimmed().isEmpty()) {
        HandleFailure(THttpError::hEUnKnown, 0, QString());
        return;
    }
    HideBusy();
    TJsonReply reply;
    qint64 code = 0;
    try {
        reply = TJsonReply::Parse(text);
        if (!reply.IsObject())
            throw EJsonError(QStringLiteral("The reply is not a JSON object"));
        const TJsonReply codeValue = reply.Member(QStringLiteral("code"));
        if (!codeValue.IsInteger())
            throw EJsonError(QStringLiteral("The reply has no integer \"code\""));
        code = codeValue.AsInteger();
        // Failures are reported as an int: a wider code must not wrap to 0, success.
        if (code < INT_MIN || code > INT_MAX)
            throw EJsonError(QStringLiteral("The reply's \"code\" is out of range"));
    } catch (const EPlainError& e) {
        if (ReportFailure(e.Message(), ReplyParseFailedCode))
            Dispose();
        return;
    }
    const bool alive = code != 0 ? ReportFailure(reply.S(QStringLiteral("message")), int(code)) : RunHandler([&] {
        if (FOnSucces)
            FOnSucces(reply);
    });
    if (alive)
        Dispose();
}

void THTTP::HandleFailure(THttpError error, int status, const QString& detail)
{
    DropRequest();
    HideBusy();
    if (status == RequestTimeoutStatus) {
        ReportTooSlow();
        return;
    }
    if (error == THttpError::hECutWhileSending) {
        AskWhetherServiceAnswers();
        return;
    }
    QString message;
    switch (error) {
    case THttpError::hEConnectionTimeout:
        message = TextOf(TVellMessageID::msgRequestConnectTimeOut, "Connection timeout");
        break;
    case THttpError::hEIdException:
        message = TextOf(TVellMessageID::msgRequestURLNotFound, "The requested URL was not found");
        break;
    case THttpError::hEUnKnown:
    case THttpError::hECutWhileSending:
        message = TextOf(TVellMessageID::msgRequestUnKownError, "Unknown error");
        break;
    case THttpError::hENetwork:
        message = TextOf(TVellMessageID::msgUserNetworkConnectionError, "Network connection error.");
        break;
    }
    if (status != 0 && (status < 200 || status > 299))
        message += QStringLiteral(" (HTTP %1)").arg(status);
    Q_UNUSED(detail); // already logged by the request, with secrets masked
    if (ReportFailure(message, RequestFailedCode))
        Dispose();
}

// The service answered, but not with our secret: it refused the request's
// signature, or its reply is not signed as ours would be. Nothing is wrong
// with the network, and the user is not sent to look for a fault there.
void THTTP::SignatureRefused()
{
    DropRequest();
    HideBusy();
    if (ReportFailure(TextOf(TVellMessageID::msgRequestSignatureRefused, "The service did not accept this program's signature."),
                      SignatureRefusedCode))
        Dispose();
}

// The network works, only too slowly for this request: "check the network"
// would send the user looking for a fault that is not there.
void THTTP::ReportTooSlow()
{
    if (ReportFailure(TextOf(TVellMessageID::msgRequestTooSlow, "The connection was too slow to send the request in time."),
                      RequestTooSlowCode))
        Dispose();
}

// The connection closed while the request was still going out. A service
// that gives up on an upload coming too slowly closes it so, and its 408 is
// lost with the connection; but it still answers a short question. When
// nothing answers, the service stopped or the line broke: the connection was
// lost, and "too slow, try a faster connection" would mislead.
void THTTP::AskWhetherServiceAnswers()
{
    QUrl root(FURL);
    root.setPath(QStringLiteral("/"));
    root.setQuery(QString());
    root.setFragment(QString());
    auto probe = std::make_unique<THttpRequest>(root.toString());
    THttpRequest* raw = probe.get();
    raw->SetSuccessProc([this](const QString&) {
        DropRequest();
        ReportTooSlow();
    });
    raw->SetFailProc([this, raw](THttpError) {
        // Any HTTP answer, also a refusal of the address, is the service's.
        const bool answered = raw->StatusCode() != 0;
        DropRequest();
        if (answered)
            ReportTooSlow();
        else if (ReportFailure(TextOf(TVellMessageID::msgUserNetworkConnectionError, "Network connection error."),
                               RequestFailedCode))
            Dispose();
    });
    raw->AddFreeNotifySelf(this);
    WatchRequest(raw);
    FRequest = probe.release();
    FRequest->Start();
}

bool THTTP::ReportFailure(const QString& message, int code)
{
    if (!RunHandler([&] {
            if (FOnFail)
                FOnFail(message);
        }))
        return false;
    return RunHandler([&] {
        if (FOnErrorCode)
            FOnErrorCode(message, code);
    });
}

void THTTP::CancelTransfer()
{
    HideBusy();
    if (THttpRequest* request = FRequest) {
        DropRequest();
        request->Cancel();
    }
}

void THTTP::ShowBusy()
{
    // A call made in the background leaves the indicator alone: it must not
    // take away the one of a call the user waits for at the same time.
    IBusyIndicator* indicator = BusyIndicator();
    if (!indicator || !FShowIndicator)
        return;
    indicator->ShowOn(Owner());
    FBusyShown = true;
}

void THTTP::HideBusy()
{
    if (!FBusyShown)
        return;
    FBusyShown = false;
    if (IBusyIndicator* indicator = BusyIndicator())
        indicator->Hide();
}
