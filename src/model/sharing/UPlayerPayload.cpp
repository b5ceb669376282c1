/*
 * Reads a player executable in place: the trailer at its end gives the size of each part, and a
 * part's offset is the sum of the sizes before it. Unpack checks the trailer, picks a new folder,
 * and has UnpackInto check the name and CarryIcons list the icon packages. These helpers report a
 * failure as a non-empty text and may leave the result half filled; Unpack then removes the folder
 * and hands back only the reason.
 */
#include "model/sharing/UPlayerPayload.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "model/document/UFileRangeDevice.h"
#include "model/document/UZipFileEx.h"
#include "model/sharing/UPlayerTrailer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// Only picks a free path; UnpackInto makes the folder.
QString NewPreviewDir(const QString& root)
{
    QString dir;
    do
        dir = QDir(root).filePath(RandomString(10));
    while (QFileInfo::exists(dir));
    return dir;
}

// The icon packages as they stand in the player: the archive's directory is
// read and checked, and each package is known by where its stored bytes
// are. Nothing is written; a package's CRC is checked when it is read.
QString CarryIcons(const QString& executable, const TPlayerTrailer& t, const QString& folder,
                   QHash<QString, TCarriedFile>& files)
{
    // The range begins at the archive, so offsets in the zip count from there and not from the
    // executable's start.
    TFileRangeDevice range(executable, t.ExeSize, t.IconLibSize);
    if (!range.open(QIODevice::ReadOnly))
        return QStringLiteral("the icon archive cannot be read");
    TZipFileEx zip;
    zip.Open(&range, TZipMode::zmRead);
    const QStringList names = zip.FileNames();
    // Every name is checked before the first insert, so a bad one leaves files untouched.
    for (const QString& entry : names)
        if (!IsContainedEntryName(entry))
            return QStringLiteral("an icon entry leaves its folder");
    const QDir root(folder);
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].endsWith(QLatin1Char('/')))
            continue;
        // Adding ExeSize turns an offset in the archive into one in the executable: data at 60 in
        // an archive behind a 1000-byte program stands at 1060.
        const TZipHeader& header = zip.GetFileInfo(i);
        files.insert(root.filePath(names[i]),
                     {executable, t.ExeSize + zip.StoredDataStart(i), qint64(header.UncompressedSize), header.CRC32});
    }
    zip.Close();
    return {};
}

QString UnpackInto(QFile& file, const TPlayerTrailer& t, TPlayerUnpacked& result)
{
    if (!file.seek(t.ExeSize + t.IconLibSize))
        return QStringLiteral("the payload cannot be read");
    const QByteArray name = file.read(t.NameSize);
    const QByteArray extension = file.read(t.ExtensionSize);
    if (name.size() != t.NameSize || extension.size() != t.ExtensionSize)
        return QStringLiteral("the payload cannot be read");
    // The name becomes part of a path below, so it must pass first; a separator in it could lead
    // out of the preview folder.
    const TPlayerProjectName project = CheckPlayerProjectName(name, extension);
    if (!project.Why.isEmpty())
        return project.Why;
    if (!QDir().mkpath(result.PreviewDir))
        return QStringLiteral("the preview folder cannot be made");
    if (t.IconLibSize > 0) {
        const QString why = CarryIcons(QFileInfo(file.fileName()).absoluteFilePath(), t, QDir(result.PreviewDir).filePath(QStringLiteral("icons")),
                                       result.IconFiles);
        if (!why.isEmpty())
            return why;
    }
    result.ProjectPath = QDir(result.PreviewDir).filePath(project.Name + QLatin1Char('.') + project.Extension);
    // With sizes of 1000, 200, 4 and 2 the project starts at byte 1206.
    result.ProjectOffset = t.ExeSize + t.IconLibSize + t.NameSize + t.ExtensionSize;
    result.ProjectSize = t.ProjectSize;
    result.IconLibPath = result.PreviewDir;
    return {};
}

} // namespace

// Looks at the key alone; a true result does not promise that Unpack will accept the sizes.
bool TPlayerPayload::IsPlayer(const QString& executable)
{
    QFile file(executable);
    return file.open(QIODevice::ReadOnly) && HasPlayerTrailerKey(file);
}

qint64 TPlayerPayload::ProgramSize(const QString& executable)
{
    QFile file(executable);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    if (!HasPlayerTrailerKey(file))
        return file.size();
    // A file with the key but a bad trailer gives -1 and not its whole size, since where the
    // program ends is then unknown.
    const TPlayerTrailerCheck check = ReadPlayerTrailer(file);
    return check.Ok() ? check.Trailer.ExeSize : -1;
}

TPlayerUnpacked TPlayerPayload::Unpack(const QString& executable, const QString& previewRoot)
{
    TPlayerUnpacked result;
    QFile file(executable);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Why = QStringLiteral("the program cannot read itself");
        return result;
    }
    const TPlayerTrailerCheck check = ReadPlayerTrailer(file);
    if (!check.Ok()) {
        result.Why = check.Why;
        return result;
    }
    result.PreviewDir = NewPreviewDir(previewRoot);
    try {
        result.Why = UnpackInto(file, check.Trailer, result);
    } catch (const std::exception& e) {
        result.Why = QStringLiteral("the payload is damaged: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!result.Ok()) {
        // The removal needs PreviewDir, so the result is reset only afterwards, with the reason
        // carried across the reset.
        QDir(result.PreviewDir).removeRecursively();
        const QString why = result.Why;
        result = {};
        result.Why = why;
        return result;
    }
    TLogger::GetInstance()->Debug(QStringLiteral("The carried project: %1 bytes from byte %2.")
                                      .arg(result.ProjectSize)
                                      .arg(result.ProjectOffset));
    return result;
}
