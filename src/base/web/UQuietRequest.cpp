#include "base/web/UQuietRequest.h"

QString TQuietRequest::PathOf(const QString& url)
{
    return url.section(QLatin1Char('?'), 0, 0);
}

void TQuietRequest::Send(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post,
                         THTTP::TOnSuccess success, THTTP::TOnErrorCode fail)
{
    auto* call = new THTTP(owner, PathOf(url), params);
    call->SetShowIndicator(false);
    call->SetOnSuccess(std::move(success));
    call->SetOnErrorCode(std::move(fail));
    if (post)
        call->Post();
    else
        call->Get();
}
