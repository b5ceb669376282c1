#pragma once
// Request helpers that are not requests of their own.
#include "base/web/HttpTypes.h"

#include <QString>

class THttpService {
public:
    static QString URLEncode(const QString& value);
    // GET of url through the given proxy (not the settings' one); the reply
    // text, empty on any error. Waits in a local event loop.
    static QString TestProxy(const TProxyParams& proxy, const QString& url);
    // GET of the root of url's host and port over plain http; the reply text,
    // or empty on any error or when nothing came within timeoutMs.
    static QString TestURLConnection(const QString& url, int timeoutMs = 3000);
};
