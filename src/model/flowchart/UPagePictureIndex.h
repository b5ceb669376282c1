#pragma once
// The page pictures of a flow chart by row, for telling whether a routed
// line runs over one. Rows of the grid never overlap and the pictures of a
// row stand side by side, so a segment is checked against at most one
// picture per row it passes.
#include "model/flowchart/ULinkLinePath.h"

#include <vector>

class TPageCoordinateArray;

class TPagePictureIndex {
public:
    void Build(const TPageCoordinateArray& coords);
    void Clear() { FRows.clear(); }
    // Whether a segment of the path enters the inside of a picture other than
    // that of cell (skipRow, skipColumn); running along or ending on an edge
    // does not count.
    bool Crosses(const TLinkLinePath& path, int skipRow, int skipColumn) const;

private:
    struct TPicture {
        TPixRect Rect;
        int Column = 0;
    };
    struct TRow {
        int Top = 0;
        int Bottom = 0;
        // Left to right.
        std::vector<TPicture> Pictures;
    };
    bool SegmentCrosses(QPoint a, QPoint b, int skipRow, int skipColumn) const;

    std::vector<TRow> FRows;
};
