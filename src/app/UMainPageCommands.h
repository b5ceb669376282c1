#pragma once
// The main window's commands on the selected component and the page that
// need a word from the user or a picture: the remark box, fitting a picture
// to its width, height or own size, loading a picture, turning a blank phone
// or tablet page, and the keyboard shortcut list. Each change is one step of
// the page's history, recorded through the page worker's edit entry.
#include <QObject>
#include <QString>

class QWidget;
class QMenu;
class IMainCanvasHost;
class IMainDialogHost;
class IMainCommandHost;
class TVellComponent;
class TVellPageWorker;

class TMainPageCommands : public QObject {
public:
    // A child of the window; binds the window's actions of these commands
    // and puts the picture commands in the component menu.
    TMainPageCommands(QWidget& window, IMainCanvasHost& canvas, IMainDialogHost& dialogs, IMainCommandHost& commands);

    // The longest remark kept: the remark box's own limit, so that a text
    // pasted or handed over by other means is cut where the box cuts it.
    static int MaxRemarkLength();

    void EditRemark();
    enum class TFit { Width, Height, ActualSize };
    void FitPicture(TFit fit);
    void InsertPicture();
    // Portrait to landscape and back; refused with a message on a page that
    // holds components.
    void ChangeOrientation();
    void ShowShortCuts();
    void ShowWechatAccount();

private:
    // The one selected component of an editable page, else null.
    TVellComponent* SingleSelected(TVellPageWorker*& worker) const;
    void AddPictureMenu();
    void UpdatePictureMenu();

    QWidget& FWindow;
    IMainCanvasHost& FCanvas;
    IMainDialogHost& FDialogs;
    IMainCommandHost& FCommands;
    QMenu* FFitMenu = nullptr;
};
