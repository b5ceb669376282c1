#include "base/web/THttpService.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TClientRequest.h"
#include "base/web/TParamHeaders.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Runs a GET in a local event loop; the reply text, or empty on any error or
// after timeoutMs (0: the request's own time-outs only).
QString WaitForGet(TClientRequest& request, int timeoutMs)
{
    QEventLoop loop;
    QString text;
    request.Run(THttpMethod::HmGET, [&](const Net::TNetResponse& response) {
        if (response.Ok())
            text = response.BodyText();
        loop.quit();
    });
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    request.Cancel();
    return text;
}

} // namespace

QString THttpService::URLEncode(const QString& value)
{
    return ::URLEncode(value);
}

QString THttpService::TestProxy(const TProxyParams& proxy, const QString& url)
{
    const QUrl address(url);
    if (!IsAllowedRequestURL(address))
        return QString();
    TClientRequest request(TServiceWorkMode::wmRead, TSignatureMode::smNone, &proxy);
    request.MakeRequest(address, TParamHeaders(), TParamHeaders());
    return WaitForGet(request, 0);
}

QString THttpService::TestURLConnection(const QString& url, int timeoutMs)
{
    const QUrl given(url);
    if (given.host().isEmpty())
        return QString();
    // Only whether the host answers matters; nothing of the user is sent.
    QUrl root;
    root.setScheme(QStringLiteral("http"));
    root.setHost(given.host());
    root.setPort(given.port(given.scheme() == QLatin1String("https") ? 443 : 80));
    root.setPath(QStringLiteral("/"));
    const TProxyParams direct;
    TClientRequest request(TServiceWorkMode::wmRead, TSignatureMode::smNone, &direct);
    request.MakeRequest(root, TParamHeaders(), TParamHeaders());
    return WaitForGet(request, timeoutMs);
}
