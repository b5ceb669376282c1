/*
 * Looks members up in a parsed RapidJSON tree and turns them into Qt values. Parse builds the
 * document, Find scans an object's members in order through SameName, and the typed readers all go
 * through Find, then test the value's type before taking it, since RapidJSON's getters require the
 * matching type. Results returned as pointers lie inside the document, so it must outlive them.
 */
#include "model/components/core/UVellComDefaultDataJson.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ComJson {

rapidjson::Document Parse(const QByteArray& text)
{
    rapidjson::Document document;
    // Runs ahead of the parser, because RapidJSON's default parsing recurses with each nested
    // level and very deep text could exhaust the stack.
    CheckJsonNesting(text.constData(), size_t(text.size()));
    document.Parse(text.constData(), size_t(text.size()));
    if (document.HasParseError())
        throw EJsonError(QStringLiteral("%1 (at offset %2)")
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError())))
                             .arg(document.GetErrorOffset()));
    return document;
}

static char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(const rapidjson::Value& name, const char* other)
{
    const size_t length = std::strlen(other);
    // Equal lengths are settled first, so the loop below stays inside both buffers.
    if (!name.IsString() || name.GetStringLength() != length)
        return false;
    const char* own = name.GetString();
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(own[i]) != LowerAscii(other[i]))
            return false;
    return true;
}

const rapidjson::Value* Find(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (SameName(it->name, name))
            return &it->value;
    return nullptr;
}

QString ToQString(const rapidjson::Value& stringValue)
{
    return QString::fromUtf8(stringValue.GetString(), qsizetype(stringValue.GetStringLength()));
}

QString Text(const rapidjson::Value& object, const char* name, const QString& def)
{
    const rapidjson::Value* value = Find(object, name);
    return value && value->IsString() ? ToQString(*value) : def;
}

qint64 Int(const rapidjson::Value& object, const char* name, qint64 def)
{
    const rapidjson::Value* value = Find(object, name);
    if (!value || !value->IsNumber())
        return def;
    // An integer that fits is returned exactly, without a detour through double, which would round
    // large ones. Other numbers lose their fraction toward zero: 2.75 gives 2 and -2.75 gives -2.
    if (value->IsInt64())
        return value->GetInt64();
    const double number = value->GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<qint64>::max()))
        return def;
    return qint64(number);
}

double Float(const rapidjson::Value& object, const char* name, double def)
{
    const rapidjson::Value* value = Find(object, name);
    // A whole number counts too: 3 reads as 3.0.
    return value && value->IsNumber() ? value->GetDouble() : def;
}

bool Bool(const rapidjson::Value& object, const char* name, bool def)
{
    const rapidjson::Value* value = Find(object, name);
    // Only a JSON true or false counts; 1 or "true" gives the default.
    return value && value->IsBool() ? value->GetBool() : def;
}

const rapidjson::Value* Object(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* value = Find(object, name);
    return value && value->IsObject() ? value : nullptr;
}

const rapidjson::Value* Array(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* value = Find(object, name);
    return value && value->IsArray() ? value : nullptr;
}

} // namespace ComJson
