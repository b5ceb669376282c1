/*
 * Shows Qt's own file pickers over the program's window and returns the chosen paths, which are
 * empty when the user cancels.
 */
#include "ui/controls/UDialogFileService.h"

#include "ui/controls/UFormUtils.h"

#include <QFileDialog>

namespace {

QWidget* DialogParent()
{
    QWidget* active = GetActiveOrMainForm();
    return active ? active : MainForm();
}

} // namespace

QString TDialogFileService::GetOpenFileName(const QString& filter)
{
    return QFileDialog::getOpenFileName(DialogParent(), QString(), QString(), filter);
}

QStringList TDialogFileService::GetOpenFileNames(const QString& filter)
{
    return QFileDialog::getOpenFileNames(DialogParent(), QString(), QString(), filter);
}

QString TDialogFileService::GetSaveFileName(const QString& proposedName, const QString& filter)
{
    // An existing file is accepted here without a question, so a caller that wants one must ask it
    // itself.
    return QFileDialog::getSaveFileName(DialogParent(), QString(), proposedName, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
