// The observer list and the small containers of the foundation.
#include "base/core/Types.h"

#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

namespace {

// Counts the messages alive, so a test sees whether the list freed one.
class TCountedMessage : public Rtl::TMessage {
public:
    // The counter belongs to the test and must outlive the message, because the destructor writes
    // through the same pointer.
    explicit TCountedMessage(int* alive) : FAlive(alive) { ++*FAlive; }
    ~TCountedMessage() override { --*FAlive; }

private:
    int* FAlive;
};

// Appends its id to a log shared by several recorders, so one vector shows both who was told and
// in which order. The id is logged before OnNotify runs, so a callback that throws still leaves
// its entry.
class TRecorder : public IObserver {
public:
    TRecorder(std::vector<int>* log, int id) : FLog(log), FId(id) {}
    void DoObserverNotify(Rtl::TMessage&) override
    {
        FLog->push_back(FId);
        if (OnNotify)
            OnNotify();
    }
    std::function<void()> OnNotify;

private:
    std::vector<int>* FLog;
    int FId;
};

TEST(TKarvexObservable, TellsObserversOnceInRegistrationOrder)
{
    std::vector<int> log;
    TRecorder a(&log, 1), b(&log, 2), c(&log, 3);
    TKarvexObservable list;
    // b goes in before a, so the expected log is 2, 1, 3 and not the order of the ids. The second
    // &b and the null pointer add nothing, which keeps the count at 3.
    list.RegObserver(&b);
    list.RegObserver(&a);
    list.RegObserver(&b);
    list.RegObserver(nullptr);
    list.RegObserver(&c);
    EXPECT_EQ(list.GetObserverCount(), 3);
    Rtl::TMessage message;
    list.NotifyObservers(message);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));

    list.UnRegObserver(&a);
    TRecorder stranger(&log, 9);
    list.UnRegObserver(&stranger);
    list.UnRegObserver(nullptr);
    EXPECT_EQ(list.GetObserverCount(), 2);
    log.clear();
    list.NotifyObservers(message);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST(TKarvexObservable, DisposeFreesTheMessageInEveryCase)
{
    int alive = 0;
    TKarvexObservable list;
    // Nobody is registered yet: the message has to be freed even when there is no observer to
    // tell.
    list.NotifyObservers(new TCountedMessage(&alive), true);
    EXPECT_EQ(alive, 0);

    std::vector<int> log;
    TRecorder thrower(&log, 1), after(&log, 2);
    thrower.OnNotify = [] { throw std::runtime_error("observer failed"); };
    list.RegObserver(&thrower);
    list.RegObserver(&after);
    EXPECT_THROW(list.NotifyObservers(std::make_unique<TCountedMessage>(&alive)), std::runtime_error);
    EXPECT_EQ(alive, 0);
    // The exception ends the round.
    EXPECT_EQ(log, std::vector<int>{1});

    // This message lives on the stack, so it must go in with dispose false; deleting it would be
    // undefined behaviour. The count of 1 is this object, still in scope.
    TCountedMessage kept(&alive);
    thrower.OnNotify = nullptr;
    list.NotifyObservers(&kept, false);
    EXPECT_EQ(alive, 1);
}

TEST(TKarvexObservable, ChangesDuringARoundTellNobodyTwiceOrAfterRemoval)
{
    std::vector<int> log;
    TRecorder first(&log, 1), second(&log, 2), late(&log, 3);
    auto list = CreateObservable();
    list->RegObserver(&first);
    list->RegObserver(&second);
    // The first observer removes the second and re-registers itself.
    first.OnNotify = [&] {
        // All four changes happen inside the round that is telling first. second loses its turn,
        // first is not told again after re-registering, and late waits for the next round, so the
        // log holds just 1. The two left are first and late.
        list->UnRegObserver(&second);
        list->UnRegObserver(&first);
        list->RegObserver(&first);
        list->RegObserver(&late);
    };
    Rtl::TMessage message;
    list->NotifyObservers(message);
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(list->GetObserverCount(), 2);

    // Without the callback the next round leaves the list alone and shows its order: first
    // re-registered before late, hence 1, 3.
    first.OnNotify = nullptr;
    log.clear();
    list->NotifyObservers(message);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

TEST(THashSet, AddRemoveContian)
{
    THashSet<QString> set;
    EXPECT_TRUE(set.Add(QStringLiteral("a")));
    EXPECT_FALSE(set.Add(QStringLiteral("a")));
    EXPECT_TRUE(set.Contian(QStringLiteral("a")));
    EXPECT_FALSE(set.Remove(QStringLiteral("b")));
    EXPECT_TRUE(set.Remove(QStringLiteral("a")));
    EXPECT_FALSE(set.Contian(QStringLiteral("a")));
    // The set is empty after the removal above, so this gives Clear something to remove.
    set.Add(QStringLiteral("x"));
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
}

TEST(THashSet, UsesTheGivenComparer)
{
    // Hash and equality must agree: strings that compare equal need equal hashes. "Key" and "KEY"
    // are both hashed as "key".
    struct TNoCaseHash {
        size_t operator()(const QString& s) const { return qHash(s.toLower()); }
    };
    struct TNoCaseEqual {
        bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) == 0; }
    };
    THashSet<QString, TNoCaseHash, TNoCaseEqual> set;
    EXPECT_TRUE(set.Add(QStringLiteral("Key")));
    EXPECT_FALSE(set.Add(QStringLiteral("KEY")));
    EXPECT_TRUE(set.Contian(QStringLiteral("key")));
}

TEST(TEnumSet, IncludesAndExcludesByValue)
{
    enum class E { A, B, C };
    TEnumSet<E> set{E::A, E::C};
    EXPECT_TRUE(set.Contains(E::A));
    EXPECT_FALSE(set.Contains(E::B));
    // The enumerator's value is its bit position: A sets bit 0 and C bit 2, so 1 + 4 = 0b101.
    EXPECT_EQ(set.Bits(), 0b101u);
    set.Exclude(E::A);
    set.Include(E::B);
    EXPECT_EQ(set, (TEnumSet<E>{E::B, E::C}));
    EXPECT_TRUE(TEnumSet<E>().IsEmpty());
}

} // namespace
