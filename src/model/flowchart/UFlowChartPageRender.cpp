/*
 * Turns a project page into a picture and its link areas in two stages. FlatPageXml wraps the page
 * and its document in small adapters and has them flattened into one XML document; Start then
 * sizes a layer from that XML and hands both to a creator that builds the components. When the
 * creator reports that it has finished, Loaded paints the layer and passes the result to the done
 * procedure. One render runs at a time: starting another cancels the one before.
 */
#include "model/flowchart/UFlowChartPageRender.h"

#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellProjectDocIntf.h"
#include "model/components/core/UVellTypes.h"
#include "base/core/Logger.h"
#include "base/utils/UXmlHelpers.h"
#include "model/flowchart/UVellComCreator.h"
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// The longest side of a page picture: a page that claims more is cut, not
// allocated at whatever size its file states.
constexpr int MaxPictureSide = 6000;
constexpr Fmx::TAlphaColor White = 0xFFFFFFFF;

class TProjectNode;

// The page as the XML flattening reads pages, with the project around it so
// that master instances and included pages are filled in.
class TPageNode : public IVellPageNode {
public:
    // Holds the page by reference and the project by plain pointer, so both must outlive the node;
    // FlatPageXml keeps them alive for the whole flattening.
    TPageNode(TVellPage& page, TProjectNode* project) : FPage(page), FProject(project) {}
    QString ID() const override { return FPage.ID(); }
    pugi::xml_node PageRoot() override
    {
        TVellPageDocument* document = FPage.PageDocument();
        return document ? document->RootNode() : pugi::xml_node();
    }
    IVellProjectDocument* Document() override;

private:
    TVellPage& FPage;
    TProjectNode* FProject;
};

class TMasterNode : public IVellMasterNode {
public:
    explicit TMasterNode(TVellMasterPage& master) : FMaster(master) {}
    pugi::xml_node ControlsData() override
    {
        TVellMasterDocument* document = FMaster.MasterDocument();
        return document ? document->ControlsData() : pugi::xml_node();
    }

private:
    TVellMasterPage& FMaster;
};

// The project document as the flattening reads it, for one flattening; it
// keeps the nodes it hands out until then.
class TProjectNode : public IVellProjectDocument {
public:
    explicit TProjectNode(TVellAbstractDocument* document) : FDocument(document) {}
    IVellMasterNode* FindMasterByID(const QString& id) override
    {
        TVellMasterPage* master = FDocument ? FDocument->FindMasterByID(id) : nullptr;
        if (!master)
            return nullptr;
        // Each call makes a new node, even for an id asked for before. The vector holds unique
        // pointers, so nodes handed out earlier stay where they are when it grows.
        return FMasters.emplace_back(std::make_unique<TMasterNode>(*master)).get();
    }
    IVellPageNode* FindPageByID(const QString& id) override
    {
        TVellPage* page = FDocument ? FDocument->FindPageByID(id) : nullptr;
        if (!page)
            return nullptr;
        // The included page gets this same project, so masters and pages inside it are resolved in
        // turn.
        return FPages.emplace_back(std::make_unique<TPageNode>(*page, this)).get();
    }
    QString ProjectID() const override { return QString(); }
    TVellScreenOrientation ProjectScreenOrientation() const override { return TVellScreenOrientation(); }

private:
    TVellAbstractDocument* FDocument;
    std::vector<std::unique_ptr<TMasterNode>> FMasters;
    std::vector<std::unique_ptr<TPageNode>> FPages;
};

// Defined down here because converting the pointer to its base needs the complete TProjectNode.
IVellProjectDocument* TPageNode::Document()
{
    return FProject;
}

Fmx::TAlphaColor BackgroundOf(const pugi::xml_node& root)
{
    // The value is read as a signed 64-bit number and cut to its low 32 bits, so -16777216 becomes
    // 0xFF000000, opaque black. Any colour that is not fully opaque gives white: 0x80FF0000 has
    // alpha 0x80 and is replaced.
    const auto color = Fmx::TAlphaColor(quint64(GetXmlChildInt64(root.child("param"), QStringLiteral("backgroundColor"), White)) &
                                        0xFFFFFFFFu);
    return (color >> 24) == 0xFF ? color : White;
}

} // namespace

std::unique_ptr<pugi::xml_document> FlatPageXml(TVellPage& page)
{
    try {
        TProjectNode project(dynamic_cast<TVellAbstractDocument*>(page.Document()));
        TPageNode node(page, &project);
        return BuildFlatPageDocument(node);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Page picture: %1 cannot be read: %2")
                                          .arg(page.ID(), QString::fromUtf8(error.what())));
        return nullptr;
    }
}

TFlowChartPageRender::TFlowChartPageRender() : SliceSize(TVellPageLayerQuickPreviewCreator::DefaultSliceSize) {}

TFlowChartPageRender::~TFlowChartPageRender()
{
    NotifyFreeing();
    // The creator goes before the layer it builds into.
    FCreator.reset();
}

void TFlowChartPageRender::Start(TVellPage& page, TDone done)
{
    Start(FlatPageXml(page), std::move(done));
}

void TFlowChartPageRender::Start(std::unique_ptr<pugi::xml_document> page, TDone done)
{
    // Drops a render still under way, whose done procedure is then never called. This must come
    // before FDone is set, since Cancel clears it.
    Cancel();
    FDone = std::move(done);
    FLayer = std::make_unique<TVellQuickPreviewWorkerLayer>();
    FLinkAreas.clear();
    if (page) {
        const pugi::xml_node root = page->document_element();
        // A missing or negative side becomes 0 and 9000 becomes 6000. If either side is 0, Loaded
        // leaves the picture null but still delivers the link areas.
        const int w = std::clamp(GetXmlAttrInt(root, QStringLiteral("measureW"), 0), 0, MaxPictureSide);
        const int h = std::clamp(GetXmlAttrInt(root, QStringLiteral("measureH"), 0), 0, MaxPictureSide);
        TVellPlatform platform = TVellPlatform::MtMobile;
        EnumFromText(GetXmlAttrText(root, QStringLiteral("platform"), QString()), platform);
        FLayer->LoadPageData(QSize(w, h), platform);
        FLayer->SetBackgroundColor(BackgroundOf(root));
        GetPageLinkAreas(FLinkAreas, root);
    }
    // Gives the XML away, so everything read from root has to be read above this line.
    FCreator = std::make_unique<TVellPageLayerQuickPreviewCreator>(*FLayer, std::move(page), SliceSize);
    // Set before Start so that the end of the build cannot be missed.
    FCreator->OnLayerAfterLoaded = [this] { Loaded(); };
    FCreator->Start();
}

// The creator holds a reference to the layer and so must go first. Inside a done procedure this
// finds nothing left to stop, as Loaded has already emptied the members.
void TFlowChartPageRender::Cancel()
{
    FDone = nullptr;
    FCreator.reset();
    FLayer.reset();
}

void TFlowChartPageRender::Loaded()
{
    TPageRenderResult result;
    if (!FLayer->PageSize().isEmpty())
        result.Picture = FLayer->PaintPicture();
    result.LinkAreas = std::move(FLinkAreas);
    // Moved to a local and called last, because the procedure may start the next render or destroy
    // this object; no member is touched after it. The explicit null is needed since a moved-from
    // std::function has no specified content.
    const TDone done = std::move(FDone);
    FDone = nullptr;
    // The creator is inside its own call: it goes on the next turn, with
    // the layer its components live in.
    auto creator = std::shared_ptr<TVellPageLayerQuickPreviewCreator>(std::move(FCreator));
    auto layer = std::shared_ptr<TVellQuickPreviewWorkerLayer>(std::move(FLayer));
    // Shared pointers keep the lambda copyable, and resetting them in turn destroys the creator
    // before its layer.
    Rtl::TScheduler::Instance().CallLater(0, [creator, layer]() mutable {
        creator.reset();
        layer.reset();
    });
    if (done)
        done(result);
}
