#pragma once
// One backup file of a project: who it belongs to, when and why it was made,
// and, once asked for, the titles and thumbnails of its pages. A backup file
// is a whole project archive plus the entry "Vell.property", a short
// name=value text that says what the backup is without opening the project.
#include "base/utils/UGlobalTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TBackupManager;

// Why a backup was made; the names are stored in "Vell.property".
enum class TBackupMode { bmNormal, bmProjectCovert, bmAdjustment, bmSynchronize };

// How a listing learns about each backup: from its "Vell.property", or from
// its file name alone (quick, for many projects at once).
enum class TBackupLoadMode { BlNormal, BlSimple };

QString BackupModeName(TBackupMode mode);
// Unknown names read as bmNormal.
TBackupMode BackupModeFromName(const QString& name);

class TBackupEntry {
public:
    static const QString PropertyEntryName; // "Vell.property"
    static const QString FileExtension;     // ".vbxbak"

    TBackupEntry(TBackupManager* projectBackup, const QString& projectID, const QString& projectName,
                 const QDateTime& backupTime, const QString& backupFilename);
    TBackupEntry(const TBackupEntry&) = delete;
    TBackupEntry& operator=(const TBackupEntry&) = delete;

    TBackupManager* ProjectBackup() const { return FProjectBackup; }
    QString ProjectID() const { return FProjectID; }
    QString ProjectName() const { return FProjectName; }
    QDateTime BackupTime() const { return FBackupTime; }
    QString BackupFilename() const { return FBackupFilename; }
    const QList<QImage>& ThumbList() const { return FThumbList; }
    const QStringList& NameList() const { return FNameList; }
    QString ProjectPath() const { return FProjectPath; }
    void SetProjectPath(const QString& value) { FProjectPath = value; }
    TBackupMode BackupMode() const { return FBackupMode; }
    void SetBackupMode(TBackupMode value) { FBackupMode = value; }
    // A personal entry whose project lives in the team folder is a team one:
    // team files lose their type when they are backed up.
    TVellProjectType ProjectType() const;
    void SetProjectType(TVellProjectType value) { FProjectType = value; }

    // Fills the page thumbnails and page paths from the backup file; false
    // (lists empty) when the file is missing or cannot be read.
    bool LoadProject();
    // A copy of the data without the page lists; null when copying fails.
    std::unique_ptr<TBackupEntry> Clone() const;
    void Clear();
    // The backup file still exists.
    bool Validate() const;

    // ---- The stored forms.
    // The text of "Vell.property": name=value lines ending with CR LF.
    QByteArray PropertyText() const;
    // An entry from the "Vell.property" of a backup archive; null when the
    // file is no project archive or has no such entry.
    static std::unique_ptr<TBackupEntry> ReadFromArchive(const QString& fileName, TBackupManager* owner);
    // An entry from a name "{ID}-name-yyyyMMddhhmmss.vbxbak" (the time of
    // day is dropped); null when the name has another form.
    static std::unique_ptr<TBackupEntry> ReadFromFileName(const QString& fileName, TBackupManager* owner);
    // The backup file name for a project at a time; the ID and the name are
    // made safe to be part of one file name.
    static QString MakeFileName(const QString& projectID, const QString& projectName, const QDateTime& time);
    // The team folder of the data root.
    static QString TeamProjectFolder();

private:
    TBackupManager* FProjectBackup;
    QString FProjectID;
    QString FProjectName;
    QDateTime FBackupTime;
    QString FBackupFilename;
    QList<QImage> FThumbList;
    QString FProjectPath;
    TBackupMode FBackupMode = TBackupMode::bmNormal;
    QStringList FNameList;
    TVellProjectType FProjectType = TVellProjectType::ptPersonalProject;
};
