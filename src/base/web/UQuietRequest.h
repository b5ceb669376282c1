#pragma once
// A request to a service endpoint made in the background, without the busy
// indicator: the cloud and team synchronisations send theirs this way.
#include "base/web/THTTP.h"

class TQuietRequest {
public:
    // The address without its "?Token=%s" template: the request layer adds
    // the token itself, and a token never goes into an address that may be
    // logged.
    static QString PathOf(const QString& url);
    static void Send(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                     THTTP::TOnSuccess success, THTTP::TOnErrorCode fail);
};
