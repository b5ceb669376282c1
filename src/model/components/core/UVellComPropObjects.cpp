#include "model/components/core/UVellComPropObjects.h"

#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TPublished.h"

#include <QHash>
#include <QMutex>
#include <QMetaEnum>

namespace {

QHash<int, std::function<IUndoObject*(void*)>>& UndoCasts()
{
    static QHash<int, std::function<IUndoObject*(void*)>> casts{
        {QMetaType::fromType<TColorValue*>().id(), [](void* p) -> IUndoObject* { return static_cast<TColorValue*>(p); }},
    };
    return casts;
}

bool Inherits(const QMetaObject* meta, const QMetaObject* base)
{
    for (; meta; meta = meta->superClass())
        if (meta == base)
            return true;
    return false;
}

// The first property of the icon enumeration that holds an enumeration or set.
std::optional<QMetaProperty> FirstEnumProperty(const QMetaObject& meta)
{
    for (int i = 0; i < meta.propertyCount(); ++i)
        if (meta.property(i).isEnumType())
            return meta.property(i);
    return std::nullopt;
}

} // namespace

namespace {

// A property a base declares for its kinds counts only for those that show it.
int LookUpPropertyIndex(const QMetaObject& meta, const QString& name)
{
    return Rtl::PublishedPropertyIndex(meta, name);
}

// The property panel asks for every property of every selected component,
// and a class's answer for a name never changes: it is kept, so that a
// hundred selected are not a hundred searches through the class's names.
// Names come from files too, so the table starts afresh when it grows large.
int PropertyIndex(const QMetaObject& meta, const QString& name)
{
    constexpr qsizetype MaxKept = 8192;
    static QMutex lock;
    static QHash<std::pair<const QMetaObject*, QString>, int> known;
    const QMutexLocker guard(&lock);
    const auto key = std::make_pair(&meta, name);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const int index = LookUpPropertyIndex(meta, name);
    if (known.size() >= MaxKept)
        known.clear();
    known.insert(key, index);
    return index;
}

} // namespace

std::optional<QMetaProperty> FindPublishedProperty(const QMetaObject& meta, const QString& name)
{
    const int index = PropertyIndex(meta, name);
    if (index < 0)
        return std::nullopt;
    return meta.property(index);
}

bool IsObjectPropertyType(QMetaType type)
{
    return (type.flags() & (QMetaType::PointerToGadget | QMetaType::PointerToQObject))
        || UndoCasts().contains(type.id());
}

TPropObjectRef PropObjectOf(const QVariant& value)
{
    TPropObjectRef ref;
    if (!value.isValid() || !IsObjectPropertyType(value.metaType()) || !value.constData())
        return ref;
    ref.Object = *static_cast<void* const*>(value.constData());
    if (!ref.Object)
        return ref;
    const QMetaObject* meta = value.metaType().metaObject();
    ref.Meta = meta;
    const auto cast = UndoCasts().constFind(value.metaType().id());
    if (cast != UndoCasts().constEnd())
        ref.UndoObject = (*cast)(ref.Object);
    else if (Inherits(meta, &TRange::staticMetaObject))
        ref.UndoObject = static_cast<TRange*>(ref.Object);
    else if (Inherits(meta, &TIconEnum::staticMetaObject))
        ref.IconEnum = static_cast<TIconEnum*>(ref.Object);
    return ref;
}

QVariant IconEnumValue(const TPropObjectRef& ref)
{
    if (!ref.IconEnum || !ref.Meta)
        return {};
    const auto property = FirstEnumProperty(*ref.Meta);
    if (!property)
        return {};
    return Rtl::ReadProperty(Rtl::TGadgetRef{ref.Meta, ref.Object}, QString::fromLatin1(property->name()),
                             Rtl::TValueNames::AsNames);
}

bool SetIconEnumValue(const TPropObjectRef& ref, const QVariant& value)
{
    if (!ref.IconEnum || !ref.Meta)
        return false;
    const auto property = FirstEnumProperty(*ref.Meta);
    return property
        && Rtl::WriteProperty(Rtl::TGadgetRef{ref.Meta, ref.Object}, QString::fromLatin1(property->name()),
                              QVariant(value.toString()));
}
