#pragma once
// File and folder operations and digests. Paths use "/". Nothing here
// changes the process's working folder, and the folder walks never follow a
// symbolic link out of the folder they were given.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

enum class TLastErrorType { ertPermissionError, ertIsBeingUsed, ertNotEnoughDiskSpace, ertOutOfMemory, ertOther };

// The user's Documents folder, or their home folder when it does not exist;
// relative paths are resolved against it and save dialogs start in it.
QString DocumentsFolder();

// Creates every missing folder of path; an existing folder is left as it is.
// A relative path lands under the Documents folder. Raises EDirPathError
// "Dir is Invalid." (creating nothing) when 100 missing levels are met, and
// when a level cannot be created.
void ForceDirectoryPath(const QString& path);
void ForceFileDirectory(const QString& fileName);
// fileName made absolute against the Documents folder.
QString ExpandPathFromDocuments(const QString& fileName);

// Deletes the file when it exists (read-only or not); a failure raises
// EKarvexError only when raiseErrors is set. A missing file is no error.
void DeleteFileSafe(const QString& fileName, bool raiseErrors);
// Nothing when source and target are the same text; otherwise replaces the
// target by a copy of the source (creating its folder), leaving the copy
// writable. Failures raise EKarvexError (EFileNotFoundError for a missing
// source).
void CopyFileOverwrite(const QString& source, const QString& target);
void CopyDirectory(const QString& sourceFolder, const QString& targetFolder);
// Deletes the folder's files (a link is removed, never followed); with
// recursive the sub-folders go the same way; with removeFolder the folder
// itself when empty.
void DeleteDirectory(const QString& folder, bool recursive, bool removeFolder);

using TFileFilter = std::function<bool(const QString& fileName)>;
// Deletes the files created at least days whole days ago (all files for 0),
// in sub-folders too, and removes the sub-folders this leaves empty; the
// folder itself stays.
void DeleteOldFiles(const QString& folder, int days);
void DeleteOldFilesFiltered(const QString& folder, int days, const TFileFilter& filter);

// 0 for a missing folder and on any error.
qint64 GetDirectorySize(const QString& folder, bool recursive);
// Full names of the folder's files, not of its sub-folders.
QStringList GetFolderFiles(const QString& folder);
// Those of GetFolderFiles ending with extension (case-insensitive); all of
// them for an empty extension.
QStringList GetFilesByExtension(const QString& folder, const QString& extension);
// 0 when the file does not exist.
qint64 GetFileSize(const QString& fileName);

// The last error of the operating system (errno), or the given one.
TLastErrorType GetLastErrorType();
TLastErrorType GetLastErrorType(int errorCode);

// MD5 as 32 upper-case hex digits. FileMD5 raises EFileNotFoundError for a
// missing file and EKarvexError when it cannot be read.
QString FileMD5(const QString& fileName);
// Digests the whole device from position 0.
QString StreamMD5(QIODevice& stream);
// Digests the UTF-8 bytes.
QString StringMD5(const QString& text);
