#pragma once
// "/coprojectlock/getlocks", "lock", "freelock" and "freeall": one member at a
// time edits a page. Page lists come as IDs joined with ",".
#include "AccountStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "TeamStore.h"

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
    // Nothing, with the refusal in refusal, when the list is unusable.
    static std::optional<QStringList> PageIDs(const TRequestFields& fields, std::optional<TServiceReply>& refusal);

    TTeamStore& FTeams;
    TAccountStore& FAccounts;
};

} // namespace PlvService
