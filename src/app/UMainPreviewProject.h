#pragma once
// The open project as the main window hands it to the phone preview. The
// phone fetches the project as saved, so unsaved changes are saved first,
// but only when the user agrees, and then through File > Save, the same
// path as the menu's.
#include "model/sharing/UPreviewProject.h"

class IMainCommandHost;
class TProjectManager;

class TMainPreviewProject : public TPreviewProjectOfManager {
public:
    TMainPreviewProject(TProjectManager& manager, IMainCommandHost& commands);
    // False when the user declined or the save did not leave the project
    // saved.
    bool SaveIfNeeded() override;

private:
    bool HasUnsavedChanges() const;

    TProjectManager& FManager;
    IMainCommandHost& FCommands;
};
