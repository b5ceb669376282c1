#pragma once
// The shared vocabulary of the request layer: kinds, modes and the proxy.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QString>

enum class THttpMethod { HmPOST, HmGET, HmHeader };
enum class TFormHeaderType { FhText, FhFile, FhStream };
// hEConnectionTimeout: a connect or transfer time-out; hEIdException: the
// address was not found (HTTP 404); hENetwork: no connection could be made or
// it broke (refused, unreachable, dropped), which the user can do something
// about; hECutWhileSending: the service closed the connection while the
// request was still being sent (it gave up on it); hEUnKnown: every other
// failure.
enum class THttpError { hEUnKnown, hEConnectionTimeout, hEIdException, hENetwork, hECutWhileSending };
// wmRead downloads, wmWrite uploads; progress follows that direction.
enum class TServiceWorkMode { wmRead, wmWrite };
enum class TDownloaderSaveType { dmMemoryCache, dmImmediatelySave };
enum class TRequestMode { dmAsynchronous, dmSynchronize };
enum class TSignatureMode { smNone, smSignParameter, smSignParameterAndContent };
// The proxy kinds are those the options store.
using UPlotvaneOptionsTypes::TProxyType;

struct TProxyParams {
    TProxyType ProxyType = TProxyType::PtNone;
    QString IpAddress;
    qint32 Port = 0; // a SOCKS proxy uses the low 16 bits
    QString UserName;
    QString Password;

    void Assign(const TProxyParams& other) { *this = other; }
    bool operator==(const TProxyParams&) const = default;
};
