/*
 * Turns request pairs or a reply object into one deterministic text and hashes it with the secret.
 * UriSource serves incoming requests and feeds Verify; JsonSource and CanonicalSource serve
 * replies, the second through SignCanonical. Each source leaves the signature itself out, so
 * signer and checker hash the same input. An empty text stands for "no digest" throughout, and
 * Verify never accepts it.
 */
#include "RequestSignature.h"

#include <QCryptographicHash>
#include <QStringList>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <string_view>

namespace PlvService {

namespace {

// Blanks and control characters at both ends, as the program's trim does.
QString TrimLow(const QString& text)
{
    // Cuts every code unit up to 0x20, control characters included, but keeps U+00A0, which
    // QString::trimmed() would remove. A text of blanks only becomes empty, as the second loop
    // stops at begin.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Whole entries are sorted, not names: "a1=0" comes before "a=1" because '1' (0x31) is below '='
// (0x3D). Pairs that share a name are therefore ordered by value.
QString SortAndJoin(QStringList entries)
{
    entries.removeAll(QString());
    // QString's < compares UTF-16 code units, case-sensitively.
    std::sort(entries.begin(), entries.end());
    return entries.join(QLatin1Char('&'));
}

// Declared ahead because arrays and objects nest in each other, so their functions call one
// another.
QString ValueText(const rapidjson::Value& value);
QString ObjectText(const rapidjson::Value& object, bool dropSign);

// Items keep their order and nested arrays add no brackets: [[1,2],3] gives "1,2,3", while
// [{"y":2,"x":1}] gives "{x=1&y=2}".
QString ArrayText(const rapidjson::Value& array)
{
    QStringList items;
    for (const auto& element : array.GetArray()) {
        if (element.IsArray())
            items << ArrayText(element);
        else if (element.IsObject())
            items << QLatin1Char('{') + ObjectText(element, false) + QLatin1Char('}');
        else
            items << ValueText(element);
    }
    return items.join(QLatin1Char(','));
}

// {"b":[1,2],"a":true,"sign":"Z"} with dropSign gives "a=true&b=1,2". Nested objects are called
// with false, so a "sign" deeper down stays part of the source. Nothing is trimmed here, unlike in
// UriSource.
QString ObjectText(const rapidjson::Value& object, bool dropSign)
{
    QStringList entries;
    for (const auto& member : object.GetObject()) {
        const QString name = QString::fromUtf8(member.name.GetString(), member.name.GetStringLength());
        if (dropSign && name == QLatin1String(TRequestSignature::KSignKey))
            continue;
        QString text;
        if (member.value.IsArray())
            text = ArrayText(member.value);
        else if (member.value.IsObject())
            text = ObjectText(member.value, false);
        else
            text = ValueText(member.value);
        entries << name + QLatin1Char('=') + text;
    }
    return SortAndJoin(entries);
}

// Strings go in bare, without quotes or escapes.
QString ValueText(const rapidjson::Value& value)
{
    if (value.IsString())
        return QString::fromUtf8(value.GetString(), value.GetStringLength());
    // Numbers, true, false and null as the reply writes them.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), buffer.GetSize());
}

} // namespace

QString TRequestSignature::UriSource(const TFieldPairs& pairs)
{
    QStringList entries;
    for (const auto& [name, value] : pairs)
        entries << TrimLow(name) + QLatin1Char('=') + TrimLow(value);
    return SortAndJoin(entries);
}

QString TRequestSignature::JsonSource(const rapidjson::Value& object)
{
    return object.IsObject() ? ObjectText(object, true) : QString();
}

namespace {

// Goes down through arrays too, but leaves the order of their items alone, since that order
// carries meaning.
void SortMembers(rapidjson::Value& value)
{
    if (value.IsObject()) {
        std::sort(value.MemberBegin(), value.MemberEnd(), [](const auto& a, const auto& b) {
            return std::string_view(a.name.GetString(), a.name.GetStringLength()) <
                   std::string_view(b.name.GetString(), b.name.GetStringLength());
        });
        for (auto& member : value.GetObject())
            SortMembers(member.value);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray())
            SortMembers(element);
    }
}

} // namespace

QString TRequestSignature::CanonicalSource(const rapidjson::Value& object)
{
    if (!object.IsObject())
        return QString();
    rapidjson::Document copy;
    // Works on a deep copy, since removing and sorting would change the caller's reply.
    copy.CopyFrom(object, copy.GetAllocator());
    // Must come before the sort: RemoveMember fills the gap with the last member and so disturbs
    // the order.
    copy.RemoveMember(KSignKey);
    SortMembers(copy);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    copy.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

QString TRequestSignature::SignCanonical(const rapidjson::Value& object) const
{
    const QString digest = Sign(CanonicalSource(object));
    // The prefix is added only to a real digest, so a missing secret still yields an empty text.
    return digest.isEmpty() ? QString() : QStringLiteral("c1:") + digest;
}

QString TRequestSignature::Sign(const QString& source) const
{
    // Trimming serves only the blank test; the digest covers the source as given. Source "a=1"
    // with secret "k" hashes "a=1&key=k".
    if (TrimLow(source).isEmpty() || FSecret.isEmpty())
        return QString();
    const QByteArray bytes = source.toUtf8() + "&key=" + FSecret.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

bool TRequestSignature::Verify(const TFieldPairs& pairs) const
{
    QString given;
    TFieldPairs rest;
    for (const auto& pair : pairs) {
        // The name must match exactly; if it occurs more than once, the last value counts and none
        // of them enters the digest.
        if (pair.first == QLatin1String(KSignKey))
            given = pair.second;
        else
            rest.push_back(pair);
    }
    // With no pairs besides the signature the source is empty, so expected is empty and the check
    // fails. Lower-case hex digits fail as well, as Sign gives upper case.
    const QString expected = Sign(UriSource(rest));
    return !given.isEmpty() && !expected.isEmpty() && given == expected;
}

} // namespace PlvService
