#pragma once
// The process-wide settings of the request layer: the proxy, the names of the
// signature parameters and the time-outs. Main thread only; a request copies
// what it needs when it starts.
#include "base/web/HttpTypes.h"

#include <QString>

#include <optional>

class THttpRequestSetting {
public:
    // nullptr when requests connect directly.
    const TProxyParams* ProxyParams() const { return FProxyParams ? &*FProxyParams : nullptr; }
    // Keeps a copy of params unless they are null or of type PtNone (no proxy).
    void SetProxyParams(const TProxyParams* params);

    QString SignatureKey() const { return FSignatureKey; }
    QString SignatureNonceStr() const { return FSignatureNonceStr; }

    int ConnectTimeoutMs() const { return FConnectTimeoutMs; }
    void SetConnectTimeoutMs(int ms) { FConnectTimeoutMs = ms; }
    int TransferTimeoutMs() const { return FTransferTimeoutMs; }
    void SetTransferTimeoutMs(int ms) { FTransferTimeoutMs = ms; }

private:
    std::optional<TProxyParams> FProxyParams;
    QString FSignatureKey = QStringLiteral("sign");
    QString FSignatureNonceStr = QStringLiteral("nonceStr");
    int FConnectTimeoutMs = 8000;
    int FTransferTimeoutMs = 60000;
};

THttpRequestSetting& HttpRequestSetting();
