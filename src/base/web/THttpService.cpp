#include "base/web/THttpService.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TClientRequest.h"
#include "base/web/THttpRequest.h"
#include "base/web/TParamHeaders.h"

#include <QUrl>

std::unique_ptr<TClientRequest> THttpService::TestProxy(const TProxyParams& proxy, const QString& url, TProxyTestDone done)
{
    // An address we never send to is refused like an invalid one: the
    // platform request then reports the failure from the event loop.
    const QUrl address(url);
    auto request = std::make_unique<TClientRequest>(TServiceWorkMode::wmRead, TSignatureMode::smNone, &proxy);
    request->MakeRequest(IsAllowedRequestURL(address) ? address : QUrl(), TParamHeaders(), TParamHeaders());
    // Whatever sits at the proxy's address answers: its reply is bounded and
    // its redirects follow our address rules, as for every text request.
    request->SetLimits(THttpRequest::MaxReplyMs, THttpRequest::MaxReplyTextBytes);
    request->SetRedirectFilter([](const QUrl& target) { return IsAllowedRequestURL(target); });
    request->Run(THttpMethod::HmGET, [done = std::move(done)](const Net::TNetResponse& response) {
        done(response.Ok() ? response.BodyText() : QString());
    });
    return request;
}
