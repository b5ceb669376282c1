#pragma once
// The people the user recently added to team projects who do not have the
// library yet: the user ticks some and shares the library with all of them
// at once. It closes with OK once every ticked share succeeded; a failed
// one stays ticked in the list.
#include "model/userlibs/UVellUserLibSync.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UDialogForm.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TVellUserLibManager;

class TFrm_UserLibRecentShareDlg : public TFrm_Dialog {
public:
    TFrm_UserLibRecentShareDlg(TVellUserLibManager& manager, const QString& libId,
                               const QList<TVellUserLibSync::TShareUser>& allMemberInfo, QWidget* parent = nullptr);
    ~TFrm_UserLibRecentShareDlg() override;

    // Fills the list from the members the service named (in its order).
    void ShowMembers(const QList<TVellUserLibSync::TShareUser>& members);

    QListWidget* Lst_Members = nullptr;
    QLabel* Txt_NoMember = nullptr;
    QPushButton* Btn_Add = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Lst_MembersItemClick(QListWidgetItem* item);
    void Btn_AddClick();
    void UpdateEmptyText();
    void Toast(const QString& text);

    TVellUserLibManager& FManager;
    QString FLibID;
    QList<TVellUserLibSync::TShareUser> FAllMemberInfo;
    int FAddCount = 0;
    bool FShown = false;
    // Ties the member request to this dialog's life.
    Rtl::TFreeNotifier FRequests;
};
