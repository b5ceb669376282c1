#pragma once
// Request helpers that are not requests of their own.
#include "base/web/HttpTypes.h"

#include <QString>

#include <functional>
#include <memory>

class TClientRequest;

class THttpService {
public:
    using TProxyTestDone = std::function<void(const QString& reply)>;

    // Starts a GET of url through the given proxy (not the settings' one) on
    // the main thread. done gets the reply text, empty on any error, from the
    // event loop and never from inside this call. Destroying the returned
    // request stops it and nothing is reported.
    static std::unique_ptr<TClientRequest> TestProxy(const TProxyParams& proxy, const QString& url, TProxyTestDone done);
};
