/*
 * Keeps track of team projects through their file names alone. Each lookup goes through NameParts,
 * which lists the folder again, so files added or removed by others are seen and there is no index
 * to keep up to date. MakeFilePath builds the names that the lookups take apart, so a change to
 * the pattern must be made on both sides. It returns a path without creating the file.
 */
#include "model/team/UEnterpriseFileManager.h"

#include "base/core/Error.h"
#include "base/options/UAppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString KEscapedUnderscore = QStringLiteral("{-}{-}{-}");

bool RemoveFile(const QString& path)
{
    QFile file(path);
    // Windows does not delete a read-only file, so write permission is added first.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    return file.remove();
}

} // namespace

TEnterpriseFileManager::TEnterpriseFileManager(QString folder) : FFolder(std::move(folder))
{
    QDir().mkpath(FFolder);
}

QString TEnterpriseFileManager::DefaultFolder()
{
    return GetDataFolder() + QStringLiteral("/enterprise");
}

QString TEnterpriseFileManager::MakeFilePath(const QString& title, const QString& guid, const QString& syncID, bool deleteOld) const
{
    if (deleteOld) {
        // An empty sync ID must not be looked up: it would match a project that was never
        // uploaded, and that file would be deleted. Both paths are found before anything is
        // deleted, so when they name the same file the second pass finds it gone and skips it.
        for (const QString& old : {guid.isEmpty() ? QString() : GetFilePathByGuid(guid),
                                   syncID.isEmpty() ? QString() : GetFilePathBySyncID(syncID)})
            if (!old.isEmpty() && QFileInfo::exists(old) && !RemoveFile(old))
                throw EKarvexError(QStringLiteral("Cannot delete %1").arg(old));
    }
    QString name = title;
    // Escaping keeps "_" free as the separator: title "a_b", GUID "G1" and no sync ID give
    // "a{-}{-}{-}b_G1_.vdt".
    name.replace(QLatin1Char('_'), KEscapedUnderscore);
    return FFolder + QLatin1Char('/') + name + QLatin1Char('_') + guid + QLatin1Char('_') + syncID + QStringLiteral(".vdt");
}

QString TEnterpriseFileManager::GetFileTitleName(const QString& filePath)
{
    const QStringList parts = QFileInfo(filePath).fileName().split(QLatin1Char('_'));
    if (parts.size() < 2)
        return {};
    return QString(parts.first()).replace(KEscapedUnderscore, QStringLiteral("_"));
}

QList<QPair<QString, QStringList>> TEnterpriseFileManager::NameParts() const
{
    QDir().mkpath(FFolder);
    QList<QPair<QString, QStringList>> out;
    // completeBaseName cuts only at the last dot, so a title such as "v1.2" stays whole. Sorting
    // by name makes the first match of a lookup predictable.
    for (const QFileInfo& info : QDir(FFolder).entryInfoList(QDir::Files, QDir::Name))
        out.append({info.absoluteFilePath(), info.completeBaseName().trimmed().split(QLatin1Char('_'))});
    return out;
}

QString TEnterpriseFileManager::GetFilePathByGuid(const QString& guid) const
{
    for (const auto& [path, parts] : NameParts())
        if (parts.size() > 2 && parts[1] == guid)
            return path;
    return {};
}

QString TEnterpriseFileManager::GetFilePathBySyncID(const QString& syncID) const
{
    // Exactly three parts are required here, while the lookup by GUID also accepts names with
    // more.
    for (const auto& [path, parts] : NameParts())
        if (parts.size() == 3 && parts[2] == syncID)
            return path;
    return {};
}

bool TEnterpriseFileManager::DeleteFileBySyncID(const QString& syncID) const
{
    const QString path = GetFilePathBySyncID(syncID);
    // A file that is already gone counts as deleted.
    return path.isEmpty() || !QFileInfo::exists(path) || RemoveFile(path);
}

bool TEnterpriseFileManager::DeleteFileByFilePath(const QString& filePath)
{
    return !QFileInfo::exists(filePath) || RemoveFile(filePath);
}

QList<TLocalTeamProject> TEnterpriseFileManager::GetLocalFileProjects() const
{
    QList<TLocalTeamProject> projects;
    // split keeps empty parts, so "T_G1_" gives three, the last of them empty.
    for (const auto& [path, parts] : NameParts())
        if (parts.size() == 3 && parts[2].isEmpty())
            projects.append({QString(parts[0]).replace(KEscapedUnderscore, QStringLiteral("_")), path, QFileInfo(path).lastModified()});
    return projects;
}
