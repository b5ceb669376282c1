#pragma once
// "/coprojectlock/getlocks", "lock", "freelock" and "freeall": one member at a
// time edits a page. Page lists come as IDs joined with ",".
#include "AccountStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "TeamAccess.h"
#include "TeamStore.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace PlvService {

class TTeamLockHandler {
public:
    // The most page IDs one request may name.
    static constexpr int MaxPages = 5000;

    TTeamLockHandler(TTeamStore& teams, TAccountStore& accounts) : FTeams(teams), FAccounts(accounts) {}

    TServiceReply GetLocks(const TRequestFields& fields);
    TServiceReply Lock(const TRequestFields& fields);
    TServiceReply FreeLock(const TRequestFields& fields);
    TServiceReply FreeAll(const TRequestFields& fields);

private:
    using TWork = std::function<TServiceReply(const TTeamAccess& access, const QStringList& pageIDs)>;
    // Every endpoint's prologue: the member's access to the project, and
    // with withPages the page list; the first refusal, else what work replies.
    TServiceReply Serve(const TRequestFields& fields, bool withPages, const TWork& work);
    // Nothing, with the refusal in refusal, when the list is unusable.
    static std::optional<QStringList> PageIDs(const TRequestFields& fields, std::optional<TServiceReply>& refusal);

    TTeamStore& FTeams;
    TAccountStore& FAccounts;
};

} // namespace PlvService
