/*
 * Finds the cell or gap edge under a point, turns a finished drag into a property name and value,
 * and places the detach button. HitAt runs the same one-dimensional walk for columns and for rows
 * and then turns the row result onto the y axis. The DownPos it reports is what EditFor later
 * needs to tell a cell resize from a gap change. Nothing here changes the repeater.
 */
#include "model/components/kinds/containers/UVellRepeaterGaps.h"

#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Both bounds are exclusive, so a tolerance of 0 hits nothing.
bool NearEdge(float pos, float edge, float tolerance)
{
    return edge - tolerance < pos && pos < edge + tolerance;
}

// Walks the edges of one axis; cell and gap are the sizes along it.
// Fills hit and returns true when pos is near one of them.
bool HitAxis(float pos, float length, float border, float cell, float gap, float tolerance, TGapHit& hit)
{
    float x = border + cell;
    // With border 0, cell 100, gap 10 and length 320 the edges tested are 100, 110, 210 and 220;
    // the walk stops at 320, the end of the last cell.
    while (length - border > x) {
        // At gap 0 both edges coincide and only the gap edge is offered, so a closed gap can be
        // dragged open again. Otherwise the cell edge is tested first and wins where the two
        // tolerances overlap.
        if (gap > 0 && NearEdge(pos, x, tolerance)) {
            hit.Rect = QRectF(x, 0, gap, 0);
            hit.MinPos = x - cell + TRepeaterGrid::MinCell;
            hit.DownPos = TGaperDownMode::dpLeft;
            hit.ReferencePoint = -cell;
            return true;
        }
        x += gap;
        if (NearEdge(pos, x, tolerance)) {
            hit.Rect = QRectF(x - gap, 0, gap, 0);
            // Here x is already past the gap, so x - gap - cell is the start of the cell, the same
            // base as for the cell edge above.
            hit.MinPos = x - gap - cell + TRepeaterGrid::MinCell;
            hit.DownPos = TGaperDownMode::dpRight;
            hit.ReferencePoint = -cell;
            return true;
        }
        x += cell;
    }
    return false;
}

} // namespace

TGapHit TRepeaterGaps::HitAt(const TVellRepeater& repeater, const QPointF& pos, float tolerance,
                             const QSizeF& frameSize)
{
    const float t = repeater.BorderWidth();
    TGapHit result;
    TGapHit hit;
    if (repeater.RepeatLayout() != TRepeatLayout::rlVert
        && HitAxis(float(pos.x()), float(repeater.Width()), t, repeater.ItemWidth(), repeater.HoriGap(), tolerance,
                   hit)) {
        result = hit;
        result.Mode = TGaperMode::gmHori;
        result.Rect.setHeight(frameSize.height());
    }
    if (repeater.RepeatLayout() != TRepeatLayout::rlHori
        && HitAxis(float(pos.y()), float(repeater.Height()), t, repeater.ItemHeight(), repeater.VertGap(), tolerance,
                   hit)) {
        // The axis walk fills x; rows run along y.
        result = hit;
        result.Mode = TGaperMode::gmVert;
        result.Rect = QRectF(0, hit.Rect.x(), frameSize.width(), hit.Rect.width());
        if (result.DownPos == TGaperDownMode::dpLeft)
            result.DownPos = TGaperDownMode::dpTop;
        else if (result.DownPos == TGaperDownMode::dpRight)
            result.DownPos = TGaperDownMode::dpBottom;
    }
    return result;
}

TGapEdit TRepeaterGaps::EditFor(const TVellRepeater& repeater, bool rowGap, TGaperDownMode downPos, float moved)
{
    if (!rowGap && downPos == TGaperDownMode::dpLeft)
        return {QStringLiteral("CellWidth"), std::max(repeater.ItemWidth() + moved, TRepeaterGrid::MinCell)};
    if (rowGap && downPos == TGaperDownMode::dpTop)
        return {QStringLiteral("CellHeight"), std::max(repeater.ItemHeight() + moved, TRepeaterGrid::MinCell)};
    // Rounding comes before the bounds: -3.4 becomes -3 and then 0.
    const float gap = TRepeaterGrid::ClampGap(std::round(moved));
    return {rowGap ? QStringLiteral("RowGap") : QStringLiteral("ColumnGap"), gap};
}

QPointF TRepeaterGaps::DetachButtonPos(const QRectF& cell, float buttonWidth, float repeaterWidth,
                                       float parentWidth)
{
    float x = float(cell.right()) - buttonWidth;
    float y = float(cell.top());
    if (repeaterWidth < x + buttonWidth)
        x = repeaterWidth - buttonWidth;
    x -= 2;
    y += 2;
    // A cell from 0 to 10 with a button of 20 gives -10, then -12 after the margin, and 8 after
    // this step, so the button starts near the cell's right edge. The parent's width is checked
    // last and therefore overrides the rest.
    if (cell.width() < buttonWidth)
        x += buttonWidth;
    if (parentWidth < x + buttonWidth)
        x = parentWidth - buttonWidth;
    return {x, y};
}
