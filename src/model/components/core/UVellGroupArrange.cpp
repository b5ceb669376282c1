// The arrange commands on the selected children: alignment, equal spacing,
// same size and stacking order.
#include "model/components/core/UVellGroup.h"

#include "model/components/core/UVellComMessages.h"

#include "base/core/Error.h"
#include "platform/rtl/TRounding.h"

#include <algorithm>
#include <cmath>

namespace {

using TKind = TGroupUndoCommand::TKind;

// The group path is left unset here; RecordUndo fills it in with this group's own path before the
// command reaches the page worker.
TGroupUndoCommand NewCommand(TKind kind)
{
    TGroupUndoCommand command;
    command.Kind = kind;
    return command;
}

// Notes one property change by component ID and property name, so the undo command holds no
// pointer to the component.
void AddProp(TGroupUndoCommand& command, TVellComponent* com, const char* name, float oldValue, float newValue)
{
    command.Props.append({com->ID(), QString::fromLatin1(name), QVariant(oldValue), QVariant(newValue)});
}

// Moves the child along one axis, notes old and new value in the command and tells the child that
// its bounds changed. The old value must be read before the setter runs. The new value noted is
// the one asked for, not one read back.
void MoveComTo(TGroupUndoCommand& command, TVellComponent* com, bool horizontal, float value)
{
    const float old = horizontal ? com->X() : com->Y();
    if (horizontal)
        com->SetX(value);
    else
        com->SetY(value);
    AddProp(command, com, horizontal ? "X" : "Y", old, value);
    com->DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
}

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at 10 and
// one starting at 10 give false.
bool Overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && a.right() > b.left() && a.top() < b.bottom() && a.bottom() > b.top();
}

} // namespace

// Common end of the property commands. The worker may be null, in which case the selection and
// content notices are left out.
void TVellGroup::FinishArrange(const TGroupUndoCommand& command)
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (worker)
        worker->UpdateSelection();
    // A command without a change is no undo step.
    if (!command.Props.isEmpty() || !command.Orders.isEmpty())
        RecordUndo(command);
    if (worker)
        worker->ContentChanged(TPageContentChangedType::CcComProperyChanged);
}

void TVellGroup::ChangeComsAlignment(TComsAlignment mode)
{
    if (FSelItems.size() < 2)
        return;
    TGroupUndoCommand command = NewCommand(TKind::Property);
    // Equal spacing fills and records a command of its own. The one passed to FinishArrange stays
    // empty here, so no second undo step arises and only the selection and content notices follow.
    if (mode == TComsAlignment::CaEqualSpaceHori || mode == TComsAlignment::CaEqualSpaceVert) {
        SetComsEqualSpace(mode);
        FinishArrange(command);
        return;
    }
    // The outer edges are gathered before any child moves; reading them inside the moving loop
    // would let earlier moves shift the target of later ones.
    float left = FSelItems.first()->X(), top = FSelItems.first()->Y();
    float right = left + FSelItems.first()->Width(), bottom = top + FSelItems.first()->Height();
    for (const TVellComponent* com : FSelItems) {
        left = std::min(left, com->X());
        top = std::min(top, com->Y());
        right = std::max(right, com->X() + com->Width());
        bottom = std::max(bottom, com->Y() + com->Height());
    }
    const QRectF all = GetAvailableComsRect(FSelItems);
    // The centre and each half size are rounded separately. With a rectangle from 10 to 90 the
    // centre is 50, and a child 30 wide lands at 50 - 15 = 35.
    const float centreX = RoundEven(float(all.width() / 2 + all.left()));
    const float centreY = RoundEven(float(all.height() / 2 + all.top()));
    for (TVellComponent* com : FSelItems) {
        switch (mode) {
        case TComsAlignment::CaLeft: MoveComTo(command, com, true, left); break;
        case TComsAlignment::CaCenter: MoveComTo(command, com, true, centreX - RoundEven(com->Width() / 2)); break;
        case TComsAlignment::CaRight: MoveComTo(command, com, true, right - com->Width()); break;
        case TComsAlignment::CaTop: MoveComTo(command, com, false, top); break;
        case TComsAlignment::CaMiddle: MoveComTo(command, com, false, centreY - RoundEven(com->Height() / 2)); break;
        case TComsAlignment::CaBottom: MoveComTo(command, com, false, bottom - com->Height()); break;
        default: break;
        }
    }
    FinishArrange(command);
}

void TVellGroup::SetComsEqualSpace(TComsAlignment mode)
{
    // With two children there is nothing between the outer ones to move.
    if (FSelItems.size() <= 2)
        return;
    if (mode != TComsAlignment::CaEqualSpaceHori && mode != TComsAlignment::CaEqualSpaceVert)
        throw EPlainError(QStringLiteral("Invalid params."));
    const bool hori = mode == TComsAlignment::CaEqualSpaceHori;
    auto pos = [hori](const TVellComponent* c) { return hori ? c->X() : c->Y(); };
    auto size = [hori](const TVellComponent* c) { return hori ? c->Width() : c->Height(); };
    QList<TVellComponent*> sorted = FSelItems;
    float total = 0;
    for (const TVellComponent* com : sorted)
        total += size(com);
    // Places are worked out along the axis, whatever the order of selection; children at the same
    // position keep their selection order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const TVellComponent* a, const TVellComponent* b) { return pos(a) < pos(b); });
    TVellComponent* first = sorted.first();
    TVellComponent* last = sorted.last();
    const float inner = total - (size(first) + size(last));
    // The free room between the outer children, less the sizes of the inner ones, is split over
    // one gap fewer than there are children. Starts 0, 50, 100 with sizes 10, 20, 10 give (100 -
    // 10 - 20) / 2 = 35, so the middle child goes to 45. The gap is negative when the children
    // need more room than there is.
    const float gap =
        RoundEven((pos(last) - (pos(first) + size(first)) - inner) / float(sorted.size() - 1));
    TGroupUndoCommand command = NewCommand(TKind::Property);
    const char* name = hori ? "X" : "Y";
    // The outer children stay where they are, yet enter the command with equal old and new values.
    AddProp(command, first, name, pos(first), pos(first));
    AddProp(command, last, name, pos(last), pos(last));
    // The previous child already stands at its new place, so each position builds on the last. As
    // the last child is fixed, the final gap takes up what rounding leaves over.
    for (int i = 1; i < sorted.size() - 1; ++i) {
        const TVellComponent* previous = sorted.at(i - 1);
        MoveComTo(command, sorted.at(i), hori, pos(previous) + size(previous) + gap);
    }
    RecordUndo(command);
}

void TVellGroup::ChangeComsSize(TComsSizeMode mode, float value)
{
    if (FSelItems.isEmpty())
        return;
    const bool hori = mode == TComsSizeMode::CsShrikToSmallestHori || mode == TComsSizeMode::CsGrowToLargestHori ||
                      mode == TComsSizeMode::CsByValueHori;
    auto size = [hori](const TVellComponent* c) { return hori ? c->Width() : c->Height(); };
    // Every mode but the two shrinking ones gathers the largest size here; for the by-value modes
    // the result is replaced below.
    float target = size(FSelItems.first());
    for (const TVellComponent* com : FSelItems) {
        if (mode == TComsSizeMode::CsShrikToSmallestHori || mode == TComsSizeMode::CsShrikToSmallestVert)
            target = std::min(target, size(com));
        else
            target = std::max(target, size(com));
    }
    if (mode == TComsSizeMode::CsByValueHori || mode == TComsSizeMode::CsByValueVert) {
        if (value <= 0)
            return;
        target = value;
        if (IVellGroupPageWorker* worker = GroupWorker()) {
            // The child that starts furthest along the axis has the least room, so it limits the
            // size for all. If it starts at 300 and the area ends at 400, a value of 150 is cut to
            // 100.
            const TVellComponent* far = FSelItems.first();
            for (const TVellComponent* com : FSelItems)
                if ((hori ? com->X() : com->Y()) > (hori ? far->X() : far->Y()))
                    far = com;
            const QRectF area = worker->GetComsAvailablePositionArea();
            const float start = hori ? far->X() : far->Y();
            const float edge = float(hori ? area.right() : area.bottom());
            if (target + start > edge)
                target = edge - start;
        }
    }
    TGroupUndoCommand command = NewCommand(TKind::Property);
    for (TVellComponent* com : FSelItems) {
        // Both old sizes are taken before the first setter, so the undo values hold even if
        // setting one dimension alters the other. The new values are read back from the child
        // after each setter.
        const float oldW = com->Width(), oldH = com->Height();
        if (hori) {
            com->SetWidth(target);
            AddProp(command, com, "Width", oldW, com->Width());
        } else {
            com->SetHeight(target);
            AddProp(command, com, "Height", oldH, com->Height());
        }
        // A child that keeps its proportion gets the target in the other dimension too, noted as a
        // second property.
        if (!com->IsProportionAlways())
            continue;
        if (hori) {
            com->SetHeight(target);
            AddProp(command, com, "Height", oldH, com->Height());
        } else {
            com->SetWidth(target);
            AddProp(command, com, "Width", oldW, com->Width());
        }
    }
    FinishArrange(command);
}

// ---------------------------------------------------------------- stacking order

void TVellGroup::MoveComToZOrder(TVellComponent* com, int toZOrder)
{
    // Null and components that are not direct children of this group are ignored. This method adds
    // no undo command itself.
    if (!com || !FItems.contains(com))
        return;
    com->DoChangeZOrder(toZOrder, true);
    SetInvisualComsBringtoFront();
    FIsStopZOrderChangedNotify = false;
    NotificationComsZOrderChanged();
    com->DispatchEvent(std::make_unique<TVellComZOrderChangedMessage>(toZOrder));
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->ContentChanged(TPageContentChangedType::CcComProperyChanged);
}

bool TVellGroup::ZOrderCommandChangesNothing(TComsZOrderMode mode) const
{
    if (FSelItems.isEmpty())
        return true;
    // A gap in the stacking numbers means the command can still close up the selection, even if
    // one end already lies at the edge. Only an unbroken run touching the relevant end of the
    // group's list changes nothing.
    for (int i = 1; i < FSelItems.size(); ++i)
        if (FSelItems.at(i)->ZOrder() != FSelItems.at(i - 1)->ZOrder() + 1)
            return false;
    if (mode == TComsZOrderMode::CzSendToBack || mode == TComsZOrderMode::CzBringBackward)
        return FSelItems.first() == FItems.first();
    return FSelItems.last() == FItems.last();
}

// The step that makes the selection pass the nearest child overlapping it.
int TVellGroup::ZOrderStep(bool forward) const
{
    const QRectF selection = GetSelComsRect();
    const int top = FSelItems.last()->ZOrder();
    const int bottom = FSelItems.first()->ZOrder();
    // The search relies on a child's index in the list being its stacking number. With the
    // selection's top at 2 and the nearest overlapping child at 4, the step is 2.
    if (forward) {
        for (int z = top + 1; z < FItems.size(); ++z)
            if (Overlaps(FItems.at(z)->BoundsRect(), selection))
                return z - top;
        // Nothing above overlaps, so the selection's top goes to the very top: with 7 children and
        // top at 2, the step is 4.
        return int(FItems.size()) - 1 - top;
    }
    // Downwards the step is zero or negative: from bottom 5 to an overlapping child at 3 it is -2,
    // and without an overlap it is -5.
    for (int z = bottom - 1; z >= 0; --z)
        if (Overlaps(FItems.at(z)->BoundsRect(), selection))
            return z - bottom;
    return -bottom;
}

void TVellGroup::ChangeComsZOrder(TComsZOrderMode mode)
{
    if (ZOrderCommandChangesNothing(mode))
        return;
    // The moves and the undo entries below use this copy, whose indexes match the old numbers.
    const QList<TVellComponent*> selected = FSelItems;
    std::vector<int> old;
    for (const TVellComponent* com : selected)
        old.push_back(com->ZOrder());
    TGroupUndoCommand command = NewCommand(TKind::Order);
    FIsStopZOrderChangedNotify = true;
    const bool upwards = mode == TComsZOrderMode::CzBringToFront || mode == TComsZOrderMode::CzBringForward;
    switch (mode) {
    case TComsZOrderMode::CzBringToFront:
        // Each child goes to the front in turn, lowest first, so the last one ends on top and the
        // selection keeps its inner order. Sending to back runs the other way for the same reason.
        for (TVellComponent* com : selected)
            com->BringtoFrontSelf();
        break;
    case TComsZOrderMode::CzSendToBack:
        for (qsizetype i = selected.size() - 1; i >= 0; --i)
            selected.at(i)->SendToBackSelf();
        break;
    case TComsZOrderMode::CzBringForward: {
        // The step is worked out once, before any move, and shared by all. The topmost child moves
        // first so that the ones below do not run into it.
        const int step = ZOrderStep(true);
        for (qsizetype i = selected.size() - 1; i >= 0; --i)
            selected.at(i)->BringForwardBy(step);
        break;
    }
    case TComsZOrderMode::CzBringBackward: {
        const int step = ZOrderStep(false);
        for (TVellComponent* com : selected)
            com->SendBackwardBy(step);
        break;
    }
    }
    SetInvisualComsBringtoFront();
    // New numbers are read only after all moves and the raising of the invisual components, so
    // they are final. The entries run bottom to top for upward commands and top to bottom for
    // downward ones.
    for (int k = 0; k < selected.size(); ++k) {
        const int i = upwards ? k : int(selected.size()) - 1 - k;
        command.Orders.append({selected.at(i)->ID(), old[size_t(i)], selected.at(i)->ZOrder()});
    }
    FIsStopZOrderChangedNotify = false;
    NotificationComsZOrderChanged();
    DispatchEvent(std::make_unique<TVellGroupChangeComsZOrderMessage>(mode));
    RecordUndo(command);
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->ContentChanged(TPageContentChangedType::CcComProperyChanged);
}
