/*
 * Answers the two notice requests: one lists the notices, the other marks one as read. Both turn
 * the request's token into a user key through UserKey before they call the store, so a mark made
 * by SetReaded shows up in a later All under the same key.
 */
#include "NoticeHandler.h"

#include "UserKey.h"

namespace PlvService {

rapidjson::Value TNoticeHandler::NoticeJson(const TNoticeRecord& notice, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("ID", JsonText(notice.ID, a), a);
    item.AddMember("title", JsonText(notice.Title, a), a);
    item.AddMember("content", JsonText(notice.Content, a), a);
    item.AddMember("abstract", JsonText(notice.Abstract, a), a);
    item.AddMember("image", JsonText(notice.Image, a), a);
    item.AddMember("thumb_image", JsonText(notice.Thumb, a), a);
    item.AddMember("url", JsonText(notice.URL, a), a);
    item.AddMember("level", notice.Level, a);
    item.AddMember("readed", notice.Readed, a);
    item.AddMember("addTime", JsonText(notice.AddTime, a), a);
    return item;
}

// Reads are kept for the account, so that they outlive a login; a token that
// names no account is kept only as its digest.
QString TNoticeHandler::UserKey(const TRequestFields& fields)
{
    const QString token = fields.Token();
    // Requests without a token share the empty key, and with it one set of read marks.
    if (token.isEmpty())
        return token;
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(token);
    return account ? TUserKey::OfAccount(account->ID) : TUserKey::OfToken(token);
}

TServiceReply TNoticeHandler::All(const TRequestFields& fields)
{
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value list(rapidjson::kArrayType);
    // Each item is built with the reply's own allocator, since a rapidjson value must not outlive
    // the allocator that holds its memory.
    for (const TNoticeRecord& notice : FStore.ListFor(UserKey(fields)))
        list.PushBack(NoticeJson(notice, reply.Allocator()), reply.Allocator());
    reply.Add("payload", std::move(list));
    return reply;
}

TServiceReply TNoticeHandler::SetReaded(const TRequestFields& fields)
{
    const QString id = fields.Value(QStringLiteral("messageID")).trimmed();
    if (id.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: messageID"));
    // False means only an unknown ID; a notice already read gives success again.
    if (!FStore.MarkRead(UserKey(fields), id))
        return TServiceReply::Failure(TReplyCode::NotFound, QStringLiteral("No notice with this ID"));
    return TServiceReply::Success();
}

} // namespace PlvService
