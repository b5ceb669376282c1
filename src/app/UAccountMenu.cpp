#include "app/UAccountMenu.h"

#include "ui/accounts/UUserManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TAccountMenu::TAccountMenu(QMenuBar* menuBar) : QObject(menuBar)
{
    Mu_Account = menuBar->addMenu(QStringLiteral("Account"));
    Mu_Account->setObjectName(QStringLiteral("Mu_Account"));
    Act_Login = Mu_Account->addAction(QStringLiteral("Log in..."));
    Act_Register = Mu_Account->addAction(QStringLiteral("Register..."));
    Act_UserInfo = Mu_Account->addAction(QStringLiteral("User information..."));
    Mu_Account->addSeparator();
    Act_Logout = Mu_Account->addAction(QStringLiteral("Log out"));
    connect(Act_Login, &QAction::triggered, this, [] {
        TUserManager& manager = GetUserManager();
        manager.ResetLoginModeSetting();
        // Opened by choice: closing it needs no confirmation.
        manager.LoginSetting().IsCloseBeforeAlert = false;
        manager.Login(nullptr, nullptr);
    });
    connect(Act_Register, &QAction::triggered, this, [] {
        TUserManager& manager = GetUserManager();
        manager.ResetLoginModeSetting();
        manager.LoginSetting().IsCloseBeforeAlert = false;
        manager.LoginSetting().ShowRegisterPanel = true;
        manager.RegisterUsers(nullptr, nullptr);
    });
    connect(Act_UserInfo, &QAction::triggered, this, [] { GetUserManager().ShowUserInfo(); });
    connect(Act_Logout, &QAction::triggered, this, [] { GetUserManager().Logout(); });
    connect(Mu_Account, &QMenu::aboutToShow, this, [this] { UpdateEntries(); });
    GetUserManager().Observable().RegObserver(this);
    UpdateEntries();
}

TAccountMenu::~TAccountMenu()
{
    GetUserManager().Observable().UnRegObserver(this);
}

void TAccountMenu::DoObserverNotify(Rtl::TMessage&)
{
    UpdateEntries();
}

void TAccountMenu::UpdateEntries()
{
    const TUserInfo* user = GetUserManager().CurrentUser();
    const bool loggedIn = user && !user->Email().isEmpty();
    Act_Login->setVisible(!loggedIn);
    Act_Register->setVisible(!loggedIn);
    Act_UserInfo->setVisible(loggedIn);
    Act_Logout->setVisible(loggedIn);
    Act_UserInfo->setText(loggedIn ? QStringLiteral("User information (%1)...").arg(user->Email()) : QStringLiteral("User information..."));
}
