#pragma once
// One test of a proxy: a request through it, whose reply text is handed to the
// window that asked for it. The test belongs to that window: closing the
// window stops the request, and nothing is reported afterwards.
#include "base/web/HttpTypes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TClientRequest;

class TTestProxy : public QObject {
public:
    using TSuccessProc = std::function<void(const QString& reply)>;

    // observer: the window that waits for the reply, and the test's owner.
    TTestProxy(QObject* observer, const TProxyParams& proxyParams, const QString& url, TSuccessProc successProc);
    ~TTestProxy() override;

    // Sends the request; the reply (empty on any failure) arrives from the
    // event loop, and this object frees itself once it has handed it over.
    void Start();

private:
    void Deliver(const QString& reply);

    TProxyParams FProxyParams;
    QString FURL;
    TSuccessProc FSuccessProc;
    std::unique_ptr<TClientRequest> FRequest;
};
