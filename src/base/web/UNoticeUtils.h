#pragma once
// The two notice calls of the web service. Both run through THTTP without
// the busy indicator, so they carry the user's token and the client version.
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeData.h"

#include <functional>

namespace Rtl {
class TFreeNotifier;
}

using TNoticesSuccess = std::function<void(const TJsonReply& reply)>;
using TNoticeSuccess = std::function<void(const TNoticePtr& notice)>;
using TNoticeFail = std::function<void(const QString& message)>;

// GET of NoticeURL.AllNotices; the reply's "payload" lists the notices. The
// owner (the main form in the program) cancels the call when it dies.
void RequestAllNotices(TNoticesSuccess success, TNoticeFail fail, Rtl::TFreeNotifier* owner = nullptr);

// POST of NoticeURL.TagReaded with the form field "messageID". The notice
// becomes read only when the service accepted it, then success runs.
void TagReaded(Rtl::TFreeNotifier* owner, const TNoticePtr& notice, TNoticeSuccess success, TNoticeFail fail);

// The notices of a "/message/all" reply, in the order sent.
TCustomNotices NoticesFromReply(const TJsonReply& reply);
