#pragma once
// Which page pictures of the flow chart are still on their way, and who
// waits for all of them. A pass over many items is bracketed by
// BeforeLoading/AfterLoading so that "done" is reported once, after the
// pass, even when every picture came from the cache at once.
//
// Waiters are queued: every procedure handed in runs exactly once, in the
// order given, when loading is done; none replaces another. They are run one
// at a time, and the queue is looked at again after each, so a waiter may
// start loading again (the export's next tile) without the remaining ones
// running early, and a chain of waiters does not deepen the stack.
#include <QSet>

#include <deque>
#include <functional>

class TPageFlowItem;

class TPageFlowLoading {
public:
    using TLoadDoneProc = std::function<void()>;

    std::function<void()> OnLoadDone;

    // Ignores null and items already in the set.
    void Add(TPageFlowItem* item);
    void Remove(TPageFlowItem* item);
    bool IsLoadDone() const { return FCounting == 0 && FList.isEmpty(); }
    bool Contains(TPageFlowItem* item) const { return FList.contains(item); }
    void BeforeLoading() { ++FCounting; }
    void AfterLoading();

private:
    void Check();

    int FCounting = 0;
    QSet<TPageFlowItem*> FList;
};

class TLoadWaiters {
public:
    using TLoadDoneProc = std::function<void()>;

    void Add(TLoadDoneProc proc);
    int Count() const { return int(FQueue.size()); }
    void Clear() { FQueue.clear(); }
    // Runs waiters while isDone() holds; a call made while the queue is
    // being run returns at once and the running pass picks the new ones up.
    void RunWhile(const std::function<bool()>& isDone);

private:
    std::deque<TLoadDoneProc> FQueue;
    bool FRunning = false;
};
