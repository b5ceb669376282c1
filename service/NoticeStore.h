#pragma once
// The notices that the service publishes, and which user has read which.
// Read marks are kept per user key (the request's token until accounts
// exist; the empty key for requests without one).
#include "SqliteDatabase.h"

#include <QString>

#include <vector>

namespace PlvService {

struct TNoticeRecord {
    QString ID;
    QString Title;
    QString Content;
    QString Abstract;
    QString Image;
    QString Thumb;
    QString URL;
    int Level = 4; // 1 most important .. 4
    QString AddTime; // UTC, "yyyy-MM-ddTHH:mm:ssZ"
    bool Readed = false; // for the user of the query
};

class TNoticeStore {
public:
    explicit TNoticeStore(TSqliteDatabase& db);

    // Creates the tables; the first time ever, also the welcome notice.
    void Open();

    // Newest first, each with the user's read flag.
    std::vector<TNoticeRecord> ListFor(const QString& userKey);
    // False when there is no notice of that id. Marking twice is harmless.
    bool MarkRead(const QString& userKey, const QString& noticeId);
    // Stores a notice; a new id is made when the record has none. Returns the id.
    QString Add(const TNoticeRecord& record);

    static TNoticeRecord WelcomeNotice();

private:
    bool Exists(const QString& noticeId);
    TSqliteDatabase& FDb;
};

} // namespace PlvService
