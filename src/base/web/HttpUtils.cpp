/*
 * Signs request parameters and checks the signatures of JSON replies. Either is first flattened
 * into a sorted source text, to which TMD5Signature appends the secret before hashing. A request
 * goes through SignParameters, which adds a nonce and then the signature. A reply goes through
 * SortJsonSource, which joins "name=value" entries, or through CanonicalSource, which writes
 * compact JSON with sorted members. Both ends must build the same source, so a change to sorting,
 * trimming or number text breaks the match.
 */
#include "base/web/HttpUtils.h"
#include "base/core/CheckedJsonParse.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequestSetting.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <string_view>

namespace {

// Numbers are parsed as their written text, so that the source holds them as
// the service wrote them.
constexpr unsigned kJsonFlags = rapidjson::kParseNumbersAsStringsFlag;

QString JsonText(const rapidjson::Value& value)
{
    return QString::fromUtf8(value.GetString(), qsizetype(value.GetStringLength()));
}

QString ValueText(const rapidjson::Value& value)
{
    // Numbers come through here too, since kJsonFlags makes the parser store them as strings: 1.50
    // stays "1.50".
    if (value.IsString())
        return JsonText(value);
    if (value.IsBool())
        return value.GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.IsNull())
        return QStringLiteral("null");
    return QString();
}

QString ArrayForm(const rapidjson::Value& array);
QString ObjectForm(const rapidjson::Value& object, const rapidjson::Value* skip);

QString MemberText(const rapidjson::Value& value)
{
    if (value.IsArray())
        return ArrayForm(value);
    if (value.IsObject())
        return ObjectForm(value, nullptr);
    return ValueText(value);
}

// Elements keep their order, and an object gets braces only here, as an array element:
// [2,{"d":3,"c":4}] gives "2,{c=4&d=3}".
QString ArrayForm(const rapidjson::Value& array)
{
    QStringList items;
    for (const auto& element : array.GetArray()) {
        if (element.IsArray())
            items.append(ArrayForm(element));
        else if (element.IsObject())
            items.append(QLatin1Char('{') + ObjectForm(element, nullptr) + QLatin1Char('}'));
        else
            items.append(ValueText(element));
    }
    return items.join(QLatin1Char(','));
}

QString SortedJoin(QStringList entries)
{
    entries.removeAll(QString());
    // Whole entries are compared, not names alone: "a1=x" comes before "a=x", because '1' sorts
    // below '='.
    std::sort(entries.begin(), entries.end(), TSortSignatureSource::Less);
    return entries.join(QLatin1Char('&'));
}

QString ObjectForm(const rapidjson::Value& object, const rapidjson::Value* skip)
{
    QStringList entries;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        // The member is told by its address, so a nested one of the same name stays in the source;
        // nullptr skips nothing.
        if (&it->value == skip)
            continue;
        entries.append(JsonText(it->name) + QLatin1Char('=') + MemberText(it->value));
    }
    return SortedJoin(entries);
}

} // namespace

QString TMD5Signature::Signature(const QString& source, const QString& secret)
{
    // Trimming serves the blank test only; the source is hashed with its outer spaces.
    if (source.trimmed().isEmpty() || secret.isEmpty())
        return QString();
    // Source "a=1&b=2" with secret "k" is hashed as "a=1&b=2&key=k".
    const QByteArray bytes = (source + QStringLiteral("&key=") + secret).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

bool TSortSignatureSource::Less(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QString TSortSignatureSource::SortUriSource(const TParamHeaders& params)
{
    QStringList entries;
    for (const TParamPair& pair : params.Pairs())
        entries.append(pair.Header.trimmed() + QLatin1Char('=') + pair.Value.trimmed());
    std::sort(entries.begin(), entries.end(), Less);
    return entries.join(QLatin1Char('&'));
}

QString TSortSignatureSource::SortJsonSource(const QString& jsonText, QString& signCode) const
{
    const QByteArray utf8 = jsonText.toUtf8();
    rapidjson::Document doc;
    // Checked before parsing, because the parser and the functions that build the source recurse
    // once per nesting level.
    CheckJsonNesting(utf8.constData(), size_t(utf8.size()));
    doc.Parse<kJsonFlags>(utf8.constData(), size_t(utf8.size()));
    if (doc.HasParseError())
        throw EJsonError(QString::fromUtf8(rapidjson::GetParseError_En(doc.GetParseError())));
    // An array has no members to search, so signCode stays as the caller passed it.
    if (doc.IsArray())
        return ArrayForm(doc);
    if (!doc.IsObject())
        throw EPlainError(QStringLiteral("UnKnown Error."));
    const QString signKey = HttpRequestSetting().SignatureKey();
    const rapidjson::Value* sign = nullptr;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (JsonText(it->name) == signKey) {
            sign = &it->value;
            signCode = MemberText(it->value);
            break;
        }
    }
    return ObjectForm(doc, sign);
}

TSignature::TSignature(const QString& secret) : FSecret(secret) {}

TSignature::TSignature() : TSignature(SignSecret()) {}

QString TSignature::BuildRandcode()
{
    // 61 characters, with no zero; the bound leaves out the terminating NUL, so the index runs
    // from 0 to 60.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz123456789";
    QString nonce;
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < 10; ++i)
        nonce.append(QLatin1Char(alphabet[random->bounded(int(sizeof(alphabet) - 1))]));
    return nonce;
}

QString TSignature::SignatureURI(const TParamHeaders& params) const
{
    return TMD5Signature::Signature(TSortSignatureSource::SortUriSource(params), FSecret);
}

bool TSignature::IsValidSignature(const QString& jsonText) const
{
    QString signCode;
    const QString source = FSortSource.SortJsonSource(jsonText, signCode);
    // Signature gives an empty text for a blank source or an empty secret; without the first test
    // a reply with no signature would equal it.
    return !signCode.isEmpty() && signCode == TMD5Signature::Signature(source, FSecret);
}

namespace {

void SortMembers(rapidjson::Value& value)
{
    if (value.IsObject()) {
        std::sort(value.MemberBegin(), value.MemberEnd(), [](const auto& a, const auto& b) {
            // Names compare by their UTF-8 bytes, not by UTF-16 units as in Less; the two orders
            // can differ for characters beyond U+FFFF.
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

// Empty for text that is no JSON object, or that holds a number no double
// holds. Numbers are read by the checked reader, correctly rounded, so that a
// number the service wrote from a double is written back as it wrote it.
QString TSignature::CanonicalSource(const QString& jsonText)
{
    const QByteArray utf8 = jsonText.toUtf8();
    CheckJsonNesting(utf8.constData(), size_t(utf8.size()));
    rapidjson::Document doc;
    if (ParseJsonChecked(doc, utf8.constData(), size_t(utf8.size())).IsError() || !doc.IsObject())
        return QString();
    // Removing a member may reorder the others, so it comes before the sort.
    doc.RemoveMember(HttpRequestSetting().SignatureKey().toUtf8().constData());
    SortMembers(doc);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

bool TSignature::IsValidCanonicalSignature(const QString& jsonText) const
{
    QString signCode;
    // Called only to fetch signCode; the returned source is not used, but its exceptions for
    // unreadable text still reach the caller.
    FSortSource.SortJsonSource(jsonText, signCode);
    static const QString prefix = QStringLiteral("c1:");
    if (!signCode.startsWith(prefix))
        return false;
    const QString expected = TMD5Signature::Signature(CanonicalSource(jsonText), FSecret);
    // CanonicalSource may come back empty, which makes expected empty as well; a bare "c1:" would
    // then match without the first test.
    return !expected.isEmpty() && signCode.mid(prefix.size()) == expected;
}

void SignParameters(TParamHeaders& params, const TSignature& signature)
{
    // An empty secret would yield an empty signature, so it is refused before params is changed.
    if (signature.Secret().isEmpty())
        throw EPlainError(QStringLiteral("No signing secret"));
    const THttpRequestSetting& setting = HttpRequestSetting();
    // An earlier signature has to go before the pairs are copied, or it would become part of the
    // new source.
    params.Remove(setting.SignatureKey());
    params.Add(setting.SignatureNonceStr(), TSignature::BuildRandcode());
    // A file field reaches the service as its file name, never the local path.
    TParamHeaders signedPairs;
    for (const TParamPair& pair : params.Pairs()) {
        const bool isFile = pair.HeaderType == TFormHeaderType::FhFile;
        // The value "/home/u/a.png" of a file field is signed as "a.png", while params keeps the
        // full path.
        signedPairs.Add(pair.Header, isFile ? QFileInfo(pair.Value).fileName() : pair.Value);
    }
    // Added last, after signedPairs was filled with the nonce included, so the signature does not
    // cover itself.
    params.Add(setting.SignatureKey(), signature.SignatureURI(signedPairs));
}
