/*
 * Builds the inputs of the user-library tests and reads back what they leave on disk. OpenGroup()
 * gives the group under test, Sheet(), Thumb() and PictureFile() give the content of its items,
 * and WriteZip() makes packages to import. Snapshot() is taken before and after an operation, and
 * the two maps are compared.
 */
#include "UserLibTestSupport.h"

#include "common/TestSupport.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>

namespace UserLibTest {

void OpenGroup(TVellUserLibGroup& group, const QString& folder)
{
    // The default is a subfolder that nobody has created yet, so the group also has to cope with a
    // path that does not exist.
    group.SetPath(folder.isEmpty() ? QDir(TestSupport::NewTempFolder()).filePath(QStringLiteral("group")) : folder);
    group.SetOwner({QStringLiteral("U1"), QStringLiteral("ann@example.com"), QStringLiteral("Ann & Bo")});
    group.Load();
}

QString Sheet(const QString& caption, const QString& picturePath)
{
    QString image;
    if (!picturePath.isEmpty())
        image = QStringLiteral("<control type=\"Image\" id=\"I1\"><URL>%1</URL></control>").arg(picturePath);
    // Both values go in with one arg() call, which replaces in a single pass: a "%1" or "%2"
    // inside the caption is left as it is.
    return QStringLiteral("<ComponentLib version=\"5.0\" minAllowVersion=\"5.0\" platform=\"MtWeb\">"
                          "<control type=\"Rectangle\" id=\"R1\" caption=\"%1\"/>%2</ComponentLib>")
        .arg(caption, image);
}

QImage Thumb(QRgb colour)
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QString PictureFile()
{
    const QString path = QDir(TestSupport::NewTempFolder()).filePath(QStringLiteral("pic.png"));
    Thumb(qRgb(10, 200, 30)).scaled(8, 8).save(path);
    return path;
}

QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Folders are not listed, so a test that cares about an empty one has to look for it
    // separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::ReadAll(path));
    }
    return files;
}

void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    for (const auto& [name, bytes] : entries)
        zip.Add(bytes, name);
    zip.Close();
}

} // namespace UserLibTest
