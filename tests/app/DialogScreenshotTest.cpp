// The options dialog's four pages and the backups dialog, as a newcomer
// sees them. The kept images in tests/data/shell/ were rendered by this
// program offscreen and checked by eye: the page list at the left with the
// chosen page highlighted; the editing page with its alignment group (snap
// and grid boxes, two colour boxes, the grid size list), the freezing
// radio buttons, the other options and the guide colour; the system page
// with update, link marks, thumbnails and the backup group with interval,
// size list and "Clear now"; the cloud page with its two notifications;
// the preview page with the taskbar box; "Restore to default settings" and
// "Close" at the bottom; the backups dialog with the project's name, the
// count line, two dated records and the page thumbnail of the newest; the
// release dialog of a phone project with "Publish completed.", the view code
// and the address each with "Copy", the "View project", "Settings..." and
// "Notify" links, the address's QR code at the right under them, and help
// and "Close" at the bottom; the same dialog of a web project without the
// view code row and without the QR code, and so shorter.
#include "RealWindowFixture.h"

#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupManager.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "app/FormAppSetting.h"
#include "app/FormProjectBackup.h"

#include "ReviewedImage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

class DialogScreenshotTest : public TRealWindowTest {
protected:
    DialogScreenshotTest() : TRealWindowTest(QSize(1000, 620))
    {
        AppOption()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opRestoreDefault);
        QDir(GetBackupFolder()).removeRecursively();
    }
    ~DialogScreenshotTest() override
    {
        QDir(GetBackupFolder()).removeRecursively();
        QFile::remove(AppOptionFileName());
    }
};

} // namespace

TEST_F(DialogScreenshotTest, TheFourOptionPagesLookAsReviewed)
{
    TFrmAppSetting dialog(window.get());
    dialog.show();
    const struct {
        TSettingType Page;
        const char* Name;
    } pages[] = {{TSettingType::StPage, "options_edit"},
                 {TSettingType::StSystem, "options_system"},
                 {TSettingType::StSync, "options_sync"},
                 {TSettingType::StPreview, "options_preview"}};
    for (const auto& p : pages) {
        dialog.SwitchAppSetting(p.Page);
        QCoreApplication::processEvents();
        ExpectLooksAsReviewed(dialog.grab().toImage(), QString::fromLatin1(p.Name));
    }
}

TEST_F(DialogScreenshotTest, TheBackupListLooksAsReviewed)
{
    window->SetManagerSetup([](TProjectManager& manager) {
        manager.SetBackupManagerFactory([](TProjectManager& owner) { return TBackupFactory::CreateBackupManager(owner); });
    });
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    saveDialog.Answer = folder + QStringLiteral("/Shop");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    auto& backups = dynamic_cast<TBackupManager&>(*window->ProjectManager()->BackupManager());
    QDateTime clock(QDate(2024, 5, 1), QTime(9, 0));
    backups.SetNowFunction([clock]() mutable { return clock = clock.addSecs(60); });
    backups.ForceBackup(TBackupMode::bmNormal);
    backups.ForceBackup(TBackupMode::bmNormal);
    backups.LoadBackups();
    const QDeadlineTimer deadline(20000);
    while (backups.IsLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    ASSERT_FALSE(backups.IsLoading());

    TFrmProjectHistory dialog(window.get());
    dialog.SetHistoryManager(&backups);
    dialog.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.Lst_Records->count(), 2);
    ExpectLooksAsReviewed(dialog.grab().toImage(), QStringLiteral("backups_list"));
}

// Its publication gives the dialog everything it shows: both pictures are
// the same from run to run.
TEST_F(DialogScreenshotTest, TheReleaseDialogLooksAsReviewedForPhoneAndWebProjects)
{
    const struct {
        TVellPlatform Platform;
        const char* Name;
    } cases[] = {{TVellPlatform::MtMobile, "release_dialog_phone"}, {TVellPlatform::MtWeb, "release_dialog_web"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrm_ReleaseAlert dialog(window.get());
        dialog.SetPublication(MakePublishProjectParam(QStringLiteral("p1"), QStringLiteral("X7K2"), {}, c.Platform, {},
                                                      QStringLiteral("https://x.test/s/p1")));
        dialog.show();
        QCoreApplication::processEvents();
        ExpectLooksAsReviewed(dialog.grab().toImage(), QString::fromLatin1(c.Name));
    }
}
