/*
 * Keeps the membership data of team projects in SQLite and answers who may be listed, invited,
 * removed or let in by a download link. Open has to run first, since it creates the tables the
 * other methods use. E-mails are matched through one folded key, so an invitation, a contact and
 * an account with the same address meet. Changes that touch several tables run in one transaction,
 * while download links depend on the membership row both when a member is removed and again when a
 * link is opened.
 */
#include "TeamMemberStore.h"
#include "SqliteSnapshot.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace PlvService {

namespace {

// The primary keys carry rules the statements below rely on: one invitation per project and
// e-mail, one display name per project and account, one contact per account and e-mail. Without
// them the OR IGNORE and OR REPLACE inserts would pile up duplicates.
const char* const KMemberSchema = R"sql(
CREATE TABLE IF NOT EXISTS team_invitations (
    project_id INTEGER NOT NULL,
    email_key TEXT NOT NULL,
    email TEXT NOT NULL,
    PRIMARY KEY (project_id, email_key));
CREATE TABLE IF NOT EXISTS team_display_names (
    project_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (project_id, account_id));
CREATE TABLE IF NOT EXISTS user_contacts (
    account_id INTEGER NOT NULL,
    email_key TEXT NOT NULL,
    email TEXT NOT NULL,
    added INTEGER NOT NULL,
    PRIMARY KEY (account_id, email_key));
CREATE TABLE IF NOT EXISTS team_revision_links (
    link_key TEXT PRIMARY KEY,
    project_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    created INTEGER NOT NULL,
    account_id INTEGER NOT NULL DEFAULT 0);
)sql";

// One account per e-mail in any letter case, as the account store keeps them.
QString MemberEmailKey(const QString& email)
{
    return email.trimmed().toCaseFolded();
}

QString RevisionLinkKey()
{
    // Four 32-bit numbers, each padded with zeros to eight hex digits, so 10 gives "0000000a" and
    // the key is 32 digits long whatever the numbers are. The key alone opens a download, hence
    // the operating system's generator instead of a seeded one.
    QString key;
    for (int i = 0; i < 4; ++i)
        key += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return key;
}

} // namespace

TTeamMemberStore::TTeamMemberStore(TSqliteDatabase& db) : FDb(db)
{
}

void TTeamMemberStore::Open()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    FDb.ExecuteScript(KMemberSchema);
    // Links of a data folder from before links named their member: such a
    // link names none, so it no longer opens.
    TSqliteStatement columns(FDb, "SELECT 1 FROM pragma_table_info('team_revision_links') WHERE name = 'account_id'");
    // SQLite's ADD COLUMN fails on a column that exists, so the table is asked first. A table just
    // created by the script has the column already and skips this.
    if (!columns.Step())
        FDb.ExecuteScript("ALTER TABLE team_revision_links ADD COLUMN account_id INTEGER NOT NULL DEFAULT 0;");
}

qint64 TTeamMemberStore::Now() const
{
    // Link creation, expiry and lookup all take the time from here, so a derived class that
    // overrides it moves them together.
    return QDateTime::currentSecsSinceEpoch();
}

std::vector<TTeamListedProject> TTeamMemberStore::ProjectsOf(qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    // The inner join makes the team_members row decide: an owner sees the project through that row
    // too, not through p.owner.
    TSqliteStatement rows(FDb,
                          "SELECT p.id, p.sync_id, p.title, p.owner, p.version, "
                          "(SELECT MAX(time) FROM team_revisions r WHERE r.project_id = p.id) "
                          "FROM team_projects p JOIN team_members m ON m.project_id = p.id "
                          "WHERE m.account_id = ?1 ORDER BY p.id");
    rows.Bind(1, int64_t(account));
    std::vector<TTeamListedProject> out;
    while (rows.Step())
        out.push_back({TTeamProject{rows.ColumnInt(0), rows.ColumnText(1), rows.ColumnText(2), rows.ColumnInt(3), rows.ColumnInt(4)},
                       rows.ColumnInt(5)});
    return out;
}

std::vector<TTeamMember> TTeamMemberStore::Members(qint64 project)
{
    const TSqliteSnapshot snapshot(FDb);
    // The comparison m.role <> 'owner' is 0 for the owner and 1 for the others, so ascending order
    // puts the owner first and leaves the rest in row order. The LEFT JOIN keeps members without a
    // display name, who then show their account's name.
    TSqliteStatement rows(FDb,
                          "SELECT a.id, a.email, COALESCE(n.name, a.name), m.role FROM team_members m "
                          "JOIN accounts a ON a.id = m.account_id "
                          "LEFT JOIN team_display_names n ON n.project_id = m.project_id AND n.account_id = m.account_id "
                          "WHERE m.project_id = ?1 ORDER BY m.role <> 'owner', m.rowid");
    rows.Bind(1, int64_t(project));
    std::vector<TTeamMember> out;
    while (rows.Step())
        out.push_back({rows.ColumnInt(0), rows.ColumnText(1), rows.ColumnText(2), rows.ColumnText(3)});
    TSqliteStatement waiting(FDb, "SELECT email FROM team_invitations WHERE project_id = ?1 ORDER BY rowid");
    waiting.Bind(1, int64_t(project));
    while (waiting.Step())
        out.push_back({0, waiting.ColumnText(0), QString(), QStringLiteral("invited")});
    return out;
}

std::optional<qint64> TTeamMemberStore::AccountOfEmail(const QString& email)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT id FROM accounts WHERE email_key = ?1");
    if (!row.Bind(1, MemberEmailKey(email)).Step())
        return std::nullopt;
    return row.ColumnInt(0);
}

TInviteOutcome TTeamMemberStore::Invite(qint64 project, qint64 inviter, const QString& email)
{
    TSqliteTransaction transaction(FDb);
    // Inviting the same address again replaces the row, which renews its time and row ID. Contacts
    // sorts by both, so the address moves to the top even when two invitations fall into the same
    // second.
    TSqliteStatement contact(FDb, "INSERT OR REPLACE INTO user_contacts (account_id, email_key, email, added) VALUES (?1, ?2, ?3, ?4)");
    contact.Bind(1, int64_t(inviter)).Bind(2, MemberEmailKey(email)).Bind(3, email.trimmed()).Bind(4, int64_t(Now())).Execute();
    TInviteOutcome outcome = TInviteOutcome::Invited;
    if (const std::optional<qint64> account = AccountOfEmail(email)) {
        TSqliteStatement member(FDb, "INSERT OR IGNORE INTO team_members (project_id, account_id, role) VALUES (?1, ?2, 'member')");
        member.Bind(1, int64_t(project)).Bind(2, int64_t(*account)).Execute();
        // The count has to be read before the DELETE below, which would overwrite it with its own.
        // No inserted row means the membership was there already, and its role stays as it was.
        outcome = FDb.Changes() > 0 ? TInviteOutcome::Added : TInviteOutcome::AlreadyMember;
        // The owner's adding of a registered e-mail confirms its invitation.
        TSqliteStatement confirmed(FDb, "DELETE FROM team_invitations WHERE project_id = ?1 AND email_key = ?2");
        confirmed.Bind(1, int64_t(project)).Bind(2, MemberEmailKey(email)).Execute();
    } else {
        TSqliteStatement invite(FDb, "INSERT OR IGNORE INTO team_invitations (project_id, email_key, email) VALUES (?1, ?2, ?3)");
        invite.Bind(1, int64_t(project)).Bind(2, MemberEmailKey(email)).Bind(3, email.trimmed()).Execute();
        outcome = FDb.Changes() > 0 ? TInviteOutcome::Invited : TInviteOutcome::AlreadyMember;
    }
    transaction.Commit();
    return outcome;
}

std::optional<qint64> TTeamMemberStore::Remove(qint64 project, const QString& email)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement invitation(FDb, "DELETE FROM team_invitations WHERE project_id = ?1 AND email_key = ?2");
    invitation.Bind(1, int64_t(project)).Bind(2, MemberEmailKey(email)).Execute();
    std::optional<qint64> removed;
    // Zero stands for a withdrawn invitation. If the e-mail also belongs to a member, the account
    // ID replaces it below, so the caller learns of the membership.
    if (FDb.Changes() > 0)
        removed = 0;
    if (const std::optional<qint64> account = AccountOfEmail(email)) {
        // The role condition keeps the owner's row whatever the caller checked; the change count
        // is then 0 and the owner's name and links stay as well.
        TSqliteStatement member(FDb, "DELETE FROM team_members WHERE project_id = ?1 AND account_id = ?2 AND role <> 'owner'");
        member.Bind(1, int64_t(project)).Bind(2, int64_t(*account)).Execute();
        if (FDb.Changes() > 0) {
            removed = *account;
            // Without this, someone who is added again later would come back under the old display
            // name.
            TSqliteStatement name(FDb, "DELETE FROM team_display_names WHERE project_id = ?1 AND account_id = ?2");
            name.Bind(1, int64_t(project)).Bind(2, int64_t(*account)).Execute();
            // The member's download links end with the membership.
            for (const char* links : {"DELETE FROM team_revision_links WHERE project_id = ?1 AND account_id = ?2",
                                      "DELETE FROM team_fetch_links WHERE project_id = ?1 AND account_id = ?2"}) {
                // Both texts number their parameters alike, project first and account second, so
                // one pair of bindings serves either.
                TSqliteStatement ended(FDb, links);
                ended.Bind(1, int64_t(project)).Bind(2, int64_t(*account)).Execute();
            }
        }
    }
    transaction.Commit();
    return removed;
}

void TTeamMemberStore::SetDisplayName(qint64 project, qint64 account, const QString& name)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement set(FDb, "INSERT OR REPLACE INTO team_display_names (project_id, account_id, name) VALUES (?1, ?2, ?3)");
    set.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Bind(3, name).Execute();
}

std::vector<TTeamMember> TTeamMemberStore::Contacts(qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    // Accounts are joined at reading time, so a contact who registers after being invited shows an
    // ID and name from then on. Until then the LEFT JOIN yields 0 and an empty name.
    TSqliteStatement rows(FDb,
                          "SELECT COALESCE(a.id, 0), c.email, COALESCE(a.name, '') FROM user_contacts c "
                          "LEFT JOIN accounts a ON a.email_key = c.email_key "
                          "WHERE c.account_id = ?1 ORDER BY c.added DESC, c.rowid DESC LIMIT ?2");
    rows.Bind(1, int64_t(account)).Bind(2, int64_t(MaxContacts));
    std::vector<TTeamMember> out;
    while (rows.Step())
        out.push_back({rows.ColumnInt(0), rows.ColumnText(1), rows.ColumnText(2), QString()});
    return out;
}

void TTeamMemberStore::DeleteProject(qint64 project)
{
    // A new table with a project_id has to be added here, or its rows outlive the project. The
    // contacts are absent because they belong to an account and not to a project.
    static const char* const KTables[] = {"team_members", "team_revisions", "team_entries", "team_blobs", "team_locks",
                                          "team_fetch_links", "team_invitations", "team_display_names", "team_revision_links"};
    TSqliteTransaction transaction(FDb);
    for (const char* table : KTables) {
        // Table names are this unit's own constants, never request data.
        const std::string sql = std::string("DELETE FROM ") + table + " WHERE project_id = ?1";
        TSqliteStatement remove(FDb, sql.c_str());
        remove.Bind(1, int64_t(project)).Execute();
    }
    TSqliteStatement remove(FDb, "DELETE FROM team_projects WHERE id = ?1");
    remove.Bind(1, int64_t(project)).Execute();
    transaction.Commit();
}

QString TTeamMemberStore::RevisionLink(qint64 project, qint64 account, qint64 version)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    const QString key = RevisionLinkKey();
    TSqliteStatement insert(FDb, "INSERT INTO team_revision_links (link_key, project_id, version, created, account_id) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, key).Bind(2, int64_t(project)).Bind(3, int64_t(version)).Bind(4, int64_t(Now())).Bind(5, int64_t(account)).Execute();
    // Making a link is also the moment old ones of all projects are cleared. The bound is strict
    // here and inclusive in RevisionOfLink, so the two never disagree: with a lifetime of 100 and
    // a time of 1000, a link created at 900 still opens, while one from 899 is deleted.
    TSqliteStatement expire(FDb, "DELETE FROM team_revision_links WHERE created < ?1");
    expire.Bind(1, int64_t(Now() - TTeamStore::FileLifeSeconds)).Execute();
    return key;
}

std::optional<std::pair<qint64, qint64>> TTeamMemberStore::RevisionOfLink(const QString& key)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    // A link opens only while the member it was made for still is one.
    TSqliteStatement row(FDb, "SELECT l.project_id, l.version FROM team_revision_links l JOIN team_members m "
                              "ON m.project_id = l.project_id AND m.account_id = l.account_id "
                              "WHERE l.link_key = ?1 AND l.created >= ?2");
    if (!row.Bind(1, key).Bind(2, int64_t(Now() - TTeamStore::FileLifeSeconds)).Step())
        return std::nullopt;
    // The project's row comes first and the version second. The link's row stays, so the same key
    // can be used again until it expires.
    return std::make_pair(qint64(row.ColumnInt(0)), qint64(row.ColumnInt(1)));
}

} // namespace PlvService
