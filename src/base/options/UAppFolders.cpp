/*
 * Builds each path anew on every call, from the program folder or the data root, so a changed
 * override shows in the next call. The overrides of the temp and icons roots are the only state;
 * one mutex guards both, and their values are read and written only in ReadOverride and
 * WriteOverride.
 */
#include "base/options/UAppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

QMutex GOverridesLock;
QString GTempRoot;
QString GIconsRoot;

QString Join(const QString& folder, const QString& name)
{
    // A root such as "/" already ends in a slash: "/" and "temp" give "/temp", not "//temp".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString ReadOverride(const QString& value)
{
    // The value comes by reference so that the copy is made under the lock, which is released only
    // once the returned string exists.
    QMutexLocker lock(&GOverridesLock);
    return value;
}

void WriteOverride(QString& target, const QString& folder)
{
    QMutexLocker lock(&GOverridesLock);
    // Cleaning drops a trailing slash and resolves dots: "/a/b/../c/" is kept as "/a/c".
    target = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString InData(const QString& name)
{
    return Join(GetDataFolder(), name);
}

} // namespace

QString GetAppFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString GetDataFolder()
{
    return Join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Plotvane2"));
}

QString GetLibsFolder()
{
    return Join(GetAppFolder(), QStringLiteral("libs"));
}

QString GetDatFolder()
{
    return Join(GetAppFolder(), QStringLiteral("dat"));
}

QString GetIconsFolder()
{
    // Read once into a local, so the test and the path use the same value even if another thread
    // changes the override in between.
    const QString root = ReadOverride(GIconsRoot);
    return Join(root.isEmpty() ? GetLibsFolder() : root, QStringLiteral("icons"));
}

QString GetTempFolder()
{
    const QString root = ReadOverride(GTempRoot);
    return Join(root.isEmpty() ? GetDataFolder() : root, QStringLiteral("temp"));
}

QString GetUserLibsFolder() { return InData(QStringLiteral("user_libs")); }
QString GetUpdateFolder() { return InData(QStringLiteral("update")); }
QString GetUserFolder() { return InData(QStringLiteral("user")); }
QString GetBlogFolder() { return InData(QStringLiteral("blog")); }
QString GetDemoFolder() { return InData(QStringLiteral("demo")); }
QString GetBackupFolder() { return InData(QStringLiteral("backup")); }
QString GetTemplatesFolder() { return InData(QStringLiteral("templates")); }
QString GetAutoFitResourceFolder() { return InData(QStringLiteral("autoFitResource")); }
// Two levels below the data root, so creating it must also make "cache".
QString GetImageCacheFolder() { return InData(QStringLiteral("cache/Image")); }
QString GetUIFlowCacheFolder() { return InData(QStringLiteral("cache/UIFlow")); }
QString GetConfigFolder() { return InData(QStringLiteral("config")); }
QString GetSyncFolder() { return InData(QStringLiteral("sync")); }
QString GetSyncRecordFile() { return Join(GetSyncFolder(), QStringLiteral("syncRecord.xml")); }
QString GetPreviewFolder() { return InData(QStringLiteral("preview")); }
QString GetLanguageFolder() { return InData(QStringLiteral("language")); }
QString GetHtmlIconFile() { return Join(GetConfigFolder(), QStringLiteral("html-icon.png")); }

void SetTempRootFolder(const QString& folder)
{
    WriteOverride(GTempRoot, folder);
}

void SetIconsRootFolder(const QString& folder)
{
    WriteOverride(GIconsRoot, folder);
}
