// The page picture cache: a stored picture answers while its page is
// unchanged and the options match, anything else paints again; the index
// survives the program; old or enciphered entries are not used; the size
// clean-up stays inside its folder.
#include "ui/controls/TScriptedAlertService.h"
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellCacheAdapter.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Exercises the cache manager through a fixture that keeps two small pages, a page worker and a
// fresh temporary folder. A request goes from the test to the manager, and on a miss through a
// counting wrapper to the real adapter, which paints with the worker. The wrapper's count
// therefore tells a stored answer from a new painting. Closing and opening again replaces manager,
// adapter and counter, so what is known afterwards comes from the folder and the count starts at
// zero. Several tests edit the index or fill the folder by hand between these steps.
QByteArray PageXml(int x)
{
    // The x of the one component is the variable part, so pages made with different values give
    // different pictures. The border colour 4278190335 is 0xFF0000FF, opaque blue.
    return QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"400\" measureH=\"300\" "
                          "defaultW=\"400\" defaultH=\"300\"><controls>"
                          "<control controlID=\"B\" controlTypeID=\"Border\" x=\"%1\" y=\"20\" w=\"100\" h=\"60\" "
                          "zOrder=\"0\"><borderColor>4278190335</borderColor><thickness>3</thickness></control>"
                          "</controls></vellup>")
            .arg(x)
            .toUtf8();
}

// Counts the pictures the cache has painted.
class TCountingAdapter : public ICacheAdapter {
public:
    explicit TCountingAdapter(TVellCacheAdapter& inner) : Inner(inner) {}
    TVellAbstractNode* GetPage(const QString& pageID) override { return Inner.GetPage(pageID); }
    std::unique_ptr<TVellPageCache> SnapPageBitmap(const TVellPageCacheQueryParameter& query) override
    {
        // Counted before the inner call, so an attempt that returns nothing counts too. A count of
        // zero means the manager never got as far as painting.
        ++Painted;
        return Inner.SnapPageBitmap(query);
    }
    TVellCacheAdapter& Inner;
    int Painted = 0;
};

class PageSnapshotCacheTest : public ::testing::Test {
protected:
    PageSnapshotCacheTest() : W(Params())
    {
        for (int i = 0; i < 2; ++i) {
            TVellPage* page = Doc.AddPage(Doc.MainModule(), i == 0 ? "First" : "Second");
            QBuffer buffer;
            // The component stands at x 20 on the first page and at x 120 on the second, which is
            // what makes their pictures differ.
            buffer.setData(PageXml(20 + 100 * i));
            buffer.open(QIODevice::ReadOnly);
            page->PageDocument()->LoadFromStream(buffer);
            page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
            page->PageDocument()->SetPageSize(QSize(400, 300));
            Pages.append(page);
        }
        // The worker has just the first page loaded; a request for the second one must be painted
        // although it is not the page being edited.
        EXPECT_TRUE(W.Session().LoadPage(Pages[0], false, false));
        Open();
    }
    ~PageSnapshotCacheTest() override { Close(); }

    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(400, 300);
        return params;
    }
    // A manager on the folder, as the program makes it at start.
    void Open()
    {
        Manager = std::make_unique<TVellCacheManager>(Folder, false);
        // The lookup gives null for an unknown ID, which is how a request for a page that does not
        // exist comes about.
        Adapter = std::make_unique<TVellCacheAdapter>(*Manager, W, [this](const QString& id) -> TVellPage* {
            for (TVellPage* page : Pages)
                if (page->ID() == id)
                    return page;
            return nullptr;
        });
        Counter = std::make_unique<TCountingAdapter>(*Adapter);
        // The manager gets a plain pointer to the counter, so it has to be detached or destroyed
        // before the counter is replaced. Call Close before opening a second time.
        Manager->SetCacheAdapter(Counter.get());
    }
    void Close()
    {
        // Detaching comes first, so the manager holds no adapter while it is being destroyed. The
        // check lets Close run again when the manager is already gone.
        if (Manager)
            Manager->SetCacheAdapter(nullptr);
        Manager.reset();
    }
    std::unique_ptr<TVellPageCache> Ask(TVellPage* page, float scale = 1)
    {
        TVellPageCacheQueryParameter query(page->ID());
        query.Scale = scale;
        query.OnlyContent = true;
        // With true, a picture that is missing or no longer fits is painted during the call.
        return Manager->FindPageCache(query, true);
    }
    int Painted() const { return Counter->Painted; }

    QxComsTest::TScriptedAlertService Alerts;
    QString Folder = TestSupport::NewTempFolder() + QStringLiteral("/cache/Image");
    // Declared before the worker and so destroyed after it, since the worker has one of these
    // pages loaded.
    TMemoryDocument Doc;
    QList<TVellPage*> Pages;
    TVellPageWorker W;
    // Members are destroyed in reverse order, which would take the counter and the adapter away
    // before the manager. The destructor's call to Close removes the manager ahead of them.
    std::unique_ptr<TVellCacheManager> Manager;
    std::unique_ptr<TVellCacheAdapter> Adapter;
    std::unique_ptr<TCountingAdapter> Counter;
};

// An entry class a caller may register to keep more with an entry.
class TTaggedPageCache : public TVellPageCache {
public:
    using TVellPageCache::TVellPageCache;
};

void WriteBytes(const QString& file, qint64 size)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    TestSupport::WriteAll(file, QByteArray(size, 'x'));
}

} // namespace

TEST_F(PageSnapshotCacheTest, SecondRequestIsAnsweredFromTheStoredPicture)
{
    auto first = Ask(Pages[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Painted(), 1);
    EXPECT_EQ(first->Bitmap().size(), QSize(400, 300));
    EXPECT_EQ(first->Title, QStringLiteral("First"));
    EXPECT_TRUE(QFileInfo(Folder + "/" + Pages[0]->ID()).isFile());

    auto again = Ask(Pages[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Painted(), 1);
    // This has to be asked before Bitmap() is called: a found entry comes back with its picture
    // still unread.
    EXPECT_FALSE(again->HasLoadedBitmap());
    // QImage equality also compares the pixel format, and a picture read from a file may have
    // another one than the painted image. Both are brought to one format so that the pixels
    // decide.
    EXPECT_EQ(again->Bitmap().convertToFormat(QImage::Format_ARGB32),
              first->Bitmap().convertToFormat(QImage::Format_ARGB32));

    // Other options, or the other page, are painted anew.
    EXPECT_NE(Ask(Pages[0], 2), nullptr);
    EXPECT_EQ(Painted(), 2);
    auto second = Ask(Pages[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Painted(), 3);
    EXPECT_NE(second->Bitmap().convertToFormat(QImage::Format_ARGB32),
              first->Bitmap().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(PageSnapshotCacheTest, AChangedPageIsPaintedAgain)
{
    ASSERT_NE(Ask(Pages[0]), nullptr);
    W.RootGroup()->GetComByID(QStringLiteral("B"), true)->SetPoisition(200, 150);
    W.NoteUnrecordedChange();
    // The move was made on the worker's components; saving carries it into the page, which the
    // cache compares with its entry.
    W.Session().SavePageComsData(false);
    auto changed = Ask(Pages[0]);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(Painted(), 2);
    EXPECT_EQ(changed->Key, Pages[0]->RandomCode());
    // The blue frame moved with the component.
    EXPECT_EQ(qBlue(changed->Bitmap().pixel(201, 151)), 255);
}

TEST_F(PageSnapshotCacheTest, IndexSurvivesTheProgramAndIsWrittenWhole)
{
    ASSERT_NE(Ask(Pages[0]), nullptr);
    Manager->Save();
    // The pattern would also catch a temporary or backup copy with Index in its name, so saving
    // must leave none behind.
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("*Index*")}, QDir::Files),
              QStringList{QStringLiteral("Index.xml")});
    Close();
    Open();
    EXPECT_EQ(Manager->Count(), 1);
    EXPECT_EQ(Manager->Version(), QStringLiteral("1.5"));
    ASSERT_NE(Ask(Pages[0]), nullptr);
    // The counter is new since Open, so zero means that the picture came from disk.
    EXPECT_EQ(Painted(), 0);
}

TEST_F(PageSnapshotCacheTest, CipherFlagAndShellLookDoNotTakePartInMatching)
{
    TVellPageCacheQueryParameter stored(*Pages[0]);
    TVellPageCacheQueryParameter asked = stored;
    asked.Encrypt = true;
    asked.ShellOS = TShellOS::SoIOS;
    EXPECT_TRUE(stored.IsEqualQuery(asked));
    // The rectangle's edges serve as the four margins: left 1, top, right and bottom 0. Its width
    // is therefore -1, and that single differing edge is enough to refuse the match.
    asked.Margin = QRectF(QPointF(1, 0), QPointF(0, 0));
    EXPECT_FALSE(stored.IsEqualQuery(asked));
}

TEST_F(PageSnapshotCacheTest, OldOrEncipheredEntriesAreNeverUsed)
{
    ASSERT_NE(Ask(Pages[0]), nullptr);
    Manager->Save();
    Close();
    // An entry written without "encrypt" comes from the time pictures were
    // enciphered: it is painted anew, never deciphered.
    QByteArray index = TestSupport::ReadAll(Folder + "/Index.xml");
    index.replace("encrypt=\"False\"", "");
    TestSupport::WriteAll(Folder + "/Index.xml", index);
    Open();
    EXPECT_EQ(Manager->Count(), 1);
    ASSERT_NE(Ask(Pages[0]), nullptr);
    // One painting also proves that the edit above took effect; with the attribute still in place
    // the stored picture would have answered and the count would be 0.
    EXPECT_EQ(Painted(), 1);

    struct Case {
        const char* Version;
        bool Kept;
    };
    // Each round begins with one usable entry and an index saved as 1.5, the text replaced below.
    // Versions 1.0 and 1.3 lose entry and picture file, 1.4 and 1.5 keep both, and the folder
    // itself stays in every case.
    for (const Case c : {Case{"1.0", false}, Case{"1.3", false}, Case{"1.4", true}, Case{"1.5", true}}) {
        SCOPED_TRACE(c.Version);
        Manager->Save();
        Close();
        QByteArray bytes = TestSupport::ReadAll(Folder + "/Index.xml");
        bytes.replace("version=\"1.5\"", QByteArray("version=\"") + c.Version + "\"");
        TestSupport::WriteAll(Folder + "/Index.xml", bytes);
        Open();
        EXPECT_EQ(Manager->Count(), c.Kept ? 1 : 0);
        EXPECT_EQ(QFileInfo(Folder + "/" + Pages[0]->ID()).isFile(), c.Kept);
        EXPECT_TRUE(QFileInfo(Folder).isDir());
        // Paints the picture again after a dropped index, so the next round has an entry to keep
        // or lose.
        ASSERT_NE(Ask(Pages[0]), nullptr);
    }
}

TEST_F(PageSnapshotCacheTest, AnUnreadableIndexStartsEmpty)
{
    QDir().mkpath(Folder);
    // The version is a current one and the text breaks off inside an element, so it is the failed
    // parse that leaves the cache empty.
    TestSupport::WriteAll(Folder + "/Index.xml", "<Plotvane version=\"1.5\"><page");
    Close();
    Open();
    EXPECT_EQ(Manager->Count(), 0);
}

TEST_F(PageSnapshotCacheTest, IdsThatCannotNameAFileAreNotStored)
{
    // Separators, the empty name and dots are refused, even the single dot in "x.y". A GUID in
    // braces, checked at the end, is accepted.
    for (const char* id : {"../outside", "a/b", "", "..", "x.y"}) {
        SCOPED_TRACE(id);
        TVellPageCache entry(Folder, QString::fromLatin1(id));
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        entry.SetBitmap(image);
        EXPECT_FALSE(Manager->AddCache(entry));
        EXPECT_TRUE(entry.ImageFileName().isEmpty());
    }
    // Joined to the folder, "../outside" would land beside it, so that is where a stray file would
    // show.
    EXPECT_FALSE(QFileInfo(QFileInfo(Folder).absolutePath() + "/outside").exists());
    EXPECT_TRUE(TVellPageCacheQueryParameter::IsValidFileID(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")));
}

TEST_F(PageSnapshotCacheTest, SizeCheckEmptiesTheFolderOnlyBeyondTheLimit)
{
    struct Case {
        qint64 Bytes;
        bool Emptied;
    };
    const qint64 limit = 1000;
    for (const Case c : {Case{limit, false}, Case{limit + 1, true}}) {
        SCOPED_TRACE(c.Bytes);
        // The file in the subfolder counts as well: 600 + 400 is exactly the limit and stays, 601
        // + 400 is one byte over and empties the folder.
        WriteBytes(Folder + "/a", c.Bytes - 400);
        WriteBytes(Folder + "/sub/b", 400);
        Manager->StartSizeCheck(limit);
        // The check may still be running when StartSizeCheck returns, so the folder is looked at
        // after the wait.
        Manager->WaitForSizeCheck();
        EXPECT_EQ(QDir(Folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), c.Emptied);
        EXPECT_TRUE(QFileInfo(Folder).isDir());
    }
}

TEST_F(PageSnapshotCacheTest, SizeCheckNeverFollowsLinksOutOfItsFolder)
{
    const QString outside = TestSupport::NewTempFolder();
    WriteBytes(outside + "/big", 5000);
    WriteBytes(outside + "/tree/keep", 10);
    WriteBytes(Folder + "/small", 10);
    ASSERT_TRUE(QFile::link(outside + "/big", Folder + "/linkToFile"));
    ASSERT_TRUE(QFile::link(outside + "/tree", Folder + "/linkToFolder"));
    // The linked bytes do not count.
    Manager->CheckDiskSizeAndClean(1000);
    // The folder's own file is 10 bytes; following the link would add 5000 and pass the limit of
    // 1000.
    EXPECT_TRUE(QFileInfo(Folder + "/small").exists());

    WriteBytes(Folder + "/large", 2000);
    Manager->CheckDiskSizeAndClean(1000);
    EXPECT_FALSE(QFileInfo(Folder + "/large").exists());
    // The link itself goes with the clean-up, while the files behind both links must remain.
    EXPECT_FALSE(QFileInfo(Folder + "/linkToFolder").isSymLink());
    EXPECT_TRUE(QFileInfo(outside + "/big").isFile());
    EXPECT_TRUE(QFileInfo(outside + "/tree/keep").isFile());

    // A cache folder that is itself a link is left alone.
    const QString linked = TestSupport::NewTempFolder() + "/Image";
    ASSERT_TRUE(QFile::link(outside, linked));
    TVellCacheManager elsewhere(linked, false);
    elsewhere.CheckDiskSizeAndClean(1);
    EXPECT_TRUE(QFileInfo(outside + "/big").isFile());
}

TEST_F(PageSnapshotCacheTest, PictureRemovedByTheSizeCheckIsPaintedAgain)
{
    ASSERT_NE(Ask(Pages[0]), nullptr);
    // A limit of one byte makes the stored picture too much, so its file goes while the same
    // manager stays in use.
    Manager->CheckDiskSizeAndClean(1);
    EXPECT_FALSE(QFileInfo(Folder + "/" + Pages[0]->ID()).exists());
    auto again = Ask(Pages[0]);
    ASSERT_NE(again, nullptr);
    // An entry whose file has gone counts as a miss: one painting before the clean-up and one
    // after it.
    EXPECT_EQ(Painted(), 2);
    EXPECT_FALSE(again->Bitmap().isNull());
}

TEST_F(PageSnapshotCacheTest, AskingForAPageThatDoesNotExistGivesNothing)
{
    TVellPageCacheQueryParameter query(QStringLiteral("NoSuchPage"));
    EXPECT_EQ(Manager->FindPageCache(query, true), nullptr);
    EXPECT_EQ(Painted(), 0);
}

// The registered class makes the page entries, painted or found; an empty
// class brings the default back.
TEST_F(PageSnapshotCacheTest, EntriesAreMadeOfTheRegisteredClass)
{
    Manager->RegisterPageCacheClass<TTaggedPageCache>();
    TVellPageCacheQueryParameter query(Pages[0]->ID());
    query.OnlyContent = true;
    auto painted = Manager->FindPageCache(query, true);
    ASSERT_NE(painted, nullptr);
    EXPECT_NE(dynamic_cast<TTaggedPageCache*>(painted.get()), nullptr);

    // With false the stored entry has to answer, and it too is built as the registered class.
    auto found = Manager->FindPageCache(query, false);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(dynamic_cast<TTaggedPageCache*>(found.get()), nullptr);
    EXPECT_EQ(Painted(), 1);

    Manager->RegisterPageCacheClass(nullptr);
    auto plain = Manager->FindPageCache(query, false);
    ASSERT_NE(plain, nullptr);
    // The class is chosen when an entry is handed out, so a picture stored under the tagged class
    // now comes back as the default one.
    EXPECT_EQ(dynamic_cast<TTaggedPageCache*>(plain.get()), nullptr);
}
