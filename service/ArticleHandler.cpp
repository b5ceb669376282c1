#include "ArticleHandler.h"

namespace PlvService {

TArticleRecord TArticleHandler::BuiltInArticle()
{
    return {QStringLiteral("https://www.plotvane.com/blog"), QStringLiteral("Plotvane 3.2"),
            QStringLiteral("Coming in this Summer with Five Amazing Features."), QString()};
}

TServiceReply TArticleHandler::Random(const TRequestFields&)
{
    // A service nobody has filled yet still has the release article: the
    // start page asks after every project it opens, and a request for
    // something the service never has is only noise in both logs.
    const TArticleRecord article = FStore.Random().value_or(BuiltInArticle());
    TServiceReply reply = TServiceReply::Success();
    auto& a = reply.Allocator();
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("URL", JsonText(article.URL, a), a);
    payload.AddMember("title", JsonText(article.Title, a), a);
    payload.AddMember("description", JsonText(article.Description, a), a);
    payload.AddMember("image", JsonText(article.Image, a), a);
    reply.Add("payload", std::move(payload));
    return reply;
}

} // namespace PlvService
