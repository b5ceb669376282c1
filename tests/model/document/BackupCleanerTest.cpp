// The clean-up of backups deletes only our backup files in the backup
// folder, whatever else is put there to tempt it.
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupCleaner.h"
#include "model/document/UBackupEntry.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives each test an empty backup folder of its own making and a second folder, Outside, for files
// the cleaner must not reach.
class BackupCleanerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files left by an earlier run would change the results, so the folder goes first; it is
        // made again at once because the tests put files straight into it.
        QDir(GetBackupFolder()).removeRecursively();
        QDir().mkpath(GetBackupFolder());
    }
    void TearDown() override { QDir(GetBackupFolder()).removeRecursively(); }

    static QString InBackups(const QString& name) { return GetBackupFolder() + QLatin1Char('/') + name; }

    TBackupEntry* Entry(const QString& path, const QDateTime& time = QDateTime(QDate(2024, 5, 1), QTime(9, 0)))
    {
        // The fixture keeps ownership. The pointer handed out stays good while the vector grows,
        // since the entries themselves sit on the heap and do not move.
        Entries.push_back(std::make_unique<TBackupEntry>(nullptr, QStringLiteral("p1"), QStringLiteral("Shop"), time, path));
        return Entries.back().get();
    }

    std::vector<std::unique_ptr<TBackupEntry>> Entries;
    QString Outside = TestSupport::NewTempFolder();
};

} // namespace

TEST_F(BackupCleanerTest, OnlyRegularBackupFilesDirectlyInTheFolderAreOurs)
{
    TestSupport::WriteAll(InBackups("a.vbxbak"), "backup");
    TestSupport::WriteAll(InBackups("Mine.vd"), "project");
    TestSupport::WriteAll(InBackups("Mine.vdt"), "template");
    QDir().mkpath(InBackups("sub"));
    TestSupport::WriteAll(InBackups("sub/b.vbxbak"), "nested");
    TestSupport::WriteAll(Outside + "/c.vbxbak", "elsewhere");
    // The link's name and place are right for a backup, so nothing but its being a link can rule
    // it out.
    ASSERT_TRUE(QFile::link(Outside + "/c.vbxbak", InBackups("link.vbxbak")));

    // The path is judged by where it leads: "sub/../a.vbxbak" comes back to a file directly in the
    // folder and counts, while "sub/b.vbxbak" is one level too deep.
    const struct {
        QString Path;
        bool Ours;
    } cases[] = {
        {InBackups("a.vbxbak"), true},
        {InBackups("Mine.vd"), false},
        {InBackups("Mine.vdt"), false},
        {InBackups("sub/b.vbxbak"), false},
        {InBackups("sub/../a.vbxbak"), true},
        {Outside + "/c.vbxbak", false},
        {InBackups("link.vbxbak"), false},
        {InBackups("missing.vbxbak"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBackupCleaner::IsOwnBackupFile(c.Path), c.Ours) << c.Path.toStdString();
}

TEST_F(BackupCleanerTest, DeletesOursAndReportsWhatItLeft)
{
    TestSupport::WriteAll(InBackups("a.vbxbak"), "backup");
    TestSupport::WriteAll(InBackups("b.vbxbak"), "read-only backup");
    QFile::setPermissions(InBackups("b.vbxbak"), QFileDevice::ReadOwner);
    TestSupport::WriteAll(InBackups("Mine.vd"), "project");
    TestSupport::WriteAll(Outside + "/target.vbxbak", "not ours");
    ASSERT_TRUE(QFile::link(Outside + "/target.vbxbak", InBackups("link.vbxbak")));

    const QStringList failed = TBackupCleaner::DeleteBackupFiles(
        {Entry(InBackups("a.vbxbak")), Entry(InBackups("b.vbxbak")), Entry(InBackups("Mine.vd")),
         Entry(InBackups("link.vbxbak")), Entry(InBackups("gone.vbxbak"))});

    // The list holds what was refused, in the order given. "gone.vbxbak" is not in it: a file that
    // is already missing is no failure.
    EXPECT_EQ(failed, (QStringList{InBackups("Mine.vd"), InBackups("link.vbxbak")}));
    EXPECT_FALSE(QFileInfo::exists(InBackups("a.vbxbak")));
    EXPECT_FALSE(QFileInfo::exists(InBackups("b.vbxbak"))) << "a read-only backup is deleted too";
    EXPECT_EQ(TestSupport::ReadAll(InBackups("Mine.vd")), "project");
    EXPECT_TRUE(QFileInfo(InBackups("link.vbxbak")).isSymLink());
    // Deleting through the link would have cost the file outside the folder, so both the link and
    // its target are looked at.
    EXPECT_EQ(TestSupport::ReadAll(Outside + "/target.vbxbak"), "not ours");
}

TEST_F(BackupCleanerTest, AgeAndSizeLimitsAreReachedAtEquality)
{
    const QDateTime now(QDate(2024, 6, 30), QTime(12, 0));
    // 29 days is still young, 30 is old: the limit itself belongs to the old side.
    EXPECT_FALSE(TBackupCleaner::IsOldGroup({Entry({}, now.addDays(-29))}, now));
    EXPECT_TRUE(TBackupCleaner::IsOldGroup({Entry({}, now.addDays(-30))}, now));
    // The group's newest entry decides.
    EXPECT_FALSE(TBackupCleaner::IsOldGroup({Entry({}, now.addDays(-2)), Entry({}, now.addDays(-90))}, now));
    // An entry an hour in the future, as after a clock change, counts as 0 days and not as a
    // negative age.
    EXPECT_EQ(TBackupCleaner::WholeDaysBetween(now.addSecs(3600), now), 0);

    // The limit is in units of 1024 * 1024 bytes: 200 * 1048576 = 209715200, which is already
    // over, and one byte less is not.
    EXPECT_TRUE(TBackupCleaner::IsOverLimit(209715200, 200));
    EXPECT_FALSE(TBackupCleaner::IsOverLimit(209715199, 200));
}

TEST_F(BackupCleanerTest, TheSizeCheckNeedsTheOptionAndTheFolder)
{
    // The options outlive this test, so the value found here is put back at the end.
    TProjectData& project = *AppOption()->Project();
    const bool saved = project.IsCleanBackupMoreThanSettingSize;
    project.IsCleanBackupMoreThanSettingSize = true;
    EXPECT_TRUE(TBackupCleaner::ShouldCheckSize());
    project.IsCleanBackupMoreThanSettingSize = false;
    EXPECT_FALSE(TBackupCleaner::ShouldCheckSize());
    // The option is switched on again first, so that the last answer can be false for the lack of
    // the folder alone.
    project.IsCleanBackupMoreThanSettingSize = true;
    QDir(GetBackupFolder()).removeRecursively();
    EXPECT_FALSE(TBackupCleaner::ShouldCheckSize());
    project.IsCleanBackupMoreThanSettingSize = saved;
}
