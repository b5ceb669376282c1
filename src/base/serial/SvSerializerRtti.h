#pragma once
// Type knowledge of the serializer on top of Qt's meta-object system:
// member order and access on gadgets, invokable-method lookup, list types and
// instance creation through a registry of factories.
//
// A serialisable type is a Q_GADGET; its members are its Q_PROPERTYs. Lists
// are sequential containers: QList<T> and the other containers that Qt's
// meta types know as sequences are found without further ado; any other
// container type (a class derived from QList<T>, say) is announced once with
// RegisterList<L>().
#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaSequence>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Frees an object made by TSvRttiInfo::CreateType through its meta type.
struct TMetaTypeDeleter {
    QMetaType Type;
    void operator()(void* object) const
    {
        if (object)
            Type.destroy(object);
    }
};
using TGadgetPtr = std::unique_ptr<void, TMetaTypeDeleter>;

// Makes a new default object of one type; the result is released with the
// type's QMetaType::destroy.
using TConstructorMethod = std::function<void*()>;

class TSvRttiInfo {
public:
    // The meta type known by that name (as QMetaType writes it), or an invalid one.
    static QMetaType FindType(const QByteArray& qualifiedName);
    static QMetaType GetType(const QMetaObject* type) { return type ? type->metaType() : QMetaType(); }
    static QMetaType GetType(const QVariant& value) { return value.metaType(); }

    // The gadget's properties, its own first, then those of each base class;
    // each class's in declaration order.
    static QList<QMetaProperty> GetProperties(const QMetaObject* type);

    static QVariant GetValue(const QMetaProperty& prop, const void* instance);
    static bool SetValue(const QMetaProperty& prop, void* instance, const QVariant& value);
    // By name (exact), then as GetValue / SetValue; an unknown name gives an
    // invalid value / false.
    static QVariant GetPropertyValue(const QMetaObject* type, const char* propName, const void* instance);
    static bool SetPropertyValue(const QMetaObject* type, const char* propName, void* instance,
                                 const QVariant& value);
    // The first property (in GetProperties order) whose name equals propName
    // without regard to ASCII letter case; invalid when none.
    static QMetaProperty GetPropertyByName(const QString& propName, const QMetaObject* type);

    // Among the invokable methods named methodName (ASCII case ignored), the
    // one the serializer calls: a parameterless overload wins at once.
    static QMetaMethod GetBasicMethod(const QByteArray& methodName, const QMetaObject* type);

    // The element type of a list type; invalid for anything else.
    static QMetaType GetEnumeratorType(QMetaType listType);
    // How to walk and fill a list type; none when the type is no list.
    static std::optional<QMetaSequence> ListSequence(QMetaType type);
    template <class L>
    static void RegisterList()
    {
        RegisterListSequence(QMetaType::fromType<L>(), QMetaSequence::fromContainer<L>());
    }
    // An empty sequence takes the registration back.
    static void RegisterListSequence(QMetaType listType, QMetaSequence sequence);

    // Registers (or replaces) the factory of a type, keyed by its name; an
    // empty method takes the registration back.
    static void RegisterConstructor(QMetaType type, TConstructorMethod method);
    static void RegisterConstructor(const QByteArray& typeName, TConstructorMethod method);
    // A new object of the type: the registered factory's, else the type's
    // default constructor; null when the type has neither.
    static TGadgetPtr CreateType(QMetaType type);
};
