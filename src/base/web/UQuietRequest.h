#pragma once
// A request to a service endpoint made in the background, without the busy
// indicator: the cloud and team synchronisations send theirs this way. The
// few the user waits for in a window show it (SendWaited).
#include "base/web/THTTP.h"

class TQuietRequest {
public:
    // The address without its "?Token=%s" template: the request layer adds
    // the token itself, and a token never goes into an address that may be
    // logged.
    static QString PathOf(const QString& url);
    // progress: percent of the fields sent so far (may be empty).
    static void Send(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                     THTTP::TOnSuccess success, THTTP::TOnErrorCode fail,
                     std::function<void(int percent)> progress = {});
    // The same for a request the user waits for in a window (a list to
    // show): the busy indicator turns while it runs.
    static void SendWaited(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                           THTTP::TOnSuccess success, THTTP::TOnErrorCode fail);

    // Told of every refused call (its address, its fields and the code)
    // before the caller's own handler: a refusal that concerns more than
    // the one call (a membership that ended) is handled in one place. The
    // latest observer set is told; clearing with an older ticket changes
    // nothing.
    using TRefusalObserver = std::function<void(const QString& url, const THeaderParams& params, int code)>;
    static int SetRefusalObserver(TRefusalObserver observer);
    static void ClearRefusalObserver(int ticket);

private:
    static void Start(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post, bool showBusy,
                      THTTP::TOnSuccess success, THTTP::TOnErrorCode fail, std::function<void(int percent)> progress);
};
