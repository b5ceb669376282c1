/*
 * Turns a fill value into URL-encoded JSON and back, keeps the current project type, and formats
 * and parses time stamps. ToValue writes the JSON with a streaming writer; ParseValue decodes,
 * checks and parses it, then picks out fields through the Member helpers, which give zero or empty
 * text for a missing or mistyped member. The project type is the only state here that changes, and
 * it is atomic.
 */
#include "base/utils/UGlobalTypes.h"
#include "base/core/NestingLimits.h"

#include "base/core/SystemUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <charconv>
#include <cmath>

namespace {

// Atomic, so threads can read and set it without a lock.
std::atomic<TVellProjectType> GCurrentProjectType{TVellProjectType::ptPersonalProject};

// The shortest text that reads back as the same float ("0.1", not the digits
// of the widened double).
void WriteRatio(rapidjson::Writer<rapidjson::StringBuffer>& writer, float ratio)
{
    char buffer[32];
    // JSON has no infinity or NaN, so a ratio that is not finite leaves the buffer empty and is
    // written as 0.
    const auto end = std::isfinite(ratio) ? std::to_chars(buffer, buffer + sizeof(buffer), ratio).ptr : buffer;
    if (end == buffer)
        writer.Int(0);
    else
        writer.RawValue(buffer, size_t(end - buffer), rapidjson::kNumberType);
}

// Member lookup as the fill's readers have always done it: letter case does
// not matter and the first of repeated names counts.
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char* name)
{
    // Asking rapidjson for the members of anything but an object is an error, so other kinds count
    // as having none.
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        // The stored length is used because a JSON name may hold a null character.
        if (QString::fromUtf8(it->name.GetString(), it->name.GetStringLength()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &it->value;
    }
    return nullptr;
}

qint64 MemberInteger(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = FindMember(object, name);
    if (!v)
        return 0;
    if (v->IsInt64())
        return v->GetInt64();
    // Reached only for values above the signed 64-bit range; the cast keeps their bits.
    if (v->IsUint64())
        return qint64(v->GetUint64());
    // Fractions are cut off towards zero, so 12.9 gives 12. The bound lies just below 2^63, about
    // 9.22e18, because converting a larger double to qint64 is undefined.
    if (v->IsNumber() && std::isfinite(v->GetDouble()) && std::fabs(v->GetDouble()) < 9.2e18)
        return qint64(v->GetDouble());
    return 0;
}

double MemberFloat(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = FindMember(object, name);
    // Integers count as numbers too, so the plain 0 that WriteRatio may write reads back.
    return v && v->IsNumber() ? v->GetDouble() : 0;
}

QString MemberText(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = FindMember(object, name);
    return v && v->IsString() ? QString::fromUtf8(v->GetString(), v->GetStringLength()) : QString();
}

} // namespace

void TColorValue::ToValue(QVariant& value) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("color");
    writer.Uint(Color);
    writer.Key("fillKind");
    writer.String(FillKind == TColorFillKind::ftGradient ? "ftGradient" : "ftSolid");
    writer.Key("gradient");
    writer.StartObject();
    writer.Key("color");
    writer.Uint(Gradient.Color);
    writer.Key("color1");
    writer.Uint(Gradient.Color1);
    writer.Key("colorRatio");
    WriteRatio(writer, Gradient.ColorRatio);
    writer.Key("colorRatio1");
    WriteRatio(writer, Gradient.ColorRatio1);
    writer.Key("angle");
    writer.Int(Gradient.Angle);
    writer.EndObject();
    writer.Key("useGradient");
    writer.Bool(UseGradient);
    writer.EndObject();
    // The whole JSON text is encoded as one string, which ParseValue must decode before parsing.
    value = URLEncodeSafe(QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize())));
}

void TColorValue::ParseValue(const QVariant& value)
{
    if (IsVariantNull(value))
        return;
    const QByteArray json = URLDecodeSafe(value.toString()).toUtf8();
    rapidjson::Document doc;
    // Must come before the parse: rapidjson's default parser recurses for each nested level, so
    // deep input could exhaust the stack.
    CheckJsonNesting(json.constData(), size_t(json.size()));
    doc.Parse(json.constData(), size_t(json.size()));
    if (doc.HasParseError())
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: %2")
                             .arg(doc.GetErrorOffset())
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(doc.GetParseError()))));
    // Every check that throws stands before the first assignment, so rejected text leaves the fill
    // as it was.
    if (!doc.IsObject())
        throw EJsonError(QStringLiteral("A JSON object was expected"));
    // The cast keeps the low 32 bits, so a colour stored as the signed number -1 reads as
    // 0xFFFFFFFF.
    Color = Fmx::TAlphaColor(MemberInteger(doc, "color"));
    FillKind = ColorFillKindFromName(MemberText(doc, "fillKind"));
    // An empty object stands in for a missing or mistyped gradient, so the reads below reset its
    // fields to zero instead of keeping old values.
    static const rapidjson::Value kNoGradient(rapidjson::kObjectType);
    const rapidjson::Value* gradient = FindMember(doc, "gradient");
    const rapidjson::Value& g = gradient && gradient->IsObject() ? *gradient : kNoGradient;
    Gradient.Color = Fmx::TAlphaColor(MemberInteger(g, "color"));
    Gradient.Color1 = Fmx::TAlphaColor(MemberInteger(g, "color1"));
    Gradient.ColorRatio = float(MemberFloat(g, "colorRatio"));
    Gradient.ColorRatio1 = float(MemberFloat(g, "colorRatio1"));
    Gradient.Angle = qint32(MemberInteger(g, "angle"));
}

TColorFillKind TColorValue::ColorFillKindFromName(const QString& name)
{
    if (name.compare(QLatin1String("ftGradient"), Qt::CaseInsensitive) == 0)
        return TColorFillKind::ftGradient;
    return TColorFillKind::ftSolid;
}

TVellProjectType CurrentProjectType()
{
    return GCurrentProjectType.load();
}

void SetCurrentProjectType(TVellProjectType type)
{
    GCurrentProjectType.store(type);
}

QString TProgramDateTimeFormat::Format(const QDateTime& value) const
{
    const QString text = value.toString(Pattern);
    // A time of 14:30:00 gets the trailing blank; 00:00:00 does not. Parse removes it again.
    return value.time() == QTime(0, 0) ? text : text + QLatin1Char(' ');
}

QDateTime TProgramDateTimeFormat::Parse(const QString& text) const
{
    QString body = text;
    // The blanks have to go because fromString needs the text to match the whole pattern.
    while (body.endsWith(QLatin1Char(' ')))
        body.chop(1);
    return QDateTime::fromString(body, Pattern);
}

const TProgramDateTimeFormat& ProgramDateTimeFormat()
{
    // One shared instance, built on the first call and handed out as const.
    static const TProgramDateTimeFormat format;
    return format;
}
