#include "ui/controls/UTestProxy.h"

#include "base/web/THttpService.h"
#include "platform/rtl/TScheduler.h"

#include <QList>
#include <QMutex>
#include <QThread>

#include <exception>

namespace {

class TRequestProxyTester : public IProxyTester {
public:
    QString TestProxy(const TProxyParams& proxy, const QString& url) override
    {
        return THttpService::TestProxy(proxy, url);
    }
};

IProxyTester* GInstalled = nullptr;

QMutex GRunningLock;
QList<QThread*> GRunning;

} // namespace

IProxyTester& ProxyTester()
{
    static TRequestProxyTester requests;
    return GInstalled ? *GInstalled : requests;
}

void SetProxyTester(IProxyTester* tester)
{
    GInstalled = tester;
}

TTestProxy::TTestProxy(QObject* observer, const TProxyParams& proxyParams, const QString& url,
                       TSuccessProc successProc)
    : FObserver(observer), FProxyParams(proxyParams), FURL(url), FSuccessProc(std::move(successProc))
{
}

void TTestProxy::Start()
{
    IProxyTester* tester = &ProxyTester();
    QThread* worker = QThread::create([this, tester] {
        QString reply;
        try {
            reply = tester->TestProxy(FProxyParams, FURL);
        } catch (const std::exception&) {
            reply.clear();
        }
        Rtl::TScheduler::Instance().Queue([this, reply] { Deliver(reply); });
    });
    {
        QMutexLocker lock(&GRunningLock);
        GRunning << worker;
    }
    QObject::connect(worker, &QThread::finished, worker, [worker] {
        {
            QMutexLocker lock(&GRunningLock);
            GRunning.removeOne(worker);
        }
        worker->deleteLater();
    });
    worker->start();
}

void TTestProxy::Deliver(const QString& reply)
{
    // The window may have been closed meanwhile; then nobody is told.
    if (FObserver && FSuccessProc)
        FSuccessProc(reply);
    delete this;
}

void TTestProxy::WaitRunning()
{
    QList<QThread*> running;
    {
        QMutexLocker lock(&GRunningLock);
        running = GRunning;
    }
    for (QThread* worker : running)
        worker->wait();
}
