#pragma once
// The program's panels for an open project: the editing page tree and the
// recycle bin in the tree area, the masters list in its own area.
#include "model/document/UProjectManager.h"

class TMainPanelFactory : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject* parent) override;
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager& manager, QObject* parent) override;
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager& manager, QObject* parent) override;
};
