#pragma once
// The error reports that the program posts: every form field and every
// attached file. Each report also gets a folder "reports/<id>" in the data
// folder with "report.json" (the fields) and its files, so that a developer
// can read reports without a database tool.
#include "RequestFields.h"
#include "SqliteDatabase.h"

#include <QString>

#include <cstdint>
#include <climits>
#include <stdexcept>
#include <vector>

namespace PlvService {

struct TStoredFile {
    QString Field;
    QString FileName; // the client's name
    QString StoredPath; // relative to the reports folder
    int64_t Size = 0;
};

// A file name that must not take part in a path.
class EUnsafeFileName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file name longer than the files of the reports folder may be named.
class EFileNameTooLong : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files would take the account beyond its quota of stored uploads.
class EUploadQuotaExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TErrorReportStore {
public:
    // The longest client file name kept, in UTF-8 bytes: the stored name
    // adds a prefix, and file systems allow 255 bytes.
    static constexpr int MaxFileNameBytes = 200;

    // uploadQuota: the bytes of stored files one account may hold in all.
    TErrorReportStore(TSqliteDatabase& db, QString reportsFolder, int64_t uploadQuota = INT64_MAX);

    void Open();
    // Stores nothing and raises EUnsafeFileName when a file name is absolute
    // or climbs with "..", EFileNameTooLong when one is longer than
    // MaxFileNameBytes, EUploadQuotaExceeded when the fields and files
    // would take the account of the request's token (all requests without
    // a live one share one quota) beyond its quota.
    int64_t Add(const TFieldPairs& fields, const std::vector<TUploadedFile>& files, const QString& token = {});
    // The bytes of stored files the account (its quota key) holds.
    int64_t UploadedBytes(const QString& account);

private:
    QString ReportFolder(int64_t id) const;
    void WriteFile(const QString& path, const QByteArray& bytes) const;
    std::vector<TStoredFile> SaveFiles(int64_t id, const std::vector<TUploadedFile>& files) const;
    void WriteSummary(int64_t id, const QString& receivedAt, const TFieldPairs& fields,
                      const std::vector<TStoredFile>& files) const;

    void ChargeUploads(const QString& account, const TFieldPairs& fields, const std::vector<TUploadedFile>& files);

    TSqliteDatabase& FDb;
    QString FFolder;
    int64_t FUploadQuota;
};

} // namespace PlvService
