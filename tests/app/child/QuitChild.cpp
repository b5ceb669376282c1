// The program's own entry, ended by a user a moment after its window shows:
// the mouse rests on a button with a hover hint (so the hint manager has a
// pending timer, as it often has when a user quits), then the window closes
// the way the user closes it. It says "closing" on its standard output just
// before, so that the quit test times only the way out.
//
// Copied into a player package it starts as the player: once its run shows
// a page it says "running", the page's title and how many dark pixels the
// window shows, then ends the run with Esc as a user does; the program is
// to end by itself then. With
// --prepare-profile it only stores a logged-in user in the profile of the
// folders the environment names, so that no sign-in dialog stands open.
// With --without-catalogue the component catalogue it reads is damaged, and
// with --without-component-data the catalogue and the pictures the
// components draw with are missing altogether, so that the main window
// cannot be built: each message box that shows says
// "box: " and its text, and is answered with Return as a user does.
#include "base/core/EncryptUtils.h"
#include "base/core/Logger.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogFileService.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/document/UVellPage.h"
#include "ui/preview/UVellPreviewController.h"
#include "app/FormMain.h"
#include "../MainWindowProbe.h"
#include "app/UMainRunMode.h"
#include "app/UProgramBody.h"
#include "app/UStandalonePlayer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QThreadPool>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Waits for the main window's first exposure, then hovers and closes.
class TQuitProbe : public QObject {
public:
    TQuitProbe() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FDone || event->type() != QEvent::Expose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (QDialog* box = window && window->isExposed() ? DialogOf(*window) : nullptr) {
            QTimer::singleShot(0, box, [box] { AnswerBox(*box); });
            return false;
        }
        QWidget* main = window && window->isExposed() ? MainWindowOf(*window) : nullptr;
        if (!main)
            return false;
        FDone = true;
        if (IsStandalonePlayer())
            WatchRun(*main);
        else
            QTimer::singleShot(0, this, [main] { HoverThenClose(*main); });
        return false;
    }

private:
    static QWidget* MainWindowOf(const QWindow& window)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == &window && top->objectName() == QLatin1String("Frm_Main"))
                return top;
        return nullptr;
    }

    static QDialog* DialogOf(const QWindow& window)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == &window && top->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    return dialog;
        return nullptr;
    }

    static void AnswerBox(QDialog& box)
    {
        const auto* text = box.findChild<QLabel*>(QStringLiteral("Label1"));
        std::printf("box: %s\n", text ? qPrintable(text->text()) : "");
        std::fflush(stdout);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &release);
    }

    static void HoverThenClose(QWidget& main)
    {
        if (auto* button = main.findChild<QWidget*>(QStringLiteral("Btn_FullScreen"))) {
            QEnterEvent enter(QPointF(2, 2), button->mapTo(&main, QPointF(2, 2)), button->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(button, &enter);
        }
        std::fputs("closing\n", stdout);
        std::fflush(stdout);
        main.close();
    }

    // Looks at the run once it shows its page, then presses Esc.
    void WatchRun(QWidget& main)
    {
        auto* window = dynamic_cast<TFrm_Main*>(&main);
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, window, poll] {
            TMainRunMode* run = window ? TMainWindowProbe::RunMode(*window) : nullptr;
            TVellPreviewController* controller = run ? run->Controller() : nullptr;
            TVellPageWorker* worker = window ? window->PageWorker() : nullptr;
            if (!controller || !controller->IsReady() || controller->IsChangingPage() || !worker ||
                !worker->CurrentPage())
                return;
            // One more turn, so that the page has painted.
            if (!FSeenReady) {
                FSeenReady = true;
                return;
            }
            poll->stop();
            ReportAndEndRun(*window, *worker->CurrentPage());
        });
        poll->start(50);
    }

    static void ReportAndEndRun(TFrm_Main& window, const TVellPage& page)
    {
        const QImage shot = window.grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 160 ? 1 : 0;
        std::printf("running \"%s\" dark=%d\n", qPrintable(page.Title()), dark);
        std::fflush(stdout);
        QWidget* target = window.WorkScrollArea()->viewport();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    bool FDone = false;
    bool FSeenReady = false;
};

int PrepareProfile()
{
    RegisterDesktopClasses();
    TDesktopUserDisplay::Register();
    RegisterInteractions();
    TInstallKey::SetFolder(GetDataFolder());
    TUserProfile profile;
    profile.Open();
    TUserInfo user;
    user.SetEmail(QStringLiteral("quit@example.com"));
    user.ID = QStringLiteral("42");
    user.NickName = QStringLiteral("Quit");
    user.SID = QStringLiteral("prepared-session-token");
    profile.SetLastUser(&user);
    profile.Save();
    FreeAllLoggers();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--prepare-profile")
        return PrepareProfile();
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setApplicationVersion(QStringLiteral(PLV_VERSION_TEXT));
    TDialogAlertService alerts;
    SetAlertService(&alerts);
    TDialogFileService fileDialogs;
    SetFileDialogService(&fileDialogs);
    TQuitProbe probe;
    // The damaged catalogue is found first only when asked for: resources
    // are searched in the order they were registered.
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--without-catalogue") {
        Q_CLEANUP_RESOURCE(component_data);
        Q_INIT_RESOURCE(component_data);
    } else {
        Q_CLEANUP_RESOURCE(unreadable_catalogue);
    }
    if (mode == "--without-component-data")
        Q_CLEANUP_RESOURCE(component_data);

    const int result = TProgramBody({QCoreApplication::applicationFilePath()}).Run();

    // Work handed to the pool (listing backups, measuring their folder) may
    // still read the options and write to the log: it ends before they go.
    QThreadPool::globalInstance()->waitForDone();
    FreeAppOption();
    FreeAllLoggers();
    SetFileDialogService(nullptr);
    SetAlertService(nullptr);
    return result;
}
