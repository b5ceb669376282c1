#pragma once
// "/article/random": one news article for the start page.
#include "ArticleStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"

namespace PlvService {

class TArticleHandler {
public:
    explicit TArticleHandler(TArticleStore& store) : FStore(store) {}

    // {"payload": {"URL", "title", "description", "image"}}; 1004 while there
    // is no article, so that the program keeps the article it already shows.
    TServiceReply Random(const TRequestFields& fields);

private:
    TArticleStore& FStore;
};

} // namespace PlvService
