#pragma once
// One row of the library manager: a library's thumbnail, name and
// description with the commands on it. Only the owner edits, exports,
// reorders, deletes or shares (once the library is on the cloud); anybody chooses whether it shows in the side panel.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;
class TVellUserLib;
class TVellUserLibManager;

class TFrame_UserLibItem : public QWidget {
public:
    TFrame_UserLibItem(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent = nullptr);

    TVellUserLib& UserLib() const { return FLib; }
    // The row's library went away, or moved by delta places.
    std::function<void(TFrame_UserLibItem*)> OnDeleteProc;
    std::function<void(TFrame_UserLibItem*, int delta)> OnMoveProc;

    void UpdateInfo();

    QLabel* Img_Thumb = nullptr;
    QLabel* Lab_Name = nullptr;
    QLabel* Lab_Description = nullptr;
    QToolButton* Btn_Edit = nullptr;
    QToolButton* Btn_Export = nullptr;
    QToolButton* Btn_Delete = nullptr;
    QToolButton* Btn_MoveUp = nullptr;
    QToolButton* Btn_MoveDown = nullptr;
    QToolButton* Btn_Share = nullptr;
    QCheckBox* Chk_LibShow = nullptr;

private:
    QToolButton* Button(const char* name, const QString& text);
    void Connect();
    void Btn_ShareClick();

    TVellUserLibManager& FManager;
    TVellUserLib& FLib;
    bool FIsShowShareDlg = false;
};
