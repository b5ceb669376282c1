/*
 * Derives a local file name from a package address and decides whether the file stored there may
 * stay. KeepOnlyIfSigned writes the version and signature as JSON beside the package, and
 * VerifyRecorded reads them back to repeat the same check later, so a kept package is of use only
 * together with its record. Both KeepOnly methods delete through Remove, which takes the two files
 * together.
 */
#include "base/update/UUpdatePackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

QString TUpdatePackage::FileName(const QString& url)
{
    // The path alone: a query or fragment is no part of the name, and a
    // backslash separates parts as a slash does.
    QString path = QUrl(url).path(QUrl::FullyDecoded);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = path.section(QLatin1Char('/'), -1);
    // Works on UTF-16 units, so a character outside the basic plane becomes two underscores.
    for (QChar& c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_';
        if (!plain)
            c = u'_';
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    const QString prefix = QStringLiteral("en_");
    if (name.isEmpty())
        return prefix + QStringLiteral("update");
    // The end keeps the extension.
    const int room = MaxNameLength - int(prefix.size());
    // The prefix takes 3 of the 80 characters and leaves 77, so a name of 100 loses its first 23.
    if (name.size() > room)
        name = name.right(room);
    // Cutting from the left can bring a dot to the front again.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return prefix + name;
}

QString TUpdatePackage::PathIn(const QString& folder, const QString& url)
{
    return QDir(folder).filePath(FileName(url));
}

bool TUpdatePackage::Matches(const QString& path, const QString& md5, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A size of 0 or less counts as not announced and leaves the decision to the digest.
    if (size > 0 && file.size() != size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return false;
    // toHex writes lower case, so the announced digest is lowered before comparing.
    return QString::fromLatin1(hash.result().toHex()) == md5.toLower();
}

bool TUpdatePackage::KeepOnlyIfMatching(const QString& path, const QString& md5, qint64 size)
{
    if (Matches(path, md5, size))
        return true;
    Remove(path);
    return false;
}

TUpdateSignature::TVerdict TUpdatePackage::KeepOnlyIfSigned(const QString& path, const QString& version,
                                                             const QString& signatureBase64)
{
    const TUpdateSignature::TVerdict verdict = TUpdateSignature::Verify(path, version, signatureBase64);
    if (verdict != TUpdateSignature::TVerdict::Valid) {
        Remove(path);
        return verdict;
    }
    // QSaveFile puts the record in place only at commit, so a failed write leaves no half-written
    // one.
    QSaveFile record(RecordPath(path));
    const QJsonObject fields{{QStringLiteral("version"), version}, {QStringLiteral("signature"), signatureBase64}};
    if (!record.open(QIODevice::WriteOnly) || record.write(QJsonDocument(fields).toJson()) < 0 || !record.commit()) {
        // Without its record the package could not be checked again later.
        Remove(path);
        return TUpdateSignature::TVerdict::Unreadable;
    }
    return verdict;
}

TUpdateSignature::TVerdict TUpdatePackage::VerifyRecorded(const QString& path, QString* version)
{
    QFile record(RecordPath(path));
    if (!record.open(QIODevice::ReadOnly))
        return TUpdateSignature::TVerdict::Unsigned;
    // A record is a few hundred bytes; anything longer is not ours.
    const QJsonObject fields = QJsonDocument::fromJson(record.read(4096)).object();
    // A damaged record parses to an empty object; its signature is then empty and Verify answers
    // Unsigned.
    const QString signedVersion = fields.value(QStringLiteral("version")).toString();
    // Filled in before the check and whatever its verdict, so the caller may rely on it only after
    // Valid. Without a readable record it is left untouched.
    if (version)
        *version = signedVersion;
    return TUpdateSignature::Verify(path, signedVersion, fields.value(QStringLiteral("signature")).toString());
}

void TUpdatePackage::Remove(const QString& path)
{
    QFile::remove(path);
    QFile::remove(RecordPath(path));
}
