#pragma once
// The editable mind map of a project's page tree, without widgets: the node
// tree, the selection, the node actions, the internal clipboard, moving and
// reordering branches, the trash drop and the title check. The view turns
// keys and pointer events into these calls and paints the nodes; the
// project document changes only when the map is written back.
#include "model/mindmap/UPageTreeLayout.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TVellAbstractDocument;

namespace UMindMapContent {

using UPageTreeLayout::TMapNode;
using UPageTreeLayout::TTitleMeasure;

enum class TMindMapAction {
    maNewChild,
    maNewSibling,
    maNewChildModul,
    maNewSiblingModul,
    maDelete,
    maCopy,
    maCut,
    maPasteChild,
    maRename
};
enum class TClipboardType { CtNone, CtCopyBranch, CtCopySingle, CtCut };

// What a released key asks of the map (the first matching row of the key
// table wins; only Ctrl is looked at).
enum class TKeyCommand {
    None,
    NewChildModul,
    NewChildNode,
    NewSiblingModul,
    NewSiblingNode,
    Delete,
    Rename,
    SelParent,
    SelChild,
    SelPrior,
    SelNext,
    SelFirst,
    SelLast,
    Close
};
TKeyCommand KeyCommand(int qtKey, bool ctrl);

// How far the content scrolls at each auto-scroll tick while a node is held
// near an edge; both zero when nothing scrolls.
struct TScrollState {
    QSizeF Viewport;
    bool HasBars = false;
    double VPos = 0, VLength = 0, VMax = 0;
    double HPos = 0, HLength = 0, HMax = 0;
};
QPointF AutoScrollOffset(const QPointF& pointer, const TScrollState& state);

enum class TTitleCheck { Dropped, Accepted, Rejected };

class TMindMapModel {
public:
    explicit TMindMapModel(TTitleMeasure measure);

    // ---- Building and layout.
    // The main module's tree through the children shown (hidden pages
    // included). isProjectOpen: a real project, not a built-in demo.
    void BuildFromProject(const TVellAbstractDocument& document, bool isProjectOpen);
    TMapNode* RootNode() const { return FRoot.get(); }
    // The page last open in the editor, to select once the view is shown.
    TMapNode* LastOpenNode() const { return FLastOpenNode; }
    double InnerPadding = 4;
    UPageTreeLayout::MindMap::TExtent Extent() const { return FExtent; }
    void LayoutNodes();

    // ---- Selection (one node at most).
    TMapNode* SelNode() const { return FSelNode; }
    void SetSel(TMapNode* node);
    void SelNone();
    void RunKey(TKeyCommand command);
    // Ctrl with C, V or X pressed on a node.
    void RunCtrlKeyDown(int qtKey);

    // ---- Actions.
    bool CanExecuteAction(TMindMapAction action) const;
    // The new node for the four creating actions, else null.
    TMapNode* ExecuteAction(TMindMapAction action);
    bool IsModified() const { return FIsModified; }
    TClipboardType ClipboardType() const { return FClipboardType; }
    const std::vector<TMapNode*>& ClipboardNodes() const { return FClipboard; }
    // The node whose title editor should open, and whether it opens late
    // (a new sibling page, after 400 ms); the view clears it when done.
    TMapNode* TitleEditRequest = nullptr;
    bool TitleEditDelayed = false;

    // ---- Tree changes of the pointer.
    // Makes node the last child of parent; refused on itself or its branch.
    bool MoveNode(TMapNode* node, TMapNode* parent);
    // Moves node before its sibling; refused across parents.
    bool MoveBefore(TMapNode* node, TMapNode* sibling);
    // A released drag without a drop target: reorders by the release height.
    void ReorderByDrop(TMapNode* node, double dropY);
    // The first node in pre-order whose bounds contain the point.
    TMapNode* NodeAt(const QPointF& point) const;
    // A trash entry dropped on target comes back as its last child.
    TMapNode* DropTrashEntry(TMapNode* target, const QString& pageID, const QString& title, TNodeDataType type);
    // A dragged node dropped on target: the clipboard is given up, as for
    // every move of the pointer, then MoveNode.
    bool DropOn(TMapNode* node, TMapNode* target);
    // A release on a node at nowMs: true when it was the slow second click
    // that opens the title editor.
    bool ClickReleased(TMapNode* node, qint64 nowMs);
    // The dragged node moved at nowMs: a drag is no click, so a release
    // right after it does not count as the slow second click.
    void DragMoved(qint64 nowMs) { FLastClickTime = nowMs; }

    // ---- Titles.
    TTitleCheck CommitTitle(TMapNode* node, const QString& text);

    // Page IDs of a deleted branch, for the trash list.
    std::function<void(const QStringList&)> OnRecycleNode;
    // A trash entry came back into the map.
    std::function<void(const QString&)> OnTrashNodeDrag;

private:
    TMapNode* CreateNode(TMapNode* parent, const QString& title, TNodeDataType type);
    TMapNode* NewNode(bool sibling, TNodeDataType type);
    void DeleteNode();
    void Copy(TClipboardType type);
    void PasteChild();
    void ClearClipboard();
    void SetClipboardType(TClipboardType type);
    void MarkModified() { FIsModified = true; }
    void ApplyBranchMetrics(TMapNode* node);
    bool IsSelNotRoot() const { return FSelNode && FSelNode != FRoot.get(); }

    TTitleMeasure FMeasure;
    std::unique_ptr<TMapNode> FRoot;
    TMapNode* FSelNode = nullptr;
    TMapNode* FLastOpenNode = nullptr;
    TMapNode* FLastClickNode = nullptr;
    qint64 FLastClickTime = 0;
    bool FIsProjectOpen = false;
    bool FIsModified = false;
    TClipboardType FClipboardType = TClipboardType::CtNone;
    std::vector<TMapNode*> FClipboard;
    UPageTreeLayout::MindMap::TExtent FExtent;
};

} // namespace UMindMapContent
