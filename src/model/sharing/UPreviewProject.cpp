/*
 * Passes each question on to the project manager when asked and keeps no copy.
 */
#include "model/sharing/UPreviewProject.h"

#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"

QString TPreviewProjectOfManager::ProjectFile() const
{
    return FManager.FileName();
}

QString TPreviewProjectOfManager::ProjectID() const
{
    return FManager.ID();
}

QString TPreviewProjectOfManager::ProjectName() const
{
    return FManager.Name();
}

bool TPreviewProjectOfManager::IsTeamProject() const
{
    return FManager.IsTeamProject();
}

bool TPreviewProjectOfManager::SaveIfNeeded()
{
    const TVellAbstractDocument* document = FManager.Document();
    // A true CanSaveAs refuses even an unmodified document; past it, a missing or unmodified
    // document counts as success without a save.
    if (FManager.CanSaveAs())
        return false;
    return !document || !document->IsModified() || FManager.Save();
}
