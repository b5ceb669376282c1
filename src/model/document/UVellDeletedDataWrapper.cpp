/*
 * Moves the records of deleted pages and masters between the document's deleted-node module and
 * the "deletes" element of the project index. ReadParams fills the two lists from the "pages" and
 * "masters" children; WriteParams clears the element and writes both lists anew. The lists share
 * one entry format, as both go through the same helpers. Outside team projects the module is not
 * touched.
 */
#include "model/document/UVellDeletedDataWrapper.h"

#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellAbstractDocument.h"

#include <cassert>

namespace {

std::unique_ptr<TVellDeletedNodeData> ReadEntry(pugi::xml_node entry, const QString& id, TNodeDataType kind)
{
    auto data = std::make_unique<TVellDeletedNodeData>();
    data->ID = id;
    data->Title = GetXmlAttrText(entry, QStringLiteral("name"), QString());
    data->IsFloder = GetXmlAttrBool(entry, QStringLiteral("isfolder"), false);
    data->IsDeleted = GetXmlAttrBool(entry, QStringLiteral("isdeleted"), false);
    data->IsModified = GetXmlAttrBool(entry, QStringLiteral("ismodified"), false);
    data->Author = GetXmlAttrInt(entry, QStringLiteral("author"), 0);
    data->SyncVersion = GetXmlAttrInt(entry, QStringLiteral("syncversion"), 0);
    data->LastEditor = GetXmlAttrInt(entry, QStringLiteral("lasteditor"), 0);
    data->ModifiedDate = GetIndexDate(entry, QStringLiteral("modifieddate"));
    // Written as "createdate"; the older name is still accepted.
    const QString createName =
        entry.attribute("createdate") ? QStringLiteral("createdate") : QStringLiteral("createtime");
    data->CreatedateDate = GetIndexDate(entry, createName);
    // The kind is not stored: a folder becomes a module, and anything else takes the kind of the
    // list it stands in. An entry under "masters" with "isfolder" set gives ndtModuleData.
    data->NodeDataType = data->IsFloder ? TNodeDataType::ndtModuleData : kind;
    return data;
}

void ReadList(pugi::xml_node list, TVellDeletedNodeItems& items, TNodeDataType kind)
{
    assert(items.empty() && "deleted data is read into an empty list");
    // A missing "pages" or "masters" element arrives as a null node, which has no children, so the
    // list stays empty.
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        const QString id = GetXmlAttrText(entry, QStringLiteral("ID"), QString()).trimmed();
        // Keeps IDs unique within a list: the first entry with an ID wins and later ones are
        // dropped.
        if (TVellDeletedNodesModule::FindNodeData(id, items))
            continue;
        items.push_back(ReadEntry(entry, id, kind));
    }
}

// Masters are written as "page" elements too. The attribute names must match those in ReadEntry,
// which falls back to a default for one it cannot find, so a mismatch would lose the value without
// an error.
void WriteList(pugi::xml_node list, const TVellDeletedNodeItems& items)
{
    for (const auto& data : items) {
        pugi::xml_node entry = list.append_child("page");
        SetXmlAttrText(entry, QStringLiteral("name"), data->Title);
        SetXmlAttrText(entry, QStringLiteral("ID"), data->ID);
        SetXmlAttrBool(entry, QStringLiteral("isfolder"), data->IsFloder);
        SetXmlAttrBool(entry, QStringLiteral("isdeleted"), data->IsDeleted);
        SetXmlAttrBool(entry, QStringLiteral("ismodified"), data->IsModified);
        SetXmlAttrInt(entry, QStringLiteral("author"), data->Author);
        SetXmlAttrInt(entry, QStringLiteral("syncversion"), data->SyncVersion);
        SetXmlAttrInt(entry, QStringLiteral("lasteditor"), data->LastEditor);
        SetIndexDate(entry, QStringLiteral("createdate"), data->CreatedateDate);
        SetIndexDate(entry, QStringLiteral("modifieddate"), data->ModifiedDate);
    }
}

} // namespace

TVellDeletedDataWrapper::TVellDeletedDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FDocument(document)
{
    assert(document);
}

void TVellDeletedDataWrapper::ReadParams()
{
    const pugi::xml_node deletes = FindOrCreateXmlChild(FXmlNode, QStringLiteral("deletes"));
    if (!FDocument->IsTeamProject())
        return;
    TVellDeletedNodesModule* module = FDocument->DeletedModule();
    ReadList(deletes.child("pages"), module->PageItems(), TNodeDataType::ndtPageData);
    ReadList(deletes.child("masters"), module->MasterItems(), TNodeDataType::ndtMasterPageData);
}

void TVellDeletedDataWrapper::WriteParams()
{
    pugi::xml_node deletes = FindOrCreateXmlChild(FXmlNode, QStringLiteral("deletes"));
    // Cleared before the project type is tested, so a personal project ends with an empty element
    // and a team project does not get its lists twice.
    ClearXmlNode(deletes);
    if (!FDocument->IsTeamProject())
        return;
    TVellDeletedNodesModule* module = FDocument->DeletedModule();
    WriteList(deletes.append_child("pages"), module->PageItems());
    WriteList(deletes.append_child("masters"), module->MasterItems());
}
