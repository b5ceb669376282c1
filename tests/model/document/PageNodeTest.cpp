/*
 * Takes page and master nodes through loading, saving, recycling and cloning against a fake
 * document, checking at each step what the node holds and what the store holds. Stored bytes go in
 * under a node's path. LoadPage, or the first call of PageDocument, turns them into content and
 * takes the entry out, and RecyclePage drops the content once an entry is back. Saved shows what a
 * node would write in either state. Doc belongs to the fixture, so each test starts with its own
 * store and its own record of loaded pages.
 */
#include "TFakeNodeDocument.h"
#include "common/ModifiedMarkAccess.h"

#include "base/core/Error.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The leading escapes are the UTF-8 byte order mark, which an unloaded save has to return with the
// rest. The next character is no hex digit, so the third escape ends where it should. No test adds
// a master called GONE, so loading this page also meets a dangling reference.
const QByteArray StoredPage = "\xEF\xBB\xBF<vellup pageVersion=\"5.0\"><controls>"
                              "<control controlID=\"m\" controlTypeID=\"Master\" masterID=\"GONE\" />"
                              "</controls></vellup>";

class PageNodeTest : public ::testing::Test {
protected:
    // The node comes first because the entry's key is the node's own path. The page is returned
    // unloaded, and callers do not delete it.
    TVellPage* StoredPageNode(const QByteArray& bytes)
    {
        auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "Stored");
        Doc.Store.AddResource(page->GetPath(), bytes);
        return page;
    }

    static QByteArray Saved(TVellAbstractPage& page)
    {
        // The buffer is local, and the array returned is a copy that outlives it. A page that
        // writes nothing gives an empty array.
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        page.SaveToStream(buffer);
        return buffer.data();
    }

    TFakeNodeDocument Doc;
};

TEST_F(PageNodeTest, LoadingTakesTheEntryOutOfTheStoreAndRecordsThePage)
{
    TVellPage* page = StoredPageNode(StoredPage);
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_EQ(Saved(*page), StoredPage); // unloaded: the stored bytes exactly

    // No LoadPage call comes before this: asking for the content is what loads it.
    ASSERT_NE(page->PageDocument(), nullptr);
    EXPECT_TRUE(page->IsLoaded());
    EXPECT_EQ(page->PageDocument()->ID(), page->ID());
    EXPECT_FALSE(Doc.Store.IsExist(page->GetPath()));
    EXPECT_EQ(Doc.Management->LoadedPages(), QList<TVellAbstractPage*>({page}));
    EXPECT_EQ(page->GetPath(), "VBX/" + page->ID() + ".vbx");
}

TEST_F(PageNodeTest, LoadingWithoutStoredEntryMakesNewContent)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "New");
    // Cleared first, so the check below shows that loading without an entry sets the mark.
    SetModifiedMark(page, false);
    page->LoadPage();
    EXPECT_TRUE(page->IsLoaded());
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(page->PageDocument()->PageVersion(), "5.0");
    EXPECT_EQ(page->PageDocument()->MinAllowVersion(), "5.0");
    // Still one after two more calls of PageDocument, so new content is made once and then kept.
    EXPECT_EQ(Doc.NewPageContents, 1);
    EXPECT_EQ(Doc.Management->LoadedPages(), QList<TVellAbstractPage*>({page}));
}

TEST_F(PageNodeTest, UnparsablePageKeepsItsStoredBytes)
{
    // The text stops inside a tag, so it cannot parse as XML.
    const QByteArray broken = "<vellup><controls><control";
    TVellPage* page = StoredPageNode(broken);
    EXPECT_THROW(page->LoadPage(), EKarvexError);
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_EQ(page->LoadedContent(), nullptr);
    EXPECT_EQ(Doc.Store.LoadResource(page->GetPath()), broken);
    EXPECT_EQ(Saved(*page), broken); // written back unchanged
    EXPECT_TRUE(Doc.Management->LoadedPages().isEmpty());

    EXPECT_EQ(page->Clone(true, true), nullptr); // a clone that cannot be built is nothing
    EXPECT_TRUE(Doc.Clones.isEmpty());
}

TEST_F(PageNodeTest, RecycleNeedsTheDataBackInTheStore)
{
    TVellPage* page = StoredPageNode(StoredPage);
    page->LoadPage();
    try {
        // The message text is compared too, hence the try block. FAIL leaves the test at once if
        // nothing is thrown.
        page->RecyclePage();
        FAIL() << "recycled without data in the store";
    } catch (const EKarvexError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "You must before save page data to data store.");
    }
    EXPECT_TRUE(page->IsLoaded());

    // Saved runs while the page is still loaded, so the entry holds its content. The mark is set
    // to show that recycling clears it.
    Doc.Store.AddResource(page->GetPath(), Saved(*page));
    SetModifiedMark(page, true);
    page->RecyclePage();
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(page->LoadedContent(), nullptr);
    EXPECT_TRUE(Doc.Management->LoadedPages().isEmpty());
}

TEST_F(PageNodeTest, ThumbnailIsRemadeAfterEveryChange)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    EXPECT_TRUE(page->IsNeedMakeThumb()); // no thumbnail entry
    EXPECT_TRUE(page->IsLoadedThumb());

    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    page->SetThumb(wide);
    // A 200 by 100 image comes back as a 160 by 160 square.
    EXPECT_EQ(page->Thumb().size(), QSize(160, 160));
    EXPECT_FALSE(page->IsNeedMakeThumb());
    SetModifiedMark(page, true);
    EXPECT_TRUE(page->IsNeedMakeThumb());

    QImage exact(160, 160, QImage::Format_ARGB32);
    exact.fill(Qt::blue);
    page->SetThumb(exact);
    // An image already 160 by 160 is kept pixel for pixel.
    EXPECT_EQ(page->Thumb(), exact);
    page->SetThumb(QImage());
    EXPECT_TRUE(page->Thumb().isNull());
}

TEST_F(PageNodeTest, ThumbnailIsReadFromTheStoreOnceAndErrorsAreSwallowed)
{
    auto* good = Doc.Add<TVellPage>(Doc.MainModule(), "Good");
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Doc.Store.AddResource(good->GetThumbPath(), png);
    EXPECT_EQ(good->Thumb().size(), QSize(160, 160));
    // The entry is used up by the first read, so later calls depend on the image the node keeps.
    EXPECT_FALSE(Doc.Store.IsExist(good->GetThumbPath()));
    EXPECT_TRUE(good->GetThumbPath().startsWith("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E/"));

    auto* bad = Doc.Add<TVellPage>(Doc.MainModule(), "Bad");
    Doc.Store.AddResource(bad->GetThumbPath(), "not a png");
    EXPECT_TRUE(bad->Thumb().isNull());
    // Bytes that cannot be decoded still count as loaded, with a null image as the result.
    EXPECT_TRUE(bad->IsLoadedThumb());
}

TEST_F(PageNodeTest, PageInTheWorkerIsKeptOutOfTheLoadedRecord)
{
    TVellPage* first = StoredPageNode(StoredPage);
    auto* second = Doc.Add<TVellPage>(Doc.MainModule(), "Second");
    first->LoadPage();
    second->LoadPage();
    first->SetIsLoadToWorker(true);
    EXPECT_EQ(Doc.Management->LoadedPages(), QList<TVellAbstractPage*>({second}));
    first->SetIsLoadToWorker(false);
    // The order counts here: the record goes from first, second to second alone, and a page that
    // returns is appended at the end.
    EXPECT_EQ(Doc.Management->LoadedPages(), QList<TVellAbstractPage*>({second, first}));
}

TEST_F(PageNodeTest, UnknownMasterReferenceIsSkipped)
{
    auto* master = Doc.Add<TVellMasterPage>(Doc.MasterModule(), "Header");
    TVellPage* page = StoredPageNode(StoredPage);
    // Control a names a missing master and control b an existing one, so a save meets both kinds.
    LoadContent(*page->PageDocument(), "<vellup><controls>"
                                       "<control controlID='a' controlTypeID='Master' masterID='GONE'/>"
                                       "<control controlID='b' controlTypeID='Master' masterID='" +
                                           master->ID() + "'/></controls></vellup>");
    EXPECT_FALSE(Saved(*page).isEmpty()); // still saves
}

TEST_F(PageNodeTest, MasterKeepsPageReferences)
{
    auto* master = Doc.Add<TVellMasterPage>(Doc.MasterModule(), "Header");
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    EXPECT_EQ(master->GetPath(), "Master/" + master->ID() + ".vbx");

    master->AddPageReference(page->ID(), 2);
    SetModifiedMark(master, false);
    master->AddPageReference(page->ID(), 2); // same count still marks
    EXPECT_TRUE(master->IsModified());

    SetModifiedMark(master, false);
    // This needs an ID with at least one upper-case letter, or the lowered text would be the same
    // key.
    master->RemovePageReference(page->ID().toLower());
    EXPECT_FALSE(master->IsModified()); // exact comparison
    master->AddPageReference("ELSEWHERE", 1);
    master->CleanupPageReferences();
    // No page has the ID ELSEWHERE, so cleanup drops that reference and keeps the real one.
    EXPECT_EQ(master->ToPageReferenceArray(), QStringList({page->ID()}));

    std::unique_ptr<TVellAbstractNode> clone = master->Clone(false, true);
    ASSERT_TRUE(clone);
    // Adding 2 twice leaves 2, not 4: a new count replaces the old one, and the clone carries it
    // over.
    EXPECT_EQ(static_cast<TVellMasterPage*>(clone.get())->PageReferences().value(page->ID()), 2);
    EXPECT_TRUE(Doc.Management->LoadedPages().isEmpty() ||
                !Doc.Management->LoadedPages().contains(static_cast<TVellAbstractPage*>(master)));
}

TEST_F(PageNodeTest, NewMasterHasCurrentContentAndIsNeverRecordedAsLoaded)
{
    auto* master = Doc.Add<TVellMasterPage>(Doc.MasterModule(), "M");
    master->LoadPage();
    EXPECT_TRUE(master->IsLoaded());
    EXPECT_TRUE(master->CreateDate().isValid());
    EXPECT_EQ(master->MasterDocument()->PageVersion(), "5.0");
    EXPECT_TRUE(Doc.Management->LoadedPages().isEmpty());
}

TEST_F(PageNodeTest, LastOpenPageIsToldToTheDocument)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    page->SetIsLastOpen(true);
    EXPECT_EQ(Doc.LastOpen, page);
}

} // namespace
