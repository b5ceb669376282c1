/*
 * Checks the mind map and tree view layouts of small page trees against positions worked out by
 * hand. A tree goes through two steps: its nodes get a width, a height and a shape, from the
 * metrics functions or by hand, and then Layout sets X, Y and, in the mind map, Scope, and returns
 * the extent of the content. The order matters, because Layout starts from the sizes it finds.
 * MakeShop does the first step while it builds the tree.
 */
#include "model/mindmap/UPageTreeLayout.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace UPageTreeLayout;

namespace {

// Ten pixels a character: the layouts only add to the measured width.
double TenPerChar(const QString& title)
{
    return 10.0 * title.size();
}

// Root owns the nodes and ByTitle only borrows them. They live on the heap, so the pointers stay
// valid when the shop is moved. Titles must be unique, as insert replaces an earlier entry.
struct TShop {
    std::unique_ptr<TMapNode> Root;
    QMap<QString, TMapNode*> ByTitle;
};

// Shop holds the folder Home (Login, Cart) and the page About.
template <typename TApply>
TShop MakeShop(TApply apply)
{
    TShop shop;
    auto make = [&](TMapNode* parent, const QString& title, TNodeDataType type) {
        auto owned = std::make_unique<TMapNode>();
        owned->Title = title;
        owned->NodeDataType = type;
        TMapNode* node = parent ? parent->Add(std::move(owned)) : (shop.Root = std::move(owned)).get();
        // The node is sized only once it hangs in the tree, since its level follows from its place
        // there. Its children do not exist yet.
        apply(*node);
        shop.ByTitle.insert(title, node);
        return node;
    };
    TMapNode* root = make(nullptr, "Shop", TNodeDataType::ndtMainModuleData);
    TMapNode* home = make(root, "Home", TNodeDataType::ndtModuleData);
    make(home, "Login", TNodeDataType::ndtPageData);
    make(home, "Cart", TNodeDataType::ndtPageData);
    make(root, "About", TNodeDataType::ndtPageData);
    return shop;
}

struct TPlace {
    const char* Title;
    double X, Y, Height;
};

// The doubles are compared exactly: positions are whole numbers and halves of even heights, so
// nothing is rounded. Each title must be a key of ByTitle.
void ExpectPlaces(const TShop& shop, const std::vector<TPlace>& places)
{
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Title);
        const TMapNode* node = shop.ByTitle.value(place.Title);
        EXPECT_EQ(node->X, place.X);
        EXPECT_EQ(node->Y, place.Y);
        EXPECT_EQ(node->Height, place.Height);
    }
}

} // namespace

TEST(MindMapLayoutTest, ShopExamplePlacesBandsAndColumns)
{
    TShop shop = MakeShop([](TMapNode& node) { MindMap::ApplyLevelMetrics(node, TenPerChar); });
    // Home's band is 24 + 12 + 24 = 60 from y 4, its middle is 34, and Home, 32 high, starts at
    // 18. About follows at 4 + 60 + 12 = 76. The root's band is 60 + 12 + 32 = 104, its middle 56,
    // so the root starts at 56 - 20 = 36.
    const MindMap::TExtent extent = MindMap::Layout(*shop.Root, 4);
    // Root 4 + 40 + 50 wide; children 104 right of their parent's right edge.
    ExpectPlaces(shop, {{"Shop", 4, 36, 40},
                        {"Home", 4 + 90 + 104, 18, 32},
                        {"About", 4 + 90 + 104, 76, 32},
                        {"Login", 198 + 80 + 104, 4, 24},
                        {"Cart", 198 + 80 + 104, 40, 24}});
    EXPECT_EQ(shop.Root->Scope, 104);
    EXPECT_EQ(shop.ByTitle["Home"]->Scope, 60);
    EXPECT_EQ(extent.Height, 116);
    EXPECT_EQ(extent.Width, 8 + shop.ByTitle["Login"]->Right());
}

TEST(MindMapLayoutTest, MetricsShapesAndSingleChildren)
{
    // A one-character page on level 4: 20 wider than its text, 20 high,
    // underlined; a folder on level 5 is still a box.
    auto root = std::make_unique<TMapNode>();
    TMapNode* parent = root.get();
    for (int level = 1; level <= 5; ++level) {
        auto child = std::make_unique<TMapNode>();
        child->Title = "x";
        child->NodeDataType = level == 5 ? TNodeDataType::ndtModuleData : TNodeDataType::ndtPageData;
        parent = parent->Add(std::move(child));
    }
    root->ForEach([](TMapNode& node) { MindMap::ApplyLevelMetrics(node, TenPerChar); });
    TMapNode* level4 = root->Item(0)->Item(0)->Item(0)->Item(0);
    EXPECT_EQ(level4->Width, 30);
    EXPECT_EQ(level4->Height, 20);
    EXPECT_EQ(level4->ShapeKind, TNodeShapeKind::skBottomLine);
    EXPECT_EQ(level4->Item(0)->ShapeKind, TNodeShapeKind::skRoundRectangle);
    EXPECT_EQ(root->Item(0)->Item(0)->Item(0)->ShapeKind, TNodeShapeKind::skBottomLine); // page on level 3

    MindMap::Layout(*root, 4);
    // Only children: a box child's middle on the box parent's middle, an
    // underlined child's bottom on an underlined parent's bottom.
    const TMapNode* level1 = root->Item(0);
    EXPECT_EQ(level1->Y + level1->Height / 2, root->Y + root->Height / 2);
    EXPECT_EQ(level4->Bottom(), level4->ParentNode()->Bottom());
}

TEST(MindMapLayoutTest, LeafBandsAndRootAlone)
{
    // Two leaves of height 20 under a level-3 parent: a band of 52, 32 apart.
    auto parent = std::make_unique<TMapNode>();
    // Level and height are set by hand, since the metrics step is skipped here. The band is 20 +
    // 12 + 20, the distance 20 + 12.
    parent->Level = 3;
    parent->Height = 20;
    for (int i = 0; i < 2; ++i) {
        auto leaf = std::make_unique<TMapNode>();
        leaf->Height = 20;
        parent->Add(std::move(leaf));
    }
    MindMap::Layout(*parent, 0);
    EXPECT_EQ(parent->Scope, 52);
    EXPECT_EQ(parent->Item(1)->Y - parent->Item(0)->Y, 32);

    TMapNode alone;
    MindMap::ApplyLevelMetrics(alone, TenPerChar);
    const MindMap::TExtent extent = MindMap::Layout(alone, 4);
    // The band of a childless root is its own height, but the root does not count in the extent,
    // which is only the 8 added to the content. Diagram::Layout does count it.
    EXPECT_EQ(alone.Scope, 40);
    EXPECT_EQ(extent.Width, 8);
    EXPECT_EQ(extent.Height, 8);
}

TEST(DiagramLayoutTest, TreeViewAndMindMapOfTheShop)
{
    using Diagram::TDiagramMode;
    auto apply = [](TDiagramMode mode) {
        // The mode is captured by value because the inner lambda is used after the outer call has
        // returned.
        return [mode](TMapNode& node) { Diagram::ApplyLevel(node, mode, TNodeShapeKind::skRectangle, TenPerChar); };
    };
    TShop tree = MakeShop(apply(TDiagramMode::dmTreeView));
    // Rows run straight down, each 8 below the last one's bottom: 4 + 30 + 8 = 42, 42 + 18 + 8 =
    // 68, then 94 and 120. Each level stands 58 further right.
    const MindMap::TExtent treeExtent = Diagram::Layout(*tree.Root, TDiagramMode::dmTreeView, 4, 5);
    ExpectPlaces(tree, {{"Shop", 4, 4, 30},
                        {"Home", 62, 42, 18},
                        {"Login", 120, 68, 18},
                        {"Cart", 120, 94, 18},
                        {"About", 62, 120, 18}});
    EXPECT_EQ(treeExtent.Height, 146);
    EXPECT_EQ(tree.ByTitle["Cart"]->ShapeKind, TNodeShapeKind::skRectangle);

    TShop map = MakeShop(apply(TDiagramMode::dmMindMap));
    // Home's band is 20 + 12 + 20 = 52, its middle 30, so Home starts at 30 - 14 = 16. About
    // starts at 4 + 52 + 12 = 68, and the root's band is 52 + 12 + 28 = 92.
    const MindMap::TExtent mapExtent = Diagram::Layout(*map.Root, TDiagramMode::dmMindMap, 4, 5);
    const double homeX = 4 + 60 + 104; // the root is 40 + 20 wide
    ExpectPlaces(map, {{"Shop", 4, 30, 40},
                       {"Home", homeX, 16, 28},
                       {"Login", homeX + 60 + 104, 4, 20},
                       {"Cart", homeX + 60 + 104, 36, 20},
                       {"About", homeX, 68, 28}});
    EXPECT_EQ(map.Root->Scope, 92);
    EXPECT_EQ(mapExtent.Height, 104);
}

TEST(DiagramLayoutTest, GapByPageCountAndRootAlone)
{
    using Diagram::TDiagramMode;
    struct TRow {
        int Count;
        double Tree, Map;
    };
    // Counts on both sides of each limit: 50, 100 and 200 still get the wider gap, and one more
    // takes 2 off in both modes.
    for (const TRow& row : {TRow{50, 8, 12}, TRow{51, 6, 10}, TRow{100, 6, 10}, TRow{101, 4, 8}, TRow{200, 4, 8},
                            TRow{201, 2, 6}}) {
        SCOPED_TRACE(row.Count);
        EXPECT_EQ(Diagram::SiblingGap(TDiagramMode::dmTreeView, row.Count), row.Tree);
        EXPECT_EQ(Diagram::SiblingGap(TDiagramMode::dmMindMap, row.Count), row.Map);
    }
    // A root alone, wider than anything: the content covers it plus margins.
    for (TDiagramMode mode : {TDiagramMode::dmTreeView, TDiagramMode::dmMindMap}) {
        TMapNode root;
        root.Title = "A long project title";
        Diagram::ApplyLevel(root, mode, TNodeShapeKind::skRoundRectangle, TenPerChar);
        const MindMap::TExtent extent = Diagram::Layout(root, mode, 4, 1);
        EXPECT_EQ(extent.Width, 8 + root.Right());
        EXPECT_EQ(extent.Height, 8 + root.Bottom());
    }
}
