/*
 * Finds the shortest way along the trunk lines with Dijkstra's algorithm over the grid of trunk
 * points. Build copies the line positions and asks the callback about each column stretch, so it
 * must run before a query and again when the map changes. Route takes a column index, which
 * ColumnAt finds from an x, and returns the points after the start. Length measures such a list
 * with the same horizontal plus vertical distance that the search adds up.
 */
#include "model/flowchart/UTrunkNetwork.h"

#include "model/flowchart/UMapArray.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

void TTrunkNetwork::Build(const TTrunkPointArray& points, const std::function<bool(int x, int y)>& columnFree)
{
    FWidth = points.Width();
    FHeight = points.Height();
    FXs.assign(size_t(FWidth), 0);
    FYs.assign(size_t(FHeight), 0);
    // With no rows, FHeight - 1 would be -1 and turn into a huge size; the clamp keeps it at 0.
    FColumnFree.assign(size_t(FWidth) * size_t(std::max(0, FHeight - 1)), 0);
    // The first row gives the x of every column and the first column the y of every row, which
    // holds only while the trunk points are aligned.
    for (int x = 0; x < FWidth; ++x)
        FXs[size_t(x)] = points.GetItem(x, 0).x();
    for (int y = 0; y < FHeight; ++y)
        FYs[size_t(y)] = points.GetItem(0, y).y();
    // The flag for the stretch from row y to y + 1 is stored under its upper point, so the last
    // row has none.
    for (int y = 0; y + 1 < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            FColumnFree[size_t(Node(x, y))] = columnFree(x, y) ? 1 : 0;
}

void TTrunkNetwork::Clear()
{
    FWidth = 0;
    FHeight = 0;
    FXs.clear();
    FYs.clear();
    FColumnFree.clear();
}

int TTrunkNetwork::ColumnAt(int x) const
{
    const auto found = std::find(FXs.begin(), FXs.end(), x);
    return found == FXs.end() ? -1 : int(found - FXs.begin());
}

int TTrunkNetwork::Length(QPoint start, const std::vector<QPoint>& points) const
{
    int length = 0;
    for (QPoint p : points) {
        length += std::abs(p.x() - start.x()) + std::abs(p.y() - start.y());
        start = p;
    }
    return length;
}

std::vector<QPoint> TTrunkNetwork::Route(QPoint start, int column, int row, QPoint topEntry, QPoint bottomEntry,
                                         int targetRow) const
{
    // Both the start and the target lie between a trunk row and the next one, so row + 1 and
    // targetRow + 1 must exist as well.
    if (column < 0 || column >= FWidth || row < 0 || row + 1 >= FHeight || targetRow < 0 || targetRow + 1 >= FHeight)
        return {};
    // Dijkstra over the trunk points; leaving the network costs the way
    // along the target's trunk row to the entry and into it.
    const int nodes = FWidth * FHeight;
    std::vector<int> best(size_t(nodes), INT_MAX);
    std::vector<int> from(size_t(nodes), -1);
    using TItem = std::pair<int, int>; // distance, node
    std::priority_queue<TItem, std::vector<TItem>, std::greater<>> open;
    // A node reached by a shorter way is queued again; its older entry stays in the queue and is
    // skipped when it comes out.
    const auto reach = [&](int node, int distance, int previous) {
        if (distance < best[size_t(node)]) {
            best[size_t(node)] = distance;
            from[size_t(node)] = previous;
            open.push({distance, node});
        }
    };
    // The line may leave the start upwards or downwards, so both neighbouring points are seeded:
    // with rows at 100 and 300 and the start at y = 150, they begin at 50 and 150.
    reach(Node(column, row), std::abs(start.y() - FYs[size_t(row)]), -1);
    reach(Node(column, row + 1), std::abs(start.y() - FYs[size_t(row + 1)]), -1);
    // INT_MAX marks a point from which the target cannot be entered, as it is on neither of the
    // two trunk rows beside it.
    const auto leaving = [&](int node) {
        const int x = node % FWidth;
        const int y = node / FWidth;
        if (y != targetRow && y != targetRow + 1)
            return INT_MAX;
        const QPoint entry = y == targetRow ? topEntry : bottomEntry;
        return std::abs(FXs[size_t(x)] - entry.x()) + std::abs(FYs[size_t(y)] - entry.y());
    };
    int bestTotal = INT_MAX;
    int bestNode = -1;
    while (!open.empty()) {
        const auto [distance, node] = open.top();
        open.pop();
        if (distance > best[size_t(node)])
            continue;
        // Distances come out in rising order and leaving adds at least 0, so no later point can
        // beat the total found.
        if (distance >= bestTotal)
            break;
        if (const int out = leaving(node); out != INT_MAX && distance + out < bestTotal) {
            bestTotal = distance + out;
            bestNode = node;
        }
        const int x = node % FWidth;
        const int y = node / FWidth;
        // Steps along a trunk row need no flag. The differences are taken without abs, so the
        // column and row positions must rise with their index, or costs would turn negative.
        if (x > 0)
            reach(Node(x - 1, y), distance + FXs[size_t(x)] - FXs[size_t(x - 1)], node);
        if (x + 1 < FWidth)
            reach(Node(x + 1, y), distance + FXs[size_t(x + 1)] - FXs[size_t(x)], node);
        if (y > 0 && FColumnFree[size_t(Node(x, y - 1))])
            reach(Node(x, y - 1), distance + FYs[size_t(y)] - FYs[size_t(y - 1)], node);
        if (y + 1 < FHeight && FColumnFree[size_t(Node(x, y))])
            reach(Node(x, y + 1), distance + FYs[size_t(y + 1)] - FYs[size_t(y)], node);
    }
    if (bestNode < 0)
        return {};
    std::vector<QPoint> points;
    // The two seeded points have -1 as their predecessor, which ends the walk back.
    for (int node = bestNode; node >= 0; node = from[size_t(node)])
        points.push_back({FXs[size_t(node % FWidth)], FYs[size_t(node / FWidth)]});
    std::reverse(points.begin(), points.end());
    const bool top = bestNode / FWidth == targetRow;
    const QPoint entry = top ? topEntry : bottomEntry;
    // This corner on the target's trunk row keeps the last steps horizontal and then vertical. It
    // repeats the point before it when the column already lies at the entry's x.
    points.push_back({entry.x(), points.back().y()});
    points.push_back(entry);
    return points;
}
