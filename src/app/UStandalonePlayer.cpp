/*
 * Decides whether the program runs as a player and holds that state for the whole process.
 * RegisterExportAppResource has to come before RestoreStandalonePlayer, which gets a payload
 * reader from the factory and hands the project, folders and icon files it reports to the modules
 * that use them. EnterPlayerRunMode later passes the project's path to the registered entry.
 */
#include "app/UStandalonePlayer.h"

#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "base/instances/UMultiInstanceManager.h"
#include "model/document/UCarriedFiles.h"
#include "model/document/UCarriedProject.h"

namespace {

TExportAppResourceFactory GFactory;
bool GIsStandalonePlayer = false;
TAppRestoreParams GParams;
TPlayerRunModeEntry GRunModeEntry;

} // namespace

void RegisterExportAppResource(TExportAppResourceFactory factory)
{
    GFactory = std::move(factory);
}

bool IsStandalonePlayer()
{
    return GIsStandalonePlayer;
}

const TAppRestoreParams& AppRestoreParams()
{
    return GParams;
}

void RestoreStandalonePlayer(TMultiInstanceManager* instances)
{
    GIsStandalonePlayer = false;
    std::unique_ptr<IExportAppResource> resource = GFactory ? GFactory() : nullptr;
    if (!resource || !resource->GetIsPreview())
        return;
    TAppRestoreParams params;
    resource->ResotreSource(params);
    // Checked before any folder or carried file is set, so a refused payload leaves the editor's
    // settings as they were.
    if (params.ProjectPath.isEmpty() || params.ProjectContainer.isEmpty() || params.ProjectSize <= 0) {
        TLogger::GetInstance()->Warn(QStringLiteral("The carried project cannot be unpacked; starting as an editor."));
        return;
    }
    GParams = params;
    SetCarriedProject({params.ProjectPath, params.ProjectContainer, params.ProjectOffset, params.ProjectSize});
    SetTempRootFolder(params.PreviewDir);
    SetIconsRootFolder(params.IconLibPath);
    SetCarriedFiles(params.IconFiles);
    if (instances)
        instances->SetEnable(false);
    // Set last: the flag turns true only once the settings above are in place.
    GIsStandalonePlayer = true;
}

void ResetStandalonePlayer()
{
    // Only a player has replaced the folders and carried files, so an editor's own are left alone.
    // The factory and the run-mode entry stay registered.
    if (GIsStandalonePlayer) {
        SetTempRootFolder(QString());
        SetIconsRootFolder(QString());
        ClearCarriedProject();
        ClearCarriedFiles();
    }
    GIsStandalonePlayer = false;
    GParams = {};
}

void SetPlayerRunModeEntry(TPlayerRunModeEntry entry)
{
    GRunModeEntry = std::move(entry);
}

void EnterPlayerRunMode()
{
    if (!GIsStandalonePlayer)
        return;
    if (!GRunModeEntry) {
        TLogger::GetInstance()->Warn(QStringLiteral("No run mode is available; the player shows its project read-only."));
        return;
    }
    GRunModeEntry(GParams.ProjectPath);
}
