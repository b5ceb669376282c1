#include "ui/editor/TAddCmd.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TCmdArray.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"

#include <QPointF>
#include <QStringList>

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

void RecordAdd(TVellComponent* first, const QList<TVellComponent*>& coms)
{
    IUndoPageWorker* worker = UndoWorkerOf(first);
    if (!worker)
        return;
    try {
        auto add = std::make_unique<TAddCmd>();
        // What a repeater's cell was given, its other cells were given too:
        // taking the step back takes it from all of them.
        for (TVellComponent* com : coms)
            for (TVellComponent* added : QList<TVellComponent*>{com} + TRepeaterStructure::Counterparts(*com))
                add->AddComponent(added, TComponentCommandBase::ComElementXml(*added));
        worker->RecordEdit(std::move(add), std::nullopt);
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
