/*
 * Turns declared defaults into one table per type id and finds them through an open-addressed hash
 * index. Building stores every entry first and indexes afterwards; lookups then go from id to
 * table to property. A type id without a table gets the one of ComBase, or an empty table when
 * that is not there either.
 */
#include "model/components/core/UVellComDefaultData.h"

#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "base/utils/UXmlHelpers.h"

#include <QStringView>

namespace {

const QString ComBaseID = QStringLiteral("ComBase");

// The hash of a type id over its UTF-16 units (FNV-1a): ids are a word or
// two, hashed in a few steps.
uint32_t ComDefaultsTypeHash(QStringView id)
{
    // The arithmetic is meant to wrap at 32 bits, which unsigned multiplication does by
    // definition.
    uint32_t hash = 2166136261u;
    for (const QChar c : id)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

// Hexadecimal texts are how kinds declare colours; the table
// holds every colour as the decimal of its unsigned value, as the XML does.
QString HexTextToDecimal(const QString& text)
{
    bool ok = false;
    // Read as 64 bits so that a colour with its top bit set stays positive: 0xFFFFFFFF gives
    // 4294967295. Text that does not parse gives 0.
    const qint64 value = text.mid(2).toLongLong(&ok, 16);
    return QString::number(ok ? value : 0);
}

QString StoredText(const QString& text)
{
    return text.startsWith(QLatin1String("0x")) ? HexTextToDecimal(text) : text;
}

// A static object, because callers get a reference that must outlive the call.
const TVellComDefaultValue& EmptyDefaultValue()
{
    static const TVellComDefaultValue empty;
    return empty;
}

const TVellComDefaultData& EmptyDefaults()
{
    static const TVellComDefaultData empty;
    return empty;
}

} // namespace

// ---- TVellComDefaultData ----

TVellComDefaultData::TVellComDefaultData(const QString& comTypeID)
    : FComTypeID(comTypeID)
{
}

QString TVellComDefaultData::GetDefault(const QString& APropName) const
{
    return FValues.value(APropName);
}

const TVellComDefaultValue& TVellComDefaultData::GetDefaultValue(const TXmlKey& APropName) const
{
    const TVellComDefaultValue* found = FSlots.Find(APropName);
    return found ? *found : EmptyDefaultValue();
}

void TVellComDefaultData::SetValue(const QString& APropName, const QString& AValue)
{
    FPlans.Clear();
    // GetDefault reads FValues and GetDefaultValue reads FSlots, so the two have to change
    // together.
    FValues.insert(APropName, AValue);
    FSlots.Set(APropName, AValue);
}

// ---- TVellComDefaultDataMaps ----

TVellComDefaultDataMaps::TVellComDefaultDataMaps(const QList<TEntry>& entries)
{
    for (const TEntry& declared : entries) {
        auto entry = std::make_unique<TVellComDefaultData>(declared.ID);
        for (const auto& [name, text] : declared.Values)
            entry->SetValue(name, StoredText(text));
        // The map refuses a second entry for the same id, and the constructor then fails instead
        // of merging the two.
        if (!FComMaps.emplace(declared.ID, std::move(entry)).second)
            throw EPlainError(QStringLiteral("The defaults of %1 come twice.").arg(declared.ID));
    }
    IndexByTypeID();
}

TVellComDefaultDataMaps::~TVellComDefaultDataMaps() = default;

void TVellComDefaultDataMaps::IndexByTypeID()
{
    // The size is a power of two, so a mask can replace the modulo, and at least twice the entry
    // count: 20 entries give 64 slots. At least half the slots stay empty, which is what ends
    // every probe.
    size_t size = 16;
    while (size < 2 * FComMaps.size())
        size *= 2;
    FByTypeID.assign(size, TTypeSlot());
    for (const auto& [id, entry] : FComMaps) {
        const uint32_t hash = ComDefaultsTypeHash(id);
        size_t slot = hash & (size - 1);
        // A taken slot passes the entry on to the next one, wrapping at the end.
        while (FByTypeID[slot].Data)
            slot = (slot + 1) & (size - 1);
        FByTypeID[slot] = {hash, entry.get()};
    }
    FComBase = FindByTypeID(ComBaseID);
}

const TVellComDefaultData* TVellComDefaultDataMaps::FindByTypeID(const QString& ATypeID) const
{
    const uint32_t hash = ComDefaultsTypeHash(ATypeID);
    const size_t mask = FByTypeID.size() - 1;
    // Follows the same probe path as the indexing, so reaching an empty slot proves the id is
    // absent. The stored hash spares most text comparisons.
    for (size_t slot = hash & mask; FByTypeID[slot].Data; slot = (slot + 1) & mask)
        if (FByTypeID[slot].Hash == hash && FByTypeID[slot].Data->ComTypeID() == ATypeID)
            return FByTypeID[slot].Data;
    return nullptr;
}

const TVellComDefaultData& TVellComDefaultDataMaps::GetComDefaultData(const QString& ATypeID) const
{
    AssertCondition(!ATypeID.isEmpty(), QStringLiteral("GetComDefaultData needs a type id."));
    const TVellComDefaultData* found = FindByTypeID(ATypeID);
    // The fallback is for whole tables only: a kind with its own table does not get properties it
    // lacks from ComBase.
    if (!found)
        found = FComBase;
    return found ? *found : EmptyDefaults();
}

QString TVellComDefaultDataMaps::GetDefault(const QString& ATypeID, const QString& APropName) const
{
    // Answered here because GetComDefaultData asserts on an empty id.
    if (ATypeID.isEmpty())
        return QString();
    return GetComDefaultData(ATypeID).GetDefault(APropName);
}

