/*
 * Runs an HTML export from folder choice to final message. Run needs an open project and a page
 * worker, asks for the target folder, packs the project into a temporary archive and hands that to
 * the exporter with options taken from the application and project settings. Failures are raised
 * as exceptions, while a cancelled dialog or export just returns. The folder comes from the flow's
 * own chooser, else from the process-wide replacement, else from the system dialog.
 */
#include "export/UHtmlExportFlow.h"

#include "export/UFunctionModules.h"
#include "export/UVellDescriptor.h"
#include "export/html/UHtmlExporter.h"
#include "Karvex/Error.h"
#include "PCommon/Consts/UOptionSectionsEditor.h"
#include "PCommon/Consts/UOptionSectionsGeneral.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Pages/UProjectFragment.h"
#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "editor/UVellPageWorker.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

namespace {

THtmlExportFlow::TChooseFolder& FolderChooser()
{
    // A function-local static is made on first use, so a chooser can be set from other static
    // initialisers without depending on their order.
    static THtmlExportFlow::TChooseFolder chooser;
    return chooser;
}

QString AskFolder(QWidget* parent)
{
    // Looked up at each call, so a replacement set after a flow was constructed still takes effect
    // for it.
    if (FolderChooser())
        return FolderChooser()(parent);
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Export HTML"));
}

// The whole project as one archive of its own, written beside nothing of the
// user's: the exporter reads it like a project file.
QString PackProject(TProjectManager& manager, const QString& folder)
{
    TVellDocument* document = manager.VellDocument();
    if (!document || !document->MainModule())
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    const QByteArray bytes = manager.Fragment().ExportNodes(document->MainModule()->NodeItems(), true);
    const QString path = folder + QStringLiteral("/project.vx");
    QFile file(path);
    // QFile buffers its writes, so a full byte count alone does not prove the data reached the
    // disk; the flush brings out a late failure such as a full disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw EIngoreInfoError(QStringLiteral("The project could not be packed for the export."));
    return path;
}

} // namespace

void SetHtmlExportFolderChooser(THtmlExportFlow::TChooseFolder chooser)
{
    FolderChooser() = std::move(chooser);
}

THtmlExportFlow::THtmlExportFlow(TChooseFolder chooseFolder, TDone done)
    : FChooseFolder(chooseFolder ? std::move(chooseFolder) : TChooseFolder(&AskFolder)), FDone(std::move(done))
{
}

void THtmlExportFlow::Run(QWidget* parent, IFunctionAdapter& adapter)
{
    TProjectManager* manager = adapter.GetProjectManager();
    TVellPageWorker* worker = adapter.GetPageWorker();
    if (!manager || !worker)
        throw EIngoreInfoError(QStringLiteral("No project is open."));
    const QString folder = FChooseFolder(parent);
    if (folder.isEmpty())
        return;

    // Deletes its folder when it goes out of scope, so it must outlive the Export call that reads
    // the packed project from it.
    QTemporaryDir work;
    if (!work.isValid())
        throw EIngoreInfoError(QStringLiteral("No temporary folder could be made for the export."));
    const QString source = PackProject(*manager, work.path());

    THtmlOptions config;
    config.Init(AppOption()->Preview()->PreviewShellOS, worker->ProjectParams().VellPlatform);
    THtmlExportOptions options;
    options.ConfigJson = config.ToJSONString();
    options.IsCompressZip = AppOption()->ExportData()->IsHtmlCompressZip;

    THtmlExporter exporter;
    QString error;
    if (!exporter.Export(source, manager->Name(), folder, options, {}, &error))
        throw EIngoreInfoError(error.isEmpty() ? QStringLiteral("The HTML package could not be written.") : error);
    // Tested after the error check, so a cancelled export that reports no failure ends without the
    // callback or the completion message.
    if (exporter.WasCancelled())
        return;
    if (FDone)
        FDone(exporter.OutputPath());
    else
        TAlert::Ok(QStringLiteral("Export completed.\n%1").arg(exporter.OutputPath()));
}
