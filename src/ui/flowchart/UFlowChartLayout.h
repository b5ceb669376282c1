#pragma once
// The grid of the flow chart as plain arithmetic: how wide the chart may be,
// how many columns fit, the gaps, the scale at which six to seven pages fit
// in a row, an item's size from its picture size, and where every item goes.
// Kept apart from the canvas so that the sizes can be checked without a
// window.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

namespace FlowChartLayout {

using TFlowChartShowMode = UPlotvaneOptionsTypes::TFlowChartShowMode;

// The gap between rows, whatever the mode.
constexpr int VerticalInterval = 200;
// Titles above a picture, without and with the outline number.
constexpr int TitleBand = 48;
constexpr int IndexTitleBand = 12;

// The space the grid may use: in auto-wrap the viewport without its
// scroll bar (a view smaller than 500 x 500 both ways counts as 500 x 500),
// in fixed mode the client size.
QSize LayoutSize(TFlowChartShowMode mode, const QSize& noScrollBarSize, const QSize& clientSize);
// Columns of default-width cells that fit in width w, at least one.
int ColumnCount(int w, const QSize& defaultItem);
// The free width shared by the gaps left of, between and right of the columns.
int AutoHorizontalInterval(int w, const QSize& defaultItem);

struct TGrid {
    int Width = 0;
    int HorizontalInterval = 0;
    int VerticalInterval = FlowChartLayout::VerticalInterval;
};
// The width the items are laid out in and the gap between columns.
TGrid Grid(TFlowChartShowMode mode, int fixedRowPageCount, int layoutWidth, const QSize& defaultItem);

// The scale at which six to seven default pages fit in a row of
// layoutWidth; testWidth gives a page's width at a scale.
float DefaultPageScale(int layoutWidth, const std::function<int(float scale)>& testWidth);

// An item's size from its picture area (shell included when shown): never
// narrower than a page of the project's size, plus the title band.
QSize ItemMeasure(const QSize& layerSize, const QSize& pictureSize, int projectWidthScaled, bool showIndexTitle);

struct TPlacedItem {
    QRect Bounds;
    int Row = 0;
    int Column = 0;
    int Span = 1;
};
struct TLayout {
    QList<TPlacedItem> Items;
    QSize ContentSize;
    int Columns = 0;
    int Rows = 0;
};
// Places items of the given sizes in rows from left to right. An item
// wider than the whole row takes a row of its own; every item of a row
// gets the row's height.
TLayout LayoutItems(const TGrid& grid, const QSize& defaultItem, const QList<QSize>& measures);

} // namespace FlowChartLayout
