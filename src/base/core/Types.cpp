#include "base/core/Types.h"

#include <algorithm>

void TKarvexObservable::RegObserver(IObserver* observer)
{
    if (observer && std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
        FObservers.push_back(observer);
}

void TKarvexObservable::UnRegObserver(IObserver* observer)
{
    const auto it = std::find(FObservers.begin(), FObservers.end(), observer);
    if (observer && it != FObservers.end())
        FObservers.erase(it);
}

void TKarvexObservable::NotifyObservers(Rtl::TMessage* message, bool dispose)
{
    std::unique_ptr<Rtl::TMessage> owned(dispose ? message : nullptr);
    if (!message)
        return;
    // Walk a snapshot, but ask the live list before each call: an observer
    // that unregistered during this round may already be gone.
    const std::vector<IObserver*> snapshot = FObservers;
    for (IObserver* observer : snapshot) {
        if (std::find(FObservers.begin(), FObservers.end(), observer) != FObservers.end())
            observer->DoObserverNotify(*message);
    }
}

int TKarvexObservable::GetObserverCount() const
{
    return int(FObservers.size());
}

std::shared_ptr<IObservable> CreateObservable()
{
    return std::make_shared<TKarvexObservable>();
}
