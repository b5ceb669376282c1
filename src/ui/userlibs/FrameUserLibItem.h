#pragma once
// One row of the library manager: a library's thumbnail, name, owner and
// description with the commands on it. Only the owner edits, exports,
// reorders, uploads, unpublishes or shares it; anybody chooses whether it
// shows in the side panel. What the row offers follows the library's state
// towards the cloud: a library the service no longer has for this account
// is struck out and offers only its deletion; one on the cloud that is not
// on this computer yet says so and offers Sync, which downloads it.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QBoxLayout;
class QPushButton;
class QToolButton;
class TVellUserLib;
class TVellUserLibManager;
struct TUserLibSyncCallBackInfo;

class TFrame_UserLibItem : public QWidget {
public:
    TFrame_UserLibItem(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent = nullptr);

    TVellUserLib& UserLib() const { return FLib; }
    // The row's library went away, or moved by delta places. After
    // OnDeleteProc the row's library object may be gone: the row is only
    // hidden and freed.
    std::function<void(TFrame_UserLibItem*)> OnDeleteProc;
    std::function<void(TFrame_UserLibItem*, int delta)> OnMoveProc;
    // Called with true when a request of this row starts and with false when
    // it ended: the dialog shades its list meanwhile.
    std::function<void(bool)> ShowShade;

    void UpdateInfo();
    void UpdateView();

    QLabel* Img_Thumb = nullptr;
    QLabel* Img_IsPublic = nullptr;
    QLabel* Lab_Name = nullptr;
    QLabel* Lab_OwnerTitle = nullptr;
    QLabel* Lab_OwnerEmail = nullptr;
    QLabel* Lab_Sharecount = nullptr;
    QLabel* Lab_Description = nullptr;
    QToolButton* Btn_Edit = nullptr;
    QToolButton* Btn_Sync = nullptr;
    QToolButton* Btn_Export = nullptr;
    QToolButton* Btn_Delete = nullptr;
    QToolButton* Btn_MoveUp = nullptr;
    QToolButton* Btn_MoveDown = nullptr;
    QPushButton* Btn_Publish = nullptr;
    QPushButton* Btn_Share = nullptr;
    QCheckBox* Chk_LibShow = nullptr;

private:
    QToolButton* Button(const char* name, const QString& text);
    void CreateOwnerLine(QBoxLayout& column);
    void Connect();
    void Btn_ShareClick();
    void Btn_DeleteClick();
    void Btn_PublishClick();
    void Btn_SyncClick();
    void Chk_LibShowChange(bool shown);
    void Shade(bool on);
    void Gone();
    void ViewOwned();
    void ViewOthers();
    void ViewCloudDeleted(const QString& hint);
    void ViewNeedDownload();

    TVellUserLibManager& FManager;
    TVellUserLib& FLib;
    bool FIsShowShareDlg = false;
    bool FIsShow = false;
};
