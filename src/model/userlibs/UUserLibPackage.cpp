#include "model/userlibs/UUserLibPackage.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "model/document/UZipFileEx.h"
#include "model/userlibs/UUserLibFormat.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace {

// Throws the message that reaches the user; the detail goes to the log.
[[noreturn]] void Refuse(const QString& detail)
{
    throw EPlainError(MessageText(TVellMessageID::msgUserLibImportLibFailedHint) + QLatin1Char(' ') + detail);
}

// The only names a library folder holds.
bool IsLibraryEntryName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral(
        "\\A(index\\.xml|thumb\\.png|[A-Za-z0-9_-]{1,64}\\.xml|thumbs/[A-Za-z0-9_-]{1,64}\\.png|"
        "images/[A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8})\\z"));
    return shape.match(name).hasMatch();
}

void CheckEntryNames(const QStringList& names)
{
    if (names.size() > TUserLibPackage::MaxEntries)
        Refuse(QStringLiteral("(too many entries)"));
    QSet<QString> seen;
    for (const QString& name : names) {
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry carries no data
        if (!IsLibraryEntryName(name))
            Refuse(QStringLiteral("(unexpected entry \"%1\")").arg(name.left(80)));
        if (seen.contains(name.toLower()))
            Refuse(QStringLiteral("(entry \"%1\" twice)").arg(name.left(80)));
        seen.insert(name.toLower());
    }
    if (!seen.contains(QStringLiteral("index.xml")) || !seen.contains(QStringLiteral("thumb.png")))
        Refuse(QStringLiteral("(no library index or thumbnail)"));
}

void CheckIndex(const QByteArray& bytes, const QSet<QString>& names, TUserLibPackage::TUnpacked& out)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXmlText(bytes, doc) || QLatin1String(doc.document_element().name()) != QLatin1String("lib"))
        Refuse(QStringLiteral("(the library index is not readable)"));
    pugi::xml_node root = doc.document_element();
    if (!TUserLibFormat::Attr(root, "id").contains(QLatin1Char('-')))
        Refuse(QStringLiteral("(not a library)"));
    out.Name = TUserLibFormat::DecodedAttr(root, "name");
    out.Description = TUserLibFormat::DecodedAttr(root, "description").left(1000);
    if (!TUserLibFormat::IsValidLibName(out.Name))
        Refuse(QStringLiteral("(the library name is not valid)"));
    for (pugi::xml_node node : root.children("component")) {
        const QString id = TUserLibFormat::Attr(node, "id");
        if (TUserLibFormat::ParseBool(node.attribute("isdeleted")))
            continue;
        if (!TUserLibFormat::IsSafeId(id) || !names.contains(id + QStringLiteral(".xml")))
            Refuse(QStringLiteral("(component \"%1\" is missing)").arg(id.left(80)));
    }
}

void CheckContent(const QString& name, const QByteArray& bytes)
{
    if (name.endsWith(QLatin1String(".png")) && QImage::fromData(bytes).isNull())
        Refuse(QStringLiteral("(\"%1\" is not a picture)").arg(name));
    if (name.endsWith(QLatin1String(".xml"))) {
        pugi::xml_document doc;
        if (!TUserLibFormat::LoadXmlText(bytes, doc))
            Refuse(QStringLiteral("(\"%1\" is not readable)").arg(name));
    }
}

void UnpackInto(TZipFileEx& zip, const QString& folder, TUserLibPackage::TUnpacked& out)
{
    const QStringList names = zip.FileNames();
    CheckEntryNames(names);
    QSet<QString> nameSet(names.begin(), names.end());
    CheckIndex(zip.Read(QStringLiteral("index.xml")), nameSet, out);
    for (const QString& dir : {QString(), QStringLiteral("thumbs"), QStringLiteral("images")})
        if (!QDir().mkpath(QDir(folder).filePath(dir)))
            Refuse(QStringLiteral("(cannot write)"));
    for (const QString& name : names) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        const QByteArray bytes = zip.Read(name);
        CheckContent(name, bytes);
        if (!Rtl::WriteFileSafely(QDir(folder).filePath(name), bytes))
            Refuse(QStringLiteral("(cannot write)"));
    }
}

} // namespace

bool TUserLibPackage::IsPackageName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".vkl"), Qt::CaseInsensitive);
}

bool TUserLibPackage::Export(const QString& libFolder, const QString& fileName)
{
    try {
        TZipFileEx zip;
        zip.Open(fileName, TZipMode::zmWrite);
        QDirIterator it(libFolder, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << QDir(libFolder).relativeFilePath(it.next());
        files.sort();
        for (const QString& file : files)
            if (IsLibraryEntryName(file))
                zip.AddFile(QDir(libFolder).filePath(file), file);
        zip.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TUserLibPackage::TUnpacked TUserLibPackage::Unpack(const QString& fileName, const QString& parentFolder)
{
    TUnpacked out;
    const QString folder = QDir(parentFolder).filePath(QStringLiteral(".import-") + NewGUIDText());
    try {
        if (!QFileInfo(fileName).isFile())
            Refuse(QString());
        TZipFileEx zip;
        try {
            zip.Open(fileName, TZipMode::zmRead);
        } catch (const std::exception&) {
            Refuse(QStringLiteral("(not a zip archive)"));
        }
        UnpackInto(zip, folder, out);
        out.Folder = folder;
    } catch (const EPlainError& e) {
        const QString hint = MessageText(TVellMessageID::msgUserLibImportLibFailedHint);
        out.Error = e.Message().startsWith(hint) ? e.Message() : hint + QLatin1Char(' ') + e.Message().left(200);
    } catch (const std::exception& e) {
        out.Error = MessageText(TVellMessageID::msgUserLibImportLibFailedHint) + QLatin1Char(' ') +
                    QString::fromUtf8(e.what()).left(200);
    }
    if (!out.Error.isEmpty())
        QDir(folder).removeRecursively();
    return out;
}
