/*
 * Turns dotted lines of text into a flat list of nodes linked by list position, then keeps their
 * open, shown and ticked state. BuildTree parses and links the lines; ApplyVisibility settles the
 * Visible flags from the roots down, and Toggle and ToggleCheck later update just the branch a
 * change touches. Parents stand before their children, and since the links are positions,
 * inserting or reordering nodes afterwards would break them.
 */
#include "model/components/kinds/lists/UVellTreeNodes.h"

#include <algorithm>

namespace TreeNodes {

namespace {

void ShowChildren(QList<TNode>& nodes, int index)
{
    const TNode& parent = nodes[index];
    // NtClose, the value read from "[-]", is the open state. The walk goes on below a closed
    // folder, so descendants of a hidden node are hidden too, whatever their own folder state.
    const bool shown = parent.Visible && parent.NodeType == TNodeType::NtClose;
    for (int child : parent.ChildIndexs) {
        nodes[child].Visible = shown;
        ShowChildren(nodes, child);
    }
}

void SetCheckBelow(QList<TNode>& nodes, int index, TCheckState state)
{
    for (int child : nodes[index].ChildIndexs) {
        nodes[child].CheckState = state;
        SetCheckBelow(nodes, child, state);
    }
}

TCheckState StateFromChildren(const QList<TNode>& nodes, const TNode& parent)
{
    // A half-ticked child clears both flags, so the half state climbs to the ancestors. Without
    // children both stay true and the result would be Checked; ToggleCheck asks only for nodes
    // that have a child.
    bool all = true, none = true;
    for (int child : parent.ChildIndexs) {
        all = all && nodes[child].CheckState == TCheckState::Checked;
        none = none && nodes[child].CheckState == TCheckState::NoChecked;
    }
    return all ? TCheckState::Checked : none ? TCheckState::NoChecked : TCheckState::HalfChecked;
}

} // namespace

TNode ParseLine(const QString& line)
{
    TNode node;
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char('.'))
        ++i;
    // Only the depth is capped: with 70 dots the depth is 64, yet all 70 are cut from the text.
    node.Hierarchy = int(std::min<qsizetype>(i, MaxDepth));
    QString rest = line.mid(i);
    if (rest.startsWith(QLatin1String("[-]")) || rest.startsWith(QLatin1String("[+]"))) {
        node.NodeType = rest[1] == QLatin1Char('+') ? TNodeType::NtExpansion : TNodeType::NtClose;
        node.NodeIcon = TNodeIcon::NiFolder;
        rest = rest.mid(3);
    }
    // Just one dash goes: "-[+]a" missed the folder test above and becomes the plain text "[+]a",
    // and "--a" becomes "-a".
    if (rest.startsWith(QLatin1Char('-')))
        rest = rest.mid(1);
    node.NodeText = rest;
    return node;
}

QList<TNode> BuildTree(const QStringList& lines)
{
    QList<TNode> nodes;
    nodes.reserve(lines.size());
    int previousDepth = -1;
    for (const QString& line : lines) {
        TNode node = ParseLine(line);
        // The limit comes from the corrected depth of the line before: the first line always gets
        // 0, and typed depths 0, 3, 3 become 0, 1, 2.
        node.Hierarchy = std::min(node.Hierarchy, previousDepth + 1);
        previousDepth = node.Hierarchy;
        nodes << node;
    }
    // Each node's parent is the nearest earlier node one level up.
    QList<int> lastAtDepth(MaxDepth + 2, -1);
    for (int i = 0; i < nodes.size(); ++i) {
        const int depth = nodes[i].Hierarchy;
        if (depth > 0) {
            // Never -1 here, because BuildTree let no depth rise by more than one from line to
            // line.
            const int parent = lastAtDepth[depth - 1];
            nodes[i].ParentIndex = parent;
            nodes[parent].ChildIndexs << i;
            nodes[parent].IsLeaf = false;
        }
        lastAtDepth[depth] = i;
    }
    return nodes;
}

void ApplyVisibility(QList<TNode>& nodes)
{
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].ParentIndex < 0) {
            nodes[i].Visible = true;
            ShowChildren(nodes, i);
        }
}

void Toggle(QList<TNode>& nodes, int index)
{
    // IsLeaf depends on children and not on the marker, so a "[+]" line with nothing below it does
    // not toggle.
    if (index < 0 || index >= nodes.size() || nodes[index].IsLeaf)
        return;
    TNode& node = nodes[index];
    node.NodeType = node.NodeType == TNodeType::NtClose ? TNodeType::NtExpansion : TNodeType::NtClose;
    ShowChildren(nodes, index);
}

void ToggleCheck(QList<TNode>& nodes, int index)
{
    if (index < 0 || index >= nodes.size())
        return;
    TNode& node = nodes[index];
    // A half-ticked node becomes unticked, like a ticked one.
    node.CheckState = node.CheckState == TCheckState::NoChecked ? TCheckState::Checked : TCheckState::NoChecked;
    SetCheckBelow(nodes, index, node.CheckState);
    // Goes from the nearest ancestor up, as each state is worked out from children that must
    // already be current.
    for (int parent = node.ParentIndex; parent >= 0; parent = nodes[parent].ParentIndex)
        nodes[parent].CheckState = StateFromChildren(nodes, nodes[parent]);
}

} // namespace TreeNodes
