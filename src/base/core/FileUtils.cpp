/*
 * Creates folders, copies, deletes, lists and hashes files, and reports failures as exceptions
 * that mostly carry the system's reason. Folder creation resolves a relative name against
 * DocumentsFolder, then makes the missing levels from the outside in. CopyFileOverwrite prepares
 * the target's folder that way and writes through TSafeFile. The listings share ListEntries, which
 * decides how links are treated.
 */
#include "base/core/FileUtils.h"

#include "base/core/Error.h"
#include "platform/rtl/TSafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Bounds the upward walk in ForceDirectoryPath: the hundredth missing level raises the error
// before any folder is made.
constexpr int kMaxMissingLevels = 100;

const QString& DirInvalidText()
{
    static const QString text = QStringLiteral("Dir is Invalid.");
    return text;
}

// The entries of a folder: plain files and symbolic links (of any kind) in
// Files, real sub-folders in Folders. A link is never taken for a folder, so
// walks stay inside the tree they were given.
struct TFolderEntries {
    QFileInfoList Files;
    QFileInfoList Folders;
};

TFolderEntries ListEntries(const QString& folder)
{
    TFolderEntries entries;
    // Hidden brings in dot files, and System brings in broken links and special files, which Qt
    // leaves out otherwise.
    const QFileInfoList all = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : all) {
        // isDir follows links, so the link test is needed to keep a link to a folder out of
        // Folders.
        if (!info.isSymLink() && info.isDir())
            entries.Folders.append(info);
        else
            entries.Files.append(info);
    }
    return entries;
}

bool IsExistingFolder(const QString& path)
{
    // Follows links, so a link to a folder counts as a folder here, unlike in ListEntries.
    return QFileInfo(path).isDir();
}

QString ParentLevel(const QString& path)
{
    // "/a/b" gives "/a" and "/a" gives "/". The root and a name without a slash give themselves,
    // which ForceDirectoryPath takes as the end of its walk.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The code comes in as an argument, so building the texts cannot change errno before it is turned
// into a reason.
[[noreturn]] void RaiseFileError(const QString& what, const QString& path, int errorCode)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errorCode));
    throw EKarvexError(QStringLiteral("%1 \"%2\": %3").arg(what, path, reason));
}

QString HexDigest(QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

} // namespace

QString DocumentsFolder()
{
    // Where no documents folder was ever made, the home folder is still the
    // user's own; a dialog given a missing folder would open wherever the
    // program was started from.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString ExpandPathFromDocuments(const QString& fileName)
{
    // An absolute name keeps its place. cleanPath also removes "..", doubled slashes and a slash
    // at the end, which ParentLevel depends on.
    return QDir::cleanPath(QDir(DocumentsFolder()).absoluteFilePath(fileName));
}

void ForceDirectoryPath(const QString& path)
{
    const QString full = ExpandPathFromDocuments(path);
    if (IsExistingFolder(full))
        return;
    QStringList missing;
    QString level = full;
    // Climbs to the nearest level that exists. With only "/d" present, "/d/a/b" collects "/d/a"
    // and then "/d/a/b", outermost first, the order mkdir needs.
    while (!QFileInfo::exists(level)) {
        missing.prepend(level);
        const QString parent = ParentLevel(level);
        if (missing.size() >= kMaxMissingLevels || parent == level)
            throw EDirPathError(DirInvalidText());
        level = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        // mkdir also fails when another process has just made the folder; the second test accepts
        // that.
        if (!QDir().mkdir(folder) && !IsExistingFolder(folder))
            throw EDirPathError(DirInvalidText());
    }
}

void ForceFileDirectory(const QString& fileName)
{
    ForceDirectoryPath(QFileInfo(ExpandPathFromDocuments(fileName)).path());
}

void DeleteFileSafe(const QString& fileName, bool raiseErrors)
{
    const QFileInfo info(fileName);
    // exists follows links and is false for a broken one, so links are let through first. A
    // missing file or a folder is passed over silently, even with raiseErrors.
    if (!info.isSymLink() && (!info.exists() || info.isDir()))
        return;
    // Setting permissions on a link would change the file it points to, while unlink removes only
    // the link itself.
    if (!info.isSymLink())
        QFile::setPermissions(fileName, info.permissions() | QFile::WriteOwner | QFile::WriteUser);
    if (::unlink(QFile::encodeName(fileName).constData()) != 0 && raiseErrors)
        RaiseFileError(QStringLiteral("Cannot delete file"), fileName, errno);
}

void CopyFileOverwrite(const QString& source, const QString& target)
{
    if (source == target)
        return;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || sourceInfo.isDir())
        throw EFileNotFoundError(QStringLiteral("File not found: \"%1\"").arg(source));
    // Two texts naming one file: replacing the target would destroy the source.
    if (QFileInfo::exists(target) && sourceInfo.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    ForceFileDirectory(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EKarvexError(QStringLiteral("Cannot read file \"%1\": %2").arg(source, in.errorString()));
    // The old target is replaced only once the copy is complete on disk.
    Rtl::TSafeWriteOptions options;
    // The copy takes over the source's permissions but stays writable for its owner, even when the
    // source is read-only.
    options.Permissions = sourceInfo.permissions() | QFile::WriteOwner | QFile::WriteUser;
    Rtl::TSafeFile out(target, options);
    if (!out.Open())
        throw EKarvexError(QStringLiteral("Cannot write file \"%1\": %2").arg(target, out.ErrorString()));
    QByteArray chunk;
    bool written = true;
    // Reads 1 MiB at a time. An empty chunk means the end or a read error, so the error is tested
    // after the loop.
    while (written && !(chunk = in.read(1 << 20)).isEmpty())
        written = out.Write(chunk);
    if (in.error() != QFileDevice::NoError) {
        // Without this a source that failed halfway would leave a partial copy waiting to be
        // committed.
        out.Cancel();
        throw EKarvexError(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(source, target, in.errorString()));
    }
    // After a failed write Commit is not tried, so the old target stays.
    if (!written || !out.Commit())
        throw EKarvexError(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(source, target, out.ErrorString()));
}

QStringList GetFolderFiles(const QString& folder)
{
    QStringList names;
    for (const QFileInfo& file : ListEntries(folder).Files)
        names.append(file.filePath());
    // The paths begin with folder as it was given and come in no fixed order.
    return names;
}

QStringList GetFilesByExtension(const QString& folder, const QString& extension)
{
    QStringList names;
    for (const QString& name : GetFolderFiles(folder)) {
        // exists drops links whose target is gone. The extension is compared as a plain ending, so
        // the dot matters: "txt" also matches "notxt".
        if (QFileInfo::exists(name) && name.endsWith(extension, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

// Sorts errno values into the few causes a caller can tell apart; codes not listed, zero included,
// give ertOther.
TLastErrorType GetLastErrorType(int errorCode)
{
    switch (errorCode) {
    case EACCES:
    case EPERM:
    case EROFS:
        return TLastErrorType::ertPermissionError;
    case EBUSY:
    case ETXTBSY:
        return TLastErrorType::ertIsBeingUsed;
    case ENOSPC:
    case EDQUOT:
        return TLastErrorType::ertNotEnoughDiskSpace;
    case ENOMEM:
        return TLastErrorType::ertOutOfMemory;
    default:
        return TLastErrorType::ertOther;
    }
}

QString FileMD5(const QString& fileName)
{
    QFile file(fileName);
    // A folder is refused here as not found, before open is tried.
    if (!QFileInfo(fileName).isFile())
        throw EFileNotFoundError(QStringLiteral("File not found: \"%1\"").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device to its end in pieces, so a large file is not held in memory.
    if (!hash.addData(&file))
        throw EKarvexError(QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
    return HexDigest(hash);
}

QString StringMD5(const QString& text)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Hashes the UTF-8 bytes, so the result equals FileMD5 of a file holding the same text in
    // UTF-8 without a byte-order mark.
    hash.addData(text.toUtf8());
    return HexDigest(hash);
}
