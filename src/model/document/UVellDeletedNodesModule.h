#pragma once
// Team projects: what the server must learn about nodes deleted locally.
#include "model/document/UVellAbstractNode.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

struct TVellDeletedNodeData {
    QString ID;
    QString Title;
    bool IsFloder = false;
    bool IsDeleted = false;
    int LastEditor = 0;
    bool IsModified = false;
    QDateTime ModifiedDate;
    QDateTime CreatedateDate;
    int Author = 0;
    int SyncVersion = 0;
    TNodeDataType NodeDataType = TNodeDataType::ndtPageData;
};

using TVellDeletedNodeItems = std::vector<std::unique_ptr<TVellDeletedNodeData>>;

class TVellDeletedNodesModule {
public:
    TVellDeletedNodeItems& PageItems() { return FPageItems; }
    TVellDeletedNodeItems& MasterItems() { return FMasterItems; }

    static TVellDeletedNodeData* FindNodeData(const QString& id, const TVellDeletedNodeItems& items);
    // The node's subtree, children before parents; nodes the server never
    // saw (sync version 0) and nodes already recorded are left out.
    void AddDeleteNodeByNode(TVellAbstractNode* node);

private:
    TVellDeletedNodeItems FPageItems;
    TVellDeletedNodeItems FMasterItems;
};
