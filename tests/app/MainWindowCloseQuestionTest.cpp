// Closing a project with unsaved work asks first, whatever closes it (the
// close command, the window's close, logging out), for a signed-in user with
// the window's cloud and team glue as the program builds them: No leaves
// the file byte for byte and offers nothing to the cloud; Yes saves, and only
// then is the cloud copy offered its update; a project never saved asks one
// question. The boxes are the real ones, answered with clicks.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/document/UProjectManager.h"
#include "ui/accounts/UUserManager.h"
#include "ui/cloud/FormCloudProgress.h"

#include "ui/controls/QxModalWatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

using namespace CloudTest;

namespace {

const QString SaveQuery = QStringLiteral("Would you like to save the current project?");
const QString SyncQuery = QStringLiteral("The project is modified. Sync it now?");

enum class TCloseBy { CtrlW, FileMenuClose, LogOut, WindowClose };

class MainWindowCloseQuestion : public TProgramWindowTest {
protected:
    MainWindowCloseQuestion() : TProgramWindowTest(QSize(1200, 800)) { AppOption()->IsPromptSyncWithClose = true; }

    // A saved project with one button, uploaded to the cloud by Ctrl+F5.
    void MakeCloudProject()
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        Button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(60, 60));
        ASSERT_NE(Button, nullptr);
        saveDialog.Answer = Folder + QStringLiteral("/Trip");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_EQ(window->ProjectManager()->FileName(), File());
        QxComsTest::WhenModalShownWithin(30000, [](QDialog* dialog) {
            auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(form->Btn_Upload, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 120000));
            QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
        });
        PressOnWindow(Qt::Key_F5, Qt::ControlModifier);
        WaitForSyncEnd();
        ASSERT_TRUE(Record.IsNeedPushWhenClosing(window->ProjectManager()->ID(), window->ProjectManager()->Name()));
    }

    // The button moved by a key, Ctrl+S, Ctrl+Z: the canvas differs from
    // the file, which holds the move.
    void MoveSaveUndo()
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*Button, QPointF(6, 6)));
        QApplication::processEvents();
        PressOnWindow(Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_TRUE(window->isWindowModified());
        PressOnWindow(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(window->isWindowModified());
        SavedBytes = FileBytes(File());
        PressOnWindow(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(window->isWindowModified()) << "the undo left what the file holds";
    }

    void Close(TCloseBy how)
    {
        switch (how) {
        case TCloseBy::CtrlW: PressOnWindow(Qt::Key_W, Qt::ControlModifier); break;
        case TCloseBy::FileMenuClose:
            window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
            break;
        case TCloseBy::LogOut: GetUserManager().Logout(); break;
        case TCloseBy::WindowClose: window->close(); break;
        }
        QApplication::processEvents();
    }

    void PressOnWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key, modifiers);
        QApplication::processEvents();
    }

    QString File() const { return Folder + QStringLiteral("/Trip.vd"); }

    QString Folder = TestSupport::NewTempFolder();
    TVellComponent* Button = nullptr;
    QByteArray SavedBytes;
};

} // namespace

// Every way of closing asks before anything saves; No closes with the file
// as the last save left it and offers the cloud nothing.
TEST_F(MainWindowCloseQuestion, NoClosesWithTheFileAsSavedOnEveryPath)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    // The window's close is last: after it the program is quitting.
    for (TCloseBy how : {TCloseBy::CtrlW, TCloseBy::FileMenuClose, TCloseBy::LogOut, TCloseBy::WindowClose}) {
        SCOPED_TRACE(int(how));
        if (how == TCloseBy::CtrlW) {
            MakeCloudProject();
        } else {
            window->DoOpenProjectFromFile(File(), false);
            ASSERT_NE(window->ProjectManager(), nullptr);
            WaitForSyncEnd();
            Button = window->PageWorker()->RootGroup()->Items().value(0);
            ASSERT_NE(Button, nullptr);
        }
        MoveSaveUndo();
        Boxes.Clear();
        Boxes.Answer({TBoxAnswer::No});
        Close(how);
        EXPECT_EQ(Boxes.Texts, QStringList{SaveQuery});
        EXPECT_EQ(Boxes.Unexpected, QStringList());
        EXPECT_EQ(window->ProjectManager(), nullptr);
        EXPECT_EQ(FileBytes(File()), SavedBytes) << "No keeps the file byte for byte";
    }
    EXPECT_FALSE(window->isVisible());
}

// Yes saves what the canvas shows; only then is the cloud copy offered its
// update, and the project closes.
TEST_F(MainWindowCloseQuestion, YesSavesThenOffersTheCloudSync)
{
    MakeCloudProject();
    MoveSaveUndo();
    const qreal shownX = Button->X();
    Boxes.Clear();
    Boxes.Answer({TBoxAnswer::Yes, TBoxAnswer::No});
    Close(TCloseBy::CtrlW);
    EXPECT_EQ(Boxes.Texts, (QStringList{SaveQuery, SyncQuery}));
    EXPECT_EQ(Boxes.Unexpected, QStringList());
    EXPECT_EQ(window->ProjectManager(), nullptr);
    EXPECT_NE(FileBytes(File()), SavedBytes);

    window->DoOpenProjectFromFile(File(), false);
    WaitForSyncEnd();
    ASSERT_NE(window->ProjectManager(), nullptr);
    TVellComponent* reopened = window->PageWorker()->RootGroup()->Items().value(0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->X(), shownX) << "the file holds the undone state";
}

// A project never saved: one question; No closes it, Yes asks for a name
// and saves, and nothing more is asked.
TEST_F(MainWindowCloseQuestion, ANeverSavedProjectAsksOnce)
{
    struct TCase {
        const char* Name;
        TBoxAnswer Answer;
        bool Saved;
    };
    const std::vector<TCase> cases = {{"No", TBoxAnswer::No, false}, {"Yes", TBoxAnswer::Yes, true}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        ASSERT_NE(window->ProjectManager(), nullptr);
        ASSERT_NE(window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(40, 40)), nullptr);
        const QString name = Folder + QStringLiteral("/New%1").arg(++n);
        saveDialog.Answer = name;
        Boxes.Clear();
        Boxes.Answer({c.Answer});
        Close(TCloseBy::CtrlW);
        EXPECT_EQ(Boxes.Texts, QStringList{SaveQuery});
        EXPECT_EQ(Boxes.Unexpected, QStringList());
        EXPECT_EQ(window->ProjectManager(), nullptr);
        EXPECT_EQ(QFileInfo::exists(name + QStringLiteral(".vd")), c.Saved);
    }
}
