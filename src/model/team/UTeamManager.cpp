/*
 * Joins what the disk and the service know about the user's team projects, and cleans or checks
 * the texts that pass between them. File lookups build a file manager from the current team folder
 * on each call, so a changed folder takes effect at the next one. Sync IDs tie the two sides
 * together: they match service rows to files and key the set of refused memberships, which a later
 * project list clears.
 */
#include "model/team/UTeamManager.h"

#include "base/utils/UCloudTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

TTeamManager& TTeamManager::Instance()
{
    static TTeamManager manager;
    return manager;
}

QString TTeamManager::TeamFolder() const
{
    return FTeamFolder.isEmpty() ? TEnterpriseFileManager::DefaultFolder() : FTeamFolder;
}

QList<TProjectInfo> TTeamManager::LocalProjects() const
{
    QList<TProjectInfo> out;
    for (const TLocalTeamProject& local : FileManager().GetLocalFileProjects()) {
        // The ID stays empty, which marks the row as local: LocalPathFor then returns LocalPath
        // without searching by sync ID.
        TProjectInfo info;
        info.Title = local.Title;
        info.LocalPath = local.LocalPath;
        info.UpdateTime = local.UpdateTime;
        info.IsMine = true;
        out << info;
    }
    return out;
}

QList<TProjectInfo> TTeamManager::MergeProjects(const QList<TProjectInfo>& local, const QList<TProjectInfo>& remote) const
{
    QList<TProjectInfo> out = local;
    QHash<QString, qsizetype> byID;
    // The team folder read once, not once per project: "title_guid_syncid.vdt".
    QHash<QString, QString> fileBySyncID;
    // Sorted by name, so that of two files with the same sync ID the same one is picked on each
    // run, the first.
    for (const QFileInfo& info : QDir(TeamFolder()).entryInfoList({QStringLiteral("*.vdt")}, QDir::Files, QDir::Name)) {
        const QStringList parts = info.completeBaseName().trimmed().split(QLatin1Char('_'));
        if (parts.size() == 3 && !parts[2].isEmpty() && !fileBySyncID.contains(parts[2]))
            fileBySyncID.insert(parts[2], info.absoluteFilePath());
    }
    for (const TProjectInfo& project : remote) {
        if (project.ID.isEmpty())
            continue;
        if (const auto it = byID.constFind(project.ID); it != byID.cend())
            continue; // listed twice: the first entry stands
        TProjectInfo merged = project;
        // Empty when no file in the folder carries this sync ID.
        merged.LocalPath = fileBySyncID.value(project.ID);
        byID.insert(project.ID, out.size());
        out << merged;
    }
    return out;
}

QString TTeamManager::LocalPathFor(const TProjectInfo& project) const
{
    if (project.ID.isEmpty())
        return project.LocalPath;
    const TEnterpriseFileManager files = FileManager();
    const QString existing = files.GetFilePathBySyncID(project.ID);
    return existing.isEmpty() ? files.MakeFilePath(SafeFileTitle(project.Title), QString(), project.ID, false) : existing;
}

QString TTeamManager::SafeFileTitle(const QString& title)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString out;
    // A tab or line break is both a control character and a space; the inner test makes it a
    // blank, not a dash. "Q1/Q2", a tab and "plan" become "Q1-Q2 plan".
    for (const QChar c : title)
        out += (reserved.contains(c) || c.category() == QChar::Other_Control || c.isSpace()) ? (c.isSpace() ? QLatin1Char(' ') : QLatin1Char('-')) : c;
    out = out.simplified();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // Trimmed again because the cut can fall right after a blank. A title of nothing but dots or
    // blanks is empty by now and gets the fixed name.
    out = out.left(MaxFileTitleLength).trimmed();
    return out.isEmpty() ? QStringLiteral("Team project") : out;
}

void TTeamManager::CredentialsRefused()
{
    if (OnCredentialsRefused)
        OnCredentialsRefused();
}

bool TTeamManager::IsMemberEmail(const QString& text)
{
    if (text.isEmpty() || text.size() > 254 || text.count(QLatin1Char('@')) != 1)
        return false;
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return IsValidEmail(text);
}

QString TTeamManager::RefusedProject(const QString& url, const THeaderParams& params, int code)
{
    // Only the team endpoints answer 1022, and each names its project.
    if (code != MembershipRefusedCode || !(url.contains(QLatin1String("/coproject")) || url.contains(QLatin1String("/user/updatecontractname"))))
        return {};
    // The first parameter named "id", in any letter case, decides even when its value is blank;
    // SetMembershipRefused ignores an empty result.
    for (const THeaderParam& param : params)
        if (param.Key.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            return param.ValueText().trimmed();
    return {};
}

void TTeamManager::SetMembershipRefused(const QString& syncID)
{
    // IDs are stored trimmed and in upper case; the lookup and the removal must fold them the same
    // way, or a refusal would be missed or never lifted.
    if (!syncID.trimmed().isEmpty())
        FRefused.insert(syncID.trimmed().toUpper());
}

bool TTeamManager::IsMembershipRefused(const QString& syncID) const
{
    return !syncID.isEmpty() && FRefused.contains(syncID.trimmed().toUpper());
}

void TTeamManager::ForgetRefusals(const QList<TProjectInfo>& listed)
{
    for (const TProjectInfo& project : listed)
        FRefused.remove(project.ID.trimmed().toUpper());
}
