#pragma once
// "User information": the logged-in user's e-mail, nickname and avatar, a
// refresh from the service, the account page and logout on the "Profile"
// tab; the user's notices on the "Notices" tab, whose red counter shows the
// unread ones. Opened with unread notices, it shows that tab, once.
#include "ui/controls/UDialogForm.h"
#include "ui/accountviews/UUserInfoPresenter.h"

class QLabel;
class QPushButton;
class TClickLabel;
class TFrame_Notices;
class TQxTabButtonBar;

class TFormUserInfo1 : public TFrm_Dialog, public IUserInfoView {
public:
    explicit TFormUserInfo1(QWidget* parent = nullptr);
    ~TFormUserInfo1() override;

    void SetPresenter(OldMvp::IMVPPresenter* presenter) override;
    void RefreshSuccess() override;
    void RefreshFailure(const QString& failureInfo) override;
    void HideView() override { done(mrCancel); }
    void StartRefresh();

    QWidget* Lay_BaseInfo = nullptr;
    TClickLabel* Img_Avatar = nullptr;
    QLabel* Lab_NickName = nullptr;
    QLabel* Lab_Email = nullptr;
    TClickLabel* Lab_PersonalInfo = nullptr;
    TClickLabel* Lab_SwitchUser = nullptr;
    QPushButton* Btn_Refresh = nullptr;
    QPushButton* Btn_Close = nullptr;
    TQxTabButtonBar* Tab_Bar = nullptr;
    QWidget* Lay_Notices = nullptr;
    TFrame_Notices* Frame_Notices = nullptr; // null without a notices manager
    QLabel* Rect_NotReadCount = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateTabs(QWidget* profile);
    void ShowTab(int index);
    void NoticesChanged();
    void FillUserInfo();
    void ShowBusy(bool on);

    TUserInfoPresenter* FPresenter = nullptr;
    int FNotification = 0;
    bool FAutoSwitch = true;
};
