#pragma once
// "Start": the welcome panel (register or log in) and the start panel that
// greets a newly registered user.
#include "ui/controls/UDialogForm.h"
#include "ui/accountviews/UWelcomePresenter.h"

class QLabel;
class QPushButton;

class TFormWelcome1 : public TFrm_Dialog, public IWelcomeView {
public:
    explicit TFormWelcome1(QWidget* parent = nullptr);

    void SetPresenter(OldMvp::IMVPPresenter* presenter) override;
    void SwitchPanel(TWelcomeType welcomeType) override;
    void CloseView() override { done(mrOk); }

    QWidget* Lay_Welcome = nullptr;
    QPushButton* Btn_Register = nullptr;
    QPushButton* Btn_Login = nullptr;
    QWidget* Lay_Start = nullptr;
    QLabel* Lab_Greeting = nullptr;
    QPushButton* Btn_Start = nullptr;
    QPushButton* Btn_Attention = nullptr;

protected:
    bool CanClose() const override;

private:
    TWelcomePresenter* FPresenter = nullptr;
    // A close passes this check twice (the close and the answer it leads to): one question.
    mutable bool FExitConfirmed = false;
};
