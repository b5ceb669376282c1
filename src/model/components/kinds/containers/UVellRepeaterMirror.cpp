/*
 * Repeats a change made in one attached cell of a repeater in its other attached cells. ListenTo
 * hooks the handlers to a component tree; a handler finds the cell its sender stands in, locates
 * the counterparts by repeat ID and applies the change there, while grouping, ungrouping and
 * creation go on to FStructure and deletion to TRepeaterDelete. FIsMirroring is set during this
 * work, so the messages it causes are not mirrored again. Repeat IDs link counterparts across
 * cells and must therefore be in place before any change can be mirrored.
 */
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include "base/core/TextCoding.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterDelete.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

TDeliveryOff::TDeliveryOff(TVellDispatcherControl& control, std::type_index messageClass)
    : FControl(control), FMessageClass(messageClass), FWasDisabled(control.IsExecuteDisabled(messageClass))
{
    // The earlier state is saved before the delivery is switched off, so guards for the same
    // message class can be nested: the inner one finds it disabled and leaves it so. The control
    // must outlive the guard, which keeps only a reference.
    FControl.DisabledExecuteBy(FMessageClass);
}

TDeliveryOff::~TDeliveryOff()
{
    // A delivery someone else had switched off stays off.
    if (!FWasDisabled)
        FControl.EnabledExecuteBy(FMessageClass);
}

// ---------------------------------------------------------------- listening

TRepeaterMirror::~TRepeaterMirror()
{
    // A component may be freed before the mirror. Its life token has then expired, and the stored
    // pointer must not be followed.
    for (const auto& [com, life] : FListened)
        if (!life.expired())
            RemoveListeners(*com);
}

void TRepeaterMirror::ListenTo(TVellComponent& com)
{
    // Two message kinds are asked because neither covers every component: a cell gets no property
    // listener below, and a component that is no group gets no removal listener. Listening to the
    // same component again thus adds no second entry to FListened.
    const bool known = com.HasListeners(typeid(TVellComPropertyChangeMessage))
                    || com.HasListeners(typeid(TVellComRemovedFromRepeaterMessage));
    if (!known)
        FListened.emplace_back(&com, com.LifeToken());
    if (auto* group = AsVellGroup(&com)) {
        for (TVellComponent* child : group->Items())
            ListenTo(*child);
        // A group in a cell hands its deletions on instead of making them.
        com.AddEventListener<TVellComRemovedFromRepeaterMessage>(
            TVellCustomMessageEvent(this, &TRepeaterMirror::OnRemoved));
        com.AddEventListener<TVellGroupMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnGrouped));
        com.AddEventListener<TVellUnGroupMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnUngrouped));
        com.AddEventListener<TVellCreateNewComMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnCreated));
        com.AddEventListener<TVellGroupChangeComsZOrderMessage>(
            TVellCustomMessageEvent(this, &TRepeaterMirror::OnGroupOrderChanged));
    }
    // A cell reports changes to its content as a group, but its own properties, bounds and state
    // are not mirrored, so it stops here.
    if (dynamic_cast<TVellRepeaterItem*>(&com))
        return;
    com.AddEventListener<TVellComZOrderChangedMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnOrderChanged));
    com.AddEventListener<TVellArrowPointChangedMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnArrowPointsChanged));
    com.AddEventListener<TVellAutoFitMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnAutoFit));
    com.AddEventListener<TVellComPropertyChangeMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnPropertyChanged));
    com.AddEventListener<TVellComBoundsChangeMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnBoundsChanged));
    com.AddEventListener<TVellComStateChangedMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnStateChanged));
}

void TRepeaterMirror::StopListening(TVellComponent& com)
{
    // Children go first, then the component itself. The entries in FListened stay, and the
    // destructor visits them again if the component is still alive.
    if (auto* group = AsVellGroup(&com))
        for (TVellComponent* child : group->Items())
            StopListening(*child);
    RemoveListeners(com);
}

void TRepeaterMirror::RemoveListeners(TVellComponent& com)
{
    // This list must match the one in ListenTo: a handler added there and not removed here would
    // still be called after the mirror is gone. Group handlers are removed without asking whether
    // the component is a group.
    com.RemoveEventListener<TVellComPropertyChangeMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnPropertyChanged));
    com.RemoveEventListener<TVellComBoundsChangeMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnBoundsChanged));
    com.RemoveEventListener<TVellComStateChangedMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnStateChanged));
    com.RemoveEventListener<TVellComRemovedFromRepeaterMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnRemoved));
    com.RemoveEventListener<TVellGroupMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnGrouped));
    com.RemoveEventListener<TVellUnGroupMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnUngrouped));
    com.RemoveEventListener<TVellCreateNewComMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnCreated));
    com.RemoveEventListener<TVellGroupChangeComsZOrderMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnGroupOrderChanged));
    com.RemoveEventListener<TVellComZOrderChangedMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnOrderChanged));
    com.RemoveEventListener<TVellArrowPointChangedMessage>(
        TVellCustomMessageEvent(this, &TRepeaterMirror::OnArrowPointsChanged));
    com.RemoveEventListener<TVellAutoFitMessage>(TVellCustomMessageEvent(this, &TRepeaterMirror::OnAutoFit));
}

// ---------------------------------------------------------------- repeat IDs

TVellComponent* TRepeaterMirror::FindByRepeatID(TVellComponent& start, const QString& repeatID)
{
    // An empty ID means there is no counterpart. Without this test it would match the first
    // component that has no repeat ID yet.
    if (repeatID.isEmpty())
        return nullptr;
    if (start.RepeatID() == repeatID)
        return &start;
    // The search goes depth first and returns the first match, with the starting component itself
    // included.
    if (auto* group = AsVellGroup(&start))
        for (TVellComponent* child : group->Items())
            if (TVellComponent* found = FindByRepeatID(*child, repeatID))
                return found;
    return nullptr;
}

TVellGroup* TRepeaterMirror::CounterpartIn(TVellRepeaterItem& target, TVellRepeaterItem& cell, TVellGroup& container)
{
    // The cell is matched by identity, not by repeat ID, and its counterpart is simply the target
    // cell. For an inner group the result is null when the ID is empty or not found, or when the
    // match is no group.
    if (static_cast<TVellGroup*>(&container) == static_cast<TVellGroup*>(&cell))
        return &target;
    return AsVellGroup(FindByRepeatID(target, container.RepeatID()));
}

void TRepeaterMirror::EnsureRepeatIDs(TVellComponent& com)
{
    // An existing ID is kept, since the counterparts in other cells are found by it; only
    // components without one get a new ID.
    if (com.RepeatID().isEmpty())
        com.SetRepeatID(NewGUIDText());
    if (auto* group = AsVellGroup(&com))
        for (TVellComponent* child : group->Items())
            EnsureRepeatIDs(*child);
}

void TRepeaterMirror::ClearRepeatIDs(TVellGroup& group)
{
    // Only the descendants lose their IDs; the group passed in keeps its own.
    for (TVellComponent* child : group.Items()) {
        child->SetRepeatID(QString());
        if (auto* inner = AsVellGroup(child))
            ClearRepeatIDs(*inner);
    }
}

bool TRepeaterMirror::SameStructure(TVellComponent& source, TVellComponent& target)
{
    // Types, child counts and child order are compared all the way down. Properties and repeat IDs
    // play no part, so cells with different texts still count as the same.
    if (source.TypeID() != target.TypeID())
        return false;
    auto* sourceGroup = AsVellGroup(&source);
    auto* targetGroup = AsVellGroup(&target);
    if (!sourceGroup || !targetGroup)
        return !sourceGroup && !targetGroup;
    const QList<TVellComponent*> sourceItems = sourceGroup->Items();
    const QList<TVellComponent*> targetItems = targetGroup->Items();
    if (sourceItems.size() != targetItems.size())
        return false;
    for (qsizetype i = 0; i < sourceItems.size(); ++i)
        if (!SameStructure(*sourceItems.at(i), *targetItems.at(i)))
            return false;
    return true;
}

void TRepeaterMirror::CopyRepeatIDs(TVellComponent& source, TVellComponent& target)
{
    target.SetRepeatID(source.RepeatID());
    auto* sourceGroup = AsVellGroup(&source);
    auto* targetGroup = AsVellGroup(&target);
    if (!sourceGroup || !targetGroup)
        return;
    const QList<TVellComponent*> sourceItems = sourceGroup->Items();
    const QList<TVellComponent*> targetItems = targetGroup->Items();
    // Children are paired by position, which is meaningful only when both trees have the same
    // structure. Where the counts differ, say 3 and 2, two pairs are made and the surplus child
    // keeps its ID.
    for (qsizetype i = 0; i < std::min(sourceItems.size(), targetItems.size()); ++i)
        CopyRepeatIDs(*sourceItems.at(i), *targetItems.at(i));
}

QString TRepeaterMirror::CellID(const QString& repeaterID, int row, int col, const QString& repeatID)
{
    // The ID is computed, not drawn at random, so the same repeater, row, column and repeat ID
    // give the same result each time. The separators keep row 1, column 11 (1|11) apart from row
    // 11, column 1 (11|1).
    const QByteArray key = QStringLiteral("%1|%2|%3|%4").arg(repeaterID).arg(row).arg(col).arg(repeatID).toUtf8();
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex()).toUpper();
    // The 32 hex digits of the hash are cut into 8, 4, 4, 4 and 12 to give the text the shape of a
    // GUID.
    return QStringLiteral("%1-%2-%3-%4-%5").arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20, 12));
}

void TRepeaterMirror::AssignCellIDs(TVellComponent& com, const QString& repeaterID, int row, int col)
{
    // Repeat IDs must be set before this runs: two components of one cell that both lack one would
    // be given the same ID.
    com._ResetID_(CellID(repeaterID, row, col, com.RepeatID()));
    if (auto* group = AsVellGroup(&com))
        for (TVellComponent* child : group->Items())
            AssignCellIDs(*child, repeaterID, row, col);
}

// ---------------------------------------------------------------- mirror steps

bool TRepeaterMirror::IsPerCellText(const QString& propName)
{
    // Contents that may differ from cell to cell. OnPropertyChanged leaves these properties alone
    // unless the message forces them through.
    static const QStringList names = {QStringLiteral("Text"),       QStringLiteral("MultilineText"),
                                      QStringLiteral("RemarkText"), QStringLiteral("IconData"),
                                      QStringLiteral("IconAsset"),  QStringLiteral("URL"),
                                      QStringLiteral("ExternalURL"), QStringLiteral("AlarmText")};
    return names.contains(propName);
}

bool TRepeaterMirror::IsBoundName(const QString& propName)
{
    // Position and size are left to OnBoundsChanged, which carries them over as one rectangle.
    static const QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                                      QStringLiteral("Height")};
    return names.contains(propName);
}

TRepeaterMirror::TCellPath TRepeaterMirror::PathInCell(const TVellComponent& com, const TVellRepeaterItem& cell)
{
    // The child index at each level, from the cell downwards: the third child of the cell's first
    // group has the path {0, 2}. It is collected from the bottom as {2, 0} and reversed at the
    // end. The path is empty for the cell itself and for a component that does not stand below the
    // cell.
    TCellPath path;
    const TVellComponent* at = &com;
    while (at != &cell) {
        auto* parent = dynamic_cast<const TVellGroup*>(at->ParentGroup());
        if (!parent)
            return {};
        path.push_back(int(parent->Items().indexOf(const_cast<TVellComponent*>(at))));
        at = parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

TVellComponent* TRepeaterMirror::FindInCell(TVellRepeaterItem& cell, const QString& repeatID, const TCellPath& path)
{
    // Attached cells normally have the same structure, so the path leads straight to the
    // counterpart without a search through the whole cell. An index out of range leaves no
    // component and ends the walk.
    TVellGroup* group = &cell;
    TVellComponent* at = nullptr;
    for (size_t level = 0; group && level < path.size(); ++level) {
        const int index = path[level];
        at = index >= 0 && index < group->Items().size() ? group->Items().at(index) : nullptr;
        group = at && level + 1 < path.size() ? AsVellGroup(at) : nullptr;
    }
    // The path is only a hint. The cells may differ for a moment, and the walk can also stop early
    // at a component that is no group, so the repeat ID has the last word.
    if (at && !path.empty() && at->RepeatID() == repeatID)
        return at;
    // The search starts at the cell and may return it, but a cell is not a component within
    // itself.
    TVellComponent* found = FindByRepeatID(cell, repeatID);
    return found == &cell ? nullptr : found;
}

bool TRepeaterMirror::SetPropByRepeatID(TVellRepeaterItem& cell, const QString& repeatID, const QString& propName,
                                        const QVariant& value, const TCellPath& path)
{
    TVellComponent* target = FindInCell(cell, repeatID, path);
    if (!target)
        return false;
    // The target's property message is held back for the duration of the write, also when this is
    // called outside ForEachOtherAttached and FIsMirroring is not set.
    TDeliveryOff off(*target, typeid(TVellComPropertyChangeMessage));
    // These two have setters of their own. OnPropertyChanged reads them through the matching
    // getters, so a new special case has to be added in both places.
    if (propName == QLatin1String("Locked"))
        target->SetIsLocked(value.toBool(), false);
    else if (propName == QLatin1String("SizeLocked"))
        target->SetSizeLocked(value.toBool());
    else
        target->SetComponentPropValue(propName, value);
    return true;
}

namespace {

// Each cell keeps its own texts: a label, link or button that sizes itself
// to its text keeps that size in every cell, and stands where its text's
// alignment puts it in the place the edited cell's one took.
bool IsMirroredAutoSizedText(const TVellComponent& com)
{
    static const QStringList kinds{QStringLiteral("Label"), QStringLiteral("Link"), QStringLiteral("Button")};
    return com.IsAutoSize() && kinds.contains(com.TypeID()) && dynamic_cast<const TVellTextComponent*>(&com);
}

void PlaceMirroredAutoSizedText(TVellComponent& com, const QRectF& rect)
{
    // The reference cast throws for anything but a text component, so IsMirroredAutoSizedText has
    // to be asked first.
    const auto& text = dynamic_cast<const TVellTextComponent&>(com);
    qreal x = rect.left();
    // For a rectangle from 100 to 180 and a text 50 wide, centring gives 140 - 25 = 115 and right
    // alignment 180 - 50 = 130; otherwise the text starts at 100.
    if (text.TextHAlign() == THoriAlign::HaCenter)
        x = std::round(rect.center().x() - com.Width() / 2);
    else if (text.TextHAlign() == THoriAlign::HaRight)
        x = rect.right() - com.Width();
    qreal y = rect.top();
    if (text.TextVAlign() == TVertAlign::VaMiddle)
        y = std::round(rect.center().y() - com.Height() / 2);
    else if (text.TextVAlign() == TVertAlign::VaBottom)
        y = rect.bottom() - com.Height();
    com.SetPosition(QPointF(x, y));
}

} // namespace

bool TRepeaterMirror::SetBoundsByRepeatID(TVellRepeaterItem& cell, const QString& repeatID, const QRectF& rect,
                                          const TCellPath& path)
{
    TVellComponent* target = FindInCell(cell, repeatID, path);
    if (!target)
        return false;
    TDeliveryOff off(*target, typeid(TVellComBoundsChangeMessage));
    // Giving an auto-sized text the source's rectangle would impose a size that belongs to another
    // cell's text, so only its position is set.
    if (IsMirroredAutoSizedText(*target))
        PlaceMirroredAutoSizedText(*target, rect);
    else
        target->SetBoundsRect(rect);
    return true;
}

TVellRepeaterItem* TRepeaterMirror::SourceCellOf(TVellComponent* sender) const
{
    // The common gate of the handlers for single components. Null means there is nothing to
    // mirror: the change comes from the mirroring itself, the sender has no repeat ID, or its cell
    // is detached or belongs to another repeater.
    if (FIsMirroring || !sender || sender->RepeatID().isEmpty())
        return nullptr;
    TVellRepeaterItem* cell = CellAbove(sender);
    if (!cell || cell->IsDetached() || cell->Repeater() != &FRepeater)
        return nullptr;
    return cell;
}

template <class F>
void TRepeaterMirror::ForEachOtherAttached(TVellRepeaterItem& source, F&& action)
{
    // The flag is up before the first write, so handlers triggered by the action return early.
    // Calls must not be nested, because the inner one would clear the flag while the outer one is
    // still running.
    FIsMirroring = true;
    FRepeater.BeginUpdate();
    try {
        for (TVellRepeaterItem* cell : FRepeater.Cells())
            if (cell != &source && !cell->IsDetached())
                action(*cell);
    } catch (...) {
        // The update must be closed and the flag cleared on this way out too; a flag left set
        // would silently end all further mirroring.
        FRepeater.EndUpdate();
        FIsMirroring = false;
        throw;
    }
    FRepeater.EndUpdate();
    FIsMirroring = false;
}

void TRepeaterMirror::OnPropertyChanged(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    const auto& change = static_cast<TVellComPropertyChangeMessage&>(message);
    const QString& name = change.PropName();
    if (!source || IsBoundName(name) || (!change.IsForceApply() && IsPerCellText(name)))
        return;
    // The value is read from the component: a message may carry a value
    // object's address or nothing at all.
    QVariant value;
    if (name == QLatin1String("Locked"))
        value = sender->Locked();
    else if (name == QLatin1String("SizeLocked"))
        value = sender->SizeLocked();
    else
        value = sender->GetComponentPropValue(name);
    // The path is taken once from the source and reused for the other cells.
    const TCellPath path = PathInCell(*sender, *source);
    ForEachOtherAttached(*source, [&](TVellRepeaterItem& cell) {
        SetPropByRepeatID(cell, sender->RepeatID(), name, value, path);
    });
    // The seed XML is updated once, after the loop, when the attached cells agree again.
    FRepeater.UpdateSeedXML();
}

void TRepeaterMirror::OnBoundsChanged(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    if (!source)
        return;
    // The rectangle is read from the component as it now stands; the message itself is not used.
    const QRectF rect = sender->BoundsRect();
    const TCellPath path = PathInCell(*sender, *source);
    ForEachOtherAttached(*source, [&](TVellRepeaterItem& cell) {
        SetBoundsByRepeatID(cell, sender->RepeatID(), rect, path);
    });
    FRepeater.UpdateSeedXML();
}

void TRepeaterMirror::OnStateChanged(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    if (!source)
        return;
    const TCellPath path = PathInCell(*sender, *source);
    ForEachOtherAttached(*source, [&](TVellRepeaterItem& cell) {
        TVellComponent* target = FindInCell(cell, sender->RepeatID(), path);
        if (!target)
            return;
        TDeliveryOff off(*target, typeid(TVellComStateChangedMessage));
        // A message that names a state needs only that one carried over; the target's other states
        // stay as they are.
        if (const TVellComState* state = static_cast<TVellComStateChangedMessage&>(message).State()) {
            target->States().UpdateItem(state);
            return;
        }
        // No state named: the whole list changed (undo, a removal).
        target->States().DisposeAll();
        // The target's list was emptied first, since updating alone would leave behind states the
        // sender no longer has.
        for (const auto& state : sender->States())
            target->States().UpdateItem(state.get());
    });
    FRepeater.UpdateSeedXML();
}

TVellRepeaterItem* TRepeaterMirror::CellOfContainer(TVellGroup* container) const
{
    // The counterpart of SourceCellOf for changes to a group's content. It accepts the cell itself
    // as the container and asks for no repeat ID. Detached cells pass as well, so a caller that
    // must leave them out has to test for that.
    if (FIsMirroring || !container)
        return nullptr;
    auto* cell = dynamic_cast<TVellRepeaterItem*>(container);
    if (!cell)
        cell = CellAbove(container);
    return cell && cell->Repeater() == &FRepeater ? cell : nullptr;
}

namespace {

// Marks the mirror busy while it repeats a change, also when it raises.
class TMirroringScope {
public:
    explicit TMirroringScope(bool& flag) : FFlag(flag) { FFlag = true; }
    // The flag is cleared, not restored. That is enough because CellOfContainer returns null while
    // it is set, so the handlers do not open a second scope. The mirror owning the flag must
    // outlive the scope.
    ~TMirroringScope() { FFlag = false; }
    TMirroringScope(const TMirroringScope&) = delete;
    TMirroringScope& operator=(const TMirroringScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

void TRepeaterMirror::OnGrouped(TVellCustomMessage& message)
{
    auto* container = dynamic_cast<TVellGroup*>(message.Sender());
    TVellRepeaterItem* cell = CellOfContainer(container);
    const auto& grouping = static_cast<TVellGroupMessage&>(message);
    // The new group arrives as an interface and may be null; the component behind it is needed as
    // a TVellGroup.
    auto* made = grouping.NewGroup() ? dynamic_cast<TVellGroup*>(&grouping.NewGroup()->GroupCom()) : nullptr;
    if (!cell || !made)
        return;
    TMirroringScope busy(FIsMirroring);
    FStructure.Grouped(*cell, *container, *made, grouping.ComList());
}

void TRepeaterMirror::OnUngrouped(TVellCustomMessage& message)
{
    TVellRepeaterItem* cell = CellOfContainer(dynamic_cast<TVellGroup*>(message.Sender()));
    if (!cell)
        return;
    const auto& ungrouping = static_cast<TVellUnGroupMessage&>(message);
    TMirroringScope busy(FIsMirroring);
    // The dissolved group is described by its two IDs and not by a pointer.
    FStructure.Ungrouped(*cell, ungrouping.UnGroupRepeatID(), ungrouping.UnGroupID());
}

void TRepeaterMirror::OnCreated(TVellCustomMessage& message)
{
    auto* container = dynamic_cast<TVellGroup*>(message.Sender());
    TVellRepeaterItem* cell = CellOfContainer(container);
    TVellComponent* made = static_cast<TVellCreateNewComMessage&>(message).NewCom();
    if (!cell || !made)
        return;
    TMirroringScope busy(FIsMirroring);
    FStructure.Created(*cell, *container, *made);
}

void TRepeaterMirror::OnRemoved(TVellCustomMessage& message)
{
    auto* container = dynamic_cast<TVellGroup*>(message.Sender());
    TVellRepeaterItem* cell = CellOfContainer(container);
    if (!cell)
        return;
    const auto& removal = static_cast<TVellComRemovedFromRepeaterMessage&>(message);
    // Only the user's deletion reaches a cell this way (undo and redo remove
    // components by their records), so it is always recorded.
    FIsMirroring = true;
    // TMirroringScope cannot be used here: deleting a cell's whole content deletes the repeater,
    // and the scope would then write to a flag that no longer exists. The token is taken before
    // the deletion so that it can be asked afterwards.
    const std::weak_ptr<const void> life = FRepeater.LifeToken();
    try {
        TRepeaterDelete::Run(FRepeater, *cell, *container, removal.ComList(), true);
    } catch (...) {
        if (!life.expired())
            FIsMirroring = false;
        throw;
    }
    // The repeater, and this mirror with it, may be gone.
    if (!life.expired())
        FIsMirroring = false;
}

// ---------------------------------------------------------------- order, points, auto-fill

void TRepeaterMirror::OnOrderChanged(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    // The sender is the component that moved, but the order belongs to its parent group, so the
    // whole group is synchronised.
    IVellGroup* parent = source ? sender->ParentGroup() : nullptr;
    if (auto* container = parent ? dynamic_cast<TVellGroup*>(&parent->GroupCom()) : nullptr)
        SyncOrder(*source, *container);
}

void TRepeaterMirror::OnGroupOrderChanged(TVellCustomMessage& message)
{
    auto* container = dynamic_cast<TVellGroup*>(message.Sender());
    TVellRepeaterItem* cell = CellOfContainer(container);
    // CellOfContainer lets detached cells through, and the order of a detached cell must not reach
    // the others.
    if (cell && !cell->IsDetached())
        SyncOrder(*cell, *container);
}

// Each counterpart group takes the container's order, child by child from
// the bottom: whatever is placed stays below what comes next. A child with
// no counterpart in the container ends on top.
void TRepeaterMirror::SyncOrder(TVellRepeaterItem& source, TVellGroup& container)
{
    // The order is read once, before any counterpart group is touched.
    const QList<TVellComponent*> order = container.Items();
    ForEachOtherAttached(source, [&](TVellRepeaterItem& cell) {
        TVellGroup* twin = CounterpartIn(cell, source, container);
        if (!twin)
            return;
        // The position advances only when a child is found. For a container A, B, C and a twin C,
        // A, B the children are set to 0, 1 and 2 in the order A, B, C; if the twin had no B, C
        // would be set to 1.
        int z = 0;
        for (TVellComponent* com : order)
            for (TVellComponent* child : twin->Items())
                if (!com->RepeatID().isEmpty() && child->RepeatID() == com->RepeatID()) {
                    // The loop is left right after the move, because the order of the children
                    // being walked may just have changed.
                    child->DoChangeZOrder(z++, false);
                    break;
                }
        twin->Repaint();
    });
    FRepeater.UpdateSeedXML();
}

void TRepeaterMirror::OnArrowPointsChanged(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    if (!source)
        return;
    // The points and the place together, as the connector's undo keeps them.
    static const QString name = QStringLiteral("CoordinateContent");
    // One property carries both, so the counterpart is brought into line by a single write.
    // SetPropByRepeatID holds back only the property message; other messages the write causes are
    // stopped by FIsMirroring.
    const QVariant value = sender->GetComponentPropValue(name);
    const TCellPath path = PathInCell(*sender, *source);
    ForEachOtherAttached(*source, [&](TVellRepeaterItem& cell) {
        SetPropByRepeatID(cell, sender->RepeatID(), name, value, path);
    });
    FRepeater.UpdateSeedXML();
}

void TRepeaterMirror::OnAutoFit(TVellCustomMessage& message)
{
    auto* sender = dynamic_cast<TVellComponent*>(message.Sender());
    TVellRepeaterItem* source = SourceCellOf(sender);
    const auto& fit = static_cast<TVellAutoFitMessage&>(message);
    // Without a method there is nothing to repeat on the counterparts.
    if (!source || !fit.AutoFitMethod())
        return;
    const TCellPath path = PathInCell(*sender, *source);
    ForEachOtherAttached(*source, [&](TVellRepeaterItem& cell) {
        // The fit is run again on each counterpart instead of copying the resulting size. The cast
        // of a null pointer gives null, so a missing counterpart and one that cannot be fitted are
        // skipped alike.
        if (auto* target = dynamic_cast<IAutoFitCom*>(FindInCell(cell, sender->RepeatID(), path)))
            fit.AutoFitMethod()(target, fit.AutoFitParams(), false);
    });
    FRepeater.UpdateSeedXML();
}
