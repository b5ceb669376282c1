/*
 * Keeps template records in SQLite and their bytes as files in one folder, tied together by the
 * random file names stored in each row. Open creates the folder and tables and must run before the
 * other calls. Add writes the files first and the row second, and removes the files again if the
 * row is not made. A new upload stays out of List, Count and FindApproved until its approved flag
 * is set. A separate table records the bytes of each upload, from which the uploader's quota is
 * worked out.
 */
#include "TemplateStore.h"
#include "SqliteSnapshot.h"

#include "UserKey.h"

#include "platform/rtl/TSafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <stdexcept>

namespace PlvService {

namespace {

// Read picks the columns by position, from id at 0 to uploader at 24, so a change in this order
// must be made there too. The seq column is used for sorting only and is not read.
const char* const Columns =
    "id, kind, name, platform, width, height, landscape, description, author, pv_major, pv_minor, pv_patch, "
    "gv_major, gv_minor, gv_patch, category_id, layout_id, page_count, file, thumb, size, add_time, update_time, "
    "approved, uploader";

} // namespace

std::optional<TTemplateVersion> TTemplateVersion::Parse(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})(?:\\.(\\d{1,6}))?(?:\\.(\\d{1,6}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return TTemplateVersion{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

QString TTemplateVersion::Text() const
{
    // A patch of 0 is left out, but the minor part is always written: 2.9.0 becomes "2.9" and a
    // version read from "3" becomes "3.0". Parse reads either text back to the same numbers.
    return Patch ? QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Patch) : QStringLiteral("%1.%2").arg(Major).arg(Minor);
}

void TTemplateStore::Open()
{
    QDir().mkpath(FFolder);
    // One transaction around the script, so the tables are created together or not at all. Tables
    // that exist already are left alone.
    TSqliteTransaction transaction(FDb);
    FDb.ExecuteScript(R"SQL(
CREATE TABLE IF NOT EXISTS template_categories (
    kind TEXT NOT NULL,
    position INTEGER NOT NULL,
    id INTEGER NOT NULL,
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS templates (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    platform TEXT NOT NULL,
    width INTEGER NOT NULL, height INTEGER NOT NULL, landscape INTEGER NOT NULL,
    description TEXT NOT NULL, author TEXT NOT NULL,
    pv_major INTEGER NOT NULL, pv_minor INTEGER NOT NULL, pv_patch INTEGER NOT NULL,
    gv_major INTEGER NOT NULL, gv_minor INTEGER NOT NULL, gv_patch INTEGER NOT NULL,
    category_id INTEGER NOT NULL, layout_id INTEGER NOT NULL, page_count INTEGER NOT NULL,
    file TEXT NOT NULL, thumb TEXT NOT NULL, size INTEGER NOT NULL,
    add_time TEXT NOT NULL, update_time TEXT NOT NULL,
    approved INTEGER NOT NULL, uploader TEXT NOT NULL,
    seq INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS template_uploads (
    template_id TEXT NOT NULL,
    uploader TEXT NOT NULL,
    bytes INTEGER NOT NULL
);
)SQL");
    transaction.Commit();
    // These calls need the tables, so they come after the commit. Both uploader columns are
    // treated alike, because a template and its upload row must name the uploader in the same way.
    TUserKey::ReplacePlainTokens(FDb, "templates", "uploader", true);
    TUserKey::ReplacePlainTokens(FDb, "template_uploads", "uploader", true);
}

void TTemplateStore::SetCategories(const QString& kind, const std::vector<TTemplateCategoryRecord>& categories)
{
    // Deleting and inserting share a transaction, so a failure halfway does not leave the kind
    // with a partial list. An empty list simply clears the kind.
    TSqliteTransaction transaction(FDb);
    TSqliteStatement(FDb, "DELETE FROM template_categories WHERE kind = ?1").Bind(1, kind).Execute();
    // The position keeps the caller's order, which Categories sorts by; the ids need not be
    // ascending.
    int position = 0;
    for (const TTemplateCategoryRecord& category : categories) {
        TSqliteStatement insert(FDb, "INSERT INTO template_categories (kind, position, id, name) VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, kind).Bind(2, int64_t(position++)).Bind(3, int64_t(category.ID)).Bind(4, category.Name).Execute();
    }
    transaction.Commit();
}

std::vector<TTemplateCategoryRecord> TTemplateStore::Categories(const QString& kind)
{
    // The lock is held until the last row has been read, since the rows are fetched one by one
    // from the shared connection.
    std::lock_guard guard(FDb.Lock());
    TSqliteStatement query(FDb, "SELECT id, name FROM template_categories WHERE kind = ?1 ORDER BY position");
    query.Bind(1, kind);
    std::vector<TTemplateCategoryRecord> list;
    while (query.Step())
        list.push_back({int(query.ColumnInt(0)), query.ColumnText(1)});
    return list;
}

QString TTemplateStore::WriteFile(const std::string& bytes, const QString& ext)
{
    // A fresh random name means an existing file is not overwritten. Only the name is returned and
    // stored, without the folder.
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + ext;
    QString error;
    // Written from the bytes themselves, not from a copy of them.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    // Failure is thrown rather than returned, so Add never goes on to store a row for a file that
    // was not written.
    if (!Rtl::WriteFileSafely(FFolder + QLatin1Char('/') + name, data, &error))
        throw std::runtime_error("cannot store a template file: " + error.toStdString());
    return name;
}

std::optional<TTemplateRecord> TTemplateStore::Add(TTemplateRecord record, const std::string& file, const std::string& thumb, qint64 quota)
{
    // The id, file names, size and times are set here; whatever the caller put in those fields is
    // lost.
    record.ID = QUuid::createUuid().toString(QUuid::Id128);
    record.File = WriteFile(file, QStringLiteral(".bin"));
    record.Thumb = thumb.empty() ? QString() : WriteFile(thumb, QStringLiteral(".png"));
    record.Size = qint64(file.size());
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    record.AddTime = now;
    record.UpdateTime = now;
    try {
        TSqliteTransaction transaction(FDb);
        // The quota counts the thumbnail, while the record's size does not: a file of 1000 bytes
        // with a thumbnail of 200 has size 1000 and costs 1200.
        const qint64 bytes = qint64(file.size() + thumb.size());
        // A record without an uploader, as the import makes, skips the quota. Reaching the quota
        // exactly is allowed: with 900 of 1000 bytes used, 100 more pass and 101 are refused.
        if (!record.Uploader.isNull() && UploadedBytes(record.Uploader) + bytes > quota) {
            // The files are already on disk at this point, so a refusal has to remove them.
            // Returning without a commit leaves the tables unchanged.
            DropFiles(record);
            return std::nullopt;
        }
        // The sequence number is the count of rows before this one, so the first template gets 0
        // and the next 1. The numbered values must stay in step with the Bind calls below.
        TSqliteStatement insert(FDb, "INSERT INTO templates (id, kind, name, platform, width, height, landscape, description, "
                                     "author, pv_major, pv_minor, pv_patch, gv_major, gv_minor, gv_patch, category_id, "
                                     "layout_id, page_count, file, thumb, size, add_time, update_time, approved, uploader, seq) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
                                     "?19, ?20, ?21, ?22, ?23, ?24, ?25, (SELECT COUNT(*) FROM templates))");
        insert.Bind(1, record.ID).Bind(2, record.Kind).Bind(3, record.Name).Bind(4, record.Platform);
        insert.Bind(5, int64_t(record.Width)).Bind(6, int64_t(record.Height)).Bind(7, int64_t(record.Landscape));
        insert.Bind(8, record.Description).Bind(9, record.Author);
        insert.Bind(10, int64_t(record.ProjectVersion.Major)).Bind(11, int64_t(record.ProjectVersion.Minor));
        insert.Bind(12, int64_t(record.ProjectVersion.Patch)).Bind(13, int64_t(record.PageVersion.Major));
        insert.Bind(14, int64_t(record.PageVersion.Minor)).Bind(15, int64_t(record.PageVersion.Patch));
        insert.Bind(16, int64_t(record.CategoryID)).Bind(17, int64_t(record.LayoutID)).Bind(18, int64_t(record.PageCount));
        insert.Bind(19, record.File).Bind(20, record.Thumb).Bind(21, int64_t(record.Size));
        insert.Bind(22, record.AddTime).Bind(23, record.UpdateTime).Bind(24, int64_t(record.Approved)).Bind(25, record.Uploader);
        insert.Execute();
        // Written in the same transaction as the template, so that a stored upload is also counted
        // against its uploader.
        if (!record.Uploader.isNull()) {
            TSqliteStatement upload(FDb, "INSERT INTO template_uploads (template_id, uploader, bytes) VALUES (?1, ?2, ?3)");
            upload.Bind(1, record.ID).Bind(2, record.Uploader).Bind(3, int64_t(bytes)).Execute();
        }
        transaction.Commit();
    } catch (...) {
        // Reached by a failed insert as well as a failed commit. The files go first, then the same
        // exception passes on to the caller.
        DropFiles(record);
        throw;
    }
    return record;
}

void TTemplateStore::DropFiles(const TTemplateRecord& record)
{
    QFile::remove(FFolder + QLatin1Char('/') + record.File);
    // Without this test an empty name would make the path of the folder itself.
    if (!record.Thumb.isEmpty())
        QFile::remove(FFolder + QLatin1Char('/') + record.Thumb);
}

// The indexes follow Columns, and the row must already have been stepped to. Flags are stored as
// integers, with anything but 0 meaning true.
TTemplateRecord TTemplateStore::Read(TSqliteStatement& row) const
{
    TTemplateRecord r;
    r.ID = row.ColumnText(0);
    r.Kind = row.ColumnText(1);
    r.Name = row.ColumnText(2);
    r.Platform = row.ColumnText(3);
    r.Width = int(row.ColumnInt(4));
    r.Height = int(row.ColumnInt(5));
    r.Landscape = row.ColumnInt(6) != 0;
    r.Description = row.ColumnText(7);
    r.Author = row.ColumnText(8);
    r.ProjectVersion = {int(row.ColumnInt(9)), int(row.ColumnInt(10)), int(row.ColumnInt(11))};
    r.PageVersion = {int(row.ColumnInt(12)), int(row.ColumnInt(13)), int(row.ColumnInt(14))};
    r.CategoryID = int(row.ColumnInt(15));
    r.LayoutID = int(row.ColumnInt(16));
    r.PageCount = int(row.ColumnInt(17));
    r.File = row.ColumnText(18);
    r.Thumb = row.ColumnText(19);
    r.Size = row.ColumnInt(20);
    r.AddTime = row.ColumnText(21);
    r.UpdateTime = row.ColumnText(22);
    r.Approved = row.ColumnInt(23) != 0;
    r.Uploader = row.ColumnText(24);
    return r;
}

std::vector<TTemplateRecord> TTemplateStore::List(const QString& kind, int offset, int limit)
{
    std::lock_guard guard(FDb.Lock());
    // Sorting by seq gives the order of adding, which keeps pages steady between requests. A
    // negative limit means no limit in SQLite.
    const std::string sql = std::string("SELECT ") + Columns +
                            " FROM templates WHERE kind = ?1 AND approved = 1 ORDER BY seq LIMIT ?2 OFFSET ?3";
    TSqliteStatement query(FDb, sql.c_str());
    query.Bind(1, kind).Bind(2, int64_t(limit)).Bind(3, int64_t(offset));
    std::vector<TTemplateRecord> list;
    while (query.Step())
        list.push_back(Read(query));
    return list;
}

int TTemplateStore::Count(const QString& kind)
{
    const TSqliteSnapshot snapshot(FDb);
    // Uses the same conditions as List, so the total given to clients agrees with the pages they
    // can fetch.
    TSqliteStatement query(FDb, "SELECT COUNT(*) FROM templates WHERE kind = ?1 AND approved = 1");
    query.Bind(1, kind);
    return query.Step() ? int(query.ColumnInt(0)) : 0;
}

std::optional<TTemplateRecord> TTemplateStore::FindApproved(const QString& id)
{
    const TSqliteSnapshot snapshot(FDb);
    const std::string sql = std::string("SELECT ") + Columns + " FROM templates WHERE id = ?1 AND approved = 1";
    TSqliteStatement query(FDb, sql.c_str());
    query.Bind(1, id);
    // A template that is still pending gives the same empty result as an unknown id.
    if (!query.Step())
        return std::nullopt;
    return Read(query);
}

bool TTemplateStore::Approve(const QString& id)
{
    // The lock covers both the update and the count of changes, so the count belongs to this
    // update. Approving a template twice returns true both times, because SQLite counts matched
    // rows; only an unknown id gives false.
    std::lock_guard guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE templates SET approved = 1 WHERE id = ?1");
    update.Bind(1, id).Execute();
    return FDb.Changes() > 0;
}

std::vector<TTemplateRecord> TTemplateStore::Pending()
{
    std::lock_guard guard(FDb.Lock());
    // Templates waiting for approval, the one added first at the front.
    const std::string sql = std::string("SELECT ") + Columns + " FROM templates WHERE approved = 0 ORDER BY seq";
    TSqliteStatement query(FDb, sql.c_str());
    std::vector<TTemplateRecord> list;
    while (query.Step())
        list.push_back(Read(query));
    return list;
}

qint64 TTemplateStore::UploadedBytes(const QString& uploader)
{
    // Add calls this inside its open transaction, so the snapshot has to work there as well as on
    // its own.
    const TSqliteSnapshot snapshot(FDb);
    // SUM over no rows is NULL, which COALESCE turns into 0 for a first upload. Pending and
    // approved uploads count alike.
    TSqliteStatement query(FDb, "SELECT COALESCE(SUM(bytes), 0) FROM template_uploads WHERE uploader = ?1");
    query.Bind(1, uploader);
    return query.Step() ? query.ColumnInt(0) : 0;
}

} // namespace PlvService
