#include "app/UErrorFeedbackManager.h"

#include "base/core/Logger.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UReportingApplication.h"
#include "app/FormErrorFeedback.h"
#include "app/UMainDialogHost.h"

#include <QApplication>

namespace {

bool GShowing = false;

// The window that runs dialogs for its helpers runs the report too, so that
// tests answer it like any other; any window will do, the main one first.
IMainDialogHost* ReportOwnerWindow()
{
    if (auto* window = dynamic_cast<IMainDialogHost*>(MainForm()))
        return window;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<IMainDialogHost*>(widget))
            return window;
    return nullptr;
}

} // namespace

void TVellErrorFeedBackManager::Install()
{
    TReportingApplication::SetUnhandledErrorHandler([](const QString& message) { Show(message); });
}

void TVellErrorFeedBackManager::Uninstall()
{
    TReportingApplication::SetUnhandledErrorHandler(nullptr);
}

void TVellErrorFeedBackManager::Show(const QString& errorStr)
{
    TLogger::GetInstance()->Error(QStringLiteral("Unhandled error: %1").arg(errorStr));
    if (GShowing)
        return;
    GShowing = true;
    struct TShowingScope {
        ~TShowingScope() { GShowing = false; }
    } scope;
    TFrm_ErrorFeedback dialog;
    dialog.SetErrorStr(errorStr);
    if (IMainDialogHost* window = ReportOwnerWindow())
        window->RunDialog(dialog);
    else
        dialog.exec();
}
