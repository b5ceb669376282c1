/*
 * Tells the serializers what they need to know about a type at run time: its properties, whether
 * it is a list and of what, and how to create an instance. List types are looked up in a shared
 * registry first and then through the sequence view that Qt offers for its containers.
 */
#include "base/serial/SvSerializerRtti.h"

#include <QHash>
#include <QIterable>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Registries are filled at start-up but may be read from any thread that
// serialises, hence the lock.
struct TRegistry {
    QMutex Lock;
    QHash<int, QMetaSequence> Lists;

    // Qt's built-in lists have converters of their own, not the view that
    // ViewedSequence looks for.
    TRegistry()
    {
        AddList<QStringList>();
        AddList<QByteArrayList>();
    }
    template <class L>
    void AddList()
    {
        Lists.insert(QMetaType::fromType<L>().id(), QMetaSequence::fromContainer<L>());
    }
};

TRegistry& Registry()
{
    // Built on first use, with initialisation that C++ makes thread-safe, so registering from
    // another file's static initialiser also works.
    static TRegistry registry;
    return registry;
}

// Qt's own containers (QList<T>, std::vector<T>...) register a view onto
// their sequence with their meta type.
std::optional<QMetaSequence> ViewedSequence(QMetaType type)
{
    const QMetaType iterable = QMetaType::fromType<QIterable<QMetaSequence>>();
    if (!QMetaType::canView(type, iterable))
        return std::nullopt;
    // A view needs a real object, so an empty sample is created; a type that cannot be
    // default-constructed gives null and counts as no list.
    TGadgetPtr sample(type.create(), TMetaTypeDeleter{type});
    if (!sample)
        return std::nullopt;
    QIterable<QMetaSequence> view(QMetaSequence(), nullptr);
    if (!QMetaType::view(type, sample.get(), iterable, &view))
        return std::nullopt;
    // The result describes the container type, not the sample, so it stays usable after the sample
    // is deleted.
    return view.metaContainer();
}

} // namespace

QList<QMetaProperty> TSvRttiInfo::GetProperties(const QMetaObject* type)
{
    QList<QMetaProperty> result;
    for (const QMetaObject* mo = type; mo; mo = mo->superClass()) {
        // Starting at the offset skips inherited properties, which come with their own class
        // later: a class adding 3 to a base with 2 yields indexes 2, 3, 4, then 0, 1.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
            result.append(mo->property(i));
    }
    return result;
}

QMetaType TSvRttiInfo::GetEnumeratorType(QMetaType listType)
{
    const auto sequence = ListSequence(listType);
    return sequence ? sequence->valueMetaType() : QMetaType();
}

std::optional<QMetaSequence> TSvRttiInfo::ListSequence(QMetaType type)
{
    if (!type.isValid())
        return std::nullopt;
    {
        TRegistry& registry = Registry();
        // The lock ends with this block, so the sample's constructor in ViewedSequence runs
        // without it. A registered entry wins over the view.
        QMutexLocker locker(&registry.Lock);
        const auto found = registry.Lists.constFind(type.id());
        if (found != registry.Lists.constEnd())
            return *found;
    }
    return ViewedSequence(type);
}

void TSvRttiInfo::RegisterListSequence(QMetaType listType, QMetaSequence sequence)
{
    TRegistry& registry = Registry();
    QMutexLocker locker(&registry.Lock);
    // A sequence without a valid value type removes the entry, and lookups fall back to the view.
    if (sequence.valueMetaType().isValid())
        registry.Lists.insert(listType.id(), sequence);
    else
        registry.Lists.remove(listType.id());
}

TGadgetPtr TSvRttiInfo::CreateType(QMetaType type)
{
    // An invalid type gives a null pointer, so callers must test the result.
    return TGadgetPtr(type.isValid() ? type.create() : nullptr, TMetaTypeDeleter{type});
}
