#pragma once
// One test of a proxy: a request through it on a worker thread, whose reply
// text comes back on the main thread. The result goes nowhere once the window
// that asked for it is gone.
#include "base/web/HttpTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Sends the test request; the program's tester goes through the request
// layer. Called on a worker thread.
class IProxyTester {
public:
    virtual ~IProxyTester() = default;
    // The reply text, empty when the request failed.
    virtual QString TestProxy(const TProxyParams& proxy, const QString& url) = 0;
};

IProxyTester& ProxyTester();
// Installs a tester the caller keeps alive; nullptr restores the program's.
void SetProxyTester(IProxyTester* tester);

class TTestProxy {
public:
    using TSuccessProc = std::function<void(const QString& reply)>;

    // observer: the window that waits for the reply.
    TTestProxy(QObject* observer, const TProxyParams& proxyParams, const QString& url, TSuccessProc successProc);

    // Runs the test in the background and frees this object once the reply
    // has been handed over (or dropped).
    void Start();

    // Blocks until every started test has finished its request (the replies
    // still arrive through the event loop). For the end of the program.
    static void WaitRunning();

private:
    void Deliver(const QString& reply);

    QPointer<QObject> FObserver;
    TProxyParams FProxyParams;
    QString FURL;
    TSuccessProc FSuccessProc;
};
