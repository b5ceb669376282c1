#pragma once
// The main window's Account menu: log in or register while nobody is logged
// in; the user's information and logout while somebody is. It follows the
// user manager as one of its observers, and takes its texts anew after every
// language switch.
#include "base/core/Types.h"
#include "platform/rtl/TMessageManager.h"

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

class TAccountMenu : public QObject, public IObserver {
public:
    explicit TAccountMenu(QMenuBar* menuBar);
    ~TAccountMenu() override;

    QMenu* Menu() const { return Mu_Account; }
    QAction* Act_Login = nullptr;
    QAction* Act_Register = nullptr;
    QAction* Act_UserInfo = nullptr;
    QAction* Act_Logout = nullptr;

    void DoObserverNotify(Rtl::TMessage& message) override;
    // Shows the entries that fit whether somebody is logged in.
    void UpdateEntries();

private:
    QMenu* Mu_Account = nullptr;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
