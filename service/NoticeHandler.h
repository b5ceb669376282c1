#pragma once
// "/message/all" and "/message/setreaded".
#include "ServiceReply.h"
#include "AccountStore.h"
#include "NoticeStore.h"
#include "RequestFields.h"

namespace PlvService {

class TNoticeHandler {
public:
    // accounts: read flags are kept per account, so that a notice read stays
    // read after the user logs in again (a new token).
    TNoticeHandler(TNoticeStore& store, TAccountStore& accounts) : FStore(store), FAccounts(accounts) {}

    // {"payload": [notice...]} for the user of the request.
    TServiceReply All(const TRequestFields& fields);
    // Form field "messageID".
    TServiceReply SetReaded(const TRequestFields& fields);

    static rapidjson::Value NoticeJson(const TNoticeRecord& notice, rapidjson::Document::AllocatorType& allocator);

private:
    // The account's key when the token is an account's; the token itself
    // otherwise.
    QString UserKey(const TRequestFields& fields);

    TNoticeStore& FStore;
    TAccountStore& FAccounts;
};

} // namespace PlvService
