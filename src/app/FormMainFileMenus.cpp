// The File menu's lists: the recent projects, numbered, and the interface
// languages, which can be switched only while no project is open.
#include "app/FormMain.h"
#include "app/UMainComLibrary.h"
#include "app/UMainLinkDrag.h"
#include "app/UMainWindowRules.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UHistoryProjectManager.h"
#include "platform/rtl/TScheduler.h"
#include "ui/props/UVellPropPanelContainer.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace {

// Hears the language manager: every switch renews the window's words.
class TMainLanguageObserver : public IObserver {
public:
    explicit TMainLanguageObserver(std::function<void()> onChange) : FOnChange(std::move(onChange)) {}
    void DoObserverNotify(Rtl::TMessage& message) override
    {
        if (dynamic_cast<TLanguageChangedMessage*>(&message) && FOnChange)
            FOnChange();
    }

private:
    std::function<void()> FOnChange;
};

} // namespace

void TFrm_Main::CreateFileMenuParts()
{
    Mu_Language = new QMenu(Mu_File);
    Mu_Language->setObjectName(QStringLiteral("Mu_Language"));
    Mu_File->insertMenu(Action(QStringLiteral("Act_Exit")), Mu_Language);
    Mu_File->insertSeparator(Action(QStringLiteral("Act_Exit")));
    // The recent list is shared with other instances: it is read as the menu opens.
    connect(Mu_File, &QMenu::aboutToShow, this, [this] { BuildRecentProjectMenu(); });
    SetLanguageManager(nullptr);
}

void TFrm_Main::SetLanguageManager(TLanguageManager* manager)
{
    if (FLanguageManager && FLanguageObserver)
        FLanguageManager->Observable().UnRegObserver(FLanguageObserver.get());
    FLanguageManager = manager ? manager : &LanguageManager();
    if (!FLanguageObserver)
        FLanguageObserver = std::make_unique<TMainLanguageObserver>([this] {
            ApplyLanguageTexts();
            if (FComLibrary)
                FComLibrary->LanguageChanged();
            if (FPropWindow)
                FPropWindow->NotifyLanguageChanged();
            // The reload made new link list handles.
            if (FLinkDrag)
                FLinkDrag->HookLinkListDragButtons();
        });
    FLanguageManager->Observable().RegObserver(FLanguageObserver.get());
    InitLanguageMenu();
}

void TFrm_Main::InitLanguageMenu()
{
    if (!Mu_Language || !FLanguageManager)
        return;
    Mu_Language->clear();
    qDeleteAll(Mu_Language->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    const bool projectOpen = FProjectManager != nullptr;
    auto* choices = new QActionGroup(Mu_Language);
    const QString current = FLanguageManager->CurrentLanguageID().LangKey;
    for (const TVellLanguageID& language : FLanguageManager->ApplyLanugageList()) {
        QAction* item = Mu_Language->addAction(language.LangDisplay);
        item->setObjectName(QStringLiteral("Mu_Language_") + language.LangKey);
        item->setData(language.LangKey);
        item->setCheckable(true);
        item->setChecked(language.LangKey == current);
        item->setEnabled(!projectOpen);
        choices->addAction(item);
        const QString key = language.LangKey;
        connect(item, &QAction::triggered, this, [this, key] { OnLanguageMenuItemClick(key); });
    }
    Mu_Language->menuAction()->setVisible(!projectOpen);
}

// The switch waits for the menu to close: it renews the menu it came from.
void TFrm_Main::OnLanguageMenuItemClick(const QString& key)
{
    Rtl::TScheduler::Instance().Queue(
            [this, key] {
                if (FLanguageManager && !FProjectManager && key != FLanguageManager->CurrentLanguageID().LangKey)
                    FLanguageManager->SwitchLanguage(key);
            },
            &FLifeToken);
}

// The open project and files that are gone are left out; the numbers count
// what is shown.
void TFrm_Main::BuildRecentProjectMenu()
{
    Mu_OpenRecent_Hot->clear();
    const QStringList files = HistoryProjectManager().HistoryList();
    const QString openFile = FProjectManager ? FProjectManager->FileName() : QString();
    auto isOpen = [&openFile](const QString& file) {
        return !openFile.isEmpty() && QFileInfo(file) == QFileInfo(openFile);
    };
    int number = 0;
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile() || isOpen(file))
            continue;
        QAction* item = Mu_OpenRecent_Hot->addAction(MainWindowRules::RecentEntryText(++number, file));
        item->setData(file);
        // The file may be gone by the time the entry is chosen.
        connect(item, &QAction::triggered, this, [this, file] {
            Rtl::TScheduler::Instance().Queue(
                    [this, file] {
                        if (QFileInfo(file).isFile())
                            DoOpenProjectFromFile(file, true);
                    },
                    &FLifeToken);
        });
    }
    if (number > 0)
        Mu_OpenRecent_Hot->addSeparator();
    Mu_OpenRecent_Hot->addAction(Act_CleanRecent);
    Act_CleanRecent->setEnabled(!files.isEmpty());
    Mu_OpenRecent_Hot->setEnabled(!files.isEmpty() && !(files.size() == 1 && isOpen(files.first())));
}
