#include "app/UMainTemplateCommands.h"

#include "app/FormMain.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UTemplatePackage.h"
#include "model/document/UVellDocument.h"
#include "model/templates/UTemplateManager.h"
#include "ui/controls/UToast.h"
#include "ui/templates/FormNewTemplatePage.h"
#include "ui/templates/FormProjectExamples.h"
#include "ui/templates/FormTemplateUpload.h"
#include "base/core/Error.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QFile>

namespace {

// The uploads outlive the command that starts them; they end with the program.
Rtl::TFreeNotifier& UploadCalls()
{
    static Rtl::TFreeNotifier calls;
    return calls;
}

} // namespace

void TMainTemplateCommands::ShowExamples()
{
    QString file;
    {
        TFrm_ProjectExamples dialog(*GetTemplateManager(), &FMain);
        if (FMain.RunDialog(dialog) != TFrm_ProjectExamples::mrOpen)
            return;
        file = dialog.FilePath();
    }
    if (!file.isEmpty())
        FMain.OpenTemplateAsNewProject(file);
}

void TMainTemplateCommands::NewPageFromTemplate()
{
    TProjectManager* manager = FMain.ProjectManager();
    TVellDocument* document = manager ? manager->VellDocument() : nullptr;
    if (!document || !manager->Display())
        return;
    const TVellProjectParams& params = document->ProjectParam().Params;
    QString file;
    {
        TFrm_NewTemplatePage dialog(*GetTemplateManager(), params.VellPlatform, params.FDefaultPageSize.width(), &FMain);
        if (FMain.RunDialog(dialog) != mrOk)
            return;
        file = dialog.FilePath();
    }
    if (!file.isEmpty())
        manager->Display()->ExecuteAction(TProjectAction::paImportTemplate, file);
}

void TMainTemplateCommands::UploadProject(TVellTemplateType type)
{
    TProjectManager* manager = FMain.ProjectManager();
    if (!manager || !manager->VellDocument())
        return;
    TTemplatePackage package(*manager);
    TTemplateUploadOptions options;
    try {
        package.RequireSavedProject();
        TFrm_TemplateUpload dialog(*GetTemplateManager(), &FMain);
        dialog.SetTemplateType(type);
        if (FMain.RunDialog(dialog) != mrOk)
            return;
        options = dialog.Options();
        package.CompleteOptions(options, int(type));
        const QString zip = package.Build();
        GetTemplateManager()->Upload(&UploadCalls(), zip, options, [](const QString& zipPath, const QString&, const TCallbackInfo& info) {
            QFile::remove(zipPath);
            if (info.Code == 0)
                TToast::ShowToast(MessageText(TVellMessageID::msgTemplateUploadDoneHint));
            else
                TAlert::Ok(info.ServerInfo);
        });
    } catch (const EKarvexError& error) {
        TAlert::Ok(error.Message());
    }
}
