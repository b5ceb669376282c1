/*
 * Starts the HTML export, the picture export and printing on behalf of the user interface. The
 * registered adapter supplies the page worker and project manager that they work on. Both exports
 * run inside RunGuarded, which turns exceptions into messages. The picture export saves the open
 * page, asks the user through a dialog, freezes the canvas and then hands over to a TExportPicture
 * that deletes itself. Printing collects its contents first and leaves the rest to TVellPrinter
 * and its form.
 */
#include "ui/export/UFunctionModules.h"

#include "ui/export/FormExportImage.h"
#include "ui/export/UExportUtils.h"

#include "base/core/Error.h"
#include "base/web/UVellLoggers.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include <QWidget>

TFunctionAdapter::TFunctionAdapter(TProjectManager* projectManager, TVellPageWorker* pageWorker)
    : FProjectManager(projectManager), FPageWorker(pageWorker)
{
    // Only the project manager is required. The page worker may be null, which is why the picture
    // export and Print test for it before use.
    if (!projectManager)
        throw EAssertionFailed(QStringLiteral("TFunctionAdapter needs a project manager."));
}

TFunctionModules& FunctionModules()
{
    static TFunctionModules modules;
    return modules;
}

void TFunctionModules::RegisterAdapter(std::shared_ptr<IFunctionAdapter> adapter)
{
    FFuncAdapter = std::move(adapter);
}

void TFunctionModules::RemoveAdapter()
{
    FFuncAdapter.reset();
}

void TFunctionModules::AddModalForm(QWidget* form)
{
    if (!form)
        return;
    for (const QPointer<QWidget>& listed : FModalFormList)
        if (listed == form)
            return;
    // The guarded pointer turns null when the form is destroyed, so forms on the stack need not be
    // taken off the list.
    FModalFormList << QPointer<QWidget>(form);
}

void TFunctionModules::CloseModalForms()
{
    // Works on a copy with the list already emptied, because close() can run code that adds forms.
    // Closing one form may also destroy another, so each pointer is tested just before use.
    const QList<QPointer<QWidget>> forms = FModalFormList;
    FModalFormList.clear();
    for (const QPointer<QWidget>& form : forms)
        if (form)
            form->close();
}

void TFunctionModules::RunGuarded(const QString& tag, TVellMessageID generalText, const std::function<void()>& work)
{
    // EIngoreInfoError is shown but not logged. EKarvexError is logged and shown with its own
    // text. For other standard exceptions the log gets what() and the user sees only generalText.
    try {
        work();
    } catch (const EIngoreInfoError& error) {
        TAlert::Ok(error.Message());
    } catch (const EKarvexError& error) {
        TVellLogger::Submit(tag, error.Message());
        TAlert::Ok(error.Message());
    } catch (const std::exception& error) {
        TVellLogger::Submit(tag, QString::fromUtf8(error.what()));
        TAlert::Ok(MessageText(generalText));
    }
}

void TFunctionModules::ExportHtml(QWidget* parent)
{
    RunGuarded(QStringLiteral("ExportHtml"), TVellMessageID::msgExportAppError, [&] {
        if (!FFuncAdapter)
            throw EAssertionFailed(QStringLiteral("No function adapter."));
        if (!FHtmlExporter)
            throw EIngoreInfoError(QStringLiteral("This function is not available in this version."));
        FHtmlExporter(parent, *FFuncAdapter);
    });
}

// Failures of the picture export get the same policy as the other exports
// instead of reaching the window's caller.
void TFunctionModules::ExportPictures(QWidget* parent)
{
    RunGuarded(QStringLiteral("ExportPictures"), TVellMessageID::msgExportPictureError,
               [&] { RunPictureExport(parent); });
}

void TFunctionModules::RunPictureExport(QWidget* parent)
{
    if (!FFuncAdapter)
        throw EAssertionFailed(QStringLiteral("No function adapter."));
    TVellPageWorker* worker = FFuncAdapter->GetPageWorker();
    TProjectManager* manager = FFuncAdapter->GetProjectManager();
    TVellAbstractDocument* document = manager ? manager->Document() : nullptr;
    // No worker or no open project means there is nothing to export, so this ends without a
    // message; a missing adapter counts as an error instead.
    if (!worker || !document)
        return;
    worker->Session().SavePageComsData(true);
    IProjectDisplay* display = manager->Display();
    TVellNodeList selected;
    if (display) {
        // The selection is refreshed before it is read. Without a display, the page on the canvas
        // stands in for the selection.
        display->RefreshSelectedPages();
        selected = display->GetSelectedPages();
    } else if (worker->CurrentPage()) {
        selected << worker->CurrentPage();
    }

    TExportPictureSetting setting;
    TVellNodeList nodes;
    {
        // The inner block destroys the dialog before the export starts, so the setting and the
        // nodes are copied out of it. Leaving the dialog any other way than by accepting it stores
        // nothing in the options.
        TFrm_ExportImage dialog(parent, worker, worker->ProjectParams().VellPlatform, selected,
                                document->MainModule());
        AddModalForm(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        setting = dialog.Setting();
        nodes = dialog.ExportNodes();
        setting.SaveToHistory();
    }
    // The canvas stays still while other pages are painted; whatever
    // happens, the flag does not outlive the export.
    document->CheckUnreadPages();
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    struct TUnfreeze {
        // The destructor covers the endings that call neither callback, such as a cancel. After a
        // success or failure it merely sets false a second time.
        ~TUnfreeze() { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }
    } unfreeze;

    // The exporter lives until its run ends, whatever the end.
    auto* exporter = new TExportPicture(worker, &nodes);
    // Requires the exporter to be made with new. Its callbacks may use the raw pointer because
    // they run inside Start, before it deletes itself.
    exporter->AutoRelease = true;
    exporter->SetCacheManager(FCache);
    exporter->Setting = setting;
    exporter->ShowPrompt = true;
    // The folder opening on the desktop tells the user the export is done;
    // where it could not be opened, the message does.
    exporter->SuccessProc = [exporter] {
        // This runs within Start, before unfreeze is destroyed, so the flag is cleared here to
        // lift the freeze ahead of the messages. FailProc does the same.
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
        if (!exporter->LeftOut().isEmpty())
            TAlert::Ok(MessageFormat(TVellMessageID::msgExportLeftOutUnreadPages,
                                     {QString::number(exporter->LeftOut().size()),
                                      exporter->LeftOut().join(QStringLiteral(", "))}));
        // FolderShown() is also false when opening the folder was not asked for, so that case gets
        // the message too.
        if (!exporter->FolderShown())
            TAlert::Ok(MessageText(TVellMessageID::msgExportPictureDone));
    };
    exporter->FailProc = [](const QString& text) {
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
        if (!text.isEmpty())
            TAlert::Ok(MessageFormat(TVellMessageID::msgExportPictureErrorByFileOccupied, {text}));
        else
            TAlert::Ok(MessageText(TVellMessageID::msgExportPictureError));
    };
    // The exporter is gone when this returns; everything it needs has to be set above, and nothing
    // may use the pointer below.
    exporter->Start();
}

void TFunctionModules::Print(QWidget* parent, TPrintType printType)
{
    if (!FFuncAdapter || !FFuncAdapter->GetPageWorker())
        return;
    TVellPageWorker* worker = FFuncAdapter->GetPageWorker();
    TProjectManager* manager = FFuncAdapter->GetProjectManager();
    TVellNodeList contents;
    IProjectDisplay* display = manager ? manager->Display() : nullptr;
    // The page open in the display comes first, then the one on the canvas. The result serves both
    // as the content of a current-page print and as the page to return to.
    TVellPage* open = display ? display->GetCurrentOpenPage() : nullptr;
    if (!open)
        open = worker->CurrentPage();
    if (printType == TPrintType::PtCurrentPage) {
        contents << open;
    } else if (manager && manager->Document()) {
        contents << manager->Document()->MainModule();
    }
    // With no page open, a current-page print has put a null entry in the list. Removing it leaves
    // the list empty, and no print form is shown.
    contents.removeAll(nullptr);
    if (contents.isEmpty())
        return;
    // Saved only once there is something to print, and before the printer is set up to read the
    // pages.
    worker->Session().SavePageComsData(true);
    TVellPrinter printer(worker);
    printer.SetCacheManager(FCache);
    printer.Contents = contents;
    printer.PrintOption().PrintType = printType;
    printer.OutputFileName = FPrintFileName;
    printer.ShowPrintForm(parent);
    // Pages without a picture are put on the canvas to be painted: the page
    // the user had open comes back.
    if (display && open && worker->CurrentPage() != open)
        display->OpenPage(open);
}
