/*
 * Sends service requests through one common path, Start, and lets a single observer see a refusal
 * before the caller's own handler does. Send and SendWaited differ in the busy indicator and in
 * the upload progress, which the waited form does not offer. The observer and its ticket are
 * function statics shared by all requests.
 */
#include "base/web/UQuietRequest.h"

namespace {

TQuietRequest::TRefusalObserver& RefusalObserver()
{
    static TQuietRequest::TRefusalObserver observer;
    return observer;
}

int& RefusalTicket()
{
    static int ticket = 0;
    return ticket;
}

} // namespace

int TQuietRequest::SetRefusalObserver(TRefusalObserver observer)
{
    RefusalObserver() = std::move(observer);
    // If one owner gets ticket 1 and another then gets 2, clearing with 1 leaves the second
    // observer in place.
    return ++RefusalTicket();
}

void TQuietRequest::ClearRefusalObserver(int ticket)
{
    if (ticket == RefusalTicket())
        RefusalObserver() = nullptr;
}

QString TQuietRequest::PathOf(const QString& url)
{
    // Keeps what precedes the first question mark: "/sync/list?Token=%s" gives "/sync/list", and
    // an address without a query stays as it is.
    return url.section(QLatin1Char('?'), 0, 0);
}

void TQuietRequest::Send(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                         THTTP::TOnSuccess success, THTTP::TOnErrorCode fail, std::function<void(int percent)> progress)
{
    Start(owner, url, params, post, false, std::move(success), std::move(fail), std::move(progress));
}

void TQuietRequest::SendWaited(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                               THTTP::TOnSuccess success, THTTP::TOnErrorCode fail)
{
    Start(owner, url, params, post, true, std::move(success), std::move(fail), {});
}

void TQuietRequest::Start(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post, bool showBusy,
                          THTTP::TOnSuccess success, THTTP::TOnErrorCode fail, std::function<void(int percent)> progress)
{
    auto* call = new THTTP(owner, PathOf(url), params);
    call->SetShowIndicator(showBusy);
    if (progress)
        call->SetOnUploadProgress(std::move(progress));
    call->SetOnSuccess(std::move(success));
    call->SetOnErrorCode([url, params, fail = std::move(fail)](const QString& message, int code) {
        // Looked up when the call fails, not when it is sent, so the observer set at that moment
        // is told. The copy keeps it alive even if it clears itself while running.
        if (const TRefusalObserver observer = RefusalObserver())
            observer(url, params, code);
        if (fail)
            fail(message, code);
    });
    if (post)
        call->Post();
    else
        call->Get();
}
