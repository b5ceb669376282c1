// The window's keys after one of the program's boxes: the box closed with a
// click gives the keyboard back to the window, so the next shortcut acts,
// also when no window had the keyboard before the box (at the program's
// start); a box that closes while the user is in another program takes the
// keyboard from nobody, and with two main windows shown a box that came
// while neither had the keyboard gives it to neither. The file dialog,
// closed with Return while its list of matching names is open, gives the
// keyboard back too.
#include "RealWindowFixture.h"
#include "BoxClicks.h"

#include "app/FormMain.h"
#include "app/UMainPanelFactory.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/panels/UPercentComboEdit.h"

#include "base/texts/UAlert.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogFileService.h"
#include "ui/controls/QxModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class MainWindowKeyboardReturn : public TRealWindowTest {
protected:
    MainWindowKeyboardReturn() : TRealWindowTest(QSize(900, 600)) { SetAlertService(&FBoxService); }
    ~MainWindowKeyboardReturn() override { SetAlertService(nullptr); }

    void ActivateWindow()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // As at the program's start: the window system has given no window of
    // the program the keyboard (another program's window had it, and went).
    static void NoWindowHasTheKeyboard()
    {
        {
            QWindow elsewhere;
            elsewhere.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &elsewhere; }, 5000));
        }
        ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
    }

private:
    TDialogAlertService FBoxService;
};

} // namespace

// A project opened from its file, the first time and again after it was
// closed, has the keyboard on its canvas; the zoom box in the status bar
// shows no sign of taking the keys (no focus, no text selected for typing).
TEST_F(MainWindowKeyboardReturn, AnOpenedProjectHasTheKeyboardOnItsCanvas)
{
    ActivateWindow();
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    saveDialog.Answer = folder + QStringLiteral("/Focus");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_TRUE(window->CloseProject(false));
    auto* zoom = window->findChild<TPercentComboEdit*>(QStringLiteral("Cmb_Zoom"));
    ASSERT_NE(zoom, nullptr);
    for (const char* round : {"opened", "reopened"}) {
        SCOPED_TRACE(round);
        openDialog.Answer = folder + QStringLiteral("/Focus.vd");
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(window->PageWorker()->CurrentPage(), nullptr);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(window->WorkScrollArea()->isAncestorOf(focused))
                << focused->objectName().toStdString() << " " << focused->metaObject()->className();
        EXPECT_FALSE(zoom->hasFocus() || zoom->lineEdit()->hasFocus());
        EXPECT_FALSE(zoom->lineEdit()->hasSelectedText()) << "the zoom box looks as if typed into";
        ASSERT_TRUE(window->CloseProject(false));
    }
}

TEST_F(MainWindowKeyboardReturn, ABoxClosedWithAClickLeavesTheWindowsKeysWorking)
{
    ActivateWindow();
    TBoxClicks boxes;
    boxes.Answer({TBoxAnswer::Yes});
    TAlert::Ok(QStringLiteral("Saved."));
    ASSERT_EQ(boxes.Texts.size(), 1);
    QSignalSpy fullScreen(window->Action(QStringLiteral("Act_FullScreen")), &QAction::triggered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_EQ(fullScreen.count(), 1) << "F11 right after the box";
}

TEST_F(MainWindowKeyboardReturn, ABoxClosingWhileTheUserIsElsewhereTakesNoKeyboard)
{
    ActivateWindow();
    // The user moves to another program while the box is up; the box then
    // closes by itself.
    QTimer::singleShot(200, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        {
            // Another program's window takes the keyboard, and goes.
            QWindow elsewhere;
            elsewhere.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &elsewhere; }, 5000));
        }
        ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
        static_cast<QDialog*>(box)->reject();
    });
    TAlert::Ok(QStringLiteral("Saved."));
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

TEST_F(MainWindowKeyboardReturn, ABoxAtTheStartGivesTheKeyboardToTheWindow)
{
    NoWindowHasTheKeyboard();
    TBoxClicks boxes;
    boxes.Answer({TBoxAnswer::Yes});
    TAlert::Ok(QStringLiteral("Welcome back."));
    ASSERT_EQ(boxes.Texts.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000))
        << "the keyboard went nowhere after the box";
    QSignalSpy fullScreen(window->Action(QStringLiteral("Act_FullScreen")), &QAction::triggered);
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_EQ(fullScreen.count(), 1) << "F11 right after the box";
}

TEST_F(MainWindowKeyboardReturn, WithTwoMainWindowsABoxFromNowhereGivesTheKeyboardToNeither)
{
    TFrm_Main second(std::make_shared<TMainPanelFactory>());
    second.resize(600, 400);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    NoWindowHasTheKeyboard();
    TBoxClicks boxes;
    boxes.Answer({TBoxAnswer::Yes});
    TAlert::Ok(QStringLiteral("Saved."));
    ASSERT_EQ(boxes.Texts.size(), 1);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), nullptr) << "which window the user meant is unknown";
}

TEST_F(MainWindowKeyboardReturn, AFileChosenWithReturnFromTheMatchingNamesGivesTheKeyboardBack)
{
    ActivateWindow();
    QTemporaryDir folder;
    for (const char* name : {"plan-a.vd", "plan-b.vd"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    bool listShown = false;
    // The user types the start of the name, the matching names drop down,
    // and Return takes the one typed out. The folder's names are read on a
    // thread of the file model, which a busy machine may hold up for a while.
    // Whatever goes wrong, the dialog closes, so that the call returns and the
    // test fails instead of hanging.
    QxComsTest::WhenModalShownWithin(QxComsTest::OpensAtOnceMs, [&](QDialog* shown) {
        const auto closeIfOpen = qScopeGuard([shown = QPointer<QDialog>(shown)] {
            if (shown && shown->isVisible())
                shown->reject();
        });
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_TRUE(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        QTest::keyClicks(name, folder.filePath(QStringLiteral("plan-")));
        QCompleter* completer = name->completer();
        ASSERT_TRUE(completer);
        listShown = QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 30000);
        ASSERT_TRUE(listShown);
        QTest::keyClicks(completer->popup(), QStringLiteral("a.vd"));
        // Each key filters the names again; the list may hide and show while
        // the file model answers, and Return must reach it shown.
        const QString typed = folder.filePath(QStringLiteral("plan-a.vd"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible() && name->text() == typed; }, 30000))
            << "typed " << name->text().toStdString() << ", list shown " << completer->popup()->isVisible();
        QTest::keyClick(completer->popup(), Qt::Key_Return);
    });
    const QString chosen = TDialogFileService().GetOpenFileName(QStringLiteral("Projects (*.vd)"));
    EXPECT_TRUE(listShown) << "the matching names never dropped down";
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("plan-a.vd")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000))
        << "the keyboard went nowhere after the file dialog";
    QSignalSpy fullScreen(window->Action(QStringLiteral("Act_FullScreen")), &QAction::triggered);
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_EQ(fullScreen.count(), 1) << "F11 right after the file dialog";
}
