/*
 * Builds one tar archive that holds a runnable player and a README. Write checks its sources,
 * makes the icon archive in memory, measures each part, then writes the parts in the order
 * UPlayerPayload.cpp reads them: program, icons, name, extension, project, trailer. The sizes are
 * fixed before the first byte goes out and also limit the file copies, so sizes and data must stay
 * in step. A failure leaves through Fail as an exception, before the commit.
 */
#include "model/sharing/UPlayerPackage.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "model/document/UZipFileEx.h"
#include "model/sharing/UFileRangeCopy.h"
#include "model/sharing/UPlayerPayload.h"
#include "model/sharing/UPlayerTrailer.h"
#include "model/sharing/UTarWriter.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void Fail(const QString& why)
{
    throw EPlainError(why);
}

// Copies the first count bytes of a file into the archive's current entry.
void CopyInto(QFile& package, const QString& path, qint64 count)
{
    // The bytes go straight to the device under the tar writer, so an entry must be open and count
    // must be part of the size given to BeginFile.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read %1.").arg(path));
    if (!CopyFileRange(in, 0, package, count))
        Fail(QStringLiteral("Cannot copy %1 into the package.").arg(path));
}

// The icon packages are already compressed: they are stored, not deflated
// again. The archive is built in memory: it is a few megabytes, and as a
// temporary file it would be written, forced to the disk and read back.
QByteArray ZipIcons(const TPlayerPackageSource& source)
{
    if (!QFileInfo(source.IconsFolder).isDir())
        Fail(MessageText(TVellMessageID::msgAssetIconDirectoryNotExist));
    const QDir root(source.IconsFolder);
    QDirIterator it(source.IconsFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    // Entries must stay stored: CarryIcons later reads a package in place and takes its
    // uncompressed size as its length in the executable.
    for (const QString& path : files)
        zip.AddFile(path, root.relativeFilePath(path), zcStored);
    zip.Close();
    if (bytes.isEmpty())
        Fail(QStringLiteral("zip icon lib error."));
    return bytes;
}

QString SaveFileError(const QString& path)
{
    return MessageText(TVellMessageID::msgExportAppSaveFileError) + QStringLiteral("\r\n\r\n") + path;
}

} // namespace

QString TPlayerPackageWriter::PackagePath(const TPlayerPackageSource& source)
{
    // A project called "a/b" gives "a_b-Linux.tar": cleaning the name keeps its separator from
    // pointing into a subfolder.
    return QDir(source.SavePath).filePath(MakePlayerProjectName(source.ProjectName) + QStringLiteral("-Linux.tar"));
}

QString TPlayerPackageWriter::RuntimeNote()
{
    return QStringLiteral(
        "This prototype runs on its own: start the program in this folder.\n"
        "\n"
        "It needs these system packages (Debian and Ubuntu names):\n"
        "  libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6\n"
        "  libqt6core5compat6 qt6-qpa-plugins libqrencode4 libpugixml1v5 libpcre2-8-0\n"
        "  libssl3 zlib1g libsqlite3-0\n");
}

QString TPlayerPackageWriter::Write(const TPlayerPackageSource& source)
{
    // When the program is itself a player, this is the size without its payload, so payloads do
    // not pile up. Both -1 and an empty file are refused.
    const qint64 programSize = TPlayerPayload::ProgramSize(source.ExecutablePath);
    if (programSize <= 0)
        Fail(MessageText(TVellMessageID::msgExportAppTemplateFileMissing));
    if (!QFileInfo(source.ProjectFile).isFile())
        Fail(MessageText(TVellMessageID::msgExportAppBeforeSave));
    const QByteArray iconZip = ZipIcons(source);

    const QString name = MakePlayerProjectName(source.ProjectName);
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray extension = source.IsTeamProject ? QByteArrayLiteral("vdt") : QByteArrayLiteral("vd");
    // The fields are filled by position, in the order TPlayerTrailer declares them. With 1000
    // bytes of program, 200 of icons, a 4-byte name, "vd" and a 300-byte project, playerSize is
    // 1506 + 48 = 1554.
    TPlayerTrailer trailer{programSize, iconZip.size(), nameBytes.size(), extension.size(),
                           QFileInfo(source.ProjectFile).size()};
    const qint64 playerSize = trailer.ExeSize + trailer.IconLibSize + trailer.NameSize + trailer.ExtensionSize +
                              trailer.ProjectSize + PlayerTrailerSize;

    if (!QDir().mkpath(source.SavePath))
        Fail(SaveFileError(source.SavePath));
    const QString packagePath = PackagePath(source);
    Rtl::TSafeFile out(packagePath);
    if (!out.Open())
        Fail(SaveFileError(packagePath));
    TTarWriter tar(out.Device());
    const QString folder = name + QStringLiteral("-Linux/");
    // A tar header stands before its data and holds the size, so playerSize must be known by now.
    if (!tar.BeginFile(folder + name, playerSize, 0755))
        Fail(out.Device().errorString());
    CopyInto(out.Device(), source.ExecutablePath, trailer.ExeSize);
    if (!tar.WriteData(iconZip) || !tar.WriteData(nameBytes) || !tar.WriteData(extension))
        Fail(out.Device().errorString());
    CopyInto(out.Device(), source.ProjectFile, trailer.ProjectSize);
    const QByteArray note = RuntimeNote().toUtf8();
    // The chain stops at the first failure and follows the order of the archive: the trailer ends
    // the player, EndFile closes that entry before the README begins, and Finish comes last.
    if (!tar.WriteData(EncodePlayerTrailer(trailer)) || !tar.EndFile() ||
        !tar.BeginFile(folder + QStringLiteral("README.txt"), note.size(), 0644) || !tar.WriteData(note) ||
        !tar.EndFile() || !tar.Finish())
        Fail(out.Device().errorString());
    if (!out.Commit())
        Fail(out.ErrorString());

    TLogger* log = TLogger::GetInstance();
    log->Debug(QStringLiteral("Write ExeSource: %1").arg(trailer.ExeSize));
    log->Debug(QStringLiteral("Write IconLibSource: %1").arg(trailer.IconLibSize));
    log->Debug(QStringLiteral("Write ProjectSource: %1").arg(trailer.ProjectSize));
    log->Debug(QStringLiteral("Write ProjectFilename: %1").arg(trailer.NameSize));
    log->Debug(QStringLiteral("Write ProjectExtension: %1").arg(trailer.ExtensionSize));
    return packagePath;
}
