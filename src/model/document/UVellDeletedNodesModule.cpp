/*
 * Records deleted nodes by copying the fields of a node and its descendants into entries found by
 * ID in a linear search, so the entries do not depend on the nodes staying alive.
 */
#include "model/document/UVellDeletedNodesModule.h"

#include "model/document/UVellModules.h"

TVellDeletedNodeData* TVellDeletedNodesModule::FindNodeData(const QString& id, const TVellDeletedNodeItems& items)
{
    for (const auto& item : items) {
        if (item->ID == id)
            return item.get();
    }
    return nullptr;
}

void TVellDeletedNodesModule::AddDeleteNodeByNode(TVellAbstractNode* node)
{
    if (!node)
        return;
    for (TVellAbstractNode* child : node->NodeItems())
        AddDeleteNodeByNode(child);
    // Leaves out this node alone; its children were handled above, so a synced page inside a
    // module the server never saw is still recorded.
    if (node->SyncVersion() == 0 || FindNodeData(node->ID(), FPageItems))
        return;
    auto data = std::make_unique<TVellDeletedNodeData>();
    data->ID = node->ID();
    data->Title = node->Title();
    data->IsFloder = dynamic_cast<TVellAbstractModule*>(node) != nullptr;
    data->IsDeleted = true;
    data->Author = node->Author();
    data->SyncVersion = node->SyncVersion();
    data->IsModified = true;
    data->LastEditor = node->LastEditor();
    data->CreatedateDate = node->CreateDate();
    data->ModifiedDate = node->ModifiedDate();
    data->NodeDataType = node->NodeDataType();
    FPageItems.push_back(std::move(data));
}
