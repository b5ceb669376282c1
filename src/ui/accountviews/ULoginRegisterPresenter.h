#pragma once
// The logic of the login and registration dialog: input checks, the login and
// registration requests (owned by the presenter, so closing the dialog
// cancels them) and the known users offered by e-mail.
#include "ui/presenters/OldMvpFramework.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserTypes.h"

#include <memory>
#include <vector>

struct TRegisterUserRec {
    QString Email;
    QString Password;
    QString TeamName;
    QString WorkExperience;
    QString Post;
};

// Field index (0 e-mail, 1 password, 2 confirmation) and the message.
using TValidateInputProc = std::function<void(int index, const QString& message)>;

class ILoginRegisterView : public OldMvp::IMVPView {
public:
    virtual void LoginSuccess() = 0;
    virtual void LoginFailure(const QString& failure) = 0;
    virtual void RegisterSuccess() = 0;
    virtual void RegisterFailure(const QString& failure) = 0;
    virtual void UpdateTempUserInfoToView() = 0;
    virtual void SwitchPanel2(TLoginDialogType loginType) = 0;
};

class TLoginRegisterPresenter : public OldMvp::TMVPPresenter {

public:
    TLoginRegisterPresenter();
    ~TLoginRegisterPresenter() override;

    TUserInfo& TempUserInfo() { return *FTempUserInfo; }
    bool IsNewRegisterUser = false;
    TLoginCallFrom LoginCallFrom = TLoginCallFrom::CfSingleRegist;
    TLoginDialogType LoginType = TLoginDialogType::stLogin;
    bool IsCloseBeforeAlert = false;
    const std::vector<std::unique_ptr<TUserInfo>>& AllUsers() const;
    QString LastUserEmail() const;

    bool ValidateLogin(const QString& email, const QString& password, const TValidateInputProc& validateProc) const;
    bool ValidateRegister(const QString& email, const QString& password, const QString& affirmPassword,
                          const TValidateInputProc& validateProc) const;

    void UserLogin(const QString& email, const QString& password);
    void UserRegister(const TRegisterUserRec& registerUser);
    void UpdateInputEmail(const QString& inputEmail);
    // Whether the dialog may close now, asking first when that would leave nobody logged in.
    bool AllowClose();

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override;
    void ViewCreated() override;

private:
    ILoginRegisterView* LoginView() const;
    void ShowAbnormalAccount(const QString& message);

    std::unique_ptr<TUserInfo> FTempUserInfo;
};
