#include "model/document/UPersonalArchive.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QFile>

#include <exception>
#include <pugixml.hpp>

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

bool TPersonalArchive::IsTeamArchive(TZipFileEx& zip)
{
    // The document must live while its nodes are read.
    const auto index = ReadProjectIndex(zip);
    const pugi::xml_node root = index->document_element();
    return root.child("enterprise") ||
           GetXmlAttrText(root.child("params").child("projectParam"), QStringLiteral("projectType"), QString()) ==
               QLatin1String("ptTeamProject");
}

void TPersonalArchive::ExportAsPersonalProject(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmReadWrite);
    if (IsTeamArchive(zip))
        StripTeamProjectInfo(zip);
    zip.Close();
}

std::optional<QByteArray> TPersonalArchive::PersonalCopy(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    try {
        ExportAsPersonalProject(copy);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QBuffer check(&copy);
    check.open(QIODevice::ReadOnly);
    if (!TProjectManager::ValidateFileFormat(&check))
        return std::nullopt;
    // Only what opens whole as a project counts: an index naming entries
    // the archive lacks, or no project index at all, is refused.
    QByteArray probe = copy;
    QBuffer stream(&probe);
    stream.open(QIODevice::ReadOnly);
    try {
        TVellDocument document;
        document.SetDocumentType(TDocumentType::dtFragment);
        document.Open(stream, TDocumentOpenMode::omRead, QString());
        if (!document.OpenNotices().isEmpty() || document.GetAllPages().isEmpty())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return copy;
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
