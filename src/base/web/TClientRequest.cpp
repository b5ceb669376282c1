/*
 * Turns the settings of one request into calls on the platform's TNetRequest and its byte counts
 * into percent. MakeRequest builds a fresh platform request, the setters for time-outs, limits,
 * sink and redirects then act on that object, and Run chooses the method, connects the handlers
 * and starts it. Whatever those setters stored is lost when MakeRequest is called again, while the
 * proxy parameters and the progress callback live in this class and carry over.
 */
#include "base/web/TClientRequest.h"

#include "base/web/THttpRequestSetting.h"

#include <cmath>

TClientRequest::TClientRequest(TServiceWorkMode workMode, TSignatureMode signatureMode, const TProxyParams* proxy)
    : FWorkMode(workMode), FSignatureMode(signatureMode), FRequest(std::make_unique<Net::TNetRequest>())
{
    // A proxy given by the caller comes first, then the one from the settings; with neither,
    // FProxyParams keeps its default values.
    if (!proxy)
        proxy = HttpRequestSetting().ProxyParams();
    if (proxy)
        FProxyParams = *proxy;
}

TClientRequest::~TClientRequest() = default;

void TClientRequest::MakeRequest(const QUrl& url, const TParamHeaders& headers, const TParamHeaders& formFields)
{
    FRequest = std::make_unique<Net::TNetRequest>();
    FRequest->SetUrl(url);
    const bool hasForm = formFields.Count() > 0;
    for (const TParamPair& header : headers.Pairs()) {
        // Multipart bodies carry their own type with the boundary.
        if (hasForm && header.Header.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            continue;
        FRequest->SetHeader(header.Header.toUtf8(), header.Value.trimmed().toUtf8());
    }
    // Set after the caller's headers, so that these two values win over any the caller supplied.
    FRequest->SetHeader("User-Agent", FixedUserAgent);
    FRequest->SetHeader("Accept-Charset", "utf-8");
    if (hasForm) {
        QList<Net::TNetFormField> fields;
        for (const TParamPair& pair : formFields.Pairs()) {
            if (pair.HeaderType == TFormHeaderType::FhStream)
                continue;
            // FhStream entries were skipped above; the last value is true only for FhFile entries,
            // which tells them from plain text fields.
            fields.append({pair.Header, pair.Value, pair.HeaderType == TFormHeaderType::FhFile});
        }
        FRequest->SetFormFields(fields);
    }
    FRequest->SetProxy(ToNetProxy(FProxyParams));
}

void TClientRequest::SetTimeouts(int connectMs, int transferMs)
{
    FRequest->SetConnectTimeoutMs(connectMs);
    FRequest->SetTransferTimeoutMs(transferMs);
}

void TClientRequest::SetLimits(int deadlineMs, qint64 maxReplyBytes)
{
    FRequest->SetDeadlineMs(deadlineMs);
    FRequest->SetMaxReplyBytes(maxReplyBytes);
}

void TClientRequest::SetMinReplyProgress(qint64 bytes, int windowMs)
{
    FRequest->SetMinReplyProgress(bytes, windowMs);
}

void TClientRequest::SetSink(QIODevice* sink)
{
    FRequest->SetSink(sink);
}

void TClientRequest::SetRedirectFilter(Net::TNetRequest::TRedirectFilter filter)
{
    FRequest->SetRedirectFilter(std::move(filter));
}

void TClientRequest::Run(THttpMethod method, TDone done)
{
    switch (method) {
    case THttpMethod::HmGET:
        FRequest->SetMethod(Net::TNetMethod::Get);
        break;
    case THttpMethod::HmPOST:
        FRequest->SetMethod(Net::TNetMethod::Post);
        break;
    case THttpMethod::HmHeader:
        FRequest->SetMethod(Net::TNetMethod::Head);
        break;
    }
    auto progress = [this](qint64 done, qint64 total) {
        if (FReceiveDataCallBack) {
            // The handler may call Cancel, which clears the member; running a copy keeps the
            // function alive until it returns.
            TReceiveDataCallBack callback = FReceiveDataCallBack;
            callback(Percent(done, total));
        }
    };
    // Only one direction is reported, so the percentage does not run to 100 for the upload and
    // then start over for the reply.
    if (FWorkMode == TServiceWorkMode::wmRead)
        FRequest->SetOnDownloadProgress(progress);
    else
        FRequest->SetOnUploadProgress(progress);
    // Connected before Start, so that even a request that ends at once finds its handler.
    FRequest->SetOnFinished(std::move(done));
    FRequest->Start();
}

void TClientRequest::Cancel()
{
    // Dropped first, so progress that arrives while the transfer is being stopped goes nowhere.
    FReceiveDataCallBack = nullptr;
    FRequest->Cancel();
}

int TClientRequest::Percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    // Also covers a transfer that brings more than was announced, so the result stays within 100.
    if (done >= total)
        return 100;
    // 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. 199 of 200 is 99.5 and gives 100,
    // so 100 does not prove that the transfer is over. Converting to double first keeps done * 100
    // from overflowing.
    return int(std::nearbyint(double(done) * 100.0 / double(total))); // half to even
}

Net::TNetProxy TClientRequest::ToNetProxy(const TProxyParams& proxy)
{
    Net::TNetProxy result;
    switch (proxy.ProxyType) {
    case TProxyType::PtHttpProxy:
        result.Kind = Net::TNetProxy::TKind::Http;
        break;
    case TProxyType::PtSocksProxy:
        result.Kind = Net::TNetProxy::TKind::Socks5;
        break;
    case TProxyType::PtNone:
        // Returns the default proxy at once, so a host or password still stored in the parameters
        // is not passed on.
        return result;
    }
    result.Host = proxy.IpAddress;
    // Keeps the low 16 bits: 8080 stays 8080, while 65616 would become 80.
    result.Port = quint16(proxy.Port & 0xFFFF);
    result.UserName = proxy.UserName;
    result.Password = proxy.Password;
    return result;
}

TParamHeaders TClientRequest::ToParamHeaders(const Net::THeaderList& headers)
{
    TParamHeaders result;
    // Latin-1 maps each byte to one character, so no header byte is lost, whatever its encoding.
    for (const auto& header : headers)
        result.Add(QString::fromLatin1(header.first), QString::fromLatin1(header.second));
    return result;
}
