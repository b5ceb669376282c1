// The program's entry: the application object and the services through
// which the layers below the widgets ask the user, then the program body.
#include <QApplication>

#include "Karvex/Logger.h"
#include "Libs/QxComs/UDialogAlertService.h"
#include "Libs/QxComs/UDialogFileService.h"
#include "Libs/QxComs/UReportingApplication.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "editor/UImageImportPicker.h"
#include "shell/UProgramBody.h"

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

    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
}
