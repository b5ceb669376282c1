#include "ui/editor/TAddCmd.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TCmdArray.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"
#include "ui/editor/TPropertyCmd.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

void TAddCmd::DeleteEntries()
{
    for (const TComEntry& entry : FList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            continue;
        LeaveEditingOf(*com);
        TVellGroup* preferred = IsUseRootGroup ? FPageWorker->UndoRootGroup() : FPageWorker->UndoActiveGroup();
        // The active group may have changed since the edit; a group only
        // deletes its own children, so fall back to the component's parent.
        TVellGroup* deleter = preferred && preferred->Items().contains(com)
                                  ? preferred
                                  : dynamic_cast<TVellGroup*>(com->ParentGroup());
        if (deleter)
            deleter->DeleteCom2(com, false, IsAutoUnGroup, false);
    }
    if (TVellGroup* active = FPageWorker->UndoActiveGroup())
        active->SelNone(true);
}

void TAddCmd::CreateEntries()
{
    // Every group is checked before anything is made, so that a step that
    // cannot be replayed leaves the page as it was.
    std::vector<TVellGroup*> groups;
    for (const TComEntry& entry : FList)
        groups.push_back(RequireGroupByPath(entry.GroupPath, entry.ControlID));
    TVellGroup* notified = groups.empty() ? nullptr : groups.front();
    if (notified)
        notified->SetIsStopZOrderChangedNotify(true);
    QList<TVellComponent*> created;
    QStringList ids;
    for (qsizetype i = 0; i < FList.size(); ++i) {
        QList<TVellComponent*> result;
        groups[size_t(i)]->CreateComItemsByXMLStr(EntryControlsXml(FList[i]), result, QPointF(0, 0),
                                                  TCreateComFromXMLZOrderMode::zmForceEqual, false);
        created += result;
        ids << FList[i].ControlID;
    }
    if (notified) {
        notified->NotificationComsAdd(created);
        notified->SetIsStopZOrderChangedNotify(false);
        notified->NotificationComsZOrderChanged();
    }
    if (!ids.isEmpty())
        SelectInGroup(FList.last().GroupPath, ids);
}

namespace {

IUndoPageWorker* UndoWorkerOf(TVellComponent* com)
{
    return com ? dynamic_cast<IUndoPageWorker*>(com->PageLayer()) : nullptr;
}

// A group that keeps itself around its children (a scroll view's content
// grows upwards over a child put above its top, moving its children down)
// takes in what was just added to it. What that moved, the group and the
// children it held before, is returned as a step; null when nothing moved.
std::unique_ptr<TPropertyCmd> TakeInAdded(const QList<TVellComponent*>& coms)
{
    QList<TVellGroup*> groups;
    for (TVellComponent* com : coms)
        if (auto* group = dynamic_cast<TVellGroup*>(com->ParentGroup()); group && !groups.contains(group))
            groups << group;
    auto step = std::make_unique<TPropertyCmd>();
    // The selection stays on what was added, also when the step is replayed.
    step->IsAutoSelected = false;
    for (TVellGroup* group : groups) {
        const QRectF was = group->BoundsRect();
        QList<std::pair<TVellComponent*, QPointF>> held;
        for (TVellComponent* child : group->Items())
            if (!coms.contains(child))
                held.append({child, child->Position()});
        group->AdjustChildRect();
        const QRectF now = group->BoundsRect();
        step->AddPropValue(group, QStringLiteral("X"), float(was.x()), float(now.x()), false, true);
        step->AddPropValue(group, QStringLiteral("Y"), float(was.y()), float(now.y()), false, true);
        step->AddPropValue(group, QStringLiteral("Width"), float(was.width()), float(now.width()), false, true);
        step->AddPropValue(group, QStringLiteral("Height"), float(was.height()), float(now.height()), false, true);
        for (const auto& [child, at] : held) {
            step->AddPropValue(child, QStringLiteral("X"), float(at.x()), child->X(), false, true);
            step->AddPropValue(child, QStringLiteral("Y"), float(at.y()), child->Y(), false, true);
        }
    }
    return step->HasChange() ? std::move(step) : nullptr;
}

void RecordAdd(TVellComponent* first, const QList<TVellComponent*>& coms)
{
    IUndoPageWorker* worker = UndoWorkerOf(first);
    if (!worker)
        return;
    try {
        // Taken in first, so that the added components are recorded where
        // they end up.
        std::unique_ptr<TPropertyCmd> grown = TakeInAdded(coms);
        auto add = std::make_unique<TAddCmd>();
        // What a repeater's cell was given, its other cells were given too:
        // taking the step back takes it from all of them.
        for (TVellComponent* com : coms)
            for (TVellComponent* added : QList<TVellComponent*>{com} + TRepeaterStructure::Counterparts(*com))
                add->AddComponent(added, TComponentCommandBase::ComElementXml(*added));
        if (!grown) {
            worker->RecordEdit(std::move(add), std::nullopt);
            return;
        }
        // Taken back, the group regains its place and size before the
        // added components go; made again, they come back before it grows.
        auto step = std::make_unique<TCmdArray>();
        step->AddCommand(std::move(add));
        step->AddCommand(std::move(grown));
        worker->RecordEdit(std::move(step), std::nullopt);
        worker->UpdateSelection();
    } catch (...) {
        // An edit that cannot be recorded is still made; it just cannot be
        // taken back, so undoing to the saved step must not hide it.
        worker->NoteUnrecordedChange();
    }
}

} // namespace

void RecordComponentAdd(TVellComponent* com)
{
    if (com)
        RecordAdd(com, {com});
}

void RecordComponentsAdd(const QList<TVellComponent*>& coms)
{
    if (!coms.isEmpty())
        RecordAdd(coms.first(), coms);
}

std::unique_ptr<TCommandBase> ComponentChangeStep(TVellComponent* com, const QString& before, const QString& after)
{
    auto old = std::make_unique<TDeleteCmd>();
    old->AddComponent(com, before);
    auto now = std::make_unique<TAddCmd>();
    now->AddComponent(com, after);
    auto step = std::make_unique<TCmdArray>();
    step->AddCommand(std::move(old));
    step->AddCommand(std::move(now));
    return step;
}
