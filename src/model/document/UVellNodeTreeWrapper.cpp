/*
 * Reads the page tree, the trash and the masters from the project index and writes them back.
 * Reading goes down the XML recursively, builds each node with its subtree and then hands it to
 * its parent; writing clears the section and builds it anew from the nodes. Page IDs are gathered
 * across both the main and the trash module, so that an ID already held by either is not added
 * again. Notifications are suspended while nodes are read. Only the index data passes through
 * here: titles, flags, codes, image keys and references.
 */
#include "model/document/UVellNodeTreeWrapper.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "base/core/TextCoding.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cassert>

namespace {

// The position of a name is the numeric value of its TVellPageStatus, for writing as well as
// reading: "psGreen" stands at index 2 and is read as TVellPageStatus(2). Reordering the names
// would change the meaning of stored projects, and a new status needs its name at the matching
// place.
const char* const PageStatusNames[] = {"psWhite", "psBlue", "psGreen", "psRed", "psYellow", "psGray"};

QString PageStatusName(TVellPageStatus status)
{
    return QString::fromLatin1(PageStatusNames[int(status)]);
}

// The name must match exactly, including case. A missing or unknown status gives psWhite and does
// not fail the open.
TVellPageStatus ReadPageStatus(pugi::xml_node element)
{
    const QString name = GetXmlAttrText(element, QStringLiteral("status"), QString());
    for (int i = 0; i < int(std::size(PageStatusNames)); ++i) {
        if (name == QLatin1String(PageStatusNames[i]))
            return TVellPageStatus(i);
    }
    return TVellPageStatus::psWhite;
}

// Only a missing attribute gets a random code; one that is present but empty is returned empty.
QString ReadCode(pugi::xml_node element, const QString& name)
{
    const pugi::xml_attribute attribute = element.attribute(name.toUtf8().constData());
    return attribute ? QString::fromUtf8(attribute.value()) : RandomString(10);
}

// A node without ID would share its stored content with every other one.
QString ReadID(pugi::xml_node element)
{
    const QString id = GetXmlAttrText(element, QStringLiteral("ID"), QString()).trimmed();
    if (id.isEmpty())
        throw EKarvexError(QStringLiteral("The project index lists a page or master without an ID."));
    return id;
}

void ReadImageKeys(pugi::xml_node element, TVellAbstractPage* page, const TImageReadCallback& callback)
{
    // An element may hold more than one "images" child, and all of them are read. Entries without
    // a key are skipped.
    for (pugi::xml_node images = element.child("images"); images; images = images.next_sibling("images")) {
        for (pugi::xml_node image = images.first_child(); image; image = image.next_sibling()) {
            const QString key = GetXmlAttrText(image, QStringLiteral("key"), QString());
            if (image.type() == pugi::node_element && !key.isEmpty() && callback)
                callback(key, page);
        }
    }
}

void WriteImageKeys(pugi::xml_node element, const TVellAbstractPage* page)
{
    // Without keys no "images" element is written at all, which the reader treats the same as an
    // empty one.
    if (page->ImageList().Count() == 0)
        return;
    // Written for every page at every save: a few keys, gathered without a
    // list of their own.
    QVarLengthArray<QString, 8> keys(page->ImageList().begin(), page->ImageList().end());
    // Sorted so that the same set of keys gives the same XML, whatever order the image list holds
    // them in.
    std::sort(keys.begin(), keys.end());
    pugi::xml_node images = element.append_child("images");
    for (const QString& key : keys)
        SetXmlAttrText(images.append_child("image"), QStringLiteral("key"), key);
}

// The team-only attributes, read after the flags whose setters stamp the
// modified date, so the stored date wins.
void ReadTeamData(pugi::xml_node element, TVellAbstractNode* node, bool isMaster)
{
    node->SetIsDataModified(GetXmlAttrBool(element, QStringLiteral("ismodified"), false));
    node->SetModifiedDate(GetIndexDate(element, QStringLiteral("modifieddate")));
    // A master keeps its creation date under "createDate" in every kind of project, and ReadMaster
    // has set it before this call. Only pages and folders use "createdate".
    if (!isMaster)
        node->SetCreateDate(GetIndexDate(element, QStringLiteral("createdate")));
    node->SetAuthor(GetXmlAttrInt(element, QStringLiteral("author"), 0));
    node->SetIsDeleted(GetXmlAttrBool(element, QStringLiteral("isdeleted"), false));
    node->SetSyncVersion(GetXmlAttrInt(element, QStringLiteral("syncversion"), 0));
    node->SetLastEditor(GetXmlAttrInt(element, QStringLiteral("lasteditor"), 0));
}

// Adds the IDs of everything below the root at any depth, but not the ID of the root itself.
void CollectIDs(TVellAbstractNode* root, QSet<QString>& ids)
{
    for (TVellAbstractNode* child : root->AllNodeItems()) {
        ids.insert(child->ID());
        CollectIDs(child, ids);
    }
}

} // namespace

// ---- Pages and trash.

TVellMainDataWrapperBase::TVellMainDataWrapperBase(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TVellDataWrapperBase(document, xmlNode)
{
}

void TVellMainDataWrapperBase::ReadTree(const QString& elementName, TVellAbstractNode* root,
                                        const TImageReadCallback& callback)
{
    // A project without this section gets an empty one, so it reads as an empty tree.
    const pugi::xml_node element = FindOrCreateXmlChild(FXmlNode, elementName);
    // A page listed twice, even once in the trash and once outside, would
    // share one stored entry: whichever copy is deleted takes the other's
    // content with it.
    FReadIDs.clear();
    // Both modules are gathered whichever section is being read. If the pages hold an ID and the
    // trash is read after them, the trash's entry with that ID is dropped.
    CollectIDs(FDocument->MainModule(), FReadIDs);
    CollectIDs(FDocument->TrashModule(), FReadIDs);
    TSuspendNotificationScope suspend(FDocument);
    ReadNodeTree(element, root, callback);
}

void TVellMainDataWrapperBase::ReadNodeTree(pugi::xml_node element, TVellAbstractNode* parent,
                                            const TImageReadCallback& callback)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // An "images" element belongs to the page above it and was handled by ReadImageKeys. Any
        // other name than "page" stops the read with an error.
        const QString name = QString::fromUtf8(child.name()).trimmed();
        if (name == QLatin1String("images"))
            continue;
        if (name != QLatin1String("page"))
            throw EPlainError(QStringLiteral("UnKnown Error."));
        const QString id = ReadID(child);
        // Has to be tested before the insert on the next line, after which every ID would count as
        // repeated.
        const bool repeated = FReadIDs.contains(id);
        FReadIDs.insert(id);
        // A repeated entry is still read in full, so a missing ID or an unknown element inside it
        // fails the open as well. Without AddNode the node is destroyed at the end of this pass.
        std::unique_ptr<TVellAbstractNode> node = ReadNode(child, parent, callback);
        if (!repeated)
            parent->AddNode(std::move(node), false, false);
    }
}

// Builds the node and everything below it but does not attach it: the parent is only passed to the
// constructor, and ReadNodeTree decides whether to add the result.
std::unique_ptr<TVellAbstractNode> TVellMainDataWrapperBase::ReadNode(pugi::xml_node element,
                                                                      TVellAbstractNode* parent,
                                                                      const TImageReadCallback& callback)
{
    const QString id = ReadID(element);
    const bool isFolder = GetXmlAttrBool(element, QStringLiteral("isfolder"), false);
    std::unique_ptr<TVellAbstractNode> node;
    TVellPage* page = nullptr;
    if (isFolder) {
        node = std::make_unique<TVellModule>(parent, id);
    } else {
        auto newPage = std::make_unique<TVellPage>(parent, id);
        // The plain pointer is taken before ownership moves to node. It gives access to the
        // page-only setters further down and stays null for a folder.
        page = newPage.get();
        node = std::move(newPage);
        ReadImageKeys(element, page, callback);
    }
    node->SetTitle(GetXmlAttrText(element, QStringLiteral("name"), QString()).trimmed());
    node->SetIsExpanded(GetXmlAttrBool(element, QStringLiteral("expanded"), false));
    node->SetPageStatus(ReadPageStatus(element));
    node->SetIsFolder(isFolder);
    // Defaults to true, unlike the other flags, so that a node whose entry lacks the attribute is
    // still shown.
    node->SetIsShowNode(GetXmlAttrBool(element, QStringLiteral("isshownode"), true));
    if (IsTeamProject())
        ReadTeamData(element, node.get(), false);
    if (page) {
        page->SetRandomCode(ReadCode(element, QStringLiteral("code")));
        page->SetThumbCode(ReadCode(element, QStringLiteral("thumbCode")));
        page->SetIsLastOpen(GetXmlAttrBool(element, QStringLiteral("isLastOpen"), false));
    }
    // Every child is looked at, so an unknown element fails the open even
    // under a page without subpages.
    ReadNodeTree(element, node.get(), callback);
    return node;
}

void TVellMainDataWrapperBase::WriteTree(const QString& elementName, TVellAbstractNode* root)
{
    pugi::xml_node element = FindOrCreateXmlChild(FXmlNode, elementName);
    // The section is rebuilt from the nodes, so the old entries must go first; otherwise each save
    // would append the whole tree again.
    ClearXmlNode(element);
    WriteNodeTree(element, root);
}

void TVellMainDataWrapperBase::WriteNodeTree(pugi::xml_node element, TVellAbstractNode* parent)
{
    const bool isTeam = IsTeamProject();
    for (TVellAbstractNode* node : parent->AllNodeItems()) {
        // A deleted node is left out together with its subtree, since WriteNode is what descends
        // into it. A team project keeps such nodes and records the state in "isdeleted".
        if (!isTeam && (node->IsDeleted() || node->IsParentDeleted()))
            continue;
        WriteNode(element.append_child("page"), node);
    }
}

void TVellMainDataWrapperBase::WriteNode(pugi::xml_node element, TVellAbstractNode* node)
{
    auto* page = dynamic_cast<TVellPage*>(node);
    SetXmlAttrText(element, QStringLiteral("name"), node->Title().trimmed());
    SetXmlAttrText(element, QStringLiteral("ID"), node->ID());
    SetXmlAttrBool(element, QStringLiteral("expanded"), node->IsExpanded());
    if (page) {
        SetXmlAttrText(element, QStringLiteral("code"), page->RandomCode());
        SetXmlAttrText(element, QStringLiteral("thumbCode"), page->ThumbCode());
        // Written only when true, as the reader takes a missing attribute for false.
        if (page->IsLastOpen())
            SetXmlAttrBool(element, QStringLiteral("isLastOpen"), true);
        // The "images" element becomes a sibling of the subpages that WriteNodeTree appends below,
        // which is why ReadNodeTree has to pass over that name.
        WriteImageKeys(element, page);
    }
    SetXmlAttrText(element, QStringLiteral("status"), PageStatusName(node->PageStatus()));
    // Whatever is not a TVellPage is written as a folder, and on reading this flag alone decides
    // which of the two classes is made.
    SetXmlAttrBool(element, QStringLiteral("isfolder"), page == nullptr);
    SetXmlAttrBool(element, QStringLiteral("isshownode"), node->IsShowNode());
    if (IsTeamProject()) {
        SetXmlAttrInt(element, QStringLiteral("author"), node->Author());
        SetIndexDate(element, QStringLiteral("createdate"), node->CreateDate());
        SetIndexDate(element, QStringLiteral("modifieddate"), node->ModifiedDate());
        SetXmlAttrBool(element, QStringLiteral("isdeleted"), node->IsDeleted());
        SetXmlAttrBool(element, QStringLiteral("ismodified"), node->IsDataModified());
        SetXmlAttrInt(element, QStringLiteral("syncversion"), node->SyncVersion());
        SetXmlAttrInt(element, QStringLiteral("lasteditor"), node->LastEditor());
    }
    WriteNodeTree(element, node);
}

TVellMainDataWrapper::TVellMainDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TVellMainDataWrapperBase(document, xmlNode)
{
}

void TVellMainDataWrapper::ReadParams(const TImageReadCallback& callback)
{
    assert(FDocument->MainModule()->ChildCount() == 0 && "pages are read into an empty main module");
    ReadTree(QStringLiteral("pages"), FDocument->MainModule(), callback);
}

void TVellMainDataWrapper::WriteParams()
{
    WriteTree(QStringLiteral("pages"), FDocument->MainModule());
}

TVellMainRecoveryDataWrapper::TVellMainRecoveryDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TVellMainDataWrapperBase(document, xmlNode)
{
}

void TVellMainRecoveryDataWrapper::ReadParams(const TImageReadCallback& callback)
{
    // Uses the same format as the pages. The order of the two reads matters for a shared ID: the
    // section read first keeps its node.
    ReadTree(QStringLiteral("trash"), FDocument->TrashModule(), callback);
}

void TVellMainRecoveryDataWrapper::WriteParams()
{
    WriteTree(QStringLiteral("trash"), FDocument->TrashModule());
}

// ---- Masters.

TVellMasterDataWrapper::TVellMasterDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode)
    : TVellDataWrapperBase(document, xmlNode)
{
}

void TVellMasterDataWrapper::ReadParams(const TImageReadCallback& callback)
{
    TVellMainMasterModule* module = FDocument->MasterModule();
    assert(module->ChildCount() == 0 && "masters are read into an empty master module");
    const pugi::xml_node masters = FindOrCreateXmlChild(FXmlNode, QStringLiteral("masters"));
    TSuspendNotificationScope suspend(FDocument);
    QSet<QString> readIDs;
    // Unlike the page tree, the element name is not tested here: each child element is taken for a
    // master and must have an ID.
    for (pugi::xml_node element = masters.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // Two masters of one ID would share one stored entry, so the
        // second is dropped rather than left to destroy the first's content.
        const QString id = ReadID(element);
        if (readIDs.contains(id))
            continue;
        readIDs.insert(id);
        ReadMaster(element, callback);
    }
}

TVellMasterPage* TVellMasterDataWrapper::ReadMaster(pugi::xml_node element, const TImageReadCallback& callback)
{
    TVellMainMasterModule* module = FDocument->MasterModule();
    // The master is built with the module as its parent but owned here until AddNode, so an
    // exception on the way destroys it and leaves no half-read master in the module.
    auto owned = std::make_unique<TVellMasterPage>(module, ReadID(element));
    TVellMasterPage* master = owned.get();
    master->SetTitle(GetXmlAttrText(element, QStringLiteral("name"), QString()).trimmed());
    master->SetPageStatus(ReadPageStatus(element));
    if (const pugi::xml_node refPages = element.child("refPages")) {
        for (pugi::xml_node ref = refPages.first_child(); ref; ref = ref.next_sibling()) {
            const QString pageID = GetXmlAttrText(ref, QStringLiteral("ID"), QString()).trimmed();
            const int count = GetXmlAttrInt(ref, QStringLiteral("refCount"), 0);
            // The first entry for a page wins. AddPageReference would overwrite the count, so a
            // page listed with 2 and later with 5 stays at 2. Entries with a count of zero or
            // less, or without an ID, are dropped.
            if (ref.type() == pugi::node_element && !pageID.isEmpty() && count > 0
                && !master->PageReferences().contains(pageID))
                master->AddPageReference(pageID, count);
        }
    }
    ReadImageKeys(element, master, callback);
    master->SetCreateDate(GetIndexDate(element, QStringLiteral("createDate")));
    // Comes after the title, status and references, because AddPageReference marks the master
    // modified and the stored team values have to be applied last.
    if (IsTeamProject())
        ReadTeamData(element, master, true);
    master->SetRandomCode(ReadCode(element, QStringLiteral("code")));
    // Ownership passes to the module here. The returned pointer refers to that same object, so it
    // is valid only as long as the module keeps the master.
    module->AddNode(std::move(owned), false, false);
    return master;
}

void TVellMasterDataWrapper::WriteParams()
{
    pugi::xml_node masters = FindOrCreateXmlChild(FXmlNode, QStringLiteral("masters"));
    // Cleared for the same reason as in WriteTree: the list is written anew from the module's
    // nodes.
    ClearXmlNode(masters);
    for (TVellAbstractNode* node : FDocument->MasterModule()->AllNodeItems()) {
        if (auto* master = dynamic_cast<TVellMasterPage*>(node))
            WriteMaster(masters.append_child("master"), master);
    }
}

void TVellMasterDataWrapper::WriteMaster(pugi::xml_node element, TVellMasterPage* master)
{
    SetXmlAttrText(element, QStringLiteral("name"), master->Title());
    SetXmlAttrText(element, QStringLiteral("ID"), master->ID());
    SetXmlAttrText(element, QStringLiteral("code"), master->RandomCode());
    SetXmlAttrText(element, QStringLiteral("status"), PageStatusName(master->PageStatus()));
    // Written for every project, not just team projects, since the masters can be sorted by this
    // date.
    SetIndexDate(element, QStringLiteral("createDate"), master->CreateDate());
    if (IsTeamProject()) {
        SetXmlAttrInt(element, QStringLiteral("author"), master->Author());
        SetIndexDate(element, QStringLiteral("modifieddate"), master->ModifiedDate());
        SetXmlAttrBool(element, QStringLiteral("isdeleted"), master->IsDeleted());
        SetXmlAttrBool(element, QStringLiteral("ismodified"), master->IsDataModified());
        SetXmlAttrInt(element, QStringLiteral("syncversion"), master->SyncVersion());
        SetXmlAttrInt(element, QStringLiteral("lasteditor"), master->LastEditor());
    }
    // Added even when no page uses the master, in which case it stays empty.
    pugi::xml_node refPages = element.append_child("refPages");
    QStringList pageIDs = master->ToPageReferenceArray();
    // The keys come from a QHash, whose order is not fixed. Sorting them keeps the output the same
    // from one save to the next when no reference has changed.
    pageIDs.sort();
    for (const QString& pageID : pageIDs) {
        pugi::xml_node ref = refPages.append_child("page");
        SetXmlAttrText(ref, QStringLiteral("ID"), pageID);
        SetXmlAttrInt(ref, QStringLiteral("refCount"), master->PageReferences().value(pageID));
    }
    WriteImageKeys(element, master);
}
