/*
 * Keeps the runner in a function-local static, built on first use, which SetExportDialogRunner
 * replaces and RunExportDialog consults.
 */
#include "ui/export/UExportDialogRunner.h"

#include <QDialog>

namespace {
TExportDialogRunner& Runner()
{
    static TExportDialogRunner runner;
    return runner;
}
} // namespace

int RunExportDialog(QDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.exec();
}

void SetExportDialogRunner(TExportDialogRunner runner)
{
    Runner() = std::move(runner);
}
