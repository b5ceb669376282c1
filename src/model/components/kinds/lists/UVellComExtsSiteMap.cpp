/*
 * Turns an indented text into a tree of boxes, lays it out and draws it. DoTextChanged runs the
 * layout in a fixed order: BuildTree fills FTree, Measure works out widths from the leaves up,
 * Place sets left edges, Centre moves children under wider parents, and the level heights give the
 * component's size. FBoxes runs parallel to FTree.Nodes, and DrawNode walks both from node 0. A
 * new text clears FBuilt, and BeforeDrawContent asks for a measure while it is clear.
 */
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"

#include "base/core/GeometryText.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "platform/rtl/TRounding.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SiteMapLineItems = 0;
constexpr qreal LevelGap = 50;
// Kept free at the right of each column: a box is drawn 20 narrower than its ColumnWidth, which
// holds neighbours apart.
constexpr qreal BoxGap = 20;
// Connectors run through pixel centres.
constexpr qreal LineOffset = 0.5;

// Counts the dashes at the start only: "--A-B" gives 2, and the inner dash stays in the text.
int DashLevel(const QString& row)
{
    int level = 0;
    while (level < row.size() && row[level] == QLatin1Char('-'))
        ++level;
    return level;
}

QString BoxText(const QString& row, int level)
{
    QString text = row.mid(level);
    text.replace(QLatin1String("\\r"), QLatin1String("\n"));
    // A row of dashes alone still gets a box, with one blank as its text.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

TSiteMapTree ParseSiteMap(const QStringList& rows)
{
    TSiteMapTree tree;
    if (rows.isEmpty() || rows.size() > SiteMapMaxRows)
        return tree;
    QList<bool> levels;
    int roots = 0;
    for (const QString& row : rows) {
        TSiteMapTree::TNode node;
        node.Level = DashLevel(row);
        // Leaving here also bounds the levels list below and the depth of the recursive layout and
        // drawing methods.
        if (node.Level > SiteMapMaxLevel)
            return {};
        node.Text = BoxText(row, node.Level);
        if (node.Level == 0)
            ++roots;
        tree.MaxLevel = std::max(tree.MaxLevel, node.Level);
        // Marks each level met, so a gap shows up afterwards as a false entry: levels 0 and 2
        // without 1 give true, false, true.
        if (levels.size() <= node.Level)
            levels.resize(node.Level + 1, false);
        levels[node.Level] = true;
        tree.Nodes << node;
    }
    if (roots != 1 || levels.contains(false))
        return {};
    // The rows below a node belong to it until one is as shallow as itself; those exactly one
    // level deeper are its children. Levels 0, 1, 2, 1 give node 0 the children 1 and 3, and node
    // 1 the child 2.
    for (int i = 0; i < tree.Nodes.size(); ++i) {
        const int level = tree.Nodes[i].Level;
        for (int j = i + 1; j < tree.Nodes.size(); ++j) {
            const int other = tree.Nodes[j].Level;
            if (other <= level)
                break;
            if (other == level + 1) {
                tree.Nodes[i].Children << j;
                tree.Nodes[j].Parent = i;
            }
        }
    }
    // Catches texts whose levels are all present but badly ordered: with 0, 2, 1 the second row
    // has no parent. It also forces the root to be row 0, since a level 0 row further down has no
    // parent either.
    for (int i = 1; i < tree.Nodes.size(); ++i)
        if (tree.Nodes[i].Parent < 0)
            return {};
    tree.Valid = true;
    return tree;
}

TVellSiteMap::TVellSiteMap(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    // DoTextChanged reads FText, so the default text must be in place first; the component then
    // has a tree and a size from the start.
    ResetTextToTypeID();
    DoTextChanged();
}

void TVellSiteMap::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextSiteMap);
}

void TVellSiteMap::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    // Built again at the next measure.
    FBuilt = false;
}

void TVellSiteMap::UseErrorBox()
{
    // One link and one entry remain for the one box; the text itself stays.
    const QString text = FText;
    // FText is swapped for a one-line text while the links are rebuilt, then put back, so the text
    // the user typed is not lost.
    FText = QStringLiteral("Link");
    RebuildItemLinks(SiteMapLineItems, true);
    FText = text;
    const QString prompt = MessageText(TVellMessageID::msgComDefaultTextSiteMapErrorPrompt);
    FTextItemsList = {prompt};
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks())
        unmade->SetLinkTitle(0, MessageText(TVellMessageID::msgLink));
    else if (auto* titles = dynamic_cast<IVellTitledItems*>(Links()))
        titles->SetItemTitle(0, MessageText(TVellMessageID::msgLink));
    FTree = {};
    // The single node counts as a valid tree with MaxLevel 0, so layout and drawing need no
    // special case for the error box.
    FTree.Valid = true;
    TSiteMapTree::TNode node;
    node.Text = QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FTree.Nodes << node;
    FShowsError = true;
}

// Leaves at least one node in FTree whatever the text, which DoTextChanged relies on when it uses
// node 0.
void TVellSiteMap::BuildTree()
{
    RebuildItemLinks(SiteMapLineItems, true);
    FTree = ParseSiteMap(FTextItemsList);
    FShowsError = false;
    if (!FTree.Valid)
        UseErrorBox();
    else
        for (int i = 0; i < FTree.Nodes.size(); ++i)
            FTextItemsList[i] = FTree.Nodes[i].Text;
    FBuilt = true;
}

// Works out the widths of a whole subtree and returns its band, the wider of the node's own column
// and its children's bands together. A text 30 wide gives a column of 80 and a box of 60; one 100
// wide gives 140 and 120.
qreal TVellSiteMap::Measure(int node, qreal lineHeight)
{
    const Fmx::TFont font = TextFont();
    TBox& box = FBoxes[node];
    const QStringList lines = FTree.Nodes[node].Text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        box.TextWidth = std::max<qreal>(box.TextWidth, CeilF(Fmx::TCanvas::TextWidth(font, line)));
    box.TextHeight = lines.size() * lineHeight;
    box.ColumnWidth = std::max<qreal>(box.TextWidth + 40, 80);
    qreal children = 0;
    for (int child : FTree.Nodes[node].Children)
        children += Measure(child, lineHeight);
    FBoxes[node].BandWidth = std::max(children, FBoxes[node].ColumnWidth);
    return FBoxes[node].BandWidth;
}

// Packs the children's bands from the left edge of their parent's band; Centre shares out the
// spare room later.
void TVellSiteMap::Place(int node, qreal x)
{
    FBoxes[node].BandLeft = x;
    for (int child : FTree.Nodes[node].Children) {
        Place(child, x);
        x += FBoxes[child].BandWidth;
    }
}

void TVellSiteMap::Shift(int node, qreal dx)
{
    FBoxes[node].BandLeft += dx;
    for (int child : FTree.Nodes[node].Children)
        Shift(child, dx);
}

// Works from the top down. A band of 200 over two children of 80 leaves 40 spare, so both subtrees
// move right by 20 before their own children are centred.
void TVellSiteMap::Centre(int node)
{
    const QList<int>& children = FTree.Nodes[node].Children;
    if (!children.isEmpty()) {
        const TBox& first = FBoxes[children.first()];
        const TBox& last = FBoxes[children.last()];
        const qreal span = last.BandLeft + last.BandWidth - first.BandLeft;
        if (FBoxes[node].BandWidth > span)
            for (int child : children)
                Shift(child, (FBoxes[node].BandWidth - span) / 2);
    }
    for (int child : children)
        Centre(child);
}

void TVellSiteMap::DoTextChanged()
{
    BuildTree();
    // Fresh boxes are needed because Measure takes the maximum with the TextWidth already there.
    FBoxes = QList<TBox>(FTree.Nodes.size());
    FLevelHeights = QList<qreal>(FTree.MaxLevel + 1, 0);
    const qreal lineHeight = CeilF(Fmx::TCanvas::TextHeight(TextFont(), QStringLiteral("^p")));
    Measure(0, lineHeight);
    Place(0, 0);
    Centre(0);
    for (int i = 0; i < FTree.Nodes.size(); ++i) {
        FBoxes[i].BoxHeight = RoundEven(std::max<qreal>(FBoxes[i].TextHeight + 20, 50));
        qreal& level = FLevelHeights[FTree.Nodes[i].Level];
        level = std::max(level, FBoxes[i].BoxHeight);
    }
    qreal height = LevelGap * FTree.MaxLevel;
    for (qreal h : FLevelHeights)
        height += h;
    // The last column's gap is cut off: two leaves with columns of 80 make a band of 160 and a
    // width of 140, with boxes at 0 to 60 and 80 to 140.
    SetSize(QSizeF(FBoxes[0].BandWidth - BoxGap, height));
}

void TVellSiteMap::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::BeforeDrawContent(canvas);
    if (!FBuilt)
        MeasureText();
}

qreal TVellSiteMap::LevelTop(int level) const
{
    qreal y = 0;
    for (int i = 0; i < level && i < FLevelHeights.size(); ++i)
        y += FLevelHeights[i] + LevelGap;
    return y;
}

// The box sits left in its column, so its middle is half a gap left of the band's middle: a band
// from 0 to 160 gives 70.5.
qreal TVellSiteMap::ConnectorX(int node) const
{
    const TBox& box = FBoxes[node];
    return std::trunc(box.BandLeft + box.BandWidth / 2 - BoxGap / 2) + LineOffset;
}

void TVellSiteMap::DrawNode(Fmx::TCanvas& canvas, int node)
{
    const TBox& geometry = FBoxes[node];
    const TSiteMapTree::TNode& data = FTree.Nodes[node];
    const qreal x = RoundEven((geometry.BandWidth - geometry.ColumnWidth) / 2 + geometry.BandLeft);
    const qreal w = RoundEven(geometry.ColumnWidth - BoxGap);
    const qreal h = RoundEven(geometry.BoxHeight);
    const qreal y = RoundEven(LevelTop(data.Level));
    const QRectF box(x, y, w, h);
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    if (node < FItemRects.size())
        FItemRects[node] = box;
    const Fmx::TStrokeBrush stroke = SolidStroke(0xFF666666);
    canvas.DrawRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, stroke);
    SetItemLinkArea(node, box);
    DrawLinkFlag(canvas, node);
    const qreal dx = (w - geometry.TextWidth) / 2, dy = (h - geometry.TextHeight) / 2;
    canvas.FillText(box.adjusted(dx, dy, -dx, -dy), data.Text, false, Opaque, {}, Fmx::TTextAlign::Center,
                    Fmx::TTextAlign::Center);
    const qreal cx = ConnectorX(node);
    if (!data.Children.isEmpty()) {
        // Uses the height of the whole level, not of this box, so the lines under unequal siblings
        // run level. With y 0 and a level height of 50 it lies at 74.5, and the children's own
        // lines start at 75.
        const qreal bus = RoundEven(y + FLevelHeights.value(data.Level) + LevelGap) - LineOffset - LevelGap / 2;
        canvas.DrawLine(QPointF(cx, y + h), QPointF(cx, bus), Opaque, stroke);
        canvas.DrawLine(QPointF(ConnectorX(data.Children.first()), bus), QPointF(ConnectorX(data.Children.last()), bus),
                        Opaque, stroke);
    }
    if (data.Parent >= 0)
        canvas.DrawLine(QPointF(cx, y - LevelGap / 2), QPointF(cx, y), Opaque, stroke);
    for (int child : data.Children)
        DrawNode(canvas, child);
}

void TVellSiteMap::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    // DrawNode indexes both lists by the same node number, so they must be equally long.
    if (FTree.Nodes.isEmpty() || FBoxes.size() != FTree.Nodes.size())
        return;
    FItemRects = QList<QRectF>(FTree.Nodes.size());
    ApplyCanvasFont(canvas);
    DrawNode(canvas, 0);
}

void TVellSiteMap::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("itemRect", RectFArrayToJson(FItemRects));
}

void TVellSiteMap::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // These rectangles serve until the next drawing, which makes the list anew.
    FItemRects = ItemRectsFromText(ReadXmlPropString("itemRect"));
}

void RegisterSiteMapKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "SiteMap", TVellSiteMap, "MultilineText");
    PLV_COM_DEFAULTS(registry, "SiteMap", {"textVAlign", "VaTop"});
}
