/*
 * Carries input from the login and registration view through local checks to the user manager, and
 * the answer back to the view. Both kinds of request fill the same temporary record, whose
 * password is cleared as soon as an answer arrives. The view is looked up afresh for each answer,
 * because it may be gone by then. Caller settings such as LoginType must be in place before the
 * view is created.
 */
#include "ui/accountviews/ULoginRegisterPresenter.h"

#include "base/utils/UCloudTypes.h"
#include "ui/accountviews/FormLoginRegister.h"
#include "ui/accountviews/UAbnormalAccountPresenter.h"
#include "ui/accounts/UUserManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

TLoginRegisterPresenter::TLoginRegisterPresenter() : FTempUserInfo(std::make_unique<TUserInfo>())
{
}

TLoginRegisterPresenter::~TLoginRegisterPresenter()
{
    // The requests hold the temporary record: they end before it does.
    NotifyFreeing();
}

const std::vector<std::unique_ptr<TUserInfo>>& TLoginRegisterPresenter::AllUsers() const
{
    return GetUserManager().AllUsers();
}

QString TLoginRegisterPresenter::LastUserEmail() const
{
    const TUserInfo* last = GetUserManager().LastUser();
    return last ? last->Email() : QString();
}

OldMvp::IMVPView* TLoginRegisterPresenter::NewView(QWidget* parent)
{
    return new TFormLoginRegister1(parent);
}

// The panel is picked once, here, so a LoginType changed after the view exists has no effect on
// it.
void TLoginRegisterPresenter::ViewCreated()
{
    LoginView()->SwitchPanel2(LoginType);
}

// Gives null while there is no view or when it has another type, so the request callbacks test the
// result before using it.
ILoginRegisterView* TLoginRegisterPresenter::LoginView() const
{
    return dynamic_cast<ILoginRegisterView*>(View());
}

// Stops at the first failing rule and reports only that one. "12345" with a valid e-mail has 5
// characters, so field 1 gets the too-short message; six characters pass.
bool TLoginRegisterPresenter::ValidateLogin(const QString& email, const QString& password, const TValidateInputProc& validateProc) const
{
    // A null validateProc is allowed: the caller then gets just the true or false result.
    const auto fail = [&](int index, const QString& message) {
        if (validateProc)
            validateProc(index, message);
        return false;
    };
    if (!IsValidEmail(email))
        return fail(0, MessageText(TVellMessageID::msgLoginEmailInvalid));
    const TUserInfo* current = GetUserManager().CurrentUser();
    if (current && current->Email() == email)
        return fail(0, MessageText(TVellMessageID::msgLoginAccountLoggedIn));
    // Tested before the length, otherwise an empty password would be reported as too short.
    if (password.isEmpty())
        return fail(1, MessageText(TVellMessageID::msgLoginPasswordRequired));
    if (password.size() < 6)
        return fail(1, MessageText(TVellMessageID::msgLoginPasswordTooShort));
    return true;
}

bool TLoginRegisterPresenter::ValidateRegister(const QString& email, const QString& password, const QString& affirmPassword,
                                               const TValidateInputProc& validateProc) const
{
    const auto fail = [&](int index, const QString& message) {
        if (validateProc)
            validateProc(index, message);
        return false;
    };
    if (!IsValidEmail(email))
        return fail(0, MessageText(TVellMessageID::msgRegisterEmailInvalid));
    // The comparison precedes the length check: "abc" with "abcd" marks field 2, while "abc" twice
    // marks field 1 as too short.
    if (password != affirmPassword)
        return fail(2, MessageText(TVellMessageID::msgRegisterPasswordsDiffer));
    if (password.size() < 6)
        return fail(1, MessageText(TVellMessageID::msgLoginPasswordTooShort));
    return true;
}

void TLoginRegisterPresenter::UserLogin(const QString& email, const QString& password)
{
    if (!ValidateLogin(email, password, nullptr))
        return; // the view checks first; nothing is sent for bad input
    FTempUserInfo->SetEmail(email);
    FTempUserInfo->Password = password;
    GetUserManager().LoginRequest(
        this, *FTempUserInfo,
        [this](TUserInfo&) {
            FTempUserInfo->Password.clear();
            if (ILoginRegisterView* view = LoginView())
                view->LoginSuccess();
        },
        [this](const QString& message, TLoginHttpCode code) {
            FTempUserInfo->Password.clear();
            ILoginRegisterView* view = LoginView();
            if (!view)
                return;
            view->LoginFailure(QString());
            if (code == TLoginHttpCode::hcAbnormalAccount)
                ShowAbnormalAccount(message);
            else
                view->LoginFailure(message);
        });
}

void TLoginRegisterPresenter::UserRegister(const TRegisterUserRec& registerUser)
{
    // The record carries no confirmation, so the password stands in for it and the comparison
    // cannot fail here. The view has to compare its two fields itself.
    if (!ValidateRegister(registerUser.Email, registerUser.Password, registerUser.Password, nullptr))
        return;
    FTempUserInfo->SetEmail(registerUser.Email);
    FTempUserInfo->Password = registerUser.Password;
    FTempUserInfo->TeamName = registerUser.TeamName;
    FTempUserInfo->WorkExperience = registerUser.WorkExperience;
    FTempUserInfo->WorkPost = registerUser.Post;
    GetUserManager().RegisterRequest(
        this, *FTempUserInfo,
        [this](TUserInfo&) {
            FTempUserInfo->Password.clear();
            // Set before the view is told, so code run from RegisterSuccess already sees it.
            IsNewRegisterUser = true;
            if (ILoginRegisterView* view = LoginView())
                view->RegisterSuccess();
        },
        [this](const QString& message) {
            FTempUserInfo->Password.clear();
            if (ILoginRegisterView* view = LoginView())
                view->RegisterFailure(message);
        });
}

// A known address copies the whole stored user into the temporary record and tells the view. An
// unknown one empties the record without a notice to the view.
void TLoginRegisterPresenter::UpdateInputEmail(const QString& inputEmail)
{
    for (const auto& user : AllUsers()) {
        if (user->Email() == inputEmail) {
            FTempUserInfo->Assign(*user);
            if (ILoginRegisterView* view = LoginView())
                view->UpdateTempUserInfoToView();
            return;
        }
    }
    FTempUserInfo->Clear();
}

void TLoginRegisterPresenter::ShowAbnormalAccount(const QString& message)
{
    TAbnormalAccountPresenter presenter;
    presenter.CreateView(dynamic_cast<QWidget*>(View()));
    presenter.SetAlertText(message);
    presenter.Show();
}

bool TLoginRegisterPresenter::AllowClose()
{
    if (!IsCloseBeforeAlert || GetUserManager().CheckLogin(false))
        return true;
    if (TAlert::YesNo(MessageText(TVellMessageID::msgRegisterAbortConfirm)) != mrYes)
        return false;
    // After a yes the flag is dropped, so a further close attempt does not ask again.
    IsCloseBeforeAlert = false;
    return true;
}
