/*
 * Stores each report twice: as database rows, and as a folder named by its id that holds the
 * uploaded files and a report.json. Add runs the whole path: it checks the names, charges the
 * account's quota, inserts the rows, writes the files and the summary, then commits. The database
 * part is one transaction, and the folder is removed by hand when a step fails, so rows and files
 * come and go together. Open has to run before the first Add, as it makes the tables and the
 * reports folder.
 */
#include "ErrorReportStore.h"

#include "UserKey.h"

#include "platform/rtl/TSafeFile.h"
#include "ServiceReply.h" // JsonText
#include "SafePath.h"

#include <QDateTime>
#include <QDir>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace PlvService {

namespace {

// upload_usage is a running total for each account with no link to the reports, so deleting a
// report's row does not lower it.
const char* const KErrorReportSchema = R"SQL(
CREATE TABLE IF NOT EXISTS error_reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS error_report_fields (
    report_id INTEGER NOT NULL REFERENCES error_reports(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS error_report_files (
    report_id INTEGER NOT NULL REFERENCES error_reports(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    field TEXT NOT NULL,
    file_name TEXT NOT NULL,
    stored_path TEXT NOT NULL,
    size INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS upload_usage (
    account TEXT PRIMARY KEY,
    bytes INTEGER NOT NULL
);
)SQL";

// Refuses the whole upload at the first bad name. Backslashes are turned into slashes in a copy,
// so that "..\x" is judged as "../x". The length is counted in UTF-8 bytes of the name as sent,
// where an accented letter takes two or more.
void CheckFileNames(const std::vector<TUploadedFile>& files)
{
    for (const TUploadedFile& file : files) {
        QString name = file.FileName;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!IsSafeRelativePath(name) || SafeBaseName(name).isEmpty())
            throw EUnsafeFileName("unsafe file name: " + file.FileName.toStdString());
        if (file.FileName.toUtf8().size() > TErrorReportStore::MaxFileNameBytes)
            throw EFileNameTooLong("file name too long");
    }
}

} // namespace

TErrorReportStore::TErrorReportStore(TSqliteDatabase& db, QString reportsFolder, int64_t uploadQuota)
    : FDb(db), FFolder(std::move(reportsFolder)), FUploadQuota(uploadQuota)
{
}

int64_t TErrorReportStore::UploadedBytes(const QString& account)
{
    std::lock_guard guard(FDb.Lock());
    TSqliteStatement used(FDb, "SELECT bytes FROM upload_usage WHERE account = ?1");
    used.Bind(1, account);
    // An account without a row has not been charged yet and counts as 0.
    return used.Step() ? used.ColumnInt(0) : 0;
}

// Inside the report's transaction, so that a refused or failed report
// charges nothing.
void TErrorReportStore::ChargeUploads(const QString& account, const TFieldPairs& fields, const std::vector<TUploadedFile>& files)
{
    // The fields are stored too: a report of long fields costs as a file would.
    int64_t added = 0;
    // Counts UTF-8 bytes, so "error" with a value of ten ASCII letters adds 15.
    for (const auto& [name, value] : fields)
        added += int64_t(name.toUtf8().size() + value.toUtf8().size());
    for (const TUploadedFile& file : files)
        added += int64_t(file.Content.size());
    // An upload of no bytes passes even at a full quota and leaves no usage row.
    if (added == 0)
        return;
    const int64_t used = UploadedBytes(account);
    // Subtracting from the quota keeps a large sum from overflowing. With a quota of 100 and 70
    // used, 30 more pass and 31 are refused.
    if (added > FUploadQuota - used)
        throw EUploadQuotaExceeded("upload quota exceeded");
    // The first charge inserts the row and later ones add to it: 70 and then 30 leave 100.
    TSqliteStatement charge(FDb, "INSERT INTO upload_usage (account, bytes) VALUES (?1, ?2) "
                                 "ON CONFLICT(account) DO UPDATE SET bytes = bytes + excluded.bytes");
    charge.Bind(1, account).Bind(2, added).Execute();
}

void TErrorReportStore::Open()
{
    std::lock_guard guard(FDb.Lock());
    FDb.ExecuteScript(KErrorReportSchema);
    // Has to follow the schema script, which creates upload_usage in a new database.
    TUserKey::ReplacePlainTokens(FDb, "upload_usage", "account", false);
    QDir().mkpath(FFolder);
}

QString TErrorReportStore::ReportFolder(int64_t id) const
{
    return FFolder + QLatin1Char('/') + QString::number(id);
}

// Turns a failed write into an exception, which makes Add clear the folder and skip the commit.
void TErrorReportStore::WriteFile(const QString& path, const QByteArray& bytes) const
{
    if (!Rtl::WriteFileSafely(path, bytes))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Expects the report's folder to exist already. The running number keeps equal names apart: two
// files log.txt of report 7 become 7/1_log.txt and 7/2_log.txt. The name is filled in last, so a
// "%1" inside it is not taken for a placeholder. The recorded path is relative to FFolder.
std::vector<TStoredFile> TErrorReportStore::SaveFiles(int64_t id, const std::vector<TUploadedFile>& files) const
{
    std::vector<TStoredFile> stored;
    int index = 0;
    for (const TUploadedFile& file : files) {
        // Our own name on disk; the client's name is only recorded.
        const QString relative = QStringLiteral("%1/%2_%3").arg(id).arg(++index).arg(SafeBaseName(file.FileName));
        WriteFile(FFolder + QLatin1Char('/') + relative, QByteArray::fromStdString(file.Content));
        stored.push_back({file.Field, file.FileName, relative, int64_t(file.Content.size())});
    }
    return stored;
}

void TErrorReportStore::WriteSummary(int64_t id, const QString& receivedAt, const TFieldPairs& fields,
                                     const std::vector<TStoredFile>& files) const
{
    rapidjson::Document document(rapidjson::kObjectType);
    auto& a = document.GetAllocator();
    document.AddMember("id", id, a);
    document.AddMember("receivedAt", JsonText(receivedAt, a), a);
    rapidjson::Value fieldList(rapidjson::kArrayType);
    for (const auto& [name, value] : fields) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("name", JsonText(name, a), a);
        item.AddMember("value", JsonText(value, a), a);
        fieldList.PushBack(item, a);
    }
    // AddMember moves the list into the document and leaves a null behind, so the list must be
    // complete by now.
    document.AddMember("fields", fieldList, a);
    rapidjson::Value fileList(rapidjson::kArrayType);
    for (const TStoredFile& file : files) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("field", JsonText(file.Field, a), a);
        item.AddMember("fileName", JsonText(file.FileName, a), a);
        item.AddMember("storedPath", JsonText(file.StoredPath, a), a);
        item.AddMember("size", file.Size, a);
        fileList.PushBack(item, a);
    }
    document.AddMember("files", fileList, a);
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    WriteFile(ReportFolder(id) + QStringLiteral("/report.json"), QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())));
}

int64_t TErrorReportStore::Add(const TFieldPairs& fields, const std::vector<TUploadedFile>& files, const QString& token)
{
    // Comes before the transaction, so a bad name is refused with nothing written.
    CheckFileNames(files);
    const QString receivedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    TSqliteTransaction transaction(FDb);
    // May throw on the quota, at a point where there is no folder to clear yet.
    ChargeUploads(TUserKey::QuotaKeyOf(FDb, token), fields, files);
    TSqliteStatement insert(FDb, "INSERT INTO error_reports (received_at) VALUES (?1)");
    insert.Bind(1, receivedAt).Execute();
    // Read before the field rows go in, because each insert changes the last id.
    const int64_t id = FDb.LastInsertId();
    try {
        TSqliteStatement field(FDb, "INSERT INTO error_report_fields (report_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // SQLite takes new bindings only after a statement that has run is reset.
            field.Reset();
            field.Bind(1, id).Bind(2, int64_t(i)).Bind(3, fields[i].first).Bind(4, fields[i].second).Execute();
        }
        if (!QDir().mkpath(ReportFolder(id)))
            throw std::runtime_error("cannot create the report folder");
        const std::vector<TStoredFile> stored = SaveFiles(id, files);
        TSqliteStatement file(FDb,
                              "INSERT INTO error_report_files (report_id, position, field, file_name, stored_path, size) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (std::size_t i = 0; i < stored.size(); ++i) {
            file.Reset();
            file.Bind(1, id).Bind(2, int64_t(i)).Bind(3, stored[i].Field).Bind(4, stored[i].FileName);
            file.Bind(5, stored[i].StoredPath).Bind(6, stored[i].Size).Execute();
        }
        WriteSummary(id, receivedAt, fields, stored);
        // Committed last, so a report's rows last only once its files and summary are written.
        transaction.Commit();
    } catch (...) {
        // A rollback does not reach the disk. It does take back the id, so the next report may get
        // the same folder, which must not still hold these files.
        QDir(ReportFolder(id)).removeRecursively();
        throw;
    }
    return id;
}

} // namespace PlvService
