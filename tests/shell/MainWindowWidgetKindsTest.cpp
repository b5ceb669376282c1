// An account settings page of 32 components, the web and desktop widget
// kinds (menu bar, bread crumbs, link bar, list, progress bars, tooltip,
// button bar, stepper, pickers, menu, alert, site map, link, hot spot, modal
// screen, timer) among labels, inputs and buttons, opened in the main
// window: every widget draws where it lies, the page looks as reviewed, and
// a widget is picked and moved with the mouse and the keyboard like any
// other component.
#include "Platform/Fmx/Host/TControlHost.h"
#include "components/UVellComExtsLists.h"
#include "components/UVellRootGroup.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellPageWorker.h"

#include "RealWindowFixture.h"
#include "ReviewedImage.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class MainWindowWidgetKindsTest : public TRealWindowTest {
protected:
    MainWindowWidgetKindsTest() : TRealWindowTest(QSize(1200, 900)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellComponent* Com(const QString& id) const { return Worker().RootGroup()->GetComByID(id, true); }
    QRect OnHost(const QString& id) const
    {
        TVellComponent* com = Com(id);
        return com->LocalToAbsolute(com->LocalRect()).toAlignedRect();
    }
    TVellPage* OpenWidgetPage()
    {
        window->Act_ProjectNew->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Account settings"));
        LoadFixturePage(*page, QStringLiteral("editor/widget_kinds_page.xml"));
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        return page;
    }
};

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
