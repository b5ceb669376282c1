// The program body: start-up in the order the rest of the program relies on.
#include <QApplication>

#include "Karvex/EncryptUtils.h"
#include "Karvex/Http/ServiceSettings.h"
#include "Karvex/Logger.h"
#include "Libs/QxComs/FormLanguageStringError.h"
#include "Libs/QxComs/UDialogAlertService.h"
#include "Libs/QxComs/UDialogFileService.h"
#include "Libs/QxComs/UFormUtils.h"
#include "Libs/QxLib/USysUtils.h"
#include "PCommon/Access/Presenter/UDesktopUserDisplay.h"
#include "PCommon/Access/UUserManager.h"
#include "PCommon/Consts/UAppFolders.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UVellLanguage.h"
#include "PCommon/Pages/UProjectDesktopManagerFactory.h"
#include "interactions/UVellInteractionsRegistry.h"
#include "shell/FormMain.h"
#include "shell/UMainPanelFactory.h"

namespace {

// The log, the fonts, the request callback and the project-manager factory
// are in place before anything else can log or open a project.
void StartDesktop()
{
    RegisterDesktopClasses();
    // The account views show through the desktop display.
    TDesktopUserDisplay::Register();
    // Components read from a page get real links and interaction entries.
    RegisterInteractions();
    TLogger::GetInstance()->Info(QStringLiteral("Plotvane %1 started.").arg(QStringLiteral(PLV_VERSION_TEXT)));
}

// Secrets at rest are keyed by this install's own key under the data root;
// the options and the service address are known before any window opens.
void LoadSettings()
{
    TInstallKey::SetFolder(GetDataFolder());
    AppOption();
    ApplyServiceBaseURLSetting();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    // The layers below the widgets ask the user through these.
    TDialogAlertService alerts;
    SetAlertService(&alerts);
    TDialogFileService fileDialogs;
    SetFileDialogService(&fileDialogs);
    StartDesktop();
    LoadSettings();

    // Without the texts of some language no window can show anything; the
    // manager has already told the user why.
    LanguageManager().SetLanguageUi(std::make_shared<TLanguageUi>());
    if (!LanguageManager().LoadDefaultLanguage()) {
        FreeAllLoggers();
        return 1;
    }

    int result = 0;
    {
        TFrm_Main window(std::make_shared<TMainPanelFactory>());
        SetMainForm(&window);
        // The last user is back at once, and confirmed with the service meanwhile.
        GetUserManager().AutoLoginUser();
        window.show();
        // A project named on the command line opens at once; a missing one is
        // ignored without a word.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1)
            window.OpenProjectFromFile(arguments.at(1), false);
        result = app.exec();
        SetMainForm(nullptr);
    }
    // Saves the profile with the user who is logged in now.
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    TLogger::GetInstance()->Info(QStringLiteral("Plotvane ended."));
    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
}
