#pragma once
// Sharing one cloud library of the user's: the accounts it is shared with,
// adding one by its e-mail address, withdrawing a share, and picking from
// the people recently added to team projects. Each change is a request to
// the service; the list changes only when the service agreed, and a shade
// blocks the dialog while a request runs.
#include "model/userlibs/UVellUserLibSync.h"
#include "ui/controls/UDialogForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class TUserLibBusyShade;
class TUserLibShareUserRow;
class TVellUserLibManager;

class TFrm_UserLibShareDlg : public TFrm_Dialog {
public:
    TFrm_UserLibShareDlg(TVellUserLibManager& manager, const QString& libGuid, QWidget* parent = nullptr);

    const QList<TVellUserLibSync::TShareUser>& UserList() const { return FUserList; }
    TUserLibShareUserRow* Row(int index) const;
    TUserLibBusyShade* Shade() const { return Rect_SyncHint; }
    // Asks the service for the accounts again (on show, after the recent
    // members were added).
    void GetShareUserList();

    QLabel* Lab_Name = nullptr;
    QLabel* Lab_ShareCount = nullptr;
    QLineEdit* Edt_UserEmail = nullptr;
    QToolButton* Btn_Add = nullptr;
    QToolButton* Btn_RecentAdd = nullptr;
    QListWidget* Lst_User = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateInput(QWidget& content);
    void Btn_AddClick();
    void Btn_RecentAddClick();
    void GetShareListCallBack(int code, const QList<TVellUserLibSync::TShareUser>& users);
    void OnDeleteClick(const TVellUserLibSync::TShareUser& user);
    void AddRow(const TVellUserLibSync::TShareUser& user);
    void UpdateCount();
    void Toast(const QString& text);

    TVellUserLibManager& FManager;
    QString FLibGuid;
    QString FLibID;
    QList<TVellUserLibSync::TShareUser> FUserList;
    QWidget* Lay_Background = nullptr;
    TUserLibBusyShade* Rect_SyncHint = nullptr;
    bool FShown = false;
};
