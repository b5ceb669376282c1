#include "ui/editor/UIncludedPages.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellProjectDocIntf.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace {

class TProjectPages;

// A page of the project as the expansion reads it.
class TPageNode : public IVellPageNode {
public:
    TPageNode(TVellPage& page, TProjectPages& project) : FPage(page), FProject(project) {}
    QString ID() const override { return FPage.ID(); }
    pugi::xml_node PageRoot() override
    {
        TVellPageDocument* document = FPage.PageDocument();
        return document ? document->RootNode() : pugi::xml_node();
    }
    IVellProjectDocument* Document() override;

private:
    TVellPage& FPage;
    TProjectPages& FProject;
};

// The project's pages for one expansion; it keeps the nodes it hands out
// until then. Masters are not asked for: a master instance inside an
// included page is filled in when it is built, as on any page.
class TProjectPages : public IVellProjectDocument {
public:
    explicit TProjectPages(TVellAbstractDocument& document) : FDocument(document) {}
    IVellMasterNode* FindMasterByID(const QString&) override { return nullptr; }
    IVellPageNode* FindPageByID(const QString& id) override
    {
        TVellPage* page = FDocument.FindPageByID(id);
        if (!page)
            return nullptr;
        return FPages.emplace_back(std::make_unique<TPageNode>(*page, *this)).get();
    }
    QString ProjectID() const override { return QString(); }
    TVellScreenOrientation ProjectScreenOrientation() const override { return TVellScreenOrientation(); }

private:
    TVellAbstractDocument& FDocument;
    std::vector<std::unique_ptr<TPageNode>> FPages;
};

IVellProjectDocument* TPageNode::Document()
{
    return &FProject;
}

} // namespace

bool TIncludedPages::Include(TVellPage* hostPage, bool isLoadingPage, const QString& pageID, pugi::xml_node control)
{
    auto* document = hostPage ? dynamic_cast<TVellAbstractDocument*>(hostPage->Document()) : nullptr;
    if (!document)
        return false;
    int alone = 0;
    TProjectPages pages(*document);
    IncludePageInto(&pages, hostPage->ID(), pageID, control, isLoadingPage ? FLoadedComs : alone);
    return true;
}
