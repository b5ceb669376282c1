/*
 * Recognises a player executable, measures the plain program in it and unpacks its payload. The
 * key at the end of the file tells a player from a plain program, and the trailer gives the sizes
 * from which the position of each part is added up. Unpack writes only the icons to disk and
 * reports the project as an offset and size within the executable. A failure at any step removes
 * the preview folder and returns a result holding only the reason.
 */
#include "PCommon/Sharing/UPlayerPayload.h"

#include "Karvex/Logger.h"
#include "Karvex/TextCoding.h"
#include "PCommon/Pages/UZipFileEx.h"
#include "PCommon/Sharing/UPlayerTrailer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

QString NewPreviewDir(const QString& root)
{
    QString dir;
    do
        dir = QDir(root).filePath(RandomString(10));
    while (QFileInfo::exists(dir));
    // Only picks an unused name; UnpackInto creates the folder once the project name has been
    // accepted.
    return dir;
}

// Writes a new file in the player's own fresh folder. Nothing there is a
// user's file and the folder goes when the player ends: it is written
// plainly, not through a temporary file forced to the disk. A name the
// folder already holds is refused, never followed.
bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile out(path);
    // NewOnly makes a second entry of the same name fail the extraction. The flush brings out
    // write errors still held back by buffering.
    return out.open(QIODevice::WriteOnly | QIODevice::NewOnly) && out.write(bytes) == bytes.size() && out.flush();
}

// The icon archive, checked entry by entry before anything is written.
QString ExtractIcons(const QByteArray& bytes, const QString& folder)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    // A loop of its own ahead of the writing, so a bad name in the last entry is found before the
    // first file exists.
    for (const QString& entry : zip.FileNames())
        if (!IsContainedEntryName(entry))
            return QStringLiteral("an icon entry leaves its folder");
    const QDir root(folder);
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString entry = zip.GetFileName(i);
        const QString path = root.filePath(entry);
        // An entry name ending in a slash is a folder and carries no bytes to write.
        const bool written = entry.endsWith(QLatin1Char('/')) ? QDir().mkpath(path) : WriteNewFile(path, zip.Read(i));
        if (!written)
            return QStringLiteral("the icon entry %1 cannot be written").arg(entry);
    }
    zip.Close();
    return {};
}

QString UnpackInto(QFile& file, const TPlayerTrailer& t, TPlayerUnpacked& result)
{
    if (!file.seek(t.ExeSize))
        return QStringLiteral("the payload cannot be read");
    const QByteArray icons = file.read(t.IconLibSize);
    const QByteArray name = file.read(t.NameSize);
    const QByteArray extension = file.read(t.ExtensionSize);
    // A read that meets the end of the file returns fewer bytes, so a cut-off payload is caught
    // here.
    if (icons.size() != t.IconLibSize || name.size() != t.NameSize || extension.size() != t.ExtensionSize)
        return QStringLiteral("the payload cannot be read");
    const TPlayerProjectName project = CheckPlayerProjectName(name, extension);
    if (!project.Why.isEmpty())
        return project.Why;
    if (!QDir().mkpath(result.PreviewDir))
        return QStringLiteral("the preview folder cannot be made");
    // A payload without icons gets a preview folder but no "icons" folder in it.
    if (t.IconLibSize > 0) {
        const QString why = ExtractIcons(icons, QDir(result.PreviewDir).filePath(QStringLiteral("icons")));
        if (!why.isEmpty())
            return why;
    }
    result.ProjectPath = QDir(result.PreviewDir).filePath(project.Name + QLatin1Char('.') + project.Extension);
    // With a program of 1000 bytes, icons of 200, a name of 5 and an extension of 2, the project
    // starts at byte 1207.
    result.ProjectOffset = t.ExeSize + t.IconLibSize + t.NameSize + t.ExtensionSize;
    result.ProjectSize = t.ProjectSize;
    result.IconLibPath = result.PreviewDir;
    return {};
}

} // namespace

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
    const TPlayerTrailerCheck check = ReadPlayerTrailer(file);
    // A file with the key but an unusable trailer gives -1, just like one that cannot be opened.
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
    // Set before the try block, so the cleanup below knows the folder even when unpacking throws.
    result.PreviewDir = NewPreviewDir(previewRoot);
    try {
        result.Why = UnpackInto(file, check.Trailer, result);
    } catch (const std::exception& e) {
        result.Why = QStringLiteral("the payload is damaged: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!result.Ok()) {
        QDir(result.PreviewDir).removeRecursively();
        // Kept aside because resetting the result clears Why too, and an empty Why would read as
        // success.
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
