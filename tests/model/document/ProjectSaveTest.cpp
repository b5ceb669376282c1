// Saving, Save As and reloading through the project manager.
#include "TProjectManagerFixture.h"
#include "DocumentTestSupport.h"

#include "base/core/FileUtils.h"
#include "base/web/UURLHelper.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ProjectManagerTest;

namespace {

class TProjectSaveTest : public TProjectManagerTest {
protected:
    // An open project whose first page was renamed, so it has something to save.
    QString OpenModified(const QString& name)
    {
        const QString file = MakeProjectFile(name);
        EXPECT_TRUE(Open(file)) << AlertLog().Alerts.join("|").toStdString();
        Doc().GetFirstPage()->SetTitle(QStringLiteral("Renamed"));
        Events.Log.clear();
        AlertLog().Alerts.clear();
        return file;
    }

    QStringList SavedPageTitles(const QString& file)
    {
        auto reader = NewManager();
        EXPECT_TRUE(reader->OpenProject(&Parent, &MasterParent, file, false));
        QStringList titles;
        if (reader->VellDocument())
            for (TVellPage* page : reader->VellDocument()->GetAllPages())
                titles << page->Title();
        return titles;
    }
};

TEST_F(TProjectSaveTest, SaveOfAnUnmodifiedProjectWritesNothing)
{
    const QString file = MakeProjectFile("Same.vd");
    ASSERT_TRUE(Open(file));
    const QByteArray before = Bytes(file);
    Events.Log.clear();

    EXPECT_FALSE(Manager->Save());

    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(Events.Log.isEmpty());
}

TEST_F(TProjectSaveTest, SaveWritesTheChangesInPlaceAndClearsTheFlags)
{
    const QString file = OpenModified("Edit.vd");

    ASSERT_TRUE(Manager->Save());

    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Events.Saves(), (QStringList{"Save:before:0", "Save:after:0"}));
    EXPECT_EQ(Tree().BeforeSaves, 1);
    EXPECT_EQ(Tree().AfterSaves, 1);
    EXPECT_EQ(Manager->MemoryImage(), Bytes(file));
    EXPECT_EQ(SavedPageTitles(file), (QStringList{"Renamed", "Second"}));
    EXPECT_EQ(FolderEntries(), QStringList{"Edit.vd"}) << "no temporary file is left behind";
}

TEST_F(TProjectSaveTest, SaveOfANewProjectAsksForAFileAndAddsTheExtension)
{
    ASSERT_TRUE(Create());
    Dialogs.Answers.push_back(Path("Fresh"));

    ASSERT_TRUE(Manager->Save());

    EXPECT_EQ(Dialogs.Proposed, QStringList{QDir(DocumentsFolder()).filePath("Project.vd")})
        << "the dialog opens in the user's documents, not where the program was started";
    EXPECT_EQ(Manager->FileName(), Path("Fresh.vd"));
    EXPECT_EQ(Doc().MainModule()->Title(), "Fresh");
    EXPECT_EQ(Manager->Name(), "Fresh");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(Path("Fresh.vd")));
    EXPECT_EQ(HistoryProjectManager().HistoryList().value(0), Path("Fresh.vd"));
    EXPECT_EQ(Events.Saves(),
              (QStringList{"Close", "BeforeSaveAs:Fresh.vd", "Save:before:0", "Save:after:0", "AfterSaveAs:"}));
}

TEST_F(TProjectSaveTest, SaveAsRebindsTheProjectToTheNewFile)
{
    const QString old = OpenModified("Old.vd");
    const QByteArray oldBytes = Bytes(old);
    Dialogs.Answers.push_back(Path("New.VD"));

    ASSERT_TRUE(Manager->SaveAs());

    EXPECT_EQ(Manager->FileName(), Path("New.VD")) << "an extension in any letter case is kept";
    EXPECT_EQ(Bytes(old), oldBytes);
    EXPECT_EQ(Doc().MainModule()->Title(), "New");
    EXPECT_EQ(Events.Log.first(), "BeforeSaveAs:New.VD");
    EXPECT_EQ(Events.Log.last(), "AfterSaveAs:Old.vd");
    EXPECT_EQ(SavedPageTitles(Path("New.VD")), (QStringList{"Renamed", "Second"}));
}

TEST_F(TProjectSaveTest, SaveAsIsRefusedForBadNamesCancelledDialogsAndListeners)
{
    OpenModified("Keep.vd");
    struct Case {
        const char* Name;
        QString Answer;
        bool Allow;
        QString Alert;
    };
    const Case cases[] = {
        {"name ending with a dot", Path("bad..vd"), true, Text(TVellMessageID::msgEnterpriseProjectTreeRenameInvalid)},
        {"name with a colon", Path("a:b"), true, Text(TVellMessageID::msgEnterpriseProjectTreeRenameInvalid)},
        {"cancelled dialog", QString(), true, QString()},
        {"listener refuses", Path("Refused"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AlertLog().Alerts.clear();
        Events.AllowSaveAs = c.Allow;
        Dialogs.Answers = {c.Answer};

        EXPECT_FALSE(Manager->SaveAs());

        EXPECT_EQ(AlertLog().Alerts, c.Alert.isEmpty() ? QStringList() : QStringList{c.Alert});
        EXPECT_EQ(FolderEntries(), QStringList{"Keep.vd"});
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Manager->FileName(), Path("Keep.vd"));
    }
}

TEST_F(TProjectSaveTest, ReplacingAnotherFileIsAskedAfterTheExtensionIsAdded)
{
    OpenModified("Mine.vd");
    const QString other = Path("Other.vd");
    TestSupport::WriteAll(other, "someone else's file");

    Dialogs.Answers = {Path("Other")};
    AlertBoxes.MessageAnswers = {mrNo};
    EXPECT_FALSE(Manager->SaveAs());
    ASSERT_EQ(AlertBoxes.Messages.size(), 1);
    EXPECT_TRUE(AlertBoxes.Messages[0].Text.contains("\"Other.vd\"")) << AlertBoxes.Messages[0].Text.toStdString();
    EXPECT_EQ(Bytes(other), "someone else's file");

    Dialogs.Answers = {Path("Other")};
    AlertBoxes.MessageAnswers = {mrYes};
    EXPECT_TRUE(Manager->SaveAs());
    EXPECT_EQ(Manager->FileName(), other);
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(other));
}

TEST_F(TProjectSaveTest, ReadOnlyTargetIsReportedAndLeftAlone)
{
    const QString file = OpenModified("Guarded.vd");
    const QByteArray before = Bytes(file);
    QFile::setPermissions(file, QFileDevice::ReadOwner);

    EXPECT_FALSE(Manager->Save());

    EXPECT_EQ(AlertLog().Alerts, QStringList{Text(TVellMessageID::msgProjectSaveErrorByPermission)});
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(TProjectSaveTest, SaveThroughALinkReplacesTheLinkedFile)
{
    const QString real = MakeProjectFile("Real.vd");
    const QString link = Path("Link.vd");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(Open(link));
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Linked"));

    ASSERT_TRUE(Manager->Save());

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(SavedPageTitles(real).value(0), "Linked");
}

// A failure at any stage of a save leaves the user's file byte for byte as it
// was, no temporary file behind, the changes still marked, and a later save
// writes them.
TEST_F(TProjectSaveTest, FailureAtEveryStageKeepsTheOldFile)
{
    // ssEntriesCopied: a save in place merges the new image, which is then
    // half built.
    const TProjectSaveStage stages[] = {TProjectSaveStage::ssArchiveImageWritten, TProjectSaveStage::ssEntriesCopied,
                                        TProjectSaveStage::ssTempFileWritten, TProjectSaveStage::ssTempFileVerified,
                                        TProjectSaveStage::ssRenaming};
    for (bool saveAs : {false, true}) {
        for (TProjectSaveStage failAt : stages) {
            if (saveAs && failAt == TProjectSaveStage::ssEntriesCopied)
                continue; // Save As writes a new image whole
            SCOPED_TRACE(testing::Message() << (saveAs ? "save as" : "save") << " stage " << int(failAt));
            Folder = TestSupport::NewTempFolder();
            const QString file = OpenModified("Crash.vd");
            const QString target = saveAs ? Path("Target.vd") : file;
            if (saveAs)
                QFile::copy(file, target);
            const QByteArray before = Bytes(target);
            Manager->SetSaveStageHook([failAt](TProjectSaveStage stage) {
                if (stage == failAt)
                    throw EProjectFileError(QStringLiteral("injected"), EIO);
            });
            if (saveAs) {
                Dialogs.Answers = {target};
                AlertBoxes.MessageAnswers = {mrYes};
            }
            AlertBoxes.Links.clear();

            EXPECT_FALSE(saveAs ? Manager->SaveAs() : Manager->Save());

            EXPECT_EQ(Bytes(target), before);
            EXPECT_EQ(FolderEntries().size(), saveAs ? 2 : 1) << FolderEntries().join(",").toStdString();
            EXPECT_TRUE(Doc().IsModified());
            EXPECT_TRUE(Doc().GetFirstPage()->IsModified());
            EXPECT_EQ(Manager->FileName(), file);
            EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
            EXPECT_EQ(Doc().MainModule()->Title(), "Crash") << "the project keeps the title of its file";
            ASSERT_EQ(AlertBoxes.Links.size(), 1) << "an unexpected failure offers the help page";
            EXPECT_EQ(AlertBoxes.Links[0].Text, Text(TVellMessageID::msgProjectSaveError));
            EXPECT_EQ(AlertBoxes.Links[0].Title, Text(TVellMessageID::msgPrompt));
            EXPECT_EQ(AlertBoxes.Links[0].LinkURL, TURLHelper::SiteURL + "/support/question/28");

            Manager->SetSaveStageHook({});
            EXPECT_TRUE(Manager->Save());
            EXPECT_EQ(SavedPageTitles(file), (QStringList{"Renamed", "Second"}));
        }
    }
}

// The written file is checked before it replaces the project: its size and
// its directory, which names every entry's place, size and CRC, must be
// what the save produced. A file that changed after the write fails the
// save with the old file kept, the changes still marked and nothing left
// behind.
TEST_F(TProjectSaveTest, AFileThatIsNotWhatWasWrittenNeverReplacesTheProject)
{
    struct Case {
        const char* Name;
        std::function<void(QByteArray&)> Damage;
    };
    const Case cases[] = {
        {"a byte short", [](QByteArray& bytes) { bytes.chop(1); }},
        {"a byte more", [](QByteArray& bytes) { bytes.append('\0'); }},
        {"a directory byte changed",
         [](QByteArray& bytes) {
             const qsizetype directory = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
             ASSERT_GT(directory, 0);
             bytes[directory + 16] = char(bytes[directory + 16] ^ 0x5A); // the entry's CRC
         }},
    };
    for (bool saveAs : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (saveAs ? "save as, " : "save, ") << c.Name);
            Folder = TestSupport::NewTempFolder();
            const QString file = OpenModified("Checked.vd");
            const QString target = saveAs ? Path("Target.vd") : file;
            if (saveAs)
                QFile::copy(file, target);
            const QByteArray before = Bytes(target);
            Manager->SetSaveStageHook([&](TProjectSaveStage stage) {
                if (stage != TProjectSaveStage::ssTempFileWritten)
                    return;
                // The temporary file may have no name yet: it is reached
                // through the save's own descriptor.
                QStringList temps;
                for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
                    if (const QString name = fd.symLinkTarget(); name.startsWith(Folder + "/") &&
                                                                 name != file && name != target)
                        temps << fd.absoluteFilePath();
                ASSERT_EQ(temps.size(), 1) << temps.join(",").toStdString();
                QFile temp(temps[0]);
                ASSERT_TRUE(temp.open(QIODevice::ReadWrite));
                QByteArray bytes = temp.readAll();
                c.Damage(bytes);
                ASSERT_TRUE(temp.seek(0) && temp.write(bytes) == bytes.size() && temp.resize(bytes.size()));
            });
            if (saveAs) {
                Dialogs.Answers = {target};
                AlertBoxes.MessageAnswers = {mrYes};
            }

            EXPECT_FALSE(saveAs ? Manager->SaveAs() : Manager->Save());

            EXPECT_EQ(Bytes(target), before);
            EXPECT_EQ(FolderEntries().size(), saveAs ? 2 : 1) << FolderEntries().join(",").toStdString();
            EXPECT_TRUE(Doc().GetFirstPage()->IsModified());
            EXPECT_EQ(Manager->FileName(), file);
            Manager->SetSaveStageHook({});
            ASSERT_TRUE(Manager->Save());
            EXPECT_EQ(Manager->MemoryImage(), Bytes(file));
            EXPECT_EQ(SavedPageTitles(file), (QStringList{"Renamed", "Second"}));
        }
    }
}

// Once the new file holds the project, the project belongs to it: when the
// file then cannot be read back, the changes count as unsaved, and the next
// save writes them to the new file, never to the old one.
TEST_F(TProjectSaveTest, SaveAsThatFailsAfterTheRenameStaysWithTheNewFile)
{
    const QString old = OpenModified("Before.vd");
    const QByteArray oldBytes = Bytes(old);
    const QString target = Path("After.vd");
    Manager->SetSaveStageHook([&target](TProjectSaveStage stage) {
        if (stage == TProjectSaveStage::ssReplaced)
            TestSupport::WriteAll(target, "damaged after the rename");
    });
    Dialogs.Answers = {target};

    EXPECT_FALSE(Manager->SaveAs());

    EXPECT_EQ(Manager->FileName(), target);
    EXPECT_EQ(Doc().MainModule()->Title(), "After");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetFirstPage()->IsModified());
    EXPECT_EQ(AlertLog().Alerts.size() + AlertBoxes.Links.size(), 1) << "the user is told";
    EXPECT_EQ(Bytes(old), oldBytes);
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);

    Manager->SetSaveStageHook({});
    const qsizetype asked = Dialogs.Proposed.size();
    ASSERT_TRUE(Manager->Save());
    EXPECT_EQ(Dialogs.Proposed.size(), asked) << "no question for a name";
    EXPECT_EQ(SavedPageTitles(target), (QStringList{"Renamed", "Second"}));
    EXPECT_EQ(Bytes(old), oldBytes);
    EXPECT_FALSE(Doc().IsModified());
}

// Temporary files of a save cut short are ours to remove, beside the project
// only and only by our own name; links of such a name are never followed.
TEST_F(TProjectSaveTest, LeftoverTemporaryFilesGoWhenTheProjectIsOpenedOrSaved)
{
    const QString file = MakeProjectFile("Kept.vd");
    const QString outside = TestSupport::NewTempFolder() + "/precious.txt";
    TestSupport::WriteAll(outside, "not ours");
    const QStringList foreign = {".Kept.vd.abc",    ".Kept.vd.abc1234", ".Other.vd.a1B2c3", "Kept.vd.a1B2c3",
                                 ".Kept.vd.a1B2c3~", ".Kept.vdXa1B2c3"};
    for (const QString& name : foreign)
        TestSupport::WriteAll(Path(name), "someone else's");
    ASSERT_TRUE(QFile::link(outside, Path(".Kept.vd.LnK123")));
    TestSupport::WriteAll(Path(".Kept.vd.a1B2c3"), "half a save");
    TestSupport::WriteAll(Path(".Kept.vd.ZZZZZZ"), "half a save");
    QDir(Folder).mkdir(".Kept.vd.dir123");

    ASSERT_TRUE(Open(file));
    QStringList expected = foreign;
    expected << "Kept.vd" << ".Kept.vd.LnK123";
    expected.sort();
    QStringList left = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Bytes(outside), "not ours");
    EXPECT_TRUE(QFileInfo(Path(".Kept.vd.dir123")).isDir());

    TestSupport::WriteAll(Path(".Kept.vd.q9Q9q9"), "half a save");
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Again"));
    ASSERT_TRUE(Manager->Save());
    left = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, expected);
}

namespace {

// The general-purpose flags of every central and local header of an archive.
QList<quint16> EntryFlags(const QByteArray& zip)
{
    QList<quint16> flags;
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return flags;
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        flags << u16(at + 8) << u16(u32(at + 42) + 6);
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return flags;
}

} // namespace

// Names are UTF-8 as the archive format asks, also in a file that another
// zip tool wrote without saying so.
TEST_F(TProjectSaveTest, EverySavedEntryNameCarriesTheUtf8Flag)
{
    const QString file = Path("Foreign.vd");
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath("archives/python-zipfile.vd"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(EntryFlags(Bytes(file)).contains(0)) << "the fixture's names carry no flag";
    ASSERT_TRUE(Open(file));
    Doc().GetFirstPage()->SetTitle(QString::fromUtf8("Zw\xc3\xb6lf"));

    ASSERT_TRUE(Manager->Save());

    const QList<quint16> flags = EntryFlags(Bytes(file));
    ASSERT_GE(flags.size(), 16);
    for (quint16 flag : flags)
        EXPECT_TRUE(flag & 0x0800) << flag;
    EXPECT_EQ(SavedPageTitles(file).value(0), QString::fromUtf8("Zw\xc3\xb6lf"));
}

// "zip -r" stores an entry for every folder; a project has none. Save in
// place and Save As write the same entries: those of files only.
TEST_F(TProjectSaveTest, FolderEntriesOfAZipToolAreDroppedBySaveInPlaceAsBySaveAs)
{
    const QString file = Path("Zipped.vd");
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath("archives/zip-tool.vd"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto names = [](const QString& path) {
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmRead);
        QStringList all = zip.FileNames();
        zip.Close();
        all.sort();
        return all;
    };
    ASSERT_TRUE(names(file).contains(QStringLiteral("VBX/"))) << "the fixture holds folder entries";
    ASSERT_TRUE(Open(file));
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Changed"));

    ASSERT_TRUE(Manager->Save());
    Dialogs.Answers.push_back(Path("Copy"));
    ASSERT_TRUE(Manager->SaveAs());

    const QStringList inPlace = names(file);
    EXPECT_EQ(inPlace, names(Path("Copy.vd")));
    for (const QString& name : inPlace)
        EXPECT_FALSE(name.endsWith('/')) << qPrintable(name);
    EXPECT_TRUE(inPlace.contains(QStringLiteral("VBX/11111111-1111-1111-1111-111111111111.vbx")));
    EXPECT_EQ(SavedPageTitles(file).value(0), QStringLiteral("Changed"));
}

namespace {

// Each entry's stored (compressed) bytes, by name.
std::map<QString, QByteArray> StoredEntries(const QByteArray& zip)
{
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    std::map<QString, QByteArray> entries;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    qsizetype at = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const qsizetype local = u32(at + 42);
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        entries[QString::fromLatin1(zip.mid(at + 46, u16(at + 28)))] = zip.mid(data, u32(at + 20));
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return entries;
}

// The foreign fixture with every entry stored uncompressed, which a save
// that compressed the entries again could not keep.
QByteArray StoredForeignProject()
{
    QFile fixture(TestSupport::FixturePath("archives/python-zipfile.vd"));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    TZipFileEx source;
    source.Open(&fixture, TZipMode::zmRead);
    return ArchiveWithoutUtf8Names([&source](TZipFileEx& target) {
        for (int i = 0; i < source.FileCount(); ++i)
            target.Add(source.Read(i), source.GetFileName(i), zcStored);
    });
}

} // namespace

// Writing a foreign archive anew for its names copies the entries that did
// not change as they are stored. A damaged one does not make the save fail:
// the project is then written whole, as Save As writes it, so the picture
// whose entry is damaged is written from its cache file (named by the
// digest of its bytes) and the change is saved.
TEST_F(TProjectSaveTest, RewrittenArchiveCopiesUnchangedEntriesAndSavesPastADamagedOne)
{
    const QString file = Path("Foreign.vd");
    const QByteArray original = StoredForeignProject();
    TestSupport::WriteAll(file, original);
    ASSERT_TRUE(Open(file));
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Changed"));

    ASSERT_TRUE(Manager->Save());

    const QString picture = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/41FA08C7B5145371066DEB9E899E34E9.png");
    const auto before = StoredEntries(original);
    const auto after = StoredEntries(Bytes(file));
    for (const QString& unchanged : {picture, QStringLiteral("Master/44444444-4444-4444-4444-444444444444.vbx"),
                                     QStringLiteral("VBX/22222222-2222-2222-2222-222222222222.vbx"),
                                     QStringLiteral("VBX/55555555-5555-5555-5555-555555555555.vbx")}) {
        ASSERT_EQ(before.count(unchanged), 1u) << unchanged.toStdString();
        EXPECT_EQ(after.count(unchanged) ? after.at(unchanged) : QByteArray(), before.at(unchanged))
            << unchanged.toStdString();
    }

    // The image is not read when the project opens, so only the save meets it.
    Manager->CloseProject();
    QByteArray damaged = original;
    const QByteArray image = before.at(picture);
    const qsizetype at = damaged.indexOf(image) + image.size() / 2;
    damaged[at] = char(damaged[at] ^ 0x5A);
    TestSupport::WriteAll(file, damaged);
    ASSERT_TRUE(Open(file)) << AlertLog().Alerts.join("|").toStdString();
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Changed again"));
    AlertBoxes.Links.clear();
    AlertLog().Alerts.clear();

    EXPECT_TRUE(Manager->Save()) << AlertLog().Alerts.join("|").toStdString();

    EXPECT_EQ(FolderEntries(), QStringList{"Foreign.vd"});
    EXPECT_FALSE(Doc().GetFirstPage()->IsModified());
    TZipFileEx saved;
    saved.Open(file, TZipMode::zmRead);
    EXPECT_EQ(saved.Read(picture), image) << "the picture is written whole";
    saved.Close();
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(Doc().GetFirstPage()->Title(), QStringLiteral("Changed again"));
}

// A real write failure, not a hook: the file-size limit makes write fail
// with EFBIG. Only the soft limit is lowered, for the save alone, so the
// test process can raise it again. (A forked child could hang: the save may
// wait on threads that a child of a threaded process does not have.)
TEST_F(TProjectSaveTest, AWriteFailureOfTheFileSystemKeepsTheOldFile)
{
    const QString file = OpenModified("Limited.vd");
    const QByteArray before = Bytes(file);
    ASSERT_GT(before.size(), 1000);
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const rlim_t half = rlim_t(before.size() / 2);
    ASSERT_TRUE(original.rlim_max == RLIM_INFINITY || original.rlim_max > half);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{half, original.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = Manager->Save();
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(AlertLog().Alerts.isEmpty() && AlertBoxes.Links.isEmpty()) << "the failure is reported";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetFirstPage()->IsModified()) << "the changes are still marked";
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(FolderEntries(), QStringList{"Limited.vd"}) << "no temporary file is left behind";
}

TEST_F(TProjectSaveTest, SaveErrorsNameTheirCause)
{
    struct Case {
        int SystemError;
        TVellMessageID Text;
    };
    const Case cases[] = {
        {EACCES, TVellMessageID::msgProjectSaveErrorByPermission},
        {ETXTBSY, TVellMessageID::msgProjectSaveErrorByIsBeingUsed},
        {ENOSPC, TVellMessageID::msgProjectSaveErrorByNotEnoughDiskSpace},
        {ENOMEM, TVellMessageID::msgProjectSaveErrorByOutOfMemory},
    };
    OpenModified("Causes.vd");
    for (const Case& c : cases) {
        Manager->SetSaveStageHook(
            [&c](TProjectSaveStage) { throw EProjectFileError(QStringLiteral("x"), c.SystemError); });
        AlertLog().Alerts.clear();

        EXPECT_FALSE(Manager->Save());

        EXPECT_EQ(AlertLog().Alerts, QStringList{Text(c.Text)}) << c.SystemError;
    }
}

TEST_F(TProjectSaveTest, ReloadOfANeverSavedProjectDoesNothing)
{
    ASSERT_TRUE(Create());
    TVellDocument* before = Manager->VellDocument();
    Events.Log.clear();

    EXPECT_TRUE(Manager->ReloadProject());

    EXPECT_EQ(Manager->VellDocument(), before);
    EXPECT_TRUE(Events.Log.isEmpty());
}

TEST_F(TProjectSaveTest, ReloadRebuildsTheProjectFromItsFile)
{
    const QString file = MakeProjectFile("Reload.vd");
    ASSERT_TRUE(Open(file));
    Panels->Trash->DisplayTrash();
    QPointer<TFakeTree> oldTree = Panels->Tree;
    Tree().OpenedPage = Doc().GetFirstPage();
    TVellPage* openPage = Tree().OpenedPage;
    Events.Log.clear();

    ASSERT_TRUE(Manager->ReloadProject());

    EXPECT_EQ(Events.Log.value(0), QStringLiteral("PageChange:%1").arg(int(TPageChangeMode::PmOnlySave)));
    EXPECT_EQ(Events.PageChanges.value(0), openPage);
    EXPECT_EQ(Events.Log.value(1), "Reload:before");
    EXPECT_EQ(Events.Log.last(), "Reload:after");
    EXPECT_TRUE(oldTree.isNull());
    EXPECT_EQ(Tree().parentWidget(), &Parent);
    EXPECT_TRUE(Panels->Trash->Shown) << "the trash panel keeps its state";
    EXPECT_EQ(PageTitles(), (QStringList{"Home", "Second"}));
}

struct TBackupScript {
    bool MakeBackup = true;
    bool CanRestore = true;
    int Restores = 0;
};

class TScriptedBackups : public IProjectBackupManager {
public:
    explicit TScriptedBackups(std::shared_ptr<TBackupScript> script) : FScript(std::move(script)) {}
    void SetTimerEnabled(bool) override {}
    void LoadBackups() override {}
    bool BackupNow() override { return FScript->MakeBackup; }
    void ForceBackup(const QString&) override {}
    bool RestoreProject() override { return ++FScript->Restores, FScript->CanRestore; }

private:
    std::shared_ptr<TBackupScript> FScript;
};

TEST_F(TProjectSaveTest, ReloadNeedsItsSafetyBackupAndFallsBackToIt)
{
    const QString file = MakeProjectFile("Backed.vd");
    auto script = std::make_shared<TBackupScript>();
    Manager->SetBackupManagerFactory([script](TProjectManager&) { return std::make_unique<TScriptedBackups>(script); });
    ASSERT_TRUE(Open(file));

    script->MakeBackup = false;
    TVellDocument* before = Manager->VellDocument();
    EXPECT_TRUE(Manager->ReloadProject());
    EXPECT_EQ(AlertLog().Alerts.value(0), Text(TVellMessageID::msgProjectReloadErrorByFailedBackup));
    EXPECT_EQ(Manager->VellDocument(), before) << "no reload without a backup";

    script->MakeBackup = true;
    const QByteArray good = Bytes(file);
    TestSupport::WriteAll(file, "broken");
    EXPECT_TRUE(Manager->ReloadProject()) << "the backup is restored instead";
    EXPECT_EQ(script->Restores, 1);
    TestSupport::WriteAll(file, good);
}

TEST_F(TProjectSaveTest, FailedReloadWithoutABackupToRestoreIsShown)
{
    const QString file = MakeProjectFile("Gone.vd");
    auto script = std::make_shared<TBackupScript>();
    script->CanRestore = false;
    Manager->SetBackupManagerFactory([script](TProjectManager&) { return std::make_unique<TScriptedBackups>(script); });
    ASSERT_TRUE(Open(file));
    TestSupport::WriteAll(file, "broken");
    AlertLog().Alerts.clear();

    EXPECT_FALSE(Manager->ReloadProject());

    EXPECT_EQ(script->Restores, 1);
    ASSERT_FALSE(AlertLog().Alerts.isEmpty());
    EXPECT_EQ(AlertLog().Alerts.last(), Text(TVellMessageID::msgProjectReloadError));
}

// A member renamed the team project: its file goes by another name, and the
// move to it fails.
class TUnmovableTeamFiles : public IProjectTeamService {
public:
    explicit TUnmovableTeamFiles(QString path) : FPath(std::move(path)) {}
    QString MakeFilePath(const QString&, const QString&, const QString&) override { return FPath; }
    QString GetFileTitleName(const QString& fileName) override { return QFileInfo(fileName).completeBaseName(); }
    void ConvertToTeamFile(const QString&) override {}

private:
    QString FPath;
};

// A synchronisation wrote the merged project over the file, and the reload
// after it fails before the file is read: the pages in memory are the old
// ones. They neither stay open nor go back over the merged file with the
// next save.
TEST_F(TProjectSaveTest, AFailedReloadOfAReplacedFileLeavesNoOldPagesToSaveOverIt)
{
    const QByteArray merged = Bytes(MakeProjectFile("Merged.vd", QStringLiteral("Theirs")));
    ASSERT_TRUE(Create());
    Doc().ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    const QString file = Path("Team.vd");
    Manager->SaveProjectToFile(file, TProjectSaveStorageType::sstNormal);
    ASSERT_TRUE(Open(file));
    const auto personal = qScopeGuard([] { SetCurrentProjectType(TVellProjectType::ptPersonalProject); });
    ASSERT_EQ(CurrentProjectType(), TVellProjectType::ptTeamProject);
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Mine"));
    TestSupport::WriteAll(Path("blocker"), "a file where the team folder would be");
    Manager->SetTeamService(std::make_shared<TUnmovableTeamFiles>(Path("blocker/Team.vd")));
    TestSupport::WriteAll(file, merged);

    EXPECT_ANY_THROW(Manager->ReloadProjectThrowException(false));

    EXPECT_EQ(Manager->Document(), nullptr) << "the old pages are not left open";
    EXPECT_FALSE(Manager->Save());
    EXPECT_EQ(Bytes(file), merged) << "the merged file stays as written";
}

} // namespace

namespace {

// Our own project with every entry stored uncompressed: a save that
// compressed an unchanged entry again could not keep its bytes.
QByteArray StoredCopy(const QByteArray& archive)
{
    QBuffer in;
    in.setData(archive);
    in.open(QIODevice::ReadOnly);
    TZipFileEx source;
    source.Open(&in, TZipMode::zmRead);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    TZipFileEx target;
    target.Open(&out, TZipMode::zmWrite);
    for (int i = 0; i < source.FileCount(); ++i)
        target.Add(source.Read(i), source.GetFileName(i), zcStored);
    target.Close();
    return out.data();
}

// Every entry read back in full, which checks its CRC; the names read.
QStringList ReadEveryEntry(const QByteArray& archive)
{
    QBuffer in;
    in.setData(archive);
    in.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&in, TZipMode::zmRead);
    QStringList names;
    for (int i = 0; i < zip.FileCount(); ++i) {
        zip.Read(i);
        names << zip.GetFileName(i);
    }
    return names;
}

} // namespace

// A save after an edit writes only what changed: the entries of the pages
// that did not change keep their stored bytes, every entry reads back with
// its CRC, and the edit is in the file. Saved twice, so that the second save
// starts from an image the first one streamed.
TEST_F(TProjectSaveTest, SaveAfterAnEditCopiesTheUnchangedEntriesAsStored)
{
    const QString file = MakeProjectFile("Streamed.vd");
    TestSupport::WriteAll(file, StoredCopy(Bytes(file)));
    ASSERT_TRUE(Open(file));
    const QString untouched = Doc().GetAllPages().at(1)->GetPath();
    const QString edited = Doc().GetFirstPage()->GetPath();
    int width = 400;
    for (const QString& title : {QStringLiteral("Renamed"), QStringLiteral("Again")}) {
        SCOPED_TRACE(title.toStdString());
        const auto before = StoredEntries(Bytes(file));
        Doc().GetFirstPage()->SetTitle(title);
        ++width;
        ASSERT_TRUE(TVellAbstractDocument::ApplyPageSettings(
            *Doc().GetFirstPage(), [&](TVellPageDocument& content) { content.SetPageSize(QSize(width, 700)); }));

        ASSERT_TRUE(Manager->Save());

        const QByteArray saved = Bytes(file);
        const auto after = StoredEntries(saved);
        ASSERT_EQ(after.count(untouched), 1u);
        EXPECT_EQ(after.at(untouched), before.at(untouched)) << "the unchanged page is copied as stored";
        EXPECT_NE(after.at(edited), before.at(edited)) << "the edited page is written anew";
        QStringList names = ReadEveryEntry(saved);
        names.sort();
        QStringList expected;
        for (const auto& [name, bytes] : before)
            expected << name;
        expected.sort();
        EXPECT_EQ(names, expected) << "no entry lost or doubled";
        EXPECT_EQ(Manager->MemoryImage(), saved);
        EXPECT_EQ(SavedPageTitles(file), (QStringList{title, "Second"}));
        EXPECT_EQ(FolderEntries(), QStringList{"Streamed.vd"});
    }
}

// The process killed at any point of a save (a crash, the power gone)
// leaves the old file or the new one, each whole; what a killed save left
// behind goes at the next open. The save runs in a new process of this
// program (KilledSaveChild): a forked copy of a process with threads may
// hang on a lock another thread held.
TEST_F(TProjectSaveTest, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    const std::optional<TProjectSaveStage> killAt[] = {
        TProjectSaveStage::ssArchiveImageWritten, TProjectSaveStage::ssEntriesCopied,
        TProjectSaveStage::ssTempFileWritten,     TProjectSaveStage::ssTempFileVerified,
        TProjectSaveStage::ssRenaming,            std::nullopt};
    for (const std::optional<TProjectSaveStage>& stage : killAt) {
        SCOPED_TRACE(stage ? int(*stage) : -1);
        Folder = TestSupport::NewTempFolder();
        const QString file = MakeProjectFile("Killed.vd");
        const QByteArray before = Bytes(file);
        const QStringList oldTitles = SavedPageTitles(file);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PLV_KILLED_SAVE_FILE", file);
        env.insert("PLV_KILLED_SAVE_STAGE", QString::number(stage ? int(*stage) : -1));
        // The child runs one case by name: the shard this run belongs to
        // would leave it out.
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=TProjectSaveTest.KilledSaveChild"});
        ASSERT_TRUE(child.waitForFinished(120000));
        if (stage) {
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(Bytes(file), before);
        } else {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
            EXPECT_NE(Bytes(file), before);
        }
        EXPECT_EQ(SavedPageTitles(file), stage ? oldTitles : (QStringList{"Renamed", "Second"}));
        EXPECT_EQ(FolderEntries(), QStringList{"Killed.vd"});
    }
}

// The save AKilledSaveLeavesTheOldFileOrTheNewOne kills; nothing to do in
// a run of the tests.
TEST_F(TProjectSaveTest, KilledSaveChild)
{
    const QString file = qEnvironmentVariable("PLV_KILLED_SAVE_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "started by AKilledSaveLeavesTheOldFileOrTheNewOne";
    const int stage = qEnvironmentVariableIntValue("PLV_KILLED_SAVE_STAGE");
    ASSERT_TRUE(Open(file));
    Doc().GetFirstPage()->SetTitle(QStringLiteral("Renamed"));
    Manager->SetSaveStageHook([stage](TProjectSaveStage reached) {
        if (int(reached) == stage)
            ::kill(::getpid(), SIGKILL);
    });
    EXPECT_TRUE(Manager->Save());
}
