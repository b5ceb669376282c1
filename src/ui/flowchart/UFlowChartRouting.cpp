/*
 * Turns a copied chart layout into link areas in chart coordinates and one routed line per link
 * whose target page is shown. RouteChart moves the areas first, then fills the router's grid from
 * the items, refreshes its map data and asks it for each line. The order matters, because the
 * router takes the areas already moved and the cells already filled.
 */
#include "ui/flowchart/UFlowChartRouting.h"

#include <QHash>

#include <cmath>
#include <exception>

namespace {

// Cuts toward zero instead of rounding: 15 at scale 0.5 gives 7.
int Scaled(int value, float scale)
{
    return int(std::trunc(double(value) * double(scale)));
}

// Cell tops: the first row starts one horizontal interval down, each next
// one below the row before it and the gap.
void FillCells(TFlowChartMaps& maps, const TRouteInput& input)
{
    TPageCoordinateArray& coords = maps.Coords();
    coords.SetSize(input.Rows, input.Columns);
    for (const TRouteItem& item : input.Items) {
        // An item whose cell lies outside the grid is skipped, not treated as an error.
        if (!coords.IsValid(item.Row, item.Column))
            continue;
        TCoordItem& cell = coords.GetItem2(item.Row, item.Column);
        cell.BoundRect = item.BoundRect;
        cell.ActualRect = item.DisplayRect;
    }
    const int h = input.HorizontalInterval;
    const int d = input.DefaultItemSize.width();
    int top = h;
    for (int r = 0; r < input.Rows; ++r) {
        // The cell in column 0 gives the height for the whole row.
        const TPixRect& first = coords.GetItem2(r, 0).BoundRect;
        const int height = first.Bottom - first.Top;
        for (int c = 0; c < input.Columns; ++c) {
            // With an interval of 20 and a page width of 100, column 2 starts at 20 + 2 * 120 =
            // 260.
            const int left = h + c * (d + h);
            coords.GetItem2(r, c).DefaultRect = {left, top, left + d, top + height};
        }
        top += height + input.VerticalInterval;
    }
}

} // namespace

TLinkArea ChartLinkArea(const TLinkArea& area, float scale, QPoint offset)
{
    TLinkArea moved = area;
    // Scaling comes before the offset, which is already in chart pixels: a left edge of 10 at
    // scale 0.5 with offset 30 lands on 35.
    moved.Rect = {Scaled(area.Rect.Left, scale) + offset.x(), Scaled(area.Rect.Top, scale) + offset.y(),
                  Scaled(area.Rect.Right, scale) + offset.x(), Scaled(area.Rect.Bottom, scale) + offset.y()};
    return moved;
}

TRouteOutput RouteChart(const TRouteInput& input)
{
    TRouteOutput output;
    // The areas are built outside the try block, so the items get them even when the router
    // refuses the grid. One list is appended per item, empty or not, which keeps Areas in step
    // with Items by index.
    for (const TRouteItem& item : input.Items) {
        QList<TLinkArea> areas;
        for (const TLinkArea& area : item.OriginalAreas)
            areas.append(ChartLinkArea(area, input.PageScale, item.Offset));
        output.Areas.append(areas);
    }
    try {
        TFlowChartMaps maps;
        maps.DefaultPageSize = input.DefaultItemSize;
        maps.HorizontalInterval = input.HorizontalInterval;
        maps.VerticalInterval = input.VerticalInterval;
        maps.Width = input.ContentSize.width();
        maps.Height = input.ContentSize.height();
        FillCells(maps, input);
        maps.RefreshMapData();
        // The first shown page with an id is the target; links to pages not
        // shown get no line.
        QHash<QString, const TRouteItem*> byID;
        for (const TRouteItem& item : input.Items)
            if (!byID.contains(item.PageID))
                byID.insert(item.PageID, &item);
        for (int i = 0; i < input.Items.size(); ++i) {
            const TRouteItem& source = input.Items[i];
            for (const TLinkArea& area : output.Areas[i]) {
                const TRouteItem* target = byID.value(area.PageID);
                if (!target)
                    continue;
                output.Lines->AddLinePath(source.Page, maps.GetLinkLinePath(area.Rect, source.Row, source.Column,
                                                                            target->Row, target->Column));
            }
        }
        output.Trunks = maps.TrunkArray();
    } catch (const std::exception& e) {
        // Lines added before the exception are dropped, so the chart gets either the full set or
        // none.
        output.Lines->Clear();
        output.Error = QString::fromUtf8(e.what());
    }
    return output;
}
