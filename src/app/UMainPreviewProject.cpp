/*
 * Brings the project to its saved state before a preview: asks the user, triggers the save action,
 * then judges the outcome by the project itself.
 */
#include "app/UMainPreviewProject.h"

#include "app/UMainCommandHost.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"

#include <QAction>

TMainPreviewProject::TMainPreviewProject(TProjectManager& manager, IMainCommandHost& commands)
    : TPreviewProjectOfManager(manager), FManager(manager), FCommands(commands)
{
}

bool TMainPreviewProject::HasUnsavedChanges() const
{
    const TVellAbstractDocument* document = FManager.Document();
    // Without a file name the project counts as unsaved even when nothing was modified.
    return FManager.FileName().isEmpty() || (document && document->IsModified());
}

bool TMainPreviewProject::SaveIfNeeded()
{
    if (!HasUnsavedChanges())
        return true;
    const QString question = MessageText(TVellMessageID::msgMainPreviewBeforeSaveProject) + QLatin1Char('\n')
                             + MessageText(TVellMessageID::msgMainSaveProjectQuery);
    if (TAlert::YesNo(question) != mrYes)
        return false;
    FCommands.Action(QStringLiteral("Act_ProjectSave"))->trigger();
    // Triggering returns no result, so the state is asked again: a project still modified or
    // unnamed gives false.
    return !HasUnsavedChanges();
}
