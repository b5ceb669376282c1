#pragma once
// Every folder the program reads or writes, so that no other unit composes
// these paths itself. Two roots: the program folder and the per-user data
// root. Paths are full, use "/" and have no trailing separator; nothing here
// creates a folder.
#include <QString>

QString GetAppFolder();
// The data root: the user's data folder ($XDG_DATA_HOME) and "Plotvane2".
QString GetDataFolder();
QString GetLibsFolder();
QString GetDatFolder();
// Under the icons root when one is set, else under the libs folder.
QString GetIconsFolder();
// Under the temp root when one is set, else under the data root.
QString GetTempFolder();
QString GetUserLibsFolder();
QString GetUpdateFolder();
QString GetUserFolder();
QString GetBlogFolder();
QString GetDemoFolder();
QString GetBackupFolder();
QString GetTemplatesFolder();
QString GetAutoFitResourceFolder();
QString GetImageCacheFolder();
QString GetUIFlowCacheFolder();
QString GetConfigFolder();
QString GetSyncFolder();
QString GetSyncRecordFile();
QString GetPreviewFolder();
QString GetLanguageFolder();
// The start icon of HTML exports when the user has picked none elsewhere.
QString GetHtmlIconFile();

// Redirections of a stand-alone player; an empty text clears them.
void SetTempRootFolder(const QString& folder);
void SetIconsRootFolder(const QString& folder);
