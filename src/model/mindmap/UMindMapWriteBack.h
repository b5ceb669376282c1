#pragma once
// Writes an edited mind map back into the project document as one change.
// Everything the map refers to is checked and every new document node is
// made, detached, before the document is touched; only then is the tree
// rearranged, with the document's notifications suspended. A map that does
// not fit the document (an unknown ID, a node bound twice, a failed copy)
// leaves the document exactly as it was and returns a message.
#include "model/mindmap/UPageTreeLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class TVellAbstractDocument;
class TVellAbstractNode;

namespace UMindMapContent {

using UPageTreeLayout::TMapNode;

// Makes the document nodes a map needs; tests replace it to fail midway.
class IMapNodeMaker {
public:
    virtual ~IMapNodeMaker() = default;
    // A page or folder not yet in any children list.
    virtual std::unique_ptr<TVellAbstractNode> NewNode(TNodeDataType type, const QString& title) = 0;
    // A copy of source without its children, with a new ID.
    virtual std::unique_ptr<TVellAbstractNode> CopyNode(TVellAbstractNode& source) = 0;
};

class TDocumentNodeMaker : public IMapNodeMaker {
public:
    explicit TDocumentNodeMaker(TVellAbstractDocument& document) : FDocument(document) {}
    std::unique_ptr<TVellAbstractNode> NewNode(TNodeDataType type, const QString& title) override;
    std::unique_ptr<TVellAbstractNode> CopyNode(TVellAbstractNode& source) override;

private:
    TVellAbstractDocument& FDocument;
};

struct TWriteBackResult {
    bool Ok = false;
    QString Error;
    // The document ID each map node stands for after the write-back, pages
    // made in the map included: a double-clicked new page opens by it.
    QHash<const TMapNode*, QString> DocumentIDs;
};

// trashIDs: the trash list's entries in order; pages among them form the
// document's trash afterwards.
TWriteBackResult WriteBack(const TMapNode& root, const QStringList& trashIDs, TVellAbstractDocument& document,
                           IMapNodeMaker& maker);

QString WriteBackFailedText(const QString& reason);

} // namespace UMindMapContent
