#include "platform/rtl/TMessageManager.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace Rtl {

namespace {

void CheckMainThread()
{
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "TMessageManager", "used off the main thread");
}

} // namespace

TMessageManager& TMessageManager::DefaultManager()
{
    static TMessageManager manager;
    return manager;
}

TMessageManager::TSubscriptionId TMessageManager::Subscribe(std::type_index type, THandler handler)
{
    CheckMainThread();
    const TSubscriptionId id = FNextId++;
    FLists[type].push_back({id, std::move(handler)});
    FTypeOf.emplace(id, type);
    return id;
}

void TMessageManager::Unsubscribe(TSubscriptionId id)
{
    CheckMainThread();
    auto found = FTypeOf.find(id);
    if (found == FTypeOf.end())
        return;
    auto& list = FLists[found->second];
    FTypeOf.erase(found);
    auto entry = std::find_if(list.begin(), list.end(), [id](const TEntry& e) { return e.Id == id; });
    if (entry == list.end())
        return;
    if (FSending > 0) {
        // A send may be walking this list: blank the entry, drop it afterwards.
        entry->Handler = nullptr;
        FNeedsCompact = true;
    } else {
        list.erase(entry);
    }
}

void TMessageManager::SendMessage(const void* sender, std::unique_ptr<TMessage> message)
{
    if (message)
        SendMessage(sender, *message);
}

void TMessageManager::SendMessage(const void* sender, const TMessage& message)
{
    CheckMainThread();
    auto found = FLists.find(typeid(message));
    if (found == FLists.end())
        return;
    struct TDepth {
        TMessageManager& Owner;
        explicit TDepth(TMessageManager& owner) : Owner(owner) { ++Owner.FSending; }
        ~TDepth()
        {
            if (--Owner.FSending == 0 && Owner.FNeedsCompact)
                Owner.Compact();
        }
    } depth(*this);
    // By index over the subscribers present when the send began: a handler may
    // subscribe others (told from the next send on) or unsubscribe any.
    auto& list = found->second;
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // Copied, so that a handler that unsubscribes itself stays alive while it runs.
        THandler handler = list[i].Handler;
        if (handler)
            handler(message, sender);
    }
}

void TMessageManager::Compact()
{
    FNeedsCompact = false;
    for (auto& [type, list] : FLists)
        std::erase_if(list, [](const TEntry& e) { return !e.Handler; });
}

} // namespace Rtl
