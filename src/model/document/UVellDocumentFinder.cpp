/*
 * Searches the document's node trees by node type: first or last match below a node, the neighbour
 * before or after a node, and full lists or counts. The first-node queries pick a root through
 * StartNode when the caller gives none, while the neighbour queries walk outwards from the given
 * node through its parents. The list queries share one recursive collector and differ only in the
 * filter they hand it. Nothing here changes the tree, and results point at the tree's own nodes.
 */
#include "model/document/UVellDocumentFinder.h"

#include "base/core/Error.h"
#include "model/document/UVellModules.h"

#include <cassert>

namespace {

bool IsRootKind(TNodeDataType type)
{
    return type == TNodeDataType::ndtMainModuleData || type == TNodeDataType::ndtMasterModuleData;
}

bool Holds(const TNodeDataTypes& types, const TVellAbstractNode* node)
{
    return types.count(node->NodeDataType()) > 0;
}

// Appends each accepted child ahead of its own descendants, so the result runs parent first. The
// two predicates are independent: a child that take rejects is still searched when descend allows
// it.
void CollectBelow(TVellAbstractNode* node, const std::function<bool(TVellAbstractNode*)>& take,
                  const std::function<bool(TVellAbstractNode*)>& descend, TVellNodeList& result)
{
    for (TVellAbstractNode* child : node->NodeItems()) {
        if (take(child))
            result.append(child);
        if (descend(child))
            CollectBelow(child, take, descend, result);
    }
}

} // namespace

// Page and module searches default to the main tree, master ones to the master tree. Any other
// type raises EKarvexError, even when findNode is given.
TVellAbstractNode* TVellDocumentFinder::StartNode(TNodeDataType type, TVellAbstractNode* findNode) const
{
    switch (type) {
    case TNodeDataType::ndtPageData:
    case TNodeDataType::ndtModuleData:
        return findNode ? findNode : FDocument->MainModule();
    case TNodeDataType::ndtMasterPageData:
    case TNodeDataType::ndtMasterModuleData:
        return findNode ? findNode : FDocument->MasterModule();
    default:
        throw EKarvexError(QStringLiteral("UnKnown Error."));
    }
}

// Depth-first, testing a child before what lies below it; node itself is not tested. With
// visibleOnly a deleted child hides its whole subtree, including undeleted nodes in it.
TVellAbstractNode* TVellDocumentFinder::FirstBelow(TVellAbstractNode* node, TNodeDataType type, bool visibleOnly)
{
    for (TVellAbstractNode* child : node->NodeItems()) {
        if (visibleOnly && child->IsDeleted())
            continue;
        if (child->NodeDataType() == type)
            return child;
        if (TVellAbstractNode* found = FirstBelow(child, type, visibleOnly))
            return found;
    }
    return nullptr;
}

// Mirror of FirstBelow: children run from last to first and descendants are tested before their
// parent, which yields the match FirstBelow's order would reach last.
TVellAbstractNode* TVellDocumentFinder::LastBelow(TVellAbstractNode* node, TNodeDataType type)
{
    // Both reverse iterators must come from the same list, so it is held in a local.
    const TVellNodeList children = node->NodeItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (TVellAbstractNode* found = LastBelow(*it, type))
            return found;
        if ((*it)->NodeDataType() == type)
            return *it;
    }
    return nullptr;
}

TVellAbstractNode* TVellDocumentFinder::GetFirstNode(TNodeDataType type, TVellAbstractNode* findNode) const
{
    TVellAbstractNode* start = StartNode(type, findNode);
    return start ? FirstBelow(start, type, false) : nullptr;
}

TVellAbstractNode* TVellDocumentFinder::GetFirstVisibleNode(TNodeDataType type, TVellAbstractNode* findNode) const
{
    TVellAbstractNode* start = StartNode(type, findNode);
    // FirstBelow tests only children, so a deleted start has to be ruled out here.
    if (!start || start->IsDeleted())
        return nullptr;
    return FirstBelow(start, type, true);
}

// Looks below node first, then through the later siblings of node and of each ancestor in turn.
// The climb ends at the node without a parent, so the search stays in one tree.
TVellAbstractNode* TVellDocumentFinder::GetNextNode(TVellAbstractNode* node, TNodeDataType type) const
{
    assert(node && !IsRootKind(type));
    if (TVellAbstractNode* found = FirstBelow(node, type, false))
        return found;
    for (TVellAbstractNode* current = node; current->ParentNode(); current = current->ParentNode()) {
        const TVellNodeList siblings = current->ParentNode()->NodeItems();
        // If current is not listed, indexOf gives -1 and i starts at 0, which i > 0 rejects
        // instead of scanning from the first sibling. For the last of three siblings i starts at 3
        // and the climb goes on.
        for (qsizetype i = siblings.indexOf(current) + 1; i > 0 && i < siblings.size(); ++i) {
            if (TVellAbstractNode* found = FirstBelow(siblings[i], type, false))
                return found;
            if (siblings[i]->NodeDataType() == type)
                return siblings[i];
        }
    }
    return nullptr;
}

TVellAbstractNode* TVellDocumentFinder::GetPreviousNode(TVellAbstractNode* node, TNodeDataType type) const
{
    assert(node && !IsRootKind(type));
    for (TVellAbstractNode* current = node; current->ParentNode(); current = current->ParentNode()) {
        const TVellNodeList siblings = current->ParentNode()->NodeItems();
        // A first child (index 0) or an unlisted one (-1) starts below zero, so the loop is
        // skipped and the climb continues.
        for (qsizetype i = siblings.indexOf(current) - 1; i >= 0; --i) {
            if (TVellAbstractNode* found = LastBelow(siblings[i], type))
                return found;
            if (siblings[i]->NodeDataType() == type)
                return siblings[i];
        }
    }
    return nullptr;
}

// A null node gives an empty list, as does an empty type set. Leaving out deleted nodes doesn't
// prune: an undeleted node under a deleted one is still collected.
TVellNodeList TVellDocumentFinder::GetAllNodes(TVellAbstractNode* node, bool isIncludeDeleted, bool isIncludeSelf,
                                               const TNodeDataTypes& types) const
{
    TVellNodeList result;
    if (!node)
        return result;
    auto take = [&](TVellAbstractNode* n) { return Holds(types, n) && (isIncludeDeleted || !n->IsDeleted()); };
    if (isIncludeSelf && take(node))
        result.append(node);
    CollectBelow(node, take, [](TVellAbstractNode*) { return true; }, result);
    return result;
}

// Builds the whole list to count it, so it costs as much as GetAllNodes.
int TVellDocumentFinder::GetAllNodeCount(TVellAbstractNode* node, bool isIncludeDeleted, bool isIncludeSelf,
                                         const TNodeDataTypes& types) const
{
    return int(GetAllNodes(node, isIncludeDeleted, isIncludeSelf, types).size());
}

TVellNodeList TVellDocumentFinder::GetAllNodesWithoutHide(TVellAbstractNode* node, bool isIncludeDeleted,
                                                          bool isIncludeSelf, const TNodeDataTypes& types,
                                                          bool isContainsParentHide) const
{
    TVellNodeList result;
    if (!node)
        return result;
    auto shown = [&](TVellAbstractNode* n) { return isContainsParentHide ? n->IsShowNode() : n->IsShowNodeInTree(); };
    auto take = [&](TVellAbstractNode* n) {
        return Holds(types, n) && (isIncludeDeleted || !n->IsDeleted()) && shown(n);
    };
    if (isIncludeSelf && take(node))
        result.append(node);
    // This test ignores isContainsParentHide: a start node that fails it contributes no
    // descendants, though it may itself have been added just above.
    if (node->IsShowNodeInTree())
        CollectBelow(node, take, [](TVellAbstractNode*) { return true; }, result);
    return result;
}

TVellNodeList TVellDocumentFinder::GetAllPages(TVellAbstractNode* node, bool isIncludeSelf) const
{
    return GetAllNodes(node, true, isIncludeSelf, {TNodeDataType::ndtPageData});
}

// Counts deleted pages too but not node itself, so for a page it is one less than the size of
// GetAllPages with isIncludeSelf.
int TVellDocumentFinder::GetAllPageCount(TVellAbstractNode* node) const
{
    return GetAllNodeCount(node, true, false, {TNodeDataType::ndtPageData});
}
