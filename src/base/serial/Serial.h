#pragma once
// The serializer: turns a gadget (and what it holds) into a document and
// back, member by member, from its meta-object alone. The JSON and XML forms
// only supply the node operations.
//
// What is mapped: every Q_PROPERTY of the root gadget, its own first, then
// inherited ones, each class in declaration order; attributes come from
// Q_CLASSINFO entries (see RttiUtils.h). Member kinds:
//   bool                         "True" / "False"
//   integers of every width      numbers (colours, quint32, as unsigned numbers)
//   float, double                numbers, invariant text with "."
//   QDateTime                    number: days since 1899-12-30, local time
//   QChar, QString, QByteArray   texts
//   Q_ENUM types                 the value's name
//   Q_FLAG types                 "[Name1,Name2]" (moc wants the flags type
//                                qualified in a MEMBER property:
//                                Q_PROPERTY(TOwner::TStyles Styles MEMBER Styles))
//   QColor                       unsigned ARGB number
//   QSize(F), QPoint(F), QRect(F) one text each: "(x,y)", "(l,t,r,b)"
//   nested gadgets               an object node; by value, or by pointer:
//                                a null pointer is left out; a read-only
//                                pointer member is filled in place; a
//                                writable null one gets a new object, and
//                                its setter takes ownership of it
//   lists (QList<T> of the above scalars or of gadgets by value) a list node
//                                with one "item" per element
#include "base/core/Error.h"
#include "base/serial/RttiUtils.h"
#include "base/serial/SvSerializerRtti.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>

class EXmlSerializationError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

enum class TMemberNodeType { ntNone, ntElement, ntAttribute };

enum class TSerialKind {
    Unsupported,
    Boolean,
    Integer,
    Unsigned,
    Float,
    DateTime,
    Char,
    Text,
    Bytes,
    Enum,
    Set,
    Color,
    Size,
    SizeF,
    Point,
    PointF,
    Rect,
    RectF,
    Gadget,
    GadgetPointer,
    List,
};

// A member's declared type as the serializer sees it.
struct TSerialType {
    QMetaType Type;
    TSerialKind Kind = TSerialKind::Unsupported;
    QMetaEnum Enum; // for Enum and Set

    // prop (when given) resolves the enumeration of an enum or flag member.
    static TSerialType Of(QMetaType type, const QMetaProperty& prop = QMetaProperty());
    // The gadget of a Gadget or GadgetPointer type.
    const QMetaObject* GadgetType() const { return Type.metaObject(); }
};

// One value as a document holds it.
using TSerialScalar = std::variant<qint64, quint64, double, QString>;
enum class TSerialReadForm { Integer, Float, Text };

// Conversions between member values and document values.
class TSerialValue {
public:
    // Null pointers and null date-times are left out of the document.
    static bool IsEmpty(const QVariant& value, const TSerialType& type);
    // Raises EXmlSerializationError "Type not Supported, yet..." for the
    // kinds that have no document form.
    static TSerialScalar ToScalar(const QVariant& value, const TSerialType& type);
    static TSerialReadForm ReadForm(const TSerialType& type);
    // read is what ReadInteger/ReadFloat/ReadText gave; the result is invalid
    // when the member is to stay as it is (an unknown enumeration name, an
    // empty record text).
    static QVariant FromRead(const QVariant& read, const TSerialType& type);
    [[noreturn]] static void RaiseNotSupported(const TSerialType& type);
};

struct TMemberMap {
    QMetaProperty Member; // invalid for the root
    TSerialType Value;    // the member's (or root's) type
    QString NodeName;
    QString ItemNodeName;
    TMemberNodeType NodeType = TMemberNodeType::ntNone;
    bool isList = false;
    TSerialType Item;      // lists: the element type
    QList<TMemberMap> List; // mapped members of the type (of the element type for lists)

    bool IsComplex() const { return isList || !List.isEmpty(); }
};

class TTypeMapping {
public:
    TMemberMap Map;

    // Raises EXmlSerializationError for members that cannot be mapped.
    void Populate(QMetaType type);
    // Every "<" and ">" becomes ".".
    static QString XmlSafeName(const QString& name);

private:
    QList<const QMetaObject*> FPath; // gadgets being mapped, to refuse recursive types

    QList<TMemberMap> MapMembers(const QMetaObject* type);
    TMemberMap MapMember(const QMetaProperty& prop);
    void MapList(TMemberMap& map, QMetaType listType);
};

template <class TNode>
class TAbstractSerializer {
public:
    explicit TAbstractSerializer(QMetaType rootType);
    virtual ~TAbstractSerializer() = default;
    TAbstractSerializer(const TAbstractSerializer&) = delete;
    TAbstractSerializer& operator=(const TAbstractSerializer&) = delete;

    QMetaType RootType() const { return FRootType; }
    const TTypeMapping& MemberMap() const { return FMemberMap; }

    // The document of one value of the root type (value is its address).
    QByteArray SerializeValue(const void* value);
    template <class T>
    QByteArray Serialize(const T& value)
    {
        CheckRootType(QMetaType::fromType<T>());
        return SerializeValue(&value);
    }

    // A new object of the root type read from the document; nothing is
    // changed anywhere when the document is malformed.
    TGadgetPtr Deserialize(const QByteArray& document);
    // Reads the device from its start.
    TGadgetPtr Deserialize(QIODevice& stream);
    template <class T>
    std::unique_ptr<T> DeserializeAs(const QByteArray& document)
    {
        CheckRootType(QMetaType::fromType<T>());
        return std::unique_ptr<T>(static_cast<T*>(Deserialize(document).release()));
    }

protected:
    // Starts an empty document; the root of a list type is a list node.
    virtual void ResetDocument(bool listRoot) = 0;
    virtual TNode GetRootNode(const QString& name) = 0;
    virtual int GetChildCount(TNode node) = 0;
    virtual TNode GetChildByIndex(TNode node, int index) = 0;
    virtual TNode GetChildByName(TNode node, const QString& name) = 0;
    virtual TNode AddObjectNode(TNode parent, const QString& name) = 0;
    virtual TNode AddArrayNode(TNode parent, const QString& name) = 0;
    virtual void WriteInteger(TNode parent, const QString& name, bool asAttribute, qint64 value) = 0;
    virtual void WriteUnsigned(TNode parent, const QString& name, bool asAttribute, quint64 value) = 0;
    virtual void WriteFloat(TNode parent, const QString& name, bool asAttribute, double value) = 0;
    virtual void WriteText(TNode parent, const QString& name, bool asAttribute, const QString& value) = 0;
    // index -1: the child called name; otherwise the list item of that index.
    // An absent value gives an invalid QVariant. Integers come as qint64, or
    // quint64 when only that holds them.
    virtual QVariant ReadInteger(TNode node, const QString& name, int index, bool asAttribute) = 0;
    virtual QVariant ReadFloat(TNode node, const QString& name, int index, bool asAttribute) = 0;
    virtual QVariant ReadText(TNode node, const QString& name, int index, bool asAttribute) = 0;
    virtual void LoadFromStream(const QByteArray& document) = 0;
    virtual QByteArray SaveToStream() = 0;

private:
    TTypeMapping FMemberMap;
    QMetaType FRootType;

    void CheckRootType(QMetaType type) const;
    void WriteValue(const void* data, const TMemberMap& map, TNode parent, bool hasParent);
    void WriteMembers(const void* data, const QList<TMemberMap>& members, TNode node);
    void WriteSimple(TNode parent, const QString& name, bool asAttribute, const QVariant& value,
                     const TSerialType& type);
    bool ReadMembers(TNode node, const QList<TMemberMap>& members, void* data);
    bool ReadComplexMember(TNode child, const TMemberMap& map, void* owner);
    bool ReadPointerMember(TNode child, const TMemberMap& map, void* owner);
    void ReadList(TNode node, const TMemberMap& map, void* list);
    QVariant ReadSimple(TNode node, const QString& name, int index, bool asAttribute, const TSerialType& type);
    static void AssertAssigned(TNode node);
};

// Raises EAssertionFailed.
[[noreturn]] void RaiseSerialAssertion(const QString& message);
// The object a gadget-pointer value points at.
void* GadgetPointerTarget(const QVariant& value);

template <class TNode>
TAbstractSerializer<TNode>::TAbstractSerializer(QMetaType rootType)
    : FRootType(rootType)
{
    FMemberMap.Populate(rootType);
}

template <class TNode>
void TAbstractSerializer<TNode>::CheckRootType(QMetaType type) const
{
    if (type != FRootType)
        RaiseSerialAssertion(QStringLiteral("%1 is not the serializer's root type %2")
                                 .arg(QString::fromUtf8(type.name()), QString::fromUtf8(FRootType.name())));
}

template <class TNode>
QByteArray TAbstractSerializer<TNode>::SerializeValue(const void* value)
{
    ResetDocument(FMemberMap.Map.isList);
    WriteValue(value, FMemberMap.Map, TNode(), false);
    return SaveToStream();
}

template <class TNode>
void TAbstractSerializer<TNode>::WriteValue(const void* data, const TMemberMap& map, TNode parent, bool hasParent)
{
    if (!map.isList) {
        const TNode node = hasParent ? AddObjectNode(parent, map.NodeName) : GetRootNode(map.NodeName);
        WriteMembers(data, map.List, node);
        return;
    }
    const TNode node = hasParent ? AddArrayNode(parent, map.NodeName) : GetRootNode(map.NodeName);
    const QString itemName = map.ItemNodeName.isEmpty() ? QStringLiteral("item") : map.ItemNodeName;
    const auto items = TEnumerableFactory(map.Value.Type, data).GetEnumerator();
    while (items->MoveNext()) {
        const QVariant item = items->GetCurrent();
        if (!map.List.isEmpty())
            WriteMembers(item.constData(), map.List, AddObjectNode(node, itemName));
        else
            WriteSimple(node, itemName, false, item, map.Item);
    }
}

template <class TNode>
void TAbstractSerializer<TNode>::WriteMembers(const void* data, const QList<TMemberMap>& members, TNode node)
{
    for (const TMemberMap& member : members) {
        const QVariant value = member.Member.readOnGadget(data);
        if (TSerialValue::IsEmpty(value, member.Value))
            continue;
        if (member.IsComplex()) {
            const void* child = member.Value.Kind == TSerialKind::GadgetPointer ? GadgetPointerTarget(value)
                                                                                 : value.constData();
            WriteValue(child, member, node, true);
        } else {
            WriteSimple(node, member.NodeName, member.NodeType == TMemberNodeType::ntAttribute, value,
                        member.Value);
        }
    }
}

template <class TNode>
void TAbstractSerializer<TNode>::WriteSimple(TNode parent, const QString& name, bool asAttribute,
                                             const QVariant& value, const TSerialType& type)
{
    const TSerialScalar scalar = TSerialValue::ToScalar(value, type);
    if (const auto* i = std::get_if<qint64>(&scalar))
        WriteInteger(parent, name, asAttribute, *i);
    else if (const auto* u = std::get_if<quint64>(&scalar))
        WriteUnsigned(parent, name, asAttribute, *u);
    else if (const auto* f = std::get_if<double>(&scalar))
        WriteFloat(parent, name, asAttribute, *f);
    else
        WriteText(parent, name, asAttribute, std::get<QString>(scalar));
}

template <class TNode>
TGadgetPtr TAbstractSerializer<TNode>::Deserialize(QIODevice& stream)
{
    if (!stream.isSequential())
        stream.seek(0);
    return Deserialize(stream.readAll());
}

template <class TNode>
TGadgetPtr TAbstractSerializer<TNode>::Deserialize(const QByteArray& document)
{
    LoadFromStream(document);
    const TNode root = GetRootNode(QString());
    AssertAssigned(root);
    const TMemberMap& map = FMemberMap.Map;
    if (!map.isList && map.Value.Kind != TSerialKind::Gadget)
        throw EXmlSerializationError(QStringLiteral("Expecting a structured type to Deserialize"));
    TGadgetPtr result = TSvRttiInfo::CreateType(FRootType);
    if (!result)
        throw EXmlSerializationError(
            QStringLiteral("No constructor for %1").arg(QString::fromUtf8(FRootType.name())));
    if (map.isList)
        ReadList(root, map, result.get());
    else
        ReadMembers(root, map.List, result.get());
    return result;
}

template <class TNode>
bool TAbstractSerializer<TNode>::ReadMembers(TNode node, const QList<TMemberMap>& members, void* data)
{
    AssertAssigned(node);
    bool anyRead = false;
    for (const TMemberMap& member : members) {
        if (member.IsComplex()) {
            const TNode child = GetChildByName(node, member.NodeName);
            if (child && ReadComplexMember(child, member, data))
                anyRead = true;
            continue;
        }
        const QVariant value = ReadSimple(node, member.NodeName, -1,
                                          member.NodeType == TMemberNodeType::ntAttribute, member.Value);
        if (value.isValid() && member.Member.writeOnGadget(data, value))
            anyRead = true;
    }
    return anyRead;
}

template <class TNode>
bool TAbstractSerializer<TNode>::ReadComplexMember(TNode child, const TMemberMap& map, void* owner)
{
    if (map.Value.Kind == TSerialKind::GadgetPointer)
        return ReadPointerMember(child, map, owner);
    // Lists and gadgets held by value: read into the current value and store
    // it back, so that what the document leaves out keeps its value.
    QVariant value = map.Member.readOnGadget(owner);
    if (map.isList)
        ReadList(child, map, value.data());
    else
        ReadMembers(child, map.List, value.data());
    if (map.Member.isWritable())
        map.Member.writeOnGadget(owner, value);
    return true;
}

template <class TNode>
bool TAbstractSerializer<TNode>::ReadPointerMember(TNode child, const TMemberMap& map, void* owner)
{
    if (void* target = GadgetPointerTarget(map.Member.readOnGadget(owner))) {
        ReadMembers(child, map.List, target);
        return true;
    }
    if (!map.Member.isWritable())
        return false;
    const QMetaObject* gadget = map.Value.GadgetType();
    TGadgetPtr created = TSvRttiInfo::CreateType(gadget->metaType());
    if (!created)
        throw EXmlSerializationError(QStringLiteral("No constructor for %1").arg(QString::fromUtf8(gadget->className())));
    // An object that the document gives nothing for is not kept.
    if (!ReadMembers(child, map.List, created.get()))
        return false;
    void* raw = created.get();
    if (!map.Member.writeOnGadget(owner, QVariant(map.Value.Type, &raw)))
        return false;
    (void)created.release(); // the member's setter owns it now
    return true;
}

template <class TNode>
void TAbstractSerializer<TNode>::ReadList(TNode node, const TMemberMap& map, void* list)
{
    AssertAssigned(node);
    const auto adder = TElementAddFactory::CreateElementAdd(map.Value.Type, list);
    adder->Clear();
    const QString itemName = map.ItemNodeName.isEmpty() ? QStringLiteral("item") : map.ItemNodeName;
    const int count = GetChildCount(node);
    for (int i = 0; i < count; ++i) {
        if (map.List.isEmpty()) {
            const QVariant value = ReadSimple(node, itemName, i, false, map.Item);
            if (value.isValid())
                adder->Add(value);
            continue;
        }
        const TNode child = GetChildByIndex(node, i);
        if (!child)
            continue;
        QVariant item(map.Item.Type);
        ReadMembers(child, map.List, item.data());
        adder->Add(item);
    }
    adder->AddFinalize();
}

template <class TNode>
QVariant TAbstractSerializer<TNode>::ReadSimple(TNode node, const QString& name, int index, bool asAttribute,
                                                const TSerialType& type)
{
    QVariant read;
    switch (TSerialValue::ReadForm(type)) {
    case TSerialReadForm::Integer:
        read = ReadInteger(node, name, index, asAttribute);
        break;
    case TSerialReadForm::Float:
        read = ReadFloat(node, name, index, asAttribute);
        break;
    case TSerialReadForm::Text:
        read = ReadText(node, name, index, asAttribute);
        break;
    }
    return read.isValid() ? TSerialValue::FromRead(read, type) : QVariant();
}

template <class TNode>
void TAbstractSerializer<TNode>::AssertAssigned(TNode node)
{
    if (!node)
        RaiseSerialAssertion(QStringLiteral("The document has no node to read"));
}
