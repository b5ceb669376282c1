#include "TeamAccess.h"

namespace PlvService {

TTeamAccess TTeamAccess::Check(TTeamStore& teams, TAccountStore& accounts, const TRequestFields& fields, bool withProject)
{
    TTeamAccess access;
    const std::optional<TAccountRecord> account = accounts.AccountOfToken(fields.Token());
    if (!account) {
        access.Refusal = TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Please log in again"));
        return access;
    }
    access.Account = *account;
    if (!withProject)
        return access;
    const QString id = fields.Value(QStringLiteral("id")).trimmed();
    if (id.isEmpty()) {
        access.Refusal = TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("The field id is missing"));
        return access;
    }
    const std::optional<TTeamProject> project = teams.Find(id);
    if (!project || !teams.IsMember(project->Row, account->ID)) {
        access.Refusal = TServiceReply::Failure(TReplyCode::TeamNotMember, QStringLiteral("You are not a member of this team project"));
        return access;
    }
    access.Project = *project;
    return access;
}

} // namespace PlvService
