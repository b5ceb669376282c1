#pragma once
// The flow chart's canvas: every page of a project as an item in a grid,
// the routed link lines drawn over them, selection by click, opening by
// double click or Enter, closing with Escape.
//
// Pictures are held only for the items within one screen above and below
// the viewport; they come from the picture source (cache or off-screen
// build) and are dropped when an item leaves that band. Link areas, the
// router's grid and the lines are computed by the route runner off the main
// thread, on a copy of the layout; while it runs the chart refuses input
// that would open or close it, and a new layout asked for meanwhile is
// remembered and made when routing ends.
#include "model/flowchart/UFlowChartParams.h"
#include "model/flowchart/UMapArray.h"
#include "model/flowchart/UPageLinkLines.h"
#include "ui/flowchart/ULinkLineDrawingboard.h"
#include "ui/flowchart/UPageFlowLoading.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TScheduler.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IFlowChartPictureSource;
class IFlowChartRouteRunner;
class TPageFlowItem;
class TVellAbstractDocument;
class TVellPage;
struct TRouteOutput;
struct TVellProjectParams;

enum class TFlowChartLoadingState { wsIdle, wsWorking };

// What the canvas needs of the scroll view around it.
class IFlowChartViewport {
public:
    virtual ~IFlowChartViewport() = default;
    // The viewport's size without its vertical scroll bar.
    virtual QSize NoScrollBarContentSize() const = 0;
    virtual QSize ClientSize() const = 0;
    virtual QPoint ViewportPosition() const = 0;
    virtual void SetViewportPosition(const QPoint& position) = 0;
    virtual void ContentSizeChanged(const QSize& size) = 0;
};

class TPageFlowChartContent : public Fmx::TControl {
public:
    using TLoadDoneProc = std::function<void()>;
    static constexpr int ScrollDelayMs = 1;
    static constexpr int ResizeDelayMs = 50;

    TPageFlowChartContent(std::unique_ptr<IFlowChartPictureSource> source,
                          std::unique_ptr<IFlowChartRouteRunner> runner);
    ~TPageFlowChartContent() override;

    void SetViewport(IFlowChartViewport* viewport) { FViewport = viewport; }

    // Shows exactly these pages of the document, in this order.
    void LoadPages(TVellAbstractDocument* document, const QList<TVellPage*>& pages);
    // Lays the items out again (after a change of scale, mode or shells).
    void ReloadPages();
    // Ends all picture loading and runs done once it is over.
    void TerminateLoadPages(TLoadDoneProc done);
    // Runs done once pictures and lines are all in, without ending anything.
    void WaitLoadingDone(TLoadDoneProc done);
    // Loads the pictures of the items that meet the band [top, bottom] of
    // the chart, drops those of the others, and runs done when they are in.
    void LoadDataByBaseLine(int top, int bottom, TLoadDoneProc done);

    TPageFlowItem* FindChartItemByPage(const TVellPage* page) const;
    void SelNone();
    TPageFlowItem* CurrentSelected() const { return FCurrentSelected; }
    void SetCurrentSelected(TPageFlowItem* item);

    // The listener methods of the scroll view.
    void OnScrollViewResize();
    void OnScrollViewViewportChange();

    TFlowChartParams& Params() { return FParams; }
    const QList<TVellPage*>& PageList() const { return FPageList; }
    int ItemCount() const { return int(FItems.size()); }
    TPageFlowItem& Item(int index) const { return *FItems.at(size_t(index)); }
    bool IsPagesLoadDone() const { return FLoading.IsLoadDone() && FLoadingState == TFlowChartLoadingState::wsIdle; }
    TFlowChartLoadingState LoadingState() const { return FLoadingState; }
    int PageColumn() const { return FPageColumn; }
    int PageRow() const { return FPageRow; }
    int PageHorizontalInterval() const { return FPageHorizontalInterval; }
    int PageVerticalInterval() const { return FPageVerticalInterval; }
    QSize ContentSize() const { return FContentSize; }
    QSize DefaultPageSize() const { return FDefaultPageSize; }
    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { FEnable = value; }
    bool HasLoadPages() const { return FHasLoadPages; }
    TLinkLineDrawingboard& Drawingboard() const { return *FLineDrawingboard; }
    const TDocumentLinkLines& LinkLines() const { return *FLinkLines; }

    // What the items need.
    IFlowChartPictureSource& PictureSource() { return *FSource; }
    TPageFlowLoading& Loading() { return FLoading; }
    QSize ProjectPageSize() const;
    TVellAbstractDocument* Document() const { return FDocument; }

    // How often the grid was laid out and routed (what a setting costs).
    int LayoutCount() const { return FLayoutCount; }

    std::function<void(TVellPage* page)> OnPageDbClick;
    std::function<void(TVellPage* page)> OnSelectedPageChangeEvent;
    std::function<void()> OnCloseEvent;
    // Routing began or ended (what may be used changes with it).
    std::function<void()> OnLoadingStateChanged;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    QSize GetLayoutSize() const;
    QSize GetDefaultItemSize() const;
    float CalcDefaultPageScale() const;
    // The width the grid would be laid out in now.
    int GridWidth() const;
    void MakeItems(const QList<TVellPage*>& pages);
    void DoLoadPages();
    void StartRouting();
    void RoutingDone(TRouteOutput& output);
    void LoadingDone();
    void LoadPagesInBand(int top, int bottom);
    void ScrollTimerFired();
    void ResizeTimerFired();
    void ParamsChanged(TParamChangeType type);
    void RebuildPageList();
    void DrawingboardClick(const QPointF& point, TClickType type);
    void DrawingboardKeyDown(int& key);
    void DispatchDbClickPageEvent(TVellPage* page);
    void DispatchCloseEvent();
    void EndAllLoading();
    void ClearLines();

    bool FEnable = true;
    bool FHasLoadPages = false;
    TPageFlowLoading FLoading;
    TLoadWaiters FWaiters;
    TVellAbstractDocument* FDocument = nullptr;
    QList<TVellPage*> FPageList;
    // Children of the canvas, which owns them.
    std::vector<TPageFlowItem*> FItems;
    IFlowChartViewport* FViewport = nullptr;
    int FPageColumn = 0;
    int FPageRow = 0;
    int FPageVerticalInterval = 200;
    int FPageHorizontalInterval = 100;
    QSize FContentSize;
    QSize FDefaultPageSize;
    int FGridWidth = 0;
    std::unique_ptr<TDocumentLinkLines> FLinkLines;
    TTrunkPointArray FTrunks;
    TLinkLineDrawingboard* FLineDrawingboard = nullptr;
    TPageFlowItem* FCurrentSelected = nullptr;
    TFlowChartParams FParams;
    std::unique_ptr<IFlowChartPictureSource> FSource;
    std::unique_ptr<IFlowChartRouteRunner> FRunner;
    std::optional<Rtl::TScheduler::TCallId> FScrollTimer;
    std::optional<Rtl::TScheduler::TCallId> FResizeTimer;
    TFlowChartLoadingState FLoadingState = TFlowChartLoadingState::wsIdle;
    // A new layout asked for while routing ran: made when it ends.
    bool FReloadPending = false;
    std::optional<QList<TVellPage*>> FPagesPending;
    int FLayoutCount = 0;
};
