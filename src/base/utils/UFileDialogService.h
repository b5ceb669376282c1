#pragma once
// The one way to ask the user for a file name. The widget library implements
// it with the platform's file dialogs and the program installs that at start;
// tests install one that answers from a script. Declared below the widgets so
// that the document's code can ask without depending on them.
#include <QString>
#include <QStringList>

class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    // The chosen existing file, or empty when the user cancelled.
    virtual QString GetOpenFileName(const QString& filter) = 0;
    // Several existing files at once, in the order chosen; empty when the
    // user cancelled. Services that offer one file at a time answer that.
    virtual QStringList GetOpenFileNames(const QString& filter)
    {
        const QString file = GetOpenFileName(filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    // The chosen name, or empty when cancelled. It must not ask about
    // replacing a file: callers add the extension first and ask then.
    virtual QString GetSaveFileName(const QString& proposedName, const QString& filter) = 0;
};

// The installed service. Without one, every dialog is logged and answers as
// cancelled.
IFileDialogService& FileDialogService();
// Installs a service the caller keeps alive; nullptr uninstalls it.
void SetFileDialogService(IFileDialogService* service);
