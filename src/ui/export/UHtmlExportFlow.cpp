/*
 * Runs the HTML export from the dialog to the closing message. Run takes the project manager and
 * page worker from the adapter and asks for the choices. NodesToExport then lists the pages, and
 * PackNodes writes them as an archive into a temporary folder, where the exporter reads it.
 * Failures found here are thrown as EIngoreInfoError for the caller's error policy; leaving the
 * dialog or cancelling the export just returns.
 */
#include "ui/export/UHtmlExportFlow.h"

#include "ui/export/FormExportHtml.h"
#include "ui/export/UFunctionModules.h"
#include "ui/htmloptions/UVellDescriptor.h"
#include "model/htmlexport/UHtmlExporter.h"
#include "base/core/Error.h"
#include "base/core/ShellUtils.h"
#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The pages to export as one archive of their own, written beside nothing of
// the user's: the exporter reads it like a project file.
// A page that cannot be read is left out and named in leftOut: the rest of
// the project is still exported.
QString PackNodes(TProjectManager& manager, const TVellNodeList& nodes, const QString& folder, QStringList& leftOut)
{
    const QByteArray bytes = manager.Fragment().ExportReadableNodes(nodes, leftOut);
    const QString path = folder + QStringLiteral("/project.vx");
    QFile file(path);
    // A short write and a failed flush both count as failure: write may only have filled QFile's
    // buffer, and the exporter opens the file by its path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw EIngoreInfoError(QStringLiteral("The project could not be packed for the export."));
    return path;
}

TVellNodeList NodesToExport(TProjectManager& manager, TVellPageWorker& worker, bool onlySelected)
{
    TVellDocument* document = manager.VellDocument();
    if (!document || !document->MainModule())
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    // The package carries the pages as the editor would show them.
    document->CheckUnreadPages();
    if (!onlySelected)
        return document->MainModule()->NodeItems();
    worker.Session().SavePageComsData(true);
    TVellNodeList selected;
    // With a display, its refreshed selection decides; the page on the canvas stands in only when
    // there is no display. A display with nothing selected therefore ends in the error below.
    if (IProjectDisplay* display = manager.Display()) {
        display->RefreshSelectedPages();
        selected = display->GetSelectedPages();
    } else if (worker.CurrentPage()) {
        selected << worker.CurrentPage();
    }
    if (selected.isEmpty())
        throw EIngoreInfoError(MessageText(TVellMessageID::msgExportFail));
    return selected;
}

} // namespace

void THtmlExportFlow::Run(QWidget* parent, IFunctionAdapter& adapter)
{
    TProjectManager* manager = adapter.GetProjectManager();
    TVellPageWorker* worker = adapter.GetPageWorker();
    if (!manager || !worker)
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    TExportHtmlOptions choice;
    {
        // The inner block destroys the dialog before packing starts; only the copied choice
        // outlives it.
        TFrm_ExportHtml dialog(parent, manager, worker->ProjectParams().VellPlatform);
        FunctionModules().AddModalForm(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        choice = dialog.GetExportHtmlOptions();
    }

    // Must outlive the Export call: its destructor deletes the folder with the packed project on
    // every way out, exceptions included.
    QTemporaryDir work;
    if (!work.isValid())
        throw EIngoreInfoError(QStringLiteral("No temporary folder could be made for the export."));
    QStringList leftOut;
    // NodesToExport runs before PackNodes is entered, so with no project or no selection no
    // archive is written.
    const QString source =
        PackNodes(*manager, NodesToExport(*manager, *worker, choice.IsOnlyExportSelected), work.path(), leftOut);

    THtmlExportOptions options;
    options.ConfigJson = choice.RunCfg.ToJSONString();
    if (QFileInfo::exists(choice.RunCfg.BrowserIcon))
        options.BrowserIcon = choice.RunCfg.BrowserIcon;
    options.IsCompressZip = choice.IsCompressZip;

    THtmlExporter exporter;
    QString error;
    if (!exporter.Export(source, manager->Name(), choice.TargetFloder, options, {}, &error))
        throw EIngoreInfoError(error.isEmpty() ? MessageText(TVellMessageID::msgExportFail) : error);
    // A cancelled run ends here, with no notice of left-out pages, no success message and no
    // folder opened.
    if (exporter.WasCancelled())
        return;
    // Shown before the closing step, so a partial export still ends like a full one. Two unread
    // pages give the count 2 and both entries joined by a comma.
    if (!leftOut.isEmpty())
        TAlert::Ok(MessageFormat(TVellMessageID::msgExportLeftOutUnreadPages,
                                 {QString::number(leftOut.size()), leftOut.join(QStringLiteral(", "))}));
    if (choice.IsOpenFloder)
        ShowInExplorer(exporter.OutputPath());
    else
        TAlert::Ok(MessageText(TVellMessageID::msgExportAppSuccess));
}
