// Running a command on the page on the canvas: a failure is told to the
// user and logged, and the caption follows the page's modified state.
#include "app/FormMain.h"

#include "base/core/Logger.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UCustomCursor.h"
#include "ui/editor/UVellPageWorker.h"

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
