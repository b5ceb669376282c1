#pragma once
// What a check answers: for pages and for masters, what the client must
// bring in ("local"), what it has to send ("remote"), and the nodes changed
// on both sides with the lists that apply when the client keeps its own
// version ("mine") or takes the service's ("theirs"). Worked out node by
// node from three indexes: the one the client's copy was based on, the
// current one, and the client's.
#include "TeamIndex.h"

#include <QStringList>

#include <rapidjson/document.h>

namespace PlvService {

struct TTeamSyncLists {
    QStringList Add;
    QStringList Update;
    QStringList Remove;
    bool IsEmpty() const { return Add.isEmpty() && Update.isEmpty() && Remove.isEmpty(); }
};

struct TTeamConflicts {
    TTeamSyncLists MineLocal, MineRemote, TheirsLocal, TheirsRemote;
    QStringList Messages;
};

struct TTeamKindDiff {
    TTeamSyncLists Local;
    TTeamSyncLists Remote;
    TTeamConflicts Conflict;
    bool IsEmpty() const { return Local.IsEmpty() && Remote.IsEmpty() && Conflict.Messages.isEmpty(); }
};

struct TTeamDiff {
    TTeamKindDiff Pages;
    TTeamKindDiff Masters;
    bool IsEmpty() const { return Pages.IsEmpty() && Masters.IsEmpty(); }

    // base: nullptr when the client's copy has no base on the service.
    static TTeamDiff Compute(const TTeamIndex* base, const TTeamIndex& current, const TTeamIndex& client);
    rapidjson::Value ToJson(rapidjson::Document::AllocatorType& allocator) const;
};

} // namespace PlvService
