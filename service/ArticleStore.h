#pragma once
// The start page's news articles. The service only hands one out at random;
// articles are put in by whoever runs the service, with SQL.
#include "SqliteDatabase.h"

#include <QString>

#include <optional>

namespace PlvService {

struct TArticleRecord {
    QString URL;
    QString Title;
    QString Description;
    QString Image; // address of the article's picture; may be empty
};

class TArticleStore {
public:
    explicit TArticleStore(TSqliteDatabase& db) : FDb(db) {}

    void Open();
    // Nothing while the table is empty.
    std::optional<TArticleRecord> Random();

private:
    TSqliteDatabase& FDb;
};

} // namespace PlvService
