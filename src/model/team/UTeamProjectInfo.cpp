/*
 * Turns the team service's JSON replies into typed lists and tells views when a project's
 * publication changes. The project, member and revision readers share one path: take the payload
 * array, check each element, then either add it or raise the skipped count. The lock reader
 * differs, since one holder number out of range makes it refuse the whole reply. The setters at
 * the centre compare, store and then trigger the event object that the copies of a project share.
 */
#include "model/team/UTeamProjectInfo.h"

#include "base/core/TextCoding.h"
#include "model/templates/UTemplateTypes.h"
#include "base/web/UJsonNumbers.h"
#include "model/document/UVellAbstractNode.h"
#include "model/team/UTeamArchive.h"

#include <QSet>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <climits>

namespace {

// Nothing when "payload" is there but no array.
std::optional<TJsonReply> PayloadArray(const TJsonReply& reply)
{
    const TJsonReply payload = reply.Member(QStringLiteral("payload"));
    if (payload.IsNull() || payload.IsArray())
        return payload;
    return std::nullopt;
}

bool IsWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

// Text meant for display only: one line, no control characters.
QString PlainText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Each control character becomes a blank instead of vanishing, so two lines "A" and "B" read
    // "A B" and not "AB".
    for (const QChar c : text)
        out += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    return out.trimmed();
}

// The service names the device ("MtWeb"); a number, as older services
// sent, is taken when it is a device's.
TVellPlatform PlatformOf(const TJsonReply& value)
{
    if (value.IsString())
        return NameToPlatform(value.AsString());
    const std::optional<qint64> number = TTeamReplies::Number(value);
    // Number has already refused negatives, so the upper bound is enough to keep the cast within
    // the device range. Anything unreadable or too large becomes MtMobile.
    return number && *number <= qint64(TVellPlatform::MtCustom) ? TVellPlatform(*number) : TVellPlatform::MtMobile;
}

std::optional<TProjectInfo> ReadProject(const TJsonReply& item)
{
    TProjectInfo info;
    info.ID = item.S(QStringLiteral("ID")).trimmed();
    // A missing version counts as 0, but one that is present and unreadable, such as "x" or "-3",
    // costs the project its place in the list.
    const std::optional<qint64> version = TTeamReplies::Number(item.Member(QStringLiteral("Version")));
    // The ID becomes part of a file name: only a GUID is taken.
    if (!item.IsObject() || !IsGUIDText(info.ID) || (!item.Member(QStringLiteral("Version")).IsNull() && !version))
        return std::nullopt;
    // A platform given as a number beyond an int would wrap to another
    // device; one given by its name is read by name.
    const TJsonReply platform = item.Member(QStringLiteral("Platform"));
    if (!platform.IsString() && !TJsonNumbers::AbsentOrIn(item, QStringLiteral("Platform"), INT_MIN, INT_MAX))
        return std::nullopt;
    info.Version = version.value_or(0);
    info.Title = PlainText(item.S(QStringLiteral("Title")));
    info.Key = PlainText(item.S(QStringLiteral("Key")));
    info.Platform = int(PlatformOf(item.Member(QStringLiteral("Platform"))));
    info.UpdateTime = TTeamReplies::ParseTime(item.S(QStringLiteral("UpdateTime")));
    info.IsPublished = item.B(QStringLiteral("Published"));
    info.ShareURL = item.S(QStringLiteral("ShareURL"));
    info.Password = item.S(QStringLiteral("Password"));
    // A password sent along counts as set even when the flag is missing or false.
    info.HasPassword = item.B(QStringLiteral("HasPassword")) || !info.Password.isEmpty();
    info.IsMine = item.B(QStringLiteral("IsMine"));
    return info;
}

} // namespace

namespace {

template <class T>
void SetAndTell(TProjectInfo& project, T& field, const T& value)
{
    // An equal value stays silent, which also stops a handler that writes the same value back from
    // triggering itself without end.
    if (field == value)
        return;
    // Stored before the trigger, so that handlers read the new value from the sender. Other copies
    // of the project share the event object but not the field: they keep their old value until a
    // subscriber updates them.
    field = value;
    if (project.Events)
        project.Events->Trigger(TTeamProjectEvents::Change, project);
}

} // namespace

void TProjectInfo::SetKey(const QString& value)
{
    SetAndTell(*this, Key, value);
}

void TProjectInfo::SetPassword(const QString& value)
{
    SetAndTell(*this, Password, value);
}

void TProjectInfo::SetShareURL(const QString& value)
{
    SetAndTell(*this, ShareURL, value);
}

void TProjectInfo::SetIsPublished(bool value)
{
    SetAndTell(*this, IsPublished, value);
}

std::optional<qint64> TTeamReplies::Number(const TJsonReply& value)
{
    // A negative integer is refused here, as the digit test below does for text.
    if (value.IsInteger())
        return value.AsInteger() >= 0 ? std::optional<qint64>(value.AsInteger()) : std::nullopt;
    if (!value.IsString())
        return std::nullopt;
    const QString text = value.AsString().trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // toLongLong would accept a leading sign, so the first character must be a digit: " 42 " gives
    // 42, while "+42", "-1", "4.5" and a number beyond 64 bits give nothing. The empty test must
    // come before front(), which needs a character.
    if (!ok || text.isEmpty() || !text.front().isDigit())
        return std::nullopt;
    return number;
}

std::optional<QList<TEnterprisePageLockInfo>> TTeamReplies::Locks(const TJsonReply& reply)
{
    QList<TEnterprisePageLockInfo> locks;
    const TJsonReply list = reply.Member(QStringLiteral("locks"));
    for (int i = 0; i < list.Count(); ++i) {
        const TJsonReply item = list.At(i);
        // Refuses the whole reply rather than this one lock: ApplyLocks treats a page missing from
        // the list as free, so a shortened list would show a held page as unlocked. A holder of
        // 2147483648 is one past the limit and ends the reading here.
        if (!TJsonNumbers::AbsentOrIn(item, QStringLiteral("userID"), 0, INT_MAX))
            return std::nullopt;
        TEnterprisePageLockInfo lock;
        lock.PageID = item.S(QStringLiteral("pageID"));
        lock.UserID = int(TJsonNumbers::In(item.Member(QStringLiteral("userID")), 0, INT_MAX).value_or(0));
        lock.UserName = item.S(QStringLiteral("name"));
        lock.UserEmail = item.S(QStringLiteral("email"));
        lock.LockTime = QDateTime::fromString(item.S(QStringLiteral("lockTime")), Qt::ISODate).toUTC();
        // Entries without a usable page ID or holder are dropped without a count. An unreadable
        // lock time does not matter here: the lock is kept with an invalid time.
        if (TTeamArchive::IsNodeID(lock.PageID) && lock.UserID != 0)
            locks << lock;
    }
    return locks;
}

QDateTime TTeamReplies::ParseTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text without a zone is parsed as local time. Setting the spec relabels it and leaves the
    // clock reading alone: "2024-05-01 10:00:00" becomes 10:00 UTC on any computer. Converting
    // with toUTC would shift it by the local offset. A text that fits neither format comes back as
    // an invalid time.
    if (time.isValid() && time.timeSpec() == Qt::LocalTime && !text.contains(QLatin1Char('+')))
        time.setTimeSpec(Qt::UTC);
    return time;
}

std::optional<TTeamList<TProjectInfo>> TTeamReplies::Projects(const TJsonReply& reply)
{
    const std::optional<TJsonReply> list = PayloadArray(reply);
    if (!list)
        return std::nullopt;
    TTeamList<TProjectInfo> out;
    QSet<QUuid> seen;
    for (int i = 0; i < list->Count(); ++i) {
        std::optional<TProjectInfo> info = ReadProject(list->At(i));
        // The same project twice is shown once, as first listed: IDs compare
        // as GUIDs, so another letter case or braces name the same project
        // (and would otherwise give it a second file in the team folder).
        const QUuid id = info ? QUuid::fromString(info->ID) : QUuid();
        // An unreadable element has no ID to compare, so it is tested first; it and a repeated
        // project both add to the same count.
        if (!info || seen.contains(id)) {
            ++out.Skipped;
            continue;
        }
        seen.insert(id);
        out.Items << *info;
    }
    return out;
}

std::optional<TTeamList<TEnterpriseMemberInfo>> TTeamReplies::Members(const TJsonReply& reply)
{
    const std::optional<TJsonReply> list = PayloadArray(reply);
    if (!list)
        return std::nullopt;
    TTeamList<TEnterpriseMemberInfo> out;
    for (int i = 0; i < list->Count(); ++i) {
        const TJsonReply item = list->At(i);
        TEnterpriseMemberInfo member;
        member.FEmail = item.S(QStringLiteral("email")).trimmed();
        const std::optional<qint64> id = Number(item.Member(QStringLiteral("id")));
        // A member without an ID is kept with 0, but an ID that is present and unreadable is
        // skipped. So is one above INT_MAX, because FID is an int and the cast below would change
        // the number.
        if (!item.IsObject() || member.FEmail.isEmpty() || (!item.Member(QStringLiteral("id")).IsNull() && !id) || id.value_or(0) > INT_MAX) {
            ++out.Skipped;
            continue;
        }
        member.FID = int(id.value_or(0));
        member.FName = PlainText(item.S(QStringLiteral("name")));
        member.FRole = item.S(QStringLiteral("role"));
        out.Items << member;
    }
    return out;
}

std::optional<TTeamList<TProjectHistoryVersionInfo>> TTeamReplies::Revisions(const TJsonReply& reply)
{
    const std::optional<TJsonReply> list = PayloadArray(reply);
    if (!list)
        return std::nullopt;
    TTeamList<TProjectHistoryVersionInfo> out;
    const int n = list->Count();
    for (int i = 0; i < n; ++i) {
        const TJsonReply item = list->At(i);
        TProjectHistoryVersionInfo revision;
        const TJsonReply number = item.Member(QStringLiteral("Version"));
        // The place is counted over the whole array, so a skipped element does not renumber the
        // others: of three revisions without numbers the first gets 3, the next 2 and the last 1.
        // A number that is present but unreadable is not replaced by the place; that revision is
        // skipped.
        const std::optional<qint64> version = number.IsNull() ? std::optional<qint64>(n - i) : Number(number);
        revision.DownloadURL = item.S(QStringLiteral("URL")).trimmed();
        if (!item.IsObject() || !version || !IsWebAddress(revision.DownloadURL)) {
            ++out.Skipped;
            continue;
        }
        revision.Version = *version;
        revision.SyncTime = ParseTime(item.S(QStringLiteral("AddTime")));
        revision.Owner = PlainText(item.S(QStringLiteral("Author")));
        revision.Comments = PlainText(item.S(QStringLiteral("Message")));
        revision.PreviewURL = item.S(QStringLiteral("PreviewURL"), QStringLiteral("-"));
        // A bad preview address costs only the preview: the revision stays, marked "-", because it
        // can still be downloaded. A bad download address has already excluded it above.
        if (revision.PreviewURL != QLatin1String("-") && !IsWebAddress(revision.PreviewURL))
            revision.PreviewURL = QStringLiteral("-");
        out.Items << revision;
    }
    return out;
}
