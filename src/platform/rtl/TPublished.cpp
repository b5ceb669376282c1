#include "platform/rtl/TPublished.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace Rtl {

namespace {

// A class's published property indexes by name: as written (the most derived
// class wins, as with indexOfProperty) and with letter case folded (the first
// declared wins), and its published names in order. Made once per class,
// because every element of every component read asks, mostly for names that
// are no property, and each of those once meant comparing with every property
// of the class.
struct TPropertyNames {
    QHash<QString, int> Exact;
    QHash<QString, int> Folded;
    QStringList Ordered;
};

// What the classes show of their bases' "DESIGNABLE false" properties, and
// the tables made from it. A change of what is shown makes every table anew:
// the old ones are kept, as a thread may still hold the last one it used.
struct TPublishedClasses {
    QMutex Lock;
    QHash<const QMetaObject*, QSet<QByteArray>> Shown;
    QHash<const QMetaObject*, std::shared_ptr<const TPropertyNames>> Names;
    std::vector<std::shared_ptr<const TPropertyNames>> Retired;
    std::atomic<int> Generation{0};
};

TPublishedClasses& PublishedClasses()
{
    static TPublishedClasses classes;
    return classes;
}

// Called with the lock held.
bool IsShownLocked(const TPublishedClasses& classes, const QMetaObject& meta, int index)
{
    const QMetaProperty property = meta.property(index);
    if (property.isDesignable())
        return true;
    const QByteArray name(property.name());
    for (const QMetaObject* m = &meta; m; m = m->superClass()) {
        const auto shown = classes.Shown.constFind(m);
        if (shown != classes.Shown.cend() && shown->contains(name))
            return true;
    }
    return false;
}

const TPropertyNames& PropertyNamesOf(const QMetaObject& meta)
{
    // Reading a page asks for the same class many times in a row; the tables
    // are never dropped, so the last one a thread used may be kept without
    // the lock.
    TPublishedClasses& classes = PublishedClasses();
    thread_local const QMetaObject* lastMeta = nullptr;
    thread_local const TPropertyNames* lastNames = nullptr;
    thread_local int lastGeneration = -1;
    if (lastMeta == &meta && lastGeneration == classes.Generation.load(std::memory_order_acquire))
        return *lastNames;
    const QMutexLocker guard(&classes.Lock);
    std::shared_ptr<const TPropertyNames>& known = classes.Names[&meta];
    if (!known) {
        auto names = std::make_shared<TPropertyNames>();
        for (int i = 0; i < meta.propertyCount(); ++i) {
            if (!IsShownLocked(classes, meta, i))
                continue;
            const QString name = QString::fromLatin1(meta.property(i).name());
            names->Exact.insert(name, i);
            names->Folded.insert(name.toCaseFolded(), names->Folded.value(name.toCaseFolded(), i));
            names->Ordered << name;
        }
        known = std::move(names);
    }
    lastMeta = &meta;
    lastNames = known.get();
    lastGeneration = classes.Generation.load(std::memory_order_relaxed);
    return *known;
}

// Most names asked for in another case are no property at all (a kind asks
// whether it has one): an ASCII name is folded in a buffer of the caller, the
// same as toCaseFolded gives for it, without making a text.
int FindFolded(const TPropertyNames& names, const QString& name)
{
    QVarLengthArray<QChar, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80)
            return names.Folded.value(name.toCaseFolded(), -1);
        folded[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return names.Folded.value(QString::fromRawData(folded.constData(), folded.size()), -1);
}

// Names are matched as written first; stored files written by hand may differ
// in letter case only.
int FindProperty(const QMetaObject& meta, const QString& name)
{
    if (name.isEmpty())
        return -1;
    const TPropertyNames& names = PropertyNamesOf(meta);
    const int exact = names.Exact.value(name, -1);
    if (exact >= 0)
        return exact;
    return FindFolded(names, name);
}

QString LastNamePart(const QByteArray& qualified)
{
    const int cut = qualified.lastIndexOf("::");
    return QString::fromLatin1(cut < 0 ? qualified : qualified.mid(cut + 2));
}

// The type name moc recorded for the property. The metatype's name would give
// the aliased type ("uint" for TAlphaColor), so read moc's table, whose layout
// is fixed for a given output revision; other revisions fall back.
QByteArray DeclaredTypeName(const QMetaProperty& property)
{
    const QMetaObject* meta = property.enclosingMetaObject();
    const uint* data = meta ? meta->d.data : nullptr;
    const int revision = data ? int(data[0]) : 0;
    if (revision >= 10 && revision <= 12) {
        constexpr uint UnresolvedType = 0x80000000;
        const int local = property.propertyIndex() - meta->propertyOffset();
        const uint type = data[data[7] + 5 * local + 1];
        if (type & UnresolvedType) {
            const uint index = type & ~UnresolvedType;
            const uint offset = meta->d.stringdata[2 * index];
            const uint length = meta->d.stringdata[2 * index + 1];
            return QByteArray(reinterpret_cast<const char*>(meta->d.stringdata) + offset, int(length));
        }
    }
    return QByteArray(property.metaType().name());
}

// Enumerations and flag sets hold a plain integer of their size.
bool ToInteger(const QVariant& value, qint64& out)
{
    const QMetaType type = value.metaType();
    const void* raw = value.constData();
    if (!raw)
        return false;
    const bool isSigned = !(type.flags() & QMetaType::IsUnsignedEnumeration);
    switch (type.sizeOf()) {
    case 1: out = isSigned ? qint64(*static_cast<const qint8*>(raw)) : qint64(*static_cast<const quint8*>(raw)); return true;
    case 2: out = isSigned ? qint64(*static_cast<const qint16*>(raw)) : qint64(*static_cast<const quint16*>(raw)); return true;
    case 4: out = isSigned ? qint64(*static_cast<const qint32*>(raw)) : qint64(*static_cast<const quint32*>(raw)); return true;
    case 8: out = *static_cast<const qint64*>(raw); return true;
    default: return false;
    }
}

QVariant FromInteger(QMetaType type, qint64 value)
{
    union {
        qint8 i8;
        qint16 i16;
        qint32 i32;
        qint64 i64;
    } raw{};
    switch (type.sizeOf()) {
    case 1: raw.i8 = qint8(value); break;
    case 2: raw.i16 = qint16(value); break;
    case 4: raw.i32 = qint32(value); break;
    case 8: raw.i64 = value; break;
    default: return {};
    }
    return QVariant(type, &raw);
}

bool IsSingleBit(qint64 value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

QString SetText(const QMetaEnum& enumerator, qint64 value)
{
    QStringList names;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        const qint64 bit = enumerator.value(i);
        if (IsSingleBit(bit) && (value & bit) == bit)
            names << QString::fromLatin1(enumerator.key(i));
    }
    return "[" + names.join(',') + "]";
}

bool KeyValue(const QMetaEnum& enumerator, const QString& key, qint64& value)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < enumerator.keyCount(); ++i) {
            if (key.compare(QLatin1String(enumerator.key(i)), cs) == 0) {
                value = enumerator.value(i);
                return true;
            }
        }
    }
    return false;
}

bool SetFromText(const QMetaEnum& enumerator, QString text, qint64& value)
{
    text = text.trimmed();
    if (text.startsWith('[') && text.endsWith(']'))
        text = text.mid(1, text.size() - 2);
    qint64 result = 0;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        qint64 bit = 0;
        if (!KeyValue(enumerator, part.trimmed(), bit))
            return false;
        result |= bit;
    }
    value = result;
    return true;
}

bool BoolFromText(const QString& text, bool& out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) {
        out = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        out = false;
        return true;
    }
    return false;
}

// The value in the property's own type, or an invalid variant.
QVariant ConvertForProperty(const QMetaProperty& property, const QVariant& value)
{
    const QMetaType target = property.metaType();
    if (!value.isValid())
        return {};
    if (property.isEnumType()) {
        qint64 number = 0;
        if (value.metaType() == target)
            return value;
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            if (!EnumValueFromText(property.enumerator(), value.toString(), number))
                return {};
        } else {
            bool ok = false;
            number = value.toLongLong(&ok);
            if (!ok || (!property.enumerator().isFlag() && !property.enumerator().valueToKey(int(number))))
                return {};
        }
        return FromInteger(target, number);
    }
    if (target.id() == QMetaType::Bool && value.typeId() == QMetaType::QString) {
        bool flag = false;
        return BoolFromText(value.toString(), flag) ? QVariant(flag) : QVariant();
    }
    // A property of any type takes the value as it is.
    if (target.id() == QMetaType::QVariant)
        return value;
    QVariant converted = value;
    if (converted.metaType() != target && !converted.convert(target))
        return {};
    return converted;
}

} // namespace

void ShowInheritedProperties(const QMetaObject& meta, const QStringList& names)
{
    TPublishedClasses& classes = PublishedClasses();
    const QMutexLocker guard(&classes.Lock);
    QSet<QByteArray>& shown = classes.Shown[&meta];
    for (const QString& name : names)
        shown.insert(name.toLatin1());
    for (auto& known : classes.Names)
        classes.Retired.push_back(std::move(known));
    classes.Names.clear();
    classes.Generation.fetch_add(1, std::memory_order_release);
}

int PublishedPropertyIndex(const QMetaObject& meta, const QString& name)
{
    return FindProperty(meta, name);
}

QStringList PublishedPropertyNames(const QMetaObject& meta)
{
    return PropertyNamesOf(meta).Ordered;
}

bool HasPublishedProperty(const QMetaObject& meta, const QString& name)
{
    return FindProperty(meta, name) >= 0;
}

QString PropertyTypeName(const QMetaObject& meta, const QString& name)
{
    const int index = FindProperty(meta, name);
    if (index < 0)
        return {};
    return LastNamePart(DeclaredTypeName(meta.property(index)));
}

QVariant ReadProperty(TGadgetRef object, const QString& name, TValueNames names)
{
    if (!object.Meta || !object.Gadget)
        return {};
    const int index = FindProperty(*object.Meta, name);
    if (index < 0)
        return {};
    const QMetaProperty property = object.Meta->property(index);
    QVariant value;
    try {
        value = property.readOnGadget(object.Gadget);
    } catch (...) {
        return {};
    }
    qint64 number = 0;
    if (names == TValueNames::AsNames && property.isEnumType() && ToInteger(value, number))
        return EnumValueText(property.enumerator(), number);
    return value;
}

bool WriteProperty(TGadgetRef object, const QString& name, const QVariant& value)
{
    if (!object.Meta || !object.Gadget)
        return false;
    const int index = FindProperty(*object.Meta, name);
    if (index < 0)
        return false;
    const QMetaProperty property = object.Meta->property(index);
    if (!property.isWritable())
        return false;
    try {
        const QVariant converted = ConvertForProperty(property, value);
        return converted.isValid() && property.writeOnGadget(object.Gadget, converted);
    } catch (...) {
        return false;
    }
}

QString EnumValueText(const QMetaEnum& enumerator, qint64 value)
{
    if (enumerator.isFlag())
        return SetText(enumerator, value);
    for (int i = 0; i < enumerator.keyCount(); ++i)
        if (enumerator.value(i) == value)
            return QString::fromLatin1(enumerator.key(i));
    return QString::number(value);
}

bool EnumValueFromText(const QMetaEnum& enumerator, const QString& text, qint64& value)
{
    if (enumerator.isFlag())
        return SetFromText(enumerator, text, value);
    return KeyValue(enumerator, text.trimmed(), value);
}

} // namespace Rtl
