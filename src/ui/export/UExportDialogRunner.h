#pragma once
// Every dialog of the exports and of printing is shown modally through this
// one call, so that tests can answer a dialog without blocking.
#include <functional>

class QDialog;

using TExportDialogRunner = std::function<int(QDialog&)>;

// The runner's answer, else the dialog's own exec().
int RunExportDialog(QDialog& dialog);
// An empty runner goes back to exec().
void SetExportDialogRunner(TExportDialogRunner runner);
