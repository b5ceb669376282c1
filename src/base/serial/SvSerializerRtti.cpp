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
    QHash<QByteArray, TConstructorMethod> Constructors;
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
    TGadgetPtr sample(type.create(), TMetaTypeDeleter{type});
    if (!sample)
        return std::nullopt;
    QIterable<QMetaSequence> view(QMetaSequence(), nullptr);
    if (!QMetaType::view(type, sample.get(), iterable, &view))
        return std::nullopt;
    return view.metaContainer();
}

bool SameNameIgnoringAsciiCase(const char* a, const QByteArray& b)
{
    return qstricmp(a, b.constData()) == 0;
}

} // namespace

QMetaType TSvRttiInfo::FindType(const QByteArray& qualifiedName)
{
    return QMetaType::fromName(qualifiedName);
}

QList<QMetaProperty> TSvRttiInfo::GetProperties(const QMetaObject* type)
{
    QList<QMetaProperty> result;
    for (const QMetaObject* mo = type; mo; mo = mo->superClass()) {
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
            result.append(mo->property(i));
    }
    return result;
}

QVariant TSvRttiInfo::GetValue(const QMetaProperty& prop, const void* instance)
{
    return prop.readOnGadget(instance);
}

bool TSvRttiInfo::SetValue(const QMetaProperty& prop, void* instance, const QVariant& value)
{
    return prop.writeOnGadget(instance, value);
}

QVariant TSvRttiInfo::GetPropertyValue(const QMetaObject* type, const char* propName, const void* instance)
{
    const int index = type->indexOfProperty(propName);
    return index < 0 ? QVariant() : GetValue(type->property(index), instance);
}

bool TSvRttiInfo::SetPropertyValue(const QMetaObject* type, const char* propName, void* instance,
                                   const QVariant& value)
{
    const int index = type->indexOfProperty(propName);
    return index >= 0 && SetValue(type->property(index), instance, value);
}

QMetaProperty TSvRttiInfo::GetPropertyByName(const QString& propName, const QMetaObject* type)
{
    const QByteArray name = propName.toUtf8();
    for (const QMetaProperty& prop : GetProperties(type)) {
        if (SameNameIgnoringAsciiCase(prop.name(), name))
            return prop;
    }
    return QMetaProperty();
}

QMetaMethod TSvRttiInfo::GetBasicMethod(const QByteArray& methodName, const QMetaObject* type)
{
    // Overloads with more parameters than all seen before count up k; an
    // overload taking fewer than k parameters is a step back to the simple
    // form and is taken at once, as is a parameterless one.
    int k = 0;
    int lastCount = 0;
    QMetaMethod remembered;
    for (const QMetaObject* mo = type; mo; mo = mo->superClass()) {
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod method = mo->method(i);
            if (!SameNameIgnoringAsciiCase(method.name().constData(), methodName))
                continue;
            const int n = method.parameterCount();
            if (n == 0 || n < k)
                return method;
            if (n > lastCount)
                ++k;
            lastCount = n;
            remembered = method;
        }
    }
    return remembered;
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
    if (sequence.valueMetaType().isValid())
        registry.Lists.insert(listType.id(), sequence);
    else
        registry.Lists.remove(listType.id());
}

void TSvRttiInfo::RegisterConstructor(QMetaType type, TConstructorMethod method)
{
    RegisterConstructor(QByteArray(type.name()), std::move(method));
}

void TSvRttiInfo::RegisterConstructor(const QByteArray& typeName, TConstructorMethod method)
{
    TRegistry& registry = Registry();
    QMutexLocker locker(&registry.Lock);
    if (method)
        registry.Constructors.insert(typeName, std::move(method));
    else
        registry.Constructors.remove(typeName);
}

TGadgetPtr TSvRttiInfo::CreateType(QMetaType type)
{
    if (!type.isValid())
        return TGadgetPtr(nullptr, TMetaTypeDeleter{type});
    TConstructorMethod factory;
    {
        TRegistry& registry = Registry();
        QMutexLocker locker(&registry.Lock);
        factory = registry.Constructors.value(QByteArray(type.name()));
    }
    void* object = factory ? factory() : type.create();
    return TGadgetPtr(object, TMetaTypeDeleter{type});
}
