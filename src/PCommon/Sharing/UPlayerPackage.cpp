/*
 * Builds the tar package of a prototype: one executable and a README in a folder. The executable
 * is the plain program followed by the icon zip, project name, extension, project file and a
 * trailer holding their sizes. Everything is measured before the first byte is written, because a
 * tar entry states its size ahead of its data. Any failure throws through Fail, and the output
 * file is committed only after the archive is finished.
 */
#include "PCommon/Sharing/UPlayerPackage.h"

#include "Karvex/Error.h"
#include "Karvex/Logger.h"
#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UZipFileEx.h"
#include "PCommon/Sharing/UFileRangeCopy.h"
#include "PCommon/Sharing/UPlayerPayload.h"
#include "PCommon/Sharing/UPlayerTrailer.h"
#include "PCommon/Sharing/UTarWriter.h"
#include "Platform/Rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void Fail(const QString& why)
{
    // Throwing is the only way an error leaves Write, so code after a check can rely on that check
    // having passed.
    throw EPlainError(why);
}

// Copies the first count bytes of a file into the archive's current entry.
void CopyInto(QFile& package, const QString& path, qint64 count)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read %1.").arg(path));
    if (!CopyFileRange(in, 0, package, count))
        Fail(QStringLiteral("Cannot copy %1 into the package.").arg(path));
}

// The icon packages are already compressed: they are stored, not deflated again.
QString ZipIcons(const TPlayerPackageSource& source)
{
    if (!QFileInfo(source.IconsFolder).isDir())
        Fail(MessageText(TVellMessageID::msgAssetIconDirectoryNotExist));
    if (!QDir().mkpath(source.TempFolder))
        Fail(QStringLiteral("Cannot create the folder %1.").arg(source.TempFolder));
    const QString zipPath = QDir(source.TempFolder).filePath(QStringLiteral("__icon_lib_.zip"));
    TZipFileEx::ZipDirectoryContents(zipPath, source.IconsFolder, zcStored);
    // The zip call gives no result that is looked at here, so the presence of the file is the
    // test.
    if (!QFileInfo(zipPath).isFile())
        Fail(QStringLiteral("zip icon lib error."));
    return zipPath;
}

QString SaveFileError(const QString& path)
{
    return MessageText(TVellMessageID::msgExportAppSaveFileError) + QStringLiteral("\r\n\r\n") + path;
}

// Deletes the file in its destructor, so the temporary zip goes on a normal return and also when
// Fail throws. Not copyable, as each copy would delete the same path.
class TRemoveOnExit {
public:
    explicit TRemoveOnExit(QString path) : FPath(std::move(path)) {}
    ~TRemoveOnExit() { QFile::remove(FPath); }
    TRemoveOnExit(const TRemoveOnExit&) = delete;
    TRemoveOnExit& operator=(const TRemoveOnExit&) = delete;

private:
    QString FPath;
};

} // namespace

QString TPlayerPackageWriter::PackagePath(const TPlayerPackageSource& source)
{
    // When the project name is kept as "Demo", the package is "Demo-Linux.tar" in the save folder.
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
    // If the running program is itself a player, this is the size of the program part alone, so
    // the old payload is not copied into the new package. Zero and -1 are both refused.
    const qint64 programSize = TPlayerPayload::ProgramSize(source.ExecutablePath);
    if (programSize <= 0)
        Fail(MessageText(TVellMessageID::msgExportAppTemplateFileMissing));
    if (!QFileInfo(source.ProjectFile).isFile())
        Fail(MessageText(TVellMessageID::msgExportAppBeforeSave));
    const QString iconZip = ZipIcons(source);
    TRemoveOnExit removeIcons(iconZip);

    const QString name = MakePlayerProjectName(source.ProjectName);
    // The trailer counts bytes, not characters: a name of three Chinese characters takes 9 bytes
    // in UTF-8.
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray extension = source.IsTeamProject ? QByteArrayLiteral("vdt") : QByteArrayLiteral("vd");
    TPlayerTrailer trailer{programSize, QFileInfo(iconZip).size(), nameBytes.size(), extension.size(),
                           QFileInfo(source.ProjectFile).size()};
    // Must equal exactly what is written between BeginFile and EndFile. A program of 1000 bytes,
    // icons of 200, a name of 5, an extension of 2 and a project of 300 give 1507 plus the
    // trailer.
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
    if (!tar.BeginFile(folder + name, playerSize, 0755))
        Fail(out.Device().errorString());
    // The order of these parts is a format shared with UnpackInto, which finds each one by adding
    // up the sizes before it.
    CopyInto(out.Device(), source.ExecutablePath, trailer.ExeSize);
    CopyInto(out.Device(), iconZip, trailer.IconLibSize);
    if (!tar.WriteData(nameBytes) || !tar.WriteData(extension))
        Fail(out.Device().errorString());
    CopyInto(out.Device(), source.ProjectFile, trailer.ProjectSize);
    const QByteArray note = RuntimeNote().toUtf8();
    // The trailer closes the executable's entry, since a player is recognised by the end of its
    // file. The chain stops at the first failing step.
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
