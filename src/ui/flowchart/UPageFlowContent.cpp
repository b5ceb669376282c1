/*
 * Lays the project's pages out as items in a grid, loads the pictures near the viewport and has
 * the links between the pages routed in the background. LoadPages makes new items and ReloadPages
 * keeps them; both go on to DoLoadPages, which places the items and starts routing, and
 * RoutingDone takes the lines over. While routing runs, new layouts are only noted and are made
 * when it ends. Setting changes arrive through FParams, clicks and keys through the line layer on
 * top. Callers that need loading finished queue in FWaiters, which LoadingDone tries again.
 */
#include "ui/flowchart/UPageFlowContent.h"

#include "base/core/SystemUtils.h"
#include "ui/flowchart/UFlowChartLayout.h"
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UFlowChartRouteRunner.h"
#include "ui/flowchart/UFlowChartRouting.h"
#include "ui/flowchart/UPageFlowItem.h"
#include "base/core/Logger.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "platform/fmx/TCanvas.h"

#include <cmath>

namespace {

QSize ScaledSize(const QSize& size, float scale)
{
    return QSize(int(std::lround(size.width() * double(scale))), int(std::lround(size.height() * double(scale))));
}

TPixRect PixRectOf(const QRect& r)
{
    return ToPixRect(r);
}

} // namespace

TPageFlowChartContent::TPageFlowChartContent(std::unique_ptr<IFlowChartPictureSource> source,
                                             std::unique_ptr<IFlowChartRouteRunner> runner)
    : FLinkLines(std::make_unique<TDocumentLinkLines>()), FSource(std::move(source)), FRunner(std::move(runner))
{
    FParams.OnChange = [this](TParamChangeType type) { ParamsChanged(type); };
    FLoading.OnLoadDone = [this]() { LoadingDone(); };
    // The layer keeps a reference to *FLinkLines, so that object must stay the same for the
    // chart's life; new lines are moved into it and the pointer is not replaced.
    FLineDrawingboard = &Add<TLinkLineDrawingboard>(*FLinkLines);
    FLineDrawingboard->SetParams(&FParams);
    FLineDrawingboard->SetAlign(Fmx::TAlignLayout::Contents);
    FLineDrawingboard->OnDrawingboardClick = [this](const QPointF& p, TClickType t) { DrawingboardClick(p, t); };
    FLineDrawingboard->OnKeyDown = [this](int& key) { DrawingboardKeyDown(key); };
}

TPageFlowChartContent::~TPageFlowChartContent()
{
    NotifyFreeing();
    // Callbacks are cut before the items go, so a load ending during teardown does not reach
    // LoadingDone.
    FLoading.OnLoadDone = nullptr;
    FWaiters.Clear();
    // Items first: their running builds are cancelled before the source goes.
    for (TPageFlowItem* item : FItems)
        RemoveObject(item);
    FItems.clear();
    FRunner.reset();
    FSource->Save();
}

QSize TPageFlowChartContent::ProjectPageSize() const
{
    // Without a project the result is Qt's invalid size, -1 by -1, not zero.
    return FDocument ? FDocument->ProjectParam().Params.FDefaultPageSize : QSize();
}

// ---- Sizes.

QSize TPageFlowChartContent::GetLayoutSize() const
{
    if (!FViewport)
        return QSize(500, 500);
    return FlowChartLayout::LayoutSize(FParams.PageShowMode(), FViewport->NoScrollBarContentSize(),
                                       FViewport->ClientSize());
}

// The scale applies to the page alone; the device shell is then fitted round the scaled page, so
// the cell can be larger than the page.
QSize TPageFlowChartContent::GetDefaultItemSize() const
{
    const QSize size = ScaledSize(ProjectPageSize(), FParams.PageScale());
    if (!FParams.IsShowDeviceShell() || !FDocument)
        return size;
    const TVellProjectParams& params = FDocument->ProjectParam().Params;
    return ShellSizeForContent(size, params.VellPlatform, params.ScreenOrientation).Size;
}

// Works out the grid width for the present viewport but with the item size of the last layout.
// OnScrollViewResize compares it with FGridWidth to see whether that layout still holds.
int TPageFlowChartContent::GridWidth() const
{
    return FlowChartLayout::Grid(FParams.PageShowMode(), FParams.FixedRowPageCount(), GetLayoutSize().width(),
                                 FDefaultPageSize)
        .Width;
}

// Hands the layout code a function that tells how wide one item would be at a given scale. With
// shells on, that is the width of the shell, so the default scale leaves room for it.
float TPageFlowChartContent::CalcDefaultPageScale() const
{
    const QSize page = ProjectPageSize();
    const bool shells = FParams.IsShowDeviceShell() && FDocument;
    return FlowChartLayout::DefaultPageScale(GetLayoutSize().width(), [&](float s) {
        const QSize scaled(int(std::trunc(page.width() * s)), int(std::trunc(page.height() * s)));
        if (!shells)
            return scaled.width();
        const TVellProjectParams& params = FDocument->ProjectParam().Params;
        return ShellSizeForContent(scaled, params.VellPlatform, params.ScreenOrientation).Size.width();
    });
}

// ---- Loading pages.

void TPageFlowChartContent::LoadPages(TVellAbstractDocument* document, const QList<TVellPage*>& pages)
{
    AssertCondition(document != nullptr, QStringLiteral("LoadPages without a project"));
    FDocument = document;
    if (FLoadingState == TFlowChartLoadingState::wsWorking) {
        // The items are being read by routing; the new page list waits.
        FPagesPending = pages;
        return;
    }
    // Loads still running belong to the old items, which MakeItems is about to remove.
    EndAllLoading();
    FPageList = pages;
    FParams.DefaultPageScale = CalcDefaultPageScale();
    if (FParams.IsUseDefaultPageScale) {
        // The layout below uses the new scale; no layout of its own.
        auto onChange = std::move(FParams.OnChange);
        FParams.SetPageScale(FParams.DefaultPageScale);
        FParams.OnChange = std::move(onChange);
    }
    // The selection is dropped while the old item still exists, because SetCurrentSelected calls
    // SelNone on it.
    SetCurrentSelected(nullptr);
    ClearLines();
    MakeItems(pages);
    DoLoadPages();
    FHasLoadPages = true;
}

void TPageFlowChartContent::MakeItems(const QList<TVellPage*>& pages)
{
    BeginUpdate();
    for (TPageFlowItem* item : FItems)
        RemoveObject(item);
    FItems.clear();
    for (TVellPage* page : pages) {
        TPageFlowItem& item = Add<TPageFlowItem>(*this);
        item.SetPage(page);
        FItems.push_back(&item);
    }
    // The new items were added after the line layer and would otherwise lie over it, hiding lines
    // and taking its clicks.
    FLineDrawingboard->BringToFront();
    EndUpdate();
}

// Lays out the existing items again, for a new scale or view width for instance. Before the first
// LoadPages there is nothing to lay out.
void TPageFlowChartContent::ReloadPages()
{
    if (!FHasLoadPages)
        return;
    if (FLoadingState == TFlowChartLoadingState::wsWorking) {
        // One flag is enough however many requests come in, since the later layout reads the
        // settings of that moment.
        FReloadPending = true;
        return;
    }
    EndAllLoading();
    BeginUpdate();
    DoLoadPages();
    EndUpdate();
}

// Measures the items, places them in the grid, then starts picture loading and routing. Routing
// copies the positions, so it has to come last. FLoadingState must be idle on entry, which both
// callers check.
void TPageFlowChartContent::DoLoadPages()
{
    ++FLayoutCount;
    FDefaultPageSize = GetDefaultItemSize();
    const FlowChartLayout::TGrid grid = FlowChartLayout::Grid(FParams.PageShowMode(), FParams.FixedRowPageCount(),
                                                              GetLayoutSize().width(), FDefaultPageSize);
    FGridWidth = grid.Width;
    FPageHorizontalInterval = grid.HorizontalInterval;
    FPageVerticalInterval = grid.VerticalInterval;
    // Kept in the order of FItems, because the placed items are matched to them by index below.
    QList<QSize> measures;
    for (TPageFlowItem* item : FItems)
        measures.append(item->GetMeasureSize());
    const FlowChartLayout::TLayout layout = FlowChartLayout::LayoutItems(grid, FDefaultPageSize, measures);
    for (size_t i = 0; i < FItems.size(); ++i) {
        TPageFlowItem& item = *FItems[i];
        const FlowChartLayout::TPlacedItem& placed = layout.Items[qsizetype(i)];
        item.BeginUpdate();
        item.SetBoundsRect(placed.Bounds);
        item.SetCell(placed.Row, placed.Column);
        item.RealignContent();
        item.EndUpdate();
    }
    FContentSize = layout.ContentSize;
    FPageColumn = layout.Columns;
    FPageRow = layout.Rows;
    SetSize(FContentSize);
    if (FViewport)
        FViewport->ContentSizeChanged(FContentSize);
    // Called directly instead of through the timer, so pictures for the new positions start
    // loading at once.
    ScrollTimerFired();
    ClearLines();
    FLineDrawingboard->BringToFront();
    FLineDrawingboard->SetFocus();
    FLineDrawingboard->Repaint();
    StartRouting();
}

// The selected path and the trunk points are let go first, so the layer holds no pointer into
// lines that are about to be cleared.
void TPageFlowChartContent::ClearLines()
{
    FLineDrawingboard->SetSelectedLinkLinePath(nullptr);
    FLineDrawingboard->SetTrunkPoints(nullptr);
    FLinkLines->Clear();
}

// ---- Routing.

void TPageFlowChartContent::StartRouting()
{
    TRouteInput input;
    input.DefaultItemSize = FDefaultPageSize;
    input.HorizontalInterval = FPageHorizontalInterval;
    input.VerticalInterval = FPageVerticalInterval;
    input.ContentSize = FContentSize;
    input.Rows = FPageRow;
    input.Columns = FPageColumn;
    input.PageScale = FParams.PageScale();
    for (TPageFlowItem* item : FItems) {
        TRouteItem route;
        route.Page = item->Page();
        route.PageID = item->Page()->ID();
        route.Row = item->Row();
        route.Column = item->Column();
        route.BoundRect = PixRectOf(item->BoundsRect().toRect());
        route.DisplayRect = PixRectOf(item->GetDisplayRect());
        route.Offset = item->PageOrigin();
        route.OriginalAreas = item->OriginalLinkAreas();
        input.Items.append(route);
    }
    // From here until RoutingDone, LoadPages and ReloadPages only note what was asked, which keeps
    // the items matched to the copy being routed.
    FLoadingState = TFlowChartLoadingState::wsWorking;
    if (OnLoadingStateChanged)
        OnLoadingStateChanged();
    FRunner->Run(std::move(input), [this](TRouteOutput& output) { RoutingDone(output); }, this);
}

// Takes over the result of a run, failed or not. After an error the lines are empty but the link
// areas are still set, and the chart goes back to idle so that it stays usable.
void TPageFlowChartContent::RoutingDone(TRouteOutput& output)
{
    if (!output.Error.isEmpty())
        TLogger::GetInstance()->Error(QStringLiteral("Flow chart routing failed: ") + output.Error);
    // Areas are matched to items by index, which works because the item list does not change while
    // routing runs.
    for (size_t i = 0; i < FItems.size() && qsizetype(i) < output.Areas.size(); ++i)
        FItems[i]->SetLinkAreaList(output.Areas[qsizetype(i)]);
    // The new lines appear all at once.
    *FLinkLines = std::move(*output.Lines);
    FTrunks = output.Trunks;
    FLineDrawingboard->SetTrunkPoints(&FTrunks);
    FLineDrawingboard->BringToFront();
    FLineDrawingboard->Repaint();
    // Must be idle before the noted layouts are made below, or LoadPages and ReloadPages would
    // only put them off again.
    FLoadingState = TFlowChartLoadingState::wsIdle;
    if (OnLoadingStateChanged)
        OnLoadingStateChanged();
    // A layout asked for while routing ran is made now; those waiting for
    // loading then wait for it too.
    if (FPagesPending) {
        QList<TVellPage*> pages = *FPagesPending;
        // The request is copied and cleared before LoadPages, which starts another run that can
        // collect requests of its own. A noted reload is dropped too, as loading the new list lays
        // everything out anyway.
        FPagesPending.reset();
        FReloadPending = false;
        LoadPages(FDocument, pages);
    } else if (FReloadPending) {
        FReloadPending = false;
        ReloadPages();
    }
    LoadingDone();
}

// ---- Ending and waiting.

void TPageFlowChartContent::EndAllLoading()
{
    FLoading.BeforeLoading();
    for (TPageFlowItem* item : FItems)
        item->EndLoadPage();
    FLoading.AfterLoading();
}

// Ends the picture loads but not a routing run; that one still finishes through RoutingDone, which
// tries the waiters again.
void TPageFlowChartContent::TerminateLoadPages(TLoadDoneProc done)
{
    EndAllLoading();
    WaitLoadingDone(std::move(done));
}

void TPageFlowChartContent::WaitLoadingDone(TLoadDoneProc done)
{
    FWaiters.Add(std::move(done));
    LoadingDone();
}

// Loads the pictures of the items that meet the band from top to bottom, in chart pixels, and
// queues done until loading has ended. Items outside the band give their pictures up, so a caller
// going through the chart in bands must finish with one before asking for the next.
void TPageFlowChartContent::LoadDataByBaseLine(int top, int bottom, TLoadDoneProc done)
{
    AssertCondition(top >= 0 && bottom >= top && bottom <= int(std::trunc(Height())),
                    QStringLiteral("LoadDataByBaseLine: band outside the chart"));
    FWaiters.Add(std::move(done));
    LoadPagesInBand(top, bottom);
    LoadingDone();
}

void TPageFlowChartContent::LoadingDone()
{
    FWaiters.RunWhile([this]() { return IsPagesLoadDone(); });
}

// ---- Which pictures are loaded.

void TPageFlowChartContent::LoadPagesInBand(int top, int bottom)
{
    AssertCondition(top <= bottom, QStringLiteral("LoadPagesInBand: bottom above top"));
    FLoading.BeforeLoading();
    for (TPageFlowItem* item : FItems) {
        const QRectF b = item->BoundsRect();
        // An item meets the band if its top edge lies in it, its bottom edge does, or it spans the
        // whole band. For the band 100 to 300 these are items at 250 to 400, 50 to 150 and 50 to
        // 400. Touching an edge counts.
        const bool meets = (b.top() >= top && b.top() <= bottom) || (b.bottom() >= top && b.bottom() <= bottom) ||
                           (b.top() <= top && b.bottom() >= bottom);
        // A loaded picture is built again when it no longer fits the scale; one that still fits is
        // left alone.
        if (meets && (!item->IsLoaded() || !item->PictureFitsScale()))
            item->StartLoadPage();
        else if (!meets && item->IsLoaded())
            item->RecylePage();
    }
    FLoading.AfterLoading();
}

// Each scroll step restarts the timer, so pictures are loaded once scrolling has paused for
// ScrollDelayMs and not for every position passed.
void TPageFlowChartContent::OnScrollViewViewportChange()
{
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    if (FScrollTimer)
        scheduler.Cancel(*FScrollTimer);
    FScrollTimer = scheduler.CallLater(ScrollDelayMs, [this]() { ScrollTimerFired(); }, this);
}

void TPageFlowChartContent::ScrollTimerFired()
{
    FScrollTimer.reset();
    if (!FViewport)
        return;
    const int y = FViewport->ViewportPosition().y();
    const int c = FViewport->ClientSize().height();
    // The band reaches one view height beyond the view on both sides, so short scrolls find their
    // pictures ready. With y = 1000 and c = 600, k is 601 and the band runs from 399 to 2202.
    const int k = c + 1;
    LoadPagesInBand(y - k, y + c + 1 + k);
}

void TPageFlowChartContent::OnScrollViewResize()
{
    // Only a change of the width the grid is laid out in needs a new layout:
    // a taller view, or a scroll bar that comes and goes without changing
    // the columns, does not.
    if (!FHasLoadPages || GridWidth() == FGridWidth)
        return;
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    if (FResizeTimer)
        scheduler.Cancel(*FResizeTimer);
    FResizeTimer = scheduler.CallLater(ResizeDelayMs, [this]() { ResizeTimerFired(); }, this);
}

void TPageFlowChartContent::ResizeTimerFired()
{
    FResizeTimer.reset();
    ReloadPages();
}

// ---- Settings.

void TPageFlowChartContent::ParamsChanged(TParamChangeType type)
{
    // The kinds differ in how much they redo: a repaint, a new layout of the same items, a new
    // page list, or a refresh of each item's shell or title without a new layout.
    switch (type) {
    case TParamChangeType::ctRepaint:
        Repaint();
        FLineDrawingboard->Repaint();
        break;
    case TParamChangeType::ctReload:
        ReloadPages();
        break;
    case TParamChangeType::ctMakeFlow:
        RebuildPageList();
        break;
    case TParamChangeType::ctRefreshShell:
        if (!FHasLoadPages)
            break;
        BeginUpdate();
        for (TPageFlowItem* item : FItems)
            item->RefreshDeviceShellParam();
        EndUpdate();
        Repaint();
        break;
    case TParamChangeType::ctRefreshPageTitle:
        if (!FHasLoadPages)
            break;
        BeginUpdate();
        for (TPageFlowItem* item : FItems)
            item->RefreshTitleParam();
        EndUpdate();
        break;
    }
}

void TPageFlowChartContent::RebuildPageList()
{
    if (!FDocument)
        return;
    // The setting for hidden child pages matters only when hidden pages as a whole are not shown.
    LoadPages(FDocument, FParams.IsShowHidePage() ? FDocument->GetAllPages()
                                                  : FDocument->GetAllPagesWithoutHide(FParams.IsShowHideChildPage()));
}

// ---- Selection and input.

TPageFlowItem* TPageFlowChartContent::FindChartItemByPage(const TVellPage* page) const
{
    for (TPageFlowItem* item : FItems)
        if (item->Page() == page)
            return item;
    return nullptr;
}

// Moves the selection and tells the line layer and the listener. Selecting the same item again
// does nothing, so the listener hears only of real changes; null clears the selection and is
// reported as a null page.
void TPageFlowChartContent::SetCurrentSelected(TPageFlowItem* item)
{
    if (FCurrentSelected == item)
        return;
    if (FCurrentSelected)
        FCurrentSelected->SelNone();
    FCurrentSelected = item;
    if (item)
        item->Select();
    TVellPage* page = item ? item->Page() : nullptr;
    FLineDrawingboard->SetCurrentPage(page);
    if (OnSelectedPageChangeEvent)
        OnSelectedPageChangeEvent(page);
}

void TPageFlowChartContent::SelNone()
{
    SetCurrentSelected(nullptr);
    FLineDrawingboard->SetSelectedLinkLinePath(nullptr);
}

void TPageFlowChartContent::DrawingboardClick(const QPointF& point, TClickType type)
{
    // Input is ignored once a page opening or a close has been dispatched, as both switch FEnable
    // off.
    if (!FEnable)
        return;
    const QPoint p = point.toPoint();
    TPageFlowItem* under = nullptr;
    for (TPageFlowItem* item : FItems)
        if (item->GetContentBoundRect().contains(p)) {
            under = item;
            break;
        }
    if (type == TClickType::mtClick) {
        // Clicking a line keeps the selected page; empty space clears both.
        const TLinkLinePath* line = FLinkLines->FinLinkLinePath(p);
        if (!line)
            SetCurrentSelected(under);
        FLineDrawingboard->SetSelectedLinkLinePath(line);
        return;
    }
    // A double click is dropped while routing runs. Unlike a single click it does not look for a
    // line, so one on a line opens the page beneath.
    if (FLoadingState == TFlowChartLoadingState::wsIdle && under && OnPageDbClick)
        DispatchDbClickPageEvent(under->Page());
}

void TPageFlowChartContent::DrawingboardKeyDown(int& key)
{
    if (!FEnable || !FViewport)
        return;
    const bool idle = FLoadingState == TFlowChartLoadingState::wsIdle;
    const QPoint pos = FViewport->ViewportPosition();
    const int client = FViewport->ClientSize().height();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (idle && FCurrentSelected && OnPageDbClick)
            DispatchDbClickPageEvent(FCurrentSelected->Page());
        break;
    case Qt::Key_Escape:
        if (idle)
            DispatchCloseEvent();
        break;
    case Qt::Key_PageUp:
        FViewport->SetViewportPosition(QPoint(pos.x(), pos.y() - client));
        break;
    case Qt::Key_PageDown:
        FViewport->SetViewportPosition(QPoint(pos.x(), pos.y() + client));
        break;
    case Qt::Key_End:
        // Puts the end of the chart at the bottom of the view: a height of 3000 in a view of 600
        // scrolls to 2400.
        FViewport->SetViewportPosition(QPoint(pos.x(), FContentSize.height() - client));
        break;
    case Qt::Key_Home:
        FViewport->SetViewportPosition(QPoint(pos.x(), 0));
        break;
    default:
        // Leaves key as it is, so that it counts as not handled.
        return;
    }
    // Tells the line layer that the key was used. Enter and Escape are used up even when routing
    // keeps them from acting.
    key = 0;
}

void TPageFlowChartContent::DispatchDbClickPageEvent(TVellPage* page)
{
    // Switched off at once, not in the delayed call, so a second click or key in between cannot
    // ask twice.
    FEnable = false;
    // After the input event that asked has been handled.
    Rtl::TScheduler::Instance().CallLater(0, [this, page]() {
        if (OnPageDbClick)
            OnPageDbClick(page);
    }, this);
}

void TPageFlowChartContent::DispatchCloseEvent()
{
    // Set before the callback, so input that arrives while it runs is ignored.
    FEnable = false;
    if (OnCloseEvent)
        OnCloseEvent();
}

void TPageFlowChartContent::Paint(Fmx::TCanvas& canvas)
{
    TControl::Paint(canvas);
    Fmx::TBrush ground(Fmx::TBrushKind::Solid, FParams.BackgroundColor());
    // AbsoluteOpacity includes the opacity of the parents, so the ground fades along with them.
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()), ground);
}
