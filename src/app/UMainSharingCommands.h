#pragma once
// The main window's command that exports the open project as a stand-alone
// Linux player. Kept apart from the window: it only needs the window's
// action and project.
#include "model/sharing/UPlayerPackage.h"
#include "app/FormExportApp.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;
class IMainDocumentHost;
class IMainCommandHost;

class TMainSharingCommands : public QObject {
public:
    TMainSharingCommands(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands);

    void ExportApp();

    // The program's own pieces by default; tests point them at small ones.
    QString ExecutablePath;
    QString IconsFolder;
    QString TempFolder;
    // The export dialog (modal by default); nullopt when cancelled.
    std::function<std::optional<TExportAppOptions>(const QString& packageName)> AskOptions;
    std::function<void(const QString&)> Alert;
    std::function<void(const QString&)> ShowFile;
    QString LastPackage() const { return FLastPackage; }

private:
    bool SaveProject();

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCommandHost& FCommands;
    QString FLastPackage;
};
