#include "ui/controls/UTestProxy.h"

#include "base/web/TClientRequest.h"
#include "base/web/THttpService.h"

TTestProxy::TTestProxy(QObject* observer, const TProxyParams& proxyParams, const QString& url,
                       TSuccessProc successProc)
    : QObject(observer), FProxyParams(proxyParams), FURL(url), FSuccessProc(std::move(successProc))
{
}

TTestProxy::~TTestProxy() = default;

void TTestProxy::Start()
{
    FRequest = THttpService::TestProxy(FProxyParams, FURL, [this](const QString& reply) { Deliver(reply); });
}

void TTestProxy::Deliver(const QString& reply)
{
    const TSuccessProc proc = FSuccessProc;
    // Freed first: the window may close in its handler, which then must not
    // free this test a second time.
    delete this;
    if (proc)
        proc(reply);
}
