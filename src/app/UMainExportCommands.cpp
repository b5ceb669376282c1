/*
 * Ties the window's export and print actions to the shared object FunctionModules() returns. The
 * actions hand it only the window and, for printing, the scope; the project and canvas reach it
 * separately through AttachProject, which registers or removes an adapter as they come and go.
 */
#include "app/UMainExportCommands.h"

#include "ui/export/UFunctionModules.h"
#include "ui/export/UHtmlExportFlow.h"

#include <QAction>
#include <QWidget>

TMainExportCommands::TMainExportCommands(QWidget& window, const TFindAction& action) : FWindow(window)
{
    // A name the lookup does not find is skipped, so that command simply stays unbound.
    const auto bind = [&](const char* name, std::function<void()> run) {
        if (QAction* a = action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    };
    bind("Act_ExportImages", [this] { FunctionModules().ExportPictures(&FWindow); });
    // The exporter captures nothing of this object, so it does not depend on this object's
    // lifetime.
    FunctionModules().SetHtmlExporter([](QWidget* parent, IFunctionAdapter& adapter) {
        THtmlExportFlow().Run(parent, adapter);
    });
    bind("Act_ExportHtml", [this] { FunctionModules().ExportHtml(&FWindow); });
    bind("Act_PrintAllPages", [this] { FunctionModules().Print(&FWindow, TPrintType::PtProject); });
    bind("Act_PrintCurrentPage", [this] { FunctionModules().Print(&FWindow, TPrintType::PtCurrentPage); });
}

TMainExportCommands::~TMainExportCommands()
{
    FunctionModules().CloseModalForms();
    FunctionModules().RemoveAdapter();
}

void TMainExportCommands::AttachProject(TProjectManager* projectManager, TVellPageWorker* pageWorker)
{
    // One null of the two is enough to remove the adapter.
    if (!projectManager || !pageWorker) {
        FunctionModules().RemoveAdapter();
        return;
    }
    FunctionModules().RegisterAdapter(std::make_shared<TFunctionAdapter>(projectManager, pageWorker));
}
