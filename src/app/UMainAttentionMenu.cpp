/*
 * Puts one entry into the Help menu that stands for two actions: a click triggers the one Target
 * picks for the current language. The entry copies that action's text and enabled state, both when
 * either action changes and when a language message arrives.
 */
#include "app/UMainAttentionMenu.h"

#include "app/UMainCommandHost.h"
#include "base/texts/UVellLanguage.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TMainAttentionMenu::TMainAttentionMenu(QWidget& window, IMainCommandHost& commands) : QObject(&window), FCommands(commands)
{
    Mn_Attention_Main = new QAction(&window);
    Mn_Attention_Main->setObjectName(QStringLiteral("Mn_Attention_Main"));
    connect(Mn_Attention_Main, &QAction::triggered, this, [this] { Target()->trigger(); });
    QAction* slack = FCommands.Action(QStringLiteral("Act_Slack"));
    QAction* articles = FCommands.Action(QStringLiteral("Act_LinkedIn"));
    // The window renews the actions' captions on a language switch, maybe
    // after this object has heard of it.
    for (QAction* action : {slack, articles})
        connect(action, &QAction::changed, this, [this] { CopyCaption(); });
    if (QMenu* help = FCommands.Menu(QStringLiteral("Mu_Help"))) {
        // The old action marks the place before it is removed: the new entry goes in front of it,
        // and the chat account's action in front of that. Removal from the menu leaves the action
        // itself alive, so Target can still return it.
        help->insertAction(slack, Mn_Attention_Main);
        help->insertAction(Mn_Attention_Main, FCommands.Action(QStringLiteral("Act_VellWechat")));
        help->removeAction(slack);
    }
    Update();
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&) { Update(); });
}

TMainAttentionMenu::~TMainAttentionMenu()
{
    // The subscribed callback holds this, so it must be gone before the object is.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

bool TMainAttentionMenu::IsChinese()
{
    return LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
}

QAction* TMainAttentionMenu::Target() const
{
    return FCommands.Action(IsChinese() ? QStringLiteral("Act_LinkedIn") : QStringLiteral("Act_Slack"));
}

void TMainAttentionMenu::Update()
{
    FCommands.Action(QStringLiteral("Act_VellWechat"))->setVisible(IsChinese());
    CopyCaption();
}

void TMainAttentionMenu::CopyCaption()
{
    const QAction* target = Target();
    // Changes of the entry itself are not watched, so writing to it does not lead back here.
    Mn_Attention_Main->setText(target->text());
    Mn_Attention_Main->setEnabled(target->isEnabled());
}
