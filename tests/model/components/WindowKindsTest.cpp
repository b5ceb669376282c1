/*
 * Checks the window frames and rule lines among the component kinds: their stored elements, the
 * geometry of buttons, bars and lines, and their look as a picture. Each test makes a fresh page,
 * creates components on it, sets properties and draws at zoom 1 where the geometry or pixels are
 * wanted, then reads rectangles, lines or XML children back. The round trip and the picture share
 * one builder, BuildWindowKinds, so a kind added there is covered by both.
 */
#include "LayoutKindSamples.h"

#include "model/components/kinds/containers/UVellComExtsWindows.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// The English texts are set while the page is constructed, before a test can create a component
// that takes its default text from them.
struct TWindowPage : TKindPage {
    TWindowPage() { UseEnglishLayoutKindTexts(); }
};

} // namespace

TEST(WindowKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TWindowPage page;
    const QList<TVellComponent*> coms = BuildWindowKinds(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1);
        ExpectSameElementAfterReadBack(page, *com);
    }
    // The indexes follow the order in which BuildWindowKinds returns the components, so a change
    // of that order moves these checks to the wrong kind.
    EXPECT_EQ("True", Child(coms[0]->XmlNode(), "showClose"));
    EXPECT_EQ("40", Child(coms[1]->XmlNode(), "topHeight"));
    EXPECT_EQ("0", Child(coms[1]->XmlNode(), "bottomHeight"));
    EXPECT_EQ("3", Child(coms[3]->XmlNode(), "thickness"));
    EXPECT_EQ("SdDash", Child(coms[3]->XmlNode(), "dashMode"));
    EXPECT_EQ("<missing>", Child(coms[4]->XmlNode(), "thickness"));
}

TEST(WindowKinds, TitleWindowButtonsStandCloseMaximiseMinimiseFromTheRight)
{
    TWindowPage page;
    auto* window = page.New<TVellTitleWindow>("TitleWindow");
    window->SetShowClose(true);
    window->SetShowMax(true);
    window->SetShowMin(true);
    Draw(*window, 1);
    // Buttons are numbered from the right: 0 closes, 1 maximises, 2 minimises. The first ends 2
    // for the border and 6 for its margin before the right edge, and two neighbours stand 12 apart
    // because each brings its own 6.
    const QRectF close = window->ButtonRect(0), max = window->ButtonRect(1), min = window->ButtonRect(2);
    ASSERT_FALSE(close.isEmpty());
    EXPECT_EQ(window->Width() - 2 - 6, close.right()) << "inside the 2-pixel border";
    // Each button keeps 6 free on both sides.
    EXPECT_EQ(close.left() - 12, max.right());
    EXPECT_EQ(max.left() - 12, min.right());
    EXPECT_EQ((30 - close.height()) / 2, close.top());
    // The title gives up the minimise button's margin of 6 and a further 4, so it is 10 narrower
    // than that button's left edge.
    EXPECT_EQ(min.left() - 6 - 4, window->TitleRect().width());

    window->SetWidth(60);
    Draw(*window, 1);
    EXPECT_TRUE(window->TitleRect().isEmpty()) << "no room left for the title";
}

TEST(WindowKinds, TitleWindowSnapsInsideItsBars)
{
    TWindowPage page;
    auto* window = page.New<TVellTitleWindow>("TitleWindow");
    // Of the height of 400 the top bar takes 30 and the bottom bar 24, which leaves 346, from 30
    // down to 376. Without the bottom bar the area reaches 400.
    EXPECT_EQ(QRectF(0, 30, 450, 400 - 30 - 24), window->SnapAlignInnerRect());
    TRange none(0, 0, 40, 1);
    window->SetBottomHeight(&none);
    EXPECT_EQ(400, window->SnapAlignInnerRect().bottom());

    window->SetBorderColor(0xFFFF0000);
    window->SetBorderVisible(false);
    const QImage image = Draw(*window, 1);
    // qRgb gives an opaque colour, so the alpha bits are set in the pixel too before comparing.
    // Row 395 would lie in a bottom bar of 24, row 10 lies in the top bar.
    EXPECT_NE(qRgb(0xDD, 0xDD, 0xDD), image.pixel(200, 395) | 0xFF000000) << "no bottom bar";
    EXPECT_EQ(qRgb(0xDD, 0xDD, 0xDD), image.pixel(200, 10) | 0xFF000000);
}

TEST(WindowKinds, BrowserWindowShowsTitleAndAddressLines)
{
    TWindowPage page;
    auto* browser = page.New<TVellBrowserWindow>("BrowserWindow");
    EXPECT_EQ(QStringList({"Plotvane", BrowserWindowAddress()}), browser->Lines());
    EXPECT_EQ(1, TTitledInteractions::LinksOf(*browser).Items.size());

    browser->SetMultiLineText("Only a title");
    EXPECT_EQ(QStringList({"Only a title"}), browser->Lines());
    Draw(*browser, 1);
    browser->SetMultiLineText("");
    EXPECT_EQ(2, browser->Lines().size()) << "an emptied text takes the two default lines";
    browser->SetMultiLineText("a\r\nb\r\nc");
    EXPECT_EQ(1, TTitledInteractions::LinksOf(*browser).Items.size()) << "one link whatever the lines";

    // The four numbers are two corners, not a corner and a size, and they are not put in order:
    // (148,42,38,60) keeps its right edge of 38 left of 148, a width of -110.
    const struct {
        const char* text;
        bool valid;
        QRectF rect;
    } cases[] = {
        {"(148,42,38,60)", true, QRectF(QPointF(148, 42), QPointF(38, 60))},
        {" ( 0 , 72 , 0 , 29 ) ", true, QRectF(QPointF(0, 72), QPointF(0, 29))},
        {"(1,2,3)", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const auto rect = TVellBrowserWindow::ParseEdgeRect(QString::fromLatin1(c.text));
        EXPECT_EQ(c.valid, rect.has_value()) << c.text;
        if (rect)
            EXPECT_EQ(c.rect, *rect) << c.text;
    }
}

TEST(WindowKinds, RulesSitOnWholeOrHalfPixelsByThickness)
{
    TWindowPage page;
    auto* h = page.New<TVellHRule>("HRule");
    auto* v = page.New<TVellVRule>("VRule");
    EXPECT_EQ(TComSizeModes({TComSizeMode::SmHori}), h->SizeModes());
    EXPECT_EQ(TComSizeModes({TComSizeMode::SmVert}), v->SizeModes());
    const struct {
        float thickness;
        qreal y;
    } cases[] = {{2, 6}, {3, 6.5}, {1, 6.5}, {4, 6}};
    // An odd thickness sits on a half pixel so that its edges meet whole ones: 3 at 6.5 covers 5
    // to 8, and 2 at 6 covers 5 to 7. Both ends are drawn in by half the thickness, so a thickness
    // of 4 runs from 2 to 118 of 120. The vertical rule mirrors the offset as 12 - y.
    for (const auto& c : cases) {
        TRange thick(c.thickness, 1, 12, 1);
        h->SetThickness(&thick);
        v->SetThickness(&thick);
        EXPECT_EQ(QLineF(c.thickness / 2, c.y, 120 - c.thickness / 2, c.y), h->RuleLine()) << c.thickness;
        EXPECT_EQ(QLineF(12 - c.y, c.thickness / 2, 12 - c.y, 120 - c.thickness / 2), v->RuleLine()) << c.thickness;
    }
}

TEST(WindowKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (a window with all
    // three buttons and the drag grip, a borderless one without a bottom bar
    // and with a scroll bar, a browser frame with title and address, a red
    // dashed horizontal rule and a dotted vertical one). Reviewed again once
    // every skin showed the buttons and the browser frame: columns alike.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildWindowKinds), QStringLiteral("windows"));
}
