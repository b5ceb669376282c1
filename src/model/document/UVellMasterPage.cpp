/*
 * Implements the master node: a page whose content is a TVellMasterDocument and which also counts
 * its instances per page. The counts are held in a hash by page ID and have to be kept in step by
 * the callers.
 */
#include "model/document/UVellMasterPage.h"

#include "model/document/UVellModules.h"

TVellMasterPage::TVellMasterPage(TVellAbstractNode* parent, const QString& id) : TVellAbstractPage(parent, id)
{
    SetNodeDataType(TNodeDataType::ndtMasterPageData);
}

void TVellMasterPage::CreateNew()
{
    ApplyNewContentDefaults();
    SetCreateDate(QDateTime::currentDateTime());
}

void TVellMasterPage::AssignNodeData(const TVellAbstractNode& other)
{
    TVellAbstractPage::AssignNodeData(other);
    FPageReferences = static_cast<const TVellMasterPage&>(other).FPageReferences;
}

// The count replaces an earlier one and is not added to it: a page recorded with 3 and passed
// again with 5 ends at 5.
void TVellMasterPage::AddPageReference(const QString& pageID, int refCount)
{
    FPageReferences.insert(pageID, refCount);
    SetIsModified(true);
}

void TVellMasterPage::RemovePageReference(const QString& pageID)
{
    if (FPageReferences.remove(pageID) > 0) {
        SetIsModified(true);
    }
}

void TVellMasterPage::CleanupPageReferences()
{
    IVellNodeDocument* doc = Document();
    TVellAbstractNode* main = doc ? doc->MainModule() : nullptr;
    if (!main) {
        return;
    }
    // keys() returns a list of its own, so entries can be removed from the hash during the loop.
    for (const QString& pageID : FPageReferences.keys()) {
        if (!main->FindNodeByID(pageID)) {
            FPageReferences.remove(pageID);
        }
    }
}

std::unique_ptr<TVellAbstractPageDocument> TVellMasterPage::NewContentDocument() const
{
    auto content = std::make_unique<TVellMasterDocument>();
    content->CreateNew();
    return content;
}

std::unique_ptr<TVellAbstractNode> TVellMasterPage::NewSameKind(TVellAbstractNode* parent, const QString& id) const
{
    return std::make_unique<TVellMasterPage>(parent, id);
}
