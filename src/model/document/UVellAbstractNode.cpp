/*
 * Implements the tree behind a document: each node owns its children through unique_ptr and keeps
 * a plain pointer back to its parent. Nodes reach their document by asking up the parent chain, so
 * a node cut loose finds none and its changes go unannounced. Edits therefore follow one order:
 * mark or record while the node is attached, detach it, then notify from the former parent. Team
 * projects change several rules, among them which children are listed, where a re-inserted child
 * lands and who holds a lock. Removal, trashing and cloning are built from the same small steps,
 * Detach, InsertNode and SetIsModified.
 */
#include "model/document/UVellAbstractNode.h"

#include "base/core/TextCoding.h"
#include "base/utils/USysUtils.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellDocumentFinder.h"
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellModules.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cassert>

namespace {

// The local time now, as QDateTime::currentDateTime gives it. Every node
// made stamps its lock time, and turning the clock into local time was a
// fifth of opening a project of many pages; within one millisecond the
// answer is the same, so it is turned once per millisecond.
QDateTime CurrentLocalTime()
{
    // Kept per thread, so no lock is needed. The start value -1 matches no present clock reading,
    // which makes the first call do the conversion.
    thread_local qint64 lastMs = -1;
    thread_local QDateTime last;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms != lastMs) {
        last = QDateTime::fromMSecsSinceEpoch(ms);
        lastMs = ms;
    }
    return last;
}

} // namespace

// One user record for the whole process, created on first use and handed out by reference:
// assigning through it changes the user every node sees. An empty ID means nobody is logged in.
TVellNodeUser& TVellNodeEnvironment::CurrentUser()
{
    static TVellNodeUser user;
    return user;
}

bool& TVellNodeEnvironment::IsPlayerMode()
{
    static bool playerMode = false;
    return playerMode;
}

TVellAbstractNode::TVellAbstractNode(TVellAbstractNode* parent, const QString& id)
    : FID(id), FRandomCode(RandomString(10)), FParentNode(parent)
{
    assert(!id.isEmpty());
    // During construction Document() resolves to this class's version, so the document is found
    // through the parent alone. A node built under an attached parent can thus announce its lock
    // before it is in any children list.
    SetDefaultLockInfo(true);
}

TVellAbstractNode::~TVellAbstractNode()
{
    // Tested directly rather than through Observable(), which would create an observable just to
    // report a death nobody listens for. Observers hear of it while the children still exist.
    if (FObservable) {
        FObservable->NotifyObservers(std::make_unique<TVellNodeReleaseMessage>(this));
    }
    // Children die before the node, as their parent pointer still points here.
    FNodeItems.clear();
}

IObservable& TVellAbstractNode::Observable()
{
    // Without the lock two threads asking first could each create an observable, and observers
    // added to one would be lost.
    std::lock_guard<std::mutex> guard(FObservableLock);
    if (!FObservable) {
        FObservable = CreateObservable();
    }
    return *FObservable;
}

// ---- Titles and numbering.

void TVellAbstractNode::SetTitle(const QString& value)
{
    if (value.isEmpty() || value == FTitle) {
        return;
    }
    FTitle = value.trimmed();
    // Listeners hear of the new title before the node is marked, so the random code they see here
    // is still the old one.
    if (IVellNodeDocument* doc = Document()) {
        doc->NotifyTitleChange(this);
    }
    SetIsModified(true);
    // A rename is a change the page's history cannot take back, so this second mark stays pending
    // until the next save.
    FIsSpecialModified = true;
}

QString TVellAbstractNode::GetTreePath(const QString& delimiter) const
{
    if (!FParentNode) {
        return FTitle;
    }
    // The topmost title comes first: with "/" a page C in folder B under root A gives "A/B/C".
    return FParentNode->GetTreePath(delimiter) + delimiter + FTitle;
}

int TVellAbstractNode::Level() const
{
    return FParentNode ? FParentNode->Level() + 1 : 0;
}

// Builds on the parent's stored index, so parents must be numbered before their children. The
// third child of a node indexed "2" becomes "2.3"; under a parent without an index it is just "3".
void TVellAbstractNode::SetTitleIndex()
{
    if (!FParentNode || Level() == 0) {
        FIndexTitle.clear();
        return;
    }
    // NodeItems() leaves deleted siblings out in a team project, so they use up no number. A node
    // that is itself left out gets 0, which TitleWithIndex() never shows because it drops the
    // index of deleted nodes.
    const QString number = QString::number(FParentNode->NodeItems().indexOf(const_cast<TVellAbstractNode*>(this)) + 1);
    const QString parentIndex = FParentNode->IndexTitle();
    FIndexTitle = parentIndex.isEmpty() ? number : parentIndex + "." + number;
}

QString TVellAbstractNode::TitleWithIndex() const
{
    IVellNodeDocument* doc = Document();
    if (FIsDeleted || IsParentDeleted() || (doc && !doc->IsShowIndexTitle()) || FIndexTitle.isEmpty()) {
        return FTitle;
    }
    return FIndexTitle + " " + FTitle;
}

// ---- Flags.

void TVellAbstractNode::SetIsModified(bool value)
{
    // The flag is set even when the document takes no updates; the notification, new code, dates
    // and editor below are then skipped.
    FIsModified = value;
    IVellNodeDocument* doc = Document();
    if (doc && !doc->CanUpdate()) {
        return;
    }
    if (doc) {
        doc->NotifyModifiedChange(this);
    }
    if (value) {
        // Drawn again on every call with true, even if the node was already modified, so the code
        // follows each change and not just the first.
        FRandomCode = RandomStringExcept(FRandomCode, 10);
        SetIsDataModified(true);
        FModifiedDate = QDateTime::currentDateTime();
        // With nobody logged in the previous editor is kept.
        if (!TVellNodeEnvironment::CurrentUser().ID.isEmpty()) {
            FLastEditor = CurrentUserNumber();
        }
    }
}

// The date is stamped when the mark is cleared too, so code restoring a stored date must call
// SetModifiedDate() after this.
void TVellAbstractNode::SetIsDataModified(bool value)
{
    FIsDataModified = value;
    FModifiedDate = QDateTime::currentDateTime();
}

// Children keep their own flags and learn of the deletion through IsParentDeleted(). Undeleting
// does not expand the node again, and neither direction marks it modified.
void TVellAbstractNode::SetIsDeleted(bool value)
{
    FIsDeleted = value;
    if (value) {
        FIsExpanded = false;
    }
}

void TVellAbstractNode::SetPageStatus(TVellPageStatus value)
{
    // Setting the same value must not count as an edit, as SetIsModified() would draw a new code
    // and stamp the date.
    if (value != FPageStatus) {
        FPageStatus = value;
        SetIsModified(true);
    }
}

void TVellAbstractNode::SetIsShowNode(bool value)
{
    if (value != FIsShowNode) {
        FIsShowNode = value;
        SetIsModified(true);
    }
}

bool TVellAbstractNode::IsShowNodeInTree() const
{
    // One hidden node hides its whole subtree. The flag of the topmost node is not consulted:
    // having no parent is enough to be shown.
    return !FParentNode || (FIsShowNode && FParentNode->IsShowNodeInTree());
}

// Looks at ancestors only; callers test the node's own flag separately.
bool TVellAbstractNode::IsParentDeleted() const
{
    for (TVellAbstractNode* p = FParentNode; p; p = p->FParentNode) {
        if (p->FIsDeleted) {
            return true;
        }
    }
    return false;
}

// ---- Tree.

IVellNodeDocument* TVellAbstractNode::Document() const
{
    // Here a node only passes the question upwards; an override further up has to answer it. A
    // detached node, or a chain without such an override, gives null.
    return FParentNode ? FParentNode->Document() : nullptr;
}

TVellAbstractNode* TVellAbstractNode::RootNode() const
{
    return FParentNode ? FParentNode->RootNode() : nullptr;
}

bool TVellAbstractNode::IsTrashNode() const
{
    IVellNodeDocument* doc = Document();
    TVellAbstractNode* root = RootNode();
    // Compares roots, so a page lying anywhere in the trash counts as well.
    return doc && root && root == static_cast<TVellAbstractNode*>(doc->TrashModule());
}

// The list is a copy of plain pointers, so a caller may detach children while looping over it, as
// CollectPagesForTrash() does. It owns nothing, and its entries dangle once a child is freed.
TVellNodeList TVellAbstractNode::AllNodeItems() const
{
    TVellNodeList list;
    list.reserve(int(FNodeItems.size()));
    for (const auto& child : FNodeItems) {
        list.append(child.get());
    }
    return list;
}

TVellNodeList TVellAbstractNode::NodeItems() const
{
    IVellNodeDocument* doc = Document();
    // Outside a team project, or without a document, deleted children are listed like the others.
    if (!doc || !doc->IsTeamProject()) {
        return AllNodeItems();
    }
    TVellNodeList list;
    // Below a deleted node nothing is listed, even children whose own flag is not set.
    if (FIsDeleted || IsParentDeleted()) {
        return list;
    }
    for (const auto& child : FNodeItems) {
        if (!child->FIsDeleted) {
            list.append(child.get());
        }
    }
    return list;
}

// Searches depth first and returns the first match. The node itself is not tested, and deleted
// nodes are found too.
TVellAbstractNode* TVellAbstractNode::FindNodeByID(const QString& id) const
{
    for (const auto& child : FNodeItems) {
        if (child->FID == id) {
            return child.get();
        }
        if (TVellAbstractNode* found = child->FindNodeByID(id)) {
            return found;
        }
    }
    return nullptr;
}

int TVellAbstractNode::IndexOf(const TVellAbstractNode* node) const
{
    for (size_t i = 0; i < FNodeItems.size(); ++i) {
        if (FNodeItems[i].get() == node) {
            return int(i);
        }
    }
    return -1;
}

// The bare step of taking a child out: nothing is marked, recorded or announced, which is left to
// the callers. A node that is not a child here gives null and changes nothing.
std::unique_ptr<TVellAbstractNode> TVellAbstractNode::Detach(TVellAbstractNode* node)
{
    const int index = IndexOf(node);
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<TVellAbstractNode> owned = std::move(FNodeItems[size_t(index)]);
    FNodeItems.erase(FNodeItems.begin() + index);
    // From here on the node no longer reaches a document through its parent, so anything that must
    // be announced for it has to happen before.
    owned->FParentNode = nullptr;
    return owned;
}

bool TVellAbstractNode::HasLiveChildTitled(const QString& title) const
{
    // Titles of deleted children are free to use again; the comparison is exact, including case.
    return std::any_of(FNodeItems.begin(), FNodeItems.end(),
                       [&](const auto& child) { return !child->FIsDeleted && child->FTitle == title; });
}

// Cuts a trailing number and counts up from 1. For "Page12" the first try is "Page", then "Page1",
// "Page2" and so on until no live child has the title. A title of digits only, such as "12", has
// an empty base, so it is tried whole first and then as "1", "2".
QString TVellAbstractNode::UniqueChildTitle(const QString& title) const
{
    static const QRegularExpression trailingNumber(QStringLiteral("[0-9]\\d*$"));
    const QRegularExpressionMatch match = trailingNumber.match(title);
    const QString base = match.hasMatch() ? title.left(match.capturedStart()) : title;
    QString candidate = base.isEmpty() ? title : base;
    // Cutting the digits can leave a name that is not valid as a file name, so the first candidate
    // is checked and padded.
    if (!IsValidFileName(candidate, true)) {
        candidate += "1";
        if (!IsValidFileName(candidate, true)) {
            candidate = "_" + candidate;
        }
    }
    int n = 1;
    while (HasLiveChildTitled(candidate)) {
        candidate = base + QString::number(n);
        ++n;
    }
    return candidate;
}

void TVellAbstractNode::AddNode(std::unique_ptr<TVellAbstractNode> node, bool autoRename, bool isNotify)
{
    // -1 is out of range for InsertNode(), which then appends.
    InsertNode(-1, std::move(node), autoRename, isNotify);
}

void TVellAbstractNode::InsertNode(int index, std::unique_ptr<TVellAbstractNode> node, bool autoRename, bool isNotify)
{
    assert(node);
    TVellAbstractNode* raw = node.get();
    // Checked before the node joins the list, otherwise its own title would count as taken.
    if (autoRename && HasLiveChildTitled(raw->FTitle)) {
        raw->SetTitle(UniqueChildTitle(raw->FTitle));
    }
    // Set before the notifications below, which find the document through this pointer.
    raw->FParentNode = this;
    // Every index outside the present children appends: with three children both -1 and 3 put the
    // node last.
    const bool inRange = index >= 0 && index < int(FNodeItems.size());
    FNodeItems.insert(inRange ? FNodeItems.begin() + index : FNodeItems.end(), std::move(node));
    if (isNotify) {
        IVellNodeDocument* doc = Document();
        if (doc && doc->IsTeamProject()) {
            raw->SetIsDataModified(true);
            raw->FModifiedDate = QDateTime::currentDateTime();
            // Inserting with notification revives a deleted node in a team project. With isNotify
            // false the flag stays as it was.
            raw->FIsDeleted = false;
        }
        SetIsModified(true);
        NotifyTitleChangeUpwards();
    }
}

void TVellAbstractNode::InsertNode(int index, TVellAbstractNode* child, bool autoRename, bool isNotify)
{
    assert(child);
    // The rename check runs while the child is still listed, so a child
    // re-inserted with renaming collides with itself.
    if (autoRename && HasLiveChildTitled(child->FTitle)) {
        child->SetTitle(UniqueChildTitle(child->FTitle));
    }
    const int oldIndex = IndexOf(child);
    std::unique_ptr<TVellAbstractNode> owned = oldIndex >= 0 ? Detach(child) : nullptr;
    assert(owned && "only a child of this node can be re-inserted");
    IVellNodeDocument* doc = Document();
    // A team project ignores the wanted index and keeps the child's place. The last of three has
    // old index 2; with two left after Detach() that is out of range, so it is appended and stays
    // last. Elsewhere the index counts without the child: moving A to 1 in A, B, C gives B, A, C.
    const int target = doc && doc->IsTeamProject() ? oldIndex : index;
    InsertNode(target, std::move(owned), false, isNotify);
}

void TVellAbstractNode::ArrangeChildren(const TVellNodeList& order)
{
    std::vector<std::unique_ptr<TVellAbstractNode>> arranged;
    arranged.reserve(FNodeItems.size() + size_t(order.size()));
    for (TVellAbstractNode* node : order) {
        // A node above this one cannot become its child.
        bool isAncestor = false;
        for (const TVellAbstractNode* up = this; up && !isAncestor; up = up->FParentNode)
            isAncestor = up == node;
        // The walk above starts at this node, so the node itself is refused too. One without a
        // parent has no children list to be taken from.
        if (!node || isAncestor || !node->FParentNode)
            continue;
        std::unique_ptr<TVellAbstractNode> owned = node->FParentNode->Detach(node);
        // A node taken earlier already points to this parent but sits in arranged, so Detach()
        // does not find it among the children.
        if (!owned)
            continue; // listed twice: already taken
        owned->FParentNode = this;
        arranged.push_back(std::move(owned));
    }
    // Listed children have been detached by now, so only the unlisted ones remain: A, B, C, D with
    // the order C, A ends as C, A, B, D.
    for (auto& rest : FNodeItems)
        arranged.push_back(std::move(rest));
    FNodeItems = std::move(arranged);
}

void TVellAbstractNode::NotifyTitleChangeUpwards()
{
    IVellNodeDocument* doc = Document();
    if (!doc) {
        return;
    }
    for (TVellAbstractNode* node = this; node; node = node->FParentNode) {
        doc->NotifyTitleChange(node);
    }
}

// Reports the subtree bottom up, children before their parent, while every node is still alive.
// The document is asked from this node, which stays in the tree, not from the one being removed.
void TVellAbstractNode::RecordRemoved(TVellAbstractNode* node)
{
    // Every child, deleted ones too: all of them are freed.
    for (TVellAbstractNode* child : node->AllNodeItems()) {
        RecordRemoved(child);
    }
    IVellNodeDocument* doc = Document();
    if (!doc) {
        return;
    }
    if (node->FNodeDataType == TNodeDataType::ndtPageData || node->FNodeDataType == TNodeDataType::ndtMasterPageData) {
        doc->AddRemoveItem(node->FID);
        // The record must never point at a freed page.
        if (IDocumentPageDataManagement* management = doc->PageDataManagement()) {
            management->RemoveLoadedPage(static_cast<TVellAbstractPage*>(node));
        }
    }
    doc->NotifyRemoveNode(node, true);
}

std::unique_ptr<TVellAbstractNode> TVellAbstractNode::RemoveNode(TVellAbstractNode* node, bool isNeedFree)
{
    if (IndexOf(node) < 0) {
        return nullptr;
    }
    // Marked before detaching, as the document could not be told afterwards.
    node->SetIsModified(true);
    std::unique_ptr<TVellAbstractNode> owned = Detach(node);
    if (isNeedFree) {
        // Recorded while still reachable from this node's document.
        node->FParentNode = this;
        RecordRemoved(node);
        node->FParentNode = nullptr;
        owned.reset();
        // This node is marked only when the child is freed. When the child is handed back the
        // caller does the marking, as MoveToParent() does.
        SetIsModified(true);
    }
    NotifyTitleChangeUpwards();
    return owned;
}

void TVellAbstractNode::RemoveAllNode(bool isNeedFree)
{
    // Runs backwards, so each removal leaves the indexes still to visit unchanged.
    for (int i = int(FNodeItems.size()) - 1; i >= 0; --i) {
        RemoveNode(FNodeItems[size_t(i)].get(), isNeedFree);
    }
}

void TVellAbstractNode::MoveToParent(TVellAbstractNode* parent)
{
    if (!parent) {
        return;
    }
    if (parent == FParentNode) {
        SetIsModified(true);
        return;
    }
    std::unique_ptr<TVellAbstractNode> self;
    if (TVellAbstractNode* oldParent = FParentNode) {
        oldParent->SetIsModified(true);
        // Holds ownership between the two parents; without it the node would be freed in the
        // middle of its own method.
        self = oldParent->RemoveNode(this, false);
    }
    assert(self && "a node without parent is owned by its caller");
    // No renaming here, so a moved node keeps its title even if the new parent already has a child
    // called the same.
    parent->AddNode(std::move(self), false, true);
    SetIsModified(true);
    parent->SetIsModified(true);
}

// Flattens the subtree: every page is taken out singly, without its children, into pages. Going
// from last child to first, and below a child before the child itself, yields tree order exactly
// reversed, which MoveToTrash() turns round.
void TVellAbstractNode::CollectPagesForTrash(TVellAbstractNode* node,
                                             std::vector<std::unique_ptr<TVellAbstractNode>>& pages)
{
    IVellNodeDocument* doc = Document();
    const TVellNodeList children = node->AllNodeItems();
    for (int i = children.size() - 1; i >= 0; --i) {
        TVellAbstractNode* child = children[i];
        CollectPagesForTrash(child, pages);
        if (child->FNodeDataType == TNodeDataType::ndtPageData) {
            // Announced while the page is still in its old place; the next line takes it out.
            doc->NotifyMoveToTrashNode(child, true);
            pages.push_back(node->Detach(child));
        }
    }
    // What is left are the emptied folders.
    for (TVellAbstractNode* rest : node->AllNodeItems()) {
        doc->NotifyRemoveNode(rest, true);
    }
    // Frees the remaining folders. Their pages were moved out by the recursion, so none is lost
    // with them.
    node->FNodeItems.clear();
}

void TVellAbstractNode::MoveToTrash()
{
    IVellNodeDocument* doc = Document();
    if (!doc || IsTrashNode() || !FParentNode) {
        return;
    }
    if (doc->IsTeamProject()) {
        // Recorded first, while the subtree is whole.
        doc->AddDeleteNodeByNode(this);
    }
    // Kept in a local because this node is either detached or freed below.
    TVellAbstractNode* oldParent = FParentNode;
    std::vector<std::unique_ptr<TVellAbstractNode>> pages;
    CollectPagesForTrash(this, pages);
    if (FNodeDataType == TNodeDataType::ndtPageData) {
        pages.push_back(oldParent->Detach(this));
    } else {
        // No member may be touched after this; the rest works on locals only.
        oldParent->RemoveNode(this, true); // frees this node
    }
    // For a page P with children A, holding A1, and B, the collected order is B, A1, A, P.
    // Reversed, the trash receives P, A, A1, B, parents before children.
    std::reverse(pages.begin(), pages.end());
    TVellAbstractNode* trash = doc->TrashModule();
    for (auto& page : pages) {
        TVellAbstractNode* raw = page.get();
        trash->AddNode(std::move(page), false, true);
        raw->SetIsModified(true);
        trash->SetIsModified(true);
    }
    oldParent->NotifyTitleChangeUpwards();
    doc->NotifyTrashChange();
}

int TVellAbstractNode::CurrentUserNumber()
{
    bool ok = false;
    const int id = TVellNodeEnvironment::CurrentUser().ID.toInt(&ok);
    // An empty or non-numeric ID gives 0, the same number a lock uses for nobody.
    return ok ? id : 0;
}

void TVellAbstractNode::ApplyNewTeamNodeData()
{
    FAuthor = CurrentUserNumber();
    FCreateDate = QDateTime::currentDateTime();
    FModifiedDate = FCreateDate;
    FIsDeleted = false;
    FSyncVersion = 0;
    FLastEditor = FAuthor;
}

// Copies the node and, if deep, its children. Any exception is swallowed here and ends as null, so
// callers must check the result. With isChangeID false the copies carry the same IDs as the
// originals.
std::unique_ptr<TVellAbstractNode> TVellAbstractNode::Clone(bool deep, bool isChangeID)
{
    IVellNodeDocument* doc = Document();
    std::unique_ptr<TVellAbstractNode> clone;
    try {
        // The clone gets this node's parent without being listed there, which lets it reach the
        // document while it is filled.
        clone = NewSameKind(FParentNode, isChangeID ? NewGUIDText() : FID);
        clone->AssignNodeData(*this);
        if (doc && doc->IsTeamProject()) {
            clone->ApplyNewTeamNodeData();
            clone->SetIsModified(true);
            clone->SetLockInfoIsMine();
        }
        if (deep) {
            // In a team project deleted children are not copied, as NodeItems() leaves them out.
            for (TVellAbstractNode* child : NodeItems()) {
                std::unique_ptr<TVellAbstractNode> childClone = child->Clone(deep, isChangeID);
                if (!childClone) {
                    // One failed child drops the whole copy: the catch below frees the clone with
                    // the children it already has.
                    throw std::runtime_error("child clone failed");
                }
                // Until now the child's copy pointed to this node as its parent; AddNode() moves
                // it under the clone.
                clone->AddNode(std::move(childClone), true, true);
            }
        }
        if (doc) {
            if (auto* page = dynamic_cast<TVellAbstractPage*>(clone.get())) {
                doc->RegisterClone(FID, page);
            }
        }
    } catch (...) {
        clone.reset();
    }
    NotifyTitleChangeUpwards();
    if (clone && doc) {
        // Reached only by a finished clone. Copies of children were announced by their own Clone()
        // calls, before their parent's.
        doc->NotifyAddNode(clone.get());
    }
    return clone;
}

// Dates, author, lock and sync version are not copied. The title goes through SetTitle(), so the
// node is marked, and an empty title leaves the present one.
void TVellAbstractNode::AssignNodeData(const TVellAbstractNode& other)
{
    SetTitle(other.FTitle);
    FIsExpanded = other.FIsExpanded;
    FPageStatus = other.FPageStatus;
    FIsShowNode = other.FIsShowNode;
    // Derived from this node's own type instead of being taken from the other node.
    FIsFolder = FNodeDataType == TNodeDataType::ndtModuleData;
}

void TVellAbstractNode::SortChildren(const std::function<bool(const TVellAbstractNode&, const TVellAbstractNode&)>& less)
{
    // less must be a strict ordering that returns false for equal nodes; std::stable_sort is
    // undefined otherwise.
    std::stable_sort(FNodeItems.begin(), FNodeItems.end(),
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
}

// ---- Team projects and locks.

bool TVellAbstractNode::IsLockedEditor() const
{
    IVellNodeDocument* doc = Document();
    if (!doc || !doc->IsTeamProject() || TVellNodeEnvironment::IsPlayerMode()) {
        // True means the current user may edit. Without a team project, or in player mode, locks
        // play no part.
        return true;
    }
    const QString user = TVellNodeEnvironment::CurrentUser().ID;
    // Compared as text: holder 7 matches the user ID "7" but not "07".
    return !user.isEmpty() && QString::number(FLockEditor.UserID) == user;
}

// Lock changes are announced but do not mark the node modified.
void TVellAbstractNode::SetLockEidtorInfo(const TEnterprisePageLockInfo& value)
{
    FLockEditor = value;
    IVellNodeDocument* doc = Document();
    if (doc && doc->CanUpdate()) {
        doc->NotifyNodeLockChange(this);
    }
}

void TVellAbstractNode::SetDefaultLockInfo(bool isNotified)
{
    FLockEditor = TEnterprisePageLockInfo();
    FLockEditor.LockTime = CurrentLocalTime();
    IVellNodeDocument* doc = Document();
    if (isNotified && doc && doc->CanUpdate()) {
        doc->NotifyNodeLockChange(this);
    }
}

void TVellAbstractNode::SetLockInfoIsMine()
{
    IVellNodeDocument* doc = Document();
    if (TVellNodeEnvironment::IsPlayerMode() || !doc || !doc->IsTeamProject()) {
        return;
    }
    // Set even with nobody logged in; the return below then leaves the former holder in place.
    FLockEditor.PageID = FID;
    const TVellNodeUser& user = TVellNodeEnvironment::CurrentUser();
    if (user.ID.isEmpty()) {
        return;
    }
    FLockEditor.UserID = CurrentUserNumber();
    FLockEditor.UserName = user.NickName;
    FLockEditor.UserEmail = user.Email;
    FLockEditor.LockTime = QDateTime::currentDateTime();
    if (doc->CanUpdate()) {
        doc->NotifyNodeLockChange(this);
    }
}

// Reads the children directly, so deleted ones are left out in every project, unlike in
// NodeItems(). A deleted node gives an empty list even with isIncludeSelf.
TVellNodeList TVellAbstractNode::GetAllVisibleNodes(bool isIncludeSelf) const
{
    TVellNodeList list;
    auto* self = const_cast<TVellAbstractNode*>(this);
    if (isIncludeSelf && !FIsDeleted) {
        list.append(self);
    }
    if (FIsDeleted) {
        return list;
    }
    for (const auto& child : FNodeItems) {
        if (!child->FIsDeleted) {
            list.append(child->GetAllVisibleNodes(true));
        }
    }
    return list;
}

bool TVellAbstractNode::CanLockCurrentPage() const
{
    // The node's own lock must be free: even one held by the current user says no.
    if (FLockEditor.UserID != 0) {
        return false;
    }
    const QString user = TVellNodeEnvironment::CurrentUser().ID;
    for (TVellAbstractNode* node : GetAllVisibleNodes(false)) {
        const int holder = node->FLockEditor.UserID;
        // Below the node, locks of the current user are no obstacle. For user "7" holders 0 and 7
        // pass and 9 blocks; with nobody logged in any holder blocks.
        if (holder != 0 && (user.isEmpty() || QString::number(holder) != user)) {
            return false;
        }
    }
    return true;
}

QString TVellAbstractNode::GetAllVisibleMyLockNodesID(bool isIncludeSelf) const
{
    QStringList ids;
    for (TVellAbstractNode* node : GetAllVisibleNodes(isIncludeSelf)) {
        // Outside team projects and in player mode IsLockedEditor() is true for every node, so all
        // visible IDs are returned.
        if (node->IsLockedEditor()) {
            ids.append(node->FID);
        }
    }
    return ids.join(',');
}

QString TVellAbstractNode::GetAllVisibleNoLockNodesID(bool isIncludeSelf) const
{
    QStringList ids;
    for (TVellAbstractNode* node : GetAllVisibleNodes(isIncludeSelf)) {
        // Asks for the holder directly, so the project kind and player mode do not matter here.
        if (node->FLockEditor.UserID == 0) {
            ids.append(node->FID);
        }
    }
    return ids.join(',');
}

// ---- Queries handed to the document finder.

namespace {
// The queries below are const, while the finder is given plain non-const nodes.
TVellAbstractNode* Self(const TVellAbstractNode* node)
{
    return const_cast<TVellAbstractNode*>(node);
}
} // namespace

TVellNodeList TVellAbstractNode::GetAllNodes(bool isIncludeSelf, const TNodeDataTypes& types) const
{
    // A finder is built for each call with the document of the moment, which is null for a
    // detached node.
    return TVellDocumentFinder(Document()).GetAllNodes(Self(this), true, isIncludeSelf, types);
}

TVellAbstractNode* TVellAbstractNode::GetFirstNode(TNodeDataType type) const
{
    return TVellDocumentFinder(Document()).GetFirstNode(type, Self(this));
}

TVellAbstractNode* TVellAbstractNode::GetPreviousNode(TNodeDataType type) const
{
    return TVellDocumentFinder(Document()).GetPreviousNode(Self(this), type);
}

TVellAbstractNode* TVellAbstractNode::GetNextNode(TNodeDataType type) const
{
    return TVellDocumentFinder(Document()).GetNextNode(Self(this), type);
}
