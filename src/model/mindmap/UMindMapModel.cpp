/*
 * Keeps an editable tree of pages and modules apart from the document it was built from, and turns
 * keys, clicks and drops into changes of that tree. Keys become commands and then actions, which
 * ExecuteAction lets through only if CanExecuteAction agrees; pointer changes call the move
 * methods directly. A change of the tree's structure marks the model modified and lays it out
 * again. Selection, clipboard and last click are plain pointers into nodes the tree owns, so they
 * must be dropped before their node is freed. Title editing is only requested here, through
 * TitleEditRequest, and comes back through CommitTitle.
 */
#include "model/mindmap/UMindMapModel.h"

#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QRectF>
#include <qnamespace.h>

#include <algorithm>

namespace UMindMapContent {

using UPageTreeLayout::MindMap::ApplyLevelMetrics;

// Ctrl matters for Tab and Enter alone, where it asks for a module instead of a page; with the
// other keys it changes nothing.
TKeyCommand KeyCommand(int qtKey, bool ctrl)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift is not looked at: Shift+Tab is Tab
        return ctrl ? TKeyCommand::NewChildModul : TKeyCommand::NewChildNode;
    case Qt::Key_Insert:
        return TKeyCommand::NewChildNode;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? TKeyCommand::NewSiblingModul : TKeyCommand::NewSiblingNode;
    case Qt::Key_Delete:
        return TKeyCommand::Delete;
    case Qt::Key_F2:
        return TKeyCommand::Rename;
    case Qt::Key_Left:
        return TKeyCommand::SelParent;
    case Qt::Key_Right:
        return TKeyCommand::SelChild;
    case Qt::Key_Up:
        return TKeyCommand::SelPrior;
    case Qt::Key_Down:
        return TKeyCommand::SelNext;
    case Qt::Key_Home:
        return TKeyCommand::SelFirst;
    case Qt::Key_End:
        return TKeyCommand::SelLast;
    case Qt::Key_Escape:
        return TKeyCommand::Close;
    default:
        return TKeyCommand::None;
    }
}

// Gives the shift for one scroll step while the pointer is within 40 of a border and there is more
// to see that way. In a viewport 300 high, a pointer at Y 270 gives -20, as 310 is past the
// border, provided the bar is not at its end. The axes are independent, so a corner scrolls both
// ways.
QPointF AutoScrollOffset(const QPointF& pointer, const TScrollState& state)
{
    constexpr double edge = 40;
    constexpr double step = 20;
    QPointF offset;
    if (!state.HasBars) {
        return offset;
    }
    if (pointer.y() + edge > state.Viewport.height() && state.VPos + state.VLength < state.VMax) {
        offset.setY(-step);
    } else if (pointer.y() - edge < 0 && state.VPos > 0) {
        offset.setY(step);
    }
    if (pointer.x() + edge > state.Viewport.width() && state.HPos + state.HLength < state.HMax) {
        offset.setX(-step);
    } else if (pointer.x() - edge < 0 && state.HPos > 0) {
        offset.setX(step);
    }
    return offset;
}

TMindMapModel::TMindMapModel(TTitleMeasure measure) : FMeasure(std::move(measure)) {}

// ---- Building.

TMapNode* TMindMapModel::CreateNode(TMapNode* parent, const QString& title, TNodeDataType type)
{
    auto owned = std::make_unique<TMapNode>();
    owned->Title = title;
    owned->NodeDataType = type;
    // Without a parent the node becomes the root, and the whole previous tree is freed.
    TMapNode* node = parent ? parent->Add(std::move(owned)) : (FRoot = std::move(owned)).get();
    // Done once the node hangs in the tree, because the metrics go by its level there.
    ApplyLevelMetrics(*node, FMeasure);
    return node;
}

void TMindMapModel::BuildFromProject(const TVellAbstractDocument& document, bool isProjectOpen)
{
    FIsProjectOpen = isProjectOpen;
    // These and the clipboard point into the old tree, so they are emptied before it is freed.
    FSelNode = FLastOpenNode = FLastClickNode = nullptr;
    FClipboard.clear();
    FClipboardType = TClipboardType::CtNone;
    FRoot.reset();
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const TVellAbstractNode&, TMapNode*)> add = [&](const TVellAbstractNode& source,
                                                                        TMapNode* parent) {
        TMapNode* node = CreateNode(parent, source.Title(), source.NodeDataType());
        node->PageID = source.ID();
        node->IsSourceNode = true;
        const auto* page = dynamic_cast<const TVellPage*>(&source);
        // If several pages carry the mark, the one visited last wins.
        if (page && page->IsLastOpen()) {
            FLastOpenNode = node;
        }
        for (const TVellAbstractNode* child : source.NodeItems()) {
            add(*child, node);
        }
    };
    add(*document.MainModule(), nullptr);
    LayoutNodes();
}

void TMindMapModel::LayoutNodes()
{
    if (FRoot) {
        FExtent = UPageTreeLayout::MindMap::Layout(*FRoot, InnerPadding);
    }
}

// ---- Selection.

void TMindMapModel::SetSel(TMapNode* node)
{
    // Null is ignored on purpose: RunKey passes null when there is no node in the wanted
    // direction, and the selection then stays. Use SelNone to clear it.
    if (node) {
        FSelNode = node;
    }
}

void TMindMapModel::SelNone()
{
    FSelNode = nullptr;
    // Forgotten as well, so that the next click on the same node counts as a first click and does
    // not open the title editor.
    FLastClickNode = nullptr;
}

void TMindMapModel::RunKey(TKeyCommand command)
{
    TMapNode* sel = FSelNode;
    TMapNode* parent = sel ? sel->ParentNode() : nullptr;
    // The index is -1 without a parent, so index > 0 below also proves that there is one.
    const int index = parent ? parent->IndexOf(sel) : -1;
    switch (command) {
    case TKeyCommand::NewChildModul:
        ExecuteAction(TMindMapAction::maNewChildModul);
        break;
    case TKeyCommand::NewChildNode:
        ExecuteAction(TMindMapAction::maNewChild);
        break;
    case TKeyCommand::NewSiblingModul:
        ExecuteAction(TMindMapAction::maNewSiblingModul);
        break;
    case TKeyCommand::NewSiblingNode:
        ExecuteAction(TMindMapAction::maNewSibling);
        break;
    case TKeyCommand::Delete:
        ExecuteAction(TMindMapAction::maDelete);
        break;
    case TKeyCommand::Rename:
        ExecuteAction(TMindMapAction::maRename);
        break;
    case TKeyCommand::SelParent:
        SetSel(parent);
        break;
    case TKeyCommand::SelChild:
        SetSel(sel && sel->Count() > 0 ? sel->Item(0) : nullptr);
        break;
    case TKeyCommand::SelPrior:
        SetSel(index > 0 ? parent->Item(index - 1) : nullptr);
        break;
    case TKeyCommand::SelNext:
        SetSel(parent && index + 1 < parent->Count() ? parent->Item(index + 1) : nullptr);
        break;
    case TKeyCommand::SelFirst:
        SetSel(parent ? parent->Item(0) : nullptr);
        break;
    case TKeyCommand::SelLast:
        SetSel(parent ? parent->Item(parent->Count() - 1) : nullptr);
        break;
    case TKeyCommand::None:
    case TKeyCommand::Close: // the view closes the map
        break;
    }
}

void TMindMapModel::RunCtrlKeyDown(int qtKey)
{
    if (qtKey == Qt::Key_C) {
        ExecuteAction(TMindMapAction::maCopy);
    } else if (qtKey == Qt::Key_V) {
        ExecuteAction(TMindMapAction::maPasteChild);
    } else if (qtKey == Qt::Key_X) {
        ExecuteAction(TMindMapAction::maCut);
    }
}

// ---- Actions.

bool TMindMapModel::CanExecuteAction(TMindMapAction action) const
{
    switch (action) {
    case TMindMapAction::maNewChild:
    case TMindMapAction::maNewChildModul:
        return FIsProjectOpen && FSelNode;
    case TMindMapAction::maNewSibling:
    case TMindMapAction::maNewSiblingModul:
    case TMindMapAction::maDelete:
    case TMindMapAction::maCopy:
    case TMindMapAction::maCut:
        return FIsProjectOpen && IsSelNotRoot();
    case TMindMapAction::maPasteChild:
        // No clipboard branch may contain the selected node, since a branch cannot become its own
        // descendant.
        return FSelNode && !FClipboard.empty() &&
               std::none_of(FClipboard.begin(), FClipboard.end(),
                            [&](const TMapNode* node) { return node->Contains(FSelNode); });
    case TMindMapAction::maRename:
        return IsSelNotRoot();
    }
    return false;
}

// Returns the node for the four creating actions only. Null therefore means either a refusal or
// one of the other actions, done or not.
TMapNode* TMindMapModel::ExecuteAction(TMindMapAction action)
{
    if (!CanExecuteAction(action)) {
        return nullptr;
    }
    switch (action) {
    case TMindMapAction::maNewChild:
        return NewNode(false, TNodeDataType::ndtPageData);
    case TMindMapAction::maNewSibling:
        return NewNode(true, TNodeDataType::ndtPageData);
    case TMindMapAction::maNewChildModul:
        return NewNode(false, TNodeDataType::ndtModuleData);
    case TMindMapAction::maNewSiblingModul:
        return NewNode(true, TNodeDataType::ndtModuleData);
    case TMindMapAction::maDelete:
        DeleteNode();
        break;
    case TMindMapAction::maCopy:
        Copy(TClipboardType::CtCopyBranch);
        break;
    case TMindMapAction::maCut:
        Copy(TClipboardType::CtCut);
        break;
    case TMindMapAction::maPasteChild:
        PasteChild();
        break;
    case TMindMapAction::maRename:
        ClearClipboard();
        // Only a request: the title changes when the edited text arrives in CommitTitle.
        TitleEditRequest = FSelNode;
        TitleEditDelayed = false;
        break;
    }
    return nullptr;
}

// Needs a selected node, and for a sibling one that has a parent; CanExecuteAction checks this,
// and DeleteNode selects the root before its direct call.
TMapNode* TMindMapModel::NewNode(bool sibling, TNodeDataType type)
{
    ClearClipboard();
    TMapNode* parent = sibling ? FSelNode->ParentNode() : FSelNode;
    const bool isPage = type == TNodeDataType::ndtPageData;
    TMapNode* node = CreateNode(parent, MessageText(isPage ? TVellMessageID::msgPage : TVellMessageID::msgModule), type);
    MarkModified();
    LayoutNodes();
    SetSel(node);
    FLastClickNode = nullptr;
    TitleEditRequest = node;
    // Enter held down would type into an editor opened at once.
    TitleEditDelayed = sibling && isPage;
    return node;
}

void TMindMapModel::DeleteNode()
{
    ClearClipboard();
    TMapNode* node = FSelNode;
    QStringList pageIDs;
    // Only pages that stand for a document page are reported. Nodes made or pasted in the map are
    // left out, since they are not source nodes.
    node->ForEach([&](TMapNode& each) {
        if (each.IsSourceNode && each.IsPage()) {
            pageIDs << each.PageID;
        }
    });
    // Called while the branch is still in the tree and its nodes are alive.
    if (!pageIDs.isEmpty() && OnRecycleNode) {
        OnRecycleNode(pageIDs);
    }
    TMapNode* parent = node->ParentNode();
    FSelNode = nullptr;
    // Pointers into the branch are dropped now, as Contains can no longer be asked once the branch
    // is gone.
    if (FLastClickNode && node->Contains(FLastClickNode)) {
        FLastClickNode = nullptr;
    }
    if (TitleEditRequest && node->Contains(TitleEditRequest)) {
        TitleEditRequest = nullptr;
    }
    // Take hands over ownership, and the reset frees the node with its whole branch.
    parent->Take(node).reset();
    MarkModified();
    if (FRoot->Count() > 0) {
        LayoutNodes();
        SetSel(parent);
        return;
    }
    // The root never stays alone.
    SetSel(FRoot.get());
    NewNode(false, TNodeDataType::ndtPageData);
}

void TMindMapModel::SetClipboardType(TClipboardType type)
{
    FClipboardType = type;
}

void TMindMapModel::ClearClipboard()
{
    FClipboardType = TClipboardType::CtNone;
    FClipboard.clear();
}

void TMindMapModel::Copy(TClipboardType type)
{
    ClearClipboard();
    // Keeps a pointer, not a clone: a paste copies the branch as it is at that moment, and a cut
    // branch stays in place until it is pasted.
    FClipboard.push_back(FSelNode);
    SetClipboardType(type);
}

void TMindMapModel::PasteChild()
{
    TMapNode* target = FSelNode;
    if (FClipboardType == TClipboardType::CtCut) {
        const std::vector<TMapNode*> nodes = FClipboard;
        for (TMapNode* node : nodes) {
            MoveNode(node, target);
        }
        // A cut can be pasted once, because the nodes themselves have moved. A copied branch stays
        // on the clipboard and can be pasted again.
        ClearClipboard();
        return;
    }
    for (TMapNode* node : FClipboard) {
        // Copies keep the PageID of their originals (the write-back makes
        // documents copies of them) but are not source nodes.
        TMapNode* copy = target->Add(node->Clone());
        // The whole branch is measured anew, as it may now sit on another level than its original.
        ApplyBranchMetrics(copy);
        copy->IsModified = true;
    }
    target->IsModified = true;
    MarkModified();
    LayoutNodes();
}

void TMindMapModel::ApplyBranchMetrics(TMapNode* node)
{
    node->ForEach([&](TMapNode& each) { ApplyLevelMetrics(each, FMeasure); });
}

// ---- Pointer changes.

bool TMindMapModel::MoveNode(TMapNode* node, TMapNode* parent)
{
    // Refuses the root, which has no parent, and a target inside the node's own branch, which
    // would cut the branch off from the tree.
    if (!node || !parent || node->Contains(parent) || !node->ParentNode()) {
        return false;
    }
    TMapNode* oldParent = node->ParentNode();
    oldParent->IsModified = true;
    // From here until Add the branch is owned by this variable alone. Moving a node to the parent
    // it already has is allowed and puts it last, which ReorderByDrop uses.
    std::unique_ptr<TMapNode> owned = oldParent->Take(node);
    parent->Add(std::move(owned));
    parent->IsModified = true;
    node->IsModified = true;
    ApplyBranchMetrics(node);
    MarkModified();
    LayoutNodes();
    return true;
}

bool TMindMapModel::MoveBefore(TMapNode* node, TMapNode* sibling)
{
    // Works among siblings only, so the level stays the same and no metrics have to be applied. A
    // refusal comes before the clipboard is cleared and changes nothing.
    if (!node || !sibling || node == sibling || node->ParentNode() != sibling->ParentNode() || !node->ParentNode()) {
        return false;
    }
    ClearClipboard();
    TMapNode* parent = node->ParentNode();
    parent->IsModified = true;
    std::unique_ptr<TMapNode> owned = parent->Take(node);
    // The index is asked for after Take, when the siblings have closed up: moving A before C in A,
    // B, C finds C at 1 and gives B, A, C.
    parent->Insert(parent->IndexOf(sibling), std::move(owned));
    node->IsModified = true;
    MarkModified();
    LayoutNodes();
    return true;
}

// Puts the node before the first sibling that lies below the drop. With siblings at Y 0, 50 and
// 100, dropping the third at 10 puts it before the second, while dropping the first at 120 finds
// no sibling below and moves it to the end.
void TMindMapModel::ReorderByDrop(TMapNode* node, double dropY)
{
    TMapNode* parent = node ? node->ParentNode() : nullptr;
    if (!parent) {
        return;
    }
    const int index = parent->IndexOf(node);
    TMapNode* target = nullptr;
    for (int i = 0; i < parent->Count(); ++i) {
        if (parent->Item(i)->Y > dropY) {
            target = parent->Item(i);
            break;
        }
    }
    if (target && parent->IndexOf(target) == index + 1) {
        target = node; // just above the next sibling: where it already is
    }
    // Dropped below all the others while already last: nothing to do, so the clipboard is kept
    // too.
    if (!target && index == parent->Count() - 1) {
        target = node;
    }
    if (target) {
        MoveBefore(node, target); // refused for the node itself
        return;
    }
    ClearClipboard();
    MoveNode(node, parent);
}

TMapNode* TMindMapModel::NodeAt(const QPointF& point) const
{
    TMapNode* found = nullptr;
    if (FRoot) {
        FRoot->ForEach([&](TMapNode& node) {
            // ForEach cannot be stopped early, so the first hit is kept by skipping the test for
            // the remaining nodes.
            if (!found && QRectF(node.X, node.Y, node.Width, node.Height).contains(point)) {
                found = &node;
            }
        });
    }
    return found;
}

TMapNode* TMindMapModel::DropTrashEntry(TMapNode* target, const QString& pageID, const QString& title,
                                        TNodeDataType type)
{
    if (!target) {
        return nullptr;
    }
    TMapNode* node = CreateNode(target, title, type);
    node->PageID = pageID;
    // Marked as a source node because the ID names an existing page; deleting the node again then
    // reports that ID through OnRecycleNode.
    node->IsSourceNode = true;
    MarkModified();
    LayoutNodes();
    SetSel(node);
    if (OnTrashNodeDrag) {
        OnTrashNodeDrag(pageID);
    }
    return node;
}

bool TMindMapModel::DropOn(TMapNode* node, TMapNode* target)
{
    // A drop ends a pending cut or copy even if the move is then refused.
    ClearClipboard();
    return MoveNode(node, target);
}

// A second, slow click on the same node asks for a rename. Clicks at 1000 and 1700 ms are 700
// apart and do so; at 1000 and 1200 the second just becomes the new first click, which leaves
// double clicks alone. The rename acts on the selection, so the clicked node must be selected
// beforehand. True means that the click has been used up.
bool TMindMapModel::ClickReleased(TMapNode* node, qint64 nowMs)
{
    const qint64 elapsed = nowMs - FLastClickTime;
    if (node && node == FLastClickNode && elapsed > 400 && elapsed < 2000) {
        FLastClickNode = nullptr;
        if (TitleEditRequest != node) {
            ExecuteAction(TMindMapAction::maRename);
        }
        return true;
    }
    FLastClickNode = node;
    FLastClickTime = nowMs;
    return false;
}

// ---- Titles.

TTitleCheck TMindMapModel::CommitTitle(TMapNode* node, const QString& text)
{
    if (!node) {
        return TTitleCheck::Dropped;
    }
    // The request is settled whatever comes of the text, including a rejected one.
    if (TitleEditRequest == node) {
        TitleEditRequest = nullptr;
    }
    qsizetype first = 0;
    qsizetype last = text.size();
    // Characters below 33 are the space and the control characters. The ends are only measured to
    // recognise a blank text; the title is stored as typed.
    while (first < last && text[first].unicode() < 33) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() < 33) {
        --last;
    }
    if (text == node->Title || first == last) {
        return TTitleCheck::Dropped;
    }
    if (!IsValidFileName(text, true)) {
        return TTitleCheck::Rejected;
    }
    node->Title = text;
    // The node is measured again because its size can depend on the title, and the layout below
    // needs the new size.
    ApplyLevelMetrics(*node, FMeasure);
    MarkModified();
    LayoutNodes();
    return TTitleCheck::Accepted;
}

} // namespace UMindMapContent
