// The backup dialogs from the main window, in the test's own data root:
// listing and restoring the open project's backups (the current state is
// backed up first), writing a backup out as a project file when no project
// is open, and the clean-up, which leaves links and project files alone.
#include "RealWindowFixture.h"

#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "app/FormCheckAlert.h"
#include "app/FormProjectBackup.h"
#include "app/UCleanBackup.h"
#include "app/UVellBackupUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps the event loop turning until the listing is complete, for at most 20 seconds. The
// assertion leaves only this helper: it marks the test as failed, but the caller carries on.
void WaitForBackupListing(const TBackupManager& backups)
{
    const QDeadlineTimer deadline(20000);
    while (backups.IsLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    ASSERT_FALSE(backups.IsLoading());
}

// Fixture that empties the backup folder before and after each test, so the file counts and
// listings hold nothing from a neighbour. Projects opened through the window get a real backup
// manager by way of the factory set here.
class BackupDialogsTest : public TRealWindowTest {
protected:
    BackupDialogsTest() : TRealWindowTest(QSize(1000, 620))
    {
        QDir(GetBackupFolder()).removeRecursively();
        window->SetManagerSetup([](TProjectManager& manager) {
            manager.SetBackupManagerFactory(
                [](TProjectManager& owner) { return TBackupFactory::CreateBackupManager(owner); });
        });
    }
    ~BackupDialogsTest() override { QDir(GetBackupFolder()).removeRecursively(); }

    TBackupManager& Backups() const
    {
        // Needs an open project. The cast to a reference throws if the manager is of another type,
        // so a wrong setup cannot go unnoticed.
        return dynamic_cast<TBackupManager&>(*window->ProjectManager()->BackupManager());
    }

    static QStringList BackupFiles() { return QDir(GetBackupFolder()).entryList(QDir::Files, QDir::Name); }

    // A saved project "Shop" with two backups a minute apart.
    void OpenShopWithBackups()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        // The answer is set before the action is triggered, because the save dialog asks for it
        // during the trigger.
        saveDialog.Answer = folder + QStringLiteral("/Shop");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        QDateTime clock(QDate(2024, 5, 1), QTime(9, 0));
        // The lambda owns its copy of the clock and moves it on at each call: the first call gives
        // 9:01, the second 9:02. Backups made in quick succession thus get distinct times and a
        // known order.
        Backups().SetNowFunction([clock]() mutable { return clock = clock.addSecs(60); });
        ASSERT_NE(Backups().ForceBackup(TBackupMode::bmNormal), nullptr);
        ASSERT_NE(Backups().ForceBackup(TBackupMode::bmAdjustment), nullptr);
        // The listing is loaded anew after both backups exist, and is complete before the test
        // goes on.
        Backups().LoadBackups();
        WaitForBackupListing(Backups());
    }

    // A file named as a backup of a project, for listings by name only.
    static QString FakeBackup(const QString& id, const QString& name, const QDateTime& time)
    {
        // Id, project name and time all go into the file name, which is what the listings under
        // test read. The content is a placeholder that could not be restored.
        QDir().mkpath(GetBackupFolder());
        const QString path = GetBackupFolder() + QLatin1Char('/') + TBackupEntry::MakeFileName(id, name, time);
        TestSupport::WriteAll(path, "backup");
        return path;
    }
};

} // namespace

// Restores the newest backup over a project with an unsaved change, then checks that the change is
// gone from the project and that one more backup file exists.
TEST_F(BackupDialogsTest, ListsTheProjectsBackupsAndRestoresAfterTheCurrentStateIsKept)
{
    OpenShopWithBackups();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    // This page is added after both backups were made, so its absence later shows that the project
    // really went back.
    document.AddPage(document.MainModule(), QStringLiteral("Unsaved"));
    const int backupsBefore = BackupFiles().size();

    int shown = 0;
    // Stands in for the modal loop: the dialog is shown, inspected and clicked here, and its
    // result is returned as exec() would.
    window->SetDialogRunner([&](QDialog& dialog) {
        auto& history = dynamic_cast<TFrmProjectHistory&>(dialog);
        ++shown;
        history.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(history.Layout4->isVisible()) << "no project switcher for one project";
        EXPECT_EQ(history.Lst_Records->count(), 2);
        EXPECT_TRUE(history.Txt_Info->text().startsWith(QLatin1String("2 backups."))) << history.Txt_Info->text().toStdString();
        EXPECT_EQ(history.Btn_Ok->text(), QStringLiteral("Restore"));
        // Of the two backups the adjustment one was made last, so it has to be the one selected.
        EXPECT_EQ(history.Lab_BackupProperites->text(), QStringLiteral("Backup type: Adjust backup")) << "newest first";
        EXPECT_GT(history.Lst_Thumbs->count(), 0);
        TestSupport::SaveImageForReview(history.grab().toImage(), QStringLiteral("backups_dialog"));

        // Queued before the click, since the confirmation is asked while click() is still running.
        alerts.InputAnswers.push_back({mrOk, QStringLiteral("OK")});
        history.Btn_Ok->click();
        return history.result();
    });
    window->ShowProjectBackups();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(alerts.Inputs.size(), 1);
    EXPECT_TRUE(alerts.Inputs.first().Text.contains(QLatin1String("Shop")));

    ASSERT_NE(window->ProjectManager(), nullptr);
    // Fetched again from the window, as the reference taken before the restore may no longer name
    // the open document.
    TVellDocument& restored = *window->ProjectManager()->VellDocument();
    bool hasUnsaved = false;
    restored.TraverseAllPages([&](TVellPage* page) { hasUnsaved = hasUnsaved || page->Title() == QLatin1String("Unsaved"); });
    EXPECT_FALSE(hasUnsaved) << "the project is as the backup had it";
    EXPECT_EQ(BackupFiles().size(), backupsBefore + 1) << "the state before the restore is kept as a backup";
}

TEST_F(BackupDialogsTest, WithoutAProjectABackupIsWrittenOutAsAProjectFile)
{
    OpenShopWithBackups();
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    ASSERT_EQ(window->ProjectManager(), nullptr);

    // A name without an ending gets ".vd", while ".VD" is accepted as it is and does not become
    // "Upper.VD.vd".
    const struct {
        QString Answer;
        QString Written;
    } cases[] = {
        {folder + QStringLiteral("/Copy"), folder + QStringLiteral("/Copy.vd")},
        {folder + QStringLiteral("/Upper.VD"), folder + QStringLiteral("/Upper.VD")},
    };
    for (const auto& c : cases) {
        window->SetDialogRunner([&](QDialog& dialog) {
            auto& history = dynamic_cast<TFrmProjectHistory&>(dialog);
            history.show();
            // With no project open the dialog lists through a manager of its own, so the wait is
            // on that one and has to happen inside the runner.
            WaitForBackupListing(*history.HistoryManager());
            QCoreApplication::processEvents();
            EXPECT_TRUE(history.Layout4->isVisible());
            EXPECT_EQ(history.Cmb_SwitchProject->count(), 1);
            EXPECT_EQ(history.Cmb_SwitchProject->currentText(), QStringLiteral("Shop"));
            // Each pass uses up one answer, so it is queued again for every case.
            alerts.InputAnswers.push_back({mrOk, QStringLiteral("ok")});
            saveDialog.Answer = c.Answer;
            history.Btn_Ok->click();
            return history.result();
        });
        window->ShowProjectBackups();
        EXPECT_TRUE(QFileInfo::exists(c.Written)) << c.Written.toStdString();
        ASSERT_NE(window->ProjectManager(), nullptr) << "the written project opens";
        // Closing the project brings back the state without one that the next case starts from.
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    }
}

// Saves a project that has no backups and checks that the dialog hides its list and shows a
// message instead.
TEST_F(BackupDialogsTest, AProjectWithoutBackupsPointsToTheBackupsOfAllProjects)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    saveDialog.Answer = folder + QStringLiteral("/Empty");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    Backups().LoadBackups();
    WaitForBackupListing(Backups());
    // Copied out inside the runner, because the dialog is not available after ShowProjectBackups
    // returns.
    QString alert;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto& history = dynamic_cast<TFrmProjectHistory&>(dialog);
        history.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(history.Lay_Content->isVisible());
        alert = history.Lab_Alert->text();
        return int(mrCancel);
    });
    window->ShowProjectBackups();
    EXPECT_EQ(alert, MessageText(TVellMessageID::msgBackupCurrentProjectNotBackup));
}

// Puts two real backups, a link and a project file into the backup folder, ticks everything and
// cleans. The real backups must go, the other two must stay, and the dialog must recover from the
// deletion that failed.
TEST_F(BackupDialogsTest, CleanUpDeletesOnlyOurBackupsAndStaysUsableAfterAFailure)
{
    // A fixed present makes the ages exact, which the limit between 29 and 30 days needs.
    const QDateTime now(QDate(2024, 6, 30), QTime(12, 0));
    const QString old = FakeBackup(QStringLiteral("p1"), QStringLiteral("Old"), now.addDays(-30));
    const QString recent = FakeBackup(QStringLiteral("p2"), QStringLiteral("Recent"), now.addDays(-29));
    const QString outside = TestSupport::NewTempFolder() + QStringLiteral("/precious.vbxbak");
    TestSupport::WriteAll(outside, "not ours");
    // The link carries a proper backup name and an age of 40 days, so only its being a link can
    // protect it and the file it points to.
    const QString link = GetBackupFolder() + QLatin1Char('/') +
                         TBackupEntry::MakeFileName(QStringLiteral("p3"), QStringLiteral("Linked"), now.addDays(-40));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString project = GetBackupFolder() + QStringLiteral("/Mine.vd");
    TestSupport::WriteAll(project, "a project the user put here");

    TFrmCleanBackup dialog(window.get());
    dialog.Now = [now] { return now; };
    dialog.StartLoading();
    WaitForBackupListing(*dialog.HistoryManager());
    QMap<QString, Qt::CheckState> offered;
    for (int row = 0; row < dialog.Lst_Projects->count(); ++row)
        offered.insert(dialog.Lst_Projects->item(row)->text().section(QLatin1Char('\n'), 0, 0),
                       dialog.Lst_Projects->item(row)->checkState());
    EXPECT_EQ(offered.value(QStringLiteral("Old")), Qt::Checked) << "30 days old";
    EXPECT_EQ(offered.value(QStringLiteral("Recent")), Qt::Unchecked) << "29 days old";

    // Ticks the recent project too, which was offered unticked because of its age.
    dialog.Chk_SelectAll->setChecked(true);
    // The first answer confirms the deletion, the second closes the message about what could not
    // be deleted.
    alerts.MessageAnswers = {mrYes, mrOk};
    dialog.done(mrOk);

    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(recent));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link is never deleted as a backup";
    EXPECT_EQ(TestSupport::ReadAll(outside), "not ours");
    EXPECT_EQ(TestSupport::ReadAll(project), "a project the user put here");
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages.first().Text, MessageText(TVellMessageID::msgSureWantToDeleteSingle));
    EXPECT_TRUE(alerts.Messages.last().Text.contains(QLatin1String("could not be deleted")));
    EXPECT_TRUE(dialog.ButtonOK()->isEnabled()) << "usable again after the failure";
    EXPECT_FALSE(dialog.Rct_Prompt->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.result(), mrNone) << "Clean keeps the dialog open";
}

// Clean, then Clean again in the same dialog: the listing that follows the
// first replaces every backup entry, and the second cleans the rows that
// remain by what the folder holds now.
TEST_F(BackupDialogsTest, TwoCleansInARowEachDeleteTheTickedProjectsBackups)
{
    // Only "Old", at 60 days, is past the age at which a project is ticked beforehand; the others
    // are 3 days old or less.
    const QDateTime now(QDate(2024, 6, 30), QTime(12, 0));
    const QString old = FakeBackup(QStringLiteral("p1"), QStringLiteral("Old"), now.addDays(-60));
    const QStringList recent = {FakeBackup(QStringLiteral("p2"), QStringLiteral("Recent"), now.addDays(-3)),
                                FakeBackup(QStringLiteral("p2"), QStringLiteral("Recent"), now.addDays(-2))};
    const QString kept = FakeBackup(QStringLiteral("p3"), QStringLiteral("Kept"), now.addDays(-1));

    TFrmCleanBackup dialog(window.get());
    dialog.Now = [now] { return now; };
    dialog.show();
    WaitForBackupListing(*dialog.HistoryManager());
    // Finds a row by project name; the line break in the prefix stops one name from matching a
    // longer one. It searches afresh at each call because a new listing may replace the items, and
    // it returns null once the project is gone.
    auto row = [&](const QString& name) -> QListWidgetItem* {
        for (int i = 0; i < dialog.Lst_Projects->count(); ++i)
            if (dialog.Lst_Projects->item(i)->text().startsWith(name + QLatin1Char('\n')))
                return dialog.Lst_Projects->item(i);
        return nullptr;
    };
    ASSERT_EQ(dialog.Lst_Projects->count(), 3);
    // Each Clean asks once, so both answers can be queued up front.
    alerts.MessageAnswers = {mrYes, mrYes};

    QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton);
    // The first Clean starts a new listing, and the rows may only be used again once that has
    // finished.
    WaitForBackupListing(*dialog.HistoryManager());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(row(QStringLiteral("Old")), nullptr);
    ASSERT_NE(row(QStringLiteral("Recent")), nullptr);

    // "Recent" was not ticked beforehand, so the second Clean has to act on the user's own tick
    // and delete both of its files.
    row(QStringLiteral("Recent"))->setCheckState(Qt::Checked);
    QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton);
    WaitForBackupListing(*dialog.HistoryManager());
    for (const QString& file : recent)
        EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(dialog.Lst_Projects->count(), 1);
    EXPECT_NE(row(QStringLiteral("Kept")), nullptr);
    EXPECT_EQ(alerts.Messages.size(), 2) << "one question for each Clean, and no failure";
    EXPECT_EQ(dialog.result(), mrNone);
}

// Tries the size prompt one step below its limit and exactly at it, then the check box that turns
// the prompt off.
TEST_F(BackupDialogsTest, TheSizePromptComesAtTheLimitAndYesOpensTheCleanUp)
{
    QStringList shown;
    // Records which dialogs would open without showing them: the prompt is answered with yes, and
    // the clean-up that follows is cancelled.
    const TBackupUtils::TDialogRunner run = [&](QDialog& dialog) {
        shown << dialog.objectName();
        return int(dialog.objectName() == QLatin1String("TFrmCheckAlert") ? mrYes : mrCancel);
    };
    // The limit is 200 * 1024 * 1024 = 209715200, so this value is one short and must open
    // nothing.
    TBackupUtils::PromptForSize(window.get(), 209715199, run);
    EXPECT_TRUE(shown.isEmpty());
    TBackupUtils::PromptForSize(window.get(), 209715200, run);
    // The order counts as well: first the question, then the clean-up it leads to.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("TFrmCheckAlert"), QStringLiteral("TFrmCleanBackup")}));

    TFrmCheckAlert alert;
    EXPECT_TRUE(alert.Lab_Text->text().contains(QLatin1String("200M")));
    // The box says "no alert" while the option says "do alert", so ticking stores false. It takes
    // effect at once, without closing the dialog, and unticking leaves the option switched on.
    alert.Chk_NoAlert->setChecked(true);
    EXPECT_FALSE(AppOption()->Project()->IsCleanBackupMoreThanSettingSize);
    alert.Chk_NoAlert->setChecked(false);
    EXPECT_TRUE(AppOption()->Project()->IsCleanBackupMoreThanSettingSize);
}
