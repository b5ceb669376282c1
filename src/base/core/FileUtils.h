#pragma once
// File and folder operations and digests. Paths use "/". Nothing here
// changes the process's working folder, and the folder walks never follow a
// symbolic link out of the folder they were given.
#include <QString>
#include <QStringList>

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

// Full names of the folder's files, not of its sub-folders.
QStringList GetFolderFiles(const QString& folder);
// Those of GetFolderFiles ending with extension (case-insensitive); all of
// them for an empty extension.
QStringList GetFilesByExtension(const QString& folder, const QString& extension);
// The kind of an operating system error (an errno value).
TLastErrorType GetLastErrorType(int errorCode);

// MD5 as 32 upper-case hex digits. FileMD5 raises EFileNotFoundError for a
// missing file and EKarvexError when it cannot be read.
QString FileMD5(const QString& fileName);
// Digests the UTF-8 bytes.
QString StringMD5(const QString& text);
