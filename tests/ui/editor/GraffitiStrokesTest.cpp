// The free-drawing editor's strokes: where a segment leaving the drawing
// area crosses its border, and how a stroke that leaves the area and comes
// back is cut into two strokes that end and start on the border.
#include "ui/editor/UGraffitiStrokes.h"

#include <gtest/gtest.h>

namespace {

const QRectF Area(0, 0, 100, 80);

QString Text(const TGraffitiStrokes& strokes)
{
    return TVellGraffiti::PointsText(strokes.Points());
}

} // namespace

TEST(GraffitiStrokes, BorderCrossingOfASegmentLeavingTheArea)
{
    const struct {
        const char* what;
        QPointF inside, outside;
        std::optional<QPointF> crossing;
    } cases[] = {
        {"right, level", {50, 40}, {150, 40}, QPointF(100, 40)},
        {"left, level", {50, 40}, {-10, 40}, QPointF(0, 40)},
        {"top, upright", {50, 40}, {50, -20}, QPointF(50, 0)},
        {"bottom, upright", {50, 40}, {50, 100}, QPointF(50, 80)},
        {"right edge, slanted", {50, 40}, {150, 90}, QPointF(100, 65)},
        {"top edge, slanted", {50, 40}, {60, -60}, QPointF(54, 0)},
        {"beyond the right edge's line it meets the top", {60, 20}, {110, -20}, QPointF(85, 0)},
        {"the corner", {90, 10}, {120, -20}, QPointF(100, 0)},
        {"starting on the border", {100, 40}, {150, 60}, QPointF(100, 40)},
        {"ending on the border", {50, 40}, {50, 80}, QPointF(50, 80)},
        {"not leaving, level", {50, 40}, {60, 40}, std::nullopt},
        {"not leaving, upright", {50, 40}, {50, 50}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto crossing = TGraffitiStrokes::BorderCrossing(c.inside, c.outside, Area);
        ASSERT_EQ(c.crossing.has_value(), crossing.has_value()) << c.what;
        if (crossing) {
            EXPECT_NEAR(c.crossing->x(), crossing->x(), 1e-9) << c.what;
            EXPECT_NEAR(c.crossing->y(), crossing->y(), 1e-9) << c.what;
        }
    }
}

TEST(GraffitiStrokes, AStrokeOutThroughOneEdgeAndBackThroughAnotherBecomesTwo)
{
    TGraffitiStrokes strokes(Area);
    strokes.MoveTo({10, 10});
    EXPECT_TRUE(strokes.Points().isEmpty()) << "moves without a press draw nothing";

    strokes.Press({50, 40});
    strokes.MoveTo({90, 40});
    strokes.MoveTo({120, 40});
    strokes.MoveTo({110, -20});
    strokes.MoveTo({60, 20});
    strokes.Release();
    strokes.MoveTo({30, 30});
    EXPECT_EQ(QStringLiteral("(50,40,1)|(90,40,2)|(100,40,2)|(85,0,1)|(60,20,2)"), Text(strokes));

    // A second press is a stroke of its own; Clear drops everything.
    strokes.Press({5, 5});
    strokes.Release();
    EXPECT_EQ(6, strokes.Points().size());
    EXPECT_EQ(1, strokes.Points().last().Type);
    strokes.Erase();
    EXPECT_TRUE(strokes.Points().isEmpty());
    EXPECT_FALSE(strokes.IsDrawing());
}
