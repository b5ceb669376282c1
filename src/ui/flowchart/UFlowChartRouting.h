#pragma once
// The routing step of the flow chart: the link areas moved into chart
// coordinates, the router's grid and every link line. It works on a copy
// of the layout taken on the main thread, so it can run on a thread of its
// own while the main thread goes on (pictures keep loading); the main
// thread takes the result over in one step when it is done.
#include "model/flowchart/UMapArray.h"
#include "model/flowchart/UPageLinkLines.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class TVellPage;

struct TRouteItem {
    const TVellPage* Page = nullptr;
    QString PageID;
    int Row = 0;
    int Column = 0;
    TPixRect BoundRect;
    TPixRect DisplayRect;
    // Where the page's top-left lands in the chart.
    QPoint Offset;
    // In page coordinates at scale 1.
    QList<TLinkArea> OriginalAreas;
};

struct TRouteInput {
    QSize DefaultItemSize;
    int HorizontalInterval = 0;
    int VerticalInterval = 0;
    QSize ContentSize;
    int Rows = 0;
    int Columns = 0;
    float PageScale = 1;
    QList<TRouteItem> Items;
};

struct TRouteOutput {
    std::unique_ptr<TDocumentLinkLines> Lines = std::make_unique<TDocumentLinkLines>();
    // Per item, its link areas in chart coordinates.
    QList<QList<TLinkArea>> Areas;
    TTrunkPointArray Trunks;
    // Empty when routing went through; the lines are then complete.
    QString Error;
};

// A link area in page coordinates moved into the chart.
TLinkArea ChartLinkArea(const TLinkArea& area, float scale, QPoint offset);
// Never raises: a grid the router refuses gives no lines and an error text.
TRouteOutput RouteChart(const TRouteInput& input);
