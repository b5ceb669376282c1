/*
 * Builds the account menu and keeps no login state of its own. A notice from the user manager, a
 * language message and the menu about to open all end in UpdateEntries, which reads the current
 * user again and sets visibility and texts together. The actions only prepare the shared manager's
 * login settings and hand over to it.
 */
#include "app/UAccountMenu.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"
#include "ui/accounts/UUserManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TAccountMenu::TAccountMenu(QMenuBar* menuBar) : QObject(menuBar)
{
    // The title and the entries start without text; the UpdateEntries call that ends the
    // constructor fills them.
    Mu_Account = menuBar->addMenu(QString());
    Mu_Account->setObjectName(QStringLiteral("Mu_Account"));
    Act_Login = Mu_Account->addAction(QString());
    Act_Register = Mu_Account->addAction(QString());
    Act_UserInfo = Mu_Account->addAction(QString());
    Mu_Account->addSeparator();
    Act_Logout = Mu_Account->addAction(QString());
    connect(Act_Login, &QAction::triggered, this, [] {
        TUserManager& manager = GetUserManager();
        // The settings belong to the shared manager and outlive this click, so the reset comes
        // first and the flag is set between it and Login.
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
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { UpdateEntries(); });
    UpdateEntries();
}

TAccountMenu::~TAccountMenu()
{
    // Both registrations hold this object's address, and neither ends through Qt's parent
    // ownership as the connections do. Left in place, the next message or notice would reach a
    // destroyed menu.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
    GetUserManager().Observable().UnRegObserver(this);
}

void TAccountMenu::DoObserverNotify(Rtl::TMessage&)
{
    UpdateEntries();
}

void TAccountMenu::UpdateEntries()
{
    const TUserInfo* user = GetUserManager().CurrentUser();
    // A user object with an empty email counts as logged out, so Login and Register show for it.
    const bool loggedIn = user && !user->Email().isEmpty();
    Act_Login->setVisible(!loggedIn);
    Act_Register->setVisible(!loggedIn);
    Act_UserInfo->setVisible(loggedIn);
    Act_Logout->setVisible(loggedIn);
    // The texts are set here too, so that a language switch renews them.
    Mu_Account->setTitle(MessageText(TVellMessageID::msgAccountMenu));
    Act_Login->setText(MessageText(TVellMessageID::msgLogin) + QStringLiteral("..."));
    Act_Register->setText(MessageText(TVellMessageID::msgRegister) + QStringLiteral("..."));
    // The email is read only in the logged-in branch, where user is known not to be null.
    Act_UserInfo->setText((loggedIn ? MessageFormat(TVellMessageID::msgAccountUserInfoOf, {user->Email()})
                                    : MessageText(TVellMessageID::msgAccountUserInfo)) +
                          QStringLiteral("..."));
    Act_Logout->setText(MessageText(TVellMessageID::msgAccountLogout));
}
