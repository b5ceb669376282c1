/*
 * Looks up attributes stored as Qt class info, and reads and fills lists whose type is known only
 * at run time. The attribute functions rest on OwnAttributes, which collects matching entries, and
 * FirstOfKind, which picks one of them. The list half rests on the QMetaSequence from
 * TSvRttiInfo::ListSequence: TEnumerableFactory makes a TValueEnumerator for reading, and
 * TElementAddFactory makes a TElementAdd for adding. Both work through a raw pointer to the
 * caller's list, which has to live as long as they are used.
 */
#include "base/serial/RttiUtils.h"

#include "base/serial/SvSerializerRtti.h"

#include <QMetaClassInfo>

namespace {

// Splits "kxKind:Member" / "kxKind"; false for entries that are not ours.
bool ParseKey(const char* key, QByteArray& kind, QByteArray& member)
{
    const QByteArray text(key);
    if (!text.startsWith("kx"))
        return false;
    // The first colon splits, and the kind keeps its prefix: "kxKind:A:B" gives "kxKind" and
    // "A:B".
    const qsizetype colon = text.indexOf(':');
    kind = colon < 0 ? text : text.left(colon);
    member = colon < 0 ? QByteArray() : text.mid(colon + 1);
    return true;
}

QList<TKarvexAttribute> OwnAttributes(const QMetaObject* type, const QByteArray* member)
{
    QList<TKarvexAttribute> result;
    if (!type)
        return result;
    // Starting at classInfoOffset leaves out the entries inherited from base classes.
    for (int i = type->classInfoOffset(); i < type->classInfoCount(); ++i) {
        const QMetaClassInfo info = type->classInfo(i);
        QByteArray kind;
        QByteArray owner;
        if (!ParseKey(info.name(), kind, owner))
            continue;
        // A null member asks for the entries of the type itself, those whose key names no member.
        const bool wanted = member ? owner == *member : owner.isEmpty();
        if (wanted)
            result.append(TKarvexAttribute{kind, QString::fromUtf8(info.value())});
    }
    return result;
}

std::optional<TKarvexAttribute> FirstOfKind(const QList<TKarvexAttribute>& attrs, const QByteArray& kind)
{
    // Several entries may share a kind; the one with the lowest class info index wins.
    for (const TKarvexAttribute& attr : attrs) {
        if (attr.Kind == kind)
            return attr;
    }
    return std::nullopt;
}

bool Found(const std::optional<TKarvexAttribute>& found, TKarvexAttribute* attr)
{
    // attr may be null, and on a miss its old content stays, so callers must go by the result.
    if (found && attr)
        *attr = *found;
    return found.has_value();
}

} // namespace

QList<TKarvexAttribute> TAttrUtils::GetAttributes(const QMetaObject* type)
{
    return OwnAttributes(type, nullptr);
}

QList<TKarvexAttribute> TAttrUtils::GetAttributes(const QMetaObject* type, const QByteArray& member)
{
    return OwnAttributes(type, &member);
}

std::optional<TKarvexAttribute> TAttrUtils::GetAttribute(const QMetaObject* type, const QByteArray& kind)
{
    // Searches type-level entries only; one tied to a member is not found here.
    return FirstOfKind(GetAttributes(type), kind);
}

bool TAttrUtils::HasAttribute(const QMetaObject* type, const QByteArray& kind, TKarvexAttribute* attr)
{
    return Found(GetAttribute(type, kind), attr);
}

// The size is taken once, so the list must not shrink during the walk.
TValueEnumerator::TValueEnumerator(QMetaSequence sequence, const void* list)
    : FSequence(sequence), FList(list), FCount(sequence.size(list))
{
}

bool TValueEnumerator::MoveNext()
{
    // The index stops at FCount, so calls after the end keep returning false.
    if (FIndex < FCount)
        ++FIndex;
    return FIndex < FCount;
}

QVariant TValueEnumerator::GetCurrent() const
{
    // The variant gets the element type first because valueAtIndex writes into existing storage.
    // FIndex is not checked here, so call this only after MoveNext returned true.
    QVariant current(FSequence.valueMetaType());
    FSequence.valueAtIndex(FList, FIndex, current.data());
    return current;
}

TEnumerableFactory::TEnumerableFactory(QMetaType type, const void* value)
    : FType(type), FValue(value)
{
}

bool TEnumerableFactory::IsTypeSupported(QMetaType type)
{
    const auto sequence = TSvRttiInfo::ListSequence(type);
    // These are the two operations TValueEnumerator relies on.
    return sequence && sequence->hasSize() && sequence->canGetValueAtIndex();
}

std::unique_ptr<TValueEnumerator> TEnumerableFactory::GetEnumerator() const
{
    if (!FValue)
        throw EEnumerableFactoryException(
            QStringLiteral("Value Specified is Empty, DoGetEnumerator requires an assigned TValue"));
    if (!IsTypeSupported(FType))
        throw EEnumerableFactoryException(
            QStringLiteral("No Enumerator Adapter avalable for Value Type Specified: %1")
                .arg(QString::fromUtf8(FType.name())));
    return std::make_unique<TValueEnumerator>(*TSvRttiInfo::ListSequence(FType), FValue);
}

TElementAdd::TElementAdd(QMetaType listType, void* list)
    : FList(list)
{
    if (!list)
        throw EElementAddException(QStringLiteral("Empty TValue passed to TElementAdd.Create"));
    if (!TElementAddFactory::TypeSupported(listType))
        throw EElementAddException(
            QStringLiteral("Unsupported TValue type: %1").arg(QString::fromUtf8(listType.name())));
    // Set after both checks, because TypeSupported establishes that the optional holds a sequence.
    FSequence = *TSvRttiInfo::ListSequence(listType);
}

bool TElementAdd::Add(const QVariant& element)
{
    const QMetaType type = FSequence.valueMetaType();
    // addValue reads through an untyped pointer, so the variant must hold exactly the element
    // type. For a list of int the text "12" is converted to 12; "abc" does not convert, and the
    // list stays unchanged.
    if (element.metaType() == type) {
        FSequence.addValue(FList, element.constData());
        return true;
    }
    QVariant converted = element;
    if (!converted.convert(type))
        return false;
    FSequence.addValue(FList, converted.constData());
    return true;
}

void TElementAdd::Clear()
{
    // TypeSupported does not ask for canClear, so a sequence without it silently keeps its old
    // elements.
    if (FSequence.canClear())
        FSequence.clear(FList);
}

bool TElementAddFactory::TypeSupported(QMetaType listType)
{
    const auto sequence = TSvRttiInfo::ListSequence(listType);
    return sequence && sequence->canAddValue();
}

std::unique_ptr<TElementAdd> TElementAddFactory::CreateElementAdd(QMetaType listType, void* list)
{
    // The constructor raises EElementAddException for a null list or an unsupported type, so the
    // result is never null.
    return std::make_unique<TElementAdd>(listType, list);
}
