// The project manager's state, opening, creating and closing.
#include "TProjectManagerFixture.h"
#include "common/ModifiedMarkAccess.h"

#include "base/texts/UMessageFormat.h"
#include "model/document/UCarriedProject.h"
#include "model/document/UClosedDocuments.h"
#include "platform/rtl/TScheduler.h"
#include "model/document/UZipEntryLimits.h"
#include "TestPaths.h"
#include "model/components/core/UVellTypes.h"

#include <QBuffer>
#include <QFileInfo>

using namespace ProjectManagerTest;

namespace {

using TWS = TWorkerStatus;

// Walks all 36 ordered pairs of states with a fresh manager for each, so no pair inherits a state
// from the one before. A change is taken only when it starts or ends at psNormal: psOpening to
// psSaving stays at psOpening, while psSaving to psNormal goes through. One busy operation
// therefore cannot overwrite the state of another.
TEST(ProjectWorkerStatus, BusyIsTakenOnlyFromNormal)
{
    // This test runs without the fixture, so it registers the factory class itself before it
    // builds its first manager.
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    const TWS all[] = {TWS::psNormal, TWS::psOpening, TWS::psSaving, TWS::psBackuping, TWS::psRestore, TWS::psWorking};
    for (TWS from : all) {
        for (TWS to : all) {
            TProjectManager manager;
            manager.SetWorkerStatus(from);
            manager.SetWorkerStatus(to);
            // Equal pairs need no case of their own: with from and to the same, both branches give
            // the same value.
            const TWS expected = (from == TWS::psNormal || to == TWS::psNormal) ? to : from;
            EXPECT_EQ(manager.WorkerStatus(), expected) << int(from) << " -> " << int(to);
        }
    }
}

TEST_F(TProjectManagerTest, CreateNewMakesAnUnsavedProjectWithAHomePage)
{
    ASSERT_TRUE(Create());

    // The whole log is compared, so any further event raised while creating would fail here too.
    EXPECT_EQ(Events.Log, QStringList{"Close"});
    EXPECT_EQ(PageTitles(), QStringList{"Home"});
    EXPECT_EQ(Manager->Name(), "Project");
    EXPECT_EQ(Manager->GetProjectCaption(), "Project");
    // A new project has a name but no file yet, which is why Save As has to be available at once.
    EXPECT_TRUE(Manager->FileName().isEmpty());
    EXPECT_TRUE(Manager->CanSaveAs());
    EXPECT_TRUE(Doc().CanUpdate()) << "notifications run again once the panels exist";
    EXPECT_EQ(Tree().parentWidget(), &Parent);
    EXPECT_EQ(Tree().LoadProjects, 1);
    EXPECT_EQ(Panels->Trash->parentWidget(), &Parent);
    EXPECT_EQ(Panels->MastersPanel->parentWidget(), &MasterParent);
    EXPECT_EQ(Panels->MastersPanel->Refreshes, 1);
    // Creation has to hand the state back. Left in a busy state, the manager would refuse every
    // other busy state, as the first test shows.
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
}

TEST_F(TProjectManagerTest, NewTeamProjectIsLockedByItsAuthorAndTitledFromTheParameters)
{
    // The user's ID is text here, yet the page lock and the project's author hold it as a number,
    // so "42" has to come back as 42 in both places below.
    TVellNodeEnvironment::CurrentUser() = {QStringLiteral("42"), QStringLiteral("Ann"), QString()};
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Shop");

    ASSERT_TRUE(Manager->CreateNew(&Parent, &MasterParent, params));

    TVellPage* home = Doc().GetFirstPage();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->LockEidtorInfo().UserID, 42);
    EXPECT_EQ(Manager->Name(), "Shop");
    EXPECT_EQ(Doc().MainModule()->Title(), "Shop");
    EXPECT_EQ(Doc().EnterpriseParams().Author(), 42);
    EXPECT_TRUE(Doc().EnterpriseParams().IsModified());
    EXPECT_TRUE(Doc().EnterpriseParams().CreateTime().isValid());
    // The caption of a team project puts its name in braces, where the personal project in the
    // test above shows the bare name.
    EXPECT_EQ(Manager->GetProjectCaption(), "{ Shop }");
    // CurrentUser() hands out a reference to state that outlives this test, so the user is emptied
    // again for whatever runs next.
    TVellNodeEnvironment::CurrentUser() = {};
}

// The project shown before waits for the event loop's next turn to be freed,
// so that the new one shows first; a manager that ends hands its project
// over the same way, and nothing of either is touched once it is gone.
TEST_F(TProjectManagerTest, AClosedProjectIsFreedOnTheEventLoopsNextTurn)
{
    const QString file = MakeProjectFile("Alpha.vd");
    TClosedDocuments& closed = TClosedDocuments::Instance();
    // Runs what is already due, so that closed documents left over from the setup or from making
    // the file do not count in the checks below.
    Rtl::TScheduler::Instance().RunDue();
    ASSERT_EQ(0, closed.Count());

    // Opening replaces the project shown before. That one is handed over and still counted until
    // RunDue() takes the place of the event loop's next turn.
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(1, closed.Count());
    Rtl::TScheduler::Instance().RunDue();
    EXPECT_EQ(0, closed.Count());
    // The titles are read after the old document has been freed, which shows that the new project
    // does not depend on it.
    EXPECT_EQ((QStringList{"Home", "Second"}), PageTitles());

    Manager.reset();
    EXPECT_EQ(1, closed.Count());
    Rtl::TScheduler::Instance().RunDue();
    EXPECT_EQ(0, closed.Count());

    // What the event loop never reached is freed when the program ends.
    Manager = NewManager();
    ASSERT_TRUE(Open(file));
    Manager.reset();
    // RunDue() is left out on purpose: FreeAll() alone has to empty the list.
    closed.FreeAll();
    EXPECT_EQ(0, closed.Count());
}

TEST_F(TProjectManagerTest, OpenReadsTheSavedProjectAndRecordsItAsRecent)
{
    const QString file = MakeProjectFile("Alpha.vd");
    // A second manager does the reading, so what is checked comes from the file and not from
    // anything the fixture's manager still holds.
    auto reader = NewManager();
    Events.Log.clear();

    ASSERT_TRUE(reader->OpenProject(&Parent, &MasterParent, file, true));

    // QStringList::value() gives an empty string for a missing index, so an empty log fails the
    // comparison and does not crash.
    EXPECT_EQ(Events.Log.value(0), "ClearCurrentPage");
    EXPECT_EQ(reader->FileName(), file);
    EXPECT_EQ(reader->Name(), "Alpha");
    QStringList titles;
    for (TVellPage* page : reader->VellDocument()->GetAllPages())
        titles << page->Title();
    EXPECT_EQ(titles, (QStringList{"Home", "Second"}));
    EXPECT_FALSE(reader->Document()->IsModified());
    EXPECT_FALSE(reader->CanSave());
    EXPECT_EQ(reader->WorkerStatus(), TWorkerStatus::psNormal);
    EXPECT_EQ(HistoryProjectManager().HistoryList().value(0), file);
    // The manager keeps the file's bytes exactly as read. A carried project, tested further down,
    // has no such image.
    EXPECT_EQ(reader->MemoryImage(), Bytes(file));
}

TEST_F(TProjectManagerTest, OpenShowsTheLoadingPromptWhenThePromptObjectAsksForIt)
{
    const QString file = MakeProjectFile("Big.vd");
    AlertLog().ShowPrompt = true;
    // Set to zero here so that only this open's hides are counted. The check below asks for at
    // least one, since hiding the prompt more than once does no harm.
    AlertLog().Hides = 0;

    ASSERT_TRUE(Open(file));

    EXPECT_EQ(AlertLog().Infos, QStringList{Text(TVellMessageID::msgProjectLoadingProjectAlert)});
    EXPECT_GE(AlertLog().Hides, 1);
}

TEST_F(TProjectManagerTest, RecentListTakesOnlyLowerCaseProjectExtensions)
{
    const QString lower = MakeProjectFile("Lower.vd");
    const QString upper = Path("Upper.VD");
    QFile::copy(lower, upper);
    HistoryProjectManager().CleanAll();
    // The list and the current file name are both cleared, so an entry found below can only come
    // from the opens of this test.
    HistoryProjectManager().SetCurrentProjectFileName({});

    // The second argument asks for the file to be recorded. "Upper.VD" is left out although it is
    // asked for, "Lower.vd" is left out when not asked for, and only the lower-case name with true
    // gets in.
    ASSERT_TRUE(Open(upper, true));
    EXPECT_FALSE(HistoryProjectManager().HistoryList().contains(upper));
    ASSERT_TRUE(Open(lower, false));
    EXPECT_FALSE(HistoryProjectManager().HistoryList().contains(lower));
    ASSERT_TRUE(Open(lower, true));
    EXPECT_TRUE(HistoryProjectManager().HistoryList().contains(lower));
}

TEST_F(TProjectManagerTest, FailedOpensLeaveNoProjectAndTheFileAsItWas)
{
    const QString good = MakeProjectFile("Good.vd");
    TZipFileEx zip;
    // A sound archive without the project index, so the open gets past the zip format and fails on
    // the content.
    const QString noIndex = Path("NoIndex.vd");
    zip.Open(noIndex, TZipMode::zmWrite);
    zip.Add(QByteArray("<x/>"), QStringLiteral("Other.xml"));
    zip.Close();
    const QString notZip = Path("Text.vd");
    TestSupport::WriteAll(notZip, "plain text");
    // 67 KB whose index inflates to 63 MiB (tools/make_hostile_fuzz_inputs.py).
    const QString hugeIndex = Path("HugeIndex.vd");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLV_FUZZ_REGRESSIONS "/project/hostile-index-inflates-63mib.vd"), hugeIndex));

    // Alert is the start of the expected message, not all of it, because the check uses
    // startsWith() and the message may go on with details.
    struct Case {
        QString File;
        QString Alert;
    };
    const Case cases[] = {
        {noIndex, Text(TVellMessageID::msgProjectFileFormatInvalid)},
        {notZip, Text(TVellMessageID::msgProjectFileFormatInvalid)},
        {Path("Missing.vd"), Text(TVellMessageID::msgProjectReadFileError)},
        {hugeIndex, MessageFormat(TVellMessageID::msgProjectIndexTooLarge,
                                  {QString::number(TZipEntryLimits::IndexCap / (1024 * 1024))})},
    };
    for (const Case& c : cases) {
        // Each round starts from a project that is open, so the checks show that a failed open
        // also takes down the previous project and does not fall back to it.
        ASSERT_TRUE(Open(good));
        const QByteArray before = QFile::exists(c.File) ? Bytes(c.File) : QByteArray();
        AlertLog().Alerts.clear();
        // A QPointer turns null by itself when its object is destroyed, so the test can see that
        // the tree is gone without touching freed memory.
        QPointer<TFakeTree> oldTree = Panels->Tree;

        EXPECT_FALSE(Open(c.File)) << c.File.toStdString();

        EXPECT_EQ(Manager->Document(), nullptr);
        EXPECT_TRUE(oldTree.isNull()) << "the previous project's panels are gone";
        EXPECT_EQ(Manager->Display(), nullptr);
        EXPECT_TRUE(Manager->MemoryImage().isEmpty());
        EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
        ASSERT_EQ(AlertLog().Alerts.size(), 1);
        EXPECT_TRUE(AlertLog().Alerts[0].startsWith(c.Alert)) << AlertLog().Alerts[0].toStdString();
        if (QFile::exists(c.File)) {
            EXPECT_EQ(Bytes(c.File), before);
        }
    }
}

// A project carried inside a larger file (as the player carries its own)
// opens where it stands and read-only: nothing is written under its name nor
// into the carrying file, and there is neither a byte image for later saves
// nor a backup manager. A range that misses the archive, or runs past the
// file, fails as a damaged or unreadable file does.
TEST_F(TProjectManagerTest, CarriedProjectOpensWhereItStandsReadOnly)
{
    const QByteArray project = Bytes(MakeProjectFile("Source.vd"));
    // The archive starts at offset 1000 and is followed by the seven bytes of "trailer", so
    // neither end of the carrying file is an end of the project.
    const QByteArray head(1000, '\x7f');
    const QByteArray whole = head + project + QByteArray("trailer");
    const QString container = Path("player");
    TestSupport::WriteAll(container, whole);
    // The folder "preview" is never created. The name serves only as the project's identity, and
    // the check that the folder still does not exist shows that nothing was written under it.
    const QString name = Path("preview/Shop.vd");
    SetCarriedProject({name, container, head.size(), project.size()});
    auto reader = NewManager();

    ASSERT_TRUE(reader->OpenProject(&Parent, &MasterParent, name, true));

    EXPECT_EQ(reader->FileName(), name);
    EXPECT_EQ(reader->Name(), "Shop");
    QStringList titles;
    for (TVellPage* page : reader->VellDocument()->GetAllPages())
        titles << page->Title();
    EXPECT_EQ(titles, (QStringList{"Home", "Second"}));
    EXPECT_TRUE(reader->IsReadOnly());
    EXPECT_EQ(Panels->Tree->Status, TProjectStatus::psReadonly);
    EXPECT_TRUE(reader->MemoryImage().isEmpty());
    EXPECT_EQ(reader->BackupManager(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Path("preview")));
    EXPECT_FALSE(HistoryProjectManager().HistoryList().contains(name));
    EXPECT_EQ(Bytes(container), whole);

    struct Case {
        const char* Label;
        qint64 Offset;
        qint64 Size;
        TVellMessageID Alert;
    };
    const Case cases[] = {
        {"a byte short of the archive's end", head.size() - 1, project.size(), TVellMessageID::msgProjectFileFormatInvalid},
        {"past the carrying file's end", head.size(), whole.size(), TVellMessageID::msgProjectReadFileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        SetCarriedProject({name, container, c.Offset, c.Size});
        AlertLog().Alerts.clear();
        auto broken = NewManager();
        EXPECT_FALSE(broken->OpenProject(&Parent, &MasterParent, name, false));
        EXPECT_EQ(broken->Document(), nullptr);
        ASSERT_EQ(AlertLog().Alerts.size(), 1);
        EXPECT_TRUE(AlertLog().Alerts[0].startsWith(Text(c.Alert))) << AlertLog().Alerts[0].toStdString();
    }
    // The carried project is set through a free function and not on a manager, so it outlasts the
    // managers here and has to be cleared before other tests open files.
    ClearCarriedProject();
    EXPECT_EQ(Bytes(container), whole);
}

// The user's own file without write permission gets it back and opens as
// any other; a read-only session leaves the file as it is.
TEST_F(TProjectManagerTest, OwnReadOnlyFileIsMadeWritableAndOpens)
{
    const QString file = MakeProjectFile("Locked.vd");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(file, readOnly);

    // The read-only session has to come first: the second open gives the file its write permission
    // back, after which there would be nothing left to show.
    Manager->SetIsReadOnly(true);
    EXPECT_TRUE(Open(file));
    EXPECT_FALSE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);

    Manager->SetIsReadOnly(false);
    AlertLog().Alerts.clear();
    EXPECT_TRUE(Open(file));
    EXPECT_TRUE(AlertLog().Alerts.isEmpty()) << AlertLog().Alerts.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(Manager->IsFileWriteProtected());
}

TEST_F(TProjectManagerTest, DemoProjectOpensReadOnlyInTheTree)
{
    const QString demo = DemoProjectFileName();
    QDir().mkpath(QFileInfo(demo).absolutePath());
    // QFile::copy() does not overwrite, so a demo file left by an earlier run would make the copy
    // below fail.
    QFile::remove(demo);
    ASSERT_TRUE(QFile::copy(MakeProjectFile("Demo.vd"), demo));
    QFile::setPermissions(demo, QFileDevice::ReadOwner);
    HistoryProjectManager().CleanAll();

    ASSERT_TRUE(Open(demo));

    EXPECT_EQ(Tree().Status, TProjectStatus::psReadonly);
    EXPECT_FALSE(HistoryProjectManager().HistoryList().contains(demo));
    // Write permission is restored before removal because some platforms, Windows among them,
    // refuse to delete a read-only file.
    QFile::setPermissions(demo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(demo);
}

TEST_F(TProjectManagerTest, CloseAsksToSaveOnlyAModifiedProject)
{
    const QString file = MakeProjectFile("Close.vd");
    using F = TProjectCloseFlag;
    // One way of closing: the state set up before it, the answers queued for the message box, and
    // the flags, number of questions and file change expected from it. Answers stays empty where
    // no question may appear.
    struct Case {
        const char* Name;
        bool Modify;
        TProjectStatus TreeStatus;
        std::deque<int> Answers;
        TProjectCloseStatus Expected;
        int Questions;
        bool Saved;
    };
    const Case cases[] = {
        {"unmodified", false, TProjectStatus::psNormal, {}, {F::pcsCloseOK, F::pcsCloseSave}, 0, false},
        {"read-only tree", false, TProjectStatus::psReadonly, {}, {F::pcsCloseOK, F::pcsCloseSave}, 0, false},
        {"yes saves", true, TProjectStatus::psNormal, {mrYes}, {F::pcsCloseOK, F::pcsCloseSave}, 1, true},
        {"no", true, TProjectStatus::psNormal, {mrNo}, {F::pcsCloseOK}, 1, false},
        {"cancel", true, TProjectStatus::psNormal, {mrCancel}, {}, 1, false},
        {"tree busy", true, TProjectStatus::psSaving, {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Open(file));
        if (c.Modify)
            Doc().GetFirstPage()->SetTitle(QStringLiteral("Changed"));
        Tree().Status = c.TreeStatus;
        AlertBoxes.Messages.clear();
        AlertBoxes.MessageAnswers = c.Answers;
        const QByteArray before = Bytes(file);

        EXPECT_EQ(Manager->CloseProject(), c.Expected);

        // This has to be an ASSERT, because the lines below read Messages[0] whenever a question
        // is expected.
        ASSERT_EQ(AlertBoxes.Messages.size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(AlertBoxes.Messages[0].Text, Text(TVellMessageID::msgMainSaveProjectQuery));
            EXPECT_EQ(AlertBoxes.Messages[0].Title, Text(TVellMessageID::msgSave));
        }
        EXPECT_EQ(Bytes(file) != before, c.Saved);
        if (c.Saved) {
            EXPECT_TRUE(Events.Log.contains(
                QStringLiteral("Save:before:%1").arg(int(TProjectSaveStorageType::sstCloseProject))));
            // Puts the original bytes back, so the cases that follow open the same project and not
            // the one saved with the changed title.
            TestSupport::WriteAll(file, before);
        }
    }
}

TEST_F(TProjectManagerTest, ModifiedPageMarksItsRootAndTellsTheWindow)
{
    ASSERT_TRUE(Open(MakeProjectFile("Flags.vd")));
    // Opening the file may already have reported marks and events, so both records are emptied to
    // leave only what the mark below causes.
    Tree().ModifiedUpdates.clear();
    Events.Log.clear();
    TVellPage* page = Doc().GetFirstPage();

    SetModifiedMark(page, true);

    EXPECT_TRUE(Doc().MainModule()->IsModified());
    EXPECT_TRUE(Tree().ModifiedUpdates.contains(page));
    EXPECT_TRUE(Tree().ModifiedUpdates.contains(Doc().MainModule()));
    // Two marks change, the page's and the root's, and the tree hears of both, but the window is
    // told only once.
    EXPECT_EQ(Events.Log.count(QStringLiteral("Modified")), 1);
    EXPECT_TRUE(Manager->CanSaveNow());
}

// An undo back to the saved step clears the page's mark; the project counts
// as unsaved exactly while some part of it is.
TEST_F(TProjectManagerTest, RootMarkedOnlyForItsPagesClearsWithThem)
{
    ASSERT_TRUE(Open(MakeProjectFile("Flags.vd")));
    TVellPage* first = Doc().GetFirstPage();
    // value(1) gives null when there is no second page, so the assertion below stops the test
    // before the pointer is used.
    TVellPage* second = Doc().GetAllPages().value(1);
    ASSERT_NE(second, nullptr);

    SetModifiedMark(first, true);
    SetModifiedMark(second, true);
    SetModifiedMark(first, false);
    EXPECT_TRUE(Doc().IsModified()) << "another page is still modified";
    // Cleared just before the last page's mark goes, so the single event counted below belongs to
    // the root turning clean.
    Events.Log.clear();
    SetModifiedMark(second, false);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Manager->CanSaveNow());
    EXPECT_EQ(Events.Log.count(QStringLiteral("Modified")), 1) << "the window hears of it";

    // A change of the root itself stays whatever its pages do.
    SetModifiedMark(first, true);
    // The root is already marked on behalf of the first page. Marking it directly has to turn that
    // into a change of its own, which clearing the page must not take away.
    SetModifiedMark(Doc().MainModule(), true);
    SetModifiedMark(first, false);
    EXPECT_TRUE(Doc().IsModified());

    // So does a root that was modified before any of its pages.
    ASSERT_TRUE(Manager->Save());
    SetModifiedMark(Doc().MainModule(), true);
    SetModifiedMark(first, true);
    SetModifiedMark(first, false);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(TProjectManagerTest, TeamProjectModificationAsksForSynchronisation)
{
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    ASSERT_TRUE(Create());
    // A new team project starts with its parameters already modified, so the flag is cleared
    // first. Otherwise the check below would pass without any change to the page.
    Doc().EnterpriseParams().SetIsModified(false);
    QList<TEnterpriseProjectSyncState> states;
    Manager->SetOnSyncStateChange([&](TEnterpriseProjectSyncState state) { states << state; });

    SetModifiedMark(Doc().GetFirstPage(), true);

    EXPECT_TRUE(Doc().EnterpriseParams().IsModified());
    EXPECT_FALSE(states.isEmpty());
    EXPECT_EQ(states.value(0), TEnterpriseProjectSyncState::psNeedSync);
}

TEST_F(TProjectManagerTest, ValidateRecognisesProjectAndTeamArchives)
{
    const auto makeZip = [&](const QString& name, const QByteArray& index) {
        TZipFileEx zip;
        zip.Open(Path(name), TZipMode::zmWrite);
        // The index is "Main.vdk" in the projects saved elsewhere in these tests. The odd letter
        // case here makes the lookup prove that it ignores case.
        zip.Add(index, QStringLiteral("main.VDK"));
        zip.Close();
        return Path(name);
    };
    const QString personal = makeZip("p.vd", "<vellup><pages/></vellup>");
    // The two indexes differ only in the enterprise element, so that element alone decides whether
    // an archive counts as a team project.
    const QString team = makeZip("t.vd", "<vellup><pages/><enterprise/></vellup>");
    QFile teamFile(team);
    teamFile.open(QIODevice::ReadOnly);
    QFile personalFile(personal);
    personalFile.open(QIODevice::ReadOnly);

    EXPECT_TRUE(TProjectManager::ValidateFileFormat(personal)) << "the index name is found in any letter case";
    EXPECT_FALSE(TProjectManager::ValidateFileFormat(Path("none.vd")));
    // The cast selects the overload that takes a device. A null device has to be answered with
    // false, not read from.
    EXPECT_FALSE(TProjectManager::ValidateFileFormat(static_cast<QIODevice*>(nullptr)));
    EXPECT_TRUE(TProjectManager::ValidateEnterpriseFileFormat(&teamFile));
    EXPECT_FALSE(TProjectManager::ValidateEnterpriseFileFormat(&personalFile));
}

// Accepts older pages as they are: the open only has to notice the old
// version and save the project at once.
class TNoOpUpgrader : public IVellDocumentUpgrader {
public:
    // The index is left untouched, so the version 5.0 found in the file afterwards comes from the
    // save and not from the upgrader.
    void UpgradeProjectIndex(pugi::xml_document&, IDocumentStrategy&, TDocumentType, TDocumentOpenMode,
                             const QString&) override
    {
    }
    void ConvertOldArchivePages(IDocumentStrategy&) override {}
    QStringList UpgradeAllPageFiles(IDocumentStrategy&, const std::function<void(int, int)>&) override { return {}; }
};

// Stands in for the backup manager and records only the names passed to ForceBackup(). They go
// into a list owned by the test, which has to outlive this object because just a pointer to it is
// kept.
class TCountingBackups : public IProjectBackupManager {
public:
    explicit TCountingBackups(QStringList* forced) : FForced(forced) {}
    void SetTimerEnabled(bool) override {}
    void LoadBackups() override {}
    bool BackupNow() override { return true; }
    void ForceBackup(const QString& fileName) override { *FForced << fileName; }
    bool RestoreProject() override { return false; }

private:
    QStringList* FForced;
};

TEST_F(TProjectManagerTest, OlderProjectIsBackedUpAndSavedRightAfterOpening)
{
    const QString file = MakeProjectFile("Older.vd");
    {
        // Makes an older project out of a current one by changing the version in its index from
        // 5.0 to 4.9. The archive is edited in memory: the buffer writes straight into bytes,
        // which go to disk only after Close() has finished the archive.
        TZipFileEx zip;
        QByteArray bytes = Bytes(file);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        zip.Open(&buffer, TZipMode::zmReadWrite);
        QByteArray index = zip.Read(QStringLiteral("Main.vdk"));
        index.replace("<pageParam version=\"5.0\"", "<pageParam version=\"4.9\"");
        // The old entry is deleted before the changed one is added, so the archive does not end up
        // with two entries of the same name.
        zip.Delete(QStringLiteral("Main.vdk"));
        zip.Add(index, QStringLiteral("Main.vdk"));
        zip.Close();
        TestSupport::WriteAll(file, bytes);
    }
    const QByteArray before = Bytes(file);
    // The upgrader is registered for the class as a whole, not for one manager, so it is taken out
    // again right after the open.
    TVellDocument::RegisterUpgrader(std::make_shared<TNoOpUpgrader>());
    QStringList forced;
    // The factory is set before the open, because the forced backup happens during it.
    Manager->SetBackupManagerFactory(
        [&forced](TProjectManager&) { return std::make_unique<TCountingBackups>(&forced); });
    HistoryProjectManager().CleanAll();
    HistoryProjectManager().SetCurrentProjectFileName({});
    Events.Log.clear();

    ASSERT_TRUE(Open(file, false)) << AlertLog().Alerts.join("|").toStdString();
    TVellDocument::RegisterUpgrader(nullptr);

    EXPECT_EQ(forced, QStringList{file}) << "the file is backed up before it is rewritten";
    // The test itself never calls Save(), so changed bytes mean that the open rewrote the file.
    EXPECT_NE(Bytes(file), before);
    TZipFileEx saved;
    saved.Open(file, TZipMode::zmRead);
    EXPECT_TRUE(saved.Read(QStringLiteral("Main.vdk")).contains("<pageParam version=\"5.0\""));
    saved.Close();
    EXPECT_TRUE(Events.Log.contains(
        QStringLiteral("Save:after:%1").arg(int(TProjectSaveStorageType::sstProjectUpgrade))));
    EXPECT_TRUE(HistoryProjectManager().HistoryList().isEmpty()) << "the upgrade save leaves the recent list alone";
    EXPECT_EQ(Doc().MainModule()->Title(), "Older");
    EXPECT_EQ(Doc().PageParam().Version, "5.0");
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
    // The save during the open must not make the tree load the project a second time.
    EXPECT_EQ(Tree().LoadProjects, 1);
}

} // namespace
