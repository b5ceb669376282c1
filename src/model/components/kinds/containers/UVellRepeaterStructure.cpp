/*
 * Repeats grouping, ungrouping and creation from the edited cell in the other attached cells,
 * finding the matching group or component by repeat ID. Ungrouped stores IDs and frames under cell
 * and repeat ID, and a later Grouped reads them back through RememberedID and RestoreBounds, so
 * the two methods depend on the same keys. Grouped and Ungrouped pass over a cell that has no
 * match, while Created takes everything back when one cell fails. Each of them refreshes the
 * repeater's seed XML once its cells are done.
 */
#include "model/components/kinds/containers/UVellRepeaterStructure.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include <QPointF>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

// Empty for a detached cell, so the loops over this list then do nothing and the change stays in
// that cell.
QList<TVellRepeaterItem*> OtherAttached(TVellRepeater& repeater, const TVellRepeaterItem& cell)
{
    QList<TVellRepeaterItem*> others;
    if (cell.IsDetached())
        return others;
    for (TVellRepeaterItem* other : repeater.Cells())
        if (other != &cell && !other->IsDetached())
            others << other;
    return others;
}

} // namespace

QString TRepeaterStructure::CreateFailureText()
{
    return QStringLiteral("The component cannot be added to every cell of the repeater.");
}

QString TRepeaterStructure::CellKey(const TVellRepeaterItem& cell, const QString& repeatID)
{
    // Row 1, column 2 and repeat ID abc give "1,2|abc". The repeat ID is filled in last, so a
    // percent sign in it cannot be taken for a placeholder.
    return QStringLiteral("%1,%2|%3").arg(cell.RowIndex()).arg(cell.ColIndex()).arg(repeatID);
}

QString TRepeaterStructure::RememberedID(const TVellRepeaterItem& cell, const QString& repeatID) const
{
    // An unknown key yields an empty string, and the ID is then built from the repeater, the place
    // and the repeat ID.
    const QString id = FDissolvedIDs.value(CellKey(cell, repeatID));
    return id.isEmpty() ? TRepeaterMirror::CellID(FRepeater.ID(), cell.RowIndex(), cell.ColIndex(), repeatID) : id;
}

void TRepeaterStructure::RestoreBounds(const TVellRepeaterItem& cell, TVellGroup& group) const
{
    const auto found = FDissolvedBounds.constFind(CellKey(cell, group.RepeatID()));
    if (found == FDissolvedBounds.cend())
        return;
    const QRectF bounds = *found;
    // Child positions count from the group's corner, so they are shifted against the coming move
    // of the frame. With the new group at (30,20) and the old frame at (10,10) the shift is
    // (20,10): a child at (0,0) goes to (20,10) and still lies at (30,20) once the frame is back.
    const QPointF shift = group.Position() - bounds.topLeft();
    for (TVellComponent* com : group.Items())
        com->SetPosition(com->Position() + shift);
    // Switched off while the frame is set, so that the resize does not alter the children just
    // placed; the group's own setting is put back afterwards.
    const bool follow = group.IsAllowChildChangeByResize();
    group.SetIsAllowChildChangeByResize(false);
    group.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    group.SetIsAllowChildChangeByResize(follow);
}

void TRepeaterStructure::Grouped(TVellRepeaterItem& cell, TVellGroup& container, TVellGroup& made,
                                 const QList<TVellComponent*>& members)
{
    // A group made again under an ID that Ungrouped noted gets its former repeat ID, which is what
    // leads to the IDs and frames kept for the other cells. Any other group without one gets a new
    // GUID.
    if (made.RepeatID().isEmpty()) {
        const QString kept = FDissolvedRepeatIDs.value(made.ID());
        made.SetRepeatID(kept.isEmpty() ? NewGUIDText() : kept);
    }
    FMirror.ListenTo(made);
    IVellGroupPageWorker* worker = FRepeater.GroupWorker();
    if (!worker)
        return;
    QStringList memberIDs;
    for (TVellComponent* com : members)
        memberIDs << com->RepeatID();
    for (TVellRepeaterItem* target : OtherAttached(FRepeater, cell)) {
        TVellGroup* group = TRepeaterMirror::CounterpartIn(*target, cell, container);
        if (!group)
            continue;
        // Collected in the order of the target group's items, not in that of members. A member
        // without a repeat ID matches nothing, so the count below falls short and the cell is
        // passed over.
        QList<TVellComponent*> items;
        for (TVellComponent* com : group->Items())
            if (!com->RepeatID().isEmpty() && memberIDs.contains(com->RepeatID()))
                items << com;
        // A cell that lacks a member keeps its components as they are.
        if (items.size() != members.size())
            continue;
        TVellGroup* counterpart = worker->GroupItem(items, false, RememberedID(*target, made.RepeatID()));
        if (!counterpart)
            continue;
        // Must come before RestoreBounds, which looks up the frame by the group's repeat ID.
        counterpart->SetRepeatID(made.RepeatID());
        RestoreBounds(*target, *counterpart);
        counterpart->SetHitTest(false);
        FMirror.ListenTo(*counterpart);
    }
    FRepeater.UpdateSeedXML();
}

void TRepeaterStructure::Ungrouped(TVellRepeaterItem& cell, const QString& groupRepeatID, const QString& groupID)
{
    if (groupRepeatID.isEmpty())
        return;
    // Kept for the edited cell too, and before the worker is asked for, so a later Grouped finds
    // the repeat ID by the group's ID.
    if (!groupID.isEmpty()) {
        FDissolvedRepeatIDs.insert(groupID, groupRepeatID);
        FDissolvedIDs.insert(CellKey(cell, groupRepeatID), groupID);
    }
    IVellGroupPageWorker* worker = FRepeater.GroupWorker();
    if (!worker)
        return;
    for (TVellRepeaterItem* target : OtherAttached(FRepeater, cell)) {
        TVellGroup* group = AsVellGroup(TRepeaterMirror::FindByRepeatID(*target, groupRepeatID));
        // The search starts at the cell itself, so a cell carrying that repeat ID could be the
        // hit; it must not be dissolved.
        if (!group || group == target)
            continue;
        // ID and frame are read while the group still exists as such; after UnGroupItem it is not
        // touched again.
        FDissolvedIDs.insert(CellKey(*target, groupRepeatID), group->ID());
        FDissolvedBounds.insert(CellKey(*target, groupRepeatID), group->BoundsRect());
        worker->UnGroupItem(group, false, false, nullptr);
    }
    FRepeater.UpdateSeedXML();
}

void TRepeaterStructure::Created(TVellRepeaterItem& cell, TVellGroup& container, TVellComponent& made)
{
    // Comes before the sheet is written, so that the copies can share the repeat IDs of the
    // original and be found as its counterparts.
    TRepeaterMirror::EnsureRepeatIDs(made);
    FMirror.ListenTo(made);
    const QString sheet = QStringLiteral("<controls>") + TVellGroup::ElementText(&made) + QStringLiteral("</controls>");
    std::vector<std::pair<TVellGroup*, QList<TVellComponent*>>> copies;
    try {
        for (TVellRepeaterItem* target : OtherAttached(FRepeater, cell)) {
            TVellGroup* group = TRepeaterMirror::CounterpartIn(*target, cell, container);
            if (!group)
                throw EPlainError(CreateFailureText());
            // Entered before the creation, so that the rollback also reaches the components of a
            // cell that fails halfway.
            copies.emplace_back(group, QList<TVellComponent*>());
            // Appended like the original, under the IDs its place gives it.
            group->CreateComItemsByXMLStr(sheet, copies.back().second, QPointF(0, 0),
                                          TCreateComFromXMLZOrderMode::zmAuto, false);
            for (TVellComponent* com : copies.back().second) {
                TRepeaterMirror::AssignCellIDs(*com, FRepeater.ID(), target->RowIndex(), target->ColIndex());
                FMirror.ListenTo(*com);
            }
        }
    } catch (const std::exception&) {
        for (auto it = copies.rbegin(); it != copies.rend(); ++it)
            for (qsizetype i = it->second.size() - 1; i >= 0; --i)
                it->first->DeleteCom2(it->second.at(i), false, false, false);
        // The new component goes too: left alone in the edited cell it would
        // make the cells differ, and its adder records nothing once this
        // raises, so no undo could take it back.
        FMirror.StopListening(made);
        container.DeleteCom2(&made, false, false, false);
        throw EPlainError(CreateFailureText());
    }
    FRepeater.UpdateSeedXML();
}

QList<TVellComponent*> TRepeaterStructure::Counterparts(TVellComponent& com)
{
    // Stays empty when com has no repeat ID. Otherwise it holds at most one component per other
    // attached cell, in the order of the repeater's cells, and a cell without a match adds
    // nothing.
    QList<TVellComponent*> found;
    TVellRepeaterItem* cell = CellAbove(&com);
    TVellRepeater* repeater = cell ? cell->Repeater() : nullptr;
    if (!repeater || com.RepeatID().isEmpty())
        return found;
    for (TVellRepeaterItem* other : OtherAttached(*repeater, *cell))
        if (TVellComponent* counterpart = TRepeaterMirror::FindByRepeatID(*other, com.RepeatID()))
            if (counterpart != other)
                found << counterpart;
    return found;
}
