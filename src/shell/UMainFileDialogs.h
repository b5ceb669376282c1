#pragma once
// The open dialog of the main window behind a service, so that tests choose
// the file without showing a window. Save dialogs belong to the project
// manager's own service.
#include <QString>

class QWidget;

class IMainFileDialogs {
public:
    virtual ~IMainFileDialogs() = default;
    // The chosen file, or empty when the user cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& filter) = 0;
};

// The current dialogs: the platform's, unless a test installed others.
IMainFileDialogs& MainFileDialogs();
// Installs dialogs the caller keeps alive; nullptr restores the platform's.
void SetMainFileDialogs(IMainFileDialogs* dialogs);
