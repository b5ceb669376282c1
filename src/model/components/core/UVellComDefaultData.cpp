#include "model/components/core/UVellComDefaultData.h"

#include "model/components/core/UVellComDefaultDataJson.h"

#include "base/core/NumberText.h"
#include "base/core/SystemUtils.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/USysUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

const QString ComBaseID = QStringLiteral("ComBase");

// The hash of a type id over its UTF-16 units (FNV-1a): ids are a word or
// two, hashed in a few steps.
uint32_t ComDefaultsTypeHash(QStringView id)
{
    uint32_t hash = 2166136261u;
    for (const QChar c : id)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

// Hexadecimal texts are how colours are written in the resource; the table
// holds every colour as the decimal of its unsigned value, as the XML does.
QString HexTextToDecimal(const QString& text)
{
    bool ok = false;
    const qint64 value = text.mid(2).toLongLong(&ok, 16);
    return QString::number(ok ? value : 0);
}

QString StoredText(const QString& text)
{
    return text.startsWith(QLatin1String("0x")) ? HexTextToDecimal(text) : text;
}

QString MemberValueText(const rapidjson::Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kStringType:
        return StoredText(ComJson::ToQString(value));
    case rapidjson::kNumberType:
        if (value.IsInt64())
            return QString::number(value.GetInt64());
        if (value.IsUint64())
            return QString::number(value.GetUint64());
        return FloatToTextInvariant(value.GetDouble());
    case rapidjson::kTrueType: return QStringLiteral("True");
    case rapidjson::kFalseType: return QStringLiteral("False");
    default: throw EPlainError(QStringLiteral("json type not support yet."));
    }
}

bool IsKeyMember(const rapidjson::Value& name)
{
    return ComJson::SameName(name, "ID") || ComJson::SameName(name, "BaseID");
}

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
    FValues.insert(APropName, AValue);
    FSlots.Set(APropName, AValue);
}

bool TVellComDefaultData::IsDefault(const QString& APropName, const QString& APropValue) const
{
    return APropValue == GetDefault(APropName);
}

// ---- TVellComDefaultDataMaps ----

TVellComDefaultDataMaps::TVellComDefaultDataMaps()
{
    const std::unique_ptr<QIODevice> stream = CreateRCDataStream(QString::fromLatin1(ComDefaultDataResourceName));
    Load(stream->readAll());
}

TVellComDefaultDataMaps::TVellComDefaultDataMaps(const QByteArray& jsonText)
{
    Load(jsonText);
}

TVellComDefaultDataMaps::TVellComDefaultDataMaps(const QList<TEntry>& entries)
{
    for (const TEntry& declared : entries) {
        auto entry = std::make_unique<TVellComDefaultData>(declared.ID);
        for (const auto& [name, text] : declared.Values)
            entry->SetValue(name, StoredText(text));
        if (!FComMaps.emplace(declared.ID, std::move(entry)).second)
            throw EPlainError(QStringLiteral("The defaults of %1 come twice.").arg(declared.ID));
    }
    IndexByTypeID();
}

TVellComDefaultDataMaps::~TVellComDefaultDataMaps() = default;

void TVellComDefaultDataMaps::Load(const QByteArray& jsonText)
{
    const rapidjson::Document document = ComJson::Parse(jsonText);
    if (!document.IsArray())
        throw EJsonError(QStringLiteral("The default component data is no JSON array."));

    for (const rapidjson::Value& element : document.GetArray()) {
        const QString id = ComJson::Text(element, "ID");
        AssertCondition(!id.isEmpty(), QStringLiteral("A default data entry has no ID."));
        auto entry = std::make_unique<TVellComDefaultData>(id);

        QString baseID = ComJson::Text(element, "BaseID");
        if (baseID.isEmpty())
            baseID = ComBaseID;
        if (const auto base = FComMaps.find(baseID); base != FComMaps.end()) {
            *entry = *base->second;
        } else if (id != ComBaseID) {
            // Inheritance is resolved in one pass; a base read later would
            // silently leave the entry without its inherited defaults.
            throw EPlainError(QStringLiteral("Default data of \"%1\": its base \"%2\" is not defined before it.")
                                  .arg(id, baseID));
        }

        for (auto it = element.MemberBegin(); it != element.MemberEnd(); ++it)
            if (!IsKeyMember(it->name))
                entry->SetValue(ComJson::ToQString(it->name), MemberValueText(it->value));

        if (FComMaps.count(id) > 0)
            throw EPlainError(QStringLiteral("存在两个相同的Key"));
        entry->SetComTypeID(id);
        FComMaps.emplace(id, std::move(entry));
    }
    IndexByTypeID();
}

void TVellComDefaultDataMaps::IndexByTypeID()
{
    size_t size = 16;
    while (size < 2 * FComMaps.size())
        size *= 2;
    FByTypeID.assign(size, TTypeSlot());
    for (const auto& [id, entry] : FComMaps) {
        const uint32_t hash = ComDefaultsTypeHash(id);
        size_t slot = hash & (size - 1);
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
    for (size_t slot = hash & mask; FByTypeID[slot].Data; slot = (slot + 1) & mask)
        if (FByTypeID[slot].Hash == hash && FByTypeID[slot].Data->ComTypeID() == ATypeID)
            return FByTypeID[slot].Data;
    return nullptr;
}

const TVellComDefaultData& TVellComDefaultDataMaps::GetComDefaultData(const QString& ATypeID) const
{
    AssertCondition(!ATypeID.isEmpty(), QStringLiteral("GetComDefaultData needs a type id."));
    const TVellComDefaultData* found = FindByTypeID(ATypeID);
    if (!found)
        found = FComBase;
    return found ? *found : EmptyDefaults();
}

bool TVellComDefaultDataMaps::IsDefault(const QString& ATypeID, const QString& APropName,
                                        const QString& APropValue) const
{
    if (ATypeID.isEmpty())
        return false;
    return GetComDefaultData(ATypeID).IsDefault(APropName, APropValue);
}

QString TVellComDefaultDataMaps::GetDefault(const QString& ATypeID, const QString& APropName) const
{
    if (ATypeID.isEmpty())
        return QString();
    return GetComDefaultData(ATypeID).GetDefault(APropName);
}

bool TVellComDefaultDataMaps::HasEntry(const QString& ATypeID) const
{
    return FComMaps.count(ATypeID) > 0;
}

QString TVellComDefaultDataMaps::AsJSON() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [id, entry] : FComMaps) {
        const QByteArray key = id.toUtf8();
        writer.Key(key.constData(), rapidjson::SizeType(key.size()));
        writer.StartObject();
        QStringList names = entry->Values().keys();
        names.sort();
        for (const QString& name : names) {
            const QByteArray propName = name.toUtf8();
            const QByteArray value = entry->GetDefault(name).toUtf8();
            writer.Key(propName.constData(), rapidjson::SizeType(propName.size()));
            writer.String(value.constData(), rapidjson::SizeType(value.size()));
        }
        writer.EndObject();
    }
    writer.EndObject();
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}
