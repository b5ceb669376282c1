#pragma once
// The main window's export and print commands: each action starts one
// operation of the export facade with the window as the dialogs' parent,
// and the facade reaches the window's project and canvas through the
// adapter registered here while a canvas exists.
#include <QObject>

#include <functional>

class QAction;
class QWidget;
class TProjectManager;
class TVellPageWorker;

class TMainExportCommands : public QObject {
public:
    using TFindAction = std::function<QAction*(const QString& name)>;

    TMainExportCommands(QWidget& window, const TFindAction& action);
    ~TMainExportCommands() override;

    // The project and canvas the exports work on; null for both removes
    // the adapter.
    void AttachProject(TProjectManager* projectManager, TVellPageWorker* pageWorker);

private:
    QWidget& FWindow;
};
