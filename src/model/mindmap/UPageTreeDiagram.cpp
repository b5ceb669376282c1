/*
 * Copies the branch below a document node into its own tree of map nodes, sizes and places them,
 * and then paints that result as often as asked. Build does all the reading from the document;
 * Paint and SaveToPng work from the tree and size it left behind. Without a tree, Paint fills the
 * background and stops, and SaveToPng answers that there is nothing to export.
 */
#include "model/mindmap/UPageTreeDiagram.h"

#include "model/document/UVellAbstractNode.h"
#include "model/mindmap/UPageTreePainter.h"
#include "model/mindmap/UTreePictureExport.h"

#include <QPainter>

#include <functional>

namespace UVellDiagram {

namespace {

// No filter here: hidden and deleted nodes count too. With 60 nodes of which 20 are hidden, the
// layout picks the gap for 60 although 40 are drawn.
int CountNodes(const TVellAbstractNode& node)
{
    int count = 1;
    for (const TVellAbstractNode* child : node.NodeItems()) {
        count += CountNodes(*child);
    }
    return count;
}

// A deleted node of a team project stays out whatever the options say. Without a document the
// deleted flag has no effect.
bool IsShown(const TVellAbstractNode& node, const TDiagramOptions& options)
{
    IVellNodeDocument* doc = node.Document();
    const bool teamDeleted = doc && doc->IsTeamProject() && node.IsDeleted();
    return !teamDeleted && (options.IsSelectedNode || options.IsShowHideNode || node.IsShowNode());
}

} // namespace

void TPageTreeDiagram::Build(const TVellAbstractNode* entry, const TDiagramOptions& options, const QFont& font)
{
    FOptions = options;
    FFont = font;
    FRoot.reset();
    FSize = QSizeF(2 * options.InnerPadding, 2 * options.InnerPadding);
    if (!entry || !IsShown(*entry, options)) {
        FAllPageCount = 0;
        return;
    }
    FAllPageCount = CountNodes(*entry);
    const auto measure = UPageTreePainter::TitleMeasure(font);
    std::function<void(const TVellAbstractNode&, TMapNode*)> add = [&](const TVellAbstractNode& source,
                                                                        TMapNode* parent) {
        auto owned = std::make_unique<TMapNode>();
        owned->Title = source.TitleWithIndex();
        owned->PageID = source.ID();
        owned->NodeDataType = source.NodeDataType();
        // The node has to hang on its parent before ApplyLevel runs, because its level is read
        // from there.
        TMapNode* node = parent ? parent->Add(std::move(owned)) : (FRoot = std::move(owned)).get();
        UPageTreeLayout::Diagram::ApplyLevel(*node, options.Mode, UPageTreeLayout::TNodeShapeKind::skRoundRectangle,
                                             measure);
        for (const TVellAbstractNode* child : source.NodeItems()) {
            if (IsShown(*child, options)) {
                add(*child, node);
            }
        }
    };
    add(*entry, nullptr);
    const auto extent = UPageTreeLayout::Diagram::Layout(*FRoot, options.Mode, options.InnerPadding, FAllPageCount);
    FSize = QSizeF(extent.Width, extent.Height);
}

void TPageTreeDiagram::Paint(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, FOptions.Background);
    if (!FRoot) {
        return;
    }
    UPageTreePainter::TPaintOptions paint;
    // Positions were computed for the mode given to Build, so a mode changed through Options()
    // needs a new Build.
    paint.Connector = FOptions.Mode == TDiagramMode::dmTreeView ? UPageTreePainter::TConnector::TreeView
                                                                 : UPageTreePainter::TConnector::MindMap;
    const UPageTreePainter::TNodeColors colors = UPageTreePainter::DiagramColors(FOptions.Theme);
    paint.Colors = [colors](const TMapNode&) { return colors; };
    paint.IsGradient = FOptions.IsGradient;
    paint.FontName = FFont.family();
    // QFont gives -1 for a size set in points.
    paint.FontSize = FFont.pixelSize() > 0 ? FFont.pixelSize() : 12;
    UPageTreePainter::PaintTree(painter, *FRoot, paint, area);
}

UPageTreeTextExport::TExportOutcome TPageTreeDiagram::SaveToPng(const QString& fileName) const
{
    if (!FRoot) {
        return {false, UPageTreeTextExport::NothingToExportText()};
    }
    return UTreePictureExport::ExportPng(fileName, FSize, Qt::transparent,
                                         [this](QPainter& painter, const QRect& area) { Paint(painter, area); });
}

} // namespace UVellDiagram
