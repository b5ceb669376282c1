#pragma once
// The window's project commands as its cloud and team helpers run them, and
// the two moments they hang on: a new project manager is made, and a
// project has opened or is about to close.
#include "base/utils/UGlobalTypes.h"

#include <functional>

class QString;
class TProjectManager;

class IMainProjectHost {
public:
    using TManagerSetup = std::function<void(TProjectManager&)>;

    virtual ~IMainProjectHost() = default;
    virtual void OpenProjectFromFile(const QString& fileName, bool alert) = 0;
    virtual void DoOpenProjectFromFile(const QString& fileName, bool addToRecent) = 0;
    // True when no project remains open.
    virtual bool CloseProject(bool ask) = 0;
    virtual void ReloadProject() = 0;
    virtual void ShowNewProjectDialog(TVellProjectType projectType) = 0;
    // Run on every new project manager before it opens or creates anything.
    virtual void SetManagerSetup(TManagerSetup setup) = 0;
    // Called after a project opened (true), and at closing (false) once the
    // save question let the close go on with the project saved (or nothing
    // to save).
    virtual void SetCloudSyncHook(std::function<void(bool opened)> hook) = 0;
    // Asked once the save question let a close go on with the project saved
    // (or nothing to save); false keeps the project open.
    virtual void SetTeamCloseHook(std::function<bool()> hook) = 0;
    // Ends the phone preview, if one runs: a publication takes the project
    // from the phone's hands first.
    virtual void StopPhonePreview() = 0;
};
