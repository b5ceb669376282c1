/*
 * One function-local object, built at first use, holds the settings; a PtNone proxy clears the
 * stored one.
 */
#include "base/web/THttpRequestSetting.h"

void THttpRequestSetting::SetProxyParams(const TProxyParams* params)
{
    if (params && params->ProxyType != TProxyType::PtNone)
        FProxyParams = *params;
    else
        FProxyParams.reset();
}

THttpRequestSetting& HttpRequestSetting()
{
    static THttpRequestSetting setting;
    return setting;
}
