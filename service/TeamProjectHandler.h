#pragma once
// The team endpoints around synchronisation: the caller's team projects
// ("/coproject/list"), members ("/coprojectsync/contributors",
// "addcontributor", "removecontributor", "/user/updatecontractname"), the
// caller's recent contacts ("/user/contacts"), revisions
// ("/coprojectsync/revisions", "download") and removal
// ("/coprojectsync/remove"). The README's "Team project members and
// revisions" section gives the rules.
#include "AccountStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "TeamMemberStore.h"
#include "TeamStore.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace PlvService {

// What the project list tells of a team project's publication.
struct TTeamListedPublication {
    bool Published = false;
    QString ShareURL;
    QString Key;
    // Whether the address asks for a password; the password itself never leaves the service.
    bool HasPassword = false;
};

class TTeamProjectHandler {
public:
    // The longest e-mail address and display name accepted.
    static constexpr int MaxEmailLength = 254;
    static constexpr int MaxNameLength = 100;

    TTeamProjectHandler(TTeamStore& teams, TTeamMemberStore& members, TAccountStore& accounts, std::function<QString()> serviceBase)
        : FTeams(teams), FMembers(members), FAccounts(accounts), FServiceBase(std::move(serviceBase))
    {
    }

    TServiceReply List(const TRequestFields& fields);
    TServiceReply Contributors(const TRequestFields& fields);
    TServiceReply AddContributor(const TRequestFields& fields);
    TServiceReply RemoveContributor(const TRequestFields& fields);
    TServiceReply UpdateName(const TRequestFields& fields);
    TServiceReply Contacts(const TRequestFields& fields);
    // Addresses the account sent review notices to: they are recent
    // contacts too, listed after the team ones.
    std::function<QStringList(qint64 account)> ReviewContacts;
    TServiceReply Revisions(const TRequestFields& fields);
    TServiceReply Download(const TRequestFields& fields);
    // "Key": the published project's key; its sync ID, title, device,
    // version and the address of its newest revision.
    TServiceReply Fetch(const TRequestFields& fields);
    TServiceReply Remove(const TRequestFields& fields);
    // The archive of the revision a link names; nothing when the link is
    // unknown or expired.
    std::optional<std::string> RevisionFile(const QString& key);
    // The whole project archive of a revision, put together from its stored
    // entries; nothing when an entry is missing.
    std::optional<std::string> RevisionArchive(qint64 projectRow, qint64 version);

    // Publishing hooks in here: the list shows a project's publication, and
    // a removed project's publication goes with it.
    std::function<TTeamListedPublication(qint64 projectRow)> PublicationOf;
    std::function<void(qint64 projectRow)> OnRemoved;

    // One local part, one "@", a domain with a dot, no blanks, at most
    // MaxEmailLength characters.
    static bool IsEmailAddress(const QString& email);

private:
    struct TAccess {
        std::optional<TServiceReply> Refusal;
        TAccountRecord Account;
        TTeamProject Project;
    };
    // idKey: the field naming the project ("id", or "ID" where the program
    // sends that); ownerOnly: the project's owner alone may ask.
    TAccess Check(const TRequestFields& fields, const QString& idKey, bool ownerOnly);
    std::optional<TAccountRecord> Account(const TRequestFields& fields, std::optional<TServiceReply>& refusal);
    QString RevisionURL(const TTeamProject& project, qint64 account, qint64 version);

    TTeamStore& FTeams;
    TTeamMemberStore& FMembers;
    TAccountStore& FAccounts;
    std::function<QString()> FServiceBase;
};

} // namespace PlvService
