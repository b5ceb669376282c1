/*
 * Keeps the page pictures of each grid row sorted from left to right and tests the segments of a
 * path against them. Build copies the rectangles, so it must run again after the cells change.
 * Crosses hands each pair of neighbouring points to SegmentCrosses, which passes over rows by
 * their common top and bottom and finds the candidates in the others by binary search.
 */
#include "model/flowchart/UPagePictureIndex.h"

#include "model/flowchart/UMapArray.h"

#include <algorithm>
#include <climits>

namespace {

bool Inside(const TPixRect& r, int x, int y0, int y1)
{
    // The shared stretch must have a length: a line from 0 to 100 against a picture from 100 to
    // 200 gives 100 < 100, so ending on the edge is no crossing.
    return r.Left < x && x < r.Right && std::max(y0, r.Top) < std::min(y1, r.Bottom);
}

} // namespace

void TPagePictureIndex::Build(const TPageCoordinateArray& coords)
{
    // The extreme start values let the first picture set both limits. Rows without pictures stay
    // in the list, so that an index into FRows is the grid row.
    FRows.assign(size_t(coords.Row()), TRow{INT_MAX, INT_MIN, {}});
    for (int r = 0; r < coords.Row(); ++r) {
        TRow& row = FRows[size_t(r)];
        for (int c = 0; c < coords.Column(); ++c) {
            const TCoordItem& cell = coords.GetItem2(r, c);
            if (cell.BoundRect.IsEmpty() || cell.ActualRect.IsEmpty())
                continue;
            row.Pictures.push_back({cell.ActualRect, c});
            row.Top = std::min(row.Top, cell.ActualRect.Top);
            row.Bottom = std::max(row.Bottom, cell.ActualRect.Bottom);
        }
        std::sort(row.Pictures.begin(), row.Pictures.end(),
                  [](const TPicture& a, const TPicture& b) { return a.Rect.Left < b.Rect.Left; });
    }
}

bool TPagePictureIndex::Crosses(const TLinkLinePath& path, int skipRow, int skipColumn) const
{
    for (int i = 1; i < path.Count(); ++i)
        if (SegmentCrosses(path.GetItem(i - 1).Point, path.GetItem(i).Point, skipRow, skipColumn))
            return true;
    return false;
}

bool TPagePictureIndex::SegmentCrosses(QPoint a, QPoint b, int skipRow, int skipColumn) const
{
    const bool vertical = a.x() == b.x();
    if (!vertical && a.y() != b.y())
        return true; // a slanted line runs over whatever lies under it
    const int lowX = std::min(a.x(), b.x());
    const int highX = std::max(a.x(), b.x());
    const int lowY = std::min(a.y(), b.y());
    const int highY = std::max(a.y(), b.y());
    for (size_t r = 0; r < FRows.size(); ++r) {
        const TRow& row = FRows[r];
        if (row.Pictures.empty() || highY <= row.Top || lowY >= row.Bottom)
            continue;
        // The last picture starting left of the segment's right end, and
        // those before it while they reach past its left end.
        auto it = std::upper_bound(row.Pictures.begin(), row.Pictures.end(), highX,
                                   [](int x, const TPicture& p) { return x <= p.Rect.Left; });
        while (it != row.Pictures.begin()) {
            --it;
            // Pictures further left end even earlier, so the search can stop; this relies on the
            // pictures of a row not overlapping.
            if (it->Rect.Right <= lowX)
                break;
            // Only this one picture is exempt; its neighbours to the left must still be tested.
            if (int(r) == skipRow && it->Column == skipColumn)
                continue;
            // For a horizontal segment the rectangle's axes are swapped, so that the same test
            // holds y against Top and Bottom and the x range against Left and Right.
            const bool crosses = vertical ? Inside(it->Rect, a.x(), lowY, highY)
                                          : Inside({it->Rect.Top, it->Rect.Left, it->Rect.Bottom, it->Rect.Right}, a.y(),
                                                   lowX, highX);
            if (crosses)
                return true;
        }
    }
    return false;
}
