#pragma once
// Who belongs to which team project beyond the owner: members (accounts),
// invitations of e-mails that have no account yet (they become membership
// when that e-mail registers), the display name a member carries in one
// project, each account's recently invited contacts, and the download links
// of revisions. Lives in the same database as the team store, whose tables
// it reads for the project list and clears when a project is removed.
#include "SqliteDatabase.h"
#include "TeamStore.h"

#include <optional>
#include <utility>
#include <vector>

namespace PlvService {

struct TTeamMember {
    qint64 Account = 0; // 0: an invitation still waiting for its e-mail to register
    QString Email;
    QString Name; // the display name in the project, else the account's name
    QString Role; // "owner", "member" or "invited"
};

struct TTeamListedProject {
    TTeamProject Project;
    qint64 UpdateTime = 0; // of the latest revision, seconds since the epoch
};

enum class TInviteOutcome { Added, Invited, AlreadyMember };

class TTeamMemberStore {
public:
    // How many recent contacts an account keeps.
    static constexpr int MaxContacts = 50;

    explicit TTeamMemberStore(TSqliteDatabase& db);
    virtual ~TTeamMemberStore() = default;
    void Open();
    virtual qint64 Now() const;

    std::vector<TTeamListedProject> ProjectsOf(qint64 account);
    // Members first (the owner leading), then waiting invitations.
    std::vector<TTeamMember> Members(qint64 project);
    std::optional<qint64> AccountOfEmail(const QString& email);

    // Records the e-mail as a contact of the inviter in any case. An
    // e-mail with an account becomes a member (and its waiting invitation,
    // if any, is confirmed); one without waits as an invitation, which its
    // registration alone never turns into membership.
    TInviteOutcome Invite(qint64 project, qint64 inviter, const QString& email);
    // A member (whose account is returned) or a waiting invitation (0);
    // nothing when the e-mail is neither.
    std::optional<qint64> Remove(qint64 project, const QString& email);
    void SetDisplayName(qint64 project, qint64 account, const QString& name);
    std::vector<TTeamMember> Contacts(qint64 account);

    // Every row of the project, in this store and in the team store.
    void DeleteProject(qint64 project);

    // A link key (32 hex digits) to one revision for a member; the archive
    // is assembled when the link is fetched, while the account is a member.
    QString RevisionLink(qint64 project, qint64 account, qint64 version);
    std::optional<std::pair<qint64, qint64>> RevisionOfLink(const QString& key);

private:
    TSqliteDatabase& FDb;
};

} // namespace PlvService
