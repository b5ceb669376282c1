// The program body: start-up in the order the rest of the program relies on.
#include <QApplication>
#include <QMainWindow>

#include "Karvex/Level.h"
#include "Karvex/Logger.h"
#include "PCommon/Consts/UAppFolders.h"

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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    StartLogging();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plotvane"));
    window.resize(1280, 800);
    window.show();
    const int result = app.exec();
    TLogger::GetInstance()->Info(QStringLiteral("Plotvane ended."));
    FreeAllLoggers();
    return result;
}
