#include "ui/editor/UEditRefusalWatch.h"

#include "base/options/UAppRuntimeOptions.h"
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TMessageManager.h"

TEditRefusalWatch::TEditRefusalWatch(std::function<TEditRefusal()> refusal, TEvent<TEditRefusal>& changed,
                                     std::function<void()> refusing)
    : FRefusal(std::move(refusal)), FRefusing(std::move(refusing)), FChanged(changed), FTold(FRefusal())
{
    // Exports and run mode freeze every canvas through this flag.
    FOptionChanged = TAppRuntimeOptions::Changed().Subscribe([this](const QString& name) {
        if (name.compare(RuntimeOptionFreezedWorker, Qt::CaseInsensitive) == 0)
            Follow();
    });
    // The document tells a lock change of the open page with this message,
    // after the page holds its new lock.
    FLockSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellPageLockedMessage>(
        [this](const TVellPageLockedMessage&) { Follow(); });
}

TEditRefusalWatch::~TEditRefusalWatch()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLockSubscription);
}

void TEditRefusalWatch::Follow()
{
    const TEditRefusal now = FRefusal();
    if (now == FTold)
        return;
    // Told first: a listener that changes the state again is heard in turn.
    FTold = now;
    if (now != TEditRefusal::None && FRefusing)
        FRefusing();
    FChanged.Raise(now);
}
