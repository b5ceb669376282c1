#pragma once
// Published properties: classes declare them with Qt's meta-object system
// without being QObjects. Each class writes Q_GADGET (moc looks for it
// literally), then PLV_PUBLISHED, then its Q_PROPERTY, Q_ENUM and Q_FLAG lines:
//
//     class TShape : public TBaseShape {
//         Q_GADGET
//         PLV_PUBLISHED
//         Q_PROPERTY(float Radius READ Radius WRITE SetRadius)
//     ...
//
// PLV_PUBLISHED gives a virtual metaObject(), so that through a base pointer the
// functions below reach the object's own class and every class above it.
// Gadget classes must sit on the chain of first bases (where the object's
// address is also theirs); a class between two gadgets may omit Q_GADGET, its
// subclasses then chain to the nearest gadget above.
//
// A base class may declare a property that only some of the classes below it
// publish: it declares it once, "DESIGNABLE false", and a class that shows it
// names it in ShowInheritedProperties. Such a property is published by the
// classes that name it and by the classes below them; to every other class,
// and to every lookup below, it is no property at all.
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

// One macro serves the first published class and every class below it, so it
// cannot say "override"; clang would otherwise warn at each subclass whose other
// overrides are marked.
#if defined(__clang__)
#define PLV_PUBLISHED_OVERRIDE_QUIET_BEGIN                                     \
    _Pragma("clang diagnostic push")                                           \
    _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define PLV_PUBLISHED_OVERRIDE_QUIET_END _Pragma("clang diagnostic pop")
#else
#define PLV_PUBLISHED_OVERRIDE_QUIET_BEGIN
#define PLV_PUBLISHED_OVERRIDE_QUIET_END
#endif

#define PLV_PUBLISHED                                                          \
public:                                                                        \
    PLV_PUBLISHED_OVERRIDE_QUIET_BEGIN                                         \
    virtual const QMetaObject* metaObject() const { return &staticMetaObject; } \
    PLV_PUBLISHED_OVERRIDE_QUIET_END                                           \
                                                                               \
private:

namespace Rtl {

// How enumerations and flag sets come out of ReadProperty.
enum class TValueNames {
    AsValues, // the typed value
    AsNames,  // an enumeration's value name, a set's "[a,b]" text
};

// The object as the meta-object calls see it: its class's meta-object and the
// address of the whole object.
struct TGadgetRef {
    const QMetaObject* Meta = nullptr;
    void* Gadget = nullptr;
};

template <class T>
TGadgetRef GadgetOf(const T& object)
{
    TGadgetRef ref;
    if constexpr (requires { object.metaObject(); })
        ref.Meta = object.metaObject();
    else
        ref.Meta = &T::staticMetaObject;
    if constexpr (std::is_polymorphic_v<T>)
        ref.Gadget = const_cast<void*>(dynamic_cast<const void*>(&object));
    else
        ref.Gadget = const_cast<T*>(&object);
    return ref;
}

// The class shows these properties that its bases declare "DESIGNABLE false";
// adds to what it named before. Lookups made before see the change.
void ShowInheritedProperties(const QMetaObject& meta, const QStringList& names);
// The index of the published property of that name (letter case as the
// other lookups), -1 for none.
int PublishedPropertyIndex(const QMetaObject& meta, const QString& name);

// The published property names, inherited first, each class in declaration order.
QStringList PublishedPropertyNames(const QMetaObject& meta);
bool HasPublishedProperty(const QMetaObject& meta, const QString& name);
// The type as the property declares it, without namespace or class ("float",
// "QString", "TAlphaColor" for a type alias); empty for no such property.
QString PropertyTypeName(const QMetaObject& meta, const QString& name);

// Empty for no such property or when the getter throws.
QVariant ReadProperty(TGadgetRef object, const QString& name, TValueNames names = TValueNames::AsValues);
// Converts the value to the property's type (enumeration and set names from
// text, "True"/"False", numbers from text). False when there is no such
// property, the value does not convert or the setter throws; never throws.
bool WriteProperty(TGadgetRef object, const QString& name, const QVariant& value);
inline bool WritePropertyText(TGadgetRef object, const QString& name, const QString& text)
{
    return WriteProperty(object, name, QVariant(text));
}

template <class T>
QStringList PublishedPropertyNames(const T& object)
{
    return PublishedPropertyNames(*GadgetOf(object).Meta);
}
template <class T>
bool HasPublishedProperty(const T& object, const QString& name)
{
    return HasPublishedProperty(*GadgetOf(object).Meta, name);
}
template <class T>
QString PropertyTypeName(const T& object, const QString& name)
{
    return PropertyTypeName(*GadgetOf(object).Meta, name);
}
template <class T>
QVariant ReadProperty(const T& object, const QString& name, TValueNames names = TValueNames::AsValues)
{
    return ReadProperty(GadgetOf(object), name, names);
}
template <class T>
bool WriteProperty(T& object, const QString& name, const QVariant& value)
{
    return WriteProperty(GadgetOf(object), name, value);
}
template <class T>
bool WritePropertyText(T& object, const QString& name, const QString& text)
{
    return WriteProperty(GadgetOf(object), name, QVariant(text));
}

// Value-name helpers shared with other readers and writers of stored names.
// A set is written "[a,b]" with its single-bit names in declaration order;
// reading accepts it with or without brackets, "," or "|" between names.
QString EnumValueText(const QMetaEnum& enumerator, qint64 value);
bool EnumValueFromText(const QMetaEnum& enumerator, const QString& text, qint64& value);

} // namespace Rtl
