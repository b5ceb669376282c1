// The default texts of new components as the main window shows them: texts
// of several lines come from the language file with their breaks escaped,
// and every kind dropped from the library shows them as lines, never the
// escape; the scroll view's hint while it is edited shows as two lines.
#include "KindPageWindowTest.h"

#include "base/core/FileReader.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"
#include "common/InteractionsRegistration.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QListWidget>

namespace {

class MainWindowDefaultTextsTest : public TKindPageWindowTest {
protected:
    MainWindowDefaultTextsTest() : TKindPageWindowTest(QSize(1600, 1000), QSize(1300, 900)) {}
};

// The runs of rows of a part of the picture that hold dark pixels: one per
// line of text shown there.
int DarkBands(const QImage& shot, const QRect& part)
{
    int bands = 0;
    bool inBand = false;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        bool dark = false;
        for (int x = part.left(); x <= part.right() && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 100;
        bands += dark && !inBand;
        inBand = dark;
    }
    return bands;
}

} // namespace

TEST_F(MainWindowDefaultTextsTest, TextsOfSeveralLinesShowAsLines)
{
    struct TCase {
        const char* Kind;
        int Lines;
    };
    const TCase cases[] = {
        {"Accordion", 6}, {"RadioButtonGroup", 3}, {"CheckBoxGroup", 3}, {"List", 4},       {"Alert", 3},
        {"DataGrid", 7},  {"TableView", 9},        {"Tree", 8},          {"PieChartEx", 4}, {"LineChartEx", 3},
    };
    // The scroll view whose hint is checked, the kinds of the table, and
    // plain kinds among them.
    auto* view = dynamic_cast<TVellScrollView*>(Drop("ScrollView", {20, 20}));
    ASSERT_NE(view, nullptr);
    view->SetSize(QSizeF(280, 240));
    QList<TVellComponent*> dropped;
    int i = 0;
    for (const TCase& c : cases) {
        dropped << Drop(c.Kind, QPointF(340 + (i % 5) * 190, 20 + (i / 5) * 330));
        ++i;
    }
    const char* const others[] = {"Label", "Button", "TextInput", "Shape", "Circle", "CheckBox", "Icon", "Link"};
    i = 0;
    for (const char* kind : others)
        Drop(kind, QPointF(20 + (i % 2) * 140, 300 + (i / 2) * 60)), ++i;

    for (int k = 0; k < int(std::size(cases)); ++k) {
        SCOPED_TRACE(cases[k].Kind);
        auto* com = dynamic_cast<TVellTextComponent*>(dropped[k]);
        ASSERT_NE(com, nullptr);
        EXPECT_FALSE(com->Text().contains(QLatin1Char('\\'))) << com->Text().toStdString();
        EXPECT_EQ(SplitTextLines(com->Text()).size(), cases[k].Lines) << com->Text().toStdString();
    }

    // A real double click edits the scroll view: its empty content shows
    // the two lines of its hint in its middle.
    Root().SelNone(false);
    QApplication::processEvents();
    QWidget& host = *window->WorkScrollArea()->Host();
    const QPoint at = host.mapFrom(window.get(), InWindow(*view, view->LocalRect().center()));
    QTest::mouseClick(&host, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&host, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_TRUE(view->IsEditing());
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside(InWindow(*view, {8, 8}), InWindow(*view, view->LocalRect().bottomRight() - QPointF(8, 8)));
    EXPECT_EQ(DarkBands(shot, inside), 2) << "the hint's two lines";
}

// The site map's default keeps "\\r" inside its fifth row: the row's own
// break, which stands the box's text on two lines. It neither shows as the
// escape nor splits the row into a box of its own (which would leave the
// tree with a second root and the page with the error box).
TEST_F(MainWindowDefaultTextsTest, TheSiteMapsDefaultBreaksOneBoxInTwo)
{
    auto* map = dynamic_cast<TVellSiteMap*>(Drop("SiteMap", {40, 40}));
    ASSERT_NE(map, nullptr);
    Drop("Label", {40, 600});
    Drop("Button", {300, 600});
    Root().SelNone(false);
    QApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(map->ShowsErrorBox());
    ASSERT_EQ(map->ItemRects().size(), 7);
    const auto bandsIn = [&](int row) {
        const QRectF box = map->ItemRects()[row];
        return DarkBands(shot, QRect(InWindow(*map, box.topLeft() + QPointF(3, 3)),
                                     InWindow(*map, box.bottomRight() - QPointF(3, 3))));
    };
    EXPECT_EQ(bandsIn(4), 2) << "\"About us\" over \"Company\"";
    EXPECT_EQ(bandsIn(3), 1) << "\"Product2\"";
    EXPECT_EQ(bandsIn(0), 1) << "\"Home\"";
}

// The link tab lists a site map's boxes one to a row, as the canvas labels
// them: the break inside a box reads as a space, not as words run together,
// and the dashes that give a row its level are not part of its title.
TEST_F(MainWindowDefaultTextsTest, TheLinkTabListsTheSiteMapsBoxesAsTheCanvasLabelsThem)
{
    // Components carry links only with the program's interactions; the
    // window goes before they do.
    struct TInteractionsOn {
        std::unique_ptr<TFrm_Main>& Window;
        explicit TInteractionsOn(std::unique_ptr<TFrm_Main>& window) : Window(window) { RegisterInteractions(); }
        ~TInteractionsOn()
        {
            Window.reset();
            UnregisterInteractions();
        }
    } interactions(window);
    auto* map = dynamic_cast<TVellSiteMap*>(Drop("SiteMap", {40, 40}));
    Drop("Label", {40, 600});
    Drop("Button", {300, 600});
    ASSERT_NE(map, nullptr);
    Root().SelNone(false);
    QApplication::processEvents();
    ASSERT_EQ(map->ItemRects().size(), 7);
    QWidget* host = window->WorkScrollArea()->Host();
    const QPoint home = host->mapFromGlobal(map->LocalToScreen(map->ItemRects()[0].center()).toPoint());
    QTest::mouseClick(host, Qt::LeftButton, {}, home);
    QApplication::processEvents();
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{map});
    TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
    QTest::qWait(100);
    TPageLinkPanel& panel = *TMainWindowProbe::PropWindow(*window)->PageLinkPanel();
    QStringList rows;
    for (int i = 0; i < panel.LinkCount(); ++i)
        rows << panel.LinkList()->itemWidget(panel.LinkList()->item(i))->findChild<QLabel*>()->text();
    EXPECT_EQ(rows, (QStringList{"Home", "Product", "Product1", "Product2", "About us Company", "Support", "Blog"}))
            << rows.join(QLatin1Char('|')).toStdString();
    // tests/data/shell/site_map_link_rows.png: the list as first rendered
    // here, checked by eye (six rows, the fifth reading "About us Company").
    ExpectLooksAsReviewed(panel.LinkList()->grab().toImage(), "site_map_link_rows");
}

// On a page of 30 components of mixed kinds a real click on any box of a
// site map selects the site map, wherever it lies among the others. The
// selection is dropped as a user drops it (Esc on the canvas), so that its
// frame goes with it: a frame left standing over the map would take the
// click for itself.
TEST_F(MainWindowDefaultTextsTest, AClickOnAnyBoxOfTheSiteMapSelectsItOnAMixedPage)
{
    FillMixedPage(30);
    QWidget* host = window->WorkScrollArea()->Host();
    const QPointF drops[] = {{40, 40}, {520, 300}};
    for (const QPointF& at : drops) {
        SCOPED_TRACE(at.x());
        auto* map = dynamic_cast<TVellSiteMap*>(Drop("SiteMap", at));
        ASSERT_NE(map, nullptr);
        QApplication::processEvents();
        ASSERT_EQ(map->ItemRects().size(), 7);
        for (int row = 0; row < map->ItemRects().size(); ++row) {
            SCOPED_TRACE(row);
            host->setFocus();
            QTest::keyClick(host, Qt::Key_Escape);
            ASSERT_TRUE(Root().SelItems().isEmpty());
            const QPoint box = host->mapFromGlobal(map->LocalToScreen(map->ItemRects()[row].center()).toPoint());
            QTest::mouseClick(host, Qt::LeftButton, {}, box);
            QApplication::processEvents();
            EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{map});
        }
    }
}
