#include "ArticleHandler.h"

namespace PlvService {

TServiceReply TArticleHandler::Random(const TRequestFields&)
{
    const std::optional<TArticleRecord> article = FStore.Random();
    if (!article)
        return TServiceReply::Failure(TReplyCode::NotFound, QStringLiteral("No article"));
    TServiceReply reply = TServiceReply::Success();
    auto& a = reply.Allocator();
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("URL", JsonText(article->URL, a), a);
    payload.AddMember("title", JsonText(article->Title, a), a);
    payload.AddMember("description", JsonText(article->Description, a), a);
    payload.AddMember("image", JsonText(article->Image, a), a);
    reply.Add("payload", std::move(payload));
    return reply;
}

} // namespace PlvService
