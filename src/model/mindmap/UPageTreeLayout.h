#pragma once
// The node tree that the mind map and the page-tree diagram lay out, and the
// layouts themselves. Plain data: the views measure titles and paint, this
// unit only decides sizes by level and positions, so the layouts can be
// checked, benchmarked and exported without a window.
#include "model/document/UVellAbstractNode.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace UPageTreeLayout {

enum class TNodeShapeKind { skNone, skBottomLine, skRoundRectangle, skRectangle };

class TMapNode {
public:
    QString Title;
    // ID of the document node shown; empty for a node made in the map.
    QString PageID;
    TNodeDataType NodeDataType = TNodeDataType::ndtPageData;
    // Stands for a node of the document (built from it or brought back from
    // the trash); a pasted copy keeps the PageID of its original but is not.
    bool IsSourceNode = false;
    // Moved, or received a moved node.
    bool IsModified = false;
    int Level = 0;
    double X = 0, Y = 0, Width = 0, Height = 0;
    // Height of the node's band, written by the layout.
    double Scope = 0;
    TNodeShapeKind ShapeKind = TNodeShapeKind::skRoundRectangle;

    TMapNode* ParentNode() const { return FParent; }
    const std::vector<std::unique_ptr<TMapNode>>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    TMapNode* Item(int index) const { return FItems[size_t(index)].get(); }
    int IndexOf(const TMapNode* child) const;
    bool IsPage() const { return NodeDataType == TNodeDataType::ndtPageData; }
    bool IsMainLevel() const { return Level < 3; }
    double Right() const { return X + Width; }
    double Bottom() const { return Y + Height; }

    // Appends (index < 0) or inserts the child and becomes its parent.
    TMapNode* Insert(int index, std::unique_ptr<TMapNode> child);
    TMapNode* Add(std::unique_ptr<TMapNode> child) { return Insert(-1, std::move(child)); }
    // Null when child is not one of the children.
    std::unique_ptr<TMapNode> Take(TMapNode* child);
    // A deep copy that is not a source node and has no parent.
    std::unique_ptr<TMapNode> Clone() const;
    // True when node is this node or lies in its branch.
    bool Contains(const TMapNode* node) const;
    // Pre-order walk of the branch, this node first.
    void ForEach(const std::function<void(TMapNode&)>& proc);

private:
    TMapNode* FParent = nullptr;
    std::vector<std::unique_ptr<TMapNode>> FItems;
};

// Measures a title in the font it is drawn with.
using TTitleMeasure = std::function<double(const QString& title)>;

// ---- The mind map of the project (the editable map).
namespace MindMap {
constexpr double NodeHoriGap = 52;
constexpr double SiblingGap = 12;
double LevelHeight(int level);
double TitlePadding(int level);
// Level from the parent, height, width from the title, shape.
void ApplyLevelMetrics(TMapNode& node, const TTitleMeasure& measure);
// Positions every node; returns the drawing surface's size.
struct TExtent {
    double Width = 0, Height = 0;
};
TExtent Layout(TMapNode& root, double innerPadding);
} // namespace MindMap

// ---- The page-tree diagram of the export dialog.
namespace Diagram {
enum class TDiagramMode { dmTreeView, dmMindMap };
constexpr double NodeHoriGap = 52;
double SiblingGap(TDiagramMode mode, int allPageCount);
double LevelHeight(TDiagramMode mode, int level);
// Level from the parent, height, shape (treeShape in the tree view), width
// := round(title width) + 20.
void ApplyLevel(TMapNode& node, TDiagramMode mode, TNodeShapeKind treeShape, const TTitleMeasure& measure);
MindMap::TExtent Layout(TMapNode& root, TDiagramMode mode, double innerPadding, int allPageCount);
} // namespace Diagram

} // namespace UPageTreeLayout
