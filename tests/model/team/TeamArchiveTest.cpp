// Cutting pages and masters out of a team archive and merging the team
// service's pieces back, on small archives made here: the deletes lists, the
// local trash (also when the service's index carries trash elements of its
// own), removals of pages and masters, and updates that must be refused.
#include "model/document/UZipFileEx.h"
#include "model/team/UTeamArchive.h"

#include <QBuffer>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString Id(int n)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

const QString Image = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/0123456789abcdef0123456789abcdef.png");

QByteArray Zip(const QMap<QString, QByteArray>& entries)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        zip.Add(it.value(), it.key());
    zip.Close();
    return out;
}

QMap<QString, QByteArray> Unzip(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    QMap<QString, QByteArray> out;
    for (const QString& name : zip.FileNames())
        out.insert(name, zip.Read(name));
    zip.Close();
    return out;
}

QByteArray Page(int n, const char* extra = "")
{
    return QStringLiteral("<page ID=\"%1\" name=\"P%2\" %3/>").arg(Id(n)).arg(n).arg(QLatin1String(extra)).toUtf8();
}

// A local project: pages 1 (with a picture) and 2, page 3 in the trash,
// master 9, page 5 deleted and waiting in "deletes".
QByteArray LocalIndex()
{
    return "<project><pages><page ID=\"" + Id(1).toUtf8() + "\" name=\"P1\"><images><image key=\"0123456789abcdef0123456789abcdef.png\"/></images></page>"
        + Page(2) + "</pages><masters><master ID=\"" + Id(9).toUtf8() + "\" name=\"M\"/></masters><trash>" + Page(3)
        + "</trash><deletes><pages>" + Page(5) + Page(6) + "</pages></deletes></project>";
}

QByteArray LocalArchive()
{
    return Zip({{QStringLiteral("Main.vdk"), LocalIndex()},
                {TTeamArchive::PageEntry(Id(1)), "p1"},
                {TTeamArchive::ThumbEntry(Id(1)), "t1"},
                {Image, "png"},
                {TTeamArchive::PageEntry(Id(2)), "p2"},
                {TTeamArchive::PageEntry(Id(3)), "p3"},
                {TTeamArchive::MasterEntry(Id(9)), "m9"},
                {QStringLiteral("Config/Colors.xml"), "<colors/>"}});
}

QStringList Names(const QMap<QString, QByteArray>& entries)
{
    return entries.keys();
}

} // namespace

TEST(TeamArchive, CutsOutTheListedNodesWithTheirPicturesAndTheIndexInUploadForm)
{
    const auto cut = Unzip(TTeamArchive::ExtractPages(LocalArchive(), {Id(1), Id(77)}, {Id(9)}));
    EXPECT_EQ(Names(cut).join(' ').toStdString(),
              (QStringList{Image, TTeamArchive::ThumbEntry(Id(1)), QStringLiteral("Main.vdk"), TTeamArchive::MasterEntry(Id(9)),
                           TTeamArchive::PageEntry(Id(1))}).join(' ').toStdString())
        << "no other page, no configuration";
    const QByteArray index = cut.value(QStringLiteral("Main.vdk"));
    EXPECT_LT(index.indexOf(Id(6).toUtf8()), index.indexOf(Id(5).toUtf8())) << "deleted pages join the list, last first";
    EXPECT_GT(index.indexOf(Id(5).toUtf8()), index.indexOf(Id(2).toUtf8()));

    EXPECT_EQ(Names(Unzip(TTeamArchive::ExtractPages(LocalArchive(), {Id(70)}, {Id(71)}))).join(' ').toStdString(), "Main.vdk");
    const QByteArray plain = "<project><pages>" + Page(1) + "</pages></project>";
    EXPECT_EQ(TTeamArchive::MergeDeletesIntoIndex(plain), plain) << "nothing to move: byte for byte";
}

TEST(TeamArchive, AppliesTheServicesUpdateWithDeletesRemovalsAndTheLocalTrash)
{
    // Page 2 changed; page 4 deleted after a sync (kept in "deletes"), page 8
    // deleted before any (dropped); page 2's old data replaced.
    const QByteArray serviceIndex = "<project><pages>" + Page(1) + Page(2) + Page(4, "isdeleted=\"True\" syncversion=\"3\"")
        + Page(8, "isdeleted=\"True\" syncversion=\"0\"") + "</pages><masters/></project>";
    const QByteArray update = Zip({{QStringLiteral("Main.vdk"), serviceIndex}, {TTeamArchive::PageEntry(Id(2)), "p2 new"}});
    const auto merged = Unzip(TTeamArchive::ApplyUpdate(LocalArchive(), update, false, {Id(3), Id(9), Id(1)}));

    EXPECT_EQ(merged.value(TTeamArchive::PageEntry(Id(2))), "p2 new");
    EXPECT_FALSE(merged.contains(TTeamArchive::PageEntry(Id(1)))) << "a removed page loses its data";
    EXPECT_FALSE(merged.contains(TTeamArchive::ThumbEntry(Id(1))));
    EXPECT_FALSE(merged.contains(TTeamArchive::MasterEntry(Id(9)))) << "a removed master goes like a page";
    EXPECT_EQ(merged.value(TTeamArchive::PageEntry(Id(3))), "p3") << "a removed page in the local trash keeps its data";
    EXPECT_EQ(merged.value(QStringLiteral("Config/Colors.xml")), "<colors/>");
    const QByteArray index = merged.value(QStringLiteral("Main.vdk"));
    const int deletes = index.indexOf("<deletes>");
    ASSERT_GE(deletes, 0);
    EXPECT_GT(index.indexOf(Id(4).toUtf8()), deletes);
    EXPECT_EQ(index.indexOf(Id(8).toUtf8()), -1);
    EXPECT_GT(index.indexOf(Id(3).toUtf8()), index.indexOf("<trash>")) << "the local trash is kept";
}

TEST(TeamArchive, TrashElementsOfTheServiceMergeWithTheLocalTrashByID)
{
    const QByteArray serviceIndex = "<project><pages>" + Page(1) + "</pages><trash>" + Page(3, "name=\"old\"") + Page(11)
        + "</trash><trash>" + Page(12) + "</trash></project>";
    const QByteArray index = TTeamArchive::MergeLocalTrash(LocalIndex(), serviceIndex);
    EXPECT_EQ(index.count("<trash"), 1);
    for (int n : {3, 11, 12})
        EXPECT_EQ(index.count(Id(n).toUtf8()), 1) << n;
    EXPECT_EQ(index.indexOf("\"old\""), -1) << "the local entry wins";
}

TEST(TeamArchive, RefusesUpdatesItCannotTrustAndLeavesTheArchiveAlone)
{
    const QByteArray index = "<project><pages>" + Page(2) + "</pages></project>";
    struct TCase {
        const char* Name;
        QByteArray Update;
        bool IsIndex;
    };
    const std::vector<TCase> cases{
        {"entry climbing out", Zip({{QStringLiteral("Main.vdk"), index}, {QStringLiteral("../../x.vbx"), "x"}}), false},
        {"absolute entry", Zip({{QStringLiteral("/etc/x"), "x"}}), false},
        {"entry no index declares", Zip({{QStringLiteral("Main.vdk"), index}, {TTeamArchive::PageEntry(Id(40)), "x"}}), false},
        {"update that is no archive", "not a zip", false},
        {"index that is no index", "<nothing", true},
    };
    const QByteArray local = LocalArchive();
    // A deep copy: a second LocalArchive() would differ in its entries' times.
    const QByteArray before(local.constData(), local.size());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_ANY_THROW(TTeamArchive::ApplyUpdate(local, c.Update, c.IsIndex, {}));
    }
    EXPECT_EQ(local, before);
}

// Pages pulled before the merge come without an index: a page new on the
// service is taken when the merge's index lists it, and stays foreign when
// no index of this project does.
TEST(TeamArchive, PulledPagesAreCheckedAgainstTheIndexTheMergeSends)
{
    const QByteArray mergedIndex = "<project><pages>" + Page(1) + Page(2) + Page(7) + "</pages></project>";
    const QByteArray pulled = Zip({{TTeamArchive::PageEntry(Id(7)), "p7"}, {TTeamArchive::ThumbEntry(Id(7)), "t7"}});
    const QByteArray mergeReply = Zip({{QStringLiteral("Main.vdk"), mergedIndex}});
    for (const bool isIndex : {false, true}) {
        SCOPED_TRACE(isIndex ? "merge answered with an index" : "merge answered with an archive");
        const QByteArray listing = TTeamArchive::IndexOfUpdate(isIndex ? mergedIndex : mergeReply, isIndex);
        EXPECT_EQ(listing, mergedIndex);
        const auto taken = Unzip(TTeamArchive::ApplyUpdate(LocalArchive(), pulled, false, {}, listing));
        EXPECT_EQ(taken.value(TTeamArchive::PageEntry(Id(7))), "p7");
        EXPECT_EQ(taken.value(TTeamArchive::ThumbEntry(Id(7))), "t7");
        EXPECT_EQ(taken.value(TTeamArchive::PageEntry(Id(1))), "p1");
    }
    EXPECT_THROW(TTeamArchive::ApplyUpdate(LocalArchive(), pulled, false, {}), ETeamArchiveError) << "no index lists page 7";
    const QByteArray foreign = Zip({{TTeamArchive::PageEntry(Id(40)), "x"}});
    EXPECT_THROW(TTeamArchive::ApplyUpdate(LocalArchive(), foreign, false, {}, mergedIndex), ETeamArchiveError)
        << "a page the merge's index does not list stays foreign";
}

namespace {

QByteArray DeletedPage(int n, int syncVersion, const QByteArray& inner = {})
{
    return QStringLiteral("<page ID=\"%1\" isdeleted=\"True\" syncversion=\"%2\">").arg(Id(n)).arg(syncVersion).toUtf8() + inner
        + "</page>";
}

// A service index whose "pages" hold `inner` and a page that stays.
QByteArray ServiceIndex(const QByteArray& inner)
{
    return "<project><pages>" + inner + Page(0) + "</pages><masters/></project>";
}

// The IDs of the pages at any depth below the list of that name (the root's
// own "pages" or the one inside "deletes"), each as often as it occurs.
QStringList PageIDsIn(const QByteArray& index, bool inDeletes)
{
    QStringList ids;
    const int from = inDeletes ? index.indexOf("<deletes>") : index.indexOf("<pages>");
    const int to = inDeletes ? index.indexOf("</deletes>") : index.indexOf("</pages>");
    if (from < 0 || to < 0)
        return ids;
    const QByteArray part = index.mid(from, to - from);
    for (int at = part.indexOf("ID=\""); at >= 0; at = part.indexOf("ID=\"", at + 4))
        ids << QString::fromUtf8(part.mid(at + 4, 36));
    ids.sort();
    return ids;
}

} // namespace

// Deleted pages never synchronised are dropped with everything under them,
// but the synchronised ones below them move to "deletes" first; no page is
// lost, kept twice, or read after its parent went.
TEST(TeamArchive, DeletesListsKeepEverySynchronisedPageWhateverTheNesting)
{
    enum class TShape { UnsyncedFolder, FoldersInSyncedFolder, AlternatingChain };
    struct TCase {
        const char* Name;
        TShape Shape;
        int Size;
    };
    const std::vector<TCase> cases{
        {"never-synced folder holding synced pages", TShape::UnsyncedFolder, 10},
        {"never-synced folder holding synced pages", TShape::UnsyncedFolder, 200},
        {"never-synced folder holding synced pages", TShape::UnsyncedFolder, 1000},
        {"never-synced folder holding synced pages", TShape::UnsyncedFolder, 5000},
        {"never-synced folders inside a synced folder", TShape::FoldersInSyncedFolder, 10},
        {"never-synced folders inside a synced folder", TShape::FoldersInSyncedFolder, 1000},
        {"never-synced folders inside a synced folder", TShape::FoldersInSyncedFolder, 5000},
        {"chain alternating never-synced and synced", TShape::AlternatingChain, 10},
        {"chain alternating never-synced and synced", TShape::AlternatingChain, 200},
        {"chain alternating never-synced and synced", TShape::AlternatingChain, 1000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " x " + std::to_string(c.Size));
        QByteArray inner;
        QStringList synced;
        if (c.Shape == TShape::UnsyncedFolder) {
            for (int i = 1; i <= c.Size; ++i) {
                inner += DeletedPage(i, 5);
                synced << Id(i);
            }
            inner = DeletedPage(900000, 0, inner);
        } else if (c.Shape == TShape::FoldersInSyncedFolder) {
            for (int folder = 1; folder <= c.Size / 10; ++folder) {
                QByteArray pages;
                for (int i = 1; i < 10; ++i) {
                    pages += DeletedPage(folder * 10 + i, 2);
                    synced << Id(folder * 10 + i);
                }
                inner += DeletedPage(folder * 10, 0, pages);
            }
            inner = DeletedPage(900000, 7, inner);
            synced << Id(900000);
        } else {
            for (int i = c.Size; i >= 1; --i) {
                inner = DeletedPage(i, i % 2 ? 0 : 4, inner);
                if (i % 2 == 0)
                    synced << Id(i);
            }
        }
        synced.sort();
        const QByteArray index = TTeamArchive::ExtractDeleteData(ServiceIndex(inner));
        const QStringList moved = PageIDsIn(index, true);
        EXPECT_EQ(moved.size(), synced.size());
        EXPECT_TRUE(moved == synced) << "every synchronised page in \"deletes\", each once";
        EXPECT_TRUE(PageIDsIn(index, false) == QStringList{Id(0)}) << "only the page that was not deleted stays";
    }
}

// An index nested far beyond what a project may hold is refused with the
// archive's error, at every entry point of the merge, instead of running the
// stack out; the project archive is not touched.
TEST(TeamArchive, RefusesAServiceIndexNestedTooDeeply)
{
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<page isdeleted=\"True\" syncversion=\"" + QByteArray(i % 2 ? "0" : "3") + "\">";
    for (int i = 0; i < 100000; ++i)
        deep += "</page>";
    const QByteArray index = ServiceIndex(deep);
    EXPECT_THROW(TTeamArchive::ExtractDeleteData(index), ETeamArchiveError);
    EXPECT_THROW(TTeamArchive::MergeLocalTrash(LocalIndex(), index), ETeamArchiveError);
    EXPECT_THROW(TTeamArchive::ApplyUpdate(LocalArchive(), index, true, {}), ETeamArchiveError);
    EXPECT_THROW(TTeamArchive::ApplyUpdate(LocalArchive(), Zip({{QStringLiteral("Main.vdk"), index}}), false, {}), ETeamArchiveError);
    EXPECT_TRUE(TTeamArchive::DeclaredEntries(index).isEmpty());
}

namespace {

// An archive that may name an entry more than once, in the order given.
QByteArray ZipInOrder(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    for (const auto& [name, bytes] : entries)
        zip.Add(bytes, name);
    zip.Close();
    return out;
}

// How often each entry name occurs, names compared as the archive compares them.
QMap<QString, int> NameCounts(const QByteArray& archive)
{
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    QMap<QString, int> counts;
    for (const QString& name : zip.FileNames())
        ++counts[TZipFileEx::NameKey(name)];
    zip.Close();
    return counts;
}

const QString HexId = QStringLiteral("abcdef00-0000-4000-8000-00000000abcd");

QByteArray HexPage(const QString& id)
{
    return "<page ID=\"" + id.toUtf8() + "\" name=\"Hex\"/>";
}

} // namespace

// A page the service names twice (twice in the merge's archive, in one
// spelling or two letter cases, or twice in its index) would leave the
// project holding two entries or two nodes for it: the update is refused and
// the project archive stays as it was.
TEST(TeamArchive, RefusesAnUpdateThatNamesAPageTwice)
{
    const QByteArray index = "<project><pages>" + Page(1) + Page(2) + Page(7) + "</pages></project>";
    const QString page7 = TTeamArchive::PageEntry(Id(7));
    const QByteArray twiceInIndex = "<project><pages>" + Page(1) + Page(7) + "<page ID=\"" + Id(2).toUtf8()
        + "\" isfolder=\"True\">" + Page(7) + "</page></pages><masters/></project>";
    struct TCase {
        const char* Name;
        QByteArray Update;
        bool IsIndex;
    };
    const std::vector<TCase> cases{
        {"one entry twice", ZipInOrder({{QStringLiteral("Main.vdk"), index}, {page7, "a"}, {page7, "b"}}), false},
        {"one entry in two letter cases",
         ZipInOrder({{QStringLiteral("Main.vdk"), index}, {page7, "a"}, {page7.toUpper().replace(QLatin1String(".VBX"), QLatin1String(".vbx")), "b"}}),
         false},
        {"the index twice in two letter cases", ZipInOrder({{QStringLiteral("Main.vdk"), index}, {QStringLiteral("MAIN.VDK"), index}}), false},
        {"a page twice in the index sent alone", twiceInIndex, true},
        {"a page twice in the archive's index", ZipInOrder({{QStringLiteral("Main.vdk"), twiceInIndex}, {page7, "a"}}), false},
    };
    const QByteArray local = LocalArchive();
    const QByteArray before(local.constData(), local.size());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(TTeamArchive::ApplyUpdate(local, c.Update, c.IsIndex, {}), ETeamArchiveError);
    }
    EXPECT_EQ(local, before);
}

// The service may spell a page's ID in other letter cases than the project
// did: its data replaces the project's entry instead of joining it.
TEST(TeamArchive, AnUpdateSpellingAnEntryInOtherLettersReplacesIt)
{
    const QByteArray localIndex = "<project><pages>" + HexPage(HexId) + "</pages></project>";
    const QByteArray local = Zip({{QStringLiteral("Main.vdk"), localIndex}, {TTeamArchive::PageEntry(HexId), "old"}});
    const QString upper = HexId.toUpper();
    const QByteArray serviceIndex = "<project><pages>" + HexPage(upper) + "</pages></project>";
    const QByteArray update = Zip({{QStringLiteral("Main.vdk"), serviceIndex}, {TTeamArchive::PageEntry(upper), "new"}});
    const QByteArray merged = TTeamArchive::ApplyUpdate(local, update, false, {});
    EXPECT_EQ(NameCounts(merged).value(TZipFileEx::NameKey(TTeamArchive::PageEntry(HexId))), 1);
    EXPECT_EQ(Unzip(merged).value(TTeamArchive::PageEntry(upper)), "new");

    // Removed in the other spelling, the page's data goes too.
    const QByteArray removed = TTeamArchive::ApplyUpdate(local, serviceIndex, true, {upper});
    EXPECT_EQ(NameCounts(removed).value(TZipFileEx::NameKey(TTeamArchive::PageEntry(HexId))), 0);
}

// A merge reply of a few kilobytes that would unpack to tens of megabytes
// is refused from its directory, before any entry is inflated; a reply that
// unpacks to what a few real pages hold is taken.
TEST(TeamArchive, RefusesAMergeReplyThatUnpacksFarBeyondWhatItCarries)
{
    const QByteArray index = "<project><pages>" + Page(1) + Page(2) + Page(7) + "</pages></project>";
    const auto pageOf = [](qint64 bytes) { return "<page>" + QByteArray(bytes, ' ') + "</page>"; };
    struct TCase {
        const char* Name;
        qint64 PageBytes;
        bool Taken;
    };
    const std::vector<TCase> cases{
        {"a page of a few megabytes", 6LL << 20, true},
        {"just beyond what any patch may unpack to", (16LL << 20) + 1, false},
        {"63 megabytes from about 64 kilobytes", 63LL << 20, false},
    };
    const QByteArray local = LocalArchive();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray update = Zip({{QStringLiteral("Main.vdk"), index}, {TTeamArchive::PageEntry(Id(7)), pageOf(c.PageBytes)}});
        ASSERT_LT(update.size(), 128 * 1024) << "the fixture is a bomb: small, unpacking large";
        if (c.Taken) {
            EXPECT_EQ(Unzip(TTeamArchive::ApplyUpdate(local, update, false, {})).value(TTeamArchive::PageEntry(Id(7))).size(),
                      c.PageBytes + 13);
            continue;
        }
        try {
            TTeamArchive::ApplyUpdate(local, update, false, {});
            ADD_FAILURE() << "taken";
        } catch (const ETeamArchiveError& error) {
            EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QLatin1String("refused unread")), -1) << error.what();
        }
    }
}
