/*
 * Keeps lookup plans in a row of atomic slots that readers search without a lock. A plan is
 * published by one compare-and-swap into the first empty slot and stays there until the object is
 * cleared, so a search can stop at the first null.
 */
#include "components/UVellComLookupPlans.h"

namespace {

// Reads the first step unchecked; Offer keeps plans without steps out of the slots.
bool StartsWith(const TVellComLookupPlan& plan, TVellComLookupKind kind, const char* key, qsizetype size)
{
    return plan.Kind == kind && plan.Steps.front().Key == key && plan.Steps.front().Size == size;
}

} // namespace

TVellComLookupPlans& TVellComLookupPlans::operator=(const TVellComLookupPlans& other)
{
    // Assignment drops this object's own plans and takes none over; self-assignment keeps them.
    if (this != &other)
        Clear();
    return *this;
}

TVellComLookupPlans::~TVellComLookupPlans()
{
    Clear();
}

const TVellComLookupPlan* TVellComLookupPlans::Find(TVellComLookupKind kind, const char* firstKey,
                                                    qsizetype firstSize) const
{
    // Plans are kept in the first free slots: the first empty one ends them.
    for (const std::atomic<const TVellComLookupPlan*>& slot : FPlans) {
        const TVellComLookupPlan* plan = slot.load(std::memory_order_acquire);
        if (!plan)
            return nullptr;
        if (StartsWith(*plan, kind, firstKey, firstSize))
            return plan;
    }
    return nullptr;
}

void TVellComLookupPlans::Offer(std::unique_ptr<TVellComLookupPlan> plan) const
{
    if (!plan || plan->Steps.empty())
        return;
    const TVellComLookupStep& first = plan->Steps.front();
    for (std::atomic<const TVellComLookupPlan*>& slot : FPlans) {
        const TVellComLookupPlan* kept = nullptr;
        // On success the slot owns the plan, hence release(); on failure kept holds the plan
        // already there, for the comparison below. When no slot is free, the unique_ptr deletes
        // the offered plan.
        if (slot.compare_exchange_strong(kept, plan.get(), std::memory_order_acq_rel)) {
            plan.release();
            return;
        }
        if (StartsWith(*kept, plan->Kind, first.Key, first.Size))
            return;
    }
}

void TVellComLookupPlans::Clear()
{
    // Deletes plans that Find may have handed out, so no reader may still be using one.
    for (std::atomic<const TVellComLookupPlan*>& plan : FPlans)
        delete plan.exchange(nullptr, std::memory_order_acq_rel);
}
