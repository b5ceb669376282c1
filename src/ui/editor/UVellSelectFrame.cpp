/*
 * Draws the frame around the selected components and turns presses, drags and keys on it into
 * moves, resizes, copies and selection changes. Refresh fits the frame to the selection. A press
 * goes through MouseDown and PickPress to BeginGesture, which stores the starting bounds;
 * MouseMove and DragStep then change the frame alone, with snapping. MouseUp ends the gesture and
 * CommitGesture carries the frame's change over to the components as one recorded edit, while
 * CancelGesture just puts the frame back. FIsMouseDown, FCloning and the FCanSize flags tell a
 * move, a copy and a resize apart.
 */
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UWholeComponentNotes.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UPageKeyEdits.h"

#include "model/components/core/UVellComInterface.h"
#include "ui/editor/UTableEditor.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "ui/editor/TPropertyCmd.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UVellCurveAdjuster.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellRepeaterAids.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor SelectionColor = 0xFF41C7D6;
constexpr Fmx::TAlphaColor SizeLockedColor = 0xFFFF0000;
constexpr Fmx::TAlphaColor AutoSizeColor = 0xFF0000FF;
constexpr Fmx::TAlphaColor MasterColor = 0xFFFF33CC;
constexpr Fmx::TAlphaColor RepeaterColor = 0xFF007FFF;
// A copy dropped this close to where it started is taken for a slip.
constexpr qreal CloneThreshold = 4;

using TGrip = TVellSelectFrame::TGrip;
// Sides come before corners, and HitTestGrips takes the first match, so a side wins where two hot
// areas overlap.
constexpr TGrip AllGrips[] = {TGrip::L, TGrip::T, TGrip::R, TGrip::B, TGrip::LT, TGrip::RT, TGrip::RB, TGrip::LB};

bool IsSide(TGrip grip)
{
    return grip == TGrip::L || grip == TGrip::T || grip == TGrip::R || grip == TGrip::B;
}

bool Has(Fmx::TShiftState shift, Fmx::TShiftStateFlag flag)
{
    return shift.testFlag(flag);
}

// The colour of one selected component says what it is and what sizing it
// takes; several together are just a selection.
Fmx::TAlphaColor BorderColourOf(const TVellComponent* single)
{
    // The order is the priority: a size-locked master shows the locked colour, not the master's,
    // and auto size also goes before the kind.
    if (!single)
        return SelectionColor;
    if (single->SizeLocked())
        return SizeLockedColor;
    if (single->IsAutoSize())
        return AutoSizeColor;
    if (dynamic_cast<const TVellMaster*>(single))
        return MasterColor;
    if (dynamic_cast<const TVellRepeater*>(single))
        return RepeaterColor;
    return SelectionColor;
}

// Masters and repeaters carry a lot of content: a lighter tint while they
// move keeps it readable.
QColor MoveFillOf(const TVellComponent* single)
{
    // The mask drops the colour's own alpha and the OR sets a new one: 0x1A is 26 of 255, about 10
    // percent, against 0x33, 20 percent, for other selections.
    if (dynamic_cast<const TVellMaster*>(single))
        return QColor::fromRgba((MasterColor & 0x00FFFFFF) | 0x1A000000);
    if (dynamic_cast<const TVellRepeater*>(single))
        return QColor::fromRgba((RepeaterColor & 0x00FFFFFF) | 0x1A000000);
    return QColor::fromRgba((SelectionColor & 0x00FFFFFF) | 0x33000000);
}

} // namespace

TVellSelectFrame::TVellSelectFrame()
{
    SetName(QStringLiteral("SelectFrame"));
    SetVisible(false);
    SetCanFocus(true);
    FRestrictSize = true;
    FRestrictSizeWithParentControl = false;
}

TVellSelectFrame::~TVellSelectFrame() = default;

// ---- Selection.

TVellGroup* TVellSelectFrame::ActiveGroup() const
{
    return FWorker ? FWorker->ActiveGroup() : nullptr;
}

QList<TVellComponent*> TVellSelectFrame::Selection() const
{
    TVellGroup* group = ActiveGroup();
    return group ? group->SelItems() : QList<TVellComponent*>();
}

TVellComponent* TVellSelectFrame::Single() const
{
    const QList<TVellComponent*> selection = Selection();
    return selection.size() == 1 ? selection.first() : nullptr;
}

bool TVellSelectFrame::IsPlural() const
{
    // Several components of which none can be sized do not count as plural. GripExists then asks
    // the first one, whose size modes offer no direction, and no grips appear. The flag is as
    // fresh as the last ConfirmSizeModeAndMinSize.
    return Selection().size() > 1 && !FAllComsIsFixedSize;
}

void TVellSelectFrame::Refresh()
{
    const QList<TVellComponent*> selection = Selection();
    // A drag belongs to the components it started with. If the selection now differs, in members
    // or in order, the drag is dropped. Only pointers are compared here, so a component that has
    // since been freed is not touched.
    if (FGestureActive) {
        QList<TVellComponent*> started;
        for (const TStart& start : FStarts)
            started << start.Com;
        if (started != selection)
            CancelGesture();
    }
    if (selection.isEmpty() || !Parent() || !FWorker) {
        Reset();
        return;
    }
    // During a drag the frame is ahead of its components; fitting it to them now would throw it
    // back to the start.
    if (FGestureActive)
        return;
    // The group's rectangle is moved into the frame's parent space: a component at (10, 20) with a
    // group offset of (5, 5) puts the frame at (15, 25).
    const QRectF local = ActiveGroup()->GetAvailableComsRect(selection).translated(FWorker->GroupOffset());
    SetBounds(local.x(), local.y(), local.width(), local.height());
    ConfirmSizeModeAndMinSize();
    SetVisible(true);
    BringToFront();
    FollowTable(selection.size() == 1 ? selection.first() : nullptr);
    FollowRepeater(selection.size() == 1 ? selection.first() : nullptr);
    Repaint();
    // A value typed in the inspector also leads here; taking the focus then would interrupt the
    // typing.
    if (!FWorker->IsValueFromInspectorFlag() && Host())
        SetFocus();
}

void TVellSelectFrame::Reset()
{
    EndGesture();
    SetVisible(false);
    FollowTable(nullptr);
    FollowRepeater(nullptr);
}

void TVellSelectFrame::FollowRepeater(TVellComponent* single)
{
    // The aids are made when a repeater is first selected alone. Once they exist they are told of
    // other selections too, null included, so that they can let go of the old repeater.
    if (!FRepeaterAids && (!FWorker || !dynamic_cast<TVellRepeater*>(single)))
        return;
    if (!FRepeaterAids)
        FRepeaterAids = std::make_unique<TVellRepeaterAids>(*this, *FWorker);
    FRepeaterAids->Follow(single);
}

void TVellSelectFrame::FollowTable(TVellComponent* single)
{
    // Created on the first single selection that is a table, as a child of the frame's parent and
    // not of the frame. Later calls pass through whatever is selected, so the editor can leave a
    // table.
    if (!FTableEditor && (!single || !FWorker || !Parent() || !dynamic_cast<ITable*>(single)))
        return;
    if (!FTableEditor)
        FTableEditor = &Parent()->Add<TTableEditor>(*FWorker);
    FTableEditor->Follow(single);
}

// Caches what can be sized and the smallest frame size. For several components the minimum is the
// largest demand on each axis, where a component that cannot be sized along an axis demands at
// least its present extent. One that can shrink to 20 beside one fixed at 80 wide gives a minimum
// width of 80.
void TVellSelectFrame::ConfirmSizeModeAndMinSize()
{
    const QList<TVellComponent*> selection = Selection();
    if (selection.size() == 1) {
        FAllComsIsFixedSize = selection.first()->SizeModes().IsEmpty();
        FMinSize = selection.first()->ComMinSize();
        return;
    }
    FAllComsIsFixedSize = true;
    qreal w = 0, h = 0;
    for (const TVellComponent* com : selection) {
        const TComSizeModes modes = com->SizeModes();
        const QSizeF minimum = com->ComMinSize();
        const bool hori = modes.Contains(TComSizeMode::SmHori);
        const bool vert = modes.Contains(TComSizeMode::SmVert);
        w = std::max(w, hori ? minimum.width() : std::max<qreal>(com->Width(), minimum.width()));
        h = std::max(h, vert ? minimum.height() : std::max<qreal>(com->Height(), minimum.height()));
        if (hori || vert)
            FAllComsIsFixedSize = false;
    }
    FMinSize = QSizeF(w, h);
}

// ---- Grips.

qreal TVellSelectFrame::ScreenUnit() const
{
    // The size of one local unit after mapping to absolute coordinates. A result of zero is
    // replaced by 1, because GetGripSize2 divides by it. At double zoom the unit is 2, so grips
    // take half as many local units and look the same size.
    const qreal unit = LocalToAbsolute(QRectF(0, 0, 1, 1)).width();
    return unit > 0 ? unit : 1;
}

float TVellSelectFrame::GetGripSize2() const
{
    return float(GripScreenSize / ScreenUnit());
}

QPointF TVellSelectFrame::GripCentre(TGrip grip) const
{
    const qreal w = Width(), h = Height();
    switch (grip) {
    case TGrip::L: return {0, h / 2};
    case TGrip::T: return {w / 2, 0};
    case TGrip::R: return {w, h / 2};
    case TGrip::B: return {w / 2, h};
    case TGrip::LT: return {0, 0};
    case TGrip::RT: return {w, 0};
    case TGrip::RB: return {w, h};
    case TGrip::LB: return {0, h};
    }
    return {};
}

QRectF TVellSelectFrame::GripRect(TGrip grip) const
{
    const qreal g = GripSize();
    const QPointF c = GripCentre(grip);
    return QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g);
}

QRectF TVellSelectFrame::HotArea(TGrip grip) const
{
    QRectF area = GripRect(grip);
    UpdateGripSize(area);
    return area;
}

bool TVellSelectFrame::GripExists(TGrip grip) const
{
    // Sizing in proportion changes both axes together, so just the corners remain.
    if (IsSide(grip) && FIsProportionSizing)
        return false;
    if (IsPlural())
        return true;
    const TVellComponent* first = Selection().isEmpty() ? nullptr : Selection().first();
    if (!first)
        return false;
    const TComSizeModes modes = first->SizeModes();
    const bool hori = modes.Contains(TComSizeMode::SmHori);
    const bool vert = modes.Contains(TComSizeMode::SmVert);
    switch (grip) {
    case TGrip::L:
    case TGrip::R: return hori;
    case TGrip::T:
    case TGrip::B: return vert;
    default: return hori && vert;
    }
}

QList<QRectF> TVellSelectFrame::GripRects() const
{
    QList<QRectF> rects;
    for (TGrip grip : AllGrips)
        if (GripExists(grip))
            rects << GripRect(grip);
    return rects;
}

bool& TVellSelectFrame::HotFlag(TGrip grip)
{
    switch (grip) {
    case TGrip::L: return FHot_L;
    case TGrip::T: return FHot_T;
    case TGrip::R: return FHot_R;
    case TGrip::B: return FHot_B;
    case TGrip::LT: return FHot_LT;
    case TGrip::RT: return FHot_RT;
    case TGrip::RB: return FHot_RB;
    case TGrip::LB: return FHot_LB;
    }
    return FHot_L;
}

bool TVellSelectFrame::HotFlagOf(TGrip grip) const
{
    // Lends HotFlag's mapping to const callers; the flag is read and not changed, so the cast
    // leaves the object as it was.
    return const_cast<TVellSelectFrame*>(this)->HotFlag(grip);
}

bool& TVellSelectFrame::SizeFlag(TGrip grip)
{
    switch (grip) {
    case TGrip::L: return FCanSize_L;
    case TGrip::T: return FCanSize_T;
    case TGrip::R: return FCanSize_R;
    case TGrip::B: return FCanSize_B;
    case TGrip::LT: return FCanSize_LT;
    case TGrip::RT: return FCanSize_RT;
    case TGrip::RB: return FCanSize_RB;
    case TGrip::LB: return FCanSize_LB;
    }
    return FCanSize_L;
}

bool TVellSelectFrame::AnyHot() const
{
    for (TGrip grip : AllGrips)
        if (HotFlagOf(grip))
            return true;
    return false;
}

bool TVellSelectFrame::HitTestGrips()
{
    // Tests FMouseDownPos, so the press point has to be set, and corrected after a new pick,
    // before this call. One size flag at most is raised per call.
    for (TGrip grip : AllGrips)
        if (GripExists(grip) && HotArea(grip).contains(FMouseDownPos)) {
            SizeFlag(grip) = true;
            return true;
        }
    return false;
}

bool TVellSelectFrame::CanSizeProportionally() const
{
    const TVellComponent* single = Single();
    return single && FIsProportionSizing && single->IsSizingProportionAllowed();
}

void TVellSelectFrame::UpdateHotGrips(const QPointF& point)
{
    const TVellComponent* single = Single();
    const TComSizeModes modes = single ? single->SizeModes() : TComSizeModes();
    // Without a single component both directions count as open here; the size modes of several
    // components are not looked at for the hot state.
    const bool hori = !single || modes.Contains(TComSizeMode::SmHori);
    const bool vert = !single || modes.Contains(TComSizeMode::SmVert);
    bool changed = false;
    auto set = [&](TGrip grip, bool value) {
        bool& flag = HotFlag(grip);
        changed |= flag != value;
        flag = value;
    };
    set(TGrip::L, hori && HotArea(TGrip::L).contains(point));
    set(TGrip::T, vert && HotArea(TGrip::T).contains(point));
    set(TGrip::R, hori && HotArea(TGrip::R).contains(point));
    set(TGrip::B, vert && HotArea(TGrip::B).contains(point));
    const std::pair<TGrip, bool*> corners[] = {{TGrip::LT, &FHot_LT_Old},
                                               {TGrip::RT, &FHot_RT_Old},
                                               {TGrip::LB, &FHot_LB_Old},
                                               {TGrip::RB, &FHot_RB_Old}};
    for (const auto& [grip, old] : corners) {
        // The Old flags remember which corner was last under the pointer. While sizing in
        // proportion the pointer can drift away from the corner it drags, so a remembered corner
        // stays hot instead of being tested again.
        if (FIsProportionSizing && FSizing && *old) {
            set(grip, true);
            continue;
        }
        *old = hori && vert && HotArea(grip).contains(point);
        set(grip, *old);
    }
    // Side grips do not exist while sizing in proportion, so whatever was set for them above is
    // taken back.
    if (FIsProportionSizing)
        for (TGrip grip : {TGrip::L, TGrip::T, TGrip::R, TGrip::B})
            set(grip, false);
    if (changed)
        Repaint();
    UpdateCursor(point);
}

void TVellSelectFrame::UpdateCursor(const QPointF&)
{
    const bool ok = !FIsProportionSizing || CanSizeProportionally();
    if ((FHot_LT || FHot_RB) && ok)
        SetCursor(Fmx::TCursor::SizeNWSE);
    else if ((FHot_RT || FHot_LB) && ok)
        SetCursor(Fmx::TCursor::SizeNESW);
    else if ((FHot_L || FHot_R) && ok)
        SetCursor(Fmx::TCursor::SizeWE);
    else if ((FHot_T || FHot_B) && ok)
        SetCursor(Fmx::TCursor::SizeNS);
    else
        SetCursor(Fmx::TCursor::Default);
}

bool TVellSelectFrame::HitAvailable(Fmx::TShiftState shift) const
{
    using F = Fmx::TShiftStateFlag;
    // The second press of a double click carries Double, which is dropped before comparing. The
    // comparison is exact: Left alone passes, but Left with Shift fails and goes on to the toggle
    // branch of MouseDown, unless a corner is hot, where Shift asks for proportional sizing.
    const Fmx::TShiftState buttons = shift & ~Fmx::TShiftState(F::Double);
    if (buttons == Fmx::TShiftState(F::Left) || buttons == Fmx::TShiftState(F::Right) || Has(shift, F::Alt))
        return true;
    return Has(shift, F::Shift) && (FHot_LT || FHot_RT || FHot_RB || FHot_LB);
}

bool TVellSelectFrame::PointInObjectLocal(qreal x, qreal y) const
{
    const QPointF point(x, y);
    // A connector's handles lie on its box: a press there drags the handle
    // from the curve adjuster below, not the connector.
    if (FWorker && dynamic_cast<const IVellCurveAdjustable*>(Single()) &&
        FWorker->CurveAdjuster()->IsOverHandle(LocalToAbsolute(point)))
        return false;
    if (LocalRect().contains(point))
        return true;
    for (const QRectF& grip : GripRects())
        if (grip.contains(point))
            return true;
    return false;
}

void TVellSelectFrame::DoMouseLeave()
{
    TSizeMoveControl::DoMouseLeave();
    // A drag often leaves the frame's area; its hot grips and cursor must last until the release.
    if (FGestureActive)
        return;
    for (TGrip grip : AllGrips)
        HotFlag(grip) = false;
    FHot_LT_Old = FHot_LB_Old = FHot_RT_Old = FHot_RB_Old = false;
    FIsHoveredLinkFlag = false;
    FHoveredLinkTargetPageID.clear();
    SetCursor(Fmx::TCursor::Default);
    Repaint();
}

// ---- Gestures.

void TVellSelectFrame::SetMouseDownState(bool value)
{
    // FOriginIsMouseDown keeps the state so that MouseMove can restore FIsMouseDown from it on the
    // next move; the two are set together for that reason.
    FOriginIsMouseDown = value;
    FIsMouseDown = value;
}

void TVellSelectFrame::BeginGesture()
{
    // Takes the bounds and size limits of the selection as they are now. FittedRect, CommitGesture
    // and the undo values all work from these starts, so this must run before the frame moves.
    FStarts.clear();
    for (TVellComponent* com : Selection()) {
        FStarts << TStart{com, com->BoundsRect(), SizeBoundValuesOf(com)};
    }
    FOldPositionPoint = Position();
    FOldBounds = BoundsRect();
    FGestureActive = true;
    if (FWorker)
        FWorker->Snapping().RefreshSnapGuides();
    Capture();
    Repaint();
}

void TVellSelectFrame::EndGesture()
{
    // Read before the flag falls, since this also runs when no gesture is going on. The flags are
    // reset in either case, but the table editor, the capture, the snap lines and the auto scroll
    // are touched only after a real gesture.
    const bool wasActive = FGestureActive;
    FGestureActive = false;
    SetMouseDownState(false);
    FIsMouseDownDispatchedFromCom = false;
    FCloning = false;
    FIsMoving = false;
    FSizing = false;
    FIsProportionSizing = false;
    DisableAllGrips();
    // Callers that still need the starting bounds have to copy them first, as MouseUp does.
    // FOldBounds is left alone.
    FStarts.clear();
    if (wasActive && FTableEditor && FTableEditor->MasterCom())
        FTableEditor->Refresh();
    if (wasActive) {
        ReleaseCapture();
        if (FWorker) {
            FWorker->Snapping().HideSnapAlignlines();
            if (FWorker->ScrollView())
                FWorker->ScrollView()->StopAutoScroll();
        }
    }
}

bool TVellSelectFrame::CancelGesture()
{
    if (!FGestureActive)
        return false;
    const QRectF old = FOldBounds;
    EndGesture();
    // Restoring the frame is enough: until CommitGesture runs, the drag has not written to the
    // components.
    SetBoundsRect(old);
    Repaint();
    if (FWorker)
        FWorker->Assist().RefreshAssistToolbar();
    return true;
}

void TVellSelectFrame::MouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    MouseDown(button, shift, x, y);
    FIsMouseDownDispatchedFromCom = FIsMouseDown;
}

void TVellSelectFrame::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TSizeMoveControl::MouseDown(button, shift, x, y);
    // A press arriving in the middle of a drag, such as a second button, abandons that drag before
    // starting over.
    if (FGestureActive)
        CancelGesture();
    FIsMouseDownDispatchedFromCom = false;
    if (!FWorker || Selection().isEmpty())
        return;
    FRestrictSizeRect = FWorker->ComsAvailableArea();
    FMousePos = QPointF(x, y);
    FMouseDownPos = FOldMouseDownPos = FMousePos;
    // Kept in absolute coordinates as well, because the frame moves under the pointer and its
    // local coordinates shift with it. MouseUp needs a fixed reference to tell whether the pointer
    // travelled.
    FAbsoluteMouseDownPos = LocalToAbsolute(FMousePos);
    if (FWorker->IsEditLocked()) {
        FWorker->RefuseLockedPageEdit();
        return;
    }
    // Near a repeater's gap the gap handle takes the press.
    if (FRepeaterAids && !AnyHot() && FRepeaterAids->Press(button, shift, FMousePos))
        return;
    if (HitAvailable(shift))
        PickPress(button, shift, FAbsoluteMouseDownPos);
    else if (FIsHoveredLinkFlag && (Has(shift, Fmx::TShiftStateFlag::Shift) || Has(shift, Fmx::TShiftStateFlag::Ctrl)))
        FWorker->SkipToTargetPage(Single() ? Single()->ID() : QString(), FHoveredLinkTargetPageID);
    else if (Has(shift, Fmx::TShiftStateFlag::Shift) || Has(shift, Fmx::TShiftStateFlag::Ctrl))
        TogglePress(FAbsoluteMouseDownPos);
}

void TVellSelectFrame::PickPress(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolute)
{
    TVellGroup* group = ActiveGroup();
    TVellComponent* picked = group->GetTopZOrderCom(absolute, true);
    // A hot grip keeps the current selection: the press is meant for the grip even if another
    // component lies under it.
    const bool newPick = picked && !picked->Locked() && !Selection().contains(picked) && !AnyHot();
    if (newPick) {
        // The frame jumps onto the picked component before the drag starts.
        group->SelOneItem(picked);
        // The local press point is worked out again from the absolute one, since the old one was
        // relative to the frame's former place.
        FMouseDownPos = FOldMouseDownPos = AbsoluteToLocal(absolute);
    }
    FRatio = Height() > 0 ? float(Width() / Height()) : 0;
    FCanMove = true;
    // One component that is locked or cannot move holds back the whole selection; MouseMove checks
    // this flag before a drag step, for resizing too.
    for (const TVellComponent* com : Selection())
        FCanMove &= com->CanMove() && !com->Locked();
    // Returns without marking the mouse as down. DragStep relies on that: a gesture with neither
    // FIsMouseDown nor FCloning is a resize.
    if (button == Fmx::TMouseButton::Left && HitTestGrips()) {
        BeginGesture();
        return;
    }
    using F = Fmx::TShiftStateFlag;
    // A right press selects what lies under it and starts no gesture.
    if ((shift & ~Fmx::TShiftState(F::Double)) == Fmx::TShiftState(F::Right)) {
        SetMouseDownState(false);
        group->SelOneItem(picked);
        return;
    }
    if (Has(shift, F::Alt))
        FCloning = true;
    else
        SetMouseDownState(newPick ? picked->CanMove() : true);
    if (FIsMouseDown || FCloning)
        BeginGesture();
}

void TVellSelectFrame::TogglePress(const QPointF& absolute)
{
    TVellGroup* group = ActiveGroup();
    TVellComponent* com = group->GetTopZOrderCom(absolute, true);
    if (!com)
        return;
    if (Selection().contains(com)) {
        group->RemoveComToSelItems(com);
    } else {
        // A component of such a kind replaces the selection instead of joining it.
        if (ComFactory().IsInvisualInteractiveCom(com->TypeID()))
            group->SelNone(false);
        group->AddComToSelItems(com);
    }
    group->SelCurrentItems();
}

void TVellSelectFrame::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TSizeMoveControl::MouseMove(shift, x, y);
    FMousePos = QPointF(x, y);
    if (FIsMouseDownDispatchedFromCom) {
        // The press picked a component only: no drag follows it.
        EndGesture();
        return;
    }
    FIsMouseDown = FOriginIsMouseDown;
    using F = Fmx::TShiftStateFlag;
    // Alt may be pressed or let go in the middle of a drag, which switches between copying and
    // moving. A resize has neither flag set, so it skips this and Alt does not turn it into a
    // copy.
    if (FGestureActive && (FCloning || FIsMouseDown)) {
        FCloning = Has(shift, F::Alt);
        SetMouseDownState(!FCloning);
    }
    // Ctrl while nothing is dragged looks for link flags; during a drag it
    // frees the move from snapping instead.
    if (!FGestureActive && Has(shift, F::Ctrl) && !FIsMouseDown && !FCloning && !FSizing) {
        UpdateLinkFlagHover(FMousePos);
        return;
    }
    if (FIsHoveredLinkFlag)
        ClearLinkFlagHover();
    // When auto scroll handles the move, the frame takes no further step for it.
    if (FGestureActive && (FIsMouseDown || FCloning) && FWorker
        && FWorker->ScrollView() && FWorker->ScrollView()->AutoScrollByDrag(FMousePos, float(x - FMouseDownPos.x()), float(y - FMouseDownPos.y())))
        return;
    if (FWorker)
        FWorker->Snapping().HideSnapAlignlines();
    const TVellComponent* single = Single();
    FIsProportionSizing = single ? Has(shift, F::Shift) || single->IsProportionAlways() : Has(shift, F::Shift);
    // Hot grips follow the pointer just while nothing is dragged. The gap cursor comes after them,
    // because UpdateHotGrips sets a cursor itself and would overwrite it.
    if (!FIsMouseDown && !FCloning && !FSizing && !CanSizeAny()) {
        UpdateHotGrips(FMousePos);
        Fmx::TCursor gapCursor = Fmx::TCursor::Default;
        if (FRepeaterAids && !AnyHot() && FRepeaterAids->Hover(FMousePos, gapCursor))
            SetCursor(gapCursor);
    }
    if (FGestureActive && Has(shift, F::Left) && FCanMove)
        DragStep(shift, x, y);
}

void TVellSelectFrame::DragStep(Fmx::TShiftState shift, qreal x, qreal y)
{
    FIsMoving = true;
    FWorker->Assist().HideAssistToolbar();
    // The table's bars would lag behind the moving frame: they come back
    // with the release.
    if (FTableEditor && FTableEditor->Visible())
        FTableEditor->SetVisible(false);
    // Neither moving nor copying leaves resizing, and that needs a size flag raised by
    // HitTestGrips.
    if (!FIsMouseDown && !FCloning) {
        if (!CanSizeAny())
            return;
        const QPointF p = CalcSizingPoint(x, y);
        // The second argument tells DragGrips whether the point is still the raw mouse position,
        // untouched by snapping or rounding.
        DragGrips(p, p == QPointF(x, y));
        if (FWorker->Snapping().HasSnapCandidates())
            FWorker->Snapping().ShowSnapAlignLines(true);
        Repaint();
        return;
    }
    // The distance is measured in the frame's own coordinates from the press point, so it is what
    // the frame still lags behind the pointer, not the whole travel. Pressed at 10 and now at 17,
    // the frame moves by 7, and the pointer is back at local 10. What snapping holds back stays in
    // the distance and adds up over later moves.
    const QPointF q = CalcMovePosition(Has(shift, Fmx::TShiftStateFlag::Ctrl), Width(), Height(),
                                       x - FMouseDownPos.x(), y - FMouseDownPos.y());
    if (FWorker->Snapping().HasSnapCandidates())
        FWorker->Snapping().ShowSnapAlignLines(false);
    QPointF placed = q;
    if (FWorker->IsAllowOverContentBounds())
        placed = FWorker->ClampIntoArea(q, Size());
    // Repainted before and after the move, so that both the old and the new place are redrawn.
    if (placed != Position()) {
        Repaint();
        SetPosition(placed);
        Repaint();
    }
}

QRectF TVellSelectFrame::FrameRectInGroup() const
{
    return BoundsRect().translated(-FWorker->GroupOffset());
}

// Finds where the frame lands for a pointer distance. It works out up to three places, the free
// target, one on snap lines and one on the grid, and leaves the choice to CombineSnaps. A free
// move returns the target at once, with no snap candidates and no rounding.
QPointF TVellSelectFrame::CalcMovePosition(bool isFree, qreal w, qreal h, qreal dx, qreal dy)
{
    const QPointF p = Position();
    const QPointF target = p + QPointF(dx, dy);
    FWorker->Snapping().ClearSnapCandidates();
    if (isFree)
        return target;
    const TVellSnapOptions& options = FWorker->Snapping().SnapOptions();
    QPointF snapped = p;
    if (options.IsSnapAlign) {
        snapped = target;
        FWorker->Snapping().FindMoveSnapCandidates(QRectF(target - FWorker->GroupOffset(), QSizeF(w, h)));
        // A candidate gives the line's position, which is turned into the frame's left or top
        // edge: a right-hand line at 300 with a frame 120 wide gives x = 180.
        for (const TSnapAlignRec& rec : FWorker->Snapping().SnapAlignList())
            switch (rec.Align) {
            case TSnapAlign::AlLeft: snapped.setX(rec.Value); break;
            case TSnapAlign::AlRight: snapped.setX(rec.Value - w); break;
            case TSnapAlign::AlCenter: snapped.setX(rec.Value - RoundEven(w / 2)); break;
            case TSnapAlign::AlTop: snapped.setY(rec.Value); break;
            case TSnapAlign::AlBottom: snapped.setY(rec.Value - h); break;
            case TSnapAlign::AlMiddle: snapped.setY(rec.Value - RoundEven(h / 2)); break;
            }
    }
    const bool found = FWorker->Snapping().HasSnapCandidates();
    QPointF grid = p;
    const qreal g = options.SnapGridSize;
    if (options.IsSnapToGrid && g > 0) {
        const bool offX = std::fmod(p.x(), g) != 0;
        const bool offY = std::fmod(p.y(), g) != 0;
        // Example with a grid of 10 and x at 13: a distance of 8 exceeds the 7 left to 20, so x
        // becomes 20; -4 goes beyond the -3 to 10, so x becomes 10; 3 crosses nothing and x stays.
        // While both axes are off the grid, x is brought in first.
        if (!found && (offX || offY)) {
            // Off the grid: one axis at a time comes onto the next line
            // the mouse crosses.
            const qreal d = offX ? dx : dy;
            const qreal pos = offX ? p.x() : p.y();
            const qreal n = std::trunc(pos / g);
            qreal line = pos;
            if (d > (n + 1) * g - pos)
                line = (n + 1) * g;
            else if (d < n * g - pos)
                line = n * g;
            (offX ? grid.rx() : grid.ry()) = line;
        } else {
            // Moves by whole grid steps, cutting toward zero: a distance of 27 on a grid of 10
            // moves 20, and the other 7 remains for the next move.
            grid = p + QPointF(std::trunc(dx / g) * g, std::trunc(dy / g) * g);
        }
    }
    const QPointF landed = CombineSnaps(target, snapped, grid, found);
    // The candidates' values and the frame's place are both in content
    // coordinates.
    FWorker->Snapping().KeepCandidatesOn(QRectF(landed, QSizeF(w, h)));
    return landed;
}

// Snap lines alone, the grid alone, or both: then a snap line decides its
// axis and the grid the other. Whole units either way.
QPointF TVellSelectFrame::CombineSnaps(const QPointF& free, const QPointF& snapped, const QPointF& grid,
                                       bool found) const
{
    const TVellSnapOptions& options = FWorker->Snapping().SnapOptions();
    QPointF result = free;
    if (options.IsSnapAlign && !options.IsSnapToGrid)
        result = snapped;
    else if (!options.IsSnapAlign && options.IsSnapToGrid)
        result = grid;
    else if (options.IsSnapAlign && options.IsSnapToGrid) {
        result = grid;
        // Without a candidate both axes stay on the grid. With one, a single axis goes to the snap
        // line, x if the snap is horizontal and y otherwise.
        if (found) {
            if (FWorker->Snapping().IsSnapAlignHori())
                result.setX(snapped.x());
            else
                result.setY(snapped.y());
        }
    }
    return QPointF(RoundEven(result.x()), RoundEven(result.y()));
}

QPointF TVellSelectFrame::CalcSizingPoint(qreal x, qreal y)
{
    FWorker->Snapping().ClearSnapCandidates();
    const TVellSnapOptions& options = FWorker->Snapping().SnapOptions();
    const QPointF offset = FWorker->GroupOffset();
    // Snapping works on the pointer in the parent's space; the results are turned back by taking
    // off Position(), as DragGrips gets a frame-local point.
    const QPointF mouse = Position() + QPointF(x, y);
    QPointF snapped(x, y);
    if (options.IsSnapAlign) {
        TSnapSizing sizing;
        // A corner counts for both of its edges, so dragging LT looks for lines for the left and
        // the top.
        sizing.Left = FCanSize_L || FCanSize_LT || FCanSize_LB;
        sizing.Right = FCanSize_R || FCanSize_RT || FCanSize_RB;
        sizing.Top = FCanSize_T || FCanSize_LT || FCanSize_RT;
        sizing.Bottom = FCanSize_B || FCanSize_LB || FCanSize_RB;
        const QPointF m = mouse - offset;
        FWorker->Snapping().FindSizeSnapCandidates(FrameRectInGroup(), sizing, m.x(), m.y());
        if (FWorker->Snapping().HasSnapCandidates()) {
            QPointF s = mouse;
            // In sizing, AlLeft marks an x value, and a candidate with another alignment is read
            // as a y value, whichever edge is dragged.
            for (const TSnapAlignRec& rec : FWorker->Snapping().SnapAlignList())
                (rec.Align == TSnapAlign::AlLeft ? s.rx() : s.ry()) = rec.Value;
            snapped = s - Position();
        }
    }
    const bool found = FWorker->Snapping().HasSnapCandidates();
    QPointF grid(x, y);
    const qreal g = options.SnapGridSize;
    if (options.IsSnapToGrid && g > 0 && !found
        && (std::fmod(mouse.x(), g) != 0 || std::fmod(mouse.y(), g) != 0)) {
        // Right and bottom edges go outward to the next grid line, left and top edges back to the
        // one before. With a grid of 10 and the pointer at 43, a right edge lands on 50 and a left
        // edge on 40.
        const bool right = FCanSize_R || FCanSize_RT || FCanSize_RB;
        const bool bottom = FCanSize_B || FCanSize_RB || FCanSize_LB;
        const QPointF r((std::trunc(mouse.x() / g) + (right ? 1 : 0)) * g,
                        (std::trunc(mouse.y() / g) + (bottom ? 1 : 0)) * g);
        grid = r - Position();
    }
    return CombineSnaps(QPointF(x, y), snapped, grid, found);
}

void TVellSelectFrame::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TSizeMoveControl::MouseUp(button, shift, x, y);
    FMousePos = QPointF(x, y);
    if (FRepeaterAids)
        FRepeaterAids->Release();
    if (!FGestureActive || !FWorker) {
        EndGesture();
        return;
    }
    // Everything the commit needs is copied here, because EndGesture clears the flags and the
    // starts.
    const bool armed = FIsMouseDown;
    const bool cloning = FCloning;
    // Counts as moved for a drag of the frame or of a grip that shifts its left or top edge, if
    // the pointer ended elsewhere than it was pressed. A plain click therefore commits nothing.
    // When sized is also set, the commit treats the gesture as a resize.
    const bool moved = (armed || FCanSize_L || FCanSize_LT || FCanSize_LB || FCanSize_T || FCanSize_RT)
                    && LocalToAbsolute(FMousePos) != FAbsoluteMouseDownPos;
    const bool sized = FSizing;
    const QList<TStart> starts = FStarts;
    const QRectF from = FOldBounds;
    const QRectF to = BoundsRect();
    EndGesture();
    // Put back for CommitGesture, which reads the member, and cleared again once it is done.
    FStarts = starts;
    if (moved || sized) {
        FOldBounds = from;
        CommitGesture(moved && !sized, sized);
        (void)to;
    }
    FStarts.clear();
    FWorker->Assist().RefreshAssistToolbar();
    // A copy drag has not armed FIsMouseDown, so the originals are not moved by the commit; the
    // copies are made here from the frame's travel.
    if (cloning)
        FinishClone(shift);
    Refresh();
}

QSizeF ScaledComSize(const TVellComponent& com, const QSizeF& size, qreal sx, qreal sy)
{
    if (com.SizeLocked())
        return size;
    const TComSizeModes modes = com.SizeModes();
    const QSizeF minimum = com.ComMinSize();
    const qreal w = modes.Contains(TComSizeMode::SmHori) ? std::max(size.width() * sx, minimum.width()) : size.width();
    qreal h = modes.Contains(TComSizeMode::SmVert) ? std::max(size.height() * sy, minimum.height()) : size.height();
    if (com.IsProportionAlways() && size.width() > 0)
        h = w * size.height() / size.width();
    return {w, h};
}

QRectF TVellSelectFrame::FittedRect(const TStart& start, const QRectF& from, const QRectF& to) const
{
    const TVellComponent& com = *start.Com;
    const QRectF r = start.Rect;
    // A single component takes the frame's size directly and the frame's travel as its own, with
    // no scaling and no rounding. Size-locked, it keeps its size but still follows the travel.
    if (Selection().size() == 1 || FStarts.size() == 1) {
        QRectF fitted(r.topLeft() + (to.topLeft() - from.topLeft()), to.size());
        if (com.SizeLocked())
            fitted.setSize(r.size());
        return fitted;
    }
    // A frame without extent on an axis cannot give a factor, so 1 avoids dividing by zero.
    const qreal sx = from.width() > 0 ? to.width() / from.width() : 1;
    const qreal sy = from.height() > 0 ? to.height() / from.height() : 1;
    const QSizeF size = ScaledComSize(com, r.size(), sx, sy);
    const qreal w = size.width(), h = size.height();
    // Offsets within the frame scale with it; the group is in the frame's
    // parent space shifted by the group's offset.
    const QPointF groupShift = from.topLeft() - FWorker->GroupOffset();
    // A component's distance from the frame's left edge grows with the frame. If the frame starts
    // at 100 and widens from 200 to 300 with no group offset, a component at 150 lies 50 in, and
    // lands at 100 + 50 * 1.5 = 175.
    const qreal x = to.left() - FWorker->GroupOffset().x() + (r.left() - groupShift.x()) * sx;
    const qreal y = to.top() - FWorker->GroupOffset().y() + (r.top() - groupShift.y()) * sy;
    return QRectF(std::round(x), std::round(y), std::round(w), std::round(h));
}

void TVellSelectFrame::CommitGesture(bool moved, bool sized)
{
    const QRectF from = FOldBounds;
    const QRectF to = BoundsRect();
    const QPointF travel = to.topLeft() - from.topLeft();
    auto command = std::make_unique<TPropertyCmd>();
    TWholeComponentNotes whole;
    for (const TStart& start : FStarts) {
        TVellComponent* com = start.Com;
        if (sized) {
            // Called before the bounds change, while the component still has the size from the
            // press.
            whole.Note(*com, {QStringLiteral("Width"), QStringLiteral("Height")});
            com->SetBoundsRect(FittedRect(start, from, to));
        } else if (moved) {
            // Built from the starting position plus the travel, so distances between the selected
            // components are kept.
            com->SetPosition(start.Rect.topLeft() + travel);
        }
        com->DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
        // Read back instead of reusing the requested rectangle, so the command holds what the
        // component made of it after the message.
        const QRectF now = com->BoundsRect();
        const QRectF& was = start.Rect;
        command->AddPropValue(com, QStringLiteral("X"), float(was.x()), float(now.x()), false, true);
        command->AddPropValue(com, QStringLiteral("Y"), float(was.y()), float(now.y()), false, true);
        command->AddPropValue(com, QStringLiteral("Width"), float(was.width()), float(now.width()), false, true);
        command->AddPropValue(com, QStringLiteral("Height"), float(was.height()), float(now.height()), false, true);
        // After the size: undo restores the size first, then the value.
        if (sized)
            AddSizeBoundChanges(*command, com, start.SizeBound);
    }
    // A gesture that ended where it began leaves no entry in the history.
    if (!command->HasChange())
        return;
    FWorker->RecordEdit(whole.Wrap(std::move(command)), TPageContentChangedType::CcComProperyChanged);
    FWorker->NotifyPropertiesChange(nullptr, sized ? QStringList{QStringLiteral("Width"), QStringLiteral("Height")}
                                                   : QStringList{QStringLiteral("X"), QStringLiteral("Y")});
}

void TVellSelectFrame::FinishClone(Fmx::TShiftState shift)
{
    const QPointF travel = Position() - FOldBounds.topLeft();
    // Both axes have to be within the threshold of 4: a travel of (3, -4) is a slip, while (5, 0)
    // makes a copy. Alt must also still be held at the release; otherwise the frame returns to its
    // start.
    const bool slip = std::abs(travel.x()) <= CloneThreshold && std::abs(travel.y()) <= CloneThreshold;
    if (!Has(shift, Fmx::TShiftStateFlag::Alt) || slip) {
        SetBoundsRect(FOldBounds);
        Repaint();
        return;
    }
    if (TVellGroup* group = ActiveGroup())
        group->CloneCom(travel);
}

void TVellSelectFrame::DblClick()
{
    TSizeMoveControl::DblClick();
    TVellComponent* single = Single();
    if (!single || !FWorker)
        return;
    // The double click's own press may have begun a gesture, which must not go on while the
    // component is opened.
    EndGesture();
    FWorker->KeyEdits().OpenSelectedAt(*single, single->AbsoluteToLocal(LocalToAbsolute(FMousePos)));
}

void TVellSelectFrame::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    TSizeMoveControl::KeyDown(key, keyChar, shift);
    // Shift switches to proportional sizing, which has no side grips. They are cooled here because
    // without a mouse move UpdateHotGrips would not do it.
    if (Has(shift, Fmx::TShiftStateFlag::Shift) && (FHot_L || FHot_R || FHot_T || FHot_B)) {
        FHot_L = FHot_R = FHot_T = FHot_B = false;
        SetCursor(Fmx::TCursor::Default);
        Repaint();
    }
    // Escape is used up only if there was a gesture to cancel; otherwise it goes on to the edit
    // keys. A key set to 0 counts as handled.
    if (key == Qt::Key_Escape && CancelGesture()) {
        key = 0;
        return;
    }
    if (FWorker && key != 0 && FWorker->KeyEdits().HandleEditKey(key, shift)) {
        key = 0;
        keyChar = QChar();
    }
}

// ---- Painting, in device pixels so that the border, the grips and the
// label keep their screen size and lie on whole pixels at every zoom.

void TVellSelectFrame::Paint(Fmx::TCanvas& canvas)
{
    const QList<TVellComponent*> selection = Selection();
    if (selection.isEmpty())
        return;
    QPainter& painter = canvas.Painter();
    // Mapped to device pixels before resetTransform, which discards the zoom needed for this.
    const QRectF mapped = painter.transform().mapRect(LocalRect());
    // A component from elsewhere may reach further than an int counts; far
    // past the device an edge is never seen, so it stops there.
    const auto pixel = [](qreal at) { return int(std::round(std::clamp(at, -qreal(1 << 30), qreal(1 << 30)))); };
    // QRect built from two points includes the second one, hence the -1: edges at 10 and 60 give
    // pixels 10 to 59, a width of 50.
    const QRect px(QPoint(pixel(mapped.left()), pixel(mapped.top())),
                   QPoint(pixel(mapped.right()) - 1, pixel(mapped.bottom()) - 1));
    painter.save();
    painter.resetTransform();
    const TVellComponent* single = Single();
    const bool busy = FIsMouseDown || FCloning || FSizing;
    // The tint shows while something is dragged, but not over a single component that is locked or
    // cannot move.
    if (busy && (!single || (single->CanMove() && !single->Locked())))
        painter.fillRect(px, MoveFillOf(single));
    // A line or an arrow is shown by its curve adjuster's handles: a box
    // around it would only hide where its ends are.
    const bool line = dynamic_cast<const TVellArrowBase*>(single) != nullptr;
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor::fromRgba(BorderColourOf(single))};
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (!line)
        painter.drawRect(px);
    if (!busy && !line) {
        const bool movable = !single || (single->CanMove() && !single->Locked());
        painter.setRenderHint(QPainter::Antialiasing, true);
        const qreal r = GripScreenSize;
        for (TGrip grip : AllGrips) {
            // GripExists drops the sides only while FIsProportionSizing is set, which happens on a
            // mouse move and ends with the gesture. A component that keeps its proportions at all
            // times needs this extra test to hide them when idle.
            if (!GripExists(grip) || (IsSide(grip) && single && single->IsProportionAlways()))
                continue;
            if (!movable)
                continue;
            const QPointF c = GripCentre(grip);
            // The centre in frame units is reduced to start, middle or end on each axis and taken
            // from the pixel rectangle. With a left edge of 10 and a width of 101 the centres lie
            // at 10.5, 60.5 and 111.5, so the grips stay with the drawn border instead of being
            // rounded separately.
            const QPointF d(px.left() + (c.x() > 0 ? (c.x() >= Width() ? px.width() : px.width() / 2) : 0) + 0.5,
                            px.top() + (c.y() > 0 ? (c.y() >= Height() ? px.height() : px.height() / 2) : 0) + 0.5);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(HotFlagOf(grip) ? QColor(Qt::red) : QColor(Qt::white));
            painter.drawEllipse(d, r, r);
        }
    }
    // Besides a running resize, resting on the bottom right grip also shows the size.
    if (FSizing || FHot_RB)
        PaintSizeLabel(painter, QRectF(px));
    painter.restore();
}

void TVellSelectFrame::PaintSizeLabel(QPainter& painter, const QRectF& device)
{
    const QString text = QStringLiteral("%1 * %2").arg(RoundEven(Width())).arg(RoundEven(Height()));
    QFont font = painter.font();
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    QRectF label(0, 0, metrics.horizontalAdvance(text) + 8, std::round(metrics.height() + 7));
    label.moveCenter(device.center());
    label = QRectF(QPointF(std::round(label.left()), std::round(label.top())), label.size());
    // The label is dropped when it would not leave more than 4 pixels free on both axes, so it
    // does not cover a small frame.
    if (label.width() >= device.width() - 4 || label.height() >= device.height() - 4)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(label, QColor(0, 0, 0, 102));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, text);
}
