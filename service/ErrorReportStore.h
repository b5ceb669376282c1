#pragma once
// The error reports that the program posts: every form field and every
// attached file. Each report also gets a folder "reports/<id>" in the data
// folder with "report.json" (the fields) and its files, so that a developer
// can read reports without a database tool.
#include "RequestFields.h"
#include "SqliteDatabase.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace PlvService {

struct TStoredFile {
    QString Field;
    QString FileName; // the client's name
    QString StoredPath; // relative to the reports folder
    int64_t Size = 0;
};

struct TErrorReport {
    int64_t Id = 0;
    QString ReceivedAt;
    TFieldPairs Fields;
    std::vector<TStoredFile> Files;
};

// A file name that must not take part in a path.
class EUnsafeFileName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TErrorReportStore {
public:
    TErrorReportStore(TSqliteDatabase& db, QString reportsFolder);

    void Open();
    // Raises EUnsafeFileName (and stores nothing) when a file name is absolute
    // or climbs with "..".
    int64_t Add(const TFieldPairs& fields, const std::vector<TUploadedFile>& files);
    std::optional<TErrorReport> Get(int64_t id);
    int64_t Count();

private:
    QString ReportFolder(int64_t id) const;
    void WriteFile(const QString& path, const QByteArray& bytes) const;
    std::vector<TStoredFile> SaveFiles(int64_t id, const std::vector<TUploadedFile>& files) const;
    void WriteSummary(int64_t id, const QString& receivedAt, const TFieldPairs& fields,
                      const std::vector<TStoredFile>& files) const;

    TSqliteDatabase& FDb;
    QString FFolder;
};

} // namespace PlvService
