#pragma once
// Who may touch a team project: the request's token must name a live account
// that is a member of the project "id" names. An unknown project and a
// project of others get the same answer, so ids cannot be probed.
#include "AccountStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "TeamStore.h"

#include <optional>

namespace PlvService {

struct TTeamAccess {
    std::optional<TServiceReply> Refusal; // set when the request is refused
    TAccountRecord Account;
    TTeamProject Project;

    // withProject false: only the account is checked (a first upload).
    static TTeamAccess Check(TTeamStore& teams, TAccountStore& accounts, const TRequestFields& fields, bool withProject = true);
};

} // namespace PlvService
