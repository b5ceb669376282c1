#pragma once
// Request helpers that are not requests of their own.
#include "base/web/HttpTypes.h"

#include <QString>

class THttpService {
public:
    // GET of url through the given proxy (not the settings' one); the reply
    // text, empty on any error. Waits in a local event loop.
    static QString TestProxy(const TProxyParams& proxy, const QString& url);
};
