#pragma once
// The user's component libraries in the main window: the "My libraries"
// side panel, the "Add to library" command, and components of a library put
// on the page by a double click, a search pick or a drop. Made once with
// the window, as its child; follows the signed-in account.
#include "base/core/Types.h"

#include <QObject>
#include <QPointF>

#include <optional>

class QWidget;
class TFrame_UserLibs;
class IMainDocumentHost;
class IMainCanvasHost;
class IMainDialogHost;
class IMainCommandHost;
class TVellComponent;
class TVellUserLib;
class TVellUserLibComAsset;

class TMainUserLibs : public QObject, public IObserver {
public:
    // panel is where the user's libraries show.
    TMainUserLibs(QWidget& window, QWidget& panel, IMainDocumentHost& document, IMainCanvasHost& canvas,
                  IMainDialogHost& dialogs, IMainCommandHost& commands);
    ~TMainUserLibs() override;

    TFrame_UserLibs* Panel() const { return FPanel; }
    // Loads the libraries of whoever is signed in now; none while nobody
    // is.
    void SyncAccount();
    void AddSelectionToLibrary();
    // Puts a copy of the component on the page: at a viewport point, or
    // inside the part in view. One undo step; what it made, selected.
    QList<TVellComponent*> InsertAsset(TVellUserLibComAsset& asset, std::optional<QPoint> viewportPoint);

    void DoObserverNotify(Rtl::TMessage& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectEvents();
    void ShowNoAccount();
    void TakeSignedOutLibraries();
    void UpgradeOldLibraries();
    void AddToLibrary(TVellUserLib& lib, const QString& name);

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainDialogHost& FDialogs;
    IMainCommandHost& FCommands;
    TFrame_UserLibs* FPanel = nullptr;
};
