/*
 * Turns the service's reply into revisions sorted newest first. A revision needs a positive,
 * unique number and a web address to download from; the first entry that breaks this ends the
 * parse with false and an error text. Time, comment and preview are optional and never reject an
 * entry.
 */
#include "model/cloud/UCloudRevisionList.h"

#include "model/cloud/UCloudProjectList.h"

#include <QSet>

#include <algorithm>

namespace {

// Takes the number as JSON integer or as text: 7 and " 7 " both give 7, while "7a" gives 0, which
// Parse refuses.
qint64 RevisionNumber(const TJsonReply& value)
{
    if (value.IsInteger())
        return value.AsInteger(0);
    bool ok = false;
    const qint64 number = value.AsString().trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

bool TCloudRevisionList::Parse(const TJsonReply& reply, std::vector<TCloudRevision>& revisions, QString& error)
{
    // Emptied first, but after a false result it may hold the entries before the bad one, still
    // unsorted.
    revisions.clear();
    const TJsonReply list = reply.Member(QStringLiteral("revisions"));
    if (!list.IsArray()) {
        error = QStringLiteral("no list of revisions");
        return false;
    }
    QSet<qint64> seen;
    for (int i = 0; i < list.Count(); ++i) {
        const TJsonReply item = list.At(i);
        TCloudRevision revision;
        revision.Version = RevisionNumber(item.Member(QStringLiteral("Version")));
        if (revision.Version <= 0) {
            error = QStringLiteral("a revision without a number");
            return false;
        }
        if (seen.contains(revision.Version)) {
            error = QStringLiteral("revision %1 is listed twice").arg(revision.Version);
            return false;
        }
        seen.insert(revision.Version);
        revision.DownloadURL = item.S(QStringLiteral("URL"));
        if (!TCloudProjectList::IsWebAddress(revision.DownloadURL)) {
            error = QStringLiteral("revision %1 has no web address").arg(revision.Version);
            return false;
        }
        revision.SyncTime = QDateTime::fromString(item.S(QStringLiteral("AddTime")), Qt::ISODateWithMs).toUTC();
        revision.Comments = item.S(QStringLiteral("Message"));
        // "-" stands for no preview, whether the address is missing or unusable.
        const QString preview = item.S(QStringLiteral("PreviewURL"), QStringLiteral("-"));
        revision.PreviewURL = TCloudProjectList::IsWebAddress(preview) ? preview : QStringLiteral("-");
        revisions.push_back(revision);
    }
    std::sort(revisions.begin(), revisions.end(), [](const TCloudRevision& a, const TCloudRevision& b) { return a.Version > b.Version; });
    return true;
}
