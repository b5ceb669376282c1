/*
 * Turns a sync check reply into typed lists, and those into the lists a merge works with. Reading
 * goes down from ReadCheck through ReadKind and ReadLists to ReadIDs; a failure at the bottom sets
 * error and travels back as false, and ReadCheck then discards the half-filled record. Build folds
 * the chosen side of each conflict into the plain lists through Merge, and DiffJson writes the
 * outcome as compact JSON. Nothing is kept between calls.
 */
#include "model/team/UTeamSyncLists.h"

#include "base/texts/UMessageID.h"
#include "model/team/UTeamArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Appends to ids as it goes, so after a false return ids may hold the entries before the bad one;
// ReadCheck returns nothing in that case.
bool ReadIDs(const TJsonReply& lists, const char* name, QStringList& ids, QString& error)
{
    const TJsonReply array = lists.Member(QLatin1String(name));
    // A list that reads as null counts as empty, while any other value that is not an array makes
    // the reply unreadable.
    if (array.IsNull())
        return true;
    if (!array.IsArray()) {
        error = MessageText(TVellMessageID::msgTeamSyncReplyUnreadable);
        return false;
    }
    for (int i = 0; i < array.Count(); ++i) {
        const QString id = array.At(i).AsString();
        if (!TTeamArchive::IsNodeID(id)) {
            error = MessageText(TVellMessageID::msgTeamSyncReplyUnreadable);
            return false;
        }
        ids << id;
    }
    return true;
}

bool ReadLists(const TJsonReply& lists, TSyncInfo& info, QString& error)
{
    // The chain stops at the first list that fails, so error keeps the message for that one.
    return ReadIDs(lists, "add", info.AddPages, error) && ReadIDs(lists, "update", info.UpdatePages, error)
        && ReadIDs(lists, "remove", info.RemovePages, error);
}

bool ReadKind(const TJsonReply& kind, TSyncInfo& local, TSyncInfo& remote, TSyncConflictInfo& conflict, QString& error)
{
    const TJsonReply c = kind.Member(QStringLiteral("conflict"));
    if (!ReadLists(kind.Member(QStringLiteral("local")), local, error) || !ReadLists(kind.Member(QStringLiteral("remote")), remote, error)
        || !ReadLists(c.Member(QStringLiteral("mine")).Member(QStringLiteral("local")), conflict.MinSyncInfo.LocalInfo, error)
        || !ReadLists(c.Member(QStringLiteral("mine")).Member(QStringLiteral("remote")), conflict.MinSyncInfo.RemoteInfo, error)
        || !ReadLists(c.Member(QStringLiteral("theirs")).Member(QStringLiteral("local")), conflict.TheirsSyncInfo.LocalInfo, error)
        || !ReadLists(c.Member(QStringLiteral("theirs")).Member(QStringLiteral("remote")), conflict.TheirsSyncInfo.RemoteInfo, error))
        return false;
    // These lines decide whether a conflict counts at all: Build ignores the conflict lists while
    // ServerMessage is empty.
    const TJsonReply messages = c.Member(QStringLiteral("messages"));
    for (int i = 0; i < messages.Count(); ++i)
        conflict.ServerMessage << messages.At(i).AsString();
    return true;
}

QStringList All(const TSyncInfo& info)
{
    return info.AddPages + info.UpdatePages + info.RemovePages;
}

// A node named in two of the plain lists would be both taken and sent.
bool NamesTwice(const TSyncCheckInfo& info)
{
    const QStringList ids = All(info.PageLocalInfo) + All(info.PageRemoteInfo) + All(info.MasterLocalInfo) + All(info.MasterRemoteInfo);
    // The set drops repeats: the IDs a, b, a leave 2 of 3, so the sizes differ. A repeat within
    // one list counts too, as does one shared by page and master.
    return QSet<QString>(ids.begin(), ids.end()).size() != ids.size();
}

QJsonArray Array(const QStringList& ids)
{
    return QJsonArray::fromStringList(ids);
}

QJsonObject Lists(const TSyncInfo& info)
{
    return QJsonObject{{QStringLiteral("add"), Array(info.AddPages)},
                       {QStringLiteral("update"), Array(info.UpdatePages)},
                       {QStringLiteral("remove"), Array(info.RemovePages)}};
}

// A set beside the list: the lists come from the service and may be long.
QStringList MergeList(const QStringList& extra, const QStringList& base)
{
    // With base a, b and extra b, c, c the result is a, b, c. Repeats already in base stay.
    QStringList out = base;
    QSet<QString> present(base.begin(), base.end());
    for (const QString& id : extra)
        if (!present.contains(id)) {
            // Marking the ID here keeps a second copy later in extra out.
            present.insert(id);
            out << id;
        }
    return out;
}

} // namespace

std::optional<TSyncCheckInfo> TTeamSyncLists::ReadCheck(const TJsonReply& payload, const QSet<QString>& localIDs, QString& error)
{
    TSyncCheckInfo info;
    const TJsonReply version = payload.Member(QStringLiteral("base_version"));
    // The range is checked before the cast below narrows the value to int: 2147483648 is refused
    // instead of turning into another number.
    if (!version.IsInteger() || version.AsInteger() < 0 || version.AsInteger() > std::numeric_limits<int>::max()) {
        error = MessageText(TVellMessageID::msgTeamSyncReplyUnreadable);
        return std::nullopt;
    }
    info.BaseVersion = int(version.AsInteger());
    info.ShareURL = payload.S(QStringLiteral("ShareURL"));
    if (!ReadKind(payload.Member(QStringLiteral("page")), info.PageLocalInfo, info.PageRemoteInfo, info.PageConflictInfo, error)
        || !ReadKind(payload.Member(QStringLiteral("master")), info.MasterLocalInfo, info.MasterRemoteInfo, info.MasterConflictInfo, error))
        return std::nullopt;
    if (NamesTwice(info)) {
        error = MessageText(TVellMessageID::msgTeamSyncReplyNamesPageTwice);
        return std::nullopt;
    }
    // Mine-remote and theirs-local IDs must all be in localIDs, those under "add" included. One
    // unknown ID rejects the whole reply.
    for (const TSyncConflictInfo* conflict : {&info.PageConflictInfo, &info.MasterConflictInfo})
        for (const QString& id : All(conflict->MinSyncInfo.RemoteInfo) + All(conflict->TheirsSyncInfo.LocalInfo))
            if (!localIDs.contains(id)) {
                error = MessageText(TVellMessageID::msgTeamSyncReplyUnknownConflict);
                return std::nullopt;
            }
    return info;
}

TSyncInfo TTeamSyncLists::Merge(const TSyncInfo& extra, const TSyncInfo& base)
{
    return TSyncInfo{MergeList(extra.AddPages, base.AddPages), MergeList(extra.UpdatePages, base.UpdatePages),
                     MergeList(extra.RemovePages, base.RemovePages)};
}

TTeamMergeLists TTeamSyncLists::Build(const TSyncCheckInfo& info, bool keepMine)
{
    // The four members have one type, so a swapped order here would still compile; it has to
    // follow the declaration in TTeamMergeLists.
    TTeamMergeLists lists{info.PageLocalInfo, info.PageRemoteInfo, info.MasterLocalInfo, info.MasterRemoteInfo};
    const auto apply = [keepMine](const TSyncConflictInfo& conflict, TSyncInfo& local, TSyncInfo& remote) {
        if (conflict.ServerMessage.isEmpty())
            return;
        const TSyncConflictPagesInfo& chosen = keepMine ? conflict.MinSyncInfo : conflict.TheirsSyncInfo;
        // The plain list goes in as the base, so its IDs keep their places and the chosen side's
        // new ones follow.
        local = Merge(chosen.LocalInfo, local);
        remote = Merge(chosen.RemoteInfo, remote);
    };
    apply(info.PageConflictInfo, lists.PageLocal, lists.PageRemote);
    apply(info.MasterConflictInfo, lists.MasterLocal, lists.MasterRemote);
    return lists;
}

QByteArray TTeamSyncLists::DiffJson(const TTeamMergeLists& lists)
{
    const QJsonObject diff{
        {QStringLiteral("page"), QJsonObject{{QStringLiteral("local"), Lists(lists.PageLocal)}, {QStringLiteral("remote"), Lists(lists.PageRemote)}}},
        {QStringLiteral("master"),
         QJsonObject{{QStringLiteral("local"), Lists(lists.MasterLocal)}, {QStringLiteral("remote"), Lists(lists.MasterRemote)}}}};
    // QJsonObject sorts its keys, so "master" comes before "page" in the text. Empty lists are
    // written as [], so the keys are there in every diff.
    return QJsonDocument(diff).toJson(QJsonDocument::Compact);
}
