// The options dialog: every control writes its option at once (and into
// the options file), and the open canvas follows; values that do not fit
// keep what was stored.
#include "RealWindowFixture.h"

#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/FormAppSetting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

using UPlotvaneOptionsTypes::TFreezeState;

namespace {

// Drives the options dialog over a real main window and, after a change, compares up to three
// places: the shared options behind AppOption(), the options file read back by Written(), and the
// worker parameters of the open canvas. Options and file outlive a single test, so the fixture
// resets both before and after each one. A test that checks the canvas creates its project before
// calling OpenDialog(), since the dialog is handed the page worker that exists at that moment. The
// last test instead lets the main window open the dialog and works it with mouse and keys.
class SettingsDialogTest : public TRealWindowTest {
protected:
    SettingsDialogTest() : TRealWindowTest(QSize(1000, 620)) { ResetOptions(); }
    ~SettingsDialogTest() override { ResetOptions(); }

    // The file goes last, so anything the restore might write to it is gone too and the next test
    // starts without an options file.
    static void ResetOptions()
    {
        AppOption()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opRestoreDefault);
        QFile::remove(AppOptionFileName());
    }

    // The worker, project manager and container are read once, here; a project created later needs
    // a new dialog. The caller owns the result, and as a local of the test body it is destroyed
    // before the fixture's window.
    std::unique_ptr<TFrmAppSetting> OpenDialog()
    {
        auto dialog = std::make_unique<TFrmAppSetting>(window.get());
        dialog->SetPageWorker(window->PageWorker());
        dialog->SetProjectManager(window->ProjectManager());
        dialog->SetPageWorkerContainer(window->WorkContainer());
        return dialog;
    }

    // Setting the colour and reporting it are separate steps: OnChanged is called by hand, with
    // the box as sender, to run the dialog's handler as a user's choice would.
    static void PickColor(TQxComboColorBox* box, Fmx::TAlphaColor color)
    {
        box->SetColor(color);
        box->OnChanged(box);
    }

    // What the options file holds now.
    static std::unique_ptr<TAppOption> Written() { return LoadAppOptionFile(AppOptionFileName()); }
};

} // namespace

TEST_F(SettingsDialogTest, EachCheckBoxWritesItsOptionAndTheCanvasFollows)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(window->PageWorker(), nullptr);
    // Held by reference, so each later read sees the worker's current values and not a copy from
    // before the change.
    TVellWorkerParams& canvas = window->PageWorker()->WorkerParams();
    auto dialog = OpenDialog();
    using TRead = std::function<bool(const TAppOption&)>;
    // Each row joins a check box to a reader of its option, which serves for both the live options
    // and the file's copy. An empty Canvas marks an option that is not compared with the canvas.
    const struct {
        QCheckBox* Box;
        TRead Option;
        std::function<bool()> Canvas;
    } cases[] = {
        {dialog->Chk_Page_SnapAlign, [](const TAppOption& o) { return o.Worker()->IsSnapAlign; },
         [&] { return canvas.IsSnapAlign(); }},
        {dialog->Chk_Page_SnapToGrid, [](const TAppOption& o) { return o.Worker()->IsSnapToGrid; },
         [&] { return canvas.IsSnapToGrid(); }},
        {dialog->Chk_Page_ShowGrid, [](const TAppOption& o) { return o.Worker()->IsShowGrid; },
         [&] { return canvas.IsShowGrid(); }},
        {dialog->Chk_WorkShellFrameDefault, [](const TAppOption& o) { return o.Worker()->IsPageWorkShellFrameDefault; },
         [&] { return canvas.IsShellFrameDrawDefault(); }},
        {dialog->Chk_Page_SelectComIntersect, [](const TAppOption& o) { return o.Worker()->IsSelectComIntersect; }, {}},
        {dialog->Chk_UseSinglLetterShortcut, [](const TAppOption& o) { return o.IsUseSingleLetterShortcut; }, {}},
        {dialog->Chk_Paste, [](const TAppOption& o) { return o.Worker()->IsPasteComAtSamePlace; }, {}},
        {dialog->Chk_System_AutoUpdate, [](const TAppOption& o) { return o.Update()->IsCheckUpdate; }, {}},
        {dialog->Chk_ShowLinks, [](const TAppOption& o) { return o.Worker()->IsShowComLinkFlag; }, {}},
        {dialog->Chk_ShowPageThumb, [](const TAppOption& o) { return o.Project()->IsShowPageThumb; }, {}},
        {dialog->chk_System_AutoBackup, [](const TAppOption& o) { return o.Project()->IsAutoBackup; }, {}},
        {dialog->Chk_SystemBackupAlertClean,
         [](const TAppOption& o) { return o.Project()->IsCleanBackupMoreThanSettingSize; }, {}},
        {dialog->Chk_Prompty_with_Open, [](const TAppOption& o) { return o.IsPromptySyncWithOpenProject; }, {}},
        {dialog->Chk_Prompt_with_Close, [](const TAppOption& o) { return o.IsPromptSyncWithClose; }, {}},
        // Ticked keeps the taskbar: run mode is then not full screen.
        {dialog->Chk_PreviewIsFullScreen, [](const TAppOption& o) { return !o.Preview()->IsFullScreen; }, {}},
    };
    for (const auto& c : cases) {
        const std::string name = c.Box->text().toStdString();
        EXPECT_EQ(c.Box->isChecked(), c.Option(*AppOption())) << name << ": loaded from the option";
        // The target is the opposite of the loaded state, so the loop needs no knowledge of the
        // defaults, and setChecked() really changes the box; setting the same state again would
        // signal nothing.
        const bool flipped = !c.Box->isChecked();
        c.Box->setChecked(flipped);
        EXPECT_EQ(c.Option(*AppOption()), flipped) << name;
        EXPECT_EQ(c.Option(*Written()), flipped) << name << ": written to the options file";
        if (c.Canvas) {
            EXPECT_EQ(c.Canvas(), flipped) << name << ": applied to the canvas";
        }
    }
    // Both checks rest on the state the loop left, one flip away from the defaults, so a changed
    // default turns them over. isVisibleTo() is used because the dialog itself was not shown,
    // which would make isVisible() false.
    EXPECT_TRUE(dialog->Lay_LetterShortcut->isVisibleTo(dialog.get())) << "the key list shows with the keys on";
    EXPECT_FALSE(dialog->Cmb_SystemBackupDirectorySize->isEnabled()) << "no size list without the prompt";
}

TEST_F(SettingsDialogTest, ListsColoursAndRadioButtonsWriteAndApply)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellWorkerParams& canvas = window->PageWorker()->WorkerParams();
    auto dialog = OpenDialog();

    PickColor(dialog->Ccb_Page_SnapLineColor, 0xFF112233);
    EXPECT_EQ(Written()->Worker()->SnapLineColor, 0xFF112233u);
    EXPECT_EQ(canvas.SnapAlignLineColor(), 0xFF112233u);
    PickColor(dialog->Ccb_Page_GridLineColor, 0xFF445566);
    EXPECT_EQ(canvas.GridLineColor(), 0xFF445566u);
    PickColor(dialog->GuideLineColorBox1, 0xFF778899);
    EXPECT_EQ(Written()->Worker()->GuideLineColor, 0xFF778899u);
    EXPECT_EQ(window->WorkContainer()->GuideLineColor(), 0xFF778899u);
    // The two frame colours belong to a custom frame: unticking the default frame comes first, and
    // the fill box must then be enabled.
    dialog->Chk_WorkShellFrameDefault->setChecked(false);
    EXPECT_TRUE(dialog->Cmb_WorkShellFrameFillColor->isEnabled());
    PickColor(dialog->Cmb_WorkShellFrameFillColor, 0xFF010203);
    PickColor(dialog->Cmb_WorkShellFrameStrokeColor, 0xFF040506);
    EXPECT_EQ(canvas.ShellFrameFillColor(), 0xFF010203u);
    EXPECT_EQ(canvas.ShellFrameStrokeColor(), 0xFF040506u);
    EXPECT_EQ(Written()->Worker()->PageWorkerShellFrameStrokeColor, 0xFF040506u);

    dialog->Cmb_Page_GridSize->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(Written()->Worker()->GridSize, 20);
    EXPECT_EQ(canvas.SnapGridSize(), 20);

    // The button names do not match the states word for word: transparent stands for FsVisible,
    // opacity for FsInvisible and translucent for FsLightVisible.
    const struct {
        QRadioButton* Button;
        TFreezeState State;
    } freezes[] = {{dialog->Rb_Page_Transparent, TFreezeState::FsVisible},
                   {dialog->Rb_Page_Opacity, TFreezeState::FsInvisible},
                   {dialog->Rb_Page_Translucent, TFreezeState::FsLightVisible}};
    for (const auto& f : freezes) {
        f.Button->setChecked(true);
        EXPECT_EQ(Written()->Worker()->GroupFreezeBgTransparency, f.State);
        EXPECT_EQ(canvas.FreezeState(), f.State);
    }

    dialog->Cmb_SystemBackupDirectorySize->setCurrentText(QStringLiteral("500"));
    EXPECT_EQ(Written()->Project()->CleanBackupDirSize, 500);
    // setText() only replaces the text; the Return key is what commits it. 25 lies inside the
    // interval's range, so it is stored unchanged.
    dialog->NumberEdit_BackupInternal->setText(QStringLiteral("25"));
    QTest::keyClick(dialog->NumberEdit_BackupInternal, Qt::Key_Return);
    EXPECT_EQ(Written()->Project()->AutoBackupInternal, 25);
}

TEST_F(SettingsDialogTest, AGridSizeOutsideTheListSelectsNothingUntilChosen)
{
    // Set before the dialog is opened, because the dialog loads its controls from the options. 15
    // matches no entry, hence the index -1, and choosing 20 afterwards is a real change that gets
    // stored.
    AppOption()->Worker()->GridSize = 15;
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->Cmb_Page_GridSize->currentIndex(), -1);
    dialog->Cmb_Page_GridSize->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(AppOption()->Worker()->GridSize, 20);
}

TEST_F(SettingsDialogTest, WithoutAProjectTheShellGroupHidesAndTheLinkMarkIsAnnounced)
{
    auto dialog = OpenDialog();
    // isVisible() is true only when the parents are shown as well, so without this call the check
    // on the shell group would pass for the wrong reason.
    dialog->show();
    EXPECT_FALSE(dialog->Lay_ShellFrame2->isVisible());
    // Starts as true so that only a call with false can satisfy the check. The box has to be
    // ticked by default, otherwise unticking it would signal nothing.
    bool announced = true;
    dialog->OnComLinkFlagVisibleChanged = [&](bool visible) { announced = visible; };
    dialog->Chk_ShowLinks->setChecked(false);
    EXPECT_FALSE(announced);
    dialog->NumberEdit_BackupInternal->setText(QStringLiteral("30"));
    QTest::keyClick(dialog->NumberEdit_BackupInternal, Qt::Key_Return);
    EXPECT_EQ(AppOption()->Project()->AutoBackupInternal, 30) << "stored only";

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // The first dialog was given its worker before the project existed, so a second one is opened
    // to see the new project.
    auto withProject = OpenDialog();
    withProject->show();
    EXPECT_TRUE(withProject->Lay_ShellFrame2->isVisible()) << "a phone project has a device frame";
}

TEST_F(SettingsDialogTest, RestoringDefaultsAsksThenResetsEveryOptionAndTheCanvas)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    auto dialog = OpenDialog();
    // Moves the grid away from its default, so that both a refused and an accepted restore leave a
    // visible trace.
    dialog->Chk_Page_ShowGrid->setChecked(true);
    AppOption()->Print()->Copies = 3; // not shown in the dialog, restored all the same
    bool asked = false;
    // Stands in for the question put to the user: false is No, and the flag proves that the
    // question was asked.
    dialog->ConfirmRestoreDefault = [&] {
        asked = true;
        return false;
    };
    dialog->Lab_RestoreDefault->OnClick();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(AppOption()->Worker()->IsShowGrid) << "No keeps everything";

    dialog->ConfirmRestoreDefault = [] { return true; };
    dialog->Lab_RestoreDefault->OnClick();
    // After Yes the box, the canvas and the file must agree. Copies goes from 3 back to 1, which
    // shows that the restore reaches options without a control here.
    EXPECT_FALSE(dialog->Chk_Page_ShowGrid->isChecked());
    EXPECT_FALSE(window->PageWorker()->WorkerParams().IsShowGrid());
    EXPECT_EQ(Written()->Print()->Copies, 1);
}

TEST_F(SettingsDialogTest, PagesSwitchFromTheList)
{
    auto dialog = OpenDialog();
    // The one page of settings the dialog shows.
    const auto shown = [&] {
        QStringList names;
        for (const char* name : {"Lay_Pages", "Lay_System", "Lay_Sync", "Lay_Preview"})
            if (dialog->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(dialog.get()))
                names << QLatin1String(name);
        // All visible pages are joined, so two pages showing at once would give a text such as
        // "Lay_Pages Lay_System" and fail the comparison.
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shown(), "Lay_Pages");
    // Row 0 comes last because its page is the one shown at the start; selecting it first would
    // change nothing, while here it proves the way back.
    const struct {
        int Row;
        const char* Page;
    } rows[] = {{1, "Lay_System"}, {2, "Lay_Sync"}, {3, "Lay_Preview"}, {0, "Lay_Pages"}};
    for (const auto& r : rows) {
        dialog->Lst_Pages->setCurrentRow(r.Row);
        EXPECT_EQ(shown(), r.Page) << r.Row;
    }
}

// View > Options, the System page chosen in its list: a click into the backup
// interval takes the whole number, so the digits typed replace it; Return or
// leaving the box stores it, a number past the range stores its bound, and
// an emptied box shows the stored number again.
TEST_F(SettingsDialogTest, TheBackupIntervalTypedInTheOptionsOfTheMainWindowIsKeptInItsRange)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // The rows depend on their order: 90 is cut to 60, 3 is raised to 5, and the emptied box then
    // returns to that stored 5.
    const struct {
        const char* Typed;
        Qt::Key Commit;
        const char* Shown;
        int Stored;
    } cases[] = {
        {"45", Qt::Key_Return, "45", 45},
        {"90", Qt::Key_Tab, "60", 60},
        {"3", Qt::Key_Return, "5", 5},
        {"", Qt::Key_Tab, "5", 5},
    };
    bool shown = false;
    // The runner is called while the menu action is being triggered and uses the locals of this
    // test by reference, so it must not stay installed after the test ends.
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* settings = dynamic_cast<TFrmAppSetting*>(&dialog);
        // The comma expression shows the dialog first and then passes its address to the wait. Any
        // other dialog fails the cast and is simply closed below.
        if (settings && QTest::qWaitForWindowExposed((dialog.show(), &dialog))) {
            shown = true;
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QListWidget* pages = settings->Lst_Pages;
            // The System row is found by the type stored in its item, so reordering the list does
            // no harm. visualItemRect() is in viewport coordinates, which is why the click goes to
            // the viewport.
            for (int row = 0; row < pages->count(); ++row)
                if (pages->item(row)->data(Qt::UserRole).toInt() == int(TSettingType::StSystem))
                    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(row)).center());
            TNumberEdit* box = settings->NumberEdit_BackupInternal;
            EXPECT_TRUE(box->isVisible()) << "on the System page";
            for (const auto& c : cases) {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                EXPECT_EQ(box->selectedText(), box->text()) << c.Typed;
                // With nothing to type, Backspace deletes the selected number and leaves the box
                // empty.
                if (*c.Typed)
                    QTest::keyClicks(box, QString::fromLatin1(c.Typed));
                else
                    QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClick(box, c.Commit);
                EXPECT_EQ(box->text(), QString::fromLatin1(c.Shown)) << c.Typed;
                EXPECT_EQ(AppOption()->Project()->AutoBackupInternal, c.Stored) << c.Typed;
                // After Return the box may still have the focus; dropping it makes the next click
                // enter the box afresh and select the whole number again.
                box->clearFocus();
            }
        }
        dialog.done(mrOk);
        return dialog.result();
    });
    window->Action(QStringLiteral("Act_Display_Setting"))->trigger();
    // Without this check the test would pass even if the action opened no options dialog, as the
    // expectations above sit inside the runner.
    EXPECT_TRUE(shown);
    // Replaces the runner before the locals it refers to go out of scope.
    AnswerDialogsWithOk(*window);
}
