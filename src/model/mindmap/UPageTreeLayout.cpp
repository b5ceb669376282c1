/*
 * Holds the owning tree of map nodes and turns sizes into positions for two drawings, the editable
 * mind map and the export diagram. Both work in two passes: first each node gets its level,
 * height, width and shape from its parent's level and its title, then Layout assigns X and Y from
 * the root down. In the mind-map layouts a branch occupies a horizontal band as high as its leaves
 * and gaps need, and a node is centred in its band or lined up with its parent. The tree view
 * simply gives each node the next row.
 */
#include "model/mindmap/UPageTreeLayout.h"

#include <algorithm>
#include <cmath>

namespace UPageTreeLayout {

namespace {

// Nearest whole number, halves to the even neighbour (the default rounding
// mode of the floating-point environment).
double RoundEven(double value)
{
    return std::nearbyint(value);
}

// An only child sits on its parent's connection line: a box on the middle of
// a box, an underlined node's bottom on an underlined parent's bottom.
double AlignedWithParent(const TMapNode& parent, const TMapNode& child)
{
    // A box parent at Y 4 with height 40 has its anchor at 24. A box child 32 high then gets Y 8,
    // an underlined child 20 high gets Y 4, so that its bottom lies on 24.
    const double anchor =
        parent.ShapeKind == TNodeShapeKind::skBottomLine ? parent.Bottom() : parent.Y + parent.Height / 2;
    return child.ShapeKind == TNodeShapeKind::skBottomLine ? RoundEven(anchor - child.Height)
                                                           : RoundEven(anchor - child.Height / 2);
}

} // namespace

int TMapNode::IndexOf(const TMapNode* child) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].get() == child) {
            return int(i);
        }
    }
    return -1;
}

// The child must not be null. An index at or past the end appends as well. Level and size are not
// touched, so the branch needs its metrics applied again under the new parent.
TMapNode* TMapNode::Insert(int index, std::unique_ptr<TMapNode> child)
{
    TMapNode* raw = child.get();
    raw->FParent = this;
    const bool inRange = index >= 0 && index < int(FItems.size());
    FItems.insert(inRange ? FItems.begin() + index : FItems.end(), std::move(child));
    return raw;
}

// Ownership passes to the caller. The branch keeps the level and sizes it had here until they are
// applied anew.
std::unique_ptr<TMapNode> TMapNode::Take(TMapNode* child)
{
    const int index = IndexOf(child);
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<TMapNode> owned = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    owned->FParent = nullptr;
    return owned;
}

// Position, Scope and the two flags stay at their defaults, so the copy needs a layout before it
// can be painted in place. It shares the PageID with its original.
std::unique_ptr<TMapNode> TMapNode::Clone() const
{
    auto copy = std::make_unique<TMapNode>();
    copy->Title = Title;
    copy->PageID = PageID;
    copy->NodeDataType = NodeDataType;
    copy->Level = Level;
    copy->Width = Width;
    copy->Height = Height;
    copy->ShapeKind = ShapeKind;
    for (const auto& child : FItems) {
        copy->Add(child->Clone());
    }
    return copy;
}

// Climbs from node to the top, so the cost is the depth and not the size of the branch. Null gives
// false.
bool TMapNode::Contains(const TMapNode* node) const
{
    for (const TMapNode* walk = node; walk; walk = walk->FParent) {
        if (walk == this) {
            return true;
        }
    }
    return false;
}

void TMapNode::ForEach(const std::function<void(TMapNode&)>& proc)
{
    proc(*this);
    // By index: proc may not change the tree, but a copy of the list would
    // hide a fault; the walk reads the live children.
    for (size_t i = 0; i < FItems.size(); ++i) {
        FItems[i]->ForEach(proc);
    }
}

// ---- The project's mind map.

namespace MindMap {

double LevelHeight(int level)
{
    static const double heights[] = {40, 32, 24};
    return level < 3 ? heights[level] : 20;
}

double TitlePadding(int level)
{
    static const double paddings[] = {50, 40, 30};
    return level < 3 ? paddings[level] : 20;
}

// The parent's level must already be right, so a branch is processed from the top down. A title
// measuring 73.4 at level 1 gives a width of 73 + 40 = 113.
void ApplyLevelMetrics(TMapNode& node, const TTitleMeasure& measure)
{
    node.Level = node.ParentNode() ? node.ParentNode()->Level + 1 : 0;
    node.Height = LevelHeight(node.Level);
    node.Width = RoundEven(measure(node.Title)) + TitlePadding(node.Level);
    // Folders stay boxes at every depth; pages from the fourth column on are
    // drawn as underlined text.
    node.ShapeKind = node.IsMainLevel() || !node.IsPage() ? TNodeShapeKind::skRoundRectangle
                                                          : TNodeShapeKind::skBottomLine;
}

namespace {

// The leaves' heights with a gap after each but the very first leaf of the
// band; a single child may reach below its parent's middle, which widens
// the band by the part that sticks out.
void SumLeafHeights(const TMapNode& node, double& sum, bool& firstLeafToCome)
{
    // Sum and flag are shared by the whole recursion, so just one leaf of the band goes without a
    // gap. Two leaves of 32 give 32 + 12 + 32 = 76.
    for (int i = 0; i < node.Count(); ++i) {
        const TMapNode& child = *node.Item(i);
        if (child.Count() == 0) {
            sum += child.Height;
            if (i == 0 && firstLeafToCome) {
                firstLeafToCome = false;
            } else {
                sum += SiblingGap;
            }
        } else {
            SumLeafHeights(child, sum, firstLeafToCome);
        }
    }
    // For a parent 24 high with one leaf of 20, the sum grows from 20 to 20 + 20 - 12 = 28. The
    // added part also widens the bands of the ancestors being measured.
    if (node.Count() == 1) {
        sum = std::max(sum, sum + node.Item(0)->Height - node.Height / 2);
    }
}

// A leaf has a sum of 0, so its band is its own height. The branch is walked afresh for each node
// measured.
double BandHeight(TMapNode& node)
{
    double sum = 0;
    bool first = true;
    SumLeafHeights(node, sum, first);
    node.Scope = std::max(node.Height, sum);
    return node.Scope;
}

struct TArranger {
    double Right = 0;
    double Bottom = 0;

    // Here top is the upper edge of the band that belongs to parent. Each child's band starts
    // where the previous one ended, plus the gap.
    void Children(TMapNode& parent, double top)
    {
        for (const auto& owned : parent.Items()) {
            TMapNode& child = *owned;
            child.X = parent.Right() + (parent.IsMainLevel() ? 2 * NodeHoriGap : NodeHoriGap);
            const double band = BandHeight(child);
            if (parent.Count() == 1) {
                child.Y = AlignedWithParent(parent, child);
            } else {
                child.Y = RoundEven((band - child.Height) / 2) + top;
            }
            Right = std::max(Right, child.Right());
            // The parent counts too, since its children may end above its bottom edge.
            Bottom = std::max({Bottom, child.Bottom(), parent.Bottom()});
            // The same top is handed down because the descendants share the child's band.
            Children(child, top);
            top += band + SiblingGap;
        }
    }
};

} // namespace

TExtent Layout(TMapNode& root, double innerPadding)
{
    root.X = innerPadding;
    root.Y = RoundEven((BandHeight(root) - root.Height) / 2) + innerPadding;
    TArranger arranger;
    arranger.Children(root, innerPadding);
    return {2 * innerPadding + arranger.Right, 2 * innerPadding + arranger.Bottom};
}

} // namespace MindMap

// ---- The page-tree diagram.

namespace Diagram {

// The limits are inclusive: 50 pages still get 8 or 12, the 51st brings 6 or 10.
double SiblingGap(TDiagramMode mode, int allPageCount)
{
    const bool tree = mode == TDiagramMode::dmTreeView;
    if (allPageCount <= 50) {
        return tree ? 8 : 12;
    }
    if (allPageCount <= 100) {
        return tree ? 6 : 10;
    }
    if (allPageCount <= 200) {
        return tree ? 4 : 8;
    }
    return tree ? 2 : 6;
}

double LevelHeight(TDiagramMode mode, int level)
{
    if (mode == TDiagramMode::dmTreeView) {
        return level == 0 ? 30 : 18;
    }
    static const double heights[] = {40, 28, 20};
    return level < 3 ? heights[level] : 16;
}

// In the mind-map mode depth alone decides the shape, so a folder at level 3 or below is
// underlined like a page. The parent must have its level first.
void ApplyLevel(TMapNode& node, TDiagramMode mode, TNodeShapeKind treeShape, const TTitleMeasure& measure)
{
    node.Level = node.ParentNode() ? node.ParentNode()->Level + 1 : 0;
    node.Height = LevelHeight(mode, node.Level);
    if (mode == TDiagramMode::dmTreeView) {
        node.ShapeKind = treeShape;
    } else {
        node.ShapeKind = node.IsMainLevel() ? TNodeShapeKind::skRoundRectangle : TNodeShapeKind::skBottomLine;
    }
    node.Width = RoundEven(measure(node.Title)) + 20;
}

namespace {

// Every leaf of the branch, with the gap between neighbouring leaves.
double SumLeafHeights(const TMapNode& node, double gap, int& leaves)
{
    // The leaf counter runs through the whole recursion, which puts a gap before each leaf except
    // the first of the band. Three leaves of 16 with gap 12 give 72.
    double sum = 0;
    for (const auto& child : node.Items()) {
        if (child->Count() == 0) {
            sum += child->Height + (leaves > 0 ? gap : 0);
            ++leaves;
        } else {
            sum += SumLeafHeights(*child, gap, leaves);
        }
    }
    return sum;
}

double MeasureBand(TMapNode& node, double gap)
{
    int leaves = 0;
    node.Scope = std::max(node.Height, SumLeafHeights(node, gap, leaves));
    return node.Scope;
}

struct TArranger {
    double Gap = 0;
    double Right = 0;
    double Bottom = 0;
    double NextY = 0;

    void Extend(const TMapNode& node)
    {
        Right = std::max(Right, node.Right());
        Bottom = std::max(Bottom, node.Bottom());
    }

    void TreeChildren(TMapNode& parent)
    {
        for (const auto& owned : parent.Items()) {
            TMapNode& child = *owned;
            // The 18 is the offset at which the painter drops the vertical connector from the
            // parent. Children thus start 58 to the right of a parent on levels 0 to 2, and 38
            // further down.
            child.X = parent.X + 18 + (parent.Level < 3 ? 40 : 20);
            child.Y = NextY;
            // Must move on before the recursion, or the grandchildren would land on the child's
            // own row.
            NextY += child.Height + Gap;
            Extend(child);
            TreeChildren(child);
        }
    }

    void MindMapChildren(TMapNode& parent, double top)
    {
        for (const auto& owned : parent.Items()) {
            TMapNode& child = *owned;
            child.X = parent.Right() + (parent.IsMainLevel() ? 2 * NodeHoriGap : NodeHoriGap);
            const double band = MeasureBand(child, Gap);
            if (parent.Count() == 1) {
                child.Y = AlignedWithParent(parent, child);
            } else {
                child.Y = RoundEven((band - child.Height) / 2) + top;
            }
            Extend(child);
            MindMapChildren(child, top);
            top += band + Gap;
        }
    }
};

} // namespace

// Every node needs its level, size and shape from ApplyLevel beforehand; only positions and Scope
// are written here.
MindMap::TExtent Layout(TMapNode& root, TDiagramMode mode, double innerPadding, int allPageCount)
{
    TArranger arranger;
    arranger.Gap = SiblingGap(mode, allPageCount);
    if (mode == TDiagramMode::dmTreeView) {
        root.X = innerPadding;
        root.Y = innerPadding;
        // The root is counted by itself, so a tree without children has an extent too: height 30
        // and padding 4 give a bottom of 34 and a surface 42 high.
        arranger.Extend(root);
        arranger.NextY = innerPadding + root.Height + arranger.Gap;
        arranger.TreeChildren(root);
    } else {
        root.X = innerPadding;
        root.Y = (MeasureBand(root, arranger.Gap) - root.Height) / 2 + innerPadding;
        arranger.Extend(root);
        arranger.MindMapChildren(root, innerPadding);
    }
    return {2 * innerPadding + arranger.Right, 2 * innerPadding + arranger.Bottom};
}

} // namespace Diagram

} // namespace UPageTreeLayout
