/*
 * Checks how typed text becomes menu rows, site map trees and alert parts, and how a tooltip's
 * direction shapes its bubble. The cases sit in tables that pair an input with the expected
 * fields, and the input is printed on failure so that a broken row can be found. Most parsers are
 * called directly; a page with real components comes in only where the result shows on the
 * component, as with the error box and the tooltip's text rectangle. Those tests and the alert
 * test load the English texts first, because some expected words come from there.
 */
#include "ExtendedKindSamples.h"

#include "model/components/kinds/lists/UVellComExtsMenus.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(ExtendedKindParsers, MenuRows)
{
    using M = TMenuRow::TMark;
    // The expected values stand in the order separator, disabled, mark, submenu, caption,
    // shortcut. Enclosing dashes are taken off before the mark is read: "-x Toggle-" is disabled,
    // checked and captioned "Toggle". "- -" is a disabled row with an empty caption, not a
    // separator. Blanks are kept in "Save As " and " Ctrl+F", and a comma with nothing behind it
    // becomes the shortcut itself.
    const struct {
        const char* row;
        TMenuRow expected;
    } cases[] = {
        {"---", {true}},
        {"=", {true}},
        {"==", {true}},
        {"", {true}},
        {"   ", {true}},
        {"-Disabled Item-", {false, true, M::None, false, "Disabled Item", ""}},
        {"- -", {false, true, M::None, false, "", ""}},
        {"-=-", {false, true, M::None, false, "=", ""}},
        {"-x Toggle-", {false, true, M::Check, false, "Toggle", ""}},
        {"X Caps", {false, false, M::Check, false, "Caps", ""}},
        {"o Item1", {false, false, M::Radio, false, "Item1", ""}},
        {"Save As >", {false, false, M::None, true, "Save As ", ""}},
        {">", {false, false, M::None, true, ">", ""}},
        {"New,Ctrl+N", {false, false, M::None, false, "New", "Ctrl+N"}},
        {"Open,", {false, false, M::None, false, "Open", ","}},
        {"Find, Ctrl+F", {false, false, M::None, false, "Find", " Ctrl+F"}},
        {"Close", {false, false, M::None, false, "Close", ""}},
    };
    for (const auto& c : cases) {
        const TMenuRow row = ParseMenuRow(QString::fromUtf8(c.row));
        EXPECT_EQ(c.expected.Separator, row.Separator) << c.row;
        EXPECT_EQ(c.expected.Disabled, row.Disabled) << c.row;
        EXPECT_EQ(c.expected.Mark, row.Mark) << c.row;
        EXPECT_EQ(c.expected.SubMenu, row.SubMenu) << c.row;
        EXPECT_EQ(c.expected.Caption, row.Caption) << c.row;
        EXPECT_EQ(c.expected.Shortcut, row.Shortcut) << c.row;
    }
}

TEST(ExtendedKindParsers, SiteMapTexts)
{
    const auto rows = [](const char* text) { return QString::fromUtf8(text).split('\n'); };
    const struct {
        const char* text;
        bool valid;
        int maxLevel;
        // The row index of each row's parent, -1 for the root. In the second case A1 and A2 (rows
        // 2 and 3) name row 1, while B and C go back to row 0.
        QList<int> parents;
    } cases[] = {
        {"Home", true, 0, {-1}},
        {"Home\n- A\n-- A1\n--A2\n- B\n- C", true, 2, {-1, 0, 1, 1, 0, 0}},
        {"Home\n-\n- B", true, 1, {-1, 0, 0}},
        {"Home\nOther", false},        // two roots
        {"- A\nHome", false},          // the first row under nothing
        {"Home\n-- Deep", false},      // a level missing
        {"Home\n-- Deep\n- A", false}, // a row skipped past its parent
    };
    for (const auto& c : cases) {
        const TSiteMapTree tree = ParseSiteMap(rows(c.text));
        EXPECT_EQ(c.valid, tree.Valid) << c.text;
        // An invalid tree is judged by its flag alone, which is why those cases give no level or
        // parents.
        if (!c.valid)
            continue;
        EXPECT_EQ(c.maxLevel, tree.MaxLevel) << c.text;
        QList<int> parents;
        for (const auto& node : tree.Nodes)
            parents << node.Parent;
        EXPECT_EQ(c.parents, parents) << c.text;
    }
    // The doubled backslash puts the two characters \r into the text. The parser turns them into a
    // line break within one box, while real line ends separate rows.
    const TSiteMapTree texts = ParseSiteMap({"Home", "- About us\\rCompany", "-"});
    EXPECT_EQ(" About us\nCompany", texts.Nodes[1].Text) << "the blank after the dashes stays";
    EXPECT_EQ(" ", texts.Nodes[2].Text) << "dashes alone give a blank box";

    // Each row goes one level below the row before, so only depth can spoil the tree. The last row
    // is one level past the limit; without it the deepest row sits exactly on the limit and is
    // accepted.
    QStringList deep{"Root"};
    for (int level = 1; level <= SiteMapMaxLevel + 1; ++level)
        deep << QString(level, QLatin1Char('-')) + QString::number(level);
    EXPECT_FALSE(ParseSiteMap(deep).Valid) << "deeper than the limit";
    deep.removeLast();
    EXPECT_TRUE(ParseSiteMap(deep).Valid);
    // The root and SiteMapMaxRows children make one row too many, all at level 1, so the length
    // alone is refused.
    QStringList wide{"Root"};
    for (int row = 1; row <= SiteMapMaxRows; ++row)
        wide << QStringLiteral("-") + QString::number(row);
    EXPECT_FALSE(ParseSiteMap(wide).Valid) << "longer than the limit";
}

TEST(ExtendedKindParsers, InvalidSiteMapShowsOneErrorBoxWithOneLink)
{
    TKindPage page;
    UseEnglishExtendedKindTexts();
    auto* map = page.New<TVellSiteMap>("SiteMap");
    // Two rows without dashes are two roots, which makes the tree invalid and brings up the error
    // box.
    map->SetText("Home\r\nOther");
    map->MeasureText();
    Draw(*map, 1);
    EXPECT_TRUE(map->ShowsErrorBox());
    EXPECT_EQ(1, TTitledInteractions::LinksOf(*map).Items.size());
    EXPECT_EQ("Link", TTitledInteractions::LinksOf(*map).Titles.value(0));
    EXPECT_EQ(1, map->ItemRects().size());
    EXPECT_EQ("Home\r\nOther", map->Text()) << "the text stays as typed";
    map->SetText("Home\r\n- Fixed");
    map->MeasureText();
    // Measuring after the text change is enough to leave the error state and to give each of the
    // two boxes its link; no drawing is needed in between.
    EXPECT_FALSE(map->ShowsErrorBox());
    EXPECT_EQ(2, TTitledInteractions::LinksOf(*map).Items.size());
}

TEST(ExtendedKindParsers, AlertLines)
{
    UseEnglishExtendedKindTexts();
    // The expected values are title, message, left, right, then whether the buttons, the left one
    // and the right one show. A second line is a button line only if it holds a comma: "OK" is a
    // message, "OK," a button. From three lines on, the last one is the button line even without a
    // comma, and then the right button is hidden. Text behind a second comma joins the right
    // caption on a new line, so "A,B,C" gives "A" and "B\r\nC". The full-width comma splits too.
    const struct {
        const char* text;
        TAlertText expected;
    } cases[] = {
        {"Title", {"Title", "", "No", "Yes", false, false, false}},
        {"Title\r\nOK", {"Title", "OK", "No", "Yes", false, false, false}},
        {"Title\r\nOK,", {"Title", "", "OK", "", true, true, true}},
        {"Alert\r\nAre you sure? \r\nNo,Yes", {"Alert", "Are you sure?", "No", "Yes", true, true, true}},
        {"T\r\nLine 1\r\nLine 2\r\nA,B,C", {"T", "Line 1\r\nLine 2", "A", "B\r\nC", true, true, true}},
        {"T\r\nText\r\nOnly", {"T", "Text", "Only", "", true, true, false}},
        {"T\r\nText\r\nLeft\uFF0CRight", {"T", "Text", "Left", "Right", true, true, true}},
    };
    for (const auto& c : cases) {
        const TAlertText parts = ParseAlertText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.expected.Title, parts.Title) << c.text;
        EXPECT_EQ(c.expected.Message, parts.Message) << c.text;
        EXPECT_EQ(c.expected.Left, parts.Left) << c.text;
        EXPECT_EQ(c.expected.Right, parts.Right) << c.text;
        EXPECT_EQ(c.expected.ShowButtons, parts.ShowButtons) << c.text;
        EXPECT_EQ(c.expected.ShowLeft, parts.ShowLeft) << c.text;
        EXPECT_EQ(c.expected.ShowRight, parts.ShowRight) << c.text;
    }
}

TEST(ExtendedKindParsers, TooltipDirections)
{
    const QRectF r(0, 0, 100, 60);
    // The pointer takes 9 from the side it stands on. Only the three top directions push the text
    // down and only the left one pushes it right; with the others the top-left corner stays at 0,
    // 0.
    const struct {
        TTooltipDirection direction;
        QPointF apex;
        QPointF textShift; // where the text rectangle's top-left moves
    } cases[] = {
        {TTooltipDirection::AdLeftTop, {15, 0}, {0, 9}},    {TTooltipDirection::AdTop, {50, 0}, {0, 9}},
        {TTooltipDirection::AdRightTop, {85, 0}, {0, 9}},   {TTooltipDirection::AdRight, {100, 30}, {0, 0}},
        {TTooltipDirection::AdRightBottom, {85, 60}, {0, 0}}, {TTooltipDirection::AdBottom, {50, 60}, {0, 0}},
        {TTooltipDirection::AdLeftBottom, {15, 60}, {0, 0}}, {TTooltipDirection::AdLeft, {0, 30}, {9, 0}},
    };
    TKindPage page;
    UseEnglishExtendedKindTexts();
    auto* tip = page.New<TVellTooltip>("ToolTip");
    tip->SetSize(r.size());
    for (const auto& c : cases) {
        const int d = int(c.direction);
        const QPainterPath path = BuildBubblePath(c.direction, r);
        EXPECT_TRUE(path.boundingRect().contains(c.apex)) << d;
        // The apex is the only part of the bubble on its edge or corner: the
        // bubble holds a point just inside it and none just beyond it.
        const QPointF towardsCentre = c.apex + (r.center() - c.apex) / 40;
        // The step is a fortieth of the way to the centre. For AdTop the apex is (50, 0) and the
        // centre (50, 30), so (50, 0.75) must lie inside and (50, -0.75) outside.
        EXPECT_TRUE(path.contains(towardsCentre)) << d;
        EXPECT_FALSE(path.contains(c.apex - (r.center() - c.apex) / 40)) << d;
        tip->SetTooltipDirection(c.direction);
        EXPECT_EQ(c.textShift, tip->TextRect().topLeft()) << d;
    }
    EXPECT_FALSE(BuildBubblePath(TTooltipDirection::AdLeftTop, r).contains(QPointF(2, 4)))
        << "the pointer leans to the left edge, the corner stays round";
}
