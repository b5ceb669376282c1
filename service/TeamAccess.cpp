/*
 * Checks run in order, account first and membership second, and the first refusal ends them. A
 * caller must look at Refusal first, since Account and Project are filled only once their own
 * check has passed.
 */
#include "TeamAccess.h"

#include "EndpointCheck.h"

namespace PlvService {

TTeamAccess TTeamAccess::Check(TTeamStore& teams, TAccountStore& accounts, const TRequestFields& fields, bool withProject)
{
    TTeamAccess access;
    std::optional<TAccountRecord> account;
    access.Refusal = withProject ? TEndpointCheck::SignedIn(accounts, fields, account, {"id"})
                                 : TEndpointCheck::SignedIn(accounts, fields, account);
    if (access.Refusal)
        return access;
    access.Account = *account;
    // Project stays default-constructed on this path, so a caller passing false must not read it.
    if (!withProject)
        return access;
    const QString id = fields.Value(QStringLiteral("id")).trimmed();
    const std::optional<TTeamProject> project = teams.Find(id);
    if (!project || !teams.IsMember(project->Row, account->ID)) {
        access.Refusal = TServiceReply::Failure(TReplyCode::TeamNotMember, QStringLiteral("You are not a member of this team project"));
        return access;
    }
    access.Project = *project;
    return access;
}

} // namespace PlvService
