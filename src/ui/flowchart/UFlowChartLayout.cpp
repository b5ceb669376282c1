/*
 * Calculates the chart's grid and places the items in it, keeping no state between calls.
 * LayoutSize gives the usable space, Grid turns its width into a chart width and a column gap, and
 * LayoutItems fills rows with the sizes that ItemMeasure yields. DefaultPageScale stands apart: it
 * tries scales through a callback until a page's width suits the row.
 */
#include "ui/flowchart/UFlowChartLayout.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace FlowChartLayout {

QSize LayoutSize(TFlowChartShowMode mode, const QSize& noScrollBarSize, const QSize& clientSize)
{
    if (mode == TFlowChartShowMode::smFixedRowPageSize)
        return clientSize;
    if (noScrollBarSize.width() < 500 && noScrollBarSize.height() < 500)
        return QSize(500, 500);
    return noScrollBarSize;
}

// One gap is taken off for the left edge, then each column costs its width plus a gap: 1400 with
// items 200 wide gives 1300 / 300, so 4 columns.
int ColumnCount(int w, const QSize& defaultItem)
{
    const int count = int(std::trunc(double(w - 100) / double(defaultItem.width() + 100)));
    return std::max(1, count);
}

int AutoHorizontalInterval(int w, const QSize& defaultItem)
{
    const int c = ColumnCount(w, defaultItem);
    // There is one gap more than there are columns: (1400 - 4 * 200) / 5 = 120.
    return int(std::trunc(double(w - c * defaultItem.width()) / double(c + 1)));
}

TGrid Grid(TFlowChartShowMode mode, int fixedRowPageCount, int layoutWidth, const QSize& defaultItem)
{
    TGrid grid;
    if (mode == TFlowChartShowMode::smFixedRowPageSize) {
        grid.HorizontalInterval = 100;
        // Six pages 200 wide give 300 * 6 + 101 = 1901, whatever the view's width.
        grid.Width = (100 + defaultItem.width()) * fixedRowPageCount + 100 + 1;
        return grid;
    }
    grid.Width = layoutWidth;
    // A view too narrow for one item with its gaps widens the chart instead: an item of 200 needs
    // at least 402, which leaves a gap of 101 on each side.
    if (defaultItem.width() + 200 >= grid.Width)
        grid.Width = defaultItem.width() + 202;
    grid.HorizontalInterval = AutoHorizontalInterval(grid.Width, defaultItem);
    return grid;
}

float DefaultPageScale(int layoutWidth, const std::function<int(float scale)>& testWidth)
{
    // The widths at which six and seven pages fill the row with gaps of 100: a layoutWidth of 3100
    // gives a range of 329 to 400.
    const int maxW = int(std::trunc(double(layoutWidth - 100) / 6)) - 100;
    const int minW = int(std::trunc(double(layoutWidth - 100) / 7)) - 100 + 1;
    // Single-precision steps, as the scale is kept: 0.2 counted down is a
    // little below 0.2, which decides some widths.
    float low = 0.1f;
    float s = 0;
    for (int i = 0; i < 10; ++i) {
        s += 0.1f;
        if (testWidth(s) >= minW) {
            low = s;
            break;
        }
    }
    float high = 0.1f;
    s = 1.1f;
    for (int i = 0; i < 10; ++i) {
        s -= 0.1f;
        if (testWidth(s) <= maxW) {
            high = s;
            break;
        }
    }
    // The two searches cross when no step lands in the range. For 329 to 400 and a page 2100 wide
    // at scale 1, 0.2 gives 420 and 0.1 gives 210, so the middle, 0.15, is used. The tolerance
    // keeps rounding drift between equal steps from counting as a crossing.
    if (high < low - 0.001f)
        return QString::number((double(low) + double(high)) / 2, 'f', 2).toFloat();
    return high;
}

QSize ItemMeasure(const QSize& layerSize, const QSize& pictureSize, int projectWidthScaled, bool showIndexTitle)
{
    QSize m = pictureSize;
    // A layer narrower than the project is widened, and what surrounds it is kept: project 300,
    // layer 200 and picture 240 give 340.
    if (projectWidthScaled > layerSize.width())
        m.setWidth(projectWidthScaled - layerSize.width() + pictureSize.width());
    m.setHeight(m.height() + TitleBand + (showIndexTitle ? IndexTitleBand : 0));
    return m;
}

namespace {

int SpanOf(int width, int h, const QSize& defaultItem)
{
    if (width <= defaultItem.width())
        return 1;
    // Counts the cells, gaps included, that a wide item covers: with cells of 200 and a gap of
    // 100, a width of 500 spans 2 and 501 spans 3.
    return int(std::ceil(double(h + width) / double(h + defaultItem.width())));
}

} // namespace

TLayout LayoutItems(const TGrid& grid, const QSize& defaultItem, const QList<QSize>& measures)
{
    TLayout layout;
    const int h = grid.HorizontalInterval;
    int x = h;
    int y = h;
    int rowHeight = 0;
    int row = 0;
    int column = 0;
    int rowStart = 0;
    // A row's height is known only once its last item is in, so the items get it afterwards. It
    // must run before the next row's first item is added, and once more after the loop.
    auto closeRow = [&](int end) {
        for (int i = rowStart; i < end; ++i)
            layout.Items[i].Bounds.setHeight(rowHeight);
        rowStart = end;
    };
    for (const QSize& m : measures) {
        // A row that already holds an item is closed when this one does not
        // fit; an empty row keeps even an item wider than the whole chart.
        if (column > 0 && x + m.width() > grid.Width - h) {
            closeRow(int(layout.Items.size()));
            x = h;
            y += rowHeight + grid.VerticalInterval;
            rowHeight = 0;
            ++row;
            column = 0;
        }
        rowHeight = std::max(rowHeight, m.height());
        TPlacedItem item;
        item.Bounds = QRect(QPoint(x, y), m);
        item.Row = row;
        item.Column = column;
        item.Span = SpanOf(m.width(), h, defaultItem);
        // A wide item advances by whole cells, so that the next one starts on a column again. With
        // cells of 200 and gaps of 100, widths 200, 500 and 200 start at 100, 400 and 1000.
        x += item.Span == 1 ? h + m.width() : item.Span * (defaultItem.width() + h);
        column += item.Span;
        layout.Items.append(item);
    }
    closeRow(int(layout.Items.size()));
    // QRect's right() is the last pixel inside, hence the one added to get a width.
    const int widest = layout.Items.isEmpty() ? 0 : std::max_element(layout.Items.cbegin(), layout.Items.cend(),
        [](const TPlacedItem& a, const TPlacedItem& b) { return a.Bounds.right() < b.Bounds.right(); })->Bounds.right() + 1;
    layout.ContentSize = QSize(std::max(grid.Width, widest + h), y + rowHeight + grid.VerticalInterval);
    layout.Columns = ColumnCount(layout.ContentSize.width(), defaultItem);
    layout.Rows = row + 1;
    return layout;
}

} // namespace FlowChartLayout
