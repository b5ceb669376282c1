#pragma once
// Lookups and traversals over a document's tree. Every walk goes through
// NodeItems, so in a team project deleted children and what lies below them
// are never reached.
#include "model/document/UVellAbstractNode.h"

class TVellDocumentFinder {
public:
    // document is not owned; its roots are the default starts.
    explicit TVellDocumentFinder(IVellNodeDocument* document) : FDocument(document) {}

    // Page and folder kinds start at the main root, master kinds at the
    // master root, when no start is given; other kinds raise "UnKnown Error.".
    TVellAbstractNode* GetFirstNode(TNodeDataType type, TVellAbstractNode* findNode = nullptr) const;
    TVellAbstractNode* GetFirstVisibleNode(TNodeDataType type, TVellAbstractNode* findNode = nullptr) const;
    // Depth-first order relative to node; a following sibling's subtree
    // comes before the sibling itself.
    TVellAbstractNode* GetNextNode(TVellAbstractNode* node, TNodeDataType type) const;
    TVellAbstractNode* GetPreviousNode(TVellAbstractNode* node, TNodeDataType type) const;

    TVellNodeList GetAllNodes(TVellAbstractNode* node, bool isIncludeDeleted, bool isIncludeSelf,
                              const TNodeDataTypes& types) const;
    int GetAllNodeCount(TVellAbstractNode* node, bool isIncludeDeleted, bool isIncludeSelf,
                        const TNodeDataTypes& types) const;
    TVellNodeList GetAllNodesWithoutHide(TVellAbstractNode* node, bool isIncludeDeleted, bool isIncludeSelf,
                                         const TNodeDataTypes& types, bool isContainsParentHide) const;
    TVellNodeList GetAllPages(TVellAbstractNode* node, bool isIncludeSelf) const;
    // Below node, node itself not counted.
    int GetAllPageCount(TVellAbstractNode* node) const;

private:
    TVellAbstractNode* StartNode(TNodeDataType type, TVellAbstractNode* findNode) const;
    static TVellAbstractNode* FirstBelow(TVellAbstractNode* node, TNodeDataType type, bool visibleOnly);
    static TVellAbstractNode* LastBelow(TVellAbstractNode* node, TNodeDataType type);

    IVellNodeDocument* FDocument;
};
