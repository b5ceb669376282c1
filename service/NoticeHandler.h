#pragma once
// "/message/all" and "/message/setreaded".
#include "ServiceReply.h"
#include "NoticeStore.h"
#include "RequestFields.h"

namespace PlvService {

class TNoticeHandler {
public:
    explicit TNoticeHandler(TNoticeStore& store) : FStore(store) {}

    // {"payload": [notice...]} for the user of the request.
    TServiceReply All(const TRequestFields& fields);
    // Form field "messageID".
    TServiceReply SetReaded(const TRequestFields& fields);

    static rapidjson::Value NoticeJson(const TNoticeRecord& notice, rapidjson::Document::AllocatorType& allocator);

private:
    TNoticeStore& FStore;
};

} // namespace PlvService
