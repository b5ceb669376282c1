/*
 * Packs a library folder into a zip archive and unpacks such an archive, or one of the older kind,
 * into a fresh folder. Unpack and UnpackOld both run through UnpackChecked, which opens the
 * archive, hands it to the unpacker of its kind and cleans up on failure. The checks report a
 * broken rule by throwing through Refuse, and UnpackChecked turns that into the error text of the
 * result, so the exception does not reach the caller. IsLibraryEntryName decides which names are
 * written in either direction, which keeps Export and Unpack in step.
 */
#include "model/userlibs/UUserLibPackage.h"

#include "base/core/Logger.h"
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

// Sizes as the archive declares them; reading checks the inflated bytes
// against the declaration.
void CheckSizes(const TZipFileEx& zip)
{
    qint64 total = 0;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const qint64 size = zip.GetFileInfo(i).UncompressedSize;
        total += size;
        if (size > TUserLibPackage::MaxEntryBytes || total > TUserLibPackage::MaxTotalBytes)
            Refuse(QStringLiteral("(too large)"));
    }
}

// Names are compared in lower case because "A.xml" and "a.xml" are one file on a file system that
// ignores case, where the second would overwrite the first. Folder entries count towards
// MaxEntries but are otherwise passed over.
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

// Ties the index to the archive: a component not marked deleted must have its data file among
// names, whereas a deleted one may lack it. It also fills the name and description in out, the
// latter cut to 1000 characters.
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

// The folders a library holds, made before its entries are written.
void MakeLibraryFolders(const QString& folder)
{
    for (const QString& dir : {QString(), QStringLiteral("thumbs"), QStringLiteral("images")})
        if (!QDir().mkpath(QDir(folder).filePath(dir)))
            Refuse(QStringLiteral("(cannot write)"));
}

// Names, sizes and index are checked before the first folder is made, so an archive that fails
// there leaves nothing on disk. Content is checked entry by entry just before writing; a failure
// at that point leaves a partly filled folder, which UnpackChecked removes.
void UnpackInto(TZipFileEx& zip, const QString& folder, TUserLibPackage::TUnpacked& out)
{
    const QStringList names = zip.FileNames();
    CheckEntryNames(names);
    CheckSizes(zip);
    QSet<QString> nameSet(names.begin(), names.end());
    CheckIndex(zip.Read(QStringLiteral("index.xml")), nameSet, out);
    MakeLibraryFolders(folder);
    for (const QString& name : names) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        const QByteArray bytes = zip.Read(name);
        CheckContent(name, bytes);
        if (!Rtl::WriteFileSafely(QDir(folder).filePath(name), bytes))
            Refuse(QStringLiteral("(cannot write)"));
    }
}

// A name that could reach outside the folder it is unpacked into.
bool IsEscapingName(const QString& name)
{
    // Two dots count only as a whole path segment: "a/../b" is refused, "a..b" is not. A leading
    // slash, a backslash, a colon and control characters are refused anywhere they apply, since
    // they can make a path absolute or split it differently on Windows.
    static const QRegularExpression unsafe(QStringLiteral("(^|/)\\.\\.(/|$)|^/|\\\\|:|[\\x00-\\x1F]"));
    return name.isEmpty() || unsafe.match(name).hasMatch();
}

// The kind an older package names; empty when it names none we know.
QString OldLibType(const QByteArray& property)
{
    // Lines are read as key=value, and the first LibType line with a known value wins; an unknown
    // value does not stop the search. Removing blanks and control characters also drops the "\r"
    // of Windows line ends, so "LibType = LtImage\r" gives "LtImage".
    for (const QString& line : QString::fromUtf8(property).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("LibType")) {
            QString value = line.mid(equals + 1);
            value.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20]")));
            if (value == QLatin1String("LtCustomCom") || value == QLatin1String("LtTemplete") ||
                value == QLatin1String("LtImage"))
                return value;
        }
    }
    return QString();
}

// Which entries of an older package are kept: component files at the top
// level, their thumbnails and pictures. The check of the names is the one
// of the library folder.
bool IsOldCollectionEntry(const QString& name)
{
    return name != QLatin1String("index.xml") && name != QLatin1String("thumb.png") && IsLibraryEntryName(name);
}

// More lenient than UnpackInto: a name that is merely unknown is skipped, and only an escaping or
// repeated name refuses the package. The escape test covers entries that would be skipped as well.
// The result has no index.xml, because IsOldCollectionEntry leaves it out.
void UnpackOldInto(TZipFileEx& zip, const QString& folder, TUserLibPackage::TOldUnpacked& out)
{
    const QStringList names = zip.FileNames();
    if (names.size() > TUserLibPackage::MaxEntries)
        Refuse(QStringLiteral("(too many entries)"));
    QSet<QString> seen;
    for (const QString& name : names) {
        if (IsEscapingName(name))
            Refuse(QStringLiteral("(unexpected entry \"%1\")").arg(name.left(80)));
        if (seen.contains(name.toLower()))
            Refuse(QStringLiteral("(entry \"%1\" twice)").arg(name.left(80)));
        seen.insert(name.toLower());
    }
    if (!seen.contains(QStringLiteral("vellup.property")))
        Refuse(QStringLiteral("(not a library)"));
    CheckSizes(zip);
    const QString libType = OldLibType(zip.Read(QStringLiteral("vellup.property")));
    if (libType.isEmpty())
        Refuse(QStringLiteral("(not a library)"));
    out.IsTemplate = libType == QLatin1String("LtTemplete");
    MakeLibraryFolders(folder);
    for (const QString& name : names) {
        if (!IsOldCollectionEntry(name))
            continue;
        // Reading stays outside the try: an entry the archive cannot deliver fails the whole
        // package, while one that reads but has bad content is only left out.
        const QByteArray bytes = zip.Read(name);
        // Older versions left broken files behind now and then: one that
        // does not read is left out, the rest of the collection comes in.
        try {
            CheckContent(name, bytes);
        } catch (const EPlainError&) {
            TLogger::GetInstance()->Warn(QStringLiteral("Old library package: %1 is not readable, left out").arg(name));
            continue;
        }
        if (!Rtl::WriteFileSafely(QDir(folder).filePath(name), bytes))
            Refuse(QStringLiteral("(cannot write)"));
    }
}

// Messages made by Refuse already begin with the hint and pass unchanged, so the user does not see
// it twice. Other exceptions get the hint in front and are cut to 200 characters.
QString FailureText(const std::exception& e)
{
    const QString hint = MessageText(TVellMessageID::msgUserLibImportLibFailedHint);
    if (const auto* plain = dynamic_cast<const EPlainError*>(&e); plain && plain->Message().startsWith(hint))
        return plain->Message();
    if (const auto* plain = dynamic_cast<const EPlainError*>(&e))
        return hint + QLatin1Char(' ') + plain->Message().left(200);
    return hint + QLatin1Char(' ') + QString::fromUtf8(e.what()).left(200);
}

// A missing file or a folder is refused with the bare hint, before the archive class is asked to
// open it.
void OpenForReading(TZipFileEx& zip, const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        Refuse(QString());
    try {
        zip.Open(fileName, TZipMode::zmRead);
    } catch (const std::exception&) {
        Refuse(QStringLiteral("(not a zip archive)"));
    }
}

// The one way either kind of package is read: into (the kind's own checks)
// unpacks it into a new hidden folder inside parentFolder, which becomes the
// result only when every check passed; on any failure it goes and the
// user's text is set.
template <class TResult>
TResult UnpackChecked(const QString& fileName, const QString& parentFolder,
                      void (*into)(TZipFileEx&, const QString&, TResult&))
{
    TResult out;
    // The new GUID gives each import a folder of its own, so the removal below cannot touch an
    // earlier import or a library.
    const QString folder = QDir(parentFolder).filePath(QStringLiteral(".import-") + NewGUIDText());
    try {
        TZipFileEx zip;
        OpenForReading(zip, fileName);
        into(zip, folder, out);
        // Set last, after into has returned, so a result with an error does not get its Folder
        // from here. Name or Description may be filled by then, so callers go by Error.
        out.Folder = folder;
    } catch (const std::exception& e) {
        out.Error = FailureText(e);
    }
    // The inner block has ended, so the archive object is gone before its output is removed. The
    // folder may not exist yet if an early check failed, which removeRecursively accepts.
    if (!out.Error.isEmpty())
        QDir(folder).removeRecursively();
    return out;
}

} // namespace

bool TUserLibPackage::IsOldPackageName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".vkb"), Qt::CaseInsensitive);
}

TUserLibPackage::TOldUnpacked TUserLibPackage::UnpackOld(const QString& fileName, const QString& parentFolder)
{
    return UnpackChecked<TOldUnpacked>(fileName, parentFolder, UnpackOldInto);
}

// Looks at the name alone, in any case, so "My.VKL" passes; what the file really holds is tested
// by Unpack.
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
        // The order in which a folder is listed differs between file systems; sorting gives the
        // archive the same entry order everywhere.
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
    return UnpackChecked<TUnpacked>(fileName, parentFolder, UnpackInto);
}
