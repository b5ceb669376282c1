#pragma once
// The login and registration dialog: two panels in one window, input errors
// shown in a bubble next to their field, a busy indicator while a request runs.
#include "ui/controls/UDialogForm.h"
#include "ui/accountviews/ULoginRegisterPresenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQxlabel;

class TFormLoginRegister1 : public TFrm_Dialog, public ILoginRegisterView {
public:
    explicit TFormLoginRegister1(QWidget* parent = nullptr);
    ~TFormLoginRegister1() override;

    void SetPresenter(OldMvp::IMVPPresenter* presenter) override;
    void LoginSuccess() override;
    void LoginFailure(const QString& failure) override;
    void RegisterSuccess() override;
    void RegisterFailure(const QString& failure) override;
    void UpdateTempUserInfoToView() override;
    void SwitchPanel2(TLoginDialogType loginType) override;

    // The actions of the two panels' buttons and of Enter.
    void DoLogin();
    void DoRegist();

    QWidget* Lay_Login = nullptr;
    QLabel* img_Avatar = nullptr;
    QComboBox* cbe_UserName = nullptr;
    QLineEdit* edt_Password = nullptr;
    TQxlabel* lbl_Register = nullptr;
    TQxlabel* lbl_ForgotPassword = nullptr;
    QPushButton* btn_Login = nullptr;

    QWidget* Lay_Register = nullptr;
    QLineEdit* Edt_RegEmail = nullptr;
    QLineEdit* edt_RegPassword = nullptr;
    QLineEdit* edt_Affirm = nullptr;
    QLineEdit* Edt_TeamName = nullptr;
    QComboBox* Edt_Post = nullptr;
    QComboBox* Edt_WorkingTime = nullptr;
    QCheckBox* chk_Agreement = nullptr;
    TQxlabel* Text_AgreementSecond = nullptr;
    TQxlabel* Text_AgreementFourth = nullptr;
    QPushButton* btn_Register = nullptr;
    QPushButton* btn_Back = nullptr;

protected:
    bool CanClose() const override;
    void DoAdditionClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab moves the focus before any key handler sees it.
    bool focusNextPrevChild(bool next) override;

private:
    void CreateLoginPanel();
    void CreateRegisterPanel();
    void ShowPrompt(QWidget* field, const QString& message);
    void SetAvatar(const QImage& image);
    void BackClick();
    void ShowBusy(bool on);

    TLoginRegisterPresenter* FPresenter = nullptr;
    bool FListsFilled = false;
};
