/*
 * Ties the append and detach handle and the gap handle to whichever repeater is selected. Follow
 * binds both to it, and the handle's Com() then serves as the one record of the current repeater,
 * which the other methods read through Repeater(). Hover places the gap handle, and a later Press
 * relies on that placing before it falls back to the cell under the pointer. Button callbacks end
 * in Append or ToggleDetached, which change the page through the worker.
 */
#include "ui/editor/UVellRepeaterAids.h"

#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterGaps.h"
#include "ui/editor/TRepeaterDetachCmd.h"
#include "ui/editor/UVellGaper.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellRepeaterButtons.h"
#include "ui/editor/UVellRepeaterHander.h"

TVellRepeaterAids::TVellRepeaterAids(Fmx::TControl& frame, TVellPageWorker& worker) : FFrame(frame), FWorker(worker)
{
    FHander = &frame.Add<THander>();
    FHander->OnDispatchHanderMode = [this](TComSizeMode mode) { Append(mode); };
    FHander->DetachedButton().OnToggle = [this](TVellRepeaterItem& cell, bool detach) {
        ToggleDetached(cell, detach);
    };
    FGaper = &frame.Add<TGaper>();
    FGaper->SetWorker(&worker);
}

TVellRepeaterAids::~TVellRepeaterAids()
{
    // Takes the notice callback off the repeater, which may outlive this object; the callback
    // captures this.
    Follow(nullptr);
}

TVellRepeater* TVellRepeaterAids::Repeater() const
{
    return FHander->Com();
}

void TVellRepeaterAids::Follow(TVellComponent* single)
{
    auto* repeater = dynamic_cast<TVellRepeater*>(single);
    // Repeater() still gives the old one here, because SetCom runs further down; moving this below
    // SetCom would leave the old callback in place.
    if (TVellRepeater* old = Repeater(); old && old != repeater)
        old->OnNotice = nullptr;
    if (repeater)
        repeater->OnNotice = [this](const QString& text) { Notice(text); };
    FHander->SetCom(repeater);
    FHander->SetVisible(repeater != nullptr);
    if (repeater) {
        FHander->SetBoundsRect(FFrame.LocalRect());
        FHander->BringToFront();
    }
    if (!repeater && FGaper->Visible())
        FGaper->HideSelf();
    FGaper->SetRepeaterObj(repeater);
}

void TVellRepeaterAids::Notice(const QString& text)
{
    static_cast<IVellPageWorker&>(FWorker).NoticeUser(text);
}

bool TVellRepeaterAids::Hover(const QPointF& point, Fmx::TCursor& cursor)
{
    TVellRepeater* repeater = Repeater();
    if (!repeater || FHander->IsMouseDown())
        return false;
    FGaper->Init(repeater->VertGap(), repeater->HoriGap());
    const TGapHit hit = TRepeaterGaps::HitAt(*repeater, point, float(FGaper->GripSize2()), FFrame.Size());
    // Also called on a miss, so that the gap handle learns that no edge is near.
    FGaper->UpdateBounds(hit);
    if (hit.Mode == TGaperMode::gmNone)
        return false;
    cursor = hit.Mode == TGaperMode::gmVert ? Fmx::TCursor::SizeNS : Fmx::TCursor::SizeWE;
    return true;
}

bool TVellRepeaterAids::Press(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& point)
{
    TVellRepeater* repeater = Repeater();
    if (!repeater || button != Fmx::TMouseButton::Left)
        return false;
    // No hit test of its own: the mode comes from the gap handle as it was last placed.
    if (FGaper->Mode() != TGaperMode::gmNone) {
        FGaper->SetRepeaterObj(repeater);
        // Frame coordinates become the gap handle's own: a press at x 50 on a handle at x 46
        // arrives as 4.
        if (FGaper->DispatchMouseDown(button, shift, point.x() - FGaper->Position().x(),
                                      point.y() - FGaper->Position().y()))
            return true;
    }
    // Reached as well when the gap handle declines the press; the false result lets the frame
    // carry on with it.
    repeater->TriggerMouseDown(point);
    FHander->Press();
    return false;
}

void TVellRepeaterAids::Release()
{
    if (FHander->IsMouseDown())
        FHander->Release();
}

void TVellRepeaterAids::Append(TComSizeMode mode)
{
    TVellRepeater* repeater = Repeater();
    if (!repeater)
        return;
    if (mode == TComSizeMode::SmHori)
        FWorker.AssignComPropValue({repeater}, QStringLiteral("Width"), repeater->WidthWithAnotherColumn());
    else
        FWorker.AssignComPropValue({repeater}, QStringLiteral("Height"), repeater->HeightWithAnotherRow());
}

// Asked before the cell changes, as every edit of the page is.
void TVellRepeaterAids::ToggleDetached(TVellRepeaterItem& cell, bool detach)
{
    if (FWorker.RefuseLockedPageEdit())
        return;
    auto command = std::make_unique<TRepeaterDetachCmd>(cell, detach);
    // Recorded only when Apply succeeds, so a refused toggle leaves no undo step.
    if (command->Apply(cell))
        FWorker.RecordEdit(std::move(command), TPageContentChangedType::CcComProperyChanged);
}
