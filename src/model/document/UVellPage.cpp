/*
 * A page node of the document tree that pairs its own open state with a content document and tells
 * the node document about changes, skipping that part when Document() gives none.
 */
#include "model/document/UVellPage.h"

#include "base/core/Logger.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"

TVellPage::TVellPage(TVellAbstractNode* parent, const QString& id) : TVellAbstractPage(parent, id)
{
    SetNodeDataType(TNodeDataType::ndtPageData);
    SetPageStatus(TVellPageStatus::psWhite);
}

void TVellPage::SetIsLastOpen(bool value)
{
    FIsLastOpen = value;
    // Clearing the flag changes this page alone; the document's last open page is told only when
    // the flag is set.
    if (value) {
        if (IVellNodeDocument* doc = Document()) {
            doc->SetLastOpenPage(this);
        }
    }
}

void TVellPage::CreateNew()
{
    ApplyNewContentDefaults();
    if (IVellNodeDocument* doc = Document()) {
        // The cast relies on NewContentDocument, which builds a TVellPageDocument.
        doc->InitNewPageContent(*static_cast<TVellPageDocument*>(LoadedContent()));
    }
    SetLockInfoIsMine();
}

void TVellPage::AfterUpdateData()
{
    if (IVellNodeDocument* doc = Document()) {
        doc->RefreshMasterReferenceInPage(this);
    }
}

std::unique_ptr<TVellAbstractPageDocument> TVellPage::NewContentDocument() const
{
    auto content = std::make_unique<TVellPageDocument>();
    content->CreateNew();
    return content;
}

std::unique_ptr<TVellAbstractNode> TVellPage::NewSameKind(TVellAbstractNode* parent, const QString& id) const
{
    return std::make_unique<TVellPage>(parent, id);
}
