// The link-drag bars of the one selected component: one bar per page link,
// beside the link's hot spot, carrying the link and the interaction entry of
// the same index. The bars live on the selection frame, so they follow the
// frame while it is dragged, and are scaled by 1 / zoom so that they keep
// their screen size.
#include "ui/editor/UPageLinkBars.h"

#include <algorithm>
#include <cmath>

#include "ui/editor/UVellPageWorker.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellLinkDragButtonBar.h"
#include "ui/editor/UVellLinkTargetPageThumbPanel.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"

namespace {

// Room kept between a bar and its link area, in screen pixels.
constexpr qreal LinkBarGap = 6;
// Time the pointer has to get from a link point, or a link row of the
// property area, onto the target card.
constexpr int ThumbHideDelayMs = 1000;

TVellLinks* LinkBarLinksOf(const TVellComponent& com)
{
    return dynamic_cast<TVellLinks*>(com.Links());
}

TInteractiveEntries* LinkBarEntriesOf(const TVellComponent& com)
{
    return dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
}

bool IsLinkBarOnMaster(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("Master");
}

} // namespace

TVellComponent* TPageLinkBars::LinkDragSelCom() const
{
    if (!FW.FCurrentPage || !FW.FSelection.ActiveGroup() || FW.FSelection.ActiveGroup()->SelItems().size() != 1)
        return nullptr;
    return FW.FSelection.ActiveGroup()->SelItems().first();
}

void TPageLinkBars::CreateLinkDragButtonbars()
{
    RemoveLinkDragButtonbars();
    TVellComponent* com = LinkDragSelCom();
    FSelComForCreateLinkDragButtonbars = com;
    TVellLinks* links = com && com->IsShow() && com->IsSupportSetAsSource() ? LinkBarLinksOf(*com) : nullptr;
    if (!links || FW.FWorkerStatus != TPageWorkerStatus::WsNormal)
        return;
    TInteractiveEntries* entries = LinkBarEntriesOf(*com);
    for (int i = 0; i < links->Count(); ++i) {
        auto& bar = FW.FSelectFrame->Add<TVellLinkDragButtonBar>(FW.FCurrentPage);
        bar.SetVisible(false);
        bar.AttachLink(links->Link(i));
        bar.AttachInteractiveEntry(entries ? entries->Entry(i) : nullptr);
        FLinkDragButtonbarList.append(&bar);
    }
    if (FLinkDragButtonbarList.isEmpty())
        return;
    ShowLinkDragButtonbars();
    if (OnLinkDragButtonbarsCreated)
        OnLinkDragButtonbarsCreated(&FW);
}

void TPageLinkBars::ResetLinkDragButtonbars(bool isNeedDelay)
{
    TVellComponent* com = LinkDragSelCom();
    if (!com)
        return;
    FIsAllLinkItemsHoriLayout = false;
    const IVellComLinks* links = com->Links();
    if (links && links->Count() > 1 && com->TypeID() != QLatin1String("ComboBox")) {
        // Side by side only when every hot spot starts at the same height.
        const qreal top = links->AreaRect(0).top();
        FIsAllLinkItemsHoriLayout = true;
        for (int i = 1; i < links->Count(); ++i)
            if (links->AreaRect(i).top() != top)
                FIsAllLinkItemsHoriLayout = false;
    }
    if (!isNeedDelay) {
        PlaceLinkDragButtonbars();
        return;
    }
    FIsDelayDisplayLinkDragBtn = true;
    Rtl::TScheduler::Instance().CallLater(1, [this] {
        FIsDelayDisplayLinkDragBtn = false;
        ShowLinkDragButtonbars();
    }, &FW);
}

void TPageLinkBars::PlaceLinkDragButtonbars()
{
    TVellComponent* com = LinkDragSelCom();
    const IVellComLinks* links = com ? com->Links() : nullptr;
    if (!links)
        return;
    // The hot spots follow the component's size only as it is painted; a
    // component just made or resized has not been yet.
    com->RefreshLinkArea();
    com->Repaint();
    const qreal z = FW.FScaleValue > 0 ? FW.FScaleValue : 1;
    const int linkCount = links->Count();
    const bool oneLink = linkCount == 1;
    // Above or below the hot spots when they share a row (or there is one),
    // unless the component shows the assist toolbar: that strip above it
    // would cover the points, so they go beside its right edge instead.
    const bool hasAssistBar = dynamic_cast<const IAssistToolbarCom*>(com) != nullptr;
    const bool vertical = ((FIsAllLinkItemsHoriLayout || oneLink) && !hasAssistBar) ||
                          com->TypeID() == QLatin1String("Top ActionBar");
    const auto* overTop = dynamic_cast<const IInvalidDragButtonOverTopRule*>(com);
    const auto* overRight = dynamic_cast<const IInvalidDragButtonOverRightRule*>(com);
    const bool mayJumpBelow = !overTop || !overTop->IsInvalidDragButtonOverTop();
    const bool mayJumpLeft = !overRight || !overRight->IsInvalidDragButtonOverRight();
    // The visible part of the canvas and the component, in screen-sized
    // (absolute) units, decide whether a bar would be cut off.
    const QRectF visible = FW.FContent->LocalToAbsolute(FW.GetActualVisualWorkContentRect());
    const QRectF comAbs = com->LocalToAbsolute(com->LocalRect());
    const int n = std::min(linkCount, int(FLinkDragButtonbarList.size()));
    for (int i = 0; i < n; ++i) {
        TVellLinkDragButtonBar* bar = FLinkDragButtonbarList.at(i);
        const TVellLink* link = bar->Link();
        const QRectF area = links->AreaRect(i);
        const qreal bw = bar->Width();
        const qreal bh = bar->Height();
        bar->SetIsVertLayout(FIsAllLinkItemsHoriLayout);
        bar->SetVisible(link && link->Enabled);
        bar->SetScaleFactors(1 / z, 1 / z);
        bool jumpedBelow = false;
        bool jumpedLeft = false;
        qreal x = 0;
        qreal y = 0;
        if (vertical) {
            if (comAbs.top() - 2 - bh < visible.top() && mayJumpBelow) {
                y = com->Height() + 2 / z;
                jumpedBelow = true;
            } else {
                y = area.top() - (bh + 2) / z;
            }
            x = oneLink ? area.right() - (bw + 4) / z : area.left() + (area.width() - bw / z) / 2;
        } else {
            y = oneLink ? area.top() : area.top() + (area.height() - bh / z) / 2;
            if (comAbs.right() + LinkBarGap + bw > visible.right() && mayJumpLeft) {
                x = -(bw + LinkBarGap) / z;
                jumpedLeft = true;
            } else {
                x = area.right() + LinkBarGap / z;
            }
        }
        // On whole screen pixels, rounded in floating point: a component
        // from elsewhere may lie further out than an int counts.
        const QPointF local(std::round(x * z) / z, std::round(y * z) / z);
        bar->SetPosition(FW.FSelectFrame->AbsoluteToLocal(com->LocalToAbsolute(local)));
        const qreal barBottom = local.y() + bh / z;
        const qreal barRight = local.x() + bw / z;
        bool canShow = true;
        if (area.isEmpty())
            canShow = false;
        else if (oneLink)
            canShow = true;
        else if (jumpedLeft)
            canShow = com->Height() >= barBottom;
        else if (jumpedBelow)
            canShow = com->Width() >= barRight;
        else
            canShow = com->Height() >= barBottom && com->Width() >= area.right();
        bar->SetIsCanShow(canShow);
    }
}

void TPageLinkBars::ShowLinkDragButtonbars()
{
    TVellComponent* com = LinkDragSelCom();
    if (!com || FLinkDragButtonbarList.isEmpty() || com != FSelComForCreateLinkDragButtonbars)
        return;
    for (const TVellLinkDragButtonBar* bar : FLinkDragButtonbarList)
        if (!bar->Link())
            return;
    ResetLinkDragButtonbars(false);
    const bool master = IsLinkBarOnMaster(*com);
    for (TVellLinkDragButtonBar* bar : FLinkDragButtonbarList)
        bar->SetVisible(bar->IsCanShow() && bar->Link()->Enabled && !master);
}

void TPageLinkBars::RemoveLinkDragButtonbars()
{
    // The bars go on a later turn, since one of them may be handling the
    // pointer right now; hidden at once they take no more input.
    for (TVellLinkDragButtonBar* bar : FLinkDragButtonbarList) {
        bar->SetVisible(false);
        bar->Release();
    }
    FLinkDragButtonbarList.clear();
    FSelComForCreateLinkDragButtonbars = nullptr;
}

void TPageLinkBars::ShowLinkTargetPageThumbPanel(TVellPage* targetPage, const QPointF& pos, qreal anchorWidth)
{
    if (!targetPage)
        return;
    Rtl::TScheduler::Instance().Cancel(FPendingThumbHide);
    if (!FLinkTargetPagethumbPanel) {
        FLinkTargetPagethumbPanel = &FW.Add<TVellLinkTargetPageThumbPanel>();
        FLinkTargetPagethumbPanel->SetVisible(false);
        // A click on the card follows the link like a click on its flag.
        FLinkTargetPagethumbPanel->OnSkip = [this](Fmx::TControl*, const QString& comID, const QString& pageID) {
            HideLinkTargetPagePanel();
            FW.SkipToTargetPage(comID, pageID);
        };
        FLinkTargetPagethumbPanel->OnMouseLeave = [this](Fmx::TControl*) { HideLinkTargetPagePanelSoon(); };
    }
    // Like the link points, the card keeps its screen size at any zoom.
    const qreal zoom = FW.GetScaleValue() > 0 ? FW.GetScaleValue() : 1;
    FLinkTargetPagethumbPanel->SetScale(QPointF(1 / zoom, 1 / zoom));
    FLinkTargetPagethumbPanel->ShowThumb(targetPage, CardPlace(pos, anchorWidth, zoom));
}

// The canvas cuts off whatever lies past its edge: beside a point near the
// right edge the card goes to the point's left, and it never runs past the
// bottom.
QPointF TPageLinkBars::CardPlace(const QPointF& pos, qreal anchorWidth, qreal zoom) const
{
    const QSizeF card = FLinkTargetPagethumbPanel->Size() / zoom;
    const QRectF room = FW.LocalRect();
    QPointF at = pos;
    if (at.x() + card.width() > room.right())
        at.setX(pos.x() - anchorWidth - card.width());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - card.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - card.height())));
    return at;
}

void TPageLinkBars::HideLinkTargetPagePanel()
{
    Rtl::TScheduler::Instance().Cancel(FPendingThumbHide);
    if (FLinkTargetPagethumbPanel)
        FLinkTargetPagethumbPanel->HideThumb();
}

void TPageLinkBars::HideLinkTargetPagePanelSoon()
{
    if (!FLinkTargetPagethumbPanel || !FLinkTargetPagethumbPanel->Visible())
        return;
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    scheduler.Cancel(FPendingThumbHide);
    FPendingThumbHide = scheduler.CallLater(
        ThumbHideDelayMs,
        [this] {
            if (FLinkTargetPagethumbPanel && !FLinkTargetPagethumbPanel->IsMouseOver())
                FLinkTargetPagethumbPanel->HideThumb();
        },
        &FW);
}
