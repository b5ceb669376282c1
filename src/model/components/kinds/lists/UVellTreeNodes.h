#pragma once
// The folder tree typed as text: one line per node, a leading "." per level,
// "[-]" for an open folder, "[+]" for a closed one, and "-" to let a text
// begin with a bracket. The nodes keep their run-mode state (open, ticked,
// shown) apart from the text, so the text never changes in run mode.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace TreeNodes {

// Deeper lines are lifted to this level.
inline constexpr int MaxDepth = 64;

enum class TNodeType { NtClose, NtExpansion };
enum class TNodeIcon { NiFile, NiFolder };
enum class TCheckState { NoChecked, Checked, HalfChecked };

struct TNode {
    QList<int> ChildIndexs;
    TNodeType NodeType = TNodeType::NtClose;
    int Hierarchy = 0;
    TNodeIcon NodeIcon = TNodeIcon::NiFile;
    QString NodeText;
    QRectF NodeArea, IconArea, ItemArea, CheckBoxArea;
    TCheckState CheckState = TCheckState::NoChecked;
    bool IsLeaf = true;
    bool Visible = true;
    int ParentIndex = -1;
};

// One line as a node, before the tree is built.
TNode ParseLine(const QString& line);
// The nodes of the lines, linked into a tree; depths lifted to at most one
// below the line before and to MaxDepth.
QList<TNode> BuildTree(const QStringList& lines);
// Every node below an open, shown parent is shown; roots always are.
void ApplyVisibility(QList<TNode>& nodes);
// Opens a closed folder or closes an open one, and shows or hides its
// descendants; nothing for a leaf.
void Toggle(QList<TNode>& nodes, int index);
// Ticks or unticks the node and all its descendants; its ancestors become
// ticked, unticked or half-ticked from their children.
void ToggleCheck(QList<TNode>& nodes, int index);

} // namespace TreeNodes
