#pragma once
// Serializer attributes read from a gadget's Q_CLASSINFO entries, and the
// adapters that walk and fill list values element by element.
//
// Attributes are class-info entries whose key starts with "kx":
//   Q_CLASSINFO("kxRoot", "options")             on the type: its root node name
//   Q_CLASSINFO("kxElement:Proxy", "proxy")      on a member: its node name
//   Q_CLASSINFO("kxIgnore:ShellFrame", "")       on a member: neither written nor read
//   Q_CLASSINFO("kxAttribute:Id", "")            on a member: an XML attribute of its parent
// A key "kx<Kind>:<Member>" belongs to the member; a key without ":" to the
// type. Attributes belong to the class that declares them: a derived class
// neither inherits its base's type attributes nor adds to inherited members.
#include "base/core/Error.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QMetaSequence>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct TKarvexAttribute {
    QByteArray Kind; // "kxRoot", "kxElement", ...
    QString Name;    // the class-info value

    static constexpr const char* Root = "kxRoot";
    static constexpr const char* Element = "kxElement";
    static constexpr const char* Ignore = "kxIgnore";
    static constexpr const char* Attribute = "kxAttribute";
};

class TAttrUtils {
public:
    // The type's own attributes, in declaration order.
    static QList<TKarvexAttribute> GetAttributes(const QMetaObject* type);
    // The attributes of the member declared by type, in declaration order.
    static QList<TKarvexAttribute> GetAttributes(const QMetaObject* type, const QByteArray& member);

    static std::optional<TKarvexAttribute> GetAttribute(const QMetaObject* type, const QByteArray& kind);
    static bool HasAttribute(const QMetaObject* type, const QByteArray& kind, TKarvexAttribute* attr = nullptr);
};

class EEnumerableFactoryException : public EPlainError {
public:
    using EPlainError::EPlainError;
};

class EElementAddException : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// Yields the elements of one list, in order, each as a QVariant of the
// list's element type.
class TValueEnumerator {
public:
    // The list must outlive the enumerator.
    TValueEnumerator(QMetaSequence sequence, const void* list);
    TValueEnumerator(const TValueEnumerator&) = delete;
    TValueEnumerator& operator=(const TValueEnumerator&) = delete;
    bool MoveNext();
    QVariant GetCurrent() const;

private:
    QMetaSequence FSequence;
    const void* FList;
    qsizetype FCount;
    qsizetype FIndex = -1;
};

class TEnumerableFactory {
public:
    // A list value: the type and the address of a list of that type, which
    // must outlive the enumerators made from it.
    TEnumerableFactory(QMetaType type, const void* value);

    static bool IsTypeSupported(QMetaType type);
    // Raises EEnumerableFactoryException for an empty value or one that is no list.
    std::unique_ptr<TValueEnumerator> GetEnumerator() const;

private:
    QMetaType FType;
    const void* FValue = nullptr;
};

// Appends elements to one list. The list must outlive the adder.
class TElementAdd {
public:
    // Raises EElementAddException for a null list or a type that is no growable list.
    TElementAdd(QMetaType listType, void* list);
    // An element of another type is converted when Qt can; returns false when
    // it cannot.
    bool Add(const QVariant& element);
    // Elements are stored as they are added; nothing is left to do here.
    void AddFinalize() {}
    void Clear();

private:
    QMetaSequence FSequence;
    void* FList;
};

class TElementAddFactory {
public:
    static bool TypeSupported(QMetaType listType);
    static std::unique_ptr<TElementAdd> CreateElementAdd(QMetaType listType, void* list);
};
