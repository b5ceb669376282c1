#pragma once
// The scroll box of the flow chart: it shows the canvas through the one host
// widget of the control tree, tells the canvas when it is resized or
// scrolled vertically, and scrolls in steps of 5 pixels.
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UFlowChartRouteRunner.h"
#include "ui/flowchart/UPageFlowContent.h"

#include <QScrollArea>

#include <memory>

namespace Fmx {
class TControlHost;
}

class TPageFlowScrollView : public QScrollArea, public IFlowChartViewport {
public:
    // source and runner: null for the user's picture cache and a routing thread.
    explicit TPageFlowScrollView(QWidget* parent = nullptr, std::unique_ptr<IFlowChartPictureSource> source = nullptr,
                                 std::unique_ptr<IFlowChartRouteRunner> runner = nullptr);
    ~TPageFlowScrollView() override;

    TPageFlowChartContent& Content() const { return *FContent; }
    Fmx::TControlHost& Host() const { return *FHost; }

    QSize NoScrollBarContentSize() const override;
    QSize ClientSize() const override;
    QPoint ViewportPosition() const override;
    void SetViewportPosition(const QPoint& position) override;
    void ContentSizeChanged(const QSize& size) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitHost();

    // The chart's own size, as its layout last gave it.
    QSize FContentSize;
    Fmx::TControlHost* FHost = nullptr;
    TPageFlowChartContent* FContent = nullptr;
};
