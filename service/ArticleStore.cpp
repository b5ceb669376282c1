/*
 * Creates the articles table and draws one row from it; Open has to come first, since the query in
 * Random needs the table.
 */
#include "ArticleStore.h"

namespace PlvService {

void TArticleStore::Open()
{
    TSqliteTransaction transaction(FDb);
    FDb.ExecuteScript(R"SQL(
CREATE TABLE IF NOT EXISTS articles (
    id INTEGER PRIMARY KEY,
    url TEXT NOT NULL,
    title TEXT NOT NULL,
    description TEXT NOT NULL,
    image TEXT NOT NULL
);
)SQL");
    transaction.Commit();
}

std::optional<TArticleRecord> TArticleStore::Random()
{
    std::lock_guard guard(FDb.Lock());
    // Every row gets a random sort key, so the cost grows with the table.
    TSqliteStatement query(FDb, "SELECT url, title, description, image FROM articles ORDER BY random() LIMIT 1");
    if (!query.Step())
        return std::nullopt;
    return TArticleRecord{query.ColumnText(0), query.ColumnText(1), query.ColumnText(2), query.ColumnText(3)};
}

} // namespace PlvService
