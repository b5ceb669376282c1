// Every way the program saves a project marks the same moment as saved: an
// edit, a save made that way, then undo, and the caption, the page tree and
// the close prompt all say the project holds something the file does not;
// redo, and they all say it is saved again. The file keeps what the save wrote.
#include "RealWindowFixture.h"

#include "base/utils/UDialogTypes.h"
#include "model/document/UProjectManager.h"
#include "model/document/UTemplatePackage.h"
#include "model/sharing/FakeInstanceService.h"
#include "platform/rtl/TScheduler.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/sharing/FormDownloadApp.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainSharingCommands.h"

#include "MainWindowProbe.h"
#include "TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolButton>

#include <functional>
#include <ostream>

using namespace TestSupport;

namespace {

// Runs one test body once per row of a table whose rows pair a name with a function that saves by
// a different route. The fixture builds and saves a phone project, then reads the modified state
// from the caption, the current page's tree row and the document together. The body inserts a
// button, hands the fixture to the row's save function, and steps back and forward over that save
// with undo and redo. The save functions are free functions, so they work through the fixture's
// public members, and an assertion failing in one ends only that function.
class MainWindowSavePathsTest;

struct TSavePath {
    const char* Name;
    std::function<void(MainWindowSavePathsTest&)> Save;
};

void PrintTo(const TSavePath& path, std::ostream* out)
{
    *out << path.Name;
}

class MainWindowSavePathsTest : public TRealWindowTest, public ::testing::WithParamInterface<TSavePath> {
public:
    using TRealWindowTest::alerts;
    using TRealWindowTest::folder;
    using TRealWindowTest::saveDialog;
    using TRealWindowTest::window;

    MainWindowSavePathsTest() : TRealWindowTest(QSize(1200, 800)) {}

    // A phone project saved once, its first page full of components.
    void MakeSavedProject()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(12);
        // The answer has to be in place before the command runs, because a project that has never
        // been saved asks for its file name.
        saveDialog.Answer = folder + QStringLiteral("/Travel");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_FALSE(window->ProjectManager()->FileName().isEmpty());
        ASSERT_FALSE(Modified().Any());
    }

    // The three marks are kept apart so that a disagreement fails either way: with the caption set
    // and the tree not, Any() is true and All() is false, so neither the saved nor the unsaved
    // check passes.
    struct TShown {
        bool Caption = false;
        bool Tree = false;
        bool Document = false;
        bool Any() const { return Caption || Tree || Document; }
        bool All() const { return Caption && Tree && Document; }
    };
    TShown Modified() const
    {
        QApplication::processEvents();
        TVellPage* page = window->PageWorker()->CurrentPage();
        // A missing page or tree row reads as not marked, so the checks for an unsaved project
        // fail instead of crashing.
        TVellTreeViewItem* item = page ? Tree()->FindTreeViewItem(page) : nullptr;
        return {window->isWindowModified(), item && item->IsModifiedMarkShown(),
                window->ProjectManager()->Document()->IsModified()};
    }
    // The close prompt speaks exactly when something is unsaved; cancelled,
    // the project stays open.
    bool ClosePromptAsks()
    {
        // The message list keeps growing over the test, so only its growth during this call
        // counts. Call this only with something unsaved: otherwise nothing asks, the project
        // closes, and the check on closed fails.
        const int before = alerts.Messages.size();
        alerts.MessageAnswers = {mrCancel};
        const bool closed = window->CloseProject(true);
        EXPECT_FALSE(closed) << "a cancelled prompt keeps the project";
        return alerts.Messages.size() > before;
    }

    Rtl::TManualClockScope clock;
    TFakeInstanceService instances;
};

void SaveWithFileSave(MainWindowSavePathsTest& t)
{
    t.window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
}

void SaveWithFileSaveAs(MainWindowSavePathsTest& t)
{
    // The answer has no extension while the check below expects Copy.vd. The project's file name
    // moves to the copy, which is why the test body reads the name only after the save.
    t.saveDialog.Answer = t.folder + QStringLiteral("/Copy");
    t.window->Action(QStringLiteral("Act_ProjectSaveAs"))->trigger();
    ASSERT_TRUE(t.window->ProjectManager()->FileName().endsWith(QStringLiteral("Copy.vd")));
}

void SaveForThePlayer(MainWindowSavePathsTest& t)
{
    // This object has to live until the command below has run; its LastPackage() then shows that
    // the export went through it.
    TMainSharingCommands sharing(*t.window, *t.window, *t.window);
    sharing.ExecutablePath = QStringLiteral(PLV_QUIT_CHILD);
    sharing.IconsFolder = t.folder + QStringLiteral("/icons");
    QDir().mkpath(sharing.IconsFolder);
    sharing.TempFolder = t.folder + QStringLiteral("/temp");
    sharing.Alert = [](const QString&) {};
    const QString out = t.folder + QStringLiteral("/out");
    sharing.AskOptions = [out](const QString&) -> std::optional<TExportAppOptions> {
        return TExportAppOptions{out, false};
    };
    t.window->Action(QStringLiteral("Act_ExportApp"))->trigger();
    ASSERT_FALSE(sharing.LastPackage().isEmpty());
}

void SaveForThePhone(MainWindowSavePathsTest& t)
{
    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*t.window)->Module();
    // A fixed address and a dialog that returns mrOk at once keep this route independent of the
    // machine's network and of a person at the screen.
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = t.folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    t.alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(t.window->findChild<QToolButton*>(QStringLiteral("Btn_QRCode")), Qt::LeftButton);
    auto* card = t.window->findChild<QWidget*>(QStringLiteral("FrameLocalWebServer"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("Img_Close")), Qt::LeftButton);
    t.clock.Advance(50);
}

void SaveForATemplate(MainWindowSavePathsTest& t)
{
    TTemplatePackage(*t.window->ProjectManager()).RequireSavedProject();
}

TEST_P(MainWindowSavePathsTest, UndoPastTheSaveShowsModifiedAndRedoShowsSaved)
{
    MakeSavedProject();
    ASSERT_NE(window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(200, 420)), nullptr);
    ASSERT_TRUE(Modified().All());

    GetParam().Save(*this);
    // An assertion that fails inside the save function only returns from that function; this stops
    // the body from judging a save that did not go through.
    ASSERT_FALSE(HasFailure());
    const QString file = window->ProjectManager()->FileName();
    // Kept to show after the redo that stepping through the history leaves the file alone.
    const QByteArray written = ReadAll(file);
    EXPECT_FALSE(Modified().Any()) << "the save made that way is a save";

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    const TShown undone = Modified();
    EXPECT_TRUE(undone.Caption);
    EXPECT_TRUE(undone.Tree);
    EXPECT_TRUE(undone.Document);
    EXPECT_TRUE(ClosePromptAsks());

    window->Action(QStringLiteral("Act_Redo"))->trigger();
    const TShown redone = Modified();
    EXPECT_FALSE(redone.Caption);
    EXPECT_FALSE(redone.Tree);
    EXPECT_FALSE(redone.Document);
    EXPECT_EQ(ReadAll(file), written);
    const int before = alerts.Messages.size();
    EXPECT_TRUE(window->CloseProject(true));
    EXPECT_EQ(alerts.Messages.size(), before) << "nothing unsaved: no question";
}

// GoogleTest needs unique name suffixes made of letters, digits and underscores, so each Name has
// to keep to those.
INSTANTIATE_TEST_SUITE_P(EverySave, MainWindowSavePathsTest,
                         ::testing::Values(TSavePath{"FileSave", SaveWithFileSave},
                                           TSavePath{"FileSaveAs", SaveWithFileSaveAs},
                                           TSavePath{"StandAlonePlayer", SaveForThePlayer},
                                           TSavePath{"PhonePreview", SaveForThePhone},
                                           TSavePath{"TemplatePackage", SaveForATemplate}),
                         [](const ::testing::TestParamInfo<TSavePath>& info) { return std::string(info.param.Name); });

} // namespace
