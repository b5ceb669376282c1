// Hit areas of a routed line and the overlap answers of the segment cache.
#include "model/flowchart/ULinkLineCache.h"
#include "model/flowchart/ULinkLinePath.h"

#include <gtest/gtest.h>

TEST(LinkLinePathTest, HitAreaOfAVerticalLine)
{
    TLinkLinePath path;
    // An empty path answers with a default point instead of failing, unlike GetItem, which throws
    // for a bad index.
    EXPECT_EQ(path.FirstPoint(), QPoint());
    path.SetStartRect({0, 0, 20, 20});
    path.MoveTo({10, 10});
    path.LineTo({10, 50});
    path.BuildLinkArea();
    ASSERT_EQ(path.LinkArea().size(), 2);
    // The start rectangle comes first, grown by one pixel on each side: (0, 0, 20, 20) becomes
    // (-1, -1, 21, 21).
    EXPECT_EQ(path.LinkArea()[0], (TPixRect{-1, -1, 21, 21}));
    // The segment's area reaches two pixels to each side of x = 10 and one pixel past each end: 10
    // - 1 = 9 and 50 + 1 = 51.
    EXPECT_EQ(path.LinkArea()[1], (TPixRect{8, 9, 12, 51}));
    // Left and top edges belong to an area, right and bottom edges do not. So x = 8 hits while x =
    // 12 misses, and y = 51 misses although the area ends there. The last probe lies on the start
    // area alone.
    const struct {
        QPoint Point;
        bool Hit;
    } probes[] = {{{11, 30}, true}, {{12, 30}, false}, {{8, 50}, true}, {{10, 51}, false}, {{-1, -1}, true}};
    for (const auto& probe : probes)
        EXPECT_EQ(path.ContainPoint(probe.Point), probe.Hit) << probe.Point.x() << "," << probe.Point.y();
    EXPECT_THROW(path.GetItem(2), std::out_of_range);
    // A path with fewer than two points hits only on its link area.
    TLinkLinePath single;
    single.SetStartRect({0, 0, 4, 4});
    single.MoveTo({2, 2});
    single.BuildLinkArea();
    EXPECT_EQ(single.LinkArea().size(), 1);
}

TEST(LinkLinePathTest, OverlapCases)
{
    // Vertical segments need a shared pixel: 0 to 10 meets 10 to 20, but 0 to 9 does not.
    // Horizontal ones are compared only with the recorded right end, so 0 to 50 counts against 100
    // to 200, while 201 to 300 does not.
    const struct {
        const char* Name;
        QPoint RecordedA, RecordedB, A, B;
        bool Overlaps;
    } cases[] = {
        {"vertical sharing an end", {5, 0}, {5, 10}, {5, 10}, {5, 20}, true},
        {"vertical one pixel apart", {5, 0}, {5, 9}, {5, 10}, {5, 20}, false},
        {"vertical inside", {5, 0}, {5, 100}, {5, 10}, {5, 20}, true},
        {"vertical containing", {5, 10}, {5, 20}, {5, 0}, {5, 100}, true},
        {"vertical on another x", {5, 0}, {5, 10}, {6, 0}, {6, 10}, false},
        {"vertical given end first", {5, 10}, {5, 0}, {5, 20}, {5, 10}, true},
        {"horizontal recorded right of it still counts", {100, 7}, {200, 7}, {0, 7}, {50, 7}, true},
        {"horizontal beyond the recorded end", {100, 7}, {200, 7}, {201, 7}, {300, 7}, false},
        {"horizontal given end first", {200, 7}, {100, 7}, {300, 7}, {201, 7}, false},
        {"horizontal on another row", {100, 7}, {200, 7}, {0, 8}, {150, 8}, false},
        {"diagonal never recorded", {0, 0}, {10, 10}, {0, 0}, {10, 10}, false},
    };
    for (const auto& c : cases) {
        // A new cache for each case keeps the segments recorded by earlier cases from answering
        // for this one.
        TLinkLineCaches caches;
        caches.AddLine(c.RecordedA, c.RecordedB);
        EXPECT_EQ(caches.HasLine(c.A, c.B), c.Overlaps) << c.Name;
        // Swapping the ends of the queried segment must not change the answer.
        EXPECT_EQ(caches.HasLine(c.B, c.A), c.Overlaps) << c.Name << " (reversed)";
    }
}

TEST(LinkLinePathTest, CacheRecordsEveryLineSegmentOnce)
{
    TLinkLinePath path;
    path.MoveTo({0, 0});
    path.LineTo({0, 50});
    path.LineTo({40, 50});
    path.LineTo({40, 90});
    TLinkLineCaches caches;
    caches.AddLinkLine(&path);
    caches.AddLinkLine(&path); // lies on itself: nothing new
    caches.AddLinkLine(nullptr);
    // The verticals are at x = 0 and x = 40, the horizontal at y = 50. The second pass and the
    // null path add nothing to either count.
    EXPECT_EQ(caches.VerticalCount(), 2);
    EXPECT_EQ(caches.HorizontalCount(), 1);
    caches.Clear();
    EXPECT_FALSE(caches.HasLine({0, 0}, {0, 50}));
}
