#include "export/UHtmlExportFlow.h"

#include "export/FormExportHtml.h"
#include "export/UExportDialogRunner.h"
#include "export/UFunctionModules.h"
#include "export/options/UVellDescriptor.h"
#include "export/html/UHtmlExporter.h"
#include "Karvex/Error.h"
#include "Karvex/ShellUtils.h"
#include "PCommon/Consts/UOptionSectionsEditor.h"
#include "PCommon/Consts/UOptionSectionsGeneral.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Language/UMessageFormat.h"
#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UProjectDisplayIntf.h"
#include "PCommon/Pages/UProjectFragment.h"
#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "editor/UVellPageWorker.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

namespace {

THtmlPackageShower& PackageShower()
{
    static THtmlPackageShower shower;
    return shower;
}

void ShowPackage(const QString& path)
{
    if (PackageShower())
        PackageShower()(path);
    else
        ShowInExplorer(path);
}

// The pages to export as one archive of their own, written beside nothing of
// the user's: the exporter reads it like a project file.
QString PackNodes(TProjectManager& manager, const TVellNodeList& nodes, const QString& folder)
{
    const QByteArray bytes = manager.Fragment().ExportNodes(nodes, true);
    const QString path = folder + QStringLiteral("/project.vx");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw EIngoreInfoError(QStringLiteral("The project could not be packed for the export."));
    return path;
}

TVellNodeList NodesToExport(TProjectManager& manager, TVellPageWorker& worker, bool onlySelected)
{
    TVellDocument* document = manager.VellDocument();
    if (!document || !document->MainModule())
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    if (!onlySelected)
        return document->MainModule()->NodeItems();
    worker.SavePageComsData(true);
    TVellNodeList selected;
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

void SetHtmlPackageShower(THtmlPackageShower shower)
{
    PackageShower() = std::move(shower);
}

void THtmlExportFlow::Run(QWidget* parent, IFunctionAdapter& adapter)
{
    TProjectManager* manager = adapter.GetProjectManager();
    TVellPageWorker* worker = adapter.GetPageWorker();
    if (!manager || !worker)
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    TExportHtmlOptions choice;
    {
        TFrm_ExportHtml dialog(parent, manager, worker->ProjectParams().VellPlatform);
        FunctionModules().AddModalForm(&dialog);
        if (RunExportDialog(dialog) != QDialog::Accepted)
            return;
        choice = dialog.GetExportHtmlOptions();
    }

    QTemporaryDir work;
    if (!work.isValid())
        throw EIngoreInfoError(QStringLiteral("No temporary folder could be made for the export."));
    const QString source =
        PackNodes(*manager, NodesToExport(*manager, *worker, choice.IsOnlyExportSelected), work.path());

    THtmlExportOptions options;
    options.ConfigJson = choice.RunCfg.ToJSONString();
    if (QFileInfo::exists(choice.RunCfg.BrowserIcon))
        options.BrowserIcon = choice.RunCfg.BrowserIcon;
    options.IsCompressZip = choice.IsCompressZip;

    THtmlExporter exporter;
    QString error;
    if (!exporter.Export(source, manager->Name(), choice.TargetFloder, options, {}, &error))
        throw EIngoreInfoError(error.isEmpty() ? MessageText(TVellMessageID::msgExportFail) : error);
    if (exporter.WasCancelled())
        return;
    if (choice.IsOpenFloder)
        ShowPackage(exporter.OutputPath());
    else
        TAlert::Ok(MessageText(TVellMessageID::msgExportAppSuccess));
}
