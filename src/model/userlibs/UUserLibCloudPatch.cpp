/*
 * Checks, builds and cleans up after the zip patches a library sync exchanges. LiveIds turns an
 * index into a set of ids, and Read measures a patch against such a set, refusing it whole when an
 * entry belongs to a component outside it. Write goes the other way, packing chosen components of
 * a library folder under an index cut down to them. Write and RemoveComponents both learn from
 * ImagesOf which pictures a data file names. The methods share no state.
 */
#include "model/userlibs/UUserLibCloudPatch.h"

#include "model/document/UZipFileEx.h"
#include "model/document/UZipPatchLimits.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "model/userlibs/UVellUserLib.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <exception>

namespace {

// The order of the alternatives matters: index.xml would also fit the component shape, so it is
// tried first and leaves both groups empty. "ab-1.xml" fills group 1, "thumbs/ab-1.png" fills
// group 2, and a picture fills neither.
const QRegularExpression& CloudPatchEntryPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:index\\.xml|thumb\\.png|([A-Za-z0-9_-]{1,64})\\.xml|thumbs/([A-Za-z0-9_-]{1,64})\\.png|"
        "images/[A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8})\\z"));
    return pattern;
}

// A file that cannot be opened gives empty bytes, in which ImagesOf finds no picture.
QByteArray CloudPatchFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The set comes back empty both for a refused index and for one without live components; only ok
// tells the two apart.
QSet<QString> TUserLibCloudPatch::LiveIds(const QByteArray& indexXml, bool* ok)
{
    pugi::xml_document doc;
    const bool parsed = TUserLibFormat::LoadXmlText(indexXml, doc) && QLatin1String(doc.document_element().name()) == QLatin1String("lib");
    if (ok)
        *ok = parsed;
    QSet<QString> ids;
    if (!parsed)
        return ids;
    // A library holds at most MaxComponents; an index listing more entries
    // than a package may carry is no library's (and would cost minutes).
    int listed = 0;
    for (const pugi::xml_node node : doc.document_element().children("component")) {
        if (++listed > TUserLibPackage::MaxEntries)
            break;
        if (!TUserLibFormat::ParseBool(node.attribute("isdeleted")))
            ids.insert(TUserLibFormat::Attr(node, "id"));
    }
    // The limits count different things: listed counts deleted and repeated entries too, while ids
    // holds distinct live ids only.
    if (listed > TUserLibPackage::MaxEntries || ids.size() > TVellUserLib::MaxComponents) {
        if (ok)
            *ok = false;
        return {};
    }
    return ids;
}

QSet<QString> TUserLibCloudPatch::AllIds(const QByteArray& indexXml)
{
    pugi::xml_document doc;
    QSet<QString> ids;
    if (TUserLibFormat::LoadXmlText(indexXml, doc))
        for (const pugi::xml_node node : doc.document_element().children("component"))
            ids.insert(TUserLibFormat::Attr(node, "id"));
    return ids;
}

// The tests run before anything is inflated: the entry count, the archive limits, then name,
// declared size and component of the entry at hand. The first broken rule ends the read.
bool TUserLibCloudPatch::Read(const QByteArray& archive, const QSet<QString>& liveComponents, QMap<QString, QByteArray>& out,
                              QString& error)
{
    // Filled aside: a refused patch hands over nothing at all.
    out.clear();
    QMap<QString, QByteArray> files;
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    try {
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmRead);
        if (zip.FileCount() > TUserLibPackage::MaxEntries) {
            error = QStringLiteral("The patch holds more entries than a library may");
            return false;
        }
        const QString problem = TZipPatchLimits::Problem(zip, archive.size());
        if (!problem.isEmpty()) {
            error = QStringLiteral("The patch was refused unread: ") + problem;
            return false;
        }
        qint64 total = 0;
        for (int i = 0; i < zip.FileCount(); ++i) {
            const QString name = zip.GetFileName(i);
            const QRegularExpressionMatch match = CloudPatchEntryPattern().match(name);
            const qint64 size = qint64(zip.GetFileInfo(i).UncompressedSize);
            total += size;
            if (!match.hasMatch() || files.contains(name)) {
                error = QStringLiteral("The patch holds an entry that is no file of a library: %1").arg(name.left(80));
                return false;
            }
            // With sixteen entries of 32 MiB the total is exactly 512 MiB and passes; any byte in
            // a seventeenth is refused.
            if (size > MaxEntryBytes || total > MaxTotalBytes) {
                error = QStringLiteral("The patch is larger than a library may be");
                return false;
            }
            // At most one group is filled. For index.xml, thumb.png and pictures the result is
            // empty, so they skip the test against liveComponents.
            const QString component = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            if (!component.isEmpty() && !liveComponents.contains(component)) {
                error = QStringLiteral("The patch holds a component its index does not list: %1").arg(component);
                return false;
            }
            const QByteArray bytes = zip.Read(i);
            // The limits above were applied to the declared size, so they bound the real bytes
            // only if the two agree.
            if (qint64(bytes.size()) != size) {
                error = QStringLiteral("The patch entry %1 is not whole").arg(name.left(80));
                return false;
            }
            files.insert(name, bytes);
        }
    } catch (const std::exception& e) {
        error = QStringLiteral("The patch cannot be read: %1").arg(QString::fromUtf8(e.what()));
        return false;
    }
    out = std::move(files);
    return true;
}

// Pictures of the live components are gathered before anything is deleted, because components may
// share one. If live A and dropped B both name "images/p.png", kept holds it and only B's data
// file and thumbnail go.
void TUserLibCloudPatch::RemoveComponents(const QString& libFolder, const QStringList& componentIds,
                                          const QSet<QString>& liveIds)
{
    const QDir dir(libFolder);
    QSet<QString> kept;
    for (const QString& id : liveIds)
        if (TUserLibFormat::IsSafeId(id))
            for (const QString& image : ImagesOf(CloudPatchFileBytes(dir.filePath(id + QStringLiteral(".xml")))))
                kept.insert(image);
    for (const QString& id : componentIds) {
        if (!TUserLibFormat::IsSafeId(id) || liveIds.contains(id))
            continue;
        const QString data = dir.filePath(id + QStringLiteral(".xml"));
        // The data file is what tells which pictures the component used, so it is read here and
        // deleted last.
        for (const QString& image : ImagesOf(CloudPatchFileBytes(data)))
            if (!kept.contains(image))
                QFile::remove(dir.filePath(image));
        QFile::remove(dir.filePath(QStringLiteral("thumbs/") + id + QStringLiteral(".png")));
        QFile::remove(data);
    }
}

// Searches the raw text instead of parsing it, so a reference counts wherever it stands.
// "images\p1.png" and "images/p1.png" both become "images/p1.png", listed once.
QStringList TUserLibCloudPatch::ImagesOf(const QByteArray& data)
{
    static const QRegularExpression pattern(QStringLiteral("images[/\\\\]([A-Za-z0-9_-]{1,64}\\.[A-Za-z0-9]{1,8})"));
    QStringList images;
    auto it = pattern.globalMatch(QString::fromUtf8(data));
    while (it.hasNext()) {
        const QString path = QStringLiteral("images/") + it.next().captured(1);
        if (!images.contains(path))
            images << path;
    }
    return images;
}

bool TUserLibCloudPatch::Write(const QString& libFolder, const QStringList& componentIds, bool withThumb, const QString& fileName)
{
    const QDir dir(libFolder);
    pugi::xml_document index;
    if (!TUserLibFormat::LoadXml(dir.filePath(QStringLiteral("index.xml")), index))
        return false;
    // The cut is made in memory only; the index.xml in the library folder stays as it is.
    pugi::xml_node root = index.document_element();
    for (pugi::xml_node node = root.child("component"); node;) {
        // The sibling is taken first, since a removed node no longer leads to it.
        const pugi::xml_node next = node.next_sibling("component");
        if (!componentIds.contains(TUserLibFormat::Attr(node, "id")))
            root.remove_child(node);
        node = next;
    }
    try {
        TZipFileEx zip;
        zip.Open(fileName, TZipMode::zmWrite);
        zip.Add(TUserLibFormat::XmlBytes(index), QStringLiteral("index.xml"));
        if (withThumb && QFile::exists(dir.filePath(QStringLiteral("thumb.png"))))
            zip.AddFile(dir.filePath(QStringLiteral("thumb.png")), QStringLiteral("thumb.png"));
        QSet<QString> images;
        for (const QString& id : componentIds) {
            const QString data = id + QStringLiteral(".xml");
            if (!QFile::exists(dir.filePath(data)))
                return false;
            zip.AddFile(dir.filePath(data), data);
            const QString thumb = QStringLiteral("thumbs/") + id + QStringLiteral(".png");
            if (QFile::exists(dir.filePath(thumb)))
                zip.AddFile(dir.filePath(thumb), thumb);
            // The comma expression notes a picture only once it is known to exist and then yields
            // true, so a picture shared by several components is packed once.
            for (const QString& image : ImagesOf(CloudPatchFileBytes(dir.filePath(data))))
                if (!images.contains(image) && QFile::exists(dir.filePath(image)) && (images.insert(image), true))
                    zip.AddFile(dir.filePath(image), image);
        }
        zip.Close();
    } catch (const std::exception&) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}
