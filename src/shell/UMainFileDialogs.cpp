/*
 * Supplies the main window's open dialog from an installed replacement, or from Qt's own when none
 * is set.
 */
#include "shell/UMainFileDialogs.h"

#include <QFileDialog>

namespace {

class TPlatformFileDialogs : public IMainFileDialogs {
public:
    QString GetOpenFileName(QWidget* parent, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    }
};

// Not owned: it must be reset before the installed object dies.
IMainFileDialogs* GInstalled = nullptr;

} // namespace

IMainFileDialogs& MainFileDialogs()
{
    static TPlatformFileDialogs platform;
    return GInstalled ? *GInstalled : platform;
}

void SetMainFileDialogs(IMainFileDialogs* dialogs)
{
    GInstalled = dialogs;
}
