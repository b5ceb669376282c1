#pragma once
// The order in which a kind looks its defaults up, learnt from one element
// and followed by the next ones. Reading an element of a kind asks for the
// same names in the same order nearly every time (the kind's reading code
// runs top to bottom), and so does writing one. A reader that follows a plan
// answers a name by comparing the pointer of the key's literal with the
// step's, instead of hashing into the defaults: the same literal always
// names the same default in the same table, so following a plan gives the
// hashed lookup's answer whatever the element holds. A name that is not the
// next step (a value read only under some condition) takes the hashed lookup.
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

struct TVellComDefaultValue;

// One lookup of a name written in the source, with its answer.
struct TVellComLookupStep {
    const char* Key = nullptr;
    qsizetype Size = 0;
    const TVellComDefaultValue* Value = nullptr;
};

// Whether an element is being read or written: the two run different code
// and ask in different orders.
enum class TVellComLookupKind { Read, Write };

// The lookups made while one element was bound, from its first on. A kind
// may bind more than one element in turn (a part kept in an element of its
// own), each then with a plan of its own, told apart by its first name.
struct TVellComLookupPlan {
    TVellComLookupKind Kind = TVellComLookupKind::Read;
    std::vector<TVellComLookupStep> Steps;
};

// The plans of one defaults table, learnt once and never changed: any
// number of threads may follow them while one offers its own.
class TVellComLookupPlans {
public:
    TVellComLookupPlans() = default;
    TVellComLookupPlans(const TVellComLookupPlans&) = delete;
    TVellComLookupPlans& operator=(const TVellComLookupPlans&) = delete;
    ~TVellComLookupPlans();

    // The plan of that kind whose first step is that name, or nullptr.
    const TVellComLookupPlan* Find(TVellComLookupKind kind, const char* firstKey, qsizetype firstSize) const;
    // Keeps a plan of at least one step unless one that starts alike is kept
    // already (another reader learnt it first) or there is no room left; the
    // plans are the table's cache, so this is const.
    void Offer(std::unique_ptr<TVellComLookupPlan> plan) const;
    // Forgets the plans: the table's answers changed. Only while nothing
    // follows them, as the table is only changed while it is loaded.
    void Clear();

    // A kind reads and writes its element and binds an element or two of
    // its parts, and kinds without defaults of their own share the common
    // table: room for a few dozen plans, found by their first name.
    static constexpr size_t MaxPlans = 64;

private:
    // Open addressing by the first name's pointer; a slot once taken is
    // never given up (until Clear), so a search ends at the first free one.
    static size_t FirstSlot(TVellComLookupKind kind, const char* firstKey);

    mutable std::atomic<const TVellComLookupPlan*> FPlans[MaxPlans] = {};
};
