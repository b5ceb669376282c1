#pragma once
// The template catalogue the service offers: categories, templates of three
// kinds (example projects, project templates, page templates) and their
// files, kept under names of the service's own in "templates/" of the data
// folder. Uploads are stored as pending and listed only once approved.
#include "SqliteDatabase.h"

#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace PlvService {

// A version as an integer triple, so that "3.10" sorts after "3.9".
struct TTemplateVersion {
    int Major = 0, Minor = 0, Patch = 0;
    // "3", "3.10", "3.10.2"; nothing for anything else ("3.x", "").
    static std::optional<TTemplateVersion> Parse(const QString& text);
    QString Text() const;
};

struct TTemplateRecord {
    QString ID;
    QString Kind; // "project", "sample" or "page"
    QString Name;
    QString Platform;
    int Width = 0, Height = 0;
    bool Landscape = false;
    QString Description, Author;
    TTemplateVersion ProjectVersion, PageVersion;
    int CategoryID = 0, LayoutID = 0, PageCount = 0;
    QString File, Thumb; // the service's file names; Thumb may be empty
    qint64 Size = 0;
    QString AddTime, UpdateTime; // ISO 8601, UTC
    bool Approved = false;
    QString Uploader;
};

struct TTemplateCategoryRecord {
    int ID = 0;
    QString Name;
};

class TTemplateStore {
public:
    TTemplateStore(TSqliteDatabase& db, QString folder) : FDb(db), FFolder(std::move(folder)) {}

    void Open();
    const QString& Folder() const { return FFolder; }

    void SetCategories(const QString& kind, const std::vector<TTemplateCategoryRecord>& categories);
    std::vector<TTemplateCategoryRecord> Categories(const QString& kind);

    // Stores the files under fresh names and the record; fills ID, File,
    // Thumb, Size and the times. Raises on a failure, leaving nothing behind.
    // An upload (a record with an uploader) is refused, with nothing kept,
    // when it would take the uploader's templates beyond quota: checked
    // inside the transaction, so that uploads sent at once cannot each take
    // the room that was left before any of them was stored.
    std::optional<TTemplateRecord> Add(TTemplateRecord record, const std::string& file, const std::string& thumb,
                                       qint64 quota = std::numeric_limits<qint64>::max());
    // Approved templates of a kind, oldest first; offset/limit page them.
    std::vector<TTemplateRecord> List(const QString& kind, int offset = 0, int limit = 1000000);
    int Count(const QString& kind);
    std::optional<TTemplateRecord> FindApproved(const QString& id);
    bool Approve(const QString& id);
    // Uploads waiting for approval, oldest first.
    std::vector<TTemplateRecord> Pending();
    // The bytes of stored uploads of one uploader.
    qint64 UploadedBytes(const QString& uploader);

private:
    TTemplateRecord Read(TSqliteStatement& row) const;
    void DropFiles(const TTemplateRecord& record);
    QString WriteFile(const std::string& bytes, const QString& ext);

    TSqliteDatabase& FDb;
    QString FFolder;
};

} // namespace PlvService
