#pragma once
// Reading a check reply into a TSyncCheckInfo, and the lists a merge sends
// and takes under the user's conflict choice, written as the diff file the
// service reads. A reply is read only when it is sound for the local copy:
// every ID a GUID, no node named twice, and no conflict about a node the
// local index does not hold.
#include "base/web/TJsonReply.h"
#include "model/team/UTeamTypes.h"

#include <QByteArray>
#include <QSet>

#include <optional>

struct TTeamMergeLists {
    TSyncInfo PageLocal, PageRemote, MasterLocal, MasterRemote;
};

class TTeamSyncLists {
public:
    // payload: the reply's "payload"; localIDs: the nodes of the local index.
    // Nothing, with the reason in error, for a reply that cannot be trusted.
    static std::optional<TSyncCheckInfo> ReadCheck(const TJsonReply& payload, const QSet<QString>& localIDs, QString& error);
    // The base's IDs in their order, then each extra ID not yet listed.
    static TSyncInfo Merge(const TSyncInfo& extra, const TSyncInfo& base);
    static TTeamMergeLists Build(const TSyncCheckInfo& info, bool keepMine);
    // The diff file: {"page":{"local":L,"remote":L},"master":{...}}.
    static QByteArray DiffJson(const TTeamMergeLists& lists);
};
