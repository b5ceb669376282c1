#pragma once
// The transport of one request: our request rules (fixed user agent, accepted
// character set, proxy choice, time-outs, progress in percent) over the
// platform's HTTP request. Owned by the request that runs it.
#include "base/web/HttpTypes.h"
#include "base/web/TParamHeaders.h"
#include "platform/net/TNetRequest.h"

#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

class TClientRequest {
public:
    using TReceiveDataCallBack = std::function<void(int percent)>;
    using TDone = std::function<void(const Net::TNetResponse&)>;

    static constexpr char FixedUserAgent[] =
        "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/43.0.2357.130 Safari/537.36";

    // proxy is copied; nullptr takes the request settings' proxy of this moment.
    TClientRequest(TServiceWorkMode workMode, TSignatureMode signatureMode, const TProxyParams* proxy);
    ~TClientRequest();

    // Call first: it replaces the previous platform request. url already holds
    // the query. Headers are sent in order, except that the
    // user agent is always the fixed one and the accepted character set "utf-8".
    void MakeRequest(const QUrl& url, const TParamHeaders& headers, const TParamHeaders& formFields);
    void SetTimeouts(int connectMs, int transferMs);
    // The whole reply's time and its largest body (0: none); see TNetRequest.
    void SetLimits(int deadlineMs, qint64 maxReplyBytes);
    // The least the reply must bring in every window; see TNetRequest.
    void SetMinReplyProgress(qint64 bytes, int windowMs);
    void SetSink(QIODevice* sink);
    void SetRedirectFilter(Net::TNetRequest::TRedirectFilter filter);
    // Percent of the transfer in the work mode's direction (downloading for
    // wmRead, uploading for wmWrite).
    void SetReceiveDataCallBack(TReceiveDataCallBack callback) { FReceiveDataCallBack = std::move(callback); }

    // Runs the method; done is called once on the main thread unless cancelled.
    void Run(THttpMethod method, TDone done);
    void Cancel();

    TServiceWorkMode WorkMode() const { return FWorkMode; }
    TSignatureMode SignatureMode() const { return FSignatureMode; }
    const TProxyParams& Proxy() const { return FProxyParams; }
    const Net::TNetRequest& NetRequest() const { return *FRequest; }

    // 0 when total is unknown or 0; 100 when done == total; otherwise
    // done * 100 / total rounded half to even.
    static int Percent(qint64 done, qint64 total);
    static Net::TNetProxy ToNetProxy(const TProxyParams& proxy);
    // The response headers as pairs.
    static TParamHeaders ToParamHeaders(const Net::THeaderList& headers);

private:
    TServiceWorkMode FWorkMode;
    TSignatureMode FSignatureMode;
    TProxyParams FProxyParams;
    TReceiveDataCallBack FReceiveDataCallBack;
    std::unique_ptr<Net::TNetRequest> FRequest;
};
