#include "ui/presenters/MvpPurgatory.h"

#include <QCoreApplication>

#include <algorithm>

TPurgatory::~TPurgatory()
{
    // The pending tick carries this holder as owner, so from here on it is
    // dropped without touching the scheduler, which may already be gone when
    // the program ends.
    NotifyFreeing();
    // Held presenters own widgets, which cannot be freed once the application
    // object is gone; at that point the process is ending anyway.
    if (QCoreApplication::instance())
        Clear();
    for (const THeld& held : FInstanceList)
        held.Instance->RemoveFreeNotify(held.NotifyId);
    FInstanceList.clear();
}

void TPurgatory::Add(Rtl::TFreeNotifier* instance)
{
    if (!instance || Contains(instance))
        return;
    const auto id = instance->AddFreeNotify([this](Rtl::TFreeNotifier* dying) { Forget(dying); });
    FInstanceList.push_back({instance, id});
    StartTimer();
}

bool TPurgatory::Contains(const Rtl::TFreeNotifier* instance) const
{
    return std::any_of(FInstanceList.begin(), FInstanceList.end(),
                       [instance](const THeld& held) { return held.Instance == instance; });
}

void TPurgatory::Clear()
{
    size_t index = 0;
    while (index < FInstanceList.size()) {
        const THeld held = FInstanceList[index];
        const auto* item = dynamic_cast<const IPurgatoryItem*>(held.Instance);
        if (item && !item->CanBeFreed()) {
            ++index;
            continue;
        }
        FInstanceList.erase(FInstanceList.begin() + std::ptrdiff_t(index));
        held.Instance->RemoveFreeNotify(held.NotifyId);
        delete held.Instance;
        // Freeing one object may free or add others; walk again from the start.
        index = 0;
    }
    if (FInstanceList.empty())
        StopTimer();
}

bool TPurgatory::IsTimerRunning() const
{
    return FTimerHandle != 0 && !IsDestroying() && Rtl::TScheduler::Instance().IsPending(FTimerHandle);
}

void TPurgatory::StartTimer()
{
    if (IsDestroying() || IsTimerRunning())
        return;
    FTimerHandle = Rtl::TScheduler::Instance().CallLater(ClearIntervalMs, [this] { OnTimer(); }, this);
}

void TPurgatory::StopTimer()
{
    if (FTimerHandle != 0 && !IsDestroying())
        Rtl::TScheduler::Instance().Cancel(FTimerHandle);
    FTimerHandle = 0;
}

void TPurgatory::OnTimer()
{
    FTimerHandle = 0;
    Clear();
    if (!FInstanceList.empty())
        StartTimer();
}

void TPurgatory::Forget(const Rtl::TFreeNotifier* instance)
{
    // The dying object's handlers are being walked: no RemoveFreeNotify needed.
    auto it = std::find_if(FInstanceList.begin(), FInstanceList.end(),
                           [instance](const THeld& held) { return held.Instance == instance; });
    if (it == FInstanceList.end())
        return;
    FInstanceList.erase(it);
    if (FInstanceList.empty())
        StopTimer();
}

QString PurgatoryMissingText()
{
    return QStringLiteral("Instance of \"%1\" not created").arg(QStringLiteral("TPurgatory"));
}

void TPurgatoryReleasable::ReleaseTo(TPurgatory* holder)
{
    if (IsFreeing() || IsDestroying())
        return;
    if (!holder)
        throw EInvalidOperation(PurgatoryMissingText());
    holder->Add(this);
    FObjectState.Include(TObjectStateFlag::CallingRelease);
}
