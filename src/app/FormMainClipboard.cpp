// Running a command on the page on the canvas: a failure is told to the
// user and logged, and the caption follows the page's modified state.
#include "shell/FormMain.h"

#include "Karvex/Logger.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Language/UMessageID.h"
#include "components/UVellRootGroup.h"
#include "editor/UCustomCursor.h"
#include "editor/UVellPageWorker.h"

#include <QAction>

void TFrm_Main::RunCanvasCommand(const std::function<void(TVellPageWorker&)>& command)
{
    TVellPageWorker* worker = PageWorker();
    if (!worker || !worker->CurrentPage())
        return;
    try {
        command(*worker);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Canvas command failed: %1").arg(QString::fromUtf8(e.what())));
        Alert(QString::fromUtf8(e.what()));
    }
    UpdateCaption();
}
