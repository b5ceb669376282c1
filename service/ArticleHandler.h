#pragma once
// "/article/random": one news article for the start page.
#include "ArticleStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"

namespace PlvService {

class TArticleHandler {
public:
    explicit TArticleHandler(TArticleStore& store) : FStore(store) {}

    // {"payload": {"URL", "title", "description", "image"}}: a stored article,
    // or the built-in one while none is stored.
    TServiceReply Random(const TRequestFields& fields);
    // The release article, without a picture.
    static TArticleRecord BuiltInArticle();

private:
    TArticleStore& FStore;
};

} // namespace PlvService
