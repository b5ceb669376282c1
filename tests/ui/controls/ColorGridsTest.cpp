// The swatch grids of the colour picker: the standard layout, the recent row
// that keeps the store's list short, and the favourite grids with their add
// button and removal.
#include "ui/controls/TColorBlock.h"
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/TColorSelector.h"
#include "ui/controls/TFavColorSelector.h"
#include "ui/controls/TRecentColorSelector.h"
#include "base/utils/UColorUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QTest>

namespace {

std::unique_ptr<TColorValue> GridValue(Fmx::TAlphaColor color)
{
    auto value = std::make_unique<TColorValue>();
    value->Color = color;
    return value;
}

TColorValueList Colors(int count, Fmx::TAlphaColor first = 0xFF000001)
{
    TColorValueList list;
    for (int i = 0; i < count; ++i)
        list.push_back(GridValue(first + Fmx::TAlphaColor(i)));
    return list;
}

std::vector<Fmx::TAlphaColor> ColorsOf(const TColorValueList& list)
{
    std::vector<Fmx::TAlphaColor> colors;
    for (const auto& value : list)
        colors.push_back(value->Color);
    return colors;
}

TColorBlock* Selected(const TColorSelectorBase& grid)
{
    for (TColorBlock* block : grid.Items())
        if (block->Selected())
            return block;
    return nullptr;
}

void Hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &enter);
}

TEST(ColorGrids, StandardGridLayoutAndSelection)
{
    TColorSelector grid;
    const auto& items = grid.Items();
    ASSERT_EQ(items.size(), 216u + 12u + 20u);
    struct Case {
        std::size_t index;
        QRect bounds;
        quint32 rgb; // written as red, green, blue
    } cases[] = {
        {0, {26, 0, 14, 14}, 0x000000},
        {1, {39, 0, 14, 14}, 0x003300},     // column: green
        {6, {26, 13, 14, 14}, 0x000033},    // row: blue
        {36, {104, 0, 14, 14}, 0x330000},   // next block: red
        {3 * 36 + 35, {26 + 65, 78 + 65, 14, 14}, 0x99FFFF},
        {216 + 6, {0, 78, 14, 14}, 0x0000FF},
        {216 + 8, {0, 104, 14, 14}, 0xFF0000},
        {228 + 1, {13, 166, 14, 14}, 0x0D0D0D},
        {228 + 19, {247, 166, 14, 14}, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(items[c.index]->geometry(), c.bounds);
        EXPECT_EQ(items[c.index]->BlockColor(), SwapRedBlue(c.rgb) & 0xFFFFFF);
        EXPECT_EQ(items[c.index]->Alpha(), -1);
    }
    // Black occurs three times; the cube's swatch is the one selected.
    items[216]->Select(true, false, false);
    grid.SetColor(0);
    EXPECT_EQ(Selected(grid), items[0]);
    EXPECT_FALSE(items[216]->Selected());
    // A colour no swatch holds leaves the highlight where it was.
    grid.SetColor(MakeRGB(1, 2, 3));
    EXPECT_EQ(Selected(grid), items[0]);
    EXPECT_EQ(grid.Color(), MakeRGB(1, 2, 3));
}

TEST(ColorGrids, ClickReportsTheSwatchAndHoverPreviewsIt)
{
    TColorSelector grid;
    std::vector<std::tuple<quint32, float, bool>> changed, hovered;
    grid.OnChanged = [&](QObject*, quint32 rgb, float alpha, bool byMouse) { changed.emplace_back(rgb, alpha, byMouse); };
    grid.OnHovered = [&](QObject*, quint32 rgb, float alpha, bool byMouse) { hovered.emplace_back(rgb, alpha, byMouse); };
    TColorBlock* red = grid.Items()[216 + 8];
    QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_tuple(quint32(0x0000FF), -1.0f, true));
    EXPECT_EQ(grid.Color(), 0x0000FFu);
    // A right click chooses nothing.
    QTest::mouseClick(grid.Items()[0], Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(changed.size(), 1u);
    // Standard swatches have no opacity: the picker keeps its own.
    Hover(grid.Items()[0]);
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(hovered[0], std::make_tuple(quint32(0), -1.0f, false));
}

TEST(ColorGrids, RecentRowKeepsTwentyMostRecentFirst)
{
    TRecentColorSelector recent;
    recent.AddRecentColor(0xFF112233); // no list: ignored
    TColorValueList list = Colors(20);
    recent.SetColors(&list);
    ASSERT_EQ(recent.Items().size(), 20u);
    EXPECT_EQ(recent.Items()[1]->geometry(), QRect(13, 2, 14, 14));

    // The same red, green and blue moves to the front, opaque and solid.
    recent.AddRecentColor(0x40000005);
    EXPECT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0]->Color, 0xFF000005u);
    EXPECT_EQ(list[1]->Color, 0xFF000001u);
    // A new colour drops the oldest.
    recent.AddRecentColor(0x80ABCDEF);
    EXPECT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0]->Color, 0xFFABCDEFu);
    EXPECT_EQ(list.back()->Color, 0xFF000013u);
    EXPECT_EQ(recent.Items()[0]->BlockColor(), SwapRedBlue(0xABCDEF) & 0xFFFFFF);
    EXPECT_EQ(recent.Items()[0]->Alpha(), 1.0f);

    // A longer list from the store's file is shown up to twenty and kept whole.
    TColorValueList longer = Colors(23);
    recent.SetColors(&longer);
    EXPECT_EQ(recent.Items().size(), 20u);
    recent.AddRecentColor(0xFF777777);
    EXPECT_EQ(longer.size(), 24u);
}

TEST(ColorGrids, FavouriteAddButtonFollowsTheSwatches)
{
    TFavColorSelector favorites;
    EXPECT_FALSE(favorites.AddButton()->isVisibleTo(&favorites));
    struct Case {
        int count;
        QPoint button;
        bool shown;
    } cases[] = {
        {0, {0, 0}, true},
        {5, {4 * 22 + 20 + 3, 3}, true},
        {12, {0, 2 + 20}, true},
        {13, {20 + 3, 2 + 19 + 1}, true},
        {24, {0, 2 + 19 + 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TColorValueList list = Colors(c.count);
        favorites.SetColors(&list);
        EXPECT_EQ(int(favorites.Items().size()), c.count);
        EXPECT_EQ(favorites.AddButton()->pos(), c.button);
        EXPECT_EQ(favorites.AddButton()->isVisibleTo(&favorites), c.shown);
        if (c.count == 13) {
            EXPECT_EQ(favorites.Items()[12]->geometry(), QRect(0, 21, 20, 20));
        }
        favorites.SetColors(nullptr);
    }
}

TEST(ColorGrids, FavouritesAddUpToTwentyFourAndRemove)
{
    TFavColorSelector favorites;
    TColorValueList list = Colors(23);
    favorites.SetColors(&list);
    favorites.AddColorValue(GridValue(0x80FF0000));
    favorites.AddColorValue(GridValue(0xFF00FF00)); // refused: 24 shown
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(list.back()->Color, 0x80FF0000u);

    // A favourite previews with its own opacity.
    float hoveredAlpha = 0;
    favorites.OnHovered = [&](QObject*, quint32, float alpha, bool) { hoveredAlpha = alpha; };
    Hover(favorites.Items()[23]);
    EXPECT_NEAR(hoveredAlpha, 128 / 255.0, 1e-6);

    TColorBlock* second = favorites.Items()[1];
    favorites.RemoveSwatch(second);
    EXPECT_EQ(list.size(), 23u);
    EXPECT_EQ(list[1]->Color, 0xFF000003u);
    favorites.RemoveSwatch(second); // no longer in the grid
    EXPECT_EQ(list.size(), 23u);
    // The menu removes the swatch it was opened on.
    favorites.ShowSwatchMenu(favorites.Items()[0], QPoint(0, 0));
    favorites.RemoveCurrentBlock();
    EXPECT_EQ(ColorsOf(list).front(), 0xFF000003u);
}

} // namespace
