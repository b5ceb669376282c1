// The component library of the signed-in user's window: "/" takes the
// keyboard to its search box and a kind found there goes onto the page; the
// library offers only the kinds of the project's platform and speaks the
// language chosen in the File menu; its categories open and close from
// their titles.
#include "ProgramWindowFixture.h"

#include "base/texts/LanguageTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/rtl/TScheduler.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TSearchListView.h"
#include "ui/controls/UVellDrawerGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

class MainWindowComLibraryTest : public TProgramWindowTest {
protected:
    MainWindowComLibraryTest() : TProgramWindowTest(QSize(1200, 760)) {}

    void NewProject(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }
    TQxSearchEdit* SearchBox() const { return window->findChild<TQxSearchEdit*>(QStringLiteral("Edt_SearchCom")); }
    QListWidget* List(const char* name) const
    {
        return window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>(QString::fromLatin1(name));
    }
    // Every kind the library lists, by its type id.
    QStringList Offered() const
    {
        QStringList kinds;
        for (QListWidget* list : window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChildren<QListWidget*>())
            for (int row = 0; row < list->count(); ++row)
                kinds << list->item(row)->data(Qt::UserRole).toString();
        return kinds;
    }
    QStringList Found(const QString& query)
    {
        TQxSearchEdit& box = *SearchBox();
        box.setFocus();
        box.clear();
        QTest::keyClicks(&box, query);
        // The box searches 10 ms after the last key.
        clock.Advance(10);
        QStringList keys;
        for (const ISearchDataPtr& entry : box.SearchResults())
            keys << entry->GetKey();
        QTest::keyClick(&box, Qt::Key_Escape);
        return keys;
    }
    QList<TVellComponent*> Components() const { return window->PageWorker()->RootGroup()->Items(); }

    Rtl::TManualClockScope clock;
};

// The user presses on the empty page, types "/", a part of a kind's name and
// Return: the kind lands on the page, selected, where the user sees it.
TEST_F(MainWindowComLibraryTest, SlashFocusesTheSearchAndReturnPutsTheFoundKindOnThePage)
{
    NewProject(TVellPlatform::MtMobile);
    ASSERT_TRUE(window->PageWorker() && window->PageWorker()->CurrentPage());
    QWidget* view = window->WorkScrollArea()->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 20, view->height() - 20));
    QApplication::processEvents();
    const QImage before = view->grab().toImage();

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Slash);
    QApplication::processEvents();
    TQxSearchEdit* box = SearchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->text().isEmpty()) << "the slash itself is not typed";

    QTest::keyClicks(box, QStringLiteral("check"));
    clock.Advance(10);
    ASSERT_TRUE(box->IsDropDownOpen());
    ASSERT_FALSE(box->SearchResults().empty());
    const QString chosen = box->SearchResults().front()->GetKey();
    EXPECT_EQ(chosen, QStringLiteral("CheckBox"));
    const int count = Components().size();
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(box->IsDropDownOpen());
    ASSERT_EQ(Components().size(), count + 1);
    TVellComponent* made = Components().last();
    EXPECT_EQ(made->TypeID(), chosen);
    EXPECT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{made});
    EXPECT_NE(view->grab().toImage(), before) << "the new check box shows on the canvas";
}

// A web project's library has no phone pop-ups, a phone project's no phone
// frames; the search offers what the lists offer.
TEST_F(MainWindowComLibraryTest, TheLibraryOffersOnlyTheKindsOfTheProjectsPlatform)
{
    const struct {
        TVellPlatform Platform;
        QStringList Offered, Hidden;
    } cases[] = {
        {TVellPlatform::MtWeb, {"Button", "IPhone2"}, {"AlertWindow", "PopupMenu", "SlidingDrawer"}},
        {TVellPlatform::MtMobile, {"Button", "AlertWindow", "PopupMenu"}, {"IPhone2", "Android"}},
        {TVellPlatform::MtDesktop, {"Button", "Android"}, {"SlidingDrawer"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.Platform));
        NewProject(each.Platform);
        const QStringList offered = Offered();
        for (const QString& kind : each.Offered)
            EXPECT_TRUE(offered.contains(kind)) << qPrintable(kind);
        for (const QString& kind : each.Hidden)
            EXPECT_FALSE(offered.contains(kind)) << qPrintable(kind);
        const QStringList found = Found(QStringLiteral("alert"));
        EXPECT_EQ(found.contains(QStringLiteral("AlertWindow")), offered.contains(QStringLiteral("AlertWindow")));
        ASSERT_TRUE(window->CloseProject(false));
        QApplication::processEvents();
    }
}

// The language chosen in the File menu names the kinds in the lists, the
// drawer's groups and the search.
TEST_F(MainWindowComLibraryTest, TheLibraryTakesTheNamesOfTheLanguageChosen)
{
    using namespace LanguageTest;
    ResetLanguageState();
    WriteLanguageList("<languages><language langKey=\"French\" langDisplay=\"Fran\xC3\xA7" "ais\"/></languages>");
    WriteLanguageFile("French", LanguageText({"ComTitleButton=Bouton", "Chart=Graphiques"}));
    TLanguageManager manager(std::make_shared<TLanguageFactory>());
    ASSERT_TRUE(manager.LoadDefaultLanguage());
    // The catalogue is the program's: the next tests find it in English.
    struct TRestore {
        TFrm_Main& Window;
        TVellMessageStrs English;
        ~TRestore()
        {
            Window.SetLanguageManager(nullptr);
            LanguageTest::ResetLanguageState();
            MessageTexts = English;
            ComModelManager().ResetComModelDispalyName();
            ComModelManager().LoadQuickSearchEntry();
        }
    } restore{*window, texts.Saved};
    window->SetLanguageManager(&manager);
    QListWidget* basic = List("Lst_BasicComs");
    ASSERT_NE(basic, nullptr);
    ASSERT_GT(basic->count(), 0);
    const auto buttonText = [&] {
        for (int row = 0; row < basic->count(); ++row)
            if (basic->item(row)->data(Qt::UserRole).toString() == QLatin1String("Button"))
                return basic->item(row)->text();
        return QString();
    };
    EXPECT_EQ(buttonText(), QStringLiteral("Button"));

    QAction* french = nullptr;
    for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->actions())
        if (item->data().toString() == QLatin1String("French"))
            french = item;
    ASSERT_NE(french, nullptr);
    french->trigger();
    QApplication::processEvents();

    EXPECT_EQ(buttonText(), QStringLiteral("Bouton"));
    auto* drawer = window->findChild<TVellDrawerGroup*>(QStringLiteral("VellComDrawer"));
    QStringList titles;
    for (int i = 0; i < drawer->Count(); ++i)
        titles << drawer->ItemTitle(i);
    EXPECT_TRUE(titles.contains(QStringLiteral("Graphiques"))) << qPrintable(titles.join(','));
    NewProject(TVellPlatform::MtMobile);
    EXPECT_TRUE(Found(QStringLiteral("bouto")).contains(QStringLiteral("Button")));
}

// The library's categories below the basic kinds open one at a time: a click
// on a closed one's title opens it and closes the other, a click on the open
// one's title closes it, and with all closed their titles stand one under
// the other from the top, the room below them empty. The next window starts
// as the user left it.
TEST_F(MainWindowComLibraryTest, TheOpenCategoryClosesWithAClickOnItsTitle)
{
    const std::shared_ptr<void> restore(nullptr, [opened = AppOption()->ComClassifyOpenedIndex](void*) {
        AppOption()->ComClassifyOpenedIndex = opened;
    });
    NewProject(TVellPlatform::MtDesktop);
    QWidget* drawer = window->findChild<QWidget*>(QStringLiteral("VellComDrawer"));
    ASSERT_NE(drawer, nullptr);
    // The titles, top to bottom, and the lists they open.
    QList<QAbstractButton*> titles = drawer->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    std::sort(titles.begin(), titles.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->y() < b->y(); });
    ASSERT_EQ(titles.size(), 7);
    const auto click = [](QAbstractButton* title) {
        QTest::mouseClick(title, Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto shown = [&] {
        QList<int> open;
        for (int group = 1; group <= 7; ++group)
            if (List(QStringLiteral("Lst_Coms%1").arg(group).toLatin1().constData())->isVisible())
                open << group - 1;
        return open;
    };
    if (shown() != QList<int>{2})
        click(titles[2]);
    ASSERT_EQ(shown(), QList<int>{2});
    click(titles[4]);
    EXPECT_EQ(shown(), QList<int>{4}) << "another opens, the first closes";
    EXPECT_EQ(AppOption()->ComClassifyOpenedIndex, 4);
    EXPECT_GT(titles[6]->y(), titles[4]->y() + 2 * titles[4]->height()) << "the list opens between the titles";

    click(titles[4]);
    EXPECT_EQ(shown(), QList<int>()) << "the open one closes";
    EXPECT_EQ(AppOption()->ComClassifyOpenedIndex, -1);
    // Closed, the titles lie one under the other from the drawer's top, as
    // close as the bars lie in the column of closed ones above an open list.
    const int pitch = titles[1]->y() - titles[0]->y();
    EXPECT_EQ(titles[0]->y(), 0);
    EXPECT_LT(pitch, 2 * titles[0]->height());
    for (int i = 1; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]->text().toStdString());
        EXPECT_EQ(titles[i]->y(), i * pitch);
    }
    // Below the last title the user sees the panel and no kinds.
    const QImage shot = window->grab().toImage();
    const QPoint below = titles.last()->mapTo(window.get(), QPoint(0, titles.last()->height() + 1));
    const int bottom = drawer->mapTo(window.get(), QPoint(0, drawer->height())).y();
    const QRect empty(below, QPoint(below.x() + titles.last()->width() - 1, bottom - 1));
    ASSERT_GT(empty.height(), 100);
    const QRgb panel = shot.pixel(empty.topLeft() + QPoint(empty.width() / 2, 2));
    EXPECT_EQ(TestSupport::MatchingCount(shot, empty, [panel](QRgb pixel) { return pixel != panel; }), 0);

    TFrm_Main other(std::make_shared<TMainPanelFactory>());
    int open = 0;
    for (QListWidget* list : other.findChild<QWidget*>(QStringLiteral("VellComDrawer"))->findChildren<QListWidget*>())
        open += list->isVisibleTo(&other) ? 1 : 0;
    EXPECT_EQ(open, 0) << "the next window starts with all closed, as left";
    click(titles[1]);
    EXPECT_EQ(shown(), QList<int>{1}) << "and one opens again";
}

} // namespace
