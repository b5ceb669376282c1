#pragma once
// Type knowledge of the serializer on top of Qt's meta-object system:
// member order on gadgets, list types and instance creation.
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

class TSvRttiInfo {
public:
    static QMetaType GetType(const QMetaObject* type) { return type ? type->metaType() : QMetaType(); }
    static QMetaType GetType(const QVariant& value) { return value.metaType(); }

    // The gadget's properties, its own first, then those of each base class;
    // each class's in declaration order.
    static QList<QMetaProperty> GetProperties(const QMetaObject* type);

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

    // A new object of the type by its default constructor; null when the
    // type has none.
    static TGadgetPtr CreateType(QMetaType type);
};
