#include "model/document/UPersonalArchive.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include <exception>
#include <pugixml.hpp>
#include <zlib.h>

namespace {

const QString PersonalIndexEntry = QStringLiteral("Main.vdk");

std::unique_ptr<pugi::xml_document> ReadProjectIndex(TZipFileEx& zip)
{
    auto index = TVellAbstractPageDocument::ParseDocument(zip.Read(PersonalIndexEntry), PersonalIndexEntry);
    if (!index || !index->document_element())
        throw EPlainError(QStringLiteral("The project index is damaged."));
    return index;
}

void DropDeletedNodes(pugi::xml_node parent)
{
    for (pugi::xml_node child = parent.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element && GetXmlAttrBool(child, QStringLiteral("isdeleted"), false))
            parent.remove_child(child);
        else
            DropDeletedNodes(child);
        child = next;
    }
}

void MakePersonalIndex(pugi::xml_node root)
{
    SetXmlAttrText(root, QStringLiteral("ID"), NewGUIDText());
    root.remove_child("enterprise");
    if (pugi::xml_node projectParam = root.child("params").child("projectParam"))
        SetXmlAttrText(projectParam, QStringLiteral("projectType"), QStringLiteral("ptPersonalProject"));
    for (const char* tree : {"pages", "trash", "masters"})
        DropDeletedNodes(root.child(tree));
    if (pugi::xml_node deletes = root.child("deletes"))
        while (deletes.first_child())
            deletes.remove_child(deletes.first_child());
}

bool IsTeamIndex(pugi::xml_node root)
{
    return root.child("enterprise") ||
           GetXmlAttrText(root.child("params").child("projectParam"), QStringLiteral("projectType"), QString()) ==
               QLatin1String("ptTeamProject");
}

// The new index as a deflated entry under the old one's header. Deflated for
// speed rather than size: the index is most of what an export compresses,
// and the next save of the project writes it anew anyway.
TZipRawEntry FastDeflated(const TZipHeader& old, const QByteArray& bytes)
{
    TZipRawEntry entry;
    entry.Header = old;
    entry.Header.CompressionMethod = zcDeflate;
    entry.Header.UncompressedSize = uint32_t(bytes.size());
    entry.Header.CRC32 = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EPlainError(QStringLiteral("The project index cannot be compressed."));
    entry.Data.resize(qsizetype(deflateBound(&z, uLong(bytes.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(entry.Data.data());
    z.avail_out = uInt(entry.Data.size());
    const int done = deflate(&z, Z_FINISH);
    entry.Data.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (done != Z_STREAM_END)
        throw EPlainError(QStringLiteral("The project index cannot be compressed."));
    entry.Header.CompressedSize = uint32_t(entry.Data.size());
    return entry;
}

// The archive again with its index in place of the old one and every other
// entry copied as it is stored: a personal copy differs from the team file
// in its index alone, so nothing else is inflated or compressed again.
QByteArray WithIndex(TZipFileEx& source, qint64 sourceSize, const QByteArray& index)
{
    QByteArray out;
    out.reserve(qsizetype(sourceSize) + index.size());
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TZipFileEx target;
    target.Open(&buffer, TZipMode::zmWrite);
    const int indexAt = source.IndexOf(PersonalIndexEntry);
    for (int i = 0; i < source.FileCount(); ++i) {
        if (i == indexAt)
            target.AddRaw(FastDeflated(source.GetFileInfo(i), index), PersonalIndexEntry);
        else
            target.AddRaw(source.ReadRaw(i), source.GetFileName(i));
    }
    target.Close();
    buffer.close();
    return out;
}

bool IsNamed(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && QLatin1String(node.name()) == QLatin1String(name);
}

// The content entries of the pages below a tree element, folders skipped;
// counts the pages.
void CollectPageEntries(pugi::xml_node tree, QStringList& entries, int& pages)
{
    for (pugi::xml_node child = tree.first_child(); child; child = child.next_sibling()) {
        if (!IsNamed(child, "page"))
            continue;
        if (!GetXmlAttrBool(child, QStringLiteral("isfolder"), false)) {
            entries << QStringLiteral("VBX/") + GetXmlAttrText(child, QStringLiteral("ID"), QString()) + QStringLiteral(".vbx");
            ++pages;
        }
        CollectPageEntries(child, entries, pages);
    }
}

// What opening the copy as a project needs of it beyond its index: at least
// one page in the page tree, and the content entry of every page (in the
// tree or the trash) and every master the index names. The entries are not
// inflated here: they are the team file's own bytes, unchanged.
bool OpensWhole(TZipFileEx& zip, pugi::xml_node root)
{
    if (!IsNamed(root, "project"))
        return false;
    QStringList entries;
    int pages = 0;
    CollectPageEntries(root.child("pages"), entries, pages);
    if (pages == 0)
        return false;
    CollectPageEntries(root.child("trash"), entries, pages);
    for (pugi::xml_node master = root.child("masters").first_child(); master; master = master.next_sibling())
        if (IsNamed(master, "master"))
            entries << QStringLiteral("Master/") + GetXmlAttrText(master, QStringLiteral("ID"), QString()) + QStringLiteral(".vbx");
    for (const QString& entry : entries)
        if (zip.IndexOf(entry) < 0)
            return false;
    return true;
}

} // namespace

void TPersonalArchive::StripTeamProjectInfo(TZipFileEx& zip)
{
    auto index = ReadProjectIndex(zip);
    MakePersonalIndex(index->document_element());
    if (zip.IndexOf(PersonalIndexEntry) >= 0)
        zip.Delete(PersonalIndexEntry);
    zip.Add(TVellAbstractPageDocument::DocumentBytes(*index), PersonalIndexEntry, zcDeflate);
}

void TPersonalArchive::StripTeamProjectInfo(QIODevice& stream)
{
    TZipFileEx zip;
    zip.Open(&stream, TZipMode::zmReadWrite);
    StripTeamProjectInfo(zip);
    zip.Close();
}

void TPersonalArchive::ExportAsPersonalProject(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    auto index = ReadProjectIndex(zip);
    if (!IsTeamIndex(index->document_element()))
        return;
    MakePersonalIndex(index->document_element());
    QByteArray personal = WithIndex(zip, buffer.size(), TVellAbstractPageDocument::DocumentBytes(*index));
    zip.Close();
    buffer.close();
    bytes = std::move(personal);
}

std::optional<QByteArray> TPersonalArchive::PersonalCopy(const QByteArray& bytes)
{
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmRead);
        if (!TProjectManager::ValidateFileFormat(zip))
            return std::nullopt;
        const auto index = ReadProjectIndex(zip);
        const pugi::xml_node root = index->document_element();
        const bool team = IsTeamIndex(root);
        if (team)
            MakePersonalIndex(root);
        if (!OpensWhole(zip, root))
            return std::nullopt;
        if (!team)
            return bytes;
        return WithIndex(zip, buffer.size(), TVellAbstractPageDocument::DocumentBytes(*index));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool TPersonalArchive::WritePersonalFile(const QString& teamFile, const QString& target)
{
    QFile file(teamFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QByteArray> personal = PersonalCopy(file.readAll());
    if (!personal)
        return false;
    try {
        TProjectManager::WriteFileSafely(target, *personal);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
