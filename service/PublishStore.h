#pragma once
// What publishing adds to a personal cloud project: whether it is published,
// the random share id its preview is served under (never the project's
// ID), the six-digit access code of phone and tablet projects, the share
// password as a salted digest only, and the folder of the current preview.
// Review notices and the addresses they went to are recorded here too: the
// local service sends no mail.
#include "SqliteDatabase.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace PlvService {

struct TPublication {
    qint64 ProjectRow = 0;
    bool Published = false;
    QString ShareID;
    QString AccessCode; // empty: none
    QByteArray PasswordSalt; // empty: no share password
    QByteArray PasswordDigest;
    int PasswordIterations = 0;
    QString PreviewFolder; // below the previews folder; empty: none yet
    qint64 PreviewVersion = 0;
    QString PreviewError; // the last failed export's message
    bool HasPassword() const { return !PasswordDigest.isEmpty(); }
};

class TPublishStore {
public:
    explicit TPublishStore(TSqliteDatabase& db);
    void Open();

    std::optional<TPublication> Of(qint64 projectRow);
    std::optional<TPublication> ByShareID(const QString& shareId);
    // At start: a publication whose first preview was still being made when
    // the service stopped is none (a publication needs its preview).
    void UnpublishUnprepared();
    // The preview folders publications name.
    QSet<QString> PreviewFolders();
    // Publishes with a new share id and, when wanted, a new access code
    // unique among live publications. Keeps the password.
    TPublication Publish(qint64 projectRow, bool withAccessCode);
    void Unpublish(qint64 projectRow);
    void SetPassword(qint64 projectRow, const QByteArray& salt, const QByteArray& digest, int iterations);
    void SetPreview(qint64 projectRow, const QString& folder, qint64 version);
    void SetPreviewError(qint64 projectRow, const QString& error);
    // The preview options of a project that keeps none of its own (a team
    // project); empty when none were set.
    QString Config(qint64 projectRow);
    void SetConfig(qint64 projectRow, const QString& config);
    // Inside the project delete's transaction.
    void DeleteRows(qint64 projectRow);

    void RecordReview(qint64 account, qint64 projectRow, const QStringList& emails, const QString& content, qint64 now);
    // The addresses the account sent notices to, most recent first.
    QStringList Contacts(qint64 account, int limit);
    // Notices the account recorded since that moment.
    qint64 ReviewsSince(qint64 account, qint64 since);

private:
    QString NewAccessCode();
    TSqliteDatabase& FDb;
};

} // namespace PlvService
