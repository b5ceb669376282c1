// Editing the selection with the keyboard: arrow moves by one unit or one
// grid step, one-unit sizing, and Escape for a mouse gesture under way.
#include "ui/editor/UPageKeyEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/document/UVellPage.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellSelectFrame.h"

namespace {

// Key presses closer than this to the previous one on the same selection
// continue its run (auto-repeat and quick taps alike): one undo step.
constexpr qint64 NudgeRunMs = 1000;

// Any key that is not left, right or up comes out as down, so callers must ask IsArrow first.
TPosDirection DirectionOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return TPosDirection::DtLeft;
    case Qt::Key_Right: return TPosDirection::DtRight;
    case Qt::Key_Up: return TPosDirection::DtUp;
    default: return TPosDirection::DtDown;
    }
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsHori(TPosDirection direction)
{
    return direction == TPosDirection::DtLeft || direction == TPosDirection::DtRight;
}

} // namespace

bool TPageKeyEdits::HandleEditKey(int key, Fmx::TShiftState shift)
{
    // Escape drops a gesture under way, else leaves the edited group.
    if (key == Qt::Key_Escape) {
        // The gesture comes first: during a drag inside a group, one Escape ends the drag and it
        // takes another to leave the group.
        if (FW.FSelectFrame->CancelGesture())
            return true;
        if (!FW.Selection().IsInsideGroup())
            return false;
        FW.EndEditGroup(FW.FSelection.ActiveGroup(), true, false);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) && FW.FCurrentPage
        && FW.FSelection.ActiveGroup()->SelItems().size() == 1 && !FW.FSelectFrame->IsDragging()) {
        // On a locked page the key still counts as taken, but nothing opens.
        if (!FW.IsEditLocked())
            key == Qt::Key_F2 ? ExecuteF2Key() : ExecuteReturnKey();
        return true;
    }
    if (!IsArrow(key) || !FW.FCurrentPage || FW.FSelection.ActiveGroup()->SelItems().isEmpty() || FW.FSelectFrame->IsDragging())
        return false;
    // The key is the canvas's even when the page refuses it.
    if (FW.IsEditLocked()) {
        FW.RefuseLockedPageEdit();
        return true;
    }
    // Ctrl is looked at before Shift, so Ctrl+Shift+arrow sizes by one unit and does not use the
    // grid.
    if (shift.testFlag(Fmx::TShiftStateFlag::Ctrl))
        SizeComByOnePixel(DirectionOf(key));
    else
        MoveCom(DirectionOf(key), shift.testFlag(Fmx::TShiftStateFlag::Shift));
    return true;
}

// The entries stand in selection order; RecordKeyEdit matches them to the components by index.
QList<TPageKeyEdits::TKeyEditStart> TPageKeyEdits::SelectionBounds() const
{
    QList<TKeyEditStart> bounds;
    for (TVellComponent* com : FW.FSelection.ActiveGroup()->SelItems())
        bounds << TKeyEditStart{com->BoundsRect(), SizeBoundValuesOf(com)};
    return bounds;
}

// The selection moves as a whole or not at all: one component that is locked or cannot move stops
// the others too.
void TPageKeyEdits::MoveCom(TPosDirection direction, bool isSnapGridStep)
{
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    if (selection.isEmpty() || FW.IsEditLocked())
        return;
    for (const TVellComponent* com : selection)
        if (!com->CanMove() || com->Locked())
            return;
    const qreal step = isSnapGridStep ? FW.FSnapping->SnapOptions().SnapGridSize : 1;
    const QRectF frame = FW.FSelectFrame->BoundsRect();
    QPointF pos = frame.topLeft();
    switch (direction) {
    case TPosDirection::DtLeft: pos.rx() -= step; break;
    case TPosDirection::DtRight: pos.rx() += step; break;
    case TPosDirection::DtUp: pos.ry() -= step; break;
    case TPosDirection::DtDown: pos.ry() += step; break;
    }
    // The frame around the selection is held inside the area, not each component. With the right
    // edge at 1000 and a frame 100 wide at x = 895, a grid step of 10 asks for 905, is held at 900
    // and moves by 5. The right and bottom limits are applied last and win when the frame is
    // larger than the area.
    const QRectF area = FW.ComsAvailableArea();
    pos.setX(std::max(pos.x(), area.left()));
    pos.setY(std::max(pos.y(), area.top()));
    pos.setX(std::min(pos.x(), area.right() - frame.width()));
    pos.setY(std::min(pos.y(), area.bottom() - frame.height()));
    // The limits above work on both axes, so a frame that already lies outside on the other axis
    // would jump sideways without the reset below.
    QPointF delta = pos - frame.topLeft();
    // Only the axis of the key moves.
    (IsHori(direction) ? delta.ry() : delta.rx()) = 0;
    if (delta.isNull())
        return;
    // Must be taken before the first SetPosition, as these are the old values of the undo step.
    const QList<TKeyEditStart> before = SelectionBounds();
    for (TVellComponent* com : selection) {
        com->SetPosition(com->Position() + delta);
        com->DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
    }
    FW.FSelectFrame->SetPosition(frame.topLeft() + delta);
    // Comes after the moves, because RecordKeyEdit reads the current bounds as the new values.
    RecordKeyEdit(before);
    FW.NotifyPropertiesChange(nullptr, {QStringLiteral("X"), QStringLiteral("Y")});
}

// Unlike a move, sizing works on a mixed selection: components that cannot be sized along this
// axis are passed over and the rest still change. Left and up shrink, right and down grow, with
// the top left corner left in place.
void TPageKeyEdits::SizeComByOnePixel(TPosDirection direction)
{
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    if (selection.isEmpty() || FW.IsEditLocked())
        return;
    const TComSizeMode mode = IsHori(direction) ? TComSizeMode::SmHori : TComSizeMode::SmVert;
    auto sizable = [mode](const TVellComponent* com) {
        return com->SizeModes().Contains(mode) && !com->IsAutoSize() && !com->Locked() && !com->SizeLocked();
    };
    if (std::none_of(selection.begin(), selection.end(), sizable))
        return;
    // Shifted by the group offset so that its edges can be compared with the X and Y of the
    // components.
    const QRectF area = FW.ComsAvailableArea().translated(-FW.GroupOffset());
    const QList<TKeyEditStart> before = SelectionBounds();
    TWholeComponentNotes whole;
    for (TVellComponent* com : selection)
        whole.Note(*com, {QStringLiteral("Width"), QStringLiteral("Height")});
    bool changed = false;
    for (TVellComponent* com : selection) {
        if (!sizable(com))
            continue;
        const QSizeF minimum = com->ComMinSize();
        QSizeF size = com->Size();
        switch (direction) {
        case TPosDirection::DtLeft:
            // Only a full unit is taken off: at width 20.5 and minimum 20 the result would be
            // 19.5, so the width stays as it is. Growing stops in the same way before the edge of
            // the area.
            if (size.width() - 1 >= minimum.width())
                size.rwidth() -= 1;
            break;
        case TPosDirection::DtRight:
            if (com->X() + size.width() + 1 <= area.right())
                size.rwidth() += 1;
            break;
        case TPosDirection::DtUp:
            if (size.height() - 1 >= minimum.height())
                size.rheight() -= 1;
            break;
        case TPosDirection::DtDown:
            if (com->Y() + size.height() + 1 <= area.bottom())
                size.rheight() += 1;
            break;
        }
        if (size == com->Size())
            continue;
        com->SetSize(size);
        com->DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
        changed = true;
    }
    // Without a change nothing is recorded, so a key pressed at the limit leaves no empty undo
    // step.
    if (!changed)
        return;
    RecordKeyEdit(before, whole);
    FW.RefreshSelectFrame();
    FW.NotifyPropertiesChange(nullptr, {QStringLiteral("Width"), QStringLiteral("Height")});
}

// Each key edit replaces the step of its run, so that the run, however
// long, is taken back at once.
void TPageKeyEdits::RecordKeyEdit(const QList<TKeyEditStart>& before, const TWholeComponentNotes& whole)
{
    const QList<TVellComponent*> selection = FW.FSelection.ActiveGroup()->SelItems();
    const qint64 now = Rtl::TScheduler::Instance().NowMs();
    // A run goes on only while its step is still the last in the history, so an undo or another
    // edit ends it. The pause counts from the previous key, not the first: keys at 0, 900 and 1800
    // ms make one run, one at 2900 starts the next. Moves and sizings may share a run, which is
    // why all four bounds are recorded below.
    const bool continues = FNudgeCommand && FNudgeCommand == FW.FUndoManager.LastCommand()
                        && FNudgeSelection == selection && now - FNudgeTime <= NudgeRunMs;
    if (!continues) {
        FNudgeSelection = selection;
        FNudgeStart = before;
        FNudgeWhole = whole;
    }
    FNudgeTime = now;
    auto command = std::make_unique<TPropertyCmd>();
    for (int i = 0; i < selection.size(); ++i) {
        TVellComponent* com = selection.at(i);
        // The old values come from the first key of the run: after three steps right from x = 10
        // the step says 10 to 13, not 12 to 13.
        const QRectF& was = FNudgeStart.at(i).Rect;
        const QRectF now = com->BoundsRect();
        command->AddPropValue(com, QStringLiteral("X"), float(was.x()), float(now.x()), false, true);
        command->AddPropValue(com, QStringLiteral("Y"), float(was.y()), float(now.y()), false, true);
        command->AddPropValue(com, QStringLiteral("Width"), float(was.width()), float(now.width()), false, true);
        command->AddPropValue(com, QStringLiteral("Height"), float(was.height()), float(now.height()), false, true);
        AddSizeBoundChanges(*command, com, FNudgeStart.at(i).SizeBound);
    }
    std::unique_ptr<TCommandBase> step = FNudgeWhole.Wrap(std::move(command));
    // The address is kept because step gives up its ownership in the calls below.
    const TCommandBase* made = step.get();
    if (continues && FW.RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged, FNudgeCommand)) {
        FNudgeCommand = made;
        return;
    }
    if (continues) {
        // The run cannot be extended (the page was saved in between): the
        // rest starts a run of its own.
        FNudgeStart = before;
        // With no command to continue, the call below takes the path of a new run, so it cannot
        // come back here a second time. The step is built anew there from the bounds before this
        // key.
        FNudgeCommand = nullptr;
        RecordKeyEdit(before, whole);
        return;
    }
    FW.RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
    // The step is remembered only if it really became the last one in the history; otherwise the
    // next key starts a new run.
    FNudgeCommand = FW.FUndoManager.LastCommand() == made ? made : nullptr;
}

// ---- Opening a selected component.

namespace {

// A null com gives null, so callers may pass the result of a selection that is not exactly one
// component.
IComTextInputer* TextOf(TVellComponent* com)
{
    return dynamic_cast<IComTextInputer*>(com);
}

} // namespace

void TPageKeyEdits::ShowTextInputer()
{
    const QList<TVellComponent*>& selection = FW.FSelection.ActiveGroup()->SelItems();
    TVellComponent* com = selection.size() == 1 ? selection.first() : nullptr;
    IComTextInputer* text = TextOf(com);
    if (!text || !FTextInputer || FW.IsEditLocked())
        return;
    FTextInputer->Popup(*com, com->LocalToAbsolute(text->GetInputPos()));
}

void TPageKeyEdits::HideTextInputer(int closeResult)
{
    if (FTextInputer && FTextInputer->IsOpen())
        FTextInputer->Close(closeResult);
}

// The component can turn the key down through DoExecuteReturnKey. Text goes before group editing,
// so a group that takes typing opens its text editor.
void TPageKeyEdits::ExecuteReturnKey()
{
    const QList<TVellComponent*>& selection = FW.FSelection.ActiveGroup()->SelItems();
    TVellComponent* com = selection.size() == 1 ? selection.first() : nullptr;
    if (!com || !com->DoExecuteReturnKey())
        return;
    if (IComTextInputer* text = TextOf(com); text && !text->IsTextInputIgnored()) {
        ShowTextInputer();
        return;
    }
    auto* group = AsVellGroup(com);
    if (group && group != FW.FRootGroup && !group->IsEditing() && group->EditMode() != TModeGroupEditMode::emReadonly)
        FW.EditGroup(group, true, nullptr);
}

// Returns false without side effects whenever typing does not start, which leaves the space bar to
// the caller.
bool TPageKeyEdits::ExecuteSpaceKey(const QPointF& screenPoint)
{
    if (!FW.FCurrentPage || FW.GetIsPreview() || FW.IsEditLocked() || !FTextInputer || FTextInputer->IsOpen())
        return false;
    const QList<TVellComponent*>& selection = FW.FSelection.ActiveGroup()->SelItems();
    TVellComponent* com = selection.size() == 1 ? selection.first() : nullptr;
    IComTextInputer* text = TextOf(com);
    if (!text || text->IsTextInputIgnored())
        return false;
    // Only over the component: elsewhere the space bar pans the page.
    const QRectF local = com->LocalRect();
    // Normalized because the mapped corners may come out swapped, and the rectangle should still
    // have positive sides.
    const QRectF onScreen = QRectF(com->LocalToScreen(local.topLeft()), com->LocalToScreen(local.bottomRight())).normalized();
    if (!onScreen.contains(screenPoint))
        return false;
    ShowTextInputer();
    return true;
}

// Unlike Return, this asks neither DoExecuteReturnKey nor IsTextInputIgnored.
void TPageKeyEdits::ExecuteF2Key()
{
    if (FW.FSelection.ActiveGroup()->SelItems().size() == 1)
        ShowTextInputer();
}

// The component must be the one selected, since ShowTextInputer works from the selection and not
// from com. Its own double click handling runs first; a group with text opens for editing when the
// point lies outside that text.
void TPageKeyEdits::OpenSelectedAt(TVellComponent& com, const QPointF& localPoint)
{
    if (FW.IsEditLocked())
        return;
    com.DoDoubleClickAfterSelected(float(localPoint.x()), float(localPoint.y()));
    if (IComTextInputer* text = TextOf(&com);
        text && !text->IsTextInputIgnored() && text->CanInputAt(float(localPoint.x()), float(localPoint.y()))) {
        ShowTextInputer();
        return;
    }
    auto* group = AsVellGroup(&com);
    if (group && group != FW.FRootGroup && !group->IsEditing() && group->EditMode() != TModeGroupEditMode::emReadonly)
        FW.EditGroup(group, true, nullptr);
}
