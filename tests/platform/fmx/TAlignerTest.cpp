/*
 * Checks where the aligner puts items inside a parent. Each row of a table gives the items with
 * their old bounds and the bounds expected afterwards; a single parameterised test copies the row
 * into the aligner's own items, arranges them and compares. A new layout rule therefore needs a
 * new row and no new code.
 */
#include "platform/fmx/TAligner.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/QtPrinters.h"

using namespace Fmx;
using A = TAlignLayout;

namespace {

// The order of the fields is the order of the braces in the table. Those with a default stand at
// the end, so that a row can leave them out.
struct TItemCase {
    A Align;
    QRectF Bounds;
    QRectF Expected;
    // Left, top, right, bottom. With (1, 2, 3, 4) a top item in a parent 200 wide starts at (1, 2)
    // and is 200 - 1 - 3 = 196 wide.
    TBounds Margins = TBounds();
    // A zero leaves that direction without a minimum: with 300 x 0 a client item becomes 300 wide,
    // beyond its parent, and keeps the height of 100.
    QSizeF MinSize = QSizeF();
};

struct TLayoutCase {
    const char* Name;
    std::vector<TItemCase> Items;
    TBounds Padding = TBounds();
    // The size of the parent at the previous layout, which matters to the Scale rows. From 100 x
    // 50 to 200 x 100 everything doubles, so (10, 10, 20, 10) becomes (20, 20, 40, 20). When it is
    // empty there is no ratio and the item stays.
    QSizeF LastParentSize = QSizeF();
    QSizeF ParentSize = QSizeF(200, 100);
};

// Lets GoogleTest print the name of a failed row instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TLayoutCase& c)
{
    return os << c.Name;
}

class TAlignerLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(TAlignerLayout, PlacesEveryItem)
{
    const TLayoutCase& c = GetParam();
    std::vector<TAlignItem> items;
    for (const TItemCase& i : c.Items)
        items.push_back({i.Align, i.Margins, i.MinSize, i.Bounds});

    // Writes the new bounds into the items themselves. They keep their places in the vector
    // whatever order they are laid out in, so the index still leads to the expected value.
    TAligner::Arrange(c.ParentSize, c.Padding, items, c.LastParentSize);

    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].Bounds, c.Items[i].Expected) << "item " << i;
}

// Worked examples: Fit scales 50 x 20 by the smaller of 200 / 50 = 4 and 100 / 20 = 5, giving 200
// x 80, and centres it at y = 10. Of two bottom items the one at y = 90 is nearer to the edge and
// takes 85 to 100, the other 75 to 85. A top and a bottom item of 70 each overlap in a height of
// 100, and the client item then gets height 0 at y = 70, not a negative one.
const TLayoutCase Cases[] = {
    // One item of each kind in a 200 x 100 parent.
    {"Top", {{A::Top, {5, 5, 50, 20}, {0, 0, 200, 20}}}},
    {"TopWithMargins", {{A::Top, {5, 5, 50, 20}, {1, 2, 196, 20}, TBounds(1, 2, 3, 4)}}},
    {"Bottom", {{A::Bottom, {5, 5, 50, 20}, {0, 80, 200, 20}}}},
    {"Left", {{A::Left, {5, 5, 30, 20}, {0, 0, 30, 100}}}},
    {"Right", {{A::Right, {5, 5, 30, 20}, {170, 0, 30, 100}}}},
    {"ClientInsidePadding", {{A::Client, {5, 5, 30, 20}, {10, 10, 180, 80}}}, TBounds(10)},
    {"ContentsIgnoresPadding", {{A::Contents, {5, 5, 30, 20}, {2, 2, 196, 96}, TBounds(2)}}, TBounds(10)},
    {"CenterKeepsSize", {{A::Center, {5, 5, 50, 20}, {75, 40, 50, 20}}}},
    {"VertCenterStretchesWidth", {{A::VertCenter, {5, 5, 50, 20}, {0, 40, 200, 20}}}},
    {"HorzCenterStretchesHeight", {{A::HorzCenter, {5, 5, 50, 20}, {75, 0, 50, 100}}}},
    {"HorizontalKeepsTop", {{A::Horizontal, {5, 7, 50, 20}, {0, 7, 200, 20}}}},
    {"VerticalKeepsLeft", {{A::Vertical, {5, 7, 50, 20}, {5, 0, 50, 100}}}},
    {"FitKeepsAspect", {{A::Fit, {0, 0, 50, 20}, {0, 10, 200, 80}}}},
    {"FitCentresSquare", {{A::Fit, {0, 0, 20, 20}, {50, 0, 100, 100}}}},
    {"FitLeft", {{A::FitLeft, {0, 0, 20, 20}, {0, 0, 100, 100}}}},
    {"FitRight", {{A::FitRight, {0, 0, 20, 20}, {100, 0, 100, 100}}}},
    {"FitOfEmptyItemCentresIt", {{A::Fit, {3, 3, 0, 0}, {100, 50, 0, 0}}}},
    {"NoneIsLeftAlone", {{A::None, {5, 7, 50, 20}, {5, 7, 50, 20}}}},
    {"MinSizeWins", {{A::Client, {0, 0, 10, 10}, {0, 0, 300, 100}, TBounds(), QSizeF(300, 0)}}},
    {"NoNegativeSize", {{A::Client, {0, 0, 10, 10}, {60, 60, 80, 0}, TBounds(60)}}},

    // Several items: order of the kinds, order within a kind, what remains.
    {"MostTopBeforeTopThenClient",
     {{A::Top, {0, 0, 10, 10}, {0, 20, 200, 10}},
      {A::MostTop, {0, 50, 10, 20}, {0, 0, 200, 20}},
      {A::Client, {0, 0, 10, 10}, {0, 30, 200, 70}}}},
    {"TopsByPosition",
     {{A::Top, {0, 50, 10, 10}, {0, 15, 200, 10}},
      {A::Top, {0, 0, 10, 15}, {0, 0, 200, 15}}}},
    {"TopTiesByItemOrder",
     {{A::Top, {0, 0, 10, 10}, {0, 0, 200, 10}},
      {A::Top, {0, 0, 10, 15}, {0, 10, 200, 15}}}},
    {"BottomsNearestToTheEdgeFirst",
     {{A::Bottom, {0, 10, 10, 10}, {0, 75, 200, 10}},
      {A::Bottom, {0, 90, 10, 15}, {0, 85, 200, 15}}}},
    {"RightsNearestToTheEdgeFirst",
     {{A::Right, {0, 0, 10, 10}, {180, 0, 10, 100}},
      {A::Right, {150, 0, 10, 10}, {190, 0, 10, 100}}}},
    {"TopShortensLeft",
     {{A::Left, {0, 0, 30, 10}, {0, 20, 30, 80}},
      {A::Top, {0, 0, 10, 20}, {0, 0, 200, 20}}}},
    {"MostLeftShortensTop",
     {{A::MostLeft, {0, 0, 30, 10}, {0, 0, 30, 100}},
      {A::Top, {0, 0, 10, 20}, {30, 0, 170, 20}}}},
    {"EdgesWithMarginsAndPadding",
     {{A::Top, {0, 0, 10, 20}, {15, 15, 170, 20}, TBounds(5)},
      {A::Client, {0, 0, 10, 10}, {10, 40, 180, 50}}},
     TBounds(10)},
    {"CenterUsesWhatRemains",
     {{A::Top, {0, 0, 10, 20}, {0, 0, 200, 20}},
      {A::Center, {0, 0, 50, 20}, {75, 50, 50, 20}}}},
    {"ClientsShareTheRest",
     {{A::Client, {0, 0, 1, 1}, {0, 0, 200, 100}},
      {A::Client, {0, 0, 1, 1}, {0, 0, 200, 100}}}},
    {"ScaleFollowsParentChange", {{A::Scale, {10, 10, 20, 10}, {20, 20, 40, 20}}}, TBounds(), QSizeF(100, 50)},
    {"ScaleWithoutHistoryStays", {{A::Scale, {10, 10, 20, 10}, {10, 10, 20, 10}}}},
    {"EdgesOverflowingLeaveClientEmpty",
     {{A::Top, {0, 0, 10, 70}, {0, 0, 200, 70}},
      {A::Bottom, {0, 0, 10, 70}, {0, 30, 200, 70}},
      {A::Client, {0, 0, 10, 10}, {0, 70, 200, 0}}}},
};

// The row name becomes part of the test name, so it must be unique and made of letters and digits,
// without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, TAlignerLayout, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

} // namespace
