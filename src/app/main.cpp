// The program's entry: the application object and the services through
// which the layers below the widgets ask the user, then the program body.
#include <QApplication>
#include <QThreadPool>

#include "base/core/Logger.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogFileService.h"
#include "ui/controls/UReportingApplication.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UClosedDocuments.h"
#include "ui/editor/UImageImportPicker.h"
#include "app/UProgramBody.h"

int main(int argc, char** argv)
{
    TReportingApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    TDialogAlertService alerts;
    SetAlertService(&alerts);
    TDialogFileService fileDialogs;
    SetFileDialogService(&fileDialogs);
    TImageImportPicker imagePicker;

    const int result = TProgramBody(QCoreApplication::arguments()).Run();

    // Work handed to the pool (listing backups, measuring their folder) may
    // still read the options and write to the log: it ends before they go.
    QThreadPool::globalInstance()->waitForDone();
    // The last project closed has no event loop left to free it.
    TClosedDocuments::Instance().FreeAll();
    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
}
