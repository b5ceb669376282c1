// The program body: start-up in the order the rest of the program relies on.
#include <QApplication>
#include <QMainWindow>

#include "Karvex/EncryptUtils.h"
#include "Karvex/Http/ServiceSettings.h"
#include "Karvex/Level.h"
#include "Karvex/Logger.h"
#include "Libs/QxComs/FormLanguageStringError.h"
#include "PCommon/Consts/UAppFolders.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UVellLanguage.h"

namespace {

// The log goes to "logs" under the data root at Info and above, each line
// carrying this process's id, before anything else can log.
void StartLogging()
{
    SetLogFolder(GetDataFolder() + QStringLiteral("/logs"));
    SetDefaultLogLevel(TLevel::Info());
    SetLogProcessId(static_cast<int32_t>(QCoreApplication::applicationPid()));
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
    StartLogging();
    LoadSettings();

    // Without the texts of some language no window can show anything; the
    // manager has already told the user why.
    LanguageManager().SetLanguageUi(std::make_shared<TLanguageUi>());
    if (!LanguageManager().LoadDefaultLanguage()) {
        FreeAllLoggers();
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plotvane"));
    window.resize(1280, 800);
    window.show();
    const int result = app.exec();
    TLogger::GetInstance()->Info(QStringLiteral("Plotvane ended."));
    FreeAppOption();
    FreeAllLoggers();
    return result;
}
