#pragma once
// The segments of the link lines routed so far in one layout, so that the
// router can shift a new segment off one that is already there. Vertical
// and horizontal segments are kept apart. Segments are indexed by the line
// they lie on, so that a test looks only at segments of that line: a chart
// of thousands of links stays fast where a scan of every segment would not.
//
// Overlap rules: two segments on one vertical line overlap when their Y
// ranges meet, ends included. On one horizontal line a recorded segment
// counts when it ends at or right of the new segment's left end, even when
// it lies wholly to the right of it: the router's shift pattern was tuned
// on that one-sided test, so the answer is kept as it is.
#include <QPoint>

#include <unordered_map>
#include <vector>

class TLinkLinePath;

class TLinkSortList {
public:
    void Add(QPoint start, QPoint end);
    bool HasLine(QPoint start, QPoint end) const;
    void Clear();
    int Count() const { return FCount; }

private:
    // Y ranges (lower end first) of segments with both ends on one X.
    std::unordered_map<int, std::vector<std::pair<int, int>>> FRangesByX;
    // The furthest right end of segments with both ends on one Y.
    std::unordered_map<int, int> FMaxRightByY;
    int FCount = 0;
};

class TLinkLineCaches {
public:
    // Records every segment of the path; diagonal ones go nowhere.
    void AddLinkLine(const TLinkLinePath* path);
    void AddLine(QPoint start, QPoint end);
    bool HasLine(QPoint start, QPoint end) const;
    void Clear();
    int VerticalCount() const { return FVertical.Count(); }
    int HorizontalCount() const { return FHorizontal.Count(); }

private:
    TLinkSortList FVertical;
    TLinkSortList FHorizontal;
};
