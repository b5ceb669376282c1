/*
 * Turns the service's JSON reply into the fields of a TUpdateEntity and decides whether the
 * offered version is newer than the running one. ParseWebSource goes from the outside in: JSON
 * form, signature, the service's result code, then the offered fields through CheckValue. The
 * fields are assigned after these tests have passed, so a failed parse leaves the entity as it
 * was. Later conversions rely on the ranges that CheckValue has established.
 */
#include "base/update/UUpdateEntity.h"

#include "base/web/HttpUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// 16 GiB is 2^34 bytes, while a double holds whole numbers exactly up to 2^53.
constexpr double MaxPackageSize = 16.0 * 1024 * 1024 * 1024;

bool IsDigest(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex.match(text).hasMatch();
}

// The offered version's fields, checked; the first fault found, or empty.
QString CheckValue(const QJsonObject& value)
{
    if (!TUpdateVersion::Parse(value.value(QStringLiteral("version")).toString()))
        return QStringLiteral("version is not three numbers");
    const QJsonValue stars = value.value(QStringLiteral("stars"));
    // toInt gives 0 for a number that is not whole, so 2.5 is compared with 0 and refused, while 3
    // equals 3 and passes. The field may be absent.
    if (!stars.isUndefined() && (!stars.isDouble() || stars.toDouble() < 0 || stars.toDouble() != stars.toInt()))
        return QStringLiteral("importance is not a whole number from 1 to 5");
    if (!IsDigest(value.value(QStringLiteral("MD5")).toString()))
        return QStringLiteral("digest is not 32 hex digits");
    // A package's size in bytes: whole, and far below what a double holds
    // exactly, so that converting it is defined.
    const QJsonValue size = value.value(QStringLiteral("size"));
    if (!size.isUndefined()
        && (!size.isDouble() || size.toDouble() < 0 || size.toDouble() > MaxPackageSize || size.toDouble() != std::floor(size.toDouble())))
        return QStringLiteral("size is not a whole number of bytes up to 16 GiB");
    // The signature is checked against the package once it is here; the
    // reply only has to carry it as text of a sensible length.
    const QJsonValue signature = value.value(QStringLiteral("signature"));
    if (!signature.isUndefined() && (!signature.isString() || signature.toString().size() > 512))
        return QStringLiteral("signature is not a short text");
    if (!TUpdateEntity::IsWebAddress(value.value(QStringLiteral("downloadURL")).toString()))
        return QStringLiteral("package address is not http or https");
    // These two addresses are optional: an absent one reads as empty text and is passed over, but
    // one that is given has to be a web address.
    for (const char* key : {"pageURL", "x64DownloadURL"}) {
        const QString url = value.value(QLatin1String(key)).toString();
        if (!url.isEmpty() && !TUpdateEntity::IsWebAddress(url))
            return QStringLiteral("%1 is not http or https").arg(QLatin1String(key));
    }
    // An absent list reads as an empty array and passes; otherwise one bad entry refuses the whole
    // reply.
    for (const QJsonValue& each : value.value(QStringLiteral("newerVersions")).toArray())
        if (!TUpdateVersion::Parse(each.toObject().value(QStringLiteral("version")).toString()))
            return QStringLiteral("a listed version is not three numbers");
    return {};
}

} // namespace

bool TUpdateEntity::IsWebAddress(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

// A check handed in by the caller replaces the standard one completely. An exception from the
// standard check counts as a signature that does not hold; one from the caller's check is passed
// on.
bool TUpdateEntity::SignatureHolds(const QString& json, const TSignatureCheck& signature)
{
    if (signature)
        return signature(json);
    try {
        return TSignature().IsValidCanonicalSignature(json);
    } catch (...) {
        return false;
    }
}

bool TUpdateEntity::ParseWebSource(const QString& json, QString& error, QString* serviceMessage,
                                   const TSignatureCheck& signature)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = QStringLiteral("reply is not a JSON object");
        return false;
    }
    const QJsonObject reply = document.object();
    // Tested on the reply text as received, and before any field is used, so that even a refusal
    // message is taken from a signed reply alone.
    if (!SignatureHolds(json, signature)) {
        error = QStringLiteral("reply signature does not match");
        return false;
    }
    // A code that is absent or not a whole number reads as -1 and so counts as a refusal; success
    // has to be stated as 0.
    if (reply.value(QStringLiteral("code")).toInt(-1) != 0) {
        error = QStringLiteral("service refused: %1").arg(reply.value(QStringLiteral("message")).toString());
        if (serviceMessage)
            *serviceMessage = reply.value(QStringLiteral("message")).toString();
        return false;
    }
    // No newer version: nothing to offer.
    if (!reply.contains(QStringLiteral("value"))) {
        Clear();
        Message = reply.value(QStringLiteral("message")).toString();
        return true;
    }
    // A "value" that is not an object becomes an empty one here and fails in CheckValue, since it
    // has no digest. It is therefore an error, unlike a reply without "value".
    const QJsonObject value = reply.value(QStringLiteral("value")).toObject();
    error = CheckValue(value);
    if (!error.isEmpty())
        return false;
    Message = reply.value(QStringLiteral("message")).toString();
    Version = value.value(QStringLiteral("version")).toString();
    DownloadURL = value.value(QStringLiteral("downloadURL")).toString();
    DownloadX64URL = value.value(QStringLiteral("x64DownloadURL")).toString();
    DownloadWebURL = value.value(QStringLiteral("pageURL")).toString();
    IsAutoUpdate = value.value(QStringLiteral("canAutoUpdate")).toBool();
    // Absent stars read as 0 and are raised to 1; a value of 7 is lowered to 5.
    Stars = std::clamp(value.value(QStringLiteral("stars")).toInt(), 1, 5);
    // CheckValue accepts both cases of hex digits; the digest is kept in lower case.
    MD5 = value.value(QStringLiteral("MD5")).toString().toLower();
    // An absent size becomes 0, which TUpdateChecker takes as not announced. The range test in
    // CheckValue keeps this conversion defined.
    Size = qint64(value.value(QStringLiteral("size")).toDouble());
    Signature = value.value(QStringLiteral("signature")).toString();
    // Emptied first, so that parsing a second reply into the same entity does not add to the
    // earlier list.
    VersionList.clear();
    for (const QJsonValue& each : value.value(QStringLiteral("newerVersions")).toArray()) {
        const QJsonObject entry = each.toObject();
        // The time is read as an ISO date and kept in UTC, whatever offset the service wrote.
        VersionList.append({entry.value(QStringLiteral("version")).toString(),
                            QDateTime::fromString(entry.value(QStringLiteral("addTime")).toString(), Qt::ISODate)
                                    .toUTC(),
                            entry.value(QStringLiteral("updateLog")).toString().trimmed()});
    }
    return true;
}

void TUpdateEntity::Clear()
{
    VersionList.clear();
    Version.clear();
    DownloadURL.clear();
    DownloadWebURL.clear();
    Message.clear();
}

// False when either version cannot be parsed, so an entity without an offer, or an unreadable
// running version, does not lead to an update.
bool TUpdateEntity::IsNewerThan(const QString& running) const
{
    const auto offered = TUpdateVersion::Parse(Version);
    const auto current = TUpdateVersion::Parse(running);
    return offered && current && *offered > *current;
}
