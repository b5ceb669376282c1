/*
 * Keeps notices and read marks in SQLite tables. On a new database Open must run first, as it
 * creates the tables the other methods use. Add writes notices, MarkRead records a pair of notice
 * and user key, and ListFor combines the two into one read flag per notice. Open and MarkRead work
 * in a transaction, while Add and ListFor take the database lock themselves.
 */
#include "NoticeStore.h"

#include "UserKey.h"

#include <QDateTime>
#include <QUuid>

namespace PlvService {

namespace {

// The key over notice and user allows one mark per pair, which MarkRead relies on. SQLite applies
// the cascade only while foreign keys are enforced on the connection.
const char* const KNoticeSchema = R"SQL(
CREATE TABLE IF NOT EXISTS service_meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS notices (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    abstract TEXT NOT NULL,
    image TEXT NOT NULL,
    thumb TEXT NOT NULL,
    url TEXT NOT NULL,
    level INTEGER NOT NULL,
    add_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS notice_reads (
    notice_id TEXT NOT NULL REFERENCES notices(id) ON DELETE CASCADE,
    user_key TEXT NOT NULL,
    read_time TEXT NOT NULL,
    PRIMARY KEY (notice_id, user_key)
);
)SQL";

// Fixed-width UTC text sorts in order of time, which ListFor's ORDER BY depends on.
QString NowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

TNoticeStore::TNoticeStore(TSqliteDatabase& db) : FDb(db)
{
}

void TNoticeStore::Open()
{
    TSqliteTransaction transaction(FDb);
    FDb.ExecuteScript(KNoticeSchema);
    // On later starts the row exists, the insert is ignored and Changes gives 0. Nothing may write
    // between the insert and that check. The flag and the welcome notice share one transaction, so
    // that they are stored together.
    TSqliteStatement flag(FDb, "INSERT OR IGNORE INTO service_meta (key, value) VALUES (?1, ?2)");
    flag.Bind(1, QStringLiteral("noticesSeeded")).Bind(2, NowText()).Execute();
    // Seeded once in the life of the data folder: a deleted welcome stays deleted.
    if (FDb.Changes() == 1)
        Add(WelcomeNotice());
    transaction.Commit();
    TUserKey::ReplacePlainTokens(FDb, "notice_reads", "user_key", true);
}

TNoticeRecord TNoticeStore::WelcomeNotice()
{
    TNoticeRecord welcome;
    welcome.Title = QStringLiteral("Welcome to Plotvane");
    welcome.Abstract = QStringLiteral("Your prototypes, pages and team projects in one place.");
    welcome.Content = QStringLiteral(
        "Welcome to Plotvane! Start with a template or a blank project, drag components onto the page "
        "and link pages together to make your prototype clickable. Notices about new features and tips "
        "will appear here.");
    welcome.Level = 1;
    return welcome;
}

QString TNoticeStore::Add(const TNoticeRecord& record)
{
    std::lock_guard guard(FDb.Lock());
    // The welcome notice arrives without ID and time and gets both here. An ID already in the
    // table makes the insert fail rather than replace the notice.
    const QString id = record.ID.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : record.ID;
    TSqliteStatement insert(FDb,
                            "INSERT INTO notices (id, title, content, abstract, image, thumb, url, level, add_time) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.Bind(1, id).Bind(2, record.Title).Bind(3, record.Content).Bind(4, record.Abstract);
    insert.Bind(5, record.Image).Bind(6, record.Thumb).Bind(7, record.URL).Bind(8, int64_t(record.Level));
    insert.Bind(9, record.AddTime.isEmpty() ? NowText() : record.AddTime).Execute();
    return id;
}

std::vector<TNoticeRecord> TNoticeStore::ListFor(const QString& userKey)
{
    std::lock_guard guard(FDb.Lock());
    // The rowid settles notices added in the same second, the later one first. EXISTS yields a row
    // for each notice, read or not.
    TSqliteStatement query(FDb,
                           "SELECT n.id, n.title, n.content, n.abstract, n.image, n.thumb, n.url, n.level, n.add_time, "
                           "EXISTS (SELECT 1 FROM notice_reads r WHERE r.notice_id = n.id AND r.user_key = ?1) "
                           "FROM notices n ORDER BY n.add_time DESC, n.rowid DESC");
    query.Bind(1, userKey);
    std::vector<TNoticeRecord> notices;
    while (query.Step()) {
        TNoticeRecord notice;
        notice.ID = query.ColumnText(0);
        notice.Title = query.ColumnText(1);
        notice.Content = query.ColumnText(2);
        notice.Abstract = query.ColumnText(3);
        notice.Image = query.ColumnText(4);
        notice.Thumb = query.ColumnText(5);
        notice.URL = query.ColumnText(6);
        notice.Level = int(query.ColumnInt(7));
        notice.AddTime = query.ColumnText(8);
        notice.Readed = query.ColumnInt(9) != 0;
        notices.push_back(notice);
    }
    return notices;
}

bool TNoticeStore::Exists(const QString& noticeId)
{
    TSqliteStatement query(FDb, "SELECT 1 FROM notices WHERE id = ?1");
    query.Bind(1, noticeId);
    return query.Step();
}

bool TNoticeStore::MarkRead(const QString& userKey, const QString& noticeId)
{
    TSqliteTransaction transaction(FDb);
    // Checked first because OR IGNORE does not cover a foreign key violation, and so that an
    // unknown ID is reported.
    if (!Exists(noticeId))
        return false;
    // A second mark is ignored, so the first read time stays.
    TSqliteStatement mark(FDb, "INSERT OR IGNORE INTO notice_reads (notice_id, user_key, read_time) VALUES (?1, ?2, ?3)");
    mark.Bind(1, noticeId).Bind(2, userKey).Bind(3, NowText()).Execute();
    transaction.Commit();
    return true;
}

} // namespace PlvService
