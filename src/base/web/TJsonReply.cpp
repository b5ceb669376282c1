/*
 * Parses a text once into a shared rapidjson document and hands out light views, each a pointer to
 * one value plus a share of the document. Member and At step from view to view, and the As methods
 * convert at the end. A missing member or bad index gives an empty view, whose further lookups are
 * empty too, so a chain ends in the caller's default.
 */
#include "base/web/TJsonReply.h"
#include "base/core/NestingLimits.h"
#include "base/core/CheckedJsonParse.h"

#include "base/core/Error.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace {

QString TextOf(const rapidjson::Value& value)
{
    // The explicit length keeps text after an embedded zero character.
    return QString::fromUtf8(value.GetString(), qsizetype(value.GetStringLength()));
}

QString WriteJson(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

} // namespace

TJsonReply::TJsonReply() = default;

// value must lie inside doc, whose shared ownership keeps the pointer good.
TJsonReply::TJsonReply(std::shared_ptr<const rapidjson::Document> doc, const rapidjson::Value* value)
    : FDoc(std::move(doc)), FValue(value)
{
}

TJsonReply TJsonReply::Parse(const QString& text)
{
    return Parse(text.toUtf8());
}

TJsonReply TJsonReply::Parse(const QByteArray& utf8)
{
    auto doc = std::make_shared<rapidjson::Document>();
    // Comes before the parse because rapidjson's default parser recurses per level, so deep
    // nesting could exhaust the stack.
    CheckJsonNesting(utf8.constData(), size_t(utf8.size()));
    const rapidjson::ParseResult parsed = ParseJsonChecked(*doc, utf8.constData(), size_t(utf8.size()));
    if (parsed.IsError()) {
        throw EJsonError(QStringLiteral("%1 (at offset %2)")
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(parsed.Code())))
                             .arg(parsed.Offset()));
    }
    // Taken first, as the move below leaves doc empty.
    const rapidjson::Value* root = doc.get();
    return TJsonReply(std::move(doc), root);
}

bool TJsonReply::IsNull() const { return !FValue || FValue->IsNull(); }
bool TJsonReply::IsObject() const { return FValue && FValue->IsObject(); }
bool TJsonReply::IsArray() const { return FValue && FValue->IsArray(); }
bool TJsonReply::IsString() const { return FValue && FValue->IsString(); }
bool TJsonReply::IsNumber() const { return FValue && FValue->IsNumber(); }
// 9223372036854775808 fits only quint64 and is refused; 1.0 is refused too, since it is parsed as
// a double.
bool TJsonReply::IsInteger() const { return FValue && (FValue->IsInt64() || (FValue->IsUint64() && FValue->GetUint64() <= quint64(INT64_MAX))); }
bool TJsonReply::IsBool() const { return FValue && FValue->IsBool(); }

TJsonReply TJsonReply::Member(const QString& name) const
{
    if (!IsObject())
        return TJsonReply();
    for (auto it = FValue->MemberBegin(); it != FValue->MemberEnd(); ++it) {
        if (TextOf(it->name).compare(name, Qt::CaseInsensitive) == 0)
            return TJsonReply(FDoc, &it->value);
    }
    return TJsonReply();
}

bool TJsonReply::Has(const QString& name) const
{
    // True for a member whose value is null, while IsNull is true there as well.
    return Member(name).FValue != nullptr;
}

QStringList TJsonReply::Names() const
{
    QStringList names;
    if (IsObject()) {
        for (auto it = FValue->MemberBegin(); it != FValue->MemberEnd(); ++it)
            names.append(TextOf(it->name));
    }
    return names;
}

int TJsonReply::Count() const
{
    if (IsArray())
        return int(FValue->Size());
    if (IsObject())
        return int(FValue->MemberCount());
    return 0;
}

TJsonReply TJsonReply::At(int index) const
{
    // Count is 0 for a scalar, so every index ends here.
    if (index < 0 || index >= Count())
        return TJsonReply();
    if (IsArray())
        return TJsonReply(FDoc, &(*FValue)[rapidjson::SizeType(index)]);
    return TJsonReply(FDoc, &(FValue->MemberBegin() + index)->value);
}

QString TJsonReply::AsString(const QString& def) const
{
    if (!FValue)
        return def;
    if (FValue->IsString())
        return TextOf(*FValue);
    if (FValue->IsBool())
        return FValue->GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Written anew from the parsed value, so 1.50 gives "1.5".
    if (FValue->IsNumber())
        return WriteJson(*FValue);
    return def;
}

qint64 TJsonReply::AsInteger(qint64 def) const
{
    if (IsInteger())
        return FValue->IsInt64() ? FValue->GetInt64() : qint64(FValue->GetUint64());
    if (IsNumber()) {
        // Only a double inside qint64's range converts; beyond it the
        // conversion would be undefined.
        const double value = FValue->GetDouble();
        // Cuts towards zero, 2.9 to 2; 9.2e18 lies just under 2^63, so 9223372036854775808 gives
        // def.
        return std::isfinite(value) && std::fabs(value) < 9.2e18 ? qint64(value) : def;
    }
    if (IsString()) {
        bool ok = false;
        // The whole text must be an integer: " 7 " gives 7, "2.9" gives def.
        const qint64 value = TextOf(*FValue).trimmed().toLongLong(&ok);
        return ok ? value : def;
    }
    return def;
}

bool TJsonReply::AsBool(bool def) const
{
    if (IsBool())
        return FValue->GetBool();
    if (IsNumber())
        return FValue->GetDouble() != 0;
    // The text "1" gives def although the number 1 gives true.
    if (IsString()) {
        const QString text = TextOf(*FValue).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return def;
}
