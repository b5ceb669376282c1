// Start-up to the first shown main window, logged in through a prepared
// profile, beside a bare Qt Widgets main window shown the same way in the
// same run; the ratio is printed at the end. One iteration is what the
// program does after its application object exists: options, texts, the
// record of running instances, the window with its managers and panels,
// the restored user, and the show until the window system exposes it.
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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>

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

void BM_MainWindowFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FreeAppOption();
        AppOption();
        if (!LanguageManager().LoadDefaultLanguage())
            state.SkipWithError("no language texts");
        TMultiInstanceManager instances;
        SetMultiInstanceManager(&instances);
        {
            TFrm_Main window(std::make_shared<TMainPanelFactory>());
            window.AttachInstanceService();
            window.ConnectUserManager();
            GetUserManager().AutoLoginUser();
            window.show();
            if (!QTest::qWaitForWindowExposed(&window) || !GetUserManager().CurrentUser())
                state.SkipWithError("the window did not show with the user logged in");
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        }
        FreeUserManager();
        SetMultiInstanceManager(nullptr);
    }
}
BENCHMARK(BM_MainWindowFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A main window with a menu, a central widget and a status bar.
void BM_BareWidgetsWindowFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
        window.setCentralWidget(new QLabel(QStringLiteral("Plotvane")));
        window.statusBar();
        window.resize(1200, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window did not show");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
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

} // namespace

int main(int argc, char** argv)
{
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
    RegisterDesktopClasses();
    TDesktopUserDisplay::Register();
    RegisterInteractions();
    TInstallKey::SetFolder(GetDataFolder());
    PrepareProfile();

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double program = reporter.Means["BM_MainWindowFirstShow"];
    const double bare = reporter.Means["BM_BareWidgetsWindowFirstShow"];
    if (program > 0 && bare > 0)
        std::printf("main window / bare window: %.2fx (aim: at most 3x)\n", program / bare);
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    FreeAppOption();
    FreeAllLoggers();
    return 0;
}
