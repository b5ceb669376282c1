/*
 * Requests the notice list, turns its reply into notices and reports a single notice as read. The
 * callbacks are set before Get or Post starts the call, and the list arrives as a raw reply that
 * NoticesFromReply can convert.
 */
#include "base/web/UNoticeUtils.h"

#include "base/web/THTTP.h"
#include "base/web/UURLHelper.h"

void RequestAllNotices(TNoticesSuccess success, TNoticeFail fail, Rtl::TFreeNotifier* owner)
{
    auto* call = new THTTP(owner, NoticeURL.AllNotices(), NoHeaderParams);
    call->SetShowIndicator(false);
    call->SetOnSuccess(std::move(success));
    call->SetOnFail(std::move(fail));
    call->Get();
}

void TagReaded(Rtl::TFreeNotifier* owner, const TNoticePtr& notice, TNoticeSuccess success, TNoticeFail fail)
{
    const THeaderParams params{MakeHeaderParam(QStringLiteral("messageID"), notice->ID(), TFormHeaderType::FhText)};
    auto* call = new THTTP(owner, NoticeURL.TagReaded(), params);
    call->SetShowIndicator(false);
    // The lambda holds its own shared pointer, so the notice outlives a list cleared meanwhile.
    // The flag is set even when no success handler was given.
    call->SetOnSuccess([notice, success = std::move(success)](const TJsonReply&) {
        notice->SetIsReaded(true);
        if (success)
            success(notice);
    });
    call->SetOnFail(std::move(fail));
    call->Post();
}

TCustomNotices NoticesFromReply(const TJsonReply& reply)
{
    TCustomNotices notices;
    const TJsonReply list = reply.Member(QStringLiteral("payload"));
    // A missing payload or one that is not an array gives the same empty list as a service without
    // notices.
    if (!list.IsArray())
        return notices;
    for (int i = 0; i < list.Count(); ++i) {
        auto notice = std::make_shared<TCustomNotice>();
        notice->ParseFromJSON(list.At(i));
        notices.Add(notice);
    }
    return notices;
}
