#pragma once
// The one run time of interactions in run mode. A component's event asks it
// to start a behaviour; it refuses a busy source, and a target that another
// interaction drives unless the source can terminate that work; it starts
// the behaviour 10 ms later and tells when every running behaviour has
// finished. Time comes from the scheduler's clock.
#include "platform/rtl/TScheduler.h"
#include "model/interactions/UVellInteractiveWorker.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class TInteractiveManager {
public:
    TInteractiveManager() = default;
    // The one manager lives until the process ends: its workers cancel
    // scheduler calls when freed, and the scheduler may be gone by then.
    ~TInteractiveManager() = delete;
    TInteractiveManager(const TInteractiveManager&) = delete;
    TInteractiveManager& operator=(const TInteractiveManager&) = delete;

    static constexpr int StartDeferralMs = 10;

    // True when the start was accepted (it runs StartDeferralMs later).
    bool Start(TVellComponent* source, TInteractiveBehaviour* behaviour, TVellComponent* rootSource = nullptr);
    void TerminateAll();
    // Stops every target worker aimed at the component that another source
    // started.
    void TerminateWorkerByTargetCom(TVellComponent* terminatingSource, TVellComponent* targetCom);
    // Frees the finished behaviour workers; not from inside a report.
    void ClearTrashPool();
    // The stopped workers waiting to be freed.
    std::size_t TrashCount() const { return FTrash.size(); }
    // Ends everything at once without reports: pending starts, running
    // workers (stopped and kept in the trash pool), procedures. For leaving
    // a page or run mode, closing a project and tests.
    void Reset();

    TInteractiveWorkStateType State() const { return FState; }
    // Running, or a start is waiting for its deferral.
    bool IsBusy() const;
    // The component is a pending or running source, or a running target.
    bool IsComBusy(const TVellComponent* com) const;
    // The component is busy only as a target of the root source's running
    // interaction.
    bool IsOnlyTargetOf(const TVellComponent* com, const TVellComponent* rootSource) const;
    const std::vector<std::unique_ptr<TInteractiveWorker>>& RunningList() const { return FRunning; }

    // Runs once after the next termination has ended every behaviour, then
    // is forgotten; setting it again replaces the one waiting.
    void SetTerminateFinishProc(std::function<void()> proc) { FTerminateFinishProc = std::move(proc); }
    bool HasTerminateFinishProc() const { return bool(FTerminateFinishProc); }

    // Told when every running behaviour has finished.
    std::function<void(TInteractiveManager* sender, bool isByTerminate)> OnFinish;
    // Short messages for the user ("The target layer does not exist.").
    std::function<void(const QString& text)> OnNotice;
    void Notice(const QString& text);
    // A command that could not run; logged once and told here.
    std::function<void(const QString& cmdName, const QString& message)> OnCommandError;
    void ReportCommandError(const QString& cmdName, const QString& message);

private:
    struct TPendingStart {
        TComRef Source;
        Rtl::TScheduler::TCallId Call = 0;
    };

    void DeferredStart(Rtl::TScheduler::TCallId call, const TComRef& source,
                       const TInteractiveRef<TInteractiveBehaviour>& behaviour);
    void WorkerFinished(TInteractiveWorker* worker, bool isByTerminate);
    void DispatchFinish(bool isByTerminate);
    void DropStalePending();

    std::vector<std::unique_ptr<TInteractiveWorker>> FRunning;
    std::vector<std::unique_ptr<TInteractiveWorker>> FTrash;
    std::vector<TPendingStart> FPending;
    std::function<void()> FTerminateFinishProc;
    TInteractiveWorkStateType FState = TInteractiveWorkStateType::wsNone;
    int FItemFinishCount = 0;
};

// The process-wide run time; it lives until the process ends.
TInteractiveManager& GetInteractiveManager();
// Makes components' interactions start through the process-wide run time.
void InstallInteractiveRunTime();
