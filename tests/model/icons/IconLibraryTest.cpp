// The icon libraries' model: package index, loader, groups, icons, tags,
// the recent-icon file and the icon manager, on packages the tests write and
// on the program's real packages.
#include "IconTestPackages.h"
#include "ui/controls/TScriptedAlertService.h"
#include "TestPaths.h"

#include "model/document/UVellDocument.h"
#include "model/icons/UIconAssetAdapters.h"
#include "model/icons/UIconLibDocument.h"
#include "model/icons/UIconLoadStrategy.h"
#include "model/icons/UIconManager.h"
#include "model/icons/UIconRecentImp.h"
#include "model/icons/UIconTags.h"

#include "common/TestSupport.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellSvgGlyph.h"
#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "model/document/UCarriedFiles.h"
#include "model/document/UVellPageUpgrade.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>

using namespace IconTest;

namespace {

#include "common/QtPrinters.h"

using TSvgGroup = TIconAssetLibGroup<TVellSvgAsset>;
using TPngGroup = TIconAssetLibGroup<TVellIconAsset>;

// Fills the global message table that the code under test reads. The tag titles and the error text
// expected further down are these very strings, so a test that checks them has to call this first.
void SetTexts()
{
    MessageTexts[MessageIndex(TVellMessageID::msgAll)] = "All";
    MessageTexts[MessageIndex(TVellMessageID::msgRecent)] = "Recent";
    MessageTexts[MessageIndex(TVellMessageID::msgOthers)] = "Others";
    MessageTexts[MessageIndex(TVellMessageID::msgAssetIconDirectoryNotExist)] = "Icon resource directory lost.";
}

QString RealIcons()
{
    return QStringLiteral(PLV_ICONS_FOLDER);
}

// Keeps the order of the list, so a comparison with the result checks the icons' order as well as
// their presence.
QStringList Ids(const QList<TVellSvgAsset*>& assets)
{
    QStringList ids;
    for (auto* a : assets)
        ids << a->ID();
    return ids;
}

// Sets up a group without loading it, so that a test can still choose the language or the recent
// file before it calls LoadLibs. The expected names are package names without the .vki2 ending.
std::unique_ptr<TSvgGroup> SvgGroup(const QString& folder, const QStringList& expected)
{
    auto group = std::make_unique<TSvgGroup>();
    group->SetWorkerDir(folder);
    group->SetLoadFiles(expected);
    return group;
}

// ---- The index.

TEST(IconLibDocument, ReadsParamsGroupsAndTrimmedItems)
{
    TIconLibDocument doc;
    // Group a has a numeric priority and both titles, b has neither, and c has a priority that is
    // no number. Each item takes these values from the group it names, so the first item ends up
    // with priority 7 and the titles Z and A.
    const QString groups = "<g name=\"a\" priority=\"7\"><zhCN>Z</zhCN><enUS>A</enUS></g><g name=\"b\"/><g name=\"c\" priority=\"high\"/>";
    doc.LoadFromBytes(IndexXml("lib", "CtCustom", "StMostTop",
                               {{" E900.svg ", "a", " x,y "}, {"E901.svg", "b"}, {"E902.svg", "c"}}, groups)
                          .toUtf8());
    EXPECT_TRUE(doc.LibParams().OwnerType == TIconOwnerType::CtCustom);
    EXPECT_TRUE(doc.LibParams().SortType == TIconSortType::StMostTop);
    EXPECT_EQ("lib", doc.LibParams().LibName);
    ASSERT_EQ(3u, doc.LibItemList().size());
    const TIconLibItem& first = doc.LibItemList()[0];
    EXPECT_EQ("E900.svg", first.ID);
    EXPECT_EQ(7, first.Priority);
    EXPECT_EQ("Z", first.GroupZn);
    EXPECT_EQ("A", first.GroupEn);
    EXPECT_EQ("x,y", first.SearchEn);
    // No priority, or one that is no number, is 0; a missing title is empty.
    EXPECT_EQ(0, doc.LibItemList()[1].Priority);
    EXPECT_EQ("", doc.LibItemList()[1].GroupEn);
    EXPECT_EQ(0, doc.LibItemList()[2].Priority);
}

TEST(IconLibDocument, RejectsBadIndexes)
{
    // An empty message means that the case only asks for an EKarvexError and leaves its wording
    // open, as for the malformed XML.
    struct Case {
        const char* name;
        QByteArray xml;
        QString message;
    };
    const QList<Case> cases = {
        {"undefined group", IndexXml("l", "CtSystem", "StNone", {{"E900.svg", "Arrows"}}).toUtf8(), "Arrows missing."},
        {"repeated group", IndexXml("l", "CtSystem", "StNone", {}, "<g name=\"a\"/><g name=\"a\"/>").toUtf8(),
         "Duplicates not allowed"},
        {"no items", "<lib><params/><groups/></lib>", ""},
        {"not xml", "<lib><params>", ""},
        {"no searchKey", "<lib><params/><groups><g name=\"a\"/></groups><items><i id=\"x\"><group>a</group></i></items></lib>", ""},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that nothing read from one index can influence the
        // next.
        TIconLibDocument doc;
        try {
            doc.LoadFromBytes(c.xml);
            ADD_FAILURE() << c.name;
        } catch (const EKarvexError& e) {
            if (!c.message.isEmpty())
                EXPECT_EQ(c.message, e.Message()) << c.name;
        }
    }
    // An unknown sort type is no error, unlike the cases above: the index loads and the sort type
    // is left without a value.
    TIconLibDocument doc;
    doc.LoadFromBytes(IndexXml("l", "CtSystem", "Top", {}).toUtf8());
    EXPECT_FALSE(doc.LibParams().SortType.has_value());
}

TEST(IconEntryNames, StayInsideThePackage)
{
    // In turn: an empty name, a step to the parent, one hidden behind a folder, an absolute path,
    // a backslash and a drive letter. A plain subfolder, as in the good names, is allowed.
    for (const char* bad : {"", "../x.svg", "a/../../x.svg", "/etc/x.svg", "a\\x.svg", "C:x.svg"})
        EXPECT_FALSE(IsSafeIconEntryName(bad)) << bad;
    for (const char* good : {"E900.svg", "sub/E900.svg", "glass.png"})
        EXPECT_TRUE(IsSafeIconEntryName(good)) << good;
}

// ---- Loading packages.

class IconGroupTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // folder. That matters because LoadLibs removes stray files from the folder it works in.
    QString folder = TestSupport::NewTempFolder();
    void SetUp() override { SetTexts(); }
};

TEST_F(IconGroupTest, DamagedPackagesAndIconsAreSkippedAndTheRestLoads)
{
    WritePackage(folder, "good", {{"E900.svg", "shapes", "square", SquareSvg()}});
    // An item whose name leaves the package, one that is no code point, and a good one.
    WritePackage(folder, "names",
                 {{"../E901.svg", "shapes", "", SquareSvg()}, {"star.svg", "shapes", "", SquareSvg()},
                  {"E902.svg", "shapes", "", SquareSvg()}});
    // A bad index.
    WriteRawPackage(folder + "/badindex.vki2", "<lib><params", {});
    // A package cut short: no central directory.
    const QString cut = WritePackage(folder, "cut", {{"E903.svg", "shapes", "", SquareSvg()}});
    QByteArray bytes = TestSupport::ReadAll(cut);
    // A zip file keeps its central directory at the end, so the first half of the bytes has lost
    // it.
    TestSupport::WriteAll(cut, bytes.left(bytes.size() / 2));
    // An entry whose bytes were damaged after writing (stored, so found in the file).
    QByteArray marked = SquareSvg();
    // The changed path data marks this one drawing, so the replacement below hits E904 and leaves
    // the plain square of E905 as it is.
    marked.replace("M0 0", "M7 7");
    const QString damaged = WritePackage(folder, "damaged", {{"E904.svg", "shapes", "", marked}, {"E905.svg", "shapes", "", SquareSvg()}});
    bytes = TestSupport::ReadAll(damaged);
    // The new text has the same length, so all offsets in the package still hold and just the
    // entry's content stops matching its stored checksum.
    bytes.replace("M7 7", "M8 8");
    TestSupport::WriteAll(damaged, bytes);
    // An index naming an entry that the package lacks.
    WritePackage(folder, "missing", {{"E906.svg", "shapes", "", QByteArray()}});

    auto group = SvgGroup(folder, {"good", "names", "badindex", "cut", "damaged", "missing"});
    group->LoadLibs({});
    // The unreadable packages badindex and cut add no icon, and names adds just E902. Damaged and
    // missing entries keep their icons, because the index lists them and the bytes are looked at
    // later. The ids come out in name order, not in the order of the expected list.
    EXPECT_EQ(QStringList({"damaged_E904.svg", "damaged_E905.svg", "good_E900.svg", "missing_E906.svg", "names_E902.svg"}),
              Ids(group->GetAllAssets()));
    // The damaged and the missing entry give no drawing; their neighbours do.
    EXPECT_TRUE(group->FindAsset("damaged_E904.svg")->Contents().isNull());
    EXPECT_FALSE(group->FindAsset("damaged_E905.svg")->Contents().isNull());
    EXPECT_TRUE(group->FindAsset("missing_E906.svg")->SvgBytes().isEmpty());
    EXPECT_FALSE(group->FindAsset("good_E900.svg")->SvgBytes().isEmpty());
}

// Packages carried inside another file (the player program) load where they
// stand, from a folder that does not exist on disk; one whose bytes do not
// match their CRC is skipped and the rest loads.
TEST_F(IconGroupTest, CarriedPackagesLoadWhereTheyStandAndADamagedOneIsSkipped)
{
    const QString sources = folder + "/sources";
    QDir().mkpath(sources);
    const QByteArray good = TestSupport::ReadAll(WritePackage(sources, "good", {{"E900.svg", "shapes", "", SquareSvg()}}));
    const QByteArray bad = TestSupport::ReadAll(WritePackage(sources, "bad", {{"E901.svg", "shapes", "", SquareSvg()}}));
    // With the written packages gone, the bytes inside the container are the one source left to
    // load from.
    QDir(sources).removeRecursively();
    const QString container = folder + "/player";
    // The text "program" takes 7 bytes, so the first package starts at offset 7 and the second at
    // 7 plus the first one's size. The entries registered below use these offsets.
    TestSupport::WriteAll(container, "program" + good + bad);
    auto crc = [](const QByteArray& b) {
        return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
    };
    const QString carried = folder + "/icons/svg";
    // Each entry maps a path to its container, offset, size and checksum. Flipping the lowest bit
    // of the second checksum makes it wrong for certain, while the package's bytes stay intact.
    SetCarriedFiles({{carried + "/good.vki2", {container, 7, good.size(), crc(good)}},
                     {carried + "/bad.vki2", {container, 7 + good.size(), bad.size(), crc(bad) ^ 1}}});
    // The table of carried files is global, so it has to be emptied even when the test leaves
    // early through an exception. Declared before the group, this object is destroyed after it,
    // and the group can use the table to its end.
    struct TClear {
        ~TClear() { ClearCarriedFiles(); }
    } clear;

    auto group = SvgGroup(carried, {"good", "bad"});
    group->LoadLibs({});
    EXPECT_EQ(QStringList{"good_E900.svg"}, Ids(group->GetAllAssets()));
    EXPECT_FALSE(group->FindAsset("good_E900.svg")->Contents().isNull());
    // Loading unpacks nothing to the registered path: the folder still does not exist.
    EXPECT_FALSE(QFileInfo::exists(carried));
}

TEST_F(IconGroupTest, EntriesLargerThanTheBoundAreNotInflated)
{
    // One byte above the bound, the smallest size that must be refused. The icon itself stays in
    // the group with empty contents, and its neighbour in the same package still draws.
    const QByteArray huge(int(TIconLoadStrategy::MaxEntrySize) + 1, ' ');
    WritePackage(folder, "big", {{"E900.svg", "shapes", "", huge}, {"E901.svg", "shapes", "", SquareSvg()}});
    auto group = SvgGroup(folder, {"big"});
    group->LoadLibs({});
    EXPECT_TRUE(group->FindAsset("big_E900.svg")->Contents().isNull());
    EXPECT_FALSE(group->FindAsset("big_E901.svg")->Contents().isNull());
}

TEST_F(IconGroupTest, MissingExpectedPackageKeepsWhatWasLoaded)
{
    WritePackage(folder, "free", {{"E900.svg", "shapes", "", SquareSvg()}});
    auto group = SvgGroup(folder, {"free"});
    group->LoadLibs({});
    QFile::remove(folder + "/free.vki2");
    try {
        // The second load fails because an expected package is gone. The icons of the first load
        // must survive this, so the check for missing packages has to come before the old icons
        // are dropped.
        group->LoadLibs({});
        ADD_FAILURE();
    } catch (const EKarvexError& e) {
        EXPECT_EQ("Icon resource directory lost.", e.Message());
    }
    EXPECT_NE(nullptr, group->FindAsset("free_E900.svg"));
}

TEST_F(IconGroupTest, StrayFilesGoAndNamesEndingInAnExpectedPackageStay)
{
    // Only free is expected. The package old_free stays and is loaded because its name ends in an
    // expected one, while notes.txt matches nothing and is deleted from disk. A group must
    // therefore work in a folder whose other files may be lost.
    WritePackage(folder, "free", {{"E900.svg", "shapes", "", SquareSvg()}});
    WritePackage(folder, "old_free", {{"E901.svg", "shapes", "", SquareSvg()}});
    TestSupport::WriteAll(folder + "/notes.txt", "x");
    auto group = SvgGroup(folder, {"free"});
    group->LoadLibs({});
    EXPECT_FALSE(QFileInfo::exists(folder + "/notes.txt"));
    EXPECT_NE(nullptr, group->FindAsset("old_free_E901.svg"));
}

TEST_F(IconGroupTest, LibrariesAreOrderedMostTopTopThenSystemFirst)
{
    // The sort type decides first: d is StMostTop, a and c are StTop, b is StNone. Within StTop
    // the system library c goes before the custom library a, which gives d, c, a, b, whatever the
    // file names.
    WritePackage(folder, "a", {{"E900.svg"}}, "CtCustom", "StTop");
    WritePackage(folder, "b", {{"E900.svg"}}, "CtSystem", "StNone");
    WritePackage(folder, "c", {{"E900.svg"}}, "CtSystem", "StTop");
    WritePackage(folder, "d", {{"E900.svg"}}, "CtCustom", "StMostTop");
    auto group = SvgGroup(folder, {"a", "b", "c", "d"});
    group->LoadLibs({});
    QStringList order;
    for (const auto& lib : group->LibList())
        order << lib->LibName();
    EXPECT_EQ(QStringList({"d", "c", "a", "b"}), order);
}

TEST_F(IconGroupTest, RepeatedIdKeepsTheFirstIcon)
{
    // Same library name in two files: the ids collide.
    WriteRawPackage(folder + "/one.vki2", IndexXml("lib", "CtSystem", "StTop", {{"E900.svg"}}).toUtf8(), {{"E900.svg"}});
    // StNone places this library after the StTop one, so its E900 is the repeat that gets dropped,
    // while its E901 has a new id and is kept.
    WriteRawPackage(folder + "/two.vki2", IndexXml("lib", "CtSystem", "StNone", {{"E900.svg"}, {"E901.svg"}}).toUtf8(),
                 {{"E900.svg"}, {"E901.svg"}});
    auto group = SvgGroup(folder, {"one", "two"});
    group->LoadLibs({});
    EXPECT_EQ(QStringList({"lib_E900.svg", "lib_E901.svg"}), Ids(group->GetAllAssets()));
    // Compares addresses, since both icons have the same id and only the object tells which of the
    // two was kept.
    EXPECT_EQ(group->LibList()[0]->AssetList()[0].get(), group->FindAsset("lib_E900.svg"));
}

TEST_F(IconGroupTest, ChineseKeysJoinThreeParts)
{
    WritePackage(folder, "lib", {{"E900.svg", "arrows", "up"}});
    auto group = SvgGroup(folder, {"lib"});
    // The language is applied while loading, so it has to be set before LoadLibs, and a change
    // needs another load to show in the icons' texts.
    group->SetLanguageKey("ChineseTraditional");
    group->LoadLibs({});
    TVellSvgAsset* asset = group->FindAsset("lib_E900.svg");
    EXPECT_EQ("ZH arrows", asset->ShowTags());
    // The search key holds all three parts, but the key for display leaves out the last one, sp.
    // In English the key is the single part up.
    EXPECT_EQ("zk,up,sp", asset->SearchKey());
    EXPECT_EQ("zk,up", asset->DisplaySearchKey());
    group->SetLanguageKey("English");
    group->LoadLibs({});
    EXPECT_EQ("Arrows", group->FindAsset("lib_E900.svg")->ShowTags());
    // The icon is looked up again after the second load instead of using the pointer from the
    // first, which belongs to the earlier set of icons.
    EXPECT_EQ("up", group->FindAsset("lib_E900.svg")->SearchKey());
}

TEST_F(IconGroupTest, AFailingPerLibraryCheckEmptiesTheGroup)
{
    WritePackage(folder, "lib", {{"E900.svg"}});
    auto group = SvgGroup(folder, {"lib"});
    group->LoadLibs({});
    // The callback runs during the load with a string for the library. When it throws, the
    // exception reaches the caller and the group is left empty, without tags. This differs from a
    // missing package, where the earlier icons stay.
    EXPECT_THROW(group->LoadLibs([](const QString&) { throw EKarvexError("font missing"); }), EKarvexError);
    EXPECT_TRUE(group->GetAllAssets().isEmpty());
    EXPECT_EQ(nullptr, group->FindAsset("lib_E900.svg"));
    EXPECT_EQ(nullptr, group->GetIconTags());
}

TEST_F(IconGroupTest, ExtractsFromTwoThreadsAtOnce)
{
    QList<TItem> items;
    // The names run from E900.svg to E927.svg, in lower-case hex digits such as E90a.svg. Each
    // entry is filled with one letter, which changes from one entry to the next, so bytes mixed up
    // between neighbouring entries would show.
    for (int i = 0; i < 40; ++i)
        items.append({QStringLiteral("E%1.svg").arg(0x900 + i, 3, 16), "shapes", "", QByteArray(20000, char('a' + i % 26))});
    const QString path = WritePackage(folder, "lib", items);
    TIconLoadStrategy strategy;
    strategy.SetFilename(path);
    // Both threads may add to this count, so it is atomic.
    std::atomic<int> wrong{0};
    // One thread takes the even entries and the other the odd ones, both through the same strategy
    // object. Each makes 20 rounds over 20 entries, so 400 extractions per thread compete for one
    // package.
    auto worker = [&](int start) {
        for (int round = 0; round < 20; ++round)
            for (int i = start; i < 40; i += 2) {
                QBuffer stream;
                stream.open(QIODevice::ReadWrite);
                strategy.ExtractAssetStream(items[i].ID, stream);
                // Besides the right bytes, the stream must come back at position 0, so that a
                // caller can read it without rewinding.
                if (stream.data() != items[i].Bytes || stream.pos() != 0)
                    ++wrong;
            }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(0, wrong.load());
}

// ---- Icons.

TEST_F(IconGroupTest, VectorIconIdsAndCodes)
{
    WritePackage(folder, "kxiconfontB", {{"e904.svg", "shapes", "", SquareSvg()}});
    auto group = SvgGroup(folder, {"kxiconfontB"});
    group->LoadLibs({});
    TVellSvgAsset* asset = group->FindAsset("kxiconfontB_e904.svg");
    ASSERT_NE(nullptr, asset);
    // The code is the hex number in the entry's name: e904 is 14 * 4096 + 9 * 256 + 4 = 59652.
    EXPECT_EQ(59652, asset->Code());
    EXPECT_EQ("e904.svg", asset->InternalCode());
    // Ids are compared with regard to case, and the id keeps the case of the entry's name.
    EXPECT_EQ(nullptr, group->FindAsset("kxiconfontB_E904.svg"));
    EXPECT_EQ(nullptr, group->FindAsset(""));

    const QString url = asset->URL();
    EXPECT_TRUE(QFileInfo::exists(url));
    EXPECT_EQ(url, asset->URL());
    // The file lies in the projects' image cache, named by its content's key,
    // so a saved page carries it into the project; gone, it is written again
    // under the same key.
    EXPECT_TRUE(TVellDocument::IsValidImageKey(QFileInfo(url).fileName())) << url.toStdString();
    EXPECT_EQ(QFileInfo(url).absolutePath(), QFileInfo(TVellDocument::ImageCacheFolder()).absoluteFilePath());
    QFile::remove(url);
    const QString again = asset->URL();
    EXPECT_EQ(url, again);
    EXPECT_TRUE(QFileInfo::exists(again));

    // An icon made without a library has nowhere to load from, so Assign must bring over the
    // drawing's bytes along with the id.
    TVellSvgAsset copy(nullptr);
    copy.Assign(*asset);
    EXPECT_EQ(asset->ID(), copy.ID());
    EXPECT_EQ(asset->SvgBytes(), copy.SvgBytes());
    EXPECT_FALSE(copy.SvgBytes().contains("viewBox"));

    asset->Clear();
    // A cleared icon has code -1, not 0, and gives no file path.
    EXPECT_EQ(-1, asset->Code());
    EXPECT_TRUE(asset->URL().isEmpty());
}

TEST_F(IconGroupTest, BitmapIconsLoadOnDemand)
{
    const QString png = folder + "/wire";
    QDir().mkpath(png);
    WritePackage(png, "free", {{"dot.png", "shapes", "", SmallPng()}, {"bad.png", "shapes", "", "no image"}});
    TPngGroup group;
    group.SetWorkerDir(png);
    // Bitmap ids are the bare entry names, such as dot.png, without the library prefix that vector
    // ids carry.
    group.SetLoadFiles({"free"});
    group.LoadLibs({});
    TVellIconAsset* dot = group.FindAsset("dot.png");
    ASSERT_NE(nullptr, dot);
    EXPECT_EQ(QSize(4, 4), dot->Bitmap().size());
    // Bytes that are no image still leave an icon in the group; it answers with a null bitmap and
    // an empty path instead of throwing.
    EXPECT_TRUE(group.FindAsset("bad.png")->Bitmap().isNull());
    EXPECT_TRUE(group.FindAsset("bad.png")->URL().isEmpty());
    // An id alone is not enough: without a library there is no package to read, and the bitmap
    // stays null.
    TVellIconAsset orphan(nullptr);
    orphan.SetID("dot.png");
    EXPECT_TRUE(orphan.Bitmap().isNull());
}

// A library icon reaches a component through its adapter; the component
// keeps its own copy, so the library icon may go afterwards.
TEST_F(IconGroupTest, LibraryIconsReachAComponentThroughTheAdapters)
{
    WritePackage(folder, "kxiconfontB", {{"e904.svg", "shapes", "", SquareSvg()}});
    auto svgGroup = SvgGroup(folder, {"kxiconfontB"});
    svgGroup->LoadLibs({});
    const QString png = folder + "/wire";
    QDir().mkpath(png);
    WritePackage(png, "free", {{"dot.png", "shapes", "", SmallPng()}, {"bad.png", "shapes", "", "no image"}});
    TPngGroup pngGroup;
    pngGroup.SetWorkerDir(png);
    pngGroup.SetLoadFiles({"free"});
    pngGroup.LoadLibs({});

    auto icon = TVellComponent::Construct<TVellIcon>(nullptr, "Icon", nullptr, -1);
    {
        // The braces end the adapter's life before the checks, so these can only pass on data that
        // the component holds itself.
        const TSvgAssetAdapter glyph(*svgGroup->FindAsset("kxiconfontB_e904.svg"));
        icon->SetSvgData(&glyph);
    }
    EXPECT_EQ("kxiconfontB", icon->SvgData().FontName);
    EXPECT_EQ(0xE904, icon->SvgData().FontCode);
    EXPECT_TRUE(QFileInfo::exists(icon->SvgData().URL));

    {
        const TIconAssetAdapter bitmap(*pngGroup.FindAsset("dot.png"));
        ASSERT_NE(nullptr, bitmap.GetBitmap());
        EXPECT_EQ(QSize(4, 4), bitmap.GetBitmap()->size());
        icon->SetIconData(&bitmap);
    }
    EXPECT_EQ("dot.png", icon->IconData().ID);
    // An icon shows one kind of drawing at a time: setting the bitmap has emptied the vector data
    // set before.
    EXPECT_TRUE(icon->SvgData().IsEmpty());
    ASSERT_NE(nullptr, icon->IconData().GetBitmap());
    EXPECT_EQ(QSize(4, 4), icon->IconData().GetBitmap()->size());

    const TIconAssetAdapter broken(*pngGroup.FindAsset("bad.png"));
    // For a broken image the adapter returns a null pointer, not a pointer to an empty bitmap, so
    // callers have to test the pointer.
    EXPECT_EQ(nullptr, broken.GetBitmap());
    EXPECT_TRUE(broken.GetURL().isEmpty());
}

// ---- Tags and the recent list.

TEST(IconTags, OrderPrioritiesCurrentAndRecent)
{
    SetTexts();
    // Declared before the tag lists, the icons outlive them. This matters because the lists hold
    // pointers to the icons, as the recent list at the end shows.
    TVellSvgAsset b(nullptr), a(nullptr), c(nullptr);
    b.SetShowTags("B");
    a.SetShowTags("a");
    c.SetShowTags("C");
    TIconTags tags;
    bool procCalled = false;
    tags.LoadTags({&b, &a, &c}, [&] { procCalled = true; });
    EXPECT_TRUE(procCalled);
    QStringList titles;
    for (auto* tag : tags.GetTags())
        titles << tag->Title;
    // All and Recent lead. The other titles sort by character code, which puts capitals before
    // small letters, hence a after C.
    EXPECT_EQ(QStringList({"All", "Recent", "B", "C", "a"}), titles);

    b.SetPriority(1);
    a.SetPriority(5);
    c.SetPriority(5);
    TIconTags ranked;
    ranked.LoadTags({&b, &a, &c}, {});
    titles.clear();
    for (auto* tag : ranked.GetTags())
        titles << tag->Title + QString::number(tag->Priority);
    // A higher priority comes first and equal priorities fall back on the title: C and a share 5,
    // then B follows with 1. All and Recent keep their places in front although their priority is
    // 0.
    EXPECT_EQ(QStringList({"All0", "Recent0", "C5", "a5", "B1"}), titles);

    EXPECT_EQ(ranked.GetAll(), ranked.GetCurrent());
    // Every icon here has a tag, so Others is not in the list, and choosing it falls back to All.
    ranked.SetCurrent(ranked.GetOther());
    EXPECT_EQ(ranked.GetAll(), ranked.GetCurrent());
    // Index 2 is the first tag after All and Recent.
    ranked.SetCurrent(ranked.GetTags()[2]);
    EXPECT_EQ("C", ranked.GetCurrent()->Title);

    ranked.AddRecent(&a);
    ranked.AddRecent(&b);
    ranked.AddRecent(&a);
    // Adding a again moves it to the front instead of listing it twice: a, then b a, then a b.
    EXPECT_EQ(QList<TVellBaseIconAsset*>({&a, &b}), ranked.GetRecent()->List());
}

TEST(IconRecentFile, CapsMergesAndSurvivesBadFiles)
{
    // The config folder does not exist yet, so saving has to create it.
    const QString file = TestSupport::NewTempFolder() + "/config/svg_icon.xml";
    TIconRecentList list;
    for (int i = 0; i < 45; ++i)
        list.append({QString::number(i), "lib"});
    TIconRecentImp(file).SaveRecent(list);
    TIconRecentList read;
    TIconRecentImp(file).LoadRecent(read);
    EXPECT_EQ(40, read.size());
    // Of the 45 entries the first 40 are kept, so the newest must stand at the front of the list.
    EXPECT_EQ(list.mid(0, 40), read);

    // 35 in the file, 10 others in memory: the 10, then the first 30 of the file.
    TIconRecentList file35;
    for (int i = 0; i < 35; ++i)
        file35.append({"f" + QString::number(i), "lib"});
    // Saving merges with what the file holds, so the old file has to go first or its 40 entries
    // would fill up the list.
    QFile::remove(file);
    TIconRecentImp(file).SaveRecent(file35);
    TIconRecentList memory;
    for (int i = 0; i < 10; ++i)
        memory.append({"m" + QString::number(i), "lib"});
    // Same id, other library: a separate entry.
    memory[9] = {"f0", "other"};
    TIconRecentImp(file).SaveRecent(memory);
    TIconRecentImp(file).LoadRecent(read);
    EXPECT_EQ(memory + file35.mid(0, 30), read);
    EXPECT_TRUE(TestSupport::ReadAll(file).contains("<Asset libName=\"lib\" ID=\"m0\""));

    // Any element names are read; a broken file gives an empty list.
    TestSupport::WriteAll(file, "<x><y ID=\"a\" libName=\"l\"/><z ID=\"b\"/></x>");
    TIconRecentImp(file).LoadRecent(read);
    EXPECT_EQ(TIconRecentList({{"a", "l"}, {"b", ""}}), read);
    TestSupport::WriteAll(file, "<x><y");
    TIconRecentImp(file).LoadRecent(read);
    EXPECT_TRUE(read.isEmpty());
    // A missing file leaves the list alone.
    read = {{"keep", "l"}};
    // Unlike the broken file above, which empties the list, a missing one changes nothing, so the
    // entry put in before is still there.
    TIconRecentImp(file + ".none").LoadRecent(read);
    EXPECT_EQ(1, read.size());
}

TEST_F(IconGroupTest, RecentListIsReadAtLoadAndWrittenWhenTheGroupEnds)
{
    WritePackage(folder, "lib", {{"E900.svg"}, {"E901.svg"}});
    const QString recent = folder + "/config/svg_icon.xml";
    // The second entry names a library that is not loaded. It gives no icon in the recent list,
    // hence the size of 1 below, but it must not vanish from the file.
    TIconRecentImp(recent).SaveRecent({{"lib_E901.svg", "lib"}, {"gone_E000.svg", "gone"}});
    {
        auto group = SvgGroup(folder, {"lib"});
        group->SetRecentFilename(recent);
        group->LoadLibs({});
        ASSERT_EQ(1, group->GetIconTags()->GetRecent()->List().size());
        // The new icon goes in front. The file is written when the group is destroyed at the
        // closing brace, which is why the group lives in its own block and the file is read after
        // it.
        group->FindAsset("lib_E900.svg")->AddRecent();
    }
    TIconRecentList read;
    TIconRecentImp(recent).LoadRecent(read);
    EXPECT_EQ(TIconRecentList({{"lib_E900.svg", "lib"}, {"lib_E901.svg", "lib"}, {"gone_E000.svg", "gone"}}), read);
}

// ---- The manager and the real packages.

TEST(IconManager, LoadsTheRealPackagesOnceAndFindsIconsById)
{
    SetTexts();
    // A copy of the packages, so that the manager's clean-up of the folder
    // touches nothing of the build.
    const QString icons = TestSupport::NewTempFolder();
    for (const QString sub : {"svg", "wireframe"}) {
        QDir().mkpath(icons + "/" + sub);
        for (const QFileInfo& f : QDir(RealIcons() + "/" + sub).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), icons + "/" + sub + "/" + f.fileName());
    }
    TIconManager manager(icons, TestSupport::NewTempFolder());
    // Constructing the manager already makes it the finder that components use. Looking up an icon
    // before any load gives null.
    EXPECT_EQ(&manager, VellIconFinder());
    EXPECT_EQ(nullptr, manager.FindSvgAsset("kxiconfontB_E904.svg"));
    manager.LoadLibrary("English");

    const auto& libs = manager.SvgLibrary()->LibList();
    ASSERT_EQ(8u, libs.size());
    EXPECT_EQ("kxFreeIcon", libs[0]->LibName());
    EXPECT_EQ("kxFontAwesome", libs[1]->LibName());
    qsizetype total = 0;
    for (const auto& lib : libs) {
        EXPECT_FALSE(lib->AssetList().empty()) << qPrintable(lib->LibName());
        total += qsizetype(lib->AssetList().size());
    }
    // The sum over the libraries equals the number of icons in the whole group, so no id occurs in
    // two libraries, as a repeat would have been dropped.
    EXPECT_EQ(total, manager.SvgLibrary()->GetAllAssets().size());
    EXPECT_GT(total, 5000);

    TVellSvgAsset* glass = manager.FindSvgAsset("kxFontAwesome_F000.svg");
    ASSERT_NE(nullptr, glass);
    EXPECT_EQ(0xF000, glass->Code());
    EXPECT_EQ("Web Application Icons", glass->ShowTags());
    EXPECT_TRUE(glass->SearchKey().split(',').contains("glass")) << qPrintable(glass->SearchKey());
    EXPECT_TRUE(glass->SearchKey().split(',').contains("martini"));
    EXPECT_TRUE(IsValidSvg(glass->SvgBytes()));
    EXPECT_EQ(nullptr, manager.FindSvgAsset("kxFontAwesome_f000.svg"));
    EXPECT_EQ(nullptr, manager.FindPngAsset(""));

    // Every glyph the avatar needs, at its code point.
    for (const char* name : {"kxiconfontB_E900.svg", "kxiconfontB_E901.svg", "kxiconfontB_E902.svg",
                             "kxiconfontB_E903.svg", "kxiconfontB_E904.svg", "KxIonicons_F2D8.svg"}) {
        TFoundSvgIcon found;
        ASSERT_TRUE(manager.FindSvgIcon(name, found, false)) << name;
        EXPECT_TRUE(IsValidSvg(found.Svg)) << name;
    }

    TVellIconAsset* png = manager.FindPngAsset("glass.png");
    ASSERT_NE(nullptr, png);
    EXPECT_EQ(QSize(48, 48), png->Bitmap().size());
    // The upgrade of old pages finds bitmap icons through the manager.
    EXPECT_EQ(QSize(48, 48), TComDataUpdateManager::IconAssetProvider()("glass.png").size());
    EXPECT_EQ("Web Application Icons", png->ShowTags());
    EXPECT_EQ(manager.IconLibrary()->GetAllAssets().size(), qsizetype(manager.IconLibrary()->LibList()[0]->AssetList().size()));

    // Loaded for this language already: a second call reads nothing (the
    // packages could even be gone); another language loads again.
    QFile::remove(icons + "/wireframe/free.vki2");
    EXPECT_NO_THROW(manager.LoadLibrary("English"));
    // The new language forces a load, which now meets the missing package and throws. This also
    // proves that the quiet call before it did not touch the folder.
    EXPECT_THROW(manager.LoadLibrary("Other"), EKarvexError);
    // The finder is the manager's only while it lives.
}

// A group that cannot be loaded is reported to the user and tried again by
// the next load; the group that loaded is kept and not read again.
TEST(IconManager, AFailedGroupIsToldKeepsTheOtherAndIsTriedAgain)
{
    SetTexts();
    // Records the messages meant for the user, so the test can count them and read their text.
    QxComsTest::TScriptedAlertService alerts;
    const QString icons = TestSupport::NewTempFolder();
    auto copy = [&](const QString& sub) {
        QDir().mkpath(icons + "/" + sub);
        for (const QFileInfo& f : QDir(RealIcons() + "/" + sub).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), icons + "/" + sub + "/" + f.fileName());
    };
    copy("svg"); // the bitmap icons' folder is missing
    TIconManager manager(icons, TestSupport::NewTempFolder());

    // The missing bitmap folder makes the whole call report false, yet the vector icons that did
    // load can be used at once.
    EXPECT_FALSE(manager.LoadLibraryTellingUser());
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "Icon resource directory lost.");
    EXPECT_FALSE(manager.IsLoadComplete());
    EXPECT_NE(nullptr, manager.FindSvgAsset("kxFontAwesome_F000.svg")) << "the vector icons are kept";
    EXPECT_EQ(nullptr, manager.FindPngAsset("glass.png"));

    // Still missing: told again, nothing else changes.
    EXPECT_FALSE(manager.LoadLibraryTellingUser());
    EXPECT_EQ(alerts.Messages.size(), 2);

    // Back in place: the next load brings the bitmap icons without reading
    // the vector packages again (they could even be gone).
    copy("wireframe");
    // With the vector packages deleted, any attempt to read them again would fail, so the success
    // below shows that just the failed group was loaded.
    QDir(icons + "/svg").removeRecursively();
    EXPECT_TRUE(manager.LoadLibraryTellingUser());
    // A load that succeeds tells the user nothing, so the count stays at 2.
    EXPECT_EQ(alerts.Messages.size(), 2);
    EXPECT_NE(nullptr, manager.FindPngAsset("glass.png"));
    EXPECT_NE(nullptr, manager.FindSvgAsset("kxFontAwesome_F000.svg"));
}

TEST(IconManager, PanelCallsDoNothingWithoutAPanel)
{
    // Both folders are empty, which does no harm here because constructing the manager loads
    // nothing.
    TIconManager manager(TestSupport::NewTempFolder(), TestSupport::NewTempFolder());
    manager.BuildLibrary();
    manager.SetSearchFocus();
    EXPECT_EQ(nullptr, manager.Panel());
    int picks = 0;
    // With no handler set the event is dropped. Once one is set it is called even for a null icon,
    // so a handler has to cope with null.
    manager.Event().DispatchSearchEvent(nullptr);
    manager.Event().OnSearchEvent = [&](TVellBaseIconAsset*) { ++picks; };
    manager.Event().DispatchSearchEvent(nullptr);
    EXPECT_EQ(1, picks);
}

} // namespace
