// The start page: shown exactly while no project is open, its recent list
// opens projects, and its news box keeps the last article it was sent.
#include "RealWindowFixture.h"

#include "base/options/UAppFolders.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/document/UVellDocument.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/document/UVellPage.h"
#include "ui/controls/UClickLabel.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/FrameStartPage.h"
#include "app/UBlogInfoManager.h"

#include "MainWindowProbe.h"
#include "TestPaths.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Follows the start page through the main window: a project is created, saved and closed, after
// which the page returns and its recent list or demo entry opens a project again. Opening from an
// entry is deferred, so those tests install a manual clock before the click and advance it
// afterwards. Two plain tests need no window and check the text of an entry and the article cache
// on its own. The last one replaces the window to see what a fresh start makes of the cached
// article.
class StartPageTest : public TRealWindowTest {
protected:
    StartPageTest() : TRealWindowTest(QSize(1100, 700)) {}

    // Looked up at each call, so it follows whatever window the fixture holds; the result is
    // dereferenced unchecked and needs a window that has a start page.
    TFrameStartPage& Page() const { return *TMainWindowProbe::StartPage(*window); }
    QStringList EntryTexts() const
    {
        QStringList texts;
        for (TClickLabel* entry : Page().HistoryEntries())
            texts << entry->text();
        return texts;
    }
    // The save dialog is answered without an extension and the program adds it: "Shop" ends up as
    // "Shop.vd", the path returned here. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    QString SavedAndClosedProject(const QString& name)
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        saveDialog.Answer = folder + "/" + name;
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        EXPECT_TRUE(window->CloseProject(true));
        return folder + "/" + name + ".vd";
    }
};

TEST_F(StartPageTest, ShowsWhileNoProjectIsOpenAndItsNewButtonCreatesOne)
{
    EXPECT_TRUE(TMainWindowProbe::IsStartPageShown(*window));
    EXPECT_TRUE(Page().isVisible());
    Page().Btn_new->click();
    // Fatal on failure, since the lines below rely on an open project.
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_FALSE(TMainWindowProbe::IsStartPageShown(*window));
    ASSERT_TRUE(window->PageWorker() && window->PageWorker()->CurrentPage()) << "the first page is on the canvas";
    EXPECT_TRUE(window->WorkContainer()->isVisible());
    EXPECT_TRUE(window->CloseProject(false));
    EXPECT_TRUE(TMainWindowProbe::IsStartPageShown(*window));
}

TEST_F(StartPageTest, TheRecentListReopensASavedProject)
{
    // Must exist before the click, so that the deferred opening waits for this clock and not for
    // real time.
    Rtl::TManualClockScope clock;
    const QString file = SavedAndClosedProject("Shop");
    ASSERT_TRUE(TMainWindowProbe::IsStartPageShown(*window));
    ASSERT_EQ(EntryTexts(), QStringList{"Shop"});
    Page().HistoryEntries().first()->OnClick();
    // Still null directly after the click; advancing the clock by 20 lets the deferred opening
    // run.
    EXPECT_EQ(window->ProjectManager(), nullptr) << "the file opens once the click has finished";
    clock.Advance(20);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), file);
    EXPECT_FALSE(TMainWindowProbe::IsStartPageShown(*window));
    EXPECT_TRUE(alerts.Messages.isEmpty());
}

TEST_F(StartPageTest, ListsTheFirstTenExistingFilesOrTheDemoEntry)
{
    // With no recent file to list, the demo entry stands alone, and its TagString property carries
    // the path it opens.
    EXPECT_EQ(EntryTexts(), QStringList{"Open demo"});
    EXPECT_EQ(Page().HistoryEntries().first()->property("TagString").toString(), TFrameStartPage::DemoProjectFile());
    QStringList existing;
    for (int i = 0; i < 12; ++i) {
        // The number is padded to two digits, giving P00.vd to P11.vd, so the names removed below
        // match exactly.
        const QString file = QStringLiteral("%1/P%2.vd").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        // The content is not a project, which is enough here because no entry is clicked.
        TestSupport::WriteAll(file, "x");
        HistoryProjectManager().AddProject(file);
    }
    // Three of them went away meanwhile.
    for (const char* gone : {"/P11.vd", "/P08.vd", "/P02.vd"})
        QFile::remove(folder + gone);
    // The expected names are taken in the order of the history list, so the test does not fix that
    // order itself. P02, P08 and P11 are skipped, as their files are gone.
    for (const QString& file : HistoryProjectManager().HistoryList())
        if (QFileInfo::exists(file))
            existing << QFileInfo(file).completeBaseName();
    // The files were changed behind the page's back, so it has to be told to rebuild its entries.
    Page().RefreshHistoryProjectList2();
    EXPECT_EQ(EntryTexts(), existing.mid(0, 10));
    const QList<TClickLabel*> entries = Page().HistoryEntries();
    // Entries are stacked 26 apart from the top: the first at 0, the second at 26, the third at
    // 52.
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]->y(), 26 * i);
}

// On a fresh install the demo the program ships becomes the user's demo, and
// "Open demo" opens it: its pages lead to each other, one holds a table and
// a pop-up panel its button shows, and the program knows it as its demo.
TEST_F(StartPageTest, OpenDemoOpensTheDemoTheProgramShips)
{
    Rtl::TManualClockScope clock;
    // The page links are read as the program reads them.
    RegisterInteractions();
    // An existing demo would be kept, so it is removed first to make the installation really copy
    // the file.
    QFile::remove(DemoProjectFileName());
    ASSERT_TRUE(InstallShippedDemo(QStringLiteral(PLV_DEMO_PROJECT)));
    EXPECT_EQ(TestSupport::ReadAll(DemoProjectFileName()), TestSupport::ReadAll(QStringLiteral(PLV_DEMO_PROJECT)));
    // The user's own demo is never replaced.
    TestSupport::WriteAll(folder + QStringLiteral("/other.vd"), "other");
    // True is returned although nothing is copied: a demo already in place counts as success, and
    // the comparison below shows its bytes unchanged.
    EXPECT_TRUE(InstallShippedDemo(folder + QStringLiteral("/other.vd")));
    EXPECT_EQ(TestSupport::ReadAll(DemoProjectFileName()), TestSupport::ReadAll(QStringLiteral(PLV_DEMO_PROJECT)));

    Page().Txt_OpenDemo->OnClick();
    clock.Advance(20);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_TRUE(alerts.Messages.isEmpty());
    EXPECT_EQ(window->ProjectManager()->FileName(), DemoProjectFileName());
    EXPECT_EQ(window->ProjectManager()->ID(), QStringLiteral("4BB2B3FF-785D-4E7B-ABF9-4B71E218CB1C"));
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    QStringList titles;
    for (TVellPage* page : document.GetAllPages())
        titles << page->Title();
    // Fatal on failure, because the second page is fetched by index right after.
    ASSERT_EQ(titles, (QStringList{"Home", "Products", "About"}));
    TVellPage* products = document.GetAllPages().at(1);
    QStringList kinds;
    QStringList buttons;
    int links = 0;
    bool orderShowsPopup = false;
    for (TVellPage* page : document.GetAllPages()) {
        // Puts the page on the canvas; the content size and the root group read below belong to
        // the page that is open.
        Tree()->OpenPage(page);
        const QSizeF phone = window->PageWorker()->GetContentSize();
        for (TVellComponent* com : window->PageWorker()->RootGroup()->Items()) {
            if (page == document.GetAllPages().first())
                kinds << com->TypeID();
            // Only links that lead to a valid page are counted, summed over all three pages.
            if (com->HasLinks())
                for (int i = 0; i < com->Links()->Count(); ++i)
                    links += com->Links()->IsValidPageLink(i) ? 1 : 0;
            // What the user reads on the button.
            const auto* words = dynamic_cast<const TVellTextComponent*>(com);
            if (com->TypeID() == QLatin1String("Button") && words)
                buttons << words->MultiLineText();
            // Assigned and not accumulated, which is sound while a single button reads "Order";
            // the list of button texts checked at the end guarantees that.
            if (page == products && words && com->TypeID() == QLatin1String("Button") &&
                words->MultiLineText() == QLatin1String("Order"))
                orderShowsPopup = com->InteractiveEntries() && com->InteractiveEntries()->HasAvailableEntry();
            const QString where = com->TypeID() + QStringLiteral(" on ") + page->Title();
            EXPECT_GE(com->X(), 0) << qPrintable(where) << " starts on the phone";
            EXPECT_GE(com->Y(), 0) << qPrintable(where) << " starts on the phone";
            if (com->TypeID() != QLatin1String("PopupPanel"))
                EXPECT_LE(com->X() + com->Width(), phone.width())
                    << qPrintable(com->TypeID()) << " on " << qPrintable(page->Title()) << " stays on the phone";
        }
        if (page == products) {
            QStringList here;
            for (TVellComponent* com : window->PageWorker()->RootGroup()->Items())
                here << com->TypeID();
            EXPECT_TRUE(here.contains("Table"));
            EXPECT_TRUE(here.contains("PopupPanel"));
            // The pop-up's content is clear of itself: its text sits on a card
            // as large as the pop-up, so that it reads over the table.
            for (TVellComponent* com : window->PageWorker()->RootGroup()->Items()) {
                // The cast gives null for other components, and they are skipped, as is a pop-up
                // whose content is not a group.
                auto* popup = dynamic_cast<TVellPopupPanelBase*>(com);
                const TVellGroup* content = popup ? AsVellGroup(popup->Content()) : nullptr;
                if (!content)
                    continue;
                // Fatal on failure, since front() and back() need the items to be there: the card
                // first, the label second.
                ASSERT_EQ(content->Items().size(), 2);
                EXPECT_EQ(content->Items().front()->TypeID(), QStringLiteral("Shape"));
                EXPECT_EQ(content->Items().front()->Size(), popup->Content()->Size());
                EXPECT_EQ(content->Items().back()->TypeID(), QStringLiteral("Label"));
            }
        }
    }
    EXPECT_GE(links, 4) << "every page leads to another";
    // Texts are collected page by page and, within a page, in item order, so moving a button in
    // the demo changes this list as well.
    EXPECT_EQ(buttons, (QStringList{"Products", "About", "Order", "Home", "Home"}));
    EXPECT_TRUE(orderShowsPopup) << "the order button shows the pop-up";
    EXPECT_TRUE(kinds.contains("Button"));
}

TEST(StartPageEntries, ShowTheFileNameWithoutTheProjectExtension)
{
    // The rows show that ".vd" is dropped in any case, while only a lower-case ".vdt" marks a team
    // file, so "b.VDT" stays whole. In a team file the text from the ID's underscore on is cut,
    // and the run of three "{-}" becomes one underscore: "Big{-}{-}{-}shop" gives "Big_shop".
    const struct {
        const char* File;
        const char* Text;
    } cases[] = {{"/a/Shop.vd", "Shop"}, {"/a/SHOP.VD", "SHOP"}, {"/a/notes.txt", "notes.txt"},
                 {"/a/Team plan.vdt", "{ Team plan }"}, {"/a/b.VDT", "b.VDT"},
                 // A team file's name also carries the project's IDs: only its title shows.
                 {"/t/Kiosk_4f9c2a10-1111-2222-3333-444455556666_9e0d1c2b-0000-4000-8000-000000000001.vdt", "{ Kiosk }"},
                 {"/t/Big{-}{-}{-}shop_4f9c2a10-1111-2222-3333-444455556666_.vdt", "{ Big_shop }"}};
    for (const auto& c : cases)
        EXPECT_EQ(TFrameStartPage::EntryText(QString::fromUtf8(c.File)), QString::fromUtf8(c.Text)) << c.File;
}

TEST(BlogInfoManager, KeepsTheLastArticleAndIgnoresOneInAnotherLanguage)
{
    const QString folder = TestSupport::NewTempFolder() + "/blog";
    {
        // Lives in a block of its own, so it is gone before the file is read, and the second
        // manager can know the article only from disk.
        TBlogInfoManager manager(folder);
        EXPECT_EQ(manager.DefaultItem().FTitle, "Plotvane 3.2");
        EXPECT_TRUE(manager.LastServerItem().FTitle.isEmpty()) << "no cache yet";
        manager.Save("Räder & Türen", "50% off", "/tmp/Blog.png", "https://example.org/a");
    }
    const QByteArray cache = TestSupport::ReadAll(folder + "/index.xml");
    // The title is stored percent-encoded as UTF-8: "ä" becomes %C3%A4, a space becomes +, and "&"
    // becomes %26, which also keeps it out of the XML syntax.
    EXPECT_TRUE(cache.contains("title=\"R%C3%A4der+%26+T%C3%BCren\"")) << cache.toStdString();
    TBlogInfoManager again(folder);
    EXPECT_EQ(again.LastServerItem().FTitle, "Räder & Türen");
    // A bare percent sign must survive the encoding and decoding.
    EXPECT_EQ(again.LastServerItem().FDescription, "50% off");
    EXPECT_EQ(again.LastServerItem().FImageURL, "/tmp/Blog.png");
    // No language was passed to Save(); the manager recorded it by itself.
    EXPECT_EQ(again.LastServerItem().FLanguage, "en");
}

TEST_F(StartPageTest, ACachedArticleInAnotherLanguageLeavesTheDefaultOnScreen)
{
    const QString picture = TestSupport::NewTempFolder() + "/wide.png";
    // Wider than high on purpose: the centred square of a 300 by 200 picture is 200 by 200, with
    // 50 cut off at each side.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    wide.save(picture);
    Page().BlogInfoManager().Save("News", "Text", picture, "https://example.org/n");
    Page().RefreshBlogInfo(true);
    EXPECT_EQ(Page().BlogTitle(), "News");
    EXPECT_EQ(Page().Img_Blog->pixmap().size(), QSize(200, 200)) << "the centred square of the picture";

    // Written straight into the cache file, because Save() takes no language and could not produce
    // an article marked "de".
    TestSupport::WriteAll(Page().BlogInfoManager().CacheFile(),
                          "<ServerBlog><Item URL=\"u\" title=\"Neu\" description=\"d\" imageURL=\"" + picture.toUtf8() +
                              "\" language=\"de\"/></ServerBlog>");
    // Reads the same folder as the page and proves that the foreign article is really loaded, so
    // the default title below comes from the page's choice and not from an unreadable cache.
    TBlogInfoManager reread(GetBlogFolder());
    EXPECT_EQ(reread.LastServerItem().FLanguage, "de");
    // The old window is destroyed before the new one is built; a bare assignment would construct
    // the second while the first still exists.
    window.reset();
    window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
    EXPECT_EQ(TMainWindowProbe::StartPage(*window)->BlogTitle(), "Plotvane 3.2");
    // Clears the cached article, so that a window created later in this folder does not start with
    // it.
    QFile::remove(reread.CacheFile());
}

} // namespace
