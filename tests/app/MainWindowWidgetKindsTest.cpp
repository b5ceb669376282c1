// An account settings page of 32 components, the web and desktop widget
// kinds (menu bar, bread crumbs, link bar, list, progress bars, tooltip,
// button bar, stepper, pickers, menu, alert, site map, link, hot spot, modal
// screen, timer) among labels, inputs and buttons, opened in the main
// window: every widget draws where it lies, the page looks as reviewed, and
// a widget is picked and moved with the mouse and the keyboard like any
// other component.
#include "RealWindowFixture.h"

#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellTextInputer.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "app/UMainEditingTools.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"
#include "common/InteractionsRegistration.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class MainWindowWidgetKindsTest : public TRealWindowTest {
protected:
    MainWindowWidgetKindsTest() : TRealWindowTest(QSize(1200, 900)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellComponent* Com(const QString& id) const { return Worker().RootGroup()->GetComByID(id, true); }
    // A point of the page on the canvas host.
    QPoint OnHost(QPointF page) const { return Worker().RootGroup()->LocalToAbsolute(page).toPoint(); }
    QRect OnHost(const QString& id) const
    {
        TVellComponent* com = Com(id);
        return com->LocalToAbsolute(com->LocalRect()).toAlignedRect();
    }
    TVellPage* OpenWidgetPage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Account settings"));
        LoadFixturePage(*page, QStringLiteral("editor/widget_kinds_page.xml"));
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        return page;
    }
};

TVellTextComponent* TextCom(TVellComponent* com)
{
    return dynamic_cast<TVellTextComponent*>(com);
}

// Pixels that are not the white of the page (the hot spot's tint is faint).
int InkOn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                ++ink;
    return ink;
}

} // namespace

TEST_F(MainWindowWidgetKindsTest, EveryWidgetDrawsWhereItLiesAndThePageLooksAsReviewed)
{
    TVellPage* page = OpenWidgetPage();
    ASSERT_EQ(Worker().CurrentPage(), page);
    EXPECT_TRUE(alerts.Links.isEmpty()) << "no page error";
    ASSERT_EQ(32, Worker().RootGroup()->Items().size());

    QCoreApplication::processEvents();
    const QImage shown = Host().grab().toImage();
    for (const char* id : {"MB", "BC", "SE", "LB", "LS", "PB", "TT", "BB", "NS", "DT", "CP", "CR", "MN", "AL", "SM",
                           "LK", "HS", "MS", "TM"})
        EXPECT_GT(InkOn(shown, OnHost(id)), 20) << id << " shows on the canvas";
    // The list's selected row (the second) is filled with its selection colour.
    const QRect list = OnHost("LS");
    EXPECT_EQ(qRgb(0x1E, 0x88, 0xE5), shown.pixel(list.left() + 4, list.top() + 1 + 25 + 12) | 0xFF000000u);

    // Reviewed by eye when first rendered (the menu bar with "Account"
    // selected, crumbs and links, the list with its second row blue and
    // interlaced rows, the strength bar, the tooltip pointing left, the button
    // bar, stepper, date box, orange swatch, the ring at 40 %, the menu with
    // its fifth row ("Dark theme") highlighted, the alert, the site map tree,
    // the tinted hot spot, the grey modal screen and the timer's tile).
    ExpectLooksAsReviewed(shown, QStringLiteral("widget_kinds_page"));
}

TEST_F(MainWindowWidgetKindsTest, AWidgetIsPickedAndMovedLikeAnyOtherComponent)
{
    OpenWidgetPage();
    QCoreApplication::processEvents();
    Host().setFocus();
    const QRect list = OnHost("LS");
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, list.center());
    ASSERT_EQ(1, Worker().ActiveGroup()->SelItems().size());
    EXPECT_EQ("LS", Worker().ActiveGroup()->SelItems().first()->ID());
    QTest::keyClick(&Host(), Qt::Key_Down);
    EXPECT_EQ(101, Com("LS")->Y());
    auto* listCom = dynamic_cast<TVellList*>(Com("LS"));
    ASSERT_TRUE(listCom);
    EXPECT_EQ(1, listCom->SelectedIndex()) << "an editor click selects the component, not a row";
}

// A double-click on a kind whose text is a list of items opens the text
// editor over it (several lines for row kinds, one for bar kinds); Enter or a
// press elsewhere keeps the text as one step, which undo takes back whole:
// the text, the size that follows it and the page links of rows the edit
// dropped. Escape keeps nothing; the timer opens no editor.
TEST_F(MainWindowWidgetKindsTest, ItemKindsAreEditedInPlaceAsOneStepThatKeepsTheirRowLinks)
{
    // Components carry links only with the program's interactions.
    struct TInteractionsScope {
        TInteractionsScope() { RegisterInteractions(); }
        ~TInteractionsScope() { UnregisterInteractions(); }
    } interactions;
    TVellPage* page = OpenWidgetPage();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* target = document.AddPage(document.MainModule(), QStringLiteral("Goodbye"));
    Tree()->LoadProject(true);
    Tree()->OpenPage(page);
    QCoreApplication::processEvents();
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    ASSERT_TRUE(editor);
    auto* listLinks = dynamic_cast<TVellLinks*>(Com("LS")->Links());
    ASSERT_TRUE(listLinks);
    ASSERT_EQ(listLinks->Items.Count(), 6);
    // The last row ("Delete account") leads to a page of its own and shows
    // the alert when clicked.
    listLinks->Link(5)->ChangeTargetPageID(target->ID());
    TInteractiveRecord record;
    dynamic_cast<TInteractiveEntries&>(*Com("LS")->InteractiveEntries())
            .Entry(5)
            ->CreateNewTarget(QStringLiteral("atClick"), QStringLiteral("AL"), record, true);
    ASSERT_TRUE(Com("LS")->InteractiveEntries()->HasEvents(5));
    TUndoManager& history = *Worker().UndoManager();
    const int stepsBefore = history.CurrentPage()->Header();

    enum class TClose { Enter, PressElsewhere, Escape };
    struct TCase {
        const char* Id;
        bool Memo;
        QStringList Lines;   // typed, a line break between two
        TClose Close;
        int ItemsAfter;
    };
    const TCase cases[] = {
            {"LS", true, {"Profile", "Password"}, TClose::PressElsewhere, 2},
            {"BC", false, {"Home,Shop"}, TClose::Enter, 2},
            {"MB", false, {"File,Edit,Help"}, TClose::Enter, 3},
            {"SM", true, {"Root", "-A", "-B"}, TClose::PressElsewhere, 3},
            {"AL", true, {"Gone"}, TClose::Escape, 2},
    };
    const QPoint empty = OnHost(QPointF(560, 300));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        TVellTextComponent* com = TextCom(Com(c.Id));
        ASSERT_TRUE(com);
        const QString textBefore = com->Text();
        const QStringList itemsBefore = com->Items();
        const QRectF boundsBefore = com->BoundsRect();
        const int steps = history.CurrentPage()->Header();

        const QPoint at = OnHost(c.Id).center();
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor->IsOpen());
        EXPECT_EQ(editor->Master(), Com(c.Id));
        EXPECT_EQ(editor->IsMemoCurrent(), c.Memo);
        QWidget* typing = c.Memo ? static_cast<QWidget*>(editor->Memo()) : editor->Edit();
        for (int i = 0; i < c.Lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(typing, Qt::Key_Return);
            QTest::keyClicks(typing, c.Lines[i]);
        }
        if (c.Close == TClose::Escape)
            QTest::keyClick(typing, Qt::Key_Escape);
        else if (c.Close == TClose::Enter)
            QTest::keyClick(typing, Qt::Key_Return);
        else
            QTest::mouseClick(&Host(), Qt::LeftButton, {}, empty);
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor->IsOpen());

        if (c.Close == TClose::Escape) {
            EXPECT_EQ(com->Text(), textBefore);
            EXPECT_EQ(history.CurrentPage()->Header(), steps) << "nothing recorded";
            continue;
        }
        EXPECT_EQ(com->Items().size(), c.ItemsAfter);
        EXPECT_EQ(com->Links()->Count(), c.ItemsAfter) << "one page link per item";
        EXPECT_EQ(com->InteractiveEntries()->Count(), c.ItemsAfter) << "one interaction entry per item";
        EXPECT_EQ(history.CurrentPage()->Header(), steps + 1) << "one step";
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        com = TextCom(Com(c.Id));
        EXPECT_EQ(com->Text(), textBefore);
        EXPECT_EQ(com->Items(), itemsBefore);
        EXPECT_EQ(com->BoundsRect(), boundsBefore);
        EXPECT_EQ(com->Links()->Count(), itemsBefore.size());
        window->Action(QStringLiteral("Act_Redo"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(TextCom(Com(c.Id))->Items().size(), c.ItemsAfter);
    }

    // The list's dropped rows come back with their links on undo.
    const int steps = history.CurrentPage()->Header();
    ASSERT_EQ(steps, stepsBefore + 4);
    for (int i = 0; i < 4; ++i)
        window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    listLinks = dynamic_cast<TVellLinks*>(Com("LS")->Links());
    ASSERT_TRUE(listLinks && listLinks->Items.Count() == 6);
    EXPECT_EQ(listLinks->Link(5)->TargetPageID(), target->ID()) << "the dropped row's link is back";
    EXPECT_TRUE(Com("LS")->InteractiveEntries()->HasEvents(5)) << "and its interaction";
    for (int i = 0; i < 4; ++i)
        window->Action(QStringLiteral("Act_Redo"))->trigger();

    // What the canvas shows: the site map shrank to its three boxes, and the
    // place its lower boxes took is white again.
    QCoreApplication::processEvents();
    const QImage shown = Host().grab().toImage();
    const QRect map = OnHost("SM");
    EXPECT_GT(InkOn(shown, map), 20);
    EXPECT_EQ(InkOn(shown, QRect(map.left(), map.bottom() + 2, map.width(), 40)), 0) << "nothing below the new map";

    // The timer opens no text editor.
    const QPoint timer = OnHost("TM").center();
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, timer);
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, timer);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->IsOpen());
}
