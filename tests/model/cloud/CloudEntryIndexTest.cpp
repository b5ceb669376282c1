// The project archive's entry index, patches and the merge of a downloaded
// patch, on small synthetic archives; and the sync record's file.
#include "TCloudTestSupport.h"

#include "base/web/TJsonReply.h"
#include "model/cloud/UCloudEntryIndex.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/cloud/UCloudSyncError.h"

#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace CloudTest;

namespace {

// Upper-case hex, the form Build is expected to give in MD5. The digests are compared as text, so
// the letter case counts.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Goes through a real file in a fresh folder, so two patches built in one test never share a path.
QByteArray PatchOf(const TEntries& entries)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/patch.zip");
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmWrite);
    for (const auto& [name, bytes] : entries)
        zip.Add(bytes, name);
    // A zip archive has its directory at the end, so the bytes are read only after closing.
    zip.Close();
    return FileBytes(file);
}

// Builds an honest announcement: each digest is taken from the very bytes given, and Added stays
// empty. Tests that need a lie or an added entry change the result afterwards.
TCloudDiff Pull(const TEntries& updated, const QStringList& removed = {})
{
    TCloudDiff diff;
    for (const auto& [name, bytes] : updated)
        diff.Updated << TCloudEntry{name, Md5(bytes)};
    diff.Removed = removed;
    return diff;
}

} // namespace

TEST(CloudEntryIndex, ListsEveryFileEntryInArchiveOrderWithItsDigest)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
    TEntries entries = SmallProject();
    entries[QStringLiteral("Config/Preview.xml")] = "<preview/>";
    WriteProject(file, entries, {QStringLiteral("Config/"), QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/")});
    TCloudEntryIndex::TProjectIdentity identity;
    const TCloudEntries index = TCloudEntryIndex::Build(file, &identity);
    QStringList names;
    for (const TCloudEntry& entry : index)
        names << entry.Name;
    // Folder entries are left out; pictures are part of the state.
    EXPECT_EQ(names, (QStringList{"Main.vdk", QString::fromLatin1(KPicture), "Config/Preview.xml", "VBX/1.vbx", "VBX/2.vbx"}));
    EXPECT_EQ(index[3].MD5, Md5("page one"));
    EXPECT_EQ(identity.Name, QStringLiteral("Trip"));
    EXPECT_EQ(identity.ID, QString::fromLatin1(KProjectID));
    // mid(3, 1) takes VBX/1.vbx alone. The whole text is compared, so the order of the keys, MD5
    // before name, and the absence of blanks are part of what is checked.
    EXPECT_EQ(TCloudDiff::IndexJson(index.mid(3, 1)), QStringLiteral("[{\"MD5\":\"%1\",\"name\":\"VBX/1.vbx\"}]").arg(Md5("page one")));
    EXPECT_EQ(TCloudEntryIndex::PageCount(file), 2);

    // Cutting the file to 100 bytes takes away the directory at its end; Build must throw rather
    // than return an empty or partial index, which would look like a project whose entries were
    // deleted.
    QFile::resize(file, 100);
    EXPECT_THROW(TCloudEntryIndex::Build(file), ECloudSyncError);
}

TEST(CloudEntryIndex, PatchCarriesTheNamedEntriesItHasAndSkipsTheOthers)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
    WriteProject(file, SmallProject());
    // Only the first of the three names is carried: VBX/9.vbx is not in the project, and vbx/1.VBX
    // differs from VBX/1.vbx in letter case. A missing name is no error, and names match exactly
    // here.
    const auto patch = TCloudEntryIndex::BuildPatch(file, {QStringLiteral("VBX/2.vbx"), QStringLiteral("VBX/9.vbx"), QStringLiteral("vbx/1.VBX")});
    const TEntries entries = ReadProject(patch->fileName());
    EXPECT_EQ(entries, (TEntries{{QStringLiteral("VBX/2.vbx"), "page two"}}));
    // Taken while the patch still exists, because the path is needed after its owner is gone.
    const QString patchName = patch->fileName();
    EXPECT_TRUE(QFile::exists(patchName));
    const_cast<std::unique_ptr<QTemporaryFile>&>(patch).reset();
    EXPECT_FALSE(QFile::exists(patchName)) << "the patch goes with its owner";
}

TEST(CloudEntryIndex, MergeReplacesUpdatedEntriesDropsRemovedOnesAndKeepsPictures)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
    TEntries entries = SmallProject();
    entries[QStringLiteral("VBX/3.vbx")] = "page three";
    WriteProject(file, entries);
    // Main.vdk is announced and sent too, but the expected state below leaves it as SmallProject
    // has it, so IndexEntry(2) has to give those same bytes.
    const TEntries changed{{QStringLiteral("VBX/1.vbx"), "page one, edited in the cloud"}, {QStringLiteral("Main.vdk"), IndexEntry(2)}};
    TCloudDiff pull = Pull(changed, {QStringLiteral("VBX/3.vbx")});
    // An added entry is announced in its own list, yet its bytes travel in the same patch. The
    // patch must therefore hold what Updated and Added name together: here Main.vdk, VBX/1.vbx and
    // VBX/4.vbx.
    pull.Added << TCloudEntry{QStringLiteral("VBX/4.vbx"), Md5("new")};
    TEntries patch = changed;
    patch[QStringLiteral("VBX/4.vbx")] = "new";
    TCloudEntryIndex::MergePatch(file, PatchOf(patch), pull);

    // Starts again from SmallProject and not from entries, so VBX/3.vbx is absent, as the removal
    // demands.
    TEntries expected = SmallProject();
    expected[QStringLiteral("VBX/1.vbx")] = "page one, edited in the cloud";
    expected[QStringLiteral("VBX/4.vbx")] = "new";
    EXPECT_EQ(ReadProject(file), expected) << "the unchanged picture is carried over";

    // A changed picture is replaced like any entry.
    const TEntries picture{{QString::fromLatin1(KPicture), QByteArray(10, 'q')}};
    // Merges into the result of the first merge, so a merged file must itself be a project that
    // can be merged again.
    TCloudEntryIndex::MergePatch(file, PatchOf(picture), Pull(picture));
    EXPECT_EQ(ReadProject(file).at(QString::fromLatin1(KPicture)), QByteArray(10, 'q'));
}

// Another installation may still write pages of an older format: the merge
// brings them to the current one, as opening does; current pages keep their bytes.
TEST(CloudEntryIndex, MergeUpgradesPulledPagesOfAnOlderFormat)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
    WriteProject(file, SmallProject());
    // Already in the current format. It is compared byte for byte below, so even a harmless
    // rewriting of its XML would fail the test.
    const QByteArray current = "<vellup version=\"5.0\"><controls><control controlTypeID=\"Label\"/></controls></vellup>";
    const TEntries changed{
        {QStringLiteral("VBX/1.vbx"), "<vellup version=\"4.5\"><controls><control controlTypeID=\"TextInput\"><controlProperties>"
                                      "<placeHolder>a b</placeHolder></controlProperties></control></controls></vellup>"},
        {QStringLiteral("VBX/2.vbx"), current}};
    // The announced digests are those of the pulled bytes, before any upgrade. The merge has to
    // compare digests first and upgrade afterwards; the other way round, the 4.5 page would be
    // refused as not matching.
    TCloudEntryIndex::MergePatch(file, PatchOf(changed), Pull(changed));

    const TEntries merged = ReadProject(file);
    const QByteArray upgraded = merged.at(QStringLiteral("VBX/1.vbx"));
    EXPECT_TRUE(upgraded.contains("version=\"5.0\"")) << upgraded.constData();
    // The older page holds its text plainly; the current format holds it URL-encoded, where a
    // blank becomes a plus: "a b" turns into "a+b".
    EXPECT_TRUE(upgraded.contains("<placeHolder>a+b</placeHolder>")) << upgraded.constData();
    // The properties move out of their wrapper element, which the current format no longer has.
    EXPECT_FALSE(upgraded.contains("controlProperties")) << upgraded.constData();
    EXPECT_EQ(merged.at(QStringLiteral("VBX/2.vbx")), current);
}

TEST(CloudEntryIndex, PatchesThatLieOrBreakLeaveTheProjectByteForByte)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
    WriteProject(file, SmallProject());
    // Every row below is measured against these bytes. They are never taken again, so a small
    // change in one row could not become the next row's starting point.
    const QByteArray before = FileBytes(file);
    const TEntries page{{QStringLiteral("VBX/1.vbx"), "cloud page"}};
    QByteArray truncated = PatchOf(page);
    // The closing record of a zip without a comment is 22 bytes long, so cutting 30 removes it
    // whole.
    truncated.chop(30);
    TEntries extra = page;
    // Added to the patch only; its row passes Pull(page), which names VBX/1.vbx alone.
    extra[QStringLiteral("VBX/evil.vbx")] = "not announced";
    const TEntries twice{{QStringLiteral("VBX/1.vbx"), "one"}, {QStringLiteral("vbx/1.VBX"), "two"}};
    // 5000 nested pages, well formed and announced with their true digest, so the depth is the
    // only ground for refusing them.
    const TEntries deepIndex{{QStringLiteral("Main.vdk"), "<project><pages>" + QByteArray("<page>").repeated(5000)
                                                              + QByteArray("</page>").repeated(5000) + "</pages></project>"}};
    // About 20 KB that would unpack to 20 MB.
    const TEntries bomb{{QStringLiteral("VBX/1.vbx"), "<page>" + QByteArray(20 << 20, ' ') + "</page>"}};
    // The patch of this row is the honest one; only the announced digest is changed.
    TCloudDiff wrongDigest = Pull(page);
    wrongDigest.Updated[0].MD5 = Md5("something else");
    struct TCase {
        const char* Name;
        QByteArray Patch;
        TCloudDiff Diff;
    };
    // Each row breaks one rule and is honest otherwise, so a row that stops throwing points to the
    // check that was lost. Where patch and diff are built from the same entries, the content
    // itself is the fault.
    const std::vector<TCase> cases = {
        {"bytes not as announced", PatchOf(page), wrongDigest},
        {"truncated", truncated, Pull(page)},
        {"entry not announced", PatchOf(extra), Pull(page)},
        {"announced entry missing", PatchOf({}), Pull(page)},
        {"removes the project index", PatchOf(page), Pull(page, {QStringLiteral("Main.vdk")})},
        {"no archive at all", QByteArray("{\"code\":0}"), Pull(page)},
        // The archive reader takes names in either letter case as one.
        {"an entry twice in two letter cases", PatchOf(twice), Pull(twice)},
        {"an entry both updated and removed", PatchOf(page), Pull(page, {QStringLiteral("vbx/1.VBX")})},
        // Deeper than the project reader reads: the project would no longer open.
        {"an index nested too deeply", PatchOf(deepIndex), Pull(deepIndex)},
        // Refused from the directory, before anything is inflated.
        {"a patch unpacking far beyond what it carries", PatchOf(bomb), Pull(bomb)},
    };
    for (const TCase& c : cases) {
        EXPECT_THROW(TCloudEntryIndex::MergePatch(file, c.Patch, c.Diff), ECloudSyncError) << c.Name;
        // Throwing is not enough: a merge that failed halfway through writing would throw as well,
        // but leave a damaged project.
        EXPECT_EQ(FileBytes(file), before) << c.Name;
    }
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{"p.vd"}) << "no temporary file left beside";

    // Names that would leave the archive's folders are refused when the reply is read.
    for (const char* name : {"../x.vbx", "/etc/passwd", "a\\b", "VBX/./1.vbx"}) {
        // The backslash is doubled for JSON. Left single, the text a\b would be read as an escape
        // for a backspace character, and the name would no longer hold the backslash under test.
        // The digest is well formed, so only the name can be refused.
        const TJsonReply reply = TJsonReply::Parse(
            QStringLiteral("{\"index\":{\"added\":[{\"name\":\"%1\",\"MD5\":\"%2\"}]}}").arg(QString::fromLatin1(name).replace("\\", "\\\\"), Md5("x")));
        EXPECT_THROW(TCloudDiff::Parse(reply), ECloudSyncError) << name;
    }
}

TEST(CloudSyncRecord, WritesEachChangeAtOnceAndReadsItBack)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/sync/syncRecord.xml");
    // A record another run left without the close-time flag.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        // The inner block closes the file, so its text is on disk before a manager reads it.
        QFile seed(file);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("<?xml version=\"1.0\"?><plotvane_sync_record><project ID=\"P0\" cloudID=\"C0\">Old</project></plotvane_sync_record>");
    }
    {
        TCloudStateManager record(file);
        // Records are told apart by project ID and name together: P1 is added here as "Trip plan"
        // and further down as "Other name", and both stay. Only this call gives a version.
        record.AddRecord(QStringLiteral("P1"), QStringLiteral("C1"), QStringLiteral("Trip plan"), 3);
        record.AddRecord(QStringLiteral("P2"), QStringLiteral("C2"), QStringLiteral("Café ünd Ω"));
        record.AddRecord(QStringLiteral("P1"), QStringLiteral("C1"), QStringLiteral("Other name"));
        ASSERT_TRUE(QFile::exists(file)) << "written before the program ends";
    }
    // A second manager, so what is checked from here on comes from the file and not from the first
    // one's memory.
    TCloudStateManager read(file);
    // The seeded P0, P1 under two names, and P2.
    ASSERT_EQ(read.Items().size(), 4u);
    EXPECT_EQ(read.GetCloudIDBy(QStringLiteral("P2"), QStringLiteral("Café ünd Ω")), QStringLiteral("C2"));
    EXPECT_FALSE(read.IsNeedPushWhenClosing(QStringLiteral("P0"), QStringLiteral("Old"))) << "no flag reads as none";
    EXPECT_FALSE(FileBytes(file).contains("ID=\"P0\" cloudID=\"C0\" isNeedPushWhenClosing")) << "and is written as none";
    EXPECT_TRUE(read.IsNeedPushWhenClosing(QStringLiteral("P2"), QStringLiteral("Café ünd Ω")));
    EXPECT_TRUE(read.IsNeedPushWhenClosing(QStringLiteral("P1"), QStringLiteral("Trip plan")));
    EXPECT_EQ(read.VersionOf(QStringLiteral("P1"), QStringLiteral("Trip plan")), 3);
    EXPECT_TRUE(read.GetCloudIDBy(QStringLiteral("P1"), QStringLiteral("trip plan")).isEmpty()) << "names compare exactly";
    EXPECT_FALSE(FileBytes(file).contains("Café")) << "names are URL-encoded in the file";

    // Re-adding keeps the place, sets the flag again, and a new cloud copy forgets the old version.
    read.AddRecord(QStringLiteral("P0"), QStringLiteral("C8"), QStringLiteral("Old"));
    EXPECT_EQ(read.Items().front().CloudID, QStringLiteral("C8"));
    EXPECT_TRUE(read.IsNeedPushWhenClosing(QStringLiteral("P0"), QStringLiteral("Old")));
    read.AddRecord(QStringLiteral("P1"), QStringLiteral("C9"), QStringLiteral("Trip plan"));
    // Place 1 because the seeded P0 comes first. Changing the cloud ID from C1 to C9 takes the
    // version from 3 to 0, since a version number belongs to one cloud copy.
    EXPECT_EQ(read.Items()[1].CloudID, QStringLiteral("C9"));
    EXPECT_EQ(read.VersionOf(QStringLiteral("P1"), QStringLiteral("Trip plan")), 0);

    // A damaged file keeps the records before the damage.
    QByteArray bytes = FileBytes(file);
    // "</project>" is 10 characters long, so the cut falls right behind the first record, P0. The
    // other three and the closing root tag are lost, and one record must still be read.
    bytes.truncate(bytes.indexOf("</project>") + 10);
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
    // Closed before the next manager opens the same path, or the bytes might still be waiting in
    // the buffer.
    out.close();
    EXPECT_EQ(TCloudStateManager(file).Items().size(), 1u);
}

// Pages count through folders at any depth; a pulled index nested far
// deeper than any project counts too instead of running the stack out.
TEST(CloudEntryIndex, CountsPagesThroughFoldersAtAnyDepth)
{
    // 100000 folders inside one another with two pages in the innermost, so the count is 2. A
    // count that calls itself once per level would need as many stack frames.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<page isfolder=\"True\">";
    deep += "<page/><page/>";
    for (int i = 0; i < 100000; ++i)
        deep += "</page>";
    // Folders do not count, whether marked "True" or "true"; a page holding another page does. In
    // "folders" the outer folder gives 0, its first page 1, the page with a child 1, that child 1
    // and the last page 1: 4 in all.
    const struct {
        const char* Name;
        QByteArray Pages;
        int Count;
    } cases[] = {
        {"flat", "<page/><page/><page isfolder=\"true\"/>", 2},
        {"folders", "<page isfolder=\"True\"><page/><page><page/></page></page><page/>", 4},
        {"deep", deep, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = TestSupport::NewTempFolder() + QStringLiteral("/p.vd");
        // The project holds nothing but its index, so the count must come from Main.vdk and not
        // from the page entries in the archive.
        WriteProject(file, {{QStringLiteral("Main.vdk"), "<project><pages>" + c.Pages + "</pages></project>"}});
        EXPECT_EQ(TCloudEntryIndex::PageCount(file), c.Count);
    }
}
