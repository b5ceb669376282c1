/*
 * Puts an action into the File menu that starts another process of the program, and sets the
 * action's text again whenever the language changes.
 */
#include "app/UMainNewWindow.h"

#include "app/UMainCommandHost.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TProcessStarter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

TMainNewWindow::TMainNewWindow(QWidget& window, IMainCommandHost& commands) : QObject(&window)
{
    Mu_NewWindowApp = new QAction(&window);
    Mu_NewWindowApp->setObjectName(QStringLiteral("Mu_NewWindowApp"));
    connect(Mu_NewWindowApp, &QAction::triggered, this, [] { StartInstance(); });
    if (QMenu* file = commands.Menu(QStringLiteral("Mu_File"))) {
        const QMenu* recent = commands.Menu(QStringLiteral("Mu_OpenRecent_Hot"));
        const QList<QAction*> entries = file->actions();
        const qsizetype at = recent ? entries.indexOf(recent->menuAction()) : -1;
        // A null position makes Qt append. With the entries Open, Recent and Save, Recent is at 1
        // and the action goes before entry 2, Save; when Recent is last or not in this menu, the
        // action goes to the end.
        file->insertAction(at >= 0 && at + 1 < entries.size() ? entries.at(at + 1) : nullptr, Mu_NewWindowApp);
    }
    ApplyText();
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&) { ApplyText(); });
}

TMainNewWindow::~TMainNewWindow()
{
    // The handler captures this, so it has to be unsubscribed before the object goes.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

bool TMainNewWindow::StartInstance()
{
    // A new instance opens no project: it starts as the program does.
    const QString program = QCoreApplication::applicationFilePath();
    if (Rtl::ProcessStarter().StartDetached(program, {}))
        return true;
    // The menu action drops the returned value, so the failure is logged here.
    TLogger::GetInstance()->Error(QStringLiteral("A new window could not be started: %1").arg(program));
    return false;
}

void TMainNewWindow::ApplyText()
{
    Mu_NewWindowApp->setText(MessageText(TVellMessageID::msgMainNewWindow));
}
