/*
 * Turns an edited node tree and a list of trash IDs into a new arrangement of the document's
 * nodes, in two stages that must run in order. The check walks the tree from the root, ties map
 * nodes to existing, copied or new document nodes, and records the children list each parent
 * should end with. The apply stage compares these lists with the current ones, pulls the children
 * of differing parents into a pool that owns them, and hands them out as planned. What stays in
 * the pool is freed. A failed check ends the run before any list changes.
 */
#include "model/mindmap/UMindMapWriteBack.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellCloneNodeHubs.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QSet>

#include <exception>
#include <unordered_map>
#include <vector>

namespace UMindMapContent {

std::unique_ptr<TVellAbstractNode> TDocumentNodeMaker::NewNode(TNodeDataType type, const QString& title)
{
    // Made with the main module as parent so that it finds the document for
    // its defaults; it joins no children list until the write-back places it.
    std::unique_ptr<TVellAbstractNode> node;
    // Whatever is not a page becomes a folder module; the plan refuses kinds other than these two
    // before it calls the maker.
    if (type == TNodeDataType::ndtPageData) {
        auto page = std::make_unique<TVellPage>(FDocument.MainModule(), NewGUIDText());
        page->CreateNew();
        node = std::move(page);
    } else {
        auto module = std::make_unique<TVellModule>(FDocument.MainModule(), NewGUIDText());
        module->CreateNew();
        module->SetIsFolder(true);
        node = std::move(module);
    }
    node->SetTitle(title.isEmpty() ? MessageText(type == TNodeDataType::ndtPageData ? TVellMessageID::msgPage
                                                                                    : TVellMessageID::msgModule)
                                   : title);
    return node;
}

std::unique_ptr<TVellAbstractNode> TDocumentNodeMaker::CopyNode(TVellAbstractNode& source)
{
    return source.Clone(false, true);
}

QString WriteBackFailedText(const QString& reason)
{
    return MessageFormat(TVellMessageID::msgMindMapWriteBackFailed, {reason});
}

namespace {

// Carries a ready message from the check up to WriteBack. It does not derive from std::exception,
// so it needs a catch clause of its own.
struct TCheckFailed {
    QString Reason;
};

// Tied to scope so that the early returns of a failed check restart notifications too. Copying is
// deleted because a second object would restart them once more.
class TNotificationPause {
public:
    explicit TNotificationPause(TVellAbstractDocument& document) : FDocument(document)
    {
        FDocument.SuspendNotification();
    }
    ~TNotificationPause() { FDocument.RestartNotification(); }
    TNotificationPause(const TNotificationPause&) = delete;
    TNotificationPause& operator=(const TNotificationPause&) = delete;

private:
    TVellAbstractDocument& FDocument;
};

// Keeps BeforeClone and AfterClone paired on each way out of WriteBack, a failed check included.
class TCloneBatch {
public:
    explicit TCloneBatch(TVellAbstractDocument& document) : FDocument(document) { FDocument.CloneHubs().BeforeClone(); }
    ~TCloneBatch() { FDocument.CloneHubs().AfterClone(); }
    TCloneBatch(const TCloneBatch&) = delete;
    TCloneBatch& operator=(const TCloneBatch&) = delete;

private:
    TVellAbstractDocument& FDocument;
};

// The checked plan: every map node bound to a document node, the new
// document nodes made (detached), and the children list each document node
// is to have.
class TWriteBackPlan {
public:
    // Indexes the pages and modules of the main and trash modules by ID before anything moves. The
    // raw pointers hold through the check because it changes no children list.
    TWriteBackPlan(TVellAbstractDocument& document, IMapNodeMaker& maker) : FDocument(document), FMaker(maker)
    {
        const TNodeDataTypes kinds{TNodeDataType::ndtPageData, TNodeDataType::ndtModuleData};
        for (TVellAbstractNode* node : document.MainModule()->GetAllNodes(false, kinds)) {
            FMainByID.insert(node->ID(), node); // the first of equal IDs wins
        }
        for (TVellAbstractNode* node : document.TrashModule()->GetAllNodes(false, kinds)) {
            FTrashByID.insert(node->ID(), node);
        }
    }

    void Check(const TMapNode& root, const QStringList& trashIDs)
    {
        // The root stands for the main module whatever its own ID or kind; neither is compared.
        Bind(root, FDocument.MainModule());
        BindChildren(root);
        std::vector<TVellAbstractNode*> trash;
        // An ID that the map already placed fails in Use, so a page cannot end up both in the tree
        // and in the trash. A page now in the trash that is neither listed here nor placed in the
        // map loses its place and is freed by Apply.
        for (const QString& id : trashIDs) {
            TVellAbstractNode* node = Find(id);
            if (!node) {
                throw TCheckFailed{MessageText(TVellMessageID::msgMindMapTrashEntryMissing)};
            }
            Use(node);
            trash.push_back(node);
        }
        FDesired.insert(FDocument.TrashModule(), trash);
        FListOrder.push_back(FDocument.TrashModule());
        // Nodes the map no longer shows keep their other children, minus
        // those placed elsewhere; they are freed with them when no list
        // takes them.
        auto keepUnbound = [&](TVellAbstractNode* node) {
            if (FDesired.contains(node)) {
                return;
            }
            std::vector<TVellAbstractNode*> kept;
            for (TVellAbstractNode* child : node->AllNodeItems()) {
                if (!FUsed.contains(child)) {
                    kept.push_back(child);
                }
            }
            FDesired.insert(node, kept);
            FListOrder.push_back(node);
        };
        // Runs last because it needs FUsed complete. Example: the deleted module M held P and Q,
        // and P was moved to another parent. M's list becomes [Q], so P survives while Q, if not
        // on the trash list, is freed with M.
        for (TVellAbstractNode* node : FMainByID) {
            keepUnbound(node);
        }
        for (TVellAbstractNode* node : FTrashByID) {
            keepUnbound(node);
        }
    }

    // Empties all differing parents before refilling any, since a node must leave its old owner
    // before a new one can take it. Example: C moves from A to B under an unchanged main list. A
    // wants [] and B wants [C], so both count as changed; C goes into the pool from A and then to
    // B.
    void Apply()
    {
        std::unordered_map<TVellAbstractNode*, std::unique_ptr<TVellAbstractNode>> pool;
        std::vector<TVellAbstractNode*> changed;
        for (TVellAbstractNode* parent : FListOrder) {
            const TVellNodeList current = parent->AllNodeItems();
            const std::vector<TVellAbstractNode*>& desired = FDesired[parent];
            // Compares pointers in order, so a mere reordering counts as a change, while an equal
            // list leaves the parent alone.
            if (std::vector<TVellAbstractNode*>(current.begin(), current.end()) == desired) {
                continue;
            }
            changed.push_back(parent);
            for (TVellAbstractNode* child : current) {
                pool[child] = parent->RemoveNode(child, false);
            }
        }
        // New nodes join the same pool, so placing them needs no special case. This empties the
        // plan's own store, so Apply can run only once.
        for (auto& made : FMade) {
            TVellAbstractNode* raw = made.get();
            pool[raw] = std::move(made);
        }
        for (TVellAbstractNode* parent : changed) {
            const bool isTrash = parent == FDocument.TrashModule();
            for (TVellAbstractNode* child : FDesired[parent]) {
                parent->AddNode(std::move(pool[child]), isTrash, false);
            }
        }
        // Copies are made without regard to the map's title, so they receive it here. The main
        // module keeps its title even if the root's differs.
        for (const auto& [mapNode, node] : FBound.asKeyValueRange()) {
            if (node->Title() != mapNode->Title && node != FDocument.MainModule()) {
                node->SetTitle(mapNode->Title);
            }
            if (mapNode->IsModified) {
                TVellAbstractDocument::NoteUnrecordedChange(node);
            }
        }
        for (TVellAbstractNode* parent : changed) {
            TVellAbstractDocument::NoteUnrecordedChange(parent);
        }
        // What no list took was deleted in the map: freed through the
        // document, so that removed pages are recorded as such.
        for (auto& [node, owned] : pool) {
            // Placed nodes were moved out and left a null pointer behind; only unplaced ones still
            // have an owner here.
            if (owned) {
                TVellAbstractNode* raw = owned.get();
                FDocument.MainModule()->AddNode(std::move(owned), false, false);
                FDocument.MainModule()->RemoveNode(raw, true);
            }
        }
        // Noted even when no list differed, so a successful write-back always marks the main
        // module as changed.
        TVellAbstractDocument::NoteUnrecordedChange(FDocument.MainModule());
    }

    // Bound nodes are still alive after Apply because each sits in its parent's planned list. The
    // keys are addresses of map nodes, so the result is of use only while that tree exists.
    QHash<const TMapNode*, QString> DocumentIDs() const
    {
        QHash<const TMapNode*, QString> ids;
        for (const auto& [mapNode, node] : FBound.asKeyValueRange()) {
            ids.insert(mapNode, node->ID());
        }
        return ids;
    }

private:
    // The fallback to the trash lets a page dragged back from it into the map be found; null means
    // the ID is in neither index.
    TVellAbstractNode* Find(const QString& id) const
    {
        TVellAbstractNode* node = FMainByID.value(id);
        return node ? node : FTrashByID.value(id);
    }

    // Guards single ownership: a node in two planned lists could be handed out of the pool only
    // once, leaving the second parent a null pointer.
    void Use(TVellAbstractNode* node)
    {
        if (FUsed.contains(node)) {
            throw TCheckFailed{MessageText(TVellMessageID::msgMindMapPagePlacedTwice)};
        }
        FUsed.insert(node);
    }

    void Bind(const TMapNode& mapNode, TVellAbstractNode* node)
    {
        FBound.insert(&mapNode, node);
        // Children the map does not show (deleted ones of a team project)
        // stay after those it shows.
        std::vector<TVellAbstractNode*> kept;
        IVellNodeDocument* doc = node->Document();
        for (TVellAbstractNode* child : node->AllNodeItems()) {
            if (doc && doc->IsTeamProject() && child->IsDeleted()) {
                kept.push_back(child);
                // Marked as used so that a trash entry resolving to the same node is refused as
                // placed twice.
                FUsed.insert(child);
            }
        }
        FKeptAfter.insert(node, kept);
    }

    TVellAbstractNode* DocumentNodeFor(const TMapNode& child)
    {
        if (child.NodeDataType != TNodeDataType::ndtPageData && child.NodeDataType != TNodeDataType::ndtModuleData) {
            throw TCheckFailed{MessageText(TVellMessageID::msgMindMapUnknownNodeKind)};
        }
        if (child.IsSourceNode) {
            TVellAbstractNode* node = Find(child.PageID);
            if (!node) {
                throw TCheckFailed{MessageFormat(TVellMessageID::msgMindMapNodeGone, {child.Title})};
            }
            if (node->NodeDataType() != child.NodeDataType) {
                throw TCheckFailed{MessageFormat(TVellMessageID::msgMindMapNodeKindChanged, {child.Title})};
            }
            Use(node);
            return node;
        }
        std::unique_ptr<TVellAbstractNode> made;
        // A PageID on a node that is not a source node names the original to copy. The original is
        // not marked as used, so it can keep its own place and be copied several times: two pastes
        // of P give two separate nodes.
        if (!child.PageID.isEmpty()) {
            TVellAbstractNode* source = Find(child.PageID);
            if (!source) {
                throw TCheckFailed{MessageFormat(TVellMessageID::msgMindMapOriginalGone, {child.Title})};
            }
            made = FMaker.CopyNode(*source);
        } else {
            made = FMaker.NewNode(child.NodeDataType, child.Title);
        }
        if (!made) {
            throw TCheckFailed{MessageFormat(TVellMessageID::msgMindMapNodeNotMade, {child.Title})};
        }
        TVellAbstractNode* raw = made.get();
        FMade.push_back(std::move(made));
        return raw;
    }

    // Binds all children of a node before descending, so the lookup of the parent finds an entry
    // at each level. Example: in a team project a parent holds [A, D, B] with D deleted, and the
    // map shows A and B. The planned list is [A, B, D], which differs from the current one.
    void BindChildren(const TMapNode& mapNode)
    {
        TVellAbstractNode* parent = FBound.value(&mapNode);
        std::vector<TVellAbstractNode*> children;
        for (const auto& child : mapNode.Items()) {
            TVellAbstractNode* node = DocumentNodeFor(*child);
            Bind(*child, node);
            children.push_back(node);
        }
        for (TVellAbstractNode* kept : FKeptAfter.value(parent)) {
            children.push_back(kept);
        }
        FDesired.insert(parent, children);
        FListOrder.push_back(parent);
        for (const auto& child : mapNode.Items()) {
            BindChildren(*child);
        }
    }

    TVellAbstractDocument& FDocument;
    IMapNodeMaker& FMaker;
    QHash<QString, TVellAbstractNode*> FMainByID;
    QHash<QString, TVellAbstractNode*> FTrashByID;
    QHash<const TMapNode*, TVellAbstractNode*> FBound;
    QSet<TVellAbstractNode*> FUsed;
    QHash<TVellAbstractNode*, std::vector<TVellAbstractNode*>> FKeptAfter;
    QHash<TVellAbstractNode*, std::vector<TVellAbstractNode*>> FDesired;
    // The keys of FDesired, each once, in the order they were planned; a QHash has no dependable
    // order of its own.
    std::vector<TVellAbstractNode*> FListOrder;
    // Owns the made nodes until Apply takes them. If the check fails, they are destroyed with the
    // plan.
    std::vector<std::unique_ptr<TVellAbstractNode>> FMade;
};

} // namespace

TWriteBackResult WriteBack(const TMapNode& root, const QStringList& trashIDs, TVellAbstractDocument& document,
                           IMapNodeMaker& maker)
{
    TWriteBackResult result;
    // Copies made for the check must not be announced: until the map is
    // applied the document has not changed. Pages copied together keep
    // linking to each other's copies.
    TNotificationPause pause(document);
    // Declared before the plan and after the pause on purpose of destruction order: the plan goes
    // first with any unplaced nodes, then AfterClone runs, and notifications restart last.
    TCloneBatch batch(document);
    TWriteBackPlan plan(document, maker);
    try {
        plan.Check(root, trashIDs);
    } catch (const TCheckFailed& failed) {
        result.Error = WriteBackFailedText(failed.Reason);
        return result;
    } catch (const std::exception& error) {
        result.Error = WriteBackFailedText(QString::fromUtf8(error.what()));
        return result;
    }
    plan.Apply();
    result.Ok = true;
    result.DocumentIDs = plan.DocumentIDs();
    return result;
}

} // namespace UMindMapContent
