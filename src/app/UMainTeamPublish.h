#pragma once
// "Publish and share..." of the open team project: the project is
// synchronised first when it has changes the service lacks (or was never
// uploaded), then published, and the publication dialog shows its address,
// preview options, share password and review notices. A synchronisation
// that fails or is cancelled publishes nothing.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class IMainCanvasHost;
class IMainCommandHost;
class IMainDocumentHost;
class TFullScreenAlertWindow;
class TMainTeamSync;
class TProjectManager;
class TTeamPublishManager;
struct TProjectInfo;

class TMainTeamPublish : public QObject {
public:
    // window: the parent of the publication dialog.
    TMainTeamPublish(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                     TMainTeamSync& sync);
    ~TMainTeamPublish() override;

    void PublishAndSync();
    TTeamPublishManager& Publisher() const { return *FPublisher; }

    // The program's toast and dialog by default; tests answer in their place.
    std::function<void(const QString& text)> Toast;
    std::function<void(const TProjectInfo& project)> ShowPublished;

private:
    void Publish();
    void ShowOverlay(bool shown);
    // The open project when it is the one with that cloud id, else nullptr.
    TProjectManager* OpenProject(const QString& syncID) const;

    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    TMainTeamSync& FSync;
    std::unique_ptr<TTeamPublishManager> FPublisher;
    QWidget& FWindow;
    std::unique_ptr<TFullScreenAlertWindow> FOverlay;
};
