/*
 * Caches lookup plans in a fixed table of atomic pointers that readers share without a lock. Offer
 * publishes a plan in the first free slot from FirstSlot on, and Find walks the same path, so both
 * must probe alike. The table owns the published plans until Clear deletes them.
 */
#include "model/components/core/UVellComLookupPlans.h"

#include <cstdint>

namespace {

bool StartsWith(const TVellComLookupPlan& plan, TVellComLookupKind kind, const char* key, qsizetype size)
{
    return plan.Kind == kind && plan.Steps.front().Key == key && plan.Steps.front().Size == size;
}

} // namespace

TVellComLookupPlans::~TVellComLookupPlans()
{
    Clear();
}

size_t TVellComLookupPlans::FirstSlot(TVellComLookupKind kind, const char* firstKey)
{
    // Literals lie a few bytes apart: the low bits of the pointer, mixed.
    const auto bits = uint64_t(reinterpret_cast<uintptr_t>(firstKey)) * 0x9E3779B97F4A7C15ull;
    // The shift leaves six bits, 0 to 63, one value per slot; the exclusive or parts writes from
    // reads: 10 stays 10 for Read and becomes 11 for Write.
    return size_t((bits >> 58) ^ (kind == TVellComLookupKind::Write ? 1 : 0)) % MaxPlans;
}

const TVellComLookupPlan* TVellComLookupPlans::Find(TVellComLookupKind kind, const char* firstKey,
                                                    qsizetype firstSize) const
{
    const size_t first = FirstSlot(kind, firstKey);
    for (size_t i = 0; i < MaxPlans; ++i) {
        // Acquire pairs with the exchange in Offer, so a plan seen here has its steps complete.
        const TVellComLookupPlan* plan = FPlans[(first + i) % MaxPlans].load(std::memory_order_acquire);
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
    const TVellComLookupStep& start = plan->Steps.front();
    const size_t first = FirstSlot(plan->Kind, start.Key);
    for (size_t i = 0; i < MaxPlans; ++i) {
        const TVellComLookupPlan* kept = nullptr;
        // On failure the exchange puts the slot's plan into kept, which is therefore not null
        // below.
        if (FPlans[(first + i) % MaxPlans].compare_exchange_strong(kept, plan.get(), std::memory_order_acq_rel)) {
            plan.release();
            return;
        }
        if (StartsWith(*kept, plan->Kind, start.Key, start.Size))
            return;
    }
}

void TVellComLookupPlans::Clear()
{
    for (std::atomic<const TVellComLookupPlan*>& plan : FPlans)
        delete plan.exchange(nullptr, std::memory_order_acq_rel);
}
