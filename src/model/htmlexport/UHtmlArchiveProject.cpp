/*
 * Holds parsed pages and masters by ID and answers the lookups made while a page is expanded. The
 * constructor reads the master IDs from the index, AddContent fills the nodes, and ExpandedPage
 * builds on both. All contents should be added before the first expansion, because a page can
 * refer to masters and pages that come later in the archive.
 */
#include "model/htmlexport/UHtmlArchiveProject.h"

#include "model/components/core/UVellComXmlTransform.h"
#include "base/core/NestingLimits.h"
#include "base/utils/UXmlHelpers.h"

#include <exception>

class THtmlArchiveProject::TNode : public IVellPageNode, public IVellMasterNode {
public:
    // The node keeps a reference to its project, so the project must stay at its address while
    // nodes exist.
    TNode(THtmlArchiveProject& project, const QString& id) : FProject(project), FID(id) {}
    pugi::xml_document Content;

    QString ID() const override { return FID; }
    pugi::xml_node PageRoot() override { return Content.document_element(); }
    IVellProjectDocument* Document() override { return &FProject; }
    pugi::xml_node ControlsData() override { return Content.document_element().child("controls"); }

private:
    THtmlArchiveProject& FProject;
    QString FID;
};

namespace {

// The map serves as a set: lookups ask only whether the ID is there, and the value is always true.
void CollectMasters(pugi::xml_node node, QHash<QString, bool>& masters)
{
    for (pugi::xml_node master : node.children("master"))
        masters.insert(GetXmlAttrText(master, QStringLiteral("ID"), QString()), true);
}

} // namespace

THtmlArchiveProject::THtmlArchiveProject(const QByteArray& index)
{
    pugi::xml_document document;
    // With an unreadable index no ID counts as a master, and every node is then found as a page.
    if (!document.load_buffer(index.constData(), size_t(index.size())))
        return;
    const pugi::xml_node root = document.document_element();
    FProjectID = GetXmlAttrText(root, QStringLiteral("ID"), QString());
    CollectMasters(root.child("masters"), FIsMaster);
}

THtmlArchiveProject::~THtmlArchiveProject() = default;

void THtmlArchiveProject::AddContent(const QString& id, const QByteArray& xml)
{
    auto node = std::make_shared<TNode>(*this, id);
    if (!node->Content.load_buffer(xml.constData(), size_t(xml.size())))
        return;
    try {
        // The nesting check comes before the node is stored, so content that fails it never
        // reaches the expansion.
        CheckXmlNesting(node->Content, QStringLiteral("The page"));
    } catch (const std::exception&) {
        return;
    }
    FNodes.insert(id, node);
}

std::unique_ptr<pugi::xml_document> THtmlArchiveProject::ExpandedPage(const QString& id)
{
    // Null for a master as well as for an unknown page; the exporter then paints the stored XML
    // instead.
    IVellPageNode* page = FIsMaster.contains(id) ? nullptr : FindPageByID(id);
    if (!page)
        return nullptr;
    try {
        std::unique_ptr<pugi::xml_document> expanded = BuildExpandedPageDocument(*page);
        // The expanded document holds the components alone; the page's own
        // settings (its background colour) come from the stored page.
        const pugi::xml_node param = page->PageRoot().child("param");
        // Only added when the expansion brought no param of its own, so there are never two from
        // this step.
        if (expanded && param && !expanded->document_element().child("param"))
            expanded->document_element().prepend_copy(param);
        return expanded;
    } catch (const std::exception&) {
        return nullptr;
    }
}

IVellMasterNode* THtmlArchiveProject::FindMasterByID(const QString& id)
{
    const auto it = FNodes.constFind(id);
    return it != FNodes.constEnd() && FIsMaster.contains(id) ? it->get() : nullptr;
}

IVellPageNode* THtmlArchiveProject::FindPageByID(const QString& id)
{
    const auto it = FNodes.constFind(id);
    return it != FNodes.constEnd() && !FIsMaster.contains(id) ? it->get() : nullptr;
}
