// Start-up to the first shown main window, logged in through a prepared
// profile, beside a bare Qt Widgets main window shown the same way in the
// same run; the ratios are printed at the end. Measured twice:
// - in one process: an iteration is what the program does after its
//   application object exists: options, texts, the record of running
//   instances, the window with its managers and panels, the restored user,
//   and the show until the window system exposes it;
// - in fresh processes: from starting the process until its window is
//   exposed, the program's start against a bare Qt Widgets program's, so the
//   loading of libraries, the application object, fonts and the component
//   catalogue count as a user waits for them.
#include "Karvex/EncryptUtils.h"
#include "Karvex/Logger.h"
#include "PCommon/Access/Presenter/UDesktopUserDisplay.h"
#include "PCommon/Access/UUserManager.h"
#include "PCommon/Access/UUserProfile.h"
#include "PCommon/Consts/UAppFolders.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Instances/UMultiInstanceManager.h"
#include "PCommon/Language/UVellLanguage.h"
#include "PCommon/Pages/UProjectDesktopManagerFactory.h"
#include "Platform/Rtl/TScheduler.h"
#include "interactions/UVellInteractionsRegistry.h"
#include "shell/FormMain.h"
#include "shell/UMainPanelFactory.h"

#include "child/BareWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

void PrepareProfile()
{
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

// What the program does from its application object to the shown window;
// `shown` is told whether the window showed with the user logged in.
void ShowProgramWindow(const std::function<void(bool)>& shown)
{
    FreeAppOption();
    AppOption();
    const bool texts = LanguageManager().LoadDefaultLanguage();
    TMultiInstanceManager instances;
    SetMultiInstanceManager(&instances);
    {
        TFrm_Main window(std::make_shared<TMainPanelFactory>());
        window.AttachInstanceService();
        window.ConnectUserManager();
        GetUserManager().AutoLoginUser();
        window.show();
        shown(texts && QTest::qWaitForWindowExposed(&window) && GetUserManager().CurrentUser());
    }
    FreeUserManager();
    SetMultiInstanceManager(nullptr);
}

void ShowBareWindow(const std::function<void(bool)>& shown)
{
    QMainWindow window;
    BuildBareWindow(window);
    window.show();
    shown(QTest::qWaitForWindowExposed(&window));
}

void BM_MainWindowFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ShowProgramWindow([&](bool ok) {
            if (!ok)
                state.SkipWithError("the window did not show with the user logged in");
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        });
    }
}
BENCHMARK(BM_MainWindowFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_BareWidgetsWindowFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ShowBareWindow([&](bool ok) {
            if (!ok)
                state.SkipWithError("the window did not show");
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        });
    }
}
BENCHMARK(BM_BareWidgetsWindowFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Keeps the mean time of each benchmark to print the ratio after the table.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                Means[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> Means;
};

// The registrations the program makes once before its window.
void RegisterProgramClasses()
{
    RegisterDesktopClasses();
    TDesktopUserDisplay::Register();
    RegisterInteractions();
    TInstallKey::SetFolder(GetDataFolder());
}

constexpr char ChildOption[] = "--start-child";

// A child process: starts as the program does, says "shown" once its window
// is exposed, and ends. (The bare program it is compared with is a small
// executable of its own, so that it does not load this one's libraries.)
int RunProgramChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    Rtl::TManualClockScope clock;
    const auto report = [](bool ok) {
        std::fputs(ok ? "shown\n" : "failed\n", stdout);
        std::fflush(stdout);
    };
    RegisterProgramClasses();
    ShowProgramWindow(report);
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    FreeAppOption();
    FreeAllLoggers();
    return 0;
}

// Milliseconds from starting a child until it says its window shows, or a
// negative number when it did not.
double TimeChildStart(const QString& program, const QStringList& arguments)
{
    QProcess child;
    // The offscreen platform's chatter would bury the figures.
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    QByteArray said;
    while (!said.contains('\n') && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    return said.startsWith("shown") ? ms : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Both children in turn, so that a busy moment of the machine touches both.
void CompareFreshStarts(int rounds)
{
    std::vector<double> program, bare;
    for (int round = 0; round < rounds; ++round) {
        const double p = TimeChildStart(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildOption)});
        const double b = TimeChildStart(QStringLiteral(PLV_BARE_WINDOW_CHILD), {});
        if (p < 0 || b < 0) {
            std::printf("fresh-process start: a child did not show its window\n");
            return;
        }
        program.push_back(p);
        bare.push_back(b);
    }
    const double p = Median(program), b = Median(bare);
    std::printf("fresh-process start to the shown window (median of %d): program %.1f ms, bare Qt Widgets "
                "program %.1f ms: %.2fx (aim: at most 3x)\n",
                rounds, p, b, p / b);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], ChildOption) == 0)
            return RunProgramChild(argc, argv);

    QTemporaryDir sandbox;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, sandbox.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", (sandbox.path() + "/runtime").toUtf8());
    QDir().mkpath(sandbox.path() + "/runtime");
    QFile::setPermissions(sandbox.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Deferred calls (the online confirmation of the user) never run: the
    // measure stays off the network.
    Rtl::TManualClockScope clock;
    RegisterProgramClasses();
    PrepareProfile();

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double program = reporter.Means["BM_MainWindowFirstShow"];
    const double bare = reporter.Means["BM_BareWidgetsWindowFirstShow"];
    if (program > 0 && bare > 0)
        std::printf("main window / bare window, in one process: %.2fx (aim: at most 3x)\n", program / bare);
    CompareFreshStarts(9);
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    FreeAppOption();
    FreeAllLoggers();
    return 0;
}
