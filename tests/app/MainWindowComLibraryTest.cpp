// The component library of the signed-in user's window: "/" takes the
// keyboard to its search box and a kind found there goes onto the page; the
// library offers only the kinds of the project's platform and speaks the
// language chosen in the File menu.
#include "base/texts/LanguageTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/rtl/TScheduler.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/TSearchListView.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "ProgramWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBox>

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
    auto* drawer = window->findChild<QToolBox*>(QStringLiteral("VellComDrawer"));
    QStringList titles;
    for (int i = 0; i < drawer->count(); ++i)
        titles << drawer->itemText(i);
    EXPECT_TRUE(titles.contains(QStringLiteral("Graphiques"))) << qPrintable(titles.join(','));
    NewProject(TVellPlatform::MtMobile);
    EXPECT_TRUE(Found(QStringLiteral("bouto")).contains(QStringLiteral("Button")));
}

} // namespace
