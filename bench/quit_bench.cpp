// Quitting with a saved project open, as File > Exit does, measured in fresh
// processes from outside: a child opens the project in the program's own
// body (logged in through a prepared profile), lets it run a moment as a
// user would, then prints the monotonic time and triggers File > Exit; the
// figure is the time from then until the process has ended. The floor is a
// bare Qt Widgets program closing its main window the same way. With
// --quit-child PROJECT or --bare-quit-child the program is that child, so
// that a profiler or strace can run one by hand (after --prepare-profile).
#include "BenchPaths.h"
#include "base/core/Logger.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogFileService.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accounts/UUserProfile.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/core/EncryptUtils.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComModels.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "app/UProgramBody.h"

#include "RealisticPage.h"
#include "child/BareWindow.h"
#include "child/ExposeProbe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr char QuitChildOption[] = "--quit-child";
constexpr char BareQuitChildOption[] = "--bare-quit-child";
constexpr char PrepareOption[] = "--prepare-profile";
// How long a child runs before it quits: long enough for what the program
// starts after showing its window (timers, the disk cache's check, the
// preview server) to be under way, as after a user's work.
constexpr int RunBeforeQuitMs = 3000;

qint64 MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Prints the moment of quitting, then quits the way the user does.
void SayAndQuit(const std::function<void()>& quit)
{
    std::printf("exit %lld\n", static_cast<long long>(MonotonicNs()));
    std::fflush(stdout);
    quit();
}

int RunProgramChild(int argc, char** argv, const QString& project)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    TDialogAlertService alerts;
    SetAlertService(&alerts);
    TDialogFileService fileDialogs;
    SetFileDialogService(&fileDialogs);
    TExposeProbe probe([](QWidget& window) { return window.objectName() == QLatin1String("Frm_Main"); },
                       [](QWidget& window) {
                           QTimer::singleShot(RunBeforeQuitMs, &window, [&window] {
                               auto* exit = window.findChild<QAction*>(QStringLiteral("Act_Exit"));
                               SayAndQuit([&] { exit ? exit->trigger() : void(window.close()); });
                           });
                       });
    const int result = TProgramBody({QCoreApplication::applicationFilePath(), project}).Run();
    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
}

int RunBareChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    BuildBareWindow(window);
    TExposeProbe probe([](QWidget&) { return true; },
                       [](QWidget& shown) {
                           QTimer::singleShot(RunBeforeQuitMs, &shown,
                                              [&shown] { SayAndQuit([&] { shown.close(); }); });
                       });
    window.show();
    return QApplication::exec();
}

void PrepareProfile()
{
    RegisterDesktopClasses();
    TDesktopUserDisplay::Register();
    RegisterInteractions();
    TInstallKey::SetFolder(GetDataFolder());
    TUserProfile profile;
    profile.Open();
    TUserInfo user;
    user.SetEmail(QStringLiteral("bench@example.com"));
    user.ID = QStringLiteral("42");
    user.NickName = QStringLiteral("Bench");
    user.SID = QStringLiteral("prepared-session-token");
    profile.SetLastUser(&user);
    profile.Save();
}

// A saved project of 20 pages of common components.
QString WriteProject(const QString& folder)
{
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    RealisticPage::TLayout layout;
    layout.Count = 20;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    for (int i = 0; i < 20; ++i) {
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Page %1").arg(i));
        QBuffer in;
        in.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), QSize(375, 667),
                                          QStringLiteral("P%1C").arg(i)));
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
    QByteArray archive;
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    const QString path = folder + QStringLiteral("/saved.vd");
    TProjectManager::WriteFileSafely(path, archive);
    return path;
}

// Every folder the program writes to lies in the sandbox, and the service
// address refuses at once, so nothing leaves this computer.
void EnterSandbox(const QString& folder)
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, folder.toUtf8());
    qputenv("XDG_RUNTIME_DIR", (folder + "/runtime").toUtf8());
    QDir().mkpath(folder + "/runtime");
    QFile::setPermissions(folder + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PLOTVANE_SERVICE_URL", "http://127.0.0.1:9");
}

// Milliseconds from the child's "exit" until it has ended, or a negative
// number when it never said it quit.
double TimeChildQuit(const QStringList& arguments)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // The probe says "shown" first; the moment of quitting follows.
    QByteArray said;
    const auto exitAt = [&said] { return said.indexOf("exit "); };
    while ((exitAt() < 0 || !said.mid(exitAt()).contains('\n')) && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    child.waitForFinished(60000);
    const qint64 ended = MonotonicNs();
    if (exitAt() < 0)
        return -1;
    const QByteArray line = said.mid(exitAt() + 5);
    return double(ended - line.left(line.indexOf('\n')).trimmed().toLongLong()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], QuitChildOption) == 0 && i + 1 < argc)
            return RunProgramChild(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
        if (std::strcmp(argv[i], BareQuitChildOption) == 0)
            return RunBareChild(argc, argv);
        if (std::strcmp(argv[i], PrepareOption) == 0) {
            QApplication app(argc, argv);
            PrepareProfile();
            std::printf("%s\n", qPrintable(WriteProject(QDir::currentPath())));
            FreeAllLoggers();
            return 0;
        }
    }
    QTemporaryDir sandbox;
    EnterSandbox(sandbox.path());
    QApplication app(argc, argv);
    PrepareProfile();
    const QString project = WriteProject(sandbox.path());
    const int rounds = 5;
    std::vector<double> program, bare;
    for (int round = 0; round < rounds; ++round) {
        const double p = TimeChildQuit({QString::fromLatin1(QuitChildOption), project});
        const double b = TimeChildQuit({QString::fromLatin1(BareQuitChildOption)});
        if (p < 0 || b < 0) {
            std::printf("quit: a child did not quit\n");
            return 1;
        }
        program.push_back(p);
        bare.push_back(b);
    }
    FreeAllLoggers();
    const double p = Median(program), b = Median(bare);
    std::printf("quit with a saved project open (File > Exit to the process's end, median of %d)     %.1f ms   "
                "floor (a bare Qt Widgets program closing its window)     %.1f ms   ratio   %.2f x (aim: under "
                "500 ms)\n",
                rounds, p, b, p / b);
    return 0;
}
