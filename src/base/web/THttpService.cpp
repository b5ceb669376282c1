#include "base/web/THttpService.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TClientRequest.h"
#include "base/web/TParamHeaders.h"

#include <QEventLoop>
#include <QUrl>

namespace {

// Runs a GET in a local event loop (bounded by the request's own time-outs);
// the reply text, or empty on any error.
QString WaitForGet(TClientRequest& request)
{
    QEventLoop loop;
    QString text;
    request.Run(THttpMethod::HmGET, [&](const Net::TNetResponse& response) {
        if (response.Ok())
            text = response.BodyText();
        loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    request.Cancel();
    return text;
}

} // namespace

QString THttpService::TestProxy(const TProxyParams& proxy, const QString& url)
{
    const QUrl address(url);
    if (!IsAllowedRequestURL(address))
        return QString();
    TClientRequest request(TServiceWorkMode::wmRead, TSignatureMode::smNone, &proxy);
    request.MakeRequest(address, TParamHeaders(), TParamHeaders());
    return WaitForGet(request);
}
