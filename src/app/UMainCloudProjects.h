#pragma once
// The main window's share, cloud-project and revision commands: publishing
// the open project after a sync, "My cloud projects" and the open project's
// revision history. A project file downloaded from either is opened, or,
// when it is the open project's own file, reloaded.
#include <QObject>

#include <memory>

class QWidget;
class IMainCanvasHost;
class IMainCommandHost;
class IMainDocumentHost;
class IMainProjectHost;
class TMainCloudSync;
class TPublishManager;
struct TCloudProjectInfo;

class TMainCloudProjects : public QObject {
public:
    // window: the parent of the dialogs.
    TMainCloudProjects(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                       IMainProjectHost& project, TMainCloudSync& sync);
    ~TMainCloudProjects() override;

    void ShareProject();
    void ShowCloudProjectList();
    void ShowRevisions();
    void OnOpenDownloadProject(const QString& fileName);
    TPublishManager& Publisher() { return *FPublisher; }

private:
    bool EnsureLogin();
    void PublishSynced();

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainProjectHost& FProject;
    TMainCloudSync& FSync;
    std::unique_ptr<TPublishManager> FPublisher;
};
