// Link areas read from page XML, and finding the line under a point.
#include "model/flowchart/UPageLinkLines.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

QList<TLinkArea> AreasOf(const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    // The list starts with an entry that no page contains. The comparisons in the tests succeed
    // only if GetPageLinkAreas empties the list before it fills it.
    QList<TLinkArea> areas{{{1, 1, 2, 2}, "stale"}};
    GetPageLinkAreas(areas, doc.document_element());
    return areas;
}

// One component at (x, y) of a 300 x 200 page with one link.
std::string PageWithLink(const char* x, const char* y, const char* coords, const char* linkAttrs = "linkType=\"ltPageLink\"")
{
    // The texts go into the XML unescaped, so arguments must already be valid attribute content.
    // The coords are relative to the control, and the resulting areas are in page pixels.
    return std::string("<page measureW=\"300\" measureH=\"200\"><controls><control x=\"") + x + "\" y=\"" + y +
           "\"><links><link targetPageID=\"P2\" " + linkAttrs + "><area coords=\"" + coords +
           "\"/></link></links></control></controls></page>";
}

} // namespace

TEST(PageLinkLinesTest, AreasAreKeptClippedOrDropped)
{
    // The page is 300 wide, and a right edge of 271 + 30 = 301 is still kept whole. 280 + 30 = 310
    // is cut to 300, and a top of -5 is cut to 0. In the huge case 1e300 is first limited to
    // 100000000; adding the offset -99999900 leaves a right edge of 100, and the left edge is cut
    // to 0. In the last case 2147483647 + 10 does not fit a 32-bit integer, and a wrapped sum
    // could land back on the page.
    const struct {
        const char* Name;
        std::string Xml;
        QList<TLinkArea> Expected;
    } cases[] = {
        {"inside", PageWithLink("10", "20", "(0,0,30,10)"), {{{10, 20, 40, 30}, "P2"}}},
        {"one pixel over on the right: whole", PageWithLink("271", "20", "(0,0,30,10)"), {{{271, 20, 301, 30}, "P2"}}},
        {"more than one pixel over: clipped", PageWithLink("280", "-5", "(0,0,30,10)"), {{{280, 0, 300, 5}, "P2"}}},
        {"wholly outside: dropped", PageWithLink("400", "20", "(0,0,30,10)"), {}},
        {"include-page link: none", PageWithLink("10", "20", "(0,0,30,10)", "linkType=\"ltIncludePage\""), {}},
        {"no link type: a page link", PageWithLink("10", "20", "(0,0,30,10)", ""), {{{10, 20, 40, 30}, "P2"}}},
        {"unknown link type: a page link", PageWithLink("10", "20", "(0,0,30,10)", "linkType=\"odd\""),
         {{{10, 20, 40, 30}, "P2"}}},
        {"empty coords: skipped", PageWithLink("10", "20", "(0,0,0,0)"), {}},
        {"unreadable coords: skipped", PageWithLink("10", "20", "(a,b)"), {}},
        {"no measureW: nothing fits an empty page",
         "<page measureH=\"200\"><controls><control x=\"10\" y=\"20\"><links><link targetPageID=\"P2\">"
         "<area coords=\"(0,0,30,10)\"/></link></links></control></controls></page>",
         {}},
        {"no target or no area: skipped",
         "<page measureW=\"300\" measureH=\"200\"><controls><control><links><link><area coords=\"(0,0,30,10)\"/></link>"
         "<link targetPageID=\"P3\"/></links></control></controls></page>",
         {}},
        {"huge numbers are clamped, then clipped", PageWithLink("-99999900", "0", "(0,0,1e300,10)"),
         {{{0, 0, 100, 10}, "P2"}}},
        {"offsets beyond the integer range do not wrap", PageWithLink("2147483647", "0", "(0,0,10,10)"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreasOf(c.Xml.c_str()), c.Expected) << c.Name;
}

TEST(PageLinkLinesTest, GroupsOffsetTheirChildrenInOrder)
{
    // Offsets add up through each enclosing group. B starts at (100 + 10, 50 + 20) = (110, 70); C
    // lies two groups deep and starts at (100 + 1 + 2, 50 + 1 + 2) = (103, 53). The areas come out
    // in document order, with a group's children at the group's place.
    const char* xml = R"x(<page measureW="400" measureH="300"><controls>
        <control x="5" y="5"><links><link targetPageID="A"><area coords="(0,0,10,10)"/></link></links></control>
        <control x="100" y="50"><groupChildrenDescriptors>
            <control x="10" y="20"><links><link targetPageID="B"><area coords="(0,0,30,10)"/></link></links></control>
            <control x="1" y="1"><groupChildrenDescriptors>
                <control x="2" y="2"><links><link targetPageID="C"><area coords="(0,0,4,4)"/></link></links></control>
            </groupChildrenDescriptors></control>
        </groupChildrenDescriptors></control>
    </controls></page>)x";
    const QList<TLinkArea> expected{{{5, 5, 15, 15}, "A"}, {{110, 70, 140, 80}, "B"}, {{103, 53, 107, 57}, "C"}};
    EXPECT_EQ(AreasOf(xml), expected);
}

TEST(PageLinkLinesTest, DeepGroupNestingIsBoundedNotFatal)
{
    std::string xml = "<page measureW=\"400\" measureH=\"300\"><controls>";
    // The nesting must be deeper than the walk is willing to follow, because the test expects the
    // innermost link to be left out.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        xml += "<control><groupChildrenDescriptors>";
    xml += "<control><links><link targetPageID=\"Deep\"><area coords=\"(0,0,4,4)\"/></link></links></control>";
    for (int i = 0; i < depth; ++i)
        xml += "</groupChildrenDescriptors></control>";
    // This control follows the deep group at the top level. Finding its link shows that giving up
    // on the nest does not end the walk over the remaining controls.
    xml += "<control><links><link targetPageID=\"Top\"><area coords=\"(0,0,4,4)\"/></link></links></control></controls></page>";
    const QList<TLinkArea> areas = AreasOf(xml.c_str());
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas[0].PageID, "Top");
}

TEST(PageLinkLinesTest, LineUnderAPointIsTheOneAddedLast)
{
    // The area is built from the points, so BuildLinkArea comes after them. A line at x covers x -
    // 2 up to x + 1: the one at 10 covers 8 to 11, the one at 11 covers 9 to 12 and the one at 12
    // covers 10 to 13. That is why x = 10 lies on all three and x = 9 only on the first two.
    const auto line = [](int x) {
        auto path = std::make_unique<TLinkLinePath>();
        path->MoveTo({x, 0});
        path->LineTo({x, 100});
        path->BuildLinkArea();
        return path;
    };
    TDocumentLinkLines lines;
    // These addresses belong to no real page and serve only as distinct keys. Code that read
    // anything through the page pointer would break this test.
    const auto* first = reinterpret_cast<const TVellPage*>(0x10);
    const auto* second = reinterpret_cast<const TVellPage*>(0x20);
    lines.AddLinePath(first, line(10));
    lines.AddLinePath(first, line(11));
    lines.AddLinePath(second, line(12));
    lines.AddLinePath(nullptr, line(13));
    lines.AddLinePath(first, nullptr);
    // Count gives the pages with lines, not the lines: two lines share the first page, and the
    // calls with a null page or a null path leave no trace.
    EXPECT_EQ(lines.Count(), 2);
    // This has to be an ASSERT, since the checks below dereference what the lookups return.
    ASSERT_EQ(lines.GetLineListByPage(first)->Count(), 2);
    // (10, 50) lies on all three; the second page's line was added last.
    EXPECT_EQ(lines.FinLinkLinePath({10, 50})->FirstPoint(), QPoint(12, 0));
    // Within the first page the later of its two lines wins.
    EXPECT_EQ(lines.GetLineListByPage(first)->FinLinkLinePath({9, 50})->FirstPoint(), QPoint(11, 0));
    EXPECT_EQ(lines.FinLinkLinePath({200, 50}), nullptr);
}
