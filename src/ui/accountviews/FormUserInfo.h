#pragma once
// "User information": the logged-in user's e-mail, nickname and avatar, a
// refresh from the service, the account page and logout.
#include "ui/controls/UDialogForm.h"
#include "ui/accountviews/UUserInfoPresenter.h"

class QLabel;
class QPushButton;
class TClickLabel;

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillUserInfo();
    void ShowBusy(bool on);

    TUserInfoPresenter* FPresenter = nullptr;
};
