// Start-up of the program beside plain Qt Widgets, measured two ways:
// - in fresh processes, the measure a user feels: from starting a process
//   until its window has shown, the program's own body (logged in through a
//   prepared profile) against a small bare Qt Widgets program. Loading the
//   libraries, the application object, fonts, options, texts, the component
//   catalogue, the icon packages and the restored user all count here.
// - in one process: the program's window (with its options, texts, record of
//   running instances and restored user) against a copy of the very same
//   widget tree made of plain Qt widgets, shown the same way. That ratio is
//   what the program adds to the cost of the widgets it shows. (A bare
//   three-widget window is no floor in a warm process: against it the ratio
//   only counts how many widgets the window has.)
#include "base/core/EncryptUtils.h"
#include "BenchPaths.h"
#include "base/core/Logger.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogFileService.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "platform/rtl/TScheduler.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "app/FormMain.h"
#include "app/UMainPanelFactory.h"
#include "app/UProgramBody.h"

#include "child/ExposeProbe.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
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

// Runs the event loop until the window's first exposure has been handled;
// QTest's wait would sleep between its looks.
bool WaitUntilShown(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// What the program does for its window once its application object exists;
// `shown` gets the window and whether it showed with the user logged in.
void ShowProgramWindow(const std::function<void(bool, QMainWindow&)>& shown)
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
        shown(texts && WaitUntilShown(window) && GetUserManager().CurrentUser(), window);
    }
    FreeUserManager();
    SetMultiInstanceManager(nullptr);
}

// ---- The same widget tree in plain Qt widgets ----

// One widget of the program's window, as the nearest plain Qt class.
struct TPlainWidget {
    int Parent = -1; // index into the list; -1 is the window itself
    QByteArray QtClass;
    QString Name;
    QRect Geometry;
    bool Hidden = false;
    QString Text;
    std::vector<int> Actions;
};

struct TPlainAction {
    QString Text;
    QKeySequence Shortcut;
    bool Checkable = false;
    int Menu = -1; // the widget index of the menu it opens
};

struct TPlainWindowShape {
    std::vector<TPlainWidget> Widgets;
    std::vector<TPlainAction> Actions;
    std::vector<int> WindowActions;
    int Central = -1, MenuBar = -1, StatusBar = -1;
};

// The classes the copy is made of: every widget becomes the nearest of these
// that it derives from, or a plain QWidget.
QWidget* MakePlainWidget(const QByteArray& name, QWidget* parent)
{
    static const std::map<QByteArray, std::function<QWidget*(QWidget*)>> makers = {
        {"QLabel", [](QWidget* p) { return new QLabel(p); }},
        {"QPushButton", [](QWidget* p) { return new QPushButton(p); }},
        {"QToolButton", [](QWidget* p) { return new QToolButton(p); }},
        {"QCheckBox", [](QWidget* p) { return new QCheckBox(p); }},
        {"QRadioButton", [](QWidget* p) { return new QRadioButton(p); }},
        {"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }},
        {"QComboBox", [](QWidget* p) { return new QComboBox(p); }},
        {"QSpinBox", [](QWidget* p) { return new QSpinBox(p); }},
        {"QDoubleSpinBox", [](QWidget* p) { return new QDoubleSpinBox(p); }},
        {"QSlider", [](QWidget* p) { return new QSlider(p); }},
        {"QScrollBar", [](QWidget* p) { return new QScrollBar(p); }},
        {"QTextEdit", [](QWidget* p) { return new QTextEdit(p); }},
        {"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); }},
        {"QTreeView", [](QWidget* p) { return new QTreeView(p); }},
        {"QListView", [](QWidget* p) { return new QListView(p); }},
        {"QHeaderView", [](QWidget* p) { return new QHeaderView(Qt::Horizontal, p); }},
        {"QScrollArea", [](QWidget* p) { return new QScrollArea(p); }},
        {"QAbstractScrollArea", [](QWidget* p) { return new QAbstractScrollArea(p); }},
        {"QSplitter", [](QWidget* p) { return new QSplitter(p); }},
        {"QStackedWidget", [](QWidget* p) { return new QStackedWidget(p); }},
        {"QTabBar", [](QWidget* p) { return new QTabBar(p); }},
        {"QMenu", [](QWidget* p) { return new QMenu(p); }},
        {"QMenuBar", [](QWidget* p) { return new QMenuBar(p); }},
        {"QStatusBar", [](QWidget* p) { return new QStatusBar(p); }},
        {"QFrame", [](QWidget* p) { return new QFrame(p); }},
    };
    const auto found = makers.find(name);
    return found != makers.end() ? found->second(parent) : new QWidget(parent);
}

QByteArray NearestPlainClass(const QWidget& widget)
{
    static const std::set<QByteArray> known = {
        "QLabel", "QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QLineEdit", "QComboBox",
        "QSpinBox", "QDoubleSpinBox", "QSlider", "QScrollBar", "QTextEdit", "QPlainTextEdit", "QTreeView",
        "QListView", "QHeaderView", "QScrollArea", "QAbstractScrollArea", "QSplitter", "QStackedWidget",
        "QTabBar", "QMenu", "QMenuBar", "QStatusBar", "QFrame"};
    for (const QMetaObject* meta = widget.metaObject(); meta; meta = meta->superClass())
        if (known.count(meta->className()))
            return meta->className();
    return "QWidget";
}

class TShapeCapture {
public:
    explicit TShapeCapture(QMainWindow& window) : FWindow(window) {}

    TPlainWindowShape Take()
    {
        FShape.WindowActions = ActionsOf(FWindow);
        Walk(FWindow, -1);
        return std::move(FShape);
    }

private:
    void Walk(QWidget& parent, int parentIndex)
    {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget)
                continue;
            const int index = int(FShape.Widgets.size());
            TPlainWidget plain;
            plain.Parent = parentIndex;
            plain.QtClass = NearestPlainClass(*widget);
            plain.Name = widget->objectName();
            plain.Geometry = widget->geometry();
            plain.Hidden = widget->isHidden();
            if (auto* label = qobject_cast<QLabel*>(widget))
                plain.Text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                plain.Text = button->text();
            FShape.Widgets.push_back(plain);
            if (widget == FWindow.centralWidget())
                FShape.Central = index;
            else if (widget == FWindow.menuWidget())
                FShape.MenuBar = index;
            else if (parentIndex == -1 && qobject_cast<QStatusBar*>(widget))
                FShape.StatusBar = index;
            FMenus[widget] = index;
            Walk(*widget, index);
            FShape.Widgets[index].Actions = ActionsOf(*widget);
        }
    }

    std::vector<int> ActionsOf(QWidget& widget)
    {
        std::vector<int> indexes;
        for (QAction* action : widget.actions()) {
            const auto known = FActions.find(action);
            if (known != FActions.end()) {
                indexes.push_back(known->second);
                continue;
            }
            TPlainAction plain{action->text(), action->shortcut(), action->isCheckable(), -1};
            if (action->menu()) {
                const auto menu = FMenus.find(action->menu());
                plain.Menu = menu != FMenus.end() ? menu->second : -1;
            }
            FActions[action] = int(FShape.Actions.size());
            indexes.push_back(int(FShape.Actions.size()));
            FShape.Actions.push_back(plain);
        }
        return indexes;
    }

    QMainWindow& FWindow;
    TPlainWindowShape FShape;
    std::map<QAction*, int> FActions;
    std::map<QObject*, int> FMenus;
};

// Builds the copy; widgets that a plain parent makes itself (a scroll area's
// viewport and bars, a tree's header) are taken, not made twice.
class TPlainWindowBuilder {
public:
    TPlainWindowBuilder(const TPlainWindowShape& shape, QMainWindow& window) : FShape(shape), FWindow(window) {}

    void Build()
    {
        FWindow.setObjectName(QStringLiteral("Plain"));
        std::vector<QWidget*> made(FShape.Widgets.size(), nullptr);
        for (size_t i = 0; i < FShape.Widgets.size(); ++i) {
            const TPlainWidget& plain = FShape.Widgets[i];
            QWidget* parent = plain.Parent < 0 ? &FWindow : made[plain.Parent];
            made[i] = Make(int(i), plain, *parent);
            FTaken.insert(made[i]);
            made[i]->setObjectName(plain.Name);
            if (int(i) != FShape.Central && int(i) != FShape.MenuBar && int(i) != FShape.StatusBar)
                made[i]->setGeometry(plain.Geometry);
            if (plain.Hidden)
                made[i]->hide();
            if (auto* label = qobject_cast<QLabel*>(made[i]))
                label->setText(plain.Text);
            else if (auto* button = qobject_cast<QAbstractButton*>(made[i]))
                button->setText(plain.Text);
        }
        std::vector<QAction*> actions;
        for (const TPlainAction& plain : FShape.Actions) {
            auto* menu = plain.Menu >= 0 ? qobject_cast<QMenu*>(made[plain.Menu]) : nullptr;
            QAction* action = menu ? menu->menuAction() : new QAction(&FWindow);
            action->setText(plain.Text);
            action->setShortcut(plain.Shortcut);
            action->setCheckable(plain.Checkable);
            actions.push_back(action);
        }
        const auto attach = [&](QWidget& widget, const std::vector<int>& indexes) {
            for (int index : indexes)
                widget.addAction(actions[index]);
        };
        attach(FWindow, FShape.WindowActions);
        for (size_t i = 0; i < FShape.Widgets.size(); ++i)
            attach(*made[i], FShape.Widgets[i].Actions);
    }

private:
    QWidget* Make(int index, const TPlainWidget& plain, QWidget& parent)
    {
        if (index == FShape.MenuBar)
            return FWindow.menuBar();
        if (index == FShape.StatusBar)
            return FWindow.statusBar();
        if (QWidget* own = TakeOwnChild(parent, plain))
            return own;
        QWidget* widget = MakePlainWidget(plain.QtClass, index == FShape.Central ? nullptr : &parent);
        if (index == FShape.Central)
            FWindow.setCentralWidget(widget);
        return widget;
    }

    QWidget* TakeOwnChild(QWidget& parent, const TPlainWidget& plain)
    {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !FTaken.count(widget) && widget->objectName() == plain.Name &&
                NearestPlainClass(*widget) == plain.QtClass) {
                FTaken.insert(widget);
                return widget;
            }
        }
        return nullptr;
    }

    const TPlainWindowShape& FShape;
    QMainWindow& FWindow;
    std::set<QWidget*> FTaken;
};

TPlainWindowShape& ProgramShape()
{
    static TPlainWindowShape shape;
    return shape;
}

void BM_MainWindowFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ShowProgramWindow([&](bool ok, QMainWindow&) {
            if (!ok)
                state.SkipWithError("the window did not show with the user logged in");
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        });
    }
}
BENCHMARK(BM_MainWindowFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_SameTreeOfPlainWidgetsFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QMainWindow window;
            TPlainWindowBuilder(ProgramShape(), window).Build();
            window.show();
            if (!WaitUntilShown(window))
                state.SkipWithError("the window did not show");
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        }
    }
}
BENCHMARK(BM_SameTreeOfPlainWidgetsFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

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
constexpr char PrepareOption[] = "--prepare-profile";

// A child process: the program's own entry, which says "shown" once its
// main window has shown and then closes that window, so the program ends
// the way it always does. (The bare program it is compared with is a small
// executable of its own, so that it does not load this one's libraries.)
int RunProgramChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    TDialogAlertService alerts;
    SetAlertService(&alerts);
    TDialogFileService fileDialogs;
    SetFileDialogService(&fileDialogs);
    TExposeProbe probe([](QWidget& window) { return window.objectName() == QLatin1String("Frm_Main"); },
                       [](QWidget& window) { window.close(); });

    const int result = TProgramBody({QCoreApplication::applicationFilePath()}).Run();

    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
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

// Every folder the program writes to lies in a sandbox, and the service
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

// The shape of the program's window, taken from one first show.
void CaptureProgramShape()
{
    ShowProgramWindow([](bool, QMainWindow& window) { ProgramShape() = TShapeCapture(window).Take(); });
}

} // namespace

// Without options: both comparisons in a sandbox. With --prepare-profile:
// only the logged-in profile, in the folders the environment names, so that
// a profiler can run one child (--start-child) by hand.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], ChildOption) == 0)
            return RunProgramChild(argc, argv);
        if (std::strcmp(argv[i], PrepareOption) == 0) {
            QApplication app(argc, argv);
            RegisterProgramClasses();
            PrepareProfile();
            FreeAllLoggers();
            return 0;
        }
    }

    QTemporaryDir sandbox;
    EnterSandbox(sandbox.path());
    QApplication app(argc, argv);
    // Deferred calls (the online confirmation of the user) never run in this
    // process: the in-process measure stays off the network.
    Rtl::TManualClockScope clock;
    RegisterProgramClasses();
    PrepareProfile();
    CaptureProgramShape();

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double program = reporter.Means["BM_MainWindowFirstShow"];
    const double plain = reporter.Means["BM_SameTreeOfPlainWidgetsFirstShow"];
    if (program > 0 && plain > 0)
        std::printf("in one process: main window / the same %zu widgets as plain Qt widgets: %.2fx\n",
                    ProgramShape().Widgets.size(), program / plain);
    CompareFreshStarts(9);
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    FreeAppOption();
    FreeAllLoggers();
    return 0;
}
