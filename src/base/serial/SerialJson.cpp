/*
 * Keeps a rapidjson document that can be built node by node, read by name or index, parsed from
 * bytes and written back as text. Writing goes through Add, which returns pointers into the
 * document. Reading goes through ValueAt and TextOf, so integers, floats and strings are all
 * converted from the value's text, and parsed numbers are kept as their texts to suit this.
 * Pointers to nodes below the root must not be used after ResetDocument or a successful
 * LoadFromStream.
 */
#include "base/serial/SerialJson.h"
#include "base/core/NestingLimits.h"

#include "base/core/NumberText.h"

#include <rapidjson/error/en.h>
#include <cmath>

namespace {

using rapidjson::Value;

void AppendEscaped(const char* utf8, rapidjson::SizeType length, QByteArray& out)
{
    static const char hex[] = "0123456789ABCDEF";
    out += '"';
    for (const QChar ch : QString::fromUtf8(utf8, qsizetype(length))) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'/':
            out += "\\/";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\r':
            out += "\\r";
            break;
        default:
            if (u < 32 || u > 127) {
                // Four hex digits, high nibble first: for U+00E9 the shifts give 0, 0, E and 9.
                // The array has no terminating zero, so its size must be passed to append.
                const char escape[] = {'\\', 'u', hex[(u >> 12) & 0xF], hex[(u >> 8) & 0xF], hex[(u >> 4) & 0xF],
                                       hex[u & 0xF]};
                out.append(escape, sizeof escape);
            } else {
                out += char(u);
            }
        }
    }
    out += '"';
}

// The last branch is left for integers above 9223372036854775807, since rapidjson counts smaller
// ones as Int64 even when they were stored unsigned.
void AppendNumber(const Value& value, QByteArray& out)
{
    if (value.IsDouble())
        out += FloatToTextInvariant(value.GetDouble()).toLatin1();
    else if (value.IsInt64())
        out += QByteArray::number(value.GetInt64());
    else
        out += QByteArray::number(value.GetUint64());
}

// Recurses once per nesting level, so call stack use grows with the depth of the document. Members
// are written in stored order, repeated names included.
void AppendJson(const Value& value, QByteArray& out)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        out += "null";
        break;
    case rapidjson::kFalseType:
        out += "false";
        break;
    case rapidjson::kTrueType:
        out += "true";
        break;
    case rapidjson::kStringType:
        AppendEscaped(value.GetString(), value.GetStringLength(), out);
        break;
    case rapidjson::kNumberType:
        AppendNumber(value, out);
        break;
    case rapidjson::kObjectType: {
        out += '{';
        bool first = true;
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            if (!first)
                out += ',';
            first = false;
            AppendEscaped(it->name.GetString(), it->name.GetStringLength(), out);
            out += ':';
            AppendJson(it->value, out);
        }
        out += '}';
        break;
    }
    case rapidjson::kArrayType: {
        out += '[';
        bool first = true;
        for (const Value& item : value.GetArray()) {
            if (!first)
                out += ',';
            first = false;
            AppendJson(item, out);
        }
        out += ']';
        break;
    }
    }
}

// The value as text: a string's characters, a number's digits (numbers are
// parsed as their texts), the literal's name; nothing for objects and arrays.
QString TextOf(const Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kStringType:
        return QString::fromUtf8(value.GetString(), qsizetype(value.GetStringLength()));
    case rapidjson::kNullType:
        return QStringLiteral("null");
    case rapidjson::kFalseType:
        return QStringLiteral("false");
    case rapidjson::kTrueType:
        return QStringLiteral("true");
    case rapidjson::kNumberType: {
        // Reached for values held as real numbers, such as those WriteInteger stores; sharing
        // AppendNumber makes the text read here equal to the text saved.
        QByteArray text;
        AppendNumber(value, text);
        return QString::fromLatin1(text);
    }
    default:
        return QString();
    }
}

// Tries the signed range first, so the result is a qint64 wherever that fits:
// "18446744073709551615" fails the first conversion and passes the second as quint64. Texts such
// as "1.5" or "true", and empty text, raise EConvertError.
QVariant TextToInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (ok)
        return QVariant(value);
    const quint64 big = text.toULongLong(&ok, 10);
    // The sign check keeps a negative number below the qint64 range from coming back as a large
    // positive one, whatever the unsigned conversion makes of it.
    if (ok && !text.trimmed().startsWith(QLatin1Char('-')))
        return QVariant(big);
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

TJsonSerializer::TJsonSerializer(QMetaType rootType)
    : TAbstractSerializer(rootType)
{
    // A new rapidjson document is null; making it an object lets members be added or looked up
    // before any reset or load.
    FRootJson.SetObject();
}

void TJsonSerializer::ResetDocument(bool listRoot)
{
    // Assigning a fresh document also drops the old memory pool, which rapidjson frees as a whole
    // and not node by node.
    FRootJson = rapidjson::Document();
    if (listRoot)
        FRootJson.SetArray();
    else
        FRootJson.SetObject();
}

rapidjson::Value* TJsonSerializer::GetRootNode(const QString&)
{
    return &FRootJson;
}

int TJsonSerializer::GetChildCount(rapidjson::Value* node)
{
    if (!node->IsArray())
        throw EJsonError(QStringLiteral("JSON array expected"));
    return int(node->Size());
}

rapidjson::Value* TJsonSerializer::GetChildByIndex(rapidjson::Value* node, int index)
{
    if (!node->IsArray())
        throw EJsonError(QStringLiteral("JSON array expected"));
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index. With three
    // items, index 2 gives the last one and 3 gives nullptr.
    return index >= 0 && rapidjson::SizeType(index) < node->Size() ? &(*node)[rapidjson::SizeType(index)] : nullptr;
}

// A missing name is a normal result, nullptr, while a node that is no object raises EJsonError.
// The search is linear in the number of members.
rapidjson::Value* TJsonSerializer::GetChildByName(rapidjson::Value* node, const QString& name)
{
    if (!node->IsObject())
        throw EJsonError(QStringLiteral("JSON object expected where \"%1\" is read").arg(name));
    const QByteArray key = name.toUtf8();
    for (auto it = node->MemberBegin(); it != node->MemberEnd(); ++it) {
        // Comparing lengths first keeps memcmp inside both names and stops a name from matching a
        // longer one that begins with it.
        if (it->name.GetStringLength() == rapidjson::SizeType(key.size())
            && memcmp(it->name.GetString(), key.constData(), size_t(key.size())) == 0)
            return &it->value;
    }
    return nullptr;
}

// Moves the value into the parent and returns its new place. That pointer lasts until the same
// parent grows again, since its storage may then be reallocated, so a child must be filled before
// its next sibling is added. In an array the name is ignored; any other parent must be an object.
rapidjson::Value* TJsonSerializer::Add(rapidjson::Value* parent, const QString& name, rapidjson::Value&& value)
{
    auto& allocator = FRootJson.GetAllocator();
    if (parent->IsArray()) {
        parent->PushBack(value, allocator);
        return &(*parent)[parent->Size() - 1];
    }
    const QByteArray key = name.toUtf8();
    // Passing the allocator makes rapidjson copy the key, which is needed because the local byte
    // array dies on return.
    parent->AddMember(rapidjson::Value(key.constData(), rapidjson::SizeType(key.size()), allocator), value,
                      allocator);
    return &(parent->MemberEnd() - 1)->value;
}

rapidjson::Value* TJsonSerializer::AddObjectNode(rapidjson::Value* parent, const QString& name)
{
    return Add(parent, name, rapidjson::Value(rapidjson::kObjectType));
}

rapidjson::Value* TJsonSerializer::AddArrayNode(rapidjson::Value* parent, const QString& name)
{
    return Add(parent, name, rapidjson::Value(rapidjson::kArrayType));
}

void TJsonSerializer::WriteInteger(rapidjson::Value* parent, const QString& name, bool, qint64 value)
{
    // The cast selects the int64_t constructor: qint64 is long long, which on some platforms is a
    // different type and would make the overload ambiguous.
    Add(parent, name, rapidjson::Value(int64_t(value)));
}

void TJsonSerializer::WriteUnsigned(rapidjson::Value* parent, const QString& name, bool, quint64 value)
{
    Add(parent, name, rapidjson::Value(uint64_t(value)));
}

void TJsonSerializer::WriteFloat(rapidjson::Value* parent, const QString& name, bool asAttribute, double value)
{
    // JSON has no number for NaN and the infinities; their text reads back.
    if (!std::isfinite(value))
        WriteText(parent, name, asAttribute, FloatToTextInvariant(value));
    else
        Add(parent, name, rapidjson::Value(value));
}

void TJsonSerializer::WriteText(rapidjson::Value* parent, const QString& name, bool, const QString& value)
{
    const QByteArray text = value.toUtf8();
    Add(parent, name,
        rapidjson::Value(text.constData(), rapidjson::SizeType(text.size()), FRootJson.GetAllocator()));
}

// A negative index means a lookup by name in an object; zero or more means an item of an array,
// and the name is then unused.
rapidjson::Value* TJsonSerializer::ValueAt(rapidjson::Value* node, const QString& name, int index)
{
    return index < 0 ? GetChildByName(node, name) : GetChildByIndex(node, index);
}

// A missing value gives an invalid QVariant. A JSON null that is present is read as the text
// "null" and raises EConvertError, as do objects and arrays through their empty text.
QVariant TJsonSerializer::ReadInteger(rapidjson::Value* node, const QString& name, int index, bool)
{
    const rapidjson::Value* value = ValueAt(node, name, index);
    return value ? TextToInteger(TextOf(*value)) : QVariant();
}

QVariant TJsonSerializer::ReadFloat(rapidjson::Value* node, const QString& name, int index, bool)
{
    const rapidjson::Value* value = ValueAt(node, name, index);
    return value ? QVariant(TextToFloatInvariant(TextOf(*value))) : QVariant();
}

QVariant TJsonSerializer::ReadText(rapidjson::Value* node, const QString& name, int index, bool)
{
    const rapidjson::Value* value = ValueAt(node, name, index);
    return value ? QVariant(TextOf(*value)) : QVariant();
}

// Goes through text like the Read methods, so a JSON number 5 becomes the integer 5 or the text
// "5" depending on the form that the type asks for.
QVariant TJsonSerializer::ReadScalar(const rapidjson::Value& value, const TSerialType& type)
{
    const QString text = TextOf(value);
    QVariant read;
    switch (TSerialValue::ReadForm(type)) {
    case TSerialReadForm::Integer:
        read = TextToInteger(text);
        break;
    case TSerialReadForm::Float:
        read = TextToFloatInvariant(text);
        break;
    case TSerialReadForm::Text:
        read = text;
        break;
    }
    return TSerialValue::FromRead(read, type);
}

void TJsonSerializer::LoadFromStream(const QByteArray& document)
{
    QByteArray text = document;
    // The UTF-8 byte order mark is cut off before checking and parsing, so a reported error offset
    // counts from the byte after it.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    rapidjson::Document parsed;
    // Numbers kept as strings lose no digits to a double before the target type is known. The
    // iterative parser uses no call stack per level, but AppendJson still recurses over the
    // result.
    constexpr unsigned flags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;
    CheckJsonNesting(text.constData(), size_t(text.size()));
    parsed.Parse<flags>(text.constData(), size_t(text.size()));
    if (parsed.HasParseError())
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: %2")
                             .arg(parsed.GetErrorOffset())
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(parsed.GetParseError()))));
    // Swaps values and allocators together, so the nodes stay with the pool that owns them; the
    // old document is freed with the local one.
    FRootJson.Swap(parsed);
}

QByteArray TJsonSerializer::SaveToStream()
{
    QByteArray out;
    AppendJson(FRootJson, out);
    return out;
}
