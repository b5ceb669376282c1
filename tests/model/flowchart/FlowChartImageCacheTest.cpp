// The flow chart's picture cache on disk: what it serves, what it renders
// again, and how it survives a damaged or hostile folder.
#include "model/flowchart/UFlowChartImageCache.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

// One flat colour per picture lets a single pixel tell which picture came back.
QImage Picture(QRgb colour)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The third field is 1 in every query, so lookups in these tests differ only by id, code and
// masters.
TCacheQuery PageQuery(const QString& id, const QString& code, QList<TPageItem> masters = {})
{
    return {id, code, 1, std::move(masters)};
}

QString IndexFile(const TFlowChartImageCache& cache)
{
    return QDir(cache.Folder()).filePath("Index.xml");
}

} // namespace

// The first cache object writes and goes out of scope; the second starts from the folder alone, so
// whatever it serves has been through the disk.
TEST(FlowChartImageCacheTest, ServesUnchangedPagesAndRendersChangedPagesAndMastersAgain)
{
    const QString folder = TestSupport::NewTempFolder();
    const QList<TPageItem> masters{{"M1", "m-code", false}};
    // The four numbers return in the index in the same order, as the text "(10,20,40,30)" checked
    // at the end.
    const QList<TLinkArea> areas{{{10, 20, 40, 30}, "P2"}};
    {
        TFlowChartImageCache cache(folder);
        cache.Load();
        ASSERT_TRUE(cache.Put(PageQuery("P1", "code-1", masters), Picture(0xFF00FF00), areas));
        ASSERT_TRUE(cache.Put(PageQuery("P2", "code-2"), Picture(0xFF0000FF), {}));
        ASSERT_TRUE(cache.Save());
    }
    TFlowChartImageCache cache(folder);
    cache.Load();
    ASSERT_EQ(cache.Count(), 2);
    // Asking with the same id, code and masters is a hit, and the item carries the link areas that
    // were put with the picture.
    const TFlowChartImageItem* item = cache.Query(PageQuery("P1", "code-1", masters));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->LinkAreaList, areas);
    EXPECT_EQ(cache.QueryBitmap(PageQuery("P1", "code-1", masters)).pixel(5, 5), 0xFF00FF00u);
    // A changed page, and a page whose master changed, are rendered again.
    EXPECT_EQ(cache.Query(PageQuery("P1", "code-9", masters)), nullptr);
    // The page's own code is unchanged here; the different code of its master is enough for a
    // miss.
    EXPECT_EQ(cache.Query(PageQuery("P1", "code-1", {{"M1", "m-code-2", false}})), nullptr);
    // Leaving the masters out is a miss as well: the list must match what was stored, and an
    // absent master counts as a change.
    EXPECT_EQ(cache.Query(PageQuery("P1", "code-1")), nullptr);
    // The new picture replaces the old file under the same name.
    ASSERT_TRUE(cache.Put(PageQuery("P1", "code-9", masters), Picture(0xFFFF0000), areas));
    // Red instead of green shows that the new file is read, not a picture remembered from the
    // earlier query.
    EXPECT_EQ(cache.QueryBitmap(PageQuery("P1", "code-9", masters)).pixel(5, 5), 0xFFFF0000u);
    // An entry without masters or areas is an item without children.
    ASSERT_TRUE(cache.Save());
    // The index is read with pugixml directly, to pin the written format itself and not just what
    // the cache makes of it.
    pugi::xml_document index;
    ASSERT_TRUE(index.load_file(IndexFile(cache).toLocal8Bit().constData()));
    EXPECT_STREQ(index.document_element().name(), "plotvane");
    EXPECT_EQ(index.document_element().attribute("version").as_int(), 2);
    const pugi::xml_node p2 = index.document_element().find_child_by_attribute("item", "ID", "P2");
    // Needed before the next check: a pugixml node that was not found has no children either, so a
    // missing entry would pass as one without children.
    ASSERT_TRUE(p2);
    EXPECT_FALSE(p2.first_child());
    const pugi::xml_node p1 = index.document_element().find_child_by_attribute("item", "ID", "P1");
    EXPECT_STREQ(p1.child("linkAreas").child("linkArea").attribute("rect").value(), "(10,20,40,30)");
    // The master was put with false as its third field, and the index spells that as "False" with
    // a capital.
    EXPECT_STREQ(p1.child("pages").child("page").attribute("isPage").value(), "False");
}

TEST(FlowChartImageCacheTest, DamagedOrForeignIndexesStartEmptyAndAreRewritten)
{
    // Each case spoils the index in its own way: an older version that is otherwise well formed,
    // XML cut off in the middle, the same ID used twice, and no bytes at all. The repeated ID
    // discards the whole index; neither of the two entries is kept.
    const struct {
        const char* Name;
        QByteArray Index;
    } cases[] = {
        {"version 1", R"x(<plotvane version="1"><item ID="OLD" randomCode="c" scale="1"/></plotvane>)x"},
        {"not XML", "<plotvane version=\"2\"><item"},
        {"a page twice", R"x(<plotvane version="2"><item ID="A" randomCode="c" scale="1"/><item ID="A" randomCode="d" scale="1"/></plotvane>)x"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        const QString folder = TestSupport::NewTempFolder();
        TestSupport::WriteAll(QDir(folder).filePath("Index.xml"), c.Index);
        TFlowChartImageCache cache(folder);
        cache.Load();
        // A damaged index still counts as loaded: the cache is empty but ready for use.
        EXPECT_TRUE(cache.IsLoaded()) << c.Name;
        EXPECT_EQ(cache.Count(), 0) << c.Name;
        ASSERT_TRUE(cache.Put(PageQuery("NEW", "n"), Picture(0xFF000000), {})) << c.Name;
        ASSERT_TRUE(cache.Save()) << c.Name;
        TFlowChartImageCache again(folder);
        again.Load();
        // Exactly one entry means the save replaced the old index and carried nothing over from
        // it.
        EXPECT_EQ(again.Count(), 1) << c.Name;
        EXPECT_NE(again.Query(PageQuery("NEW", "n")), nullptr) << c.Name;
    }
}

TEST(FlowChartImageCacheTest, IndexSizeBoundaryEmptiesTheFolderOnlyAboveIt)
{
    // The limit itself is still accepted; one byte more is the smallest size that empties the
    // folder.
    for (const qint64 size : {TFlowChartImageCache::MaxIndexBytes, TFlowChartImageCache::MaxIndexBytes + 1}) {
        const QString folder = TestSupport::NewTempFolder();
        QByteArray index = R"x(<plotvane version="2"><item ID="A" randomCode="c" scale="1"/></plotvane>)x";
        // White space after the root element is still valid XML, so the padding changes the size
        // and nothing else. Both indexes would parse to one entry.
        index.append(QByteArray(size - index.size(), ' '));
        TestSupport::WriteAll(QDir(folder).filePath("Index.xml"), index);
        // The content is no real picture, which does not matter here: the test only asks whether
        // the file is still there.
        TestSupport::WriteAll(QDir(folder).filePath("A.png"), "png");
        QDir(folder).mkdir("sub");
        TestSupport::WriteAll(QDir(folder).filePath("sub/x.png"), "png");
        // A link inside the folder is removed as a link; what it names stays.
        const QString outside = TestSupport::NewTempFolder();
        TestSupport::WriteAll(QDir(outside).filePath("keep.txt"), "keep");
        // A clean-up that followed the link while deleting would take keep.txt in the outside
        // folder with it.
        QFile::link(outside, QDir(folder).filePath("link"));
        TFlowChartImageCache cache(folder);
        cache.Load();
        const bool over = size > TFlowChartImageCache::MaxIndexBytes;
        EXPECT_EQ(cache.Count(), over ? 0 : 1) << size;
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath("A.png")), !over) << size;
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath("sub/x.png")), !over) << size;
        // Emptying removes the contents, including the subfolder's file, but the cache folder
        // itself must remain.
        EXPECT_TRUE(QFileInfo::exists(folder)) << size;
        EXPECT_TRUE(QFileInfo::exists(QDir(outside).filePath("keep.txt"))) << size;
    }
}

TEST(FlowChartImageCacheTest, MissingOrBrokenPicturesAreRenderedAgain)
{
    const QString folder = TestSupport::NewTempFolder();
    TFlowChartImageCache cache(folder);
    cache.Load();
    ASSERT_TRUE(cache.Put(PageQuery("GONE", "g"), Picture(0xFF111111), {}));
    ASSERT_TRUE(cache.Put(PageQuery("BROKEN", "b"), Picture(0xFF222222), {}));
    ASSERT_TRUE(cache.Put(PageQuery("KEPT", "k"), Picture(0xFF333333), {}));
    // A picture held by the chart stays whole when its file is replaced.
    const QImage shown = cache.QueryBitmap(PageQuery("KEPT", "k"));
    ASSERT_TRUE(cache.Put(PageQuery("KEPT", "k2"), Picture(0xFF444444), {}));
    // The image was loaded before its file was overwritten, so its pixels must not depend on the
    // file any more.
    EXPECT_EQ(shown.pixel(0, 0), 0xFF333333u);

    // Two kinds of loss: one file is gone, the other exists but cannot be decoded. Both must give
    // a null image, although the entry for each is still in the cache.
    QFile::remove(cache.PictureFile("GONE"));
    TestSupport::WriteAll(cache.PictureFile("BROKEN"), "this is no png");
    EXPECT_TRUE(cache.QueryBitmap(PageQuery("GONE", "g")).isNull());
    EXPECT_TRUE(cache.QueryBitmap(PageQuery("BROKEN", "b")).isNull());
    // The failed read also deletes the unreadable file.
    EXPECT_FALSE(QFileInfo::exists(cache.PictureFile("BROKEN")));
    ASSERT_TRUE(cache.Save());
    TFlowChartImageCache again(folder);
    again.Load();
    EXPECT_EQ(again.Count(), 1); // entries without a picture are not written back
    EXPECT_NE(again.Query(PageQuery("KEPT", "k2")), nullptr);
}

TEST(FlowChartImageCacheTest, PageIdsThatAreNoIdsNeverBecomeFileNames)
{
    const QString parent = TestSupport::NewTempFolder();
    // The cache folder lies one level below a folder of the test's own, so "../escape" would land
    // at parent/escape.png, where the test can look for it.
    const QString folder = QDir(parent).filePath("UIFlow");
    TFlowChartImageCache cache(folder);
    cache.Load();
    // The ids try a step upwards, an absolute path, a separator, an empty name, the parent folder
    // itself and a name of 200 characters. Put has to refuse each of them.
    for (const QString& id : {QStringLiteral("../escape"), QStringLiteral("/tmp/abs"), QStringLiteral("a/b"),
                              QStringLiteral(""), QStringLiteral(".."), QString(200, 'A')}) {
        EXPECT_FALSE(cache.Put(PageQuery(id, "c"), Picture(0xFF000000), {})) << id.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(parent).filePath("escape.png")));
    // Nor do ids read from an index.
    ASSERT_TRUE(QDir().mkpath(folder));
    TestSupport::WriteAll(QDir(folder).filePath("Index.xml"),
                          R"x(<plotvane version="2"><item ID="../x" randomCode="c" scale="1"/>)x"
                          R"x(<item ID="B-1_{2}" randomCode="c" scale="1"/></plotvane>)x");
    cache.Load();
    // Only the entry with the bad id is dropped and the rest of the index stays in use. The other
    // id shows that digits, a hyphen, an underscore and braces are allowed. It has no picture
    // file, so loading counts entries without asking for their pictures.
    EXPECT_EQ(cache.Count(), 1);
}

TEST(FlowChartImageCacheTest, AnInterruptedIndexWriteLeavesTheOldIndexReadable)
{
    const QString folder = TestSupport::NewTempFolder();
    {
        TFlowChartImageCache cache(folder);
        cache.Load();
        ASSERT_TRUE(cache.Put(PageQuery("A", "a"), Picture(0xFF000000), {}));
        ASSERT_TRUE(cache.Save());
    }
    // The exact bytes are kept, so that even a partial rewrite would show in the comparison below.
    const QByteArray before = TestSupport::ReadAll(QDir(folder).filePath("Index.xml"));
    // A read-only index cannot be replaced: the save fails and the old one stays.
    QFile index(QDir(folder).filePath("Index.xml"));
    ASSERT_TRUE(index.setPermissions(QFile::ReadOwner));
    {
        TFlowChartImageCache cache(folder);
        cache.Load();
        ASSERT_TRUE(cache.Put(PageQuery("B", "b"), Picture(0xFF000000), {}));
        // Put still succeeds because only the index is read-only, not the folder; the failure
        // shows when the index is to be replaced.
        EXPECT_FALSE(cache.Save());
    }
    index.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(TestSupport::ReadAll(QDir(folder).filePath("Index.xml")), before);
    // No temporary file is left behind beside it.
    EXPECT_EQ(QDir(folder).entryList({"*.xml*"}, QDir::Files | QDir::Hidden).size(), 1);
    TFlowChartImageCache cache(folder);
    cache.Load();
    // Only A is listed: B was put, but its entry never reached the index on disk.
    EXPECT_EQ(cache.Count(), 1);
}
