// Backups of the open project: made on the timer and on demand, listed in
// the background, restored, pruned and cleaned.
#include "DocumentTestSupport.h"
#include "TProjectManagerFixture.h"

#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupManager.h"
#include "model/document/UVellDocument.h"
#include "platform/rtl/TScheduler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <pugixml.hpp>

using namespace ProjectManagerTest;

namespace {

// Two clocks run here side by side: Time drives the timers and moves when a test advances it,
// while WallClock dates the backups and moves when a backup asks for the time.
class TBackupManagerTest : public TProjectManagerTest {
protected:
    void SetUp() override
    {
        TProjectManagerTest::SetUp();
        // The folder is removed and not made again, so the first backup of a test has to create
        // it. Until then BackupFiles gives an empty list.
        QDir(GetBackupFolder()).removeRecursively();
    }

    // The open project's backups; each backup made is a minute after the last.
    TBackupManager& Backups()
    {
        auto& backups = dynamic_cast<TBackupManager&>(*Manager->BackupManager());
        // File names carry the time to the second, so backups made in quick succession on the real
        // clock would get the same name. Here the first reading is 09:01, the next 09:02, and the
        // exact times expected below rely on one reading per backup. WallClock belongs to the
        // fixture, so setting the function again does not start it over.
        backups.SetNowFunction([this] { return WallClock = WallClock.addSecs(60); });
        return backups;
    }

    // A saved project of the pages Home and Second, open.
    QString OpenSaved(const QString& name)
    {
        const QString file = MakeProjectFile(name);
        EXPECT_TRUE(Open(file)) << AlertLog().Alerts.join("|").toStdString();
        // Messages from the opening are dropped, so that LastMessage speaks of what the test does
        // afterwards.
        AlertBoxes.Messages.clear();
        return file;
    }

    static QStringList BackupFiles()
    {
        // Hidden files are listed too, so a half-written file left under a hidden name would show
        // up in the counts.
        return QDir(GetBackupFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QStringList FileNames(const QList<TBackupEntry*>& entries)
    {
        QStringList names;
        for (TBackupEntry* entry : entries)
            names << QFileInfo(entry->BackupFilename()).fileName();
        return names;
    }

    // Lets the listing's completion reach the main thread.
    static void WaitForListing(TBackupManager& backups)
    {
        // The completion arrives through the event loop, so the loop must be run here; the 20
        // seconds keep a listing that never ends from hanging the test.
        const QDeadlineTimer deadline(20000);
        while (backups.IsLoading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_FALSE(backups.IsLoading());
    }

    static QByteArray EntryOf(const QString& archive, const QString& name)
    {
        TZipFileEx zip;
        zip.Open(archive, TZipMode::zmRead);
        // An entry that is missing and one that is empty both give an empty array, so callers can
        // test for absence with isEmpty.
        return zip.IndexOf(name) < 0 ? QByteArray() : zip.Read(name);
    }

    static QString LastMessage(const QxComsTest::TScriptedAlertService& boxes)
    {
        return boxes.Messages.isEmpty() ? QString() : boxes.Messages.last().Text;
    }

    // A member, so the manual clock is in place before SetUp runs and ticks come from Advance, not
    // from waiting.
    Rtl::TManualClockScope Time;
    QDateTime WallClock{QDate(2024, 3, 1), QTime(9, 0)};
};

TEST_F(TBackupManagerTest, IntervalIsFiveToSixtyMinutesOrElseTen)
{
    const int saved = AppOption()->Project()->AutoBackupInternal;
    // The opening takes the interval from the options, so the value must be set before it; once
    // the project is open the old value can go back without changing the running timer.
    AppOption()->Project()->AutoBackupInternal = 5;
    OpenSaved("Interval.vd");
    AppOption()->Project()->AutoBackupInternal = saved;
    TBackupManager& backups = Backups();
    // One millisecond short of five minutes must give nothing, the next one the backup. The same
    // pair of steps pins each interval below.
    Time.Advance(5 * 60000 - 1);
    EXPECT_TRUE(BackupFiles().isEmpty());
    Time.Advance(1);
    EXPECT_EQ(BackupFiles().size(), 1) << "the options' interval from the opening on";

    const struct {
        int Minutes;
        int Ms;
    } cases[] = {{4, 600000}, {5, 300000}, {60, 3600000}, {61, 600000}, {0, 600000}};
    // 5 and 60 are the ends of the range and are taken as they are: 5 * 60000 = 300000 ms. 4, 61
    // and 0 lie outside it and fall back to ten minutes, 600000 ms.
    for (const auto& c : cases) {
        // A change, so that the tick has something to back up.
        Doc().AddPage(Doc().MainModule(), QStringLiteral("Page %1").arg(c.Minutes));
        const qsizetype before = BackupFiles().size();
        backups.SetBackupInterval(c.Minutes);
        Time.Advance(c.Ms - 1);
        EXPECT_EQ(BackupFiles().size(), before) << c.Minutes;
        Time.Advance(1);
        EXPECT_EQ(BackupFiles().size(), before + 1) << c.Minutes;
    }

    // Made without a project manager, as for the list of backups across projects, it has nothing
    // to back up, so enabling it has no effect.
    TBackupManager allProjects(nullptr);
    allProjects.SetBackupEnable(true);
    EXPECT_FALSE(allProjects.BackupEnable()) << "no timer without a project";
}

TEST_F(TBackupManagerTest, TimerBacksUpOnlyAChangedProjectWhileTheManagerIsIdle)
{
    const QString file = OpenSaved("Timer.vd");
    const QByteArray before = Bytes(file);
    TBackupManager& backups = Backups();
    ASSERT_TRUE(backups.BackupEnable());
    // Taken from the options in minutes and turned into milliseconds, to match the timer started
    // by the opening.
    const int interval = AppOption()->Project()->AutoBackupInternal * 60000;

    Time.Advance(interval - 1);
    EXPECT_TRUE(BackupFiles().isEmpty());
    Time.Advance(1);
    ASSERT_EQ(BackupFiles().size(), 1) << "the first tick after opening backs up";
    Time.Advance(interval);
    EXPECT_EQ(BackupFiles().size(), 1) << "an unchanged project is not backed up again";

    Doc().AddPage(Doc().MainModule(), QStringLiteral("Third"));
    // The new page makes a backup due, so the busy status is the one thing that can hold this tick
    // back. The change is not forgotten: the tick after psNormal backs it up.
    Manager->SetWorkerStatus(TWorkerStatus::psSaving);
    Time.Advance(interval);
    EXPECT_EQ(BackupFiles().size(), 1) << "no backup while the manager is busy";
    Manager->SetWorkerStatus(TWorkerStatus::psNormal);
    Time.Advance(interval);
    EXPECT_EQ(BackupFiles().size(), 2) << "a changed project is backed up";
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);

    // Nothing has changed since the tick before, so a tick would skip this one.
    EXPECT_NE(backups.ForceBackup(TBackupMode::bmNormal), nullptr) << "a forced backup ignores the change";
    EXPECT_EQ(BackupFiles().size(), 3);
    EXPECT_TRUE(backups.BackupEnable()) << "the timer runs on after a forced backup";
    EXPECT_EQ(Bytes(file), before) << "backups never touch the project file";

    Manager->SetIsUseBackup(false);
    // Switched off and on again, so that the timer is asked to start anew and the project's
    // refusal is what stops it.
    backups.SetBackupEnable(false);
    backups.SetBackupEnable(true);
    EXPECT_FALSE(backups.BackupEnable()) << "not while the project wants no backups";
}

TEST_F(TBackupManagerTest, BackupIsTheProjectPlusItsDescription)
{
    const QString file = OpenSaved("Described.vd");
    TBackupEntry* entry = Backups().ForceBackup(TBackupMode::bmAdjustment);
    ASSERT_NE(entry, nullptr);

    const QString id = Manager->ID();
    // The clock starts at 09:00 and moves a minute before it answers, hence 090100 in the name: ID
    // in braces, title, then the time as 14 digits.
    EXPECT_EQ(entry->BackupFilename(), GetBackupFolder() + "/{" + id + "}-Described-20240301090100.vbxbak");
    // The description is compared byte for byte: lines end in CRLF, the order is fixed, and the
    // time is followed by a space before its line end.
    EXPECT_EQ(EntryOf(entry->BackupFilename(), TBackupEntry::PropertyEntryName),
              "ProjectName=Described\r\nProjectID=" + id.toUtf8() +
                  "\r\nBackupMode=bmAdjustment\r\nBackupTime=2024-03-01 09:01:00 \r\nProjectPath=" + file.toUtf8() +
                  "\r\nProjectType=ptPersonalProject\r\n");
    TZipFileEx zip;
    zip.Open(entry->BackupFilename(), TZipMode::zmRead);
    EXPECT_EQ(zip.GetFileInfo(zip.IndexOf(TBackupEntry::PropertyEntryName)).CompressionMethod, zcDeflate);
    zip.Close();

    ASSERT_TRUE(entry->LoadProject());
    // Each name is the project's title, a slash and the page's title, in the same number as the
    // thumbnails.
    EXPECT_EQ(entry->NameList(), (QStringList{"Described/Home", "Described/Second"}));
    ASSERT_EQ(entry->ThumbList().size(), 2);
    const QImage tile = entry->ThumbList().first();
    EXPECT_EQ(tile.size(), QSize(160, 160)) << "a page without a thumbnail gets a framed white tile";
    // The middle of the tile is opaque white and the middle of its left edge is the grey of the
    // frame.
    EXPECT_EQ(tile.pixel(80, 80), 0xFFFFFFFFu);
    EXPECT_EQ(tile.pixel(0, 80), 0xFFE0E0E0u);

    const QDateTime midnight(QDate(2017, 11, 28), QTime(0, 0));
    // Each unfit character becomes one underscore: "../x" turns into "___x", and the slash,
    // backslash and colon of the title go the same way.
    EXPECT_EQ(TBackupEntry::MakeFileName("../x", "a/b\\c:d", midnight), "{___x}-a_b_c_d-20171128000000.vbxbak")
        << "nothing from a title or ID leads out of the backup folder";
}

TEST_F(TBackupManagerTest, SixtyOneBackupsLeaveTheSixtyNewest)
{
    const QString file = OpenSaved("Many.vd");
    TBackupManager& backups = Backups();
    // Just the path is kept, because this entry is the one that pruning removes further down.
    const QString oldest = backups.ForceBackup(TBackupMode::bmNormal)->BackupFilename();
    // With the one above this makes 60 + 1 backups, one more than are kept.
    for (int i = 0; i < TBackupManager::MaxBackupCount; ++i)
        ASSERT_NE(backups.ForceBackup(TBackupMode::bmNormal), nullptr);

    EXPECT_EQ(BackupFiles().size(), 60);
    EXPECT_FALSE(QFile::exists(oldest));
    const QList<TBackupEntry*> list = backups.BackupList();
    ASSERT_EQ(list.size(), 60);
    // WallClock still holds the last time it gave out, which is that of the newest backup; with a
    // minute between neighbours the sixtieth is 59 minutes older.
    EXPECT_EQ(list.first()->BackupTime(), WallClock) << "newest first";
    EXPECT_EQ(list.last()->BackupTime(), WallClock.addSecs(-59 * 60));
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(file));

    Doc().AddPage(Doc().MainModule(), QStringLiteral("Third"));
    // The entry restored is the oldest of a full list. The restore first backs up the present
    // state, which is one too many again and prunes this very entry, so the restore must not need
    // its file after that point.
    backups.RestoreProject(list.last());
    EXPECT_EQ(LastMessage(AlertBoxes), QString()) << "the backup of the current state prunes the restored one";
    EXPECT_EQ(PageTitles(), (QStringList{"Home", "Second"}));
    EXPECT_EQ(BackupFiles().size(), 60);
}

TEST_F(TBackupManagerTest, RestoreGivesBackTheProjectAsItWas)
{
    const QString file = OpenSaved("Restore.vd");
    TBackupEntry* entry = Backups().ForceBackup(TBackupMode::bmNormal);
    ASSERT_NE(entry, nullptr);
    Doc().AddPage(Doc().MainModule(), QStringLiteral("Third"));
    // Saved, so that the file on disk has three pages as well and the restore has to replace it,
    // not merely drop a change in memory.
    ASSERT_TRUE(Manager->Save());

    Backups().RestoreProject(entry);

    EXPECT_EQ(LastMessage(AlertBoxes), QString());
    EXPECT_EQ(PageTitles(), (QStringList{"Home", "Second"}));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(EntryOf(file, TBackupEntry::PropertyEntryName).isEmpty()) << "the description stays in the backup";
    EXPECT_EQ(BackupFiles().size(), 2) << "the project as it was before the restore is kept too";
    // The project's folder holds the project alone: no temporary or renamed copy stays behind.
    EXPECT_EQ(FolderEntries(), QStringList{"Restore.vd"});
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
}

TEST_F(TBackupManagerTest, RestoreRefusesDamagedMissingAndUnsavedWithAMessage)
{
    const QString file = OpenSaved("Refuse.vd");
    const QByteArray before = Bytes(file);
    TBackupEntry* entry = Backups().ForceBackup(TBackupMode::bmNormal);
    ASSERT_NE(entry, nullptr);
    const QString backup = entry->BackupFilename();

    // The entry still points at this path, so the damage is met when the restore reads the file,
    // and the project must be untouched by then.
    TestSupport::WriteAll(backup, "not a zip");
    Backups().RestoreProject(entry);
    EXPECT_EQ(LastMessage(AlertBoxes), Text(TVellMessageID::msgBackupFileHasBeenDamaged));
    EXPECT_EQ(Bytes(file), before);

    QFile::remove(backup);
    Backups().RestoreProject(entry);
    QString missing = Text(TVellMessageID::msgBackupRestoreFailureByFileNotFound);
    // The text has two places marked %s, first the project's name, then the backup's path.
    // Replacing one found index at a time fills them in turn, where a plain replace would put the
    // name into both.
    missing.replace(missing.indexOf("%s"), 2, "Refuse");
    missing.replace(missing.indexOf("%s"), 2, backup);
    EXPECT_EQ(LastMessage(AlertBoxes), missing);
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(PageTitles(), (QStringList{"Home", "Second"}));

    // A new project has no file yet. It can be backed up, but there is no place to restore it to,
    // so the restore ends with a message.
    ASSERT_TRUE(Create());
    TBackupEntry* unsaved = Backups().ForceBackup(TBackupMode::bmNormal);
    ASSERT_NE(unsaved, nullptr);
    // Earlier messages are still in the list, so the count shows that exactly one was added.
    const int shown = int(AlertBoxes.Messages.size());
    Backups().RestoreProject(unsaved);
    EXPECT_EQ(AlertBoxes.Messages.size(), shown + 1);
    EXPECT_EQ(LastMessage(AlertBoxes), Text(TVellMessageID::msgBackupRestoreProjectBeforeSave));
}

TEST_F(TBackupManagerTest, ListingRunsInTheBackgroundAndKeepsBackupsMadeMeanwhile)
{
    OpenSaved("Listed.vd");
    TBackupManager& backups = Backups();
    for (int i = 0; i < 3; ++i)
        backups.ForceBackup(TBackupMode::bmNormal);
    const QString folder = GetBackupFolder();
    // The year 2099 in the name would put this file at the head of the list if the name alone were
    // enough.
    const QString damaged = folder + "/{" + Manager->ID() + "}-Listed-20990101000000.vbxbak";
    TestSupport::WriteAll(damaged, "damaged");
    // A sound backup under another project's ID: its description still names this project, yet it
    // is not listed, so the ID in the file name has to match as well.
    QFile::copy(backups.BackupList().first()->BackupFilename(), folder + "/{OTHER}-Other-20990101000000.vbxbak");
    int completions = 0;
    backups.SetLoadCompleteCallback([&completions] { ++completions; });

    backups.LoadBackups();
    EXPECT_TRUE(backups.IsLoading());
    // Made while the listing is still running, so the result of the listing must be joined with it
    // and neither drop it nor show it twice: 3 + 1 = 4 entries.
    const QString meanwhile = backups.ForceBackup(TBackupMode::bmNormal)->BackupFilename();
    WaitForListing(backups);

    EXPECT_EQ(completions, 1);
    const QList<TBackupEntry*> list = backups.BackupList();
    ASSERT_EQ(list.size(), 4) << FileNames(list).join(", ").toStdString();
    EXPECT_EQ(list.first()->BackupFilename(), meanwhile);
    // Strictly falling times prove the order and also that no backup appears twice.
    for (int i = 1; i < list.size(); ++i)
        EXPECT_GT(list[i - 1]->BackupTime(), list[i]->BackupTime());
    EXPECT_TRUE(QFile::exists(damaged)) << "a damaged backup is left alone";
    EXPECT_TRUE(backups.AllBackupList().isEmpty()) << "only the all-projects manager groups";
}

TEST_F(TBackupManagerTest, AllProjectsListingGroupsByProjectFromTheNamesAlone)
{
    const QString folder = GetBackupFolder();
    QDir().mkpath(folder);
    // The title "my-proj" has a hyphen itself, so the name cannot simply be split at hyphens: the
    // ID ends at the brace and the time is the last part. The extension counts in capitals too,
    // and "loose.vbxbak" lacks the pattern and is left out.
    for (const char* name : {"{abc}-my-proj-20171128093000.vbxbak", "{B}-b-20171129000000.vbxbak",
                             "{abc}-my-proj-20171130120000.VBXBAK", "loose.vbxbak"})
        TestSupport::WriteAll(folder + "/" + name, "");

    TBackupManager all(nullptr);
    // In this mode the empty files are listed all the same, which shows that their contents are
    // not needed.
    all.SetLoadMode(TBackupLoadMode::BlSimple);
    all.LoadBackups();
    WaitForListing(all);

    const QList<QList<TBackupEntry*>>& groups = all.AllBackupList();
    ASSERT_EQ(groups.size(), 2);
    // Newest first within the group: 30 November stands before 28 November, though the files were
    // written the other way round.
    EXPECT_EQ(FileNames(groups[0]),
              (QStringList{"{abc}-my-proj-20171130120000.VBXBAK", "{abc}-my-proj-20171128093000.vbxbak"}));
    EXPECT_EQ(FileNames(groups[1]), QStringList{"{B}-b-20171129000000.vbxbak"});
    const TBackupEntry* entry = groups[0][1];
    EXPECT_EQ(entry->ProjectID(), "abc");
    EXPECT_EQ(entry->ProjectName(), "my-proj");
    // Just the date is taken from the name here: 20171128093000 gives midnight of 28 November, not
    // 09:30.
    EXPECT_EQ(entry->BackupTime(), QDateTime(QDate(2017, 11, 28), QTime(0, 0)));
    // A name tells neither the path nor the mode, so the path stays empty and the mode is the
    // normal one.
    EXPECT_EQ(entry->ProjectPath(), QString());
    EXPECT_EQ(entry->BackupMode(), TBackupMode::bmNormal);
}

TEST_F(TBackupManagerTest, DiskSizeCountsOnlyBackupsAndDeletesNothing)
{
    const QString folder = GetBackupFolder();
    QDir().mkpath(folder + "/sub");
    TestSupport::WriteAll(folder + "/a.vbxbak", "0123456789");
    TestSupport::WriteAll(folder + "/b.VBXBAK", "01234");
    TestSupport::WriteAll(folder + "/notes.txt", "x");
    TestSupport::WriteAll(folder + "/sub/inner.vbxbak", "x");
    TestSupport::WriteAll(folder + "/Mine.vd", "mine");

    // 10 bytes of a.vbxbak and 5 of b.VBXBAK; the text file, the project and the backup in the
    // subfolder add nothing.
    EXPECT_EQ(TBackupManager::GetBackupDiskSize(), 15);
    // Sorting by name puts capitals first, hence "Mine.vd" at the head.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Mine.vd", "a.vbxbak", "b.VBXBAK", "notes.txt", "sub"}));

    QDir(folder).removeRecursively();
    EXPECT_EQ(TBackupManager::GetBackupDiskSize(), 0);
}

TEST_F(TBackupManagerTest, FailedReopenOnReloadRestoresTheSafetyBackup)
{
    const QString file = OpenSaved("Reload.vd");
    // This page exists in memory alone, and the next line spoils the file, so the safety backup
    // made by the reload is the one place it can come back from.
    Doc().AddPage(Doc().MainModule(), QStringLiteral("Unsaved"));
    TestSupport::WriteAll(file, "broken");

    // The reload counts as done although the file could not be opened, because the safety backup
    // took its place.
    EXPECT_TRUE(Manager->ReloadProject());

    EXPECT_EQ(PageTitles(), (QStringList{"Home", "Second", "Unsaved"})) << "the safety backup held the open project";
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(file));
    EXPECT_EQ(Tree().parentWidget(), &Parent) << "the panels are rebuilt where they were";
    ASSERT_TRUE(Panels->Trash);
    EXPECT_EQ(Panels->Trash->parentWidget(), &Parent);
    ASSERT_TRUE(Panels->MastersPanel);
    EXPECT_EQ(Panels->MastersPanel->parentWidget(), &MasterParent);
    // The reload makes one backup, marked bmSynchronize, and restoring from it adds no second one.
    ASSERT_EQ(BackupFiles().size(), 1);
    EXPECT_TRUE(EntryOf(GetBackupFolder() + "/" + BackupFiles().first(), TBackupEntry::PropertyEntryName)
                    .contains("BackupMode=bmSynchronize\r\n"));
    EXPECT_EQ(FolderEntries(), QStringList{"Reload.vd"});
}

TEST_F(TBackupManagerTest, TeamProjectBackupIsAPersonalProjectWithANewID)
{
    // The type is a setting outside the project manager, so it is set before the project is
    // created and set back to personal before the exported file is opened.
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Team");
    ASSERT_TRUE(Manager->CreateNew(&Parent, &MasterParent, params));
    const QString id = Manager->ID();
    TBackupEntry* entry = Backups().ForceBackup(TBackupMode::bmNormal);
    ASSERT_NE(entry, nullptr);

    pugi::xml_document index;
    const QByteArray indexBytes = EntryOf(entry->BackupFilename(), "Main.vdk");
    ASSERT_TRUE(index.load_buffer(indexBytes.constData(), size_t(indexBytes.size())));
    const pugi::xml_node root = index.document_element();
    // The index inside the backup is changed to stand alone: no enterprise element, a new ID and
    // the personal type. The description beside it keeps the team project's ID and type, which is
    // how the backup is still found under its project.
    EXPECT_FALSE(root.child("enterprise"));
    EXPECT_NE(QString::fromUtf8(root.attribute("ID").value()), id);
    EXPECT_STREQ(root.child("params").child("projectParam").attribute("projectType").value(), "ptPersonalProject");
    const QByteArray description = EntryOf(entry->BackupFilename(), TBackupEntry::PropertyEntryName);
    EXPECT_TRUE(description.contains("ProjectID=" + id.toUtf8() + "\r\n")) << "listed with the team project";
    // The path is empty because this project was never saved to a file.
    EXPECT_TRUE(description.contains("ProjectPath=\r\nProjectType=ptTeamProject\r\n"));

    // A relative path gives no certain place to write to, so the export is refused with a message
    // and the callback is not needed.
    entry->SetProjectPath(QStringLiteral("relative/Exported.vd"));
    Backups().RestoreProjectByGlobal(entry, {});
    EXPECT_EQ(LastMessage(AlertBoxes), Text(TVellMessageID::msgBackupRestoreFailure));

    const QString target = Path("out/Exported.vd");
    entry->SetProjectPath(target);
    // The answer must be queued before the call, since the question comes up during it; after Yes
    // the callback gets the path of the exported file.
    AlertBoxes.MessageAnswers.push_back(mrYes);
    QString opened;
    Backups().RestoreProjectByGlobal(entry, [&opened](const QString& path) { opened = path; });
    EXPECT_EQ(LastMessage(AlertBoxes), Text(TVellMessageID::msgBackupExportCompleteAlert));
    EXPECT_EQ(opened, target);
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    TVellDocument exported;
    exported.Open(target);
    EXPECT_EQ(exported.ProjectParam().ProjectType, TVellProjectType::ptPersonalProject);
    EXPECT_NE(exported.ProjectParam().ID, id);
    // The description belongs to backups, so an exported project must not carry it.
    EXPECT_TRUE(EntryOf(target, TBackupEntry::PropertyEntryName).isEmpty());
}

TEST_F(TBackupManagerTest, ConvertBackupKeepsTheFileAsItIsOnDisk)
{
    const QString file = OpenSaved("Convert.vd");
    const QByteArray before = Bytes(file);
    TBackupManager& backups = Backups();

    // The overload with a path copies the file from disk and does not write out the open project;
    // its index is therefore the same bytes as in the file.
    backups.ForceBackup(file);

    ASSERT_EQ(backups.BackupList().size(), 1);
    const TBackupEntry* entry = backups.BackupList().first();
    EXPECT_EQ(entry->BackupMode(), TBackupMode::bmProjectCovert);
    EXPECT_EQ(entry->ProjectID(), Manager->ID());
    EXPECT_EQ(EntryOf(entry->BackupFilename(), "Main.vdk"), EntryOf(file, "Main.vdk"));
    EXPECT_EQ(Bytes(file), before);

    TestSupport::WriteAll(Path("junk.vd"), "junk");
    // Unlike a backup of the open project, which returns null when it fails, this one throws, so
    // that the caller can stop before changing the file. Nothing is added to the folder.
    EXPECT_THROW(backups.ForceBackup(Path("junk.vd")), std::exception);
    EXPECT_EQ(BackupFiles().size(), 1);
}

TEST_F(TBackupManagerTest, FailedBackupIsLoggedButNeitherRaisedNorShown)
{
    OpenSaved("Blocked.vd");
    // SetUp removed the folder, so a plain file can take its name, and the backup can then neither
    // create the folder nor write into it.
    TestSupport::WriteAll(GetBackupFolder(), "a file where the folder should be");

    EXPECT_EQ(Backups().ForceBackup(TBackupMode::bmNormal), nullptr);
    EXPECT_FALSE(Backups().BackupNow());

    EXPECT_TRUE(AlertBoxes.Messages.isEmpty()) << "only a full disk or memory is shown";
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
    // Removed here because the clean-up in SetUp takes away a folder and would leave a plain file
    // in its place.
    QFile::remove(GetBackupFolder());
}

// The last look before a backup is written: an image in which a page of the
// project is missing would bring the project back with that page emptied,
// so it makes no backup; a sound image still does.
TEST_F(TBackupManagerTest, AnImageLackingAPageOfTheProjectMakesNoBackup)
{
    OpenSaved("Lacking.vd");
    TBackupManager& backups = Backups();
    QString lost;
    // Content entries are not just pages, so the prefix picks those out; the last page found is
    // the one to drop.
    for (const QString& entry : Doc().ContentEntryNames())
        if (entry.startsWith(QStringLiteral("VBX/")))
            lost = entry;
    ASSERT_FALSE(lost.isEmpty());
    bool dropPage = true;
    // The callback supplies the image in place of the usual writer. It writes the whole project to
    // a buffer first, since WithEntry takes a page out of a finished archive.
    backups.SetBackupCallback([&](QIODevice& stream) {
        QBuffer whole;
        whole.open(QIODevice::ReadWrite);
        Doc().Write(whole, true, false);
        stream.seek(0);
        stream.write(dropPage ? WithEntry(whole.data(), lost, QByteArray()) : whole.data());
    });

    EXPECT_EQ(backups.ForceBackup(TBackupMode::bmNormal), nullptr);
    EXPECT_TRUE(BackupFiles().isEmpty()) << BackupFiles().join('|').toStdString();
    // The callback holds the flag by reference, so the same callback now passes the full image on,
    // and the refusal above is shown to come from the missing page.
    dropPage = false;
    TBackupEntry* made = backups.ForceBackup(TBackupMode::bmNormal);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(EntryOf(made->BackupFilename(), lost).isEmpty());
}

} // namespace
