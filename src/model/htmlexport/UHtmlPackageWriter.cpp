/*
 * Writes the package's files either into a zip or into a staging folder that is moved into place
 * at the end. Add and AddCopy write at once, and the first file under a name wins; Keep only
 * remembers bytes, which give way to a file added under that name. Finish writes what is still
 * kept and then closes the zip or moves the staged files. Without Finish the destructor discards
 * the work. FWritten is shared by these steps: it stops duplicates and lists the files to be
 * moved.
 */
#include "model/htmlexport/UHtmlPackageWriter.h"

#include "model/htmlexport/UHtmlPackageText.h"
#include "base/core/Error.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Pictures are compressed already: deflating them again costs time for
// nothing.
uint16_t EntryMethod(const QString& name)
{
    static const QStringList stored = {QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                       QStringLiteral(".gif"), QStringLiteral(".zip")};
    for (const QString& extension : stored)
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return zcStored;
    return zcDeflate;
}

[[noreturn]] void FailExport(const QString& reason)
{
    throw EKarvexError(QStringLiteral("Export failed. %1").arg(reason));
}

// Reads errno, so it must be called straight after the failed system call, before another one can
// change the value.
QString SystemReason(const QString& path)
{
    return QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// Compares cleaned path texts. For the folder "/out", the name "a/../../x" becomes "/x" and is
// refused. The slash added to the root keeps "/outer/x" from passing as inside "/out". Links are
// not resolved here; MoveStagedFiles looks at those.
QString THtmlPackageWriter::InsideFolder(const QString& folder, const QString& name)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
    if (!path.startsWith(root + QLatin1Char('/')))
        throw EKarvexError(QStringLiteral("The file name %1 leads out of the target folder.").arg(name));
    return path;
}

THtmlPackageWriter::THtmlPackageWriter(const QString& target, bool isZip) : FTarget(target), FIsZip(isZip)
{
    if (FIsZip) {
        try {
            FZip.Open(target, TZipMode::zmWrite);
        } catch (const EPlainError& e) {
            FailExport(e.Message());
        }
        return;
    }
    // Beside the package's folder, so that its files move into place by a
    // rename on the same file system.
    const QFileInfo info(target);
    // For the target "/out/Shop" this makes a folder like "/out/.Shop-" with six characters filled
    // in by QTemporaryDir. The parent folder must exist already; the exporter creates it first.
    FStaging = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                               QStringLiteral("-XXXXXX"));
    if (!FStaging->isValid())
        FailExport(QStringLiteral("A temporary folder beside %1 cannot be created: %2")
                           .arg(target, FStaging->errorString()));
}

THtmlPackageWriter::~THtmlPackageWriter()
{
    // An unfinished zip is dropped with its temporary file; the staging
    // folder goes with its QTemporaryDir.
    FZip.Cancel();
}

void THtmlPackageWriter::CheckName(const QString& name) const
{
    if (!THtmlPackageText::IsSafeEntryName(name))
        throw EKarvexError(QStringLiteral("The project holds an entry with an unsafe name: %1").arg(name));
}

void THtmlPackageWriter::Add(const QString& name, const QByteArray& bytes)
{
    CheckName(name);
    // A second file under the same name is passed over without an error.
    if (FWritten.contains(name))
        return;
    FWritten.insert(name);
    // A kept file of this name is dropped, otherwise Finish would come back to it.
    FKept.erase(name);
    if (!FIsZip) {
        StageFile(name, bytes);
        return;
    }
    try {
        FZip.Add(bytes, name, EntryMethod(name));
    } catch (const EPlainError& e) {
        FailExport(e.Message());
    }
}

void THtmlPackageWriter::AddCopy(const QString& name, const QByteArray& bytes, TZipFileEx& source, int sourceIndex)
{
    // Only a zip can take an entry over in its stored form; a folder package needs the bytes, so
    // the caller must have read them in that case.
    if (!FIsZip) {
        Add(name, bytes);
        return;
    }
    CheckName(name);
    if (FWritten.contains(name))
        return;
    FWritten.insert(name);
    FKept.erase(name);
    try {
        FZip.CopyEntry(source, sourceIndex, name);
    } catch (const EPlainError& e) {
        FailExport(e.Message());
    }
}

void THtmlPackageWriter::Keep(const QString& name, const QByteArray& bytes)
{
    CheckName(name);
    // Keeping a name again replaces the earlier bytes, but a file already written stays as it is.
    if (!FWritten.contains(name))
        FKept[name] = bytes;
}

void THtmlPackageWriter::Finish()
{
    std::map<QString, QByteArray> kept;
    // Add erases names from FKept. Looping over a swapped-out map keeps that from pulling the
    // current element away under the loop.
    kept.swap(FKept);
    for (const auto& [name, bytes] : kept)
        Add(name, bytes);
    if (FIsZip) {
        try {
            FZip.Close();
        } catch (const EPlainError& e) {
            FailExport(e.Message());
        }
        return;
    }
    MoveStagedFiles();
}

// Only for a folder package: for a zip, FStaging is null.
QString THtmlPackageWriter::StagedPath(const QString& name) const
{
    return FStaging->path() + QLatin1Char('/') + name;
}

void THtmlPackageWriter::StageFile(const QString& name, const QByteArray& bytes)
{
    const QString path = StagedPath(name);
    // Entry names may hold folders, such as "app/pages/a.xml", which do not exist yet in the
    // staging folder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        FailExport(QStringLiteral("The folder of %1 cannot be created.").arg(path));
    QFile file(path);
    // Forced to the disk before the rename puts it over an older file, so
    // that a crash leaves the old file or the new one, never an empty one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0)
        FailExport(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
}

// Files are moved one by one into the target, which may exist already. Files there whose names are
// not in this package stay where they are.
void THtmlPackageWriter::MoveStagedFiles()
{
    if (!QDir().mkpath(FTarget))
        FailExport(QStringLiteral("The folder %1 cannot be created.").arg(FTarget));
    // The canonical path exists only for an existing folder, so this comes after mkpath. It
    // resolves links, so a target that is itself reached through a link still compares correctly
    // below.
    const QString root = QFileInfo(FTarget).canonicalFilePath();
    QSet<QString> folders;
    for (const QString& name : std::as_const(FWritten)) {
        const QString path = InsideFolder(FTarget, name);
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            FailExport(QStringLiteral("The folder of %1 cannot be created.").arg(path));
        // A link already in the package's folder must not carry a file out of it.
        const QString real = QFileInfo(folder).canonicalFilePath();
        // If "pics" in the target is a link to "/tmp", the resolved folder no longer starts with
        // the root, and the export stops. A link at the file's own place is refused as well.
        if ((real != root && !real.startsWith(root + QLatin1Char('/'))) || QFileInfo(path).isSymLink())
            FailExport(QStringLiteral("%1 leads out of the target folder.").arg(path));
        // rename replaces an existing file in one step, so a reader sees either the old or the new
        // content.
        if (std::rename(QFile::encodeName(StagedPath(name)).constData(), QFile::encodeName(path).constData()) != 0)
            FailExport(QStringLiteral("Cannot replace %1").arg(SystemReason(path)));
        folders.insert(folder);
    }
    // Syncing a file does not cover its name in the folder, so the folders are synced after the
    // renames. The set keeps each folder to one sync, however many files went into it.
    for (const QString& folder : std::as_const(folders))
        Rtl::SyncFolder(folder);
}
