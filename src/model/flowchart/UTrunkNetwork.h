#pragma once
// The trunk lines as a network of the trunk points: a trunk row runs free
// across the whole chart, a trunk column runs from one trunk row to the next
// only where no page reaches into its gap. It finds the shortest way from a
// link's page to its target through that network when the fixed strategies
// would run a line over a page: past a blocked column it goes round by the
// next free one.
#include <QPoint>

#include <functional>
#include <vector>

class TTrunkPointArray;

class TTrunkNetwork {
public:
    // columnFree(x, y): trunk column x runs free from trunk row y to y + 1.
    void Build(const TTrunkPointArray& points, const std::function<bool(int x, int y)>& columnFree);
    void Clear();

    // The points a line passes from start (on trunk column column, between
    // trunk rows row and row + 1) to enter a target whose top edge is met at
    // topEntry from trunk row targetRow and whose bottom edge is met at
    // bottomEntry from trunk row targetRow + 1; the entry itself ends the list.
    // Empty when no way exists. Every step is horizontal or vertical.
    std::vector<QPoint> Route(QPoint start, int column, int row, QPoint topEntry, QPoint bottomEntry,
                              int targetRow) const;
    // The trunk column at x; -1 for none.
    int ColumnAt(int x) const;
    int Length(QPoint start, const std::vector<QPoint>& points) const;

private:
    int Node(int x, int y) const { return y * FWidth + x; }

    int FWidth = 0;
    int FHeight = 0;
    std::vector<int> FXs;
    std::vector<int> FYs;
    // FWidth x (FHeight - 1): column x free between rows y and y + 1.
    std::vector<char> FColumnFree;
};

