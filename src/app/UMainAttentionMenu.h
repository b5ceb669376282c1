#pragma once
// The Help menu's follow-us entry and the chat account's entry. The Chinese
// interface follows the maker's articles and offers the chat account; every
// other language follows the chat workspace. The entry is a menu item of its
// own that runs one of the two actions: hiding an action would also disable
// it, and both stay reachable by name.
#include "platform/rtl/TMessageManager.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class IMainCommandHost;

class TMainAttentionMenu : public QObject {
public:
    // A child of the window; puts its entries into the Help menu.
    TMainAttentionMenu(QWidget& window, IMainCommandHost& commands);
    ~TMainAttentionMenu() override;

    // Follows the interface language.
    void Update();
    // The action the follow-us entry runs now.
    QAction* Target() const;

private:
    static bool IsChinese();
    void CopyCaption();

    IMainCommandHost& FCommands;
    QAction* Mn_Attention_Main = nullptr;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
