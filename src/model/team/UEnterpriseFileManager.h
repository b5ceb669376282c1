#pragma once
// The team projects kept on this computer: one archive per project in the
// team folder, named so that it can be found again without opening it:
// the title (each "_" written as "{-}{-}{-}"), "_", the project's GUID, "_",
// the sync ID (empty before the first upload) and ".vdt".
#include <QDateTime>
#include <QList>
#include <QString>


struct TLocalTeamProject {
    QString Title;
    QString LocalPath;
    QDateTime UpdateTime;
};

class TEnterpriseFileManager {
public:
    // folder: the team folder, created when missing.
    explicit TEnterpriseFileManager(QString folder);

    QString GetFileFolder() const { return FFolder; }
    // With deleteOld, older files of the same GUID or sync ID are deleted
    // first (raising when that fails).
    QString MakeFilePath(const QString& title, const QString& guid, const QString& syncID, bool deleteOld) const;
    static QString GetFileTitleName(const QString& filePath);
    QString GetFilePathByGuid(const QString& guid) const;
    QString GetFilePathBySyncID(const QString& syncID) const;
    bool DeleteFileBySyncID(const QString& syncID) const;
    static bool DeleteFileByFilePath(const QString& filePath);
    // The projects never uploaded: files whose sync ID part is empty.
    QList<TLocalTeamProject> GetLocalFileProjects() const;

    // The team folder of the data root.
    static QString DefaultFolder();

private:
    // The name without extension split at "_", for every file of the folder.
    QList<QPair<QString, QStringList>> NameParts() const;

    QString FFolder;
};
