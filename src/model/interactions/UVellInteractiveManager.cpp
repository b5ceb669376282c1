#include "model/interactions/UVellInteractiveManager.h"

#include "base/core/Logger.h"
#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <algorithm>

TInteractiveManager& GetInteractiveManager()
{
    // Never destroyed: workers cancel scheduler calls when freed, and the
    // scheduler may already be gone while statics are destroyed.
    static auto* manager = new TInteractiveManager;
    return *manager;
}

void InstallInteractiveRunTime()
{
    SetInteractiveStartHandler([](TVellComponent& source, TInteractiveBehaviour& behaviour, TVellComponent* root) {
        return GetInteractiveManager().Start(&source, &behaviour, root);
    });
}

void TInteractiveManager::DropStalePending()
{
    // A start whose source died is dropped by the scheduler; forget it here too.
    const Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    std::erase_if(FPending, [&](const TPendingStart& item) { return !scheduler.IsPending(item.Call); });
}

bool TInteractiveManager::IsBusy() const
{
    if (FState == TInteractiveWorkStateType::wsRunning)
        return true;
    const Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    return std::any_of(FPending.cbegin(), FPending.cend(),
                       [&](const TPendingStart& item) { return scheduler.IsPending(item.Call); });
}

bool TInteractiveManager::IsComBusy(const TVellComponent* com) const
{
    if (!com)
        return false;
    for (const TPendingStart& item : FPending)
        if (item.Source.get() == com && Rtl::TScheduler::Instance().IsPending(item.Call))
            return true;
    return std::any_of(FRunning.cbegin(), FRunning.cend(), [&](const auto& worker) { return worker->Occupies(com); });
}

bool TInteractiveManager::IsOnlyTargetOf(const TVellComponent* com, const TVellComponent* rootSource) const
{
    for (const TPendingStart& item : FPending)
        if (item.Source.get() == com && Rtl::TScheduler::Instance().IsPending(item.Call))
            return false;
    return std::none_of(FRunning.cbegin(), FRunning.cend(), [&](const auto& worker) {
        return worker->Source() != rootSource && worker->Occupies(com);
    });
}

bool TInteractiveManager::Start(TVellComponent* source, TInteractiveBehaviour* behaviour, TVellComponent* rootSource)
{
    if (!behaviour || !source)
        return false;
    DropStalePending();
    // A source whose start is still pending counts as busy: two quick clicks
    // start once. A start fired from a running interaction on its target
    // (a hover panel shown by the component hovered, the root source) is
    // not held back by that very interaction.
    if (IsComBusy(source) && !(rootSource && IsOnlyTargetOf(source, rootSource)))
        return false;
    const IVellInteractiveEntries* entries = source->InteractiveEntries();
    const auto& targets = behaviour->TargetItems.Items;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        TVellComponent* targetCom = (*it)->TargetCom();
        if (IsComBusy(targetCom) && !(entries && entries->HasTerminateCmd(*targetCom)))
            return false;
    }
    auto call = std::make_shared<Rtl::TScheduler::TCallId>(0);
    TComRef sourceRef(source);
    TInteractiveRef<TInteractiveBehaviour> behaviourRef(behaviour);
    *call = Rtl::TScheduler::Instance().CallLater(
        StartDeferralMs, [this, call, sourceRef, behaviourRef] { DeferredStart(*call, sourceRef, behaviourRef); },
        source);
    FPending.push_back({sourceRef, *call});
    return true;
}

void TInteractiveManager::DeferredStart(Rtl::TScheduler::TCallId call, const TComRef& source,
                                        const TInteractiveRef<TInteractiveBehaviour>& behaviour)
{
    std::erase_if(FPending, [call](const TPendingStart& item) { return item.Call == call; });
    if (!source.get() || !behaviour.get())
        return;
    // Nothing of a worker runs now, so the finished ones can go.
    FTrash.clear();
    for (auto it = FRunning.begin(); it != FRunning.end();) {
        if (!(*it)->IsRunning()) {
            FTrash.push_back(std::move(*it));
            it = FRunning.erase(it);
        } else {
            ++it;
        }
    }
    FItemFinishCount = 0;
    FRunning.push_back(std::make_unique<TInteractiveWorker>(source.get()));
    TInteractiveWorker* worker = FRunning.back().get();
    FState = TInteractiveWorkStateType::wsRunning;
    worker->OnFinish = [this](TInteractiveWorkBase* sender, bool byTerminate) {
        WorkerFinished(static_cast<TInteractiveWorker*>(sender), byTerminate);
    };
    worker->Start(behaviour.get());
}

void TInteractiveManager::WorkerFinished(TInteractiveWorker* worker, bool isByTerminate)
{
    if (FState == TInteractiveWorkStateType::wsNone)
        return;
    ++FItemFinishCount;
    if (TVellComponent* source = worker->Source())
        source->doAfterInteractionFinish(isByTerminate);
    if (FItemFinishCount < int(FRunning.size()))
        return;
    FState = TInteractiveWorkStateType::wsNone;
    FItemFinishCount = 0;
    DispatchFinish(isByTerminate);
    if (isByTerminate && FTerminateFinishProc) {
        // Once: a later, unrelated termination must not repeat it.
        auto proc = std::move(FTerminateFinishProc);
        FTerminateFinishProc = nullptr;
        proc();
    }
}

void TInteractiveManager::DispatchFinish(bool isByTerminate)
{
    if (OnFinish)
        OnFinish(this, isByTerminate);
}

void TInteractiveManager::TerminateAll()
{
    if (FState != TInteractiveWorkStateType::wsRunning)
        return;
    // Reports may not change the list, but a copy keeps the loop safe.
    std::vector<TInteractiveWorker*> workers;
    for (const auto& worker : FRunning)
        workers.push_back(worker.get());
    for (TInteractiveWorker* worker : workers)
        if (!worker->HasReported())
            worker->Terminate();
}

void TInteractiveManager::TerminateWorkerByTargetCom(TVellComponent* terminatingSource, TVellComponent* targetCom)
{
    if (FState != TInteractiveWorkStateType::wsRunning || !targetCom)
        return;
    std::vector<TInteractiveTargetWorker*> found;
    for (const auto& worker : FRunning)
        for (const auto& targetWorker : worker->Items().Items) {
            const TInteractiveTarget* target = targetWorker->Target();
            if (target && target->TargetID == targetCom->ID() && target->SourceCom() != terminatingSource
                && std::find(found.begin(), found.end(), targetWorker.get()) == found.end())
                found.push_back(targetWorker.get());
        }
    for (TInteractiveTargetWorker* targetWorker : found) {
        try {
            targetWorker->Terminate();
        } catch (const std::exception&) {
            // One target that cannot stop must not keep the others running.
        }
    }
}

void TInteractiveManager::ClearTrashPool()
{
    try {
        FTrash.clear();
    } catch (...) {
        TLogger::GetInstance()->Error(QStringLiteral("TInteractiveManager.ClearTrashPool Error!"));
        FTrash.clear();
    }
}

void TInteractiveManager::Reset()
{
    for (const TPendingStart& item : FPending)
        Rtl::TScheduler::Instance().Cancel(item.Call);
    FPending.clear();
    // Reset may be asked for from inside a worker's report (a page load that
    // waited for a termination): the workers stop silently and are freed
    // later, from the trash pool, never under their own feet.
    std::vector<std::unique_ptr<TInteractiveWorker>> running = std::move(FRunning);
    FRunning.clear();
    for (auto& worker : running) {
        worker->OnFinish = nullptr;
        worker->Terminate();
        FTrash.push_back(std::move(worker));
    }
    FTerminateFinishProc = nullptr;
    FState = TInteractiveWorkStateType::wsNone;
    FItemFinishCount = 0;
}

void TInteractiveManager::Notice(const QString& text)
{
    if (OnNotice)
        OnNotice(text);
}

void TInteractiveManager::ReportCommandError(const QString& cmdName, const QString& message)
{
    TLogger::GetInstance()->Error(QStringLiteral("Interaction command \"%1\" ended: %2").arg(cmdName, message));
    if (OnCommandError)
        OnCommandError(cmdName, message);
}
