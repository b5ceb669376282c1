#pragma once
// The welcome view: a first-time user chooses to register or to log in; after
// a registration it greets the new user.
#include "ui/presenters/OldMvpFramework.h"
#include "ui/accounts/UUserTypes.h"

class IWelcomeView : public OldMvp::IMVPView {
public:
    virtual void SwitchPanel(TWelcomeType welcomeType) = 0;
    virtual void CloseView() = 0;
};

class TWelcomePresenter : public OldMvp::TMVPPresenter {
public:
    TWelcomeType WelcomeType() const { return FWelcomeType; }
    void SetWelcomeType(TWelcomeType value);

    void UserLogin();
    void UserRegister();
    // Closing leaves nobody logged in unless somebody is.
    bool GetCanClose();

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override;
    void ViewCreated() override;

private:
    IWelcomeView* WelcomeView() const { return dynamic_cast<IWelcomeView*>(View()); }
    TWelcomeType FWelcomeType = TWelcomeType::WtWelcome;
};
