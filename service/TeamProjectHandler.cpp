/*
 * Serves the team project requests: listing projects, managing contributors, showing revisions and
 * handing out downloads. Requests about one project pass through Check, which settles the account,
 * the project, the membership and, where needed, the ownership before anything is read or changed;
 * List, Contacts and Fetch need only the account and work from its own projects or contacts.
 * Downloads take two steps: a reply carries a URL with a fresh link key, and RevisionFile later
 * resolves that key and assembles the archive from the stored entries. Publication details, extra
 * contacts and the follow-up to a removal come through callbacks that may be unset.
 */
#include "TeamProjectHandler.h"

#include "PreviewBuilder.h"
#include "SyncArchive.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <functional>

namespace PlvService {

namespace {

TServiceReply RefuseTeamRequest(TReplyCode code, const QString& message)
{
    return TServiceReply::Failure(code, message);
}

QString TeamUtcText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// Members, invitations and contacts share this shape. An id of 0 marks someone without an account,
// and contacts carry an empty role.
rapidjson::Value TeamMemberJson(const TTeamMember& member, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("id", int64_t(member.Account), a);
    item.AddMember("email", JsonText(member.Email, a), a);
    item.AddMember("name", JsonText(member.Name, a), a);
    item.AddMember("role", JsonText(member.Role, a), a);
    return item;
}

// The array is filled with the reply's own allocator because it is moved into that reply; values
// from another allocator would point to memory that can vanish before the reply is sent. As fill
// runs before the return, callers may capture locals by reference.
TServiceReply TeamListReply(std::function<void(rapidjson::Value&, rapidjson::Document::AllocatorType&)> fill)
{
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value payload(rapidjson::kArrayType);
    fill(payload, reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

// A version field: digits only, so "10" is ten and "1e3" or "-1" are refused.
std::optional<qint64> RevisionNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // The conversion accepts a leading sign, so the first character is tested too and "+5" is
    // refused like "-1". The emptiness test has to stand before front(), which needs a character.
    // A number too large for 64 bits already leaves ok false.
    if (!ok || text.trimmed().isEmpty() || !text.trimmed().front().isDigit())
        return std::nullopt;
    return value;
}

} // namespace

bool TTeamProjectHandler::IsEmailAddress(const QString& email)
{
    // Exactly one "@" is required, so the position found below splits the address without doubt.
    if (email.isEmpty() || email.size() > MaxEmailLength || email.count(QLatin1Char('@')) != 1)
        return false;
    for (const QChar c : email)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    const QString domain = email.mid(at + 1);
    return at > 0 && domain.contains(QLatin1Char('.')) && !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.'));
}

std::optional<TAccountRecord> TTeamProjectHandler::Account(const TRequestFields& fields, std::optional<TServiceReply>& refusal)
{
    // The result is empty exactly when refusal gets set here, which is why callers may dereference
    // refusal after an empty result.
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(fields.Token());
    if (!account)
        refusal = RefuseTeamRequest(TReplyCode::BadToken, QStringLiteral("Please log in again"));
    return account;
}

TTeamProjectHandler::TAccess TTeamProjectHandler::Check(const TRequestFields& fields, const QString& idKey, bool ownerOnly)
{
    // Callers must look at Refusal before using the rest: on an early return the account or
    // project still has its default value. The name of the ID field is a parameter because some
    // endpoints read "id" and others "ID".
    TAccess access;
    const std::optional<TAccountRecord> account = Account(fields, access.Refusal);
    if (!account)
        return access;
    access.Account = *account;
    const QString id = fields.Value(idKey).trimmed();
    if (id.isEmpty()) {
        access.Refusal = RefuseTeamRequest(TReplyCode::MissingField, QStringLiteral("The field %1 is missing").arg(idKey));
        return access;
    }
    const std::optional<TTeamProject> project = FTeams.Find(id);
    // An unknown project and one of others get the same answer.
    if (!project || !FTeams.IsMember(project->Row, account->ID)) {
        access.Refusal = RefuseTeamRequest(TReplyCode::TeamNotMember, QStringLiteral("You are not a member of this team project"));
        return access;
    }
    access.Project = *project;
    // Ownership is tested after membership, so only a member can get this answer; an outsider has
    // already been told the same as for an unknown project.
    if (ownerOnly && project->Owner != account->ID)
        access.Refusal = RefuseTeamRequest(TReplyCode::TeamOwnerOnly, QStringLiteral("Only the project's creator can do this"));
    return access;
}

namespace {

// A project's device by its platform name ("MtWeb"), as its index names
// it; a device the program does not know is a phone's.
QString PlatformName(const std::optional<std::string>& index)
{
    static const QStringList names{QStringLiteral("MtMobile"), QStringLiteral("MtPad"),   QStringLiteral("MtWeb"),
                                   QStringLiteral("MtDesktop"), QStringLiteral("MtBlank"), QStringLiteral("MtCustom")};
    const QString name = TPreviewBuilder::PlatformOfIndex(index);
    // The fallback is the first entry of the list, so "MtMobile" has to stay in front. An empty
    // name takes this way as well.
    return names.contains(name) ? name : names.first();
}

} // namespace

TServiceReply TTeamProjectHandler::List(const TRequestFields& fields)
{
    std::optional<TServiceReply> refusal;
    const std::optional<TAccountRecord> account = Account(fields, refusal);
    if (!account)
        return std::move(*refusal);
    // The projects come from the account's memberships, so no further access check is needed per
    // item.
    return TeamListReply([&](rapidjson::Value& payload, auto& a) {
        for (const TTeamListedProject& listed : FMembers.ProjectsOf(account->ID)) {
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("ID", JsonText(listed.Project.SyncID, a), a);
            item.AddMember("Title", JsonText(listed.Project.Title, a), a);
            // Without the callback every project counts as unpublished, with the default values of
            // the structure.
            const TTeamListedPublication publication = PublicationOf ? PublicationOf(listed.Project.Row) : TTeamListedPublication{};
            item.AddMember("Key", JsonText(publication.Key, a), a);
            // The platform is read from the index at the project's current version, so it follows
            // the latest revision.
            item.AddMember("Platform", JsonText(PlatformName(FTeams.IndexAt(listed.Project.Row, listed.Project.Version)), a), a);
            item.AddMember("UpdateTime", JsonText(TeamUtcText(listed.UpdateTime), a), a);
            item.AddMember("Published", publication.Published, a);
            item.AddMember("ShareURL", JsonText(publication.ShareURL, a), a);
            // The field is sent empty for every project; HasPassword tells the client whether one
            // is set.
            item.AddMember("Password", "", a);
            item.AddMember("HasPassword", publication.HasPassword, a);
            item.AddMember("Version", int64_t(listed.Project.Version), a);
            item.AddMember("PageVersion", int64_t(listed.Project.Version), a);
            item.AddMember("IsMine", listed.Project.Owner == account->ID, a);
            payload.PushBack(item, a);
        }
    });
}

TServiceReply TTeamProjectHandler::Contributors(const TRequestFields& fields)
{
    // Any member may see the list, while the changes to it below ask for the owner.
    TAccess access = Check(fields, QStringLiteral("id"), false);
    if (access.Refusal)
        return std::move(*access.Refusal);
    return TeamListReply([&](rapidjson::Value& payload, auto& a) {
        for (const TTeamMember& member : FMembers.Members(access.Project.Row))
            payload.PushBack(TeamMemberJson(member, a), a);
    });
}

TServiceReply TTeamProjectHandler::AddContributor(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("id"), true);
    if (access.Refusal)
        return std::move(*access.Refusal);
    const QString email = fields.Value(QStringLiteral("email")).trimmed();
    if (!IsEmailAddress(email))
        return RefuseTeamRequest(TReplyCode::TeamBadMember, QStringLiteral("Please enter a correct email account."));
    // An e-mail without an account gives an empty optional, which equals no owner, so it goes on
    // to be invited. Stopping the owner's address here also keeps it from being recorded as a
    // contact, which Invite does before anything else.
    if (FMembers.AccountOfEmail(email) == access.Project.Owner)
        return RefuseTeamRequest(TReplyCode::TeamBadMember, QStringLiteral("The project's creator is a member already"));
    const TInviteOutcome outcome = FMembers.Invite(access.Project.Row, access.Account.ID, email);
    TServiceReply reply = TServiceReply::Success();
    const char* state = outcome == TInviteOutcome::Added ? "added" : outcome == TInviteOutcome::Invited ? "invited" : "member";
    reply.AddText("state", QString::fromLatin1(state));
    return reply;
}

TServiceReply TTeamProjectHandler::RemoveContributor(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("id"), true);
    if (access.Refusal)
        return std::move(*access.Refusal);
    const QString email = fields.Value(QStringLiteral("email")).trimmed();
    if (email.isEmpty())
        return RefuseTeamRequest(TReplyCode::MissingField, QStringLiteral("The field email is missing"));
    // The store would leave the owner in place anyway and report nothing removed; this test gives
    // the reason instead of calling the owner no member.
    if (FMembers.AccountOfEmail(email) == access.Project.Owner)
        return RefuseTeamRequest(TReplyCode::TeamBadMember, QStringLiteral("The project's creator cannot be removed"));
    const std::optional<qint64> removed = FMembers.Remove(access.Project.Row, email);
    if (!removed)
        return RefuseTeamRequest(TReplyCode::TeamBadMember, QStringLiteral("This account is no member of the project"));
    // A removed member's pages are free for the others at once.
    if (*removed != 0)
        FTeams.FreeAll(access.Project.Row, *removed);
    return TServiceReply::Success();
}

TServiceReply TTeamProjectHandler::UpdateName(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("id"), true);
    if (access.Refusal)
        return std::move(*access.Refusal);
    const QString name = fields.Value(QStringLiteral("name")).trimmed();
    // QString counts UTF-16 units, so a character outside the basic plane, such as an emoji, takes
    // two of the allowed length.
    if (name.isEmpty() || name.size() > MaxNameLength)
        return RefuseTeamRequest(TReplyCode::TeamBadName, QStringLiteral("A name needs 1 to %1 characters").arg(MaxNameLength));
    // The owner names the member by e-mail and may also name themselves. An invited address
    // without an account is refused, because display names are stored by account ID.
    const std::optional<qint64> account = FMembers.AccountOfEmail(fields.Value(QStringLiteral("email")));
    if (!account || !FTeams.IsMember(access.Project.Row, *account))
        return RefuseTeamRequest(TReplyCode::TeamBadMember, QStringLiteral("This account is no member of the project"));
    FMembers.SetDisplayName(access.Project.Row, *account, name);
    return TServiceReply::Success();
}

TServiceReply TTeamProjectHandler::Contacts(const TRequestFields& fields)
{
    std::optional<TServiceReply> refusal;
    const std::optional<TAccountRecord> account = Account(fields, refusal);
    if (!account)
        return std::move(*refusal);
    return TeamListReply([&](rapidjson::Value& payload, auto& a) {
        QSet<QString> listed;
        for (const TTeamMember& contact : FMembers.Contacts(account->ID)) {
            // Stored contacts go first and are remembered in lower case, so an address the
            // callback returns in another spelling is not listed a second time and the entry with
            // the account's ID and name is the one kept.
            listed.insert(contact.Email.toLower());
            payload.PushBack(TeamMemberJson(contact, a), a);
        }
        // This return leaves only the lambda; the reply still goes out with the stored contacts.
        if (!ReviewContacts)
            return;
        for (const QString& email : ReviewContacts(account->ID))
            if (!listed.contains(email.toLower()))
                payload.PushBack(TeamMemberJson(TTeamMember{0, email, QString(), QString()}, a), a);
    });
}

QString TTeamProjectHandler::RevisionURL(const TTeamProject& project, qint64 account, qint64 version)
{
    // Each call stores a new link key bound to this account, so a URL is personal: it stops
    // opening when its lifetime ends or the membership does, even if someone else holds it.
    return FServiceBase() + QStringLiteral("/coprojectsync/revision/") + FMembers.RevisionLink(project.Row, account, version)
           + QStringLiteral(".zip");
}

TServiceReply TTeamProjectHandler::Revisions(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("ID"), false);
    if (access.Refusal)
        return std::move(*access.Refusal);
    // Names are looked up by account ID among the present members. The author of an old revision
    // who has since left is not in the table, and value() then gives an empty name.
    QHash<qint64, QString> names;
    for (const TTeamMember& member : FMembers.Members(access.Project.Row))
        names.insert(member.Account, member.Name);
    // The store's order is taken as oldest first: both the reversed loop and the choice of the
    // previewed revision below depend on it.
    const std::vector<TTeamRevision> revisions = FTeams.Revisions(access.Project.Row);
    // A published project is previewed at its newest revision.
    const TTeamListedPublication publication = PublicationOf ? PublicationOf(access.Project.Row) : TTeamListedPublication{};
    return TeamListReply([&](rapidjson::Value& payload, auto& a) {
        // Newest first.
        for (auto it = revisions.rbegin(); it != revisions.rend(); ++it) {
            // Only the first step of the reversed loop can be previewed, and only when the
            // publication has a share URL; every other revision reports "-".
            const bool previewed = publication.Published && !publication.ShareURL.isEmpty() && it == revisions.rbegin();
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("Version", int64_t(it->Version), a);
            item.AddMember("AddTime", JsonText(TeamUtcText(it->Time), a), a);
            item.AddMember("URL", JsonText(RevisionURL(access.Project, access.Account.ID, it->Version), a), a);
            item.AddMember("Author", JsonText(names.value(it->Author), a), a);
            item.AddMember("Message", JsonText(it->Comment, a), a);
            item.AddMember("PreviewURL", JsonText(previewed ? publication.ShareURL : QStringLiteral("-"), a), a);
            payload.PushBack(item, a);
        }
    });
}

TServiceReply TTeamProjectHandler::Download(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("ID"), false);
    if (access.Refusal)
        return std::move(*access.Refusal);
    // Without a version field the current revision is served. A field that is present has to hold
    // a valid number, so an empty one is refused and does not mean the newest.
    qint64 version = access.Project.Version;
    if (fields.Has(QStringLiteral("version"))) {
        const std::optional<qint64> asked = RevisionNumber(fields.Value(QStringLiteral("version")));
        // Versions run from 1 to the project's current one: at version 7, "1" and "7" are accepted
        // while "0" and "8" are refused before a link is made.
        if (!asked || *asked < 1 || *asked > access.Project.Version)
            return RefuseTeamRequest(TReplyCode::TeamNoRevision, QStringLiteral("There is no such revision"));
        version = *asked;
    }
    TServiceReply reply = TServiceReply::Success();
    reply.AddText("payload", RevisionURL(access.Project, access.Account.ID, version));
    return reply;
}

// A published project of the account's, found by its publication key: a
// key is no permission of its own, so a project the account is no member
// of is not found.
TServiceReply TTeamProjectHandler::Fetch(const TRequestFields& fields)
{
    std::optional<TServiceReply> refusal;
    const std::optional<TAccountRecord> account = Account(fields, refusal);
    if (!account)
        return std::move(*refusal);
    const QString key = fields.Value(QStringLiteral("Key")).trimmed();
    for (const TTeamListedProject& listed : FMembers.ProjectsOf(account->ID)) {
        const TTeamListedPublication publication = PublicationOf ? PublicationOf(listed.Project.Row) : TTeamListedPublication{};
        // The empty key is excluded explicitly, since otherwise a request without one could match
        // a publication whose key is empty.
        if (key.isEmpty() || !publication.Published || publication.Key != key)
            continue;
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value payload(rapidjson::kObjectType);
        payload.AddMember("ID", JsonText(listed.Project.SyncID, a), a);
        payload.AddMember("Title", JsonText(listed.Project.Title, a), a);
        payload.AddMember("Platform", JsonText(PlatformName(FTeams.IndexAt(listed.Project.Row, listed.Project.Version)), a), a);
        payload.AddMember("Version", int64_t(listed.Project.Version), a);
        payload.AddMember("URL", JsonText(RevisionURL(listed.Project, account->ID, listed.Project.Version), a), a);
        reply.Add("payload", std::move(payload));
        return reply;
    }
    return RefuseTeamRequest(TReplyCode::TeamNotMember, QStringLiteral("No team project of yours is published under this key"));
}

TServiceReply TTeamProjectHandler::Remove(const TRequestFields& fields)
{
    TAccess access = Check(fields, QStringLiteral("id"), true);
    if (access.Refusal)
        return std::move(*access.Refusal);
    FMembers.DeleteProject(access.Project.Row);
    // The callback runs after the rows are gone, so it gets the row number as a bare identifier
    // and can no longer look the project up in the store.
    if (OnRemoved)
        OnRemoved(access.Project.Row);
    return TServiceReply::Success();
}

std::optional<std::string> TTeamProjectHandler::RevisionFile(const QString& key)
{
    // No token is read on this path: the key stands for the member, and the lookup tests its age
    // and the membership on each fetch.
    const std::optional<std::pair<qint64, qint64>> revision = FMembers.RevisionOfLink(key);
    if (!revision)
        return std::nullopt;
    return RevisionArchive(revision->first, revision->second);
}

std::optional<std::string> TTeamProjectHandler::RevisionArchive(qint64 projectRow, qint64 version)
{
    std::vector<TSyncArchiveEntry> entries;
    // The map leads from entry names to the stored blobs of that version, so an older revision is
    // rebuilt with the contents it had then.
    const TTeamEntries names = FTeams.EntriesAt(projectRow, version);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        std::optional<std::string> bytes = FTeams.Blob(projectRow, it.value());
        if (!bytes)
            return std::nullopt; // a damaged store never yields a partial archive
        entries.push_back({it.key(), std::move(*bytes)});
    }
    // A version without entries yields nothing, so the caller never receives an empty archive.
    if (entries.empty())
        return std::nullopt;
    // The archive is given the revision's own time and not the moment of the download, so fetching
    // a revision again later passes the same time. It stays 0 if no revision with that version is
    // listed.
    qint64 time = 0;
    for (const TTeamRevision& revision : FTeams.Revisions(projectRow))
        if (revision.Version == version)
            time = revision.Time;
    return TSyncArchive::Write(entries, time);
}

} // namespace PlvService
