/*
 * Opens templates and examples chosen in a dialog, uploads the open project to the template
 * catalogue and asks for the catalogue again after a login change. An upload runs in steps: the
 * options are asked for, the package is built while a cover lies over the window, and the zip goes
 * to the template manager, whose answer ends in UploadAnswered. Running requests are tied to
 * notifiers, a lasting one for uploads and a replaceable one for refreshes.
 */
#include "app/UMainTemplateCommands.h"

#include "app/UMainDocumentHost.h"
#include "app/UMainDialogHost.h"
#include "app/UPageTemplateAddition.h"
#include "app/UTemplatePageSnapshots.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UTemplatePackage.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/templates/UTemplateManager.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UToast.h"
#include "ui/templates/FormNewTemplatePage.h"
#include "ui/templates/FormProjectExamples.h"
#include "ui/templates/FormTemplateUpload.h"
#include "base/core/Error.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/web/UVellLoggers.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

// The uploads outlive the command that starts them; they end with the program.
Rtl::TFreeNotifier& UploadCalls()
{
    static Rtl::TFreeNotifier calls;
    return calls;
}

// The refresh's requests end with the window, or when the next refresh
// replaces them.
class TCatalogueRefresh : public QObject {
public:
    explicit TCatalogueRefresh(QObject* window) : QObject(window) { setObjectName(QStringLiteral("TemplateRefresh")); }
    std::unique_ptr<Rtl::TFreeNotifier> Calls;
};

} // namespace

void TMainTemplateCommands::LoginStateChanged()
{
    // The class declares no Q_OBJECT, so findChild cannot search for its type: it is found as a
    // plain QObject by its name and then cast. The first call finds nothing and makes it as a
    // child of the window.
    auto* refresh = dynamic_cast<TCatalogueRefresh*>(FWindow.findChild<QObject*>(QStringLiteral("TemplateRefresh")));
    if (!refresh)
        refresh = new TCatalogueRefresh(&FWindow);
    // Must come before the three requests: they are tied to this notifier, and replacing it after
    // them would drop them too.
    refresh->Calls = std::make_unique<Rtl::TFreeNotifier>();
    TTemplateManager& catalogue = *GetTemplateManager();
    catalogue.GetTemplateCategory(refresh->Calls.get());
    catalogue.GetTemplateListFromServer(refresh->Calls.get(), {});
    catalogue.GetSampleListFromServer(refresh->Calls.get(), {});
}

void TMainTemplateCommands::ShowExamples()
{
    QString file;
    {
        // The inner block ends the dialog before the project is opened, so the path is copied out
        // first.
        TFrm_ProjectExamples dialog(*GetTemplateManager(), &FWindow);
        if (FDialogs.RunDialog(dialog) != TFrm_ProjectExamples::mrOpen)
            return;
        file = dialog.FilePath();
    }
    if (!file.isEmpty())
        FDocument.OpenTemplateAsNewProject(file);
}

bool TMainTemplateCommands::NewPageFromTemplate()
{
    TProjectManager* manager = FDocument.ProjectManager();
    TVellDocument* document = manager ? manager->VellDocument() : nullptr;
    if (!document || !manager->Display())
        return false;
    const TVellProjectParams& params = document->ProjectParam().Params;
    QString file;
    {
        TFrm_NewTemplatePage dialog(*GetTemplateManager(), params.VellPlatform, params.FDefaultPageSize.width(), &FWindow);
        if (FDialogs.RunDialog(dialog) != mrOk)
            return false;
        file = dialog.FilePath();
    }
    // An empty path gives false without starting the addition.
    return !file.isEmpty() && TPageTemplateAddition::Run(*manager, file);
}

void TMainTemplateCommands::UploadProject(TVellTemplateType type)
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument())
        return;
    // Every failure is shown here; the unforeseen ones are reported too.
    try {
        // Exceptions from the dialog, the packing and the start of the upload end in the handlers
        // below. A refusal by the service comes as a code in UploadAnswered instead.
        TTemplateUploadOptions options;
        if (AskUploadOptions(*manager, type, options))
            SendPackage(*manager, options);
    } catch (const EIngoreInfoError& error) {
        // Shown to the user but, unlike the two kinds below, not submitted to the logger.
        TAlert::Ok(error.Message());
    } catch (const EKarvexError& error) {
        TVellLogger::Submit(QStringLiteral("UploadTemplate"));
        TAlert::Ok(error.Message());
    } catch (const std::exception&) {
        TVellLogger::Submit(QStringLiteral("UploadTemplate"));
        TAlert::Ok(MessageText(TVellMessageID::msgExportAppError));
    }
}

bool TMainTemplateCommands::AskUploadOptions(TProjectManager& manager, TVellTemplateType type,
                                             TTemplateUploadOptions& options)
{
    // The saved project is required before the dialog opens, so nobody fills in options for a
    // project that cannot be packed.
    TTemplatePackage package(manager);
    package.RequireSavedProject();
    TFrm_TemplateUpload dialog(*GetTemplateManager(), &FWindow);
    dialog.SetTemplateType(type);
    if (FDialogs.RunDialog(dialog) != mrOk)
        return false;
    // Written only after mrOk; a cancelled dialog leaves the caller's options as they were.
    options = dialog.Options();
    package.CompleteOptions(options, int(type));
    return true;
}

// The window stays covered until the service has answered: the package is
// made from the pages on the canvas, and the user waits for the answer.
void TMainTemplateCommands::SendPackage(TProjectManager& manager, const TTemplateUploadOptions& options)
{
    // The window owns the cover and may free it before the answer comes. The guarded pointer is
    // then null, and deleting null does nothing.
    QPointer<TFullScreenAlertWindow> veil = new TFullScreenAlertWindow(&FWindow);
    veil->SetPrompt(MessageText(TVellMessageID::msgExporting), QString());
    veil->show();
    veil->raise();
    // Gives the cover a turn to be painted before Build starts working on this thread.
    QCoreApplication::processEvents();
    try {
        QString zip;
        {
            // The package's function refers to the snapshots, so they are declared first and
            // destroyed last. Both are gone before the upload starts; only the zip's path is kept.
            TTemplatePageSnapshots snapshots(manager.Display());
            TTemplatePackage package(manager, [&snapshots](TVellPage& page) { return snapshots.Take(page); });
            zip = package.Build();
        }
        GetTemplateManager()->Upload(&UploadCalls(), zip, options,
                                     [veil](const QString& zipPath, const QString& url, bool pending,
                                            const TCallbackInfo& info) {
                                         // The cover goes first, so that the messages of
                                         // UploadAnswered do not appear with it still up.
                                         delete veil.data();
                                         UploadAnswered(zipPath, url, pending, info);
                                     });
    } catch (...) {
        // If the callback has already removed the cover, the guard is null here and nothing is
        // deleted twice.
        delete veil.data();
        throw;
    }
}

// Static, as the answer may come after the command has returned: the callback captures only the
// cover's guard and needs no command object.
void TMainTemplateCommands::UploadAnswered(const QString& zipPath, const QString& url, bool pending,
                                           const TCallbackInfo& info)
{
    // The zip is removed before the code is looked at, so a failed upload leaves none behind
    // either.
    QFile::remove(zipPath);
    if (info.Code != 0) {
        TAlert::Ok(info.ServerInfo);
        return;
    }
    if (!url.isEmpty())
        Rtl::UrlOpener().OpenUrl(url);
    // With an address and pending, the page opens and the hint is shown; with an address alone,
    // only the page opens; with neither, the toast reports the end.
    if (pending)
        TAlert::Ok(MessageText(TVellMessageID::msgTemplateUploadDoneHint));
    else if (url.isEmpty())
        TToast::ShowToast(MessageText(TVellMessageID::msgCloudUploadFinish));
}
