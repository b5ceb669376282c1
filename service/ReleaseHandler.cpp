/*
 * Answers the update check and hands out the package files it points to. Check parses the caller's
 * version, gets the newer releases from the store and builds the reply: the download comes from
 * the newest one, the notes from the whole list. Package later serves the file by the name Check
 * put into the address, from the same folder.
 */
#include "ReleaseHandler.h"

#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace PlvService {

namespace {

// At most five digits a part keeps toInt far from overflow. "2.10.3" gives 2, 10 and 3, while
// "2.10" fails and leaves parts unset, so they may be read only after true.
bool ParseVersion(const QString& text, int parts[3])
{
    static const QRegularExpression triple(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const QRegularExpressionMatch match = triple.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    for (int i = 0; i < 3; ++i)
        parts[i] = match.captured(i + 1).toInt();
    return true;
}

} // namespace

TServiceReply TReleaseHandler::Check(const TRequestFields& fields)
{
    int running[3];
    if (!ParseVersion(fields.Value(QStringLiteral("version")), running))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: version"));
    const std::vector<TReleaseRecord> newer = FStore.NewerThan(running[0], running[1], running[2]);
    if (newer.empty()) {
        TServiceReply none = TServiceReply::Success(QStringLiteral("No newer version"));
        none.SignCanonically();
        return none;
    }
    // NewerThan sorts newest first, and the empty list has returned above.
    const TReleaseRecord& newest = newer.front();
    TServiceReply reply = TServiceReply::Success(QStringLiteral("Plotvane %1 is available").arg(newest.VersionText()));
    // The program installs what this reply names: its signature must hold
    // for this list of versions and notes only.
    reply.SignCanonically();
    // Everything added below must come from the reply's own allocator, because the values live on
    // inside the reply.
    auto& a = reply.Allocator();
    rapidjson::Value value(rapidjson::kObjectType);
    // The file name is percent-encoded so that a space or a "#" in it stays part of the path: "a
    // b.zip" becomes "a%20b.zip".
    const QString package = FBaseUrl() + QLatin1String(PackagePath) +
                            QString::fromLatin1(QUrl::toPercentEncoding(newest.PackageFile));
    value.AddMember("version", JsonText(newest.VersionText(), a), a);
    value.AddMember("downloadURL", JsonText(package, a), a);
    value.AddMember("x64DownloadURL", JsonText(package, a), a);
    value.AddMember("pageURL", JsonText(QString(), a), a);
    // Automatic only when every release skipped over is: a release that
    // needs the user's attention is never installed behind their back.
    bool automatic = true;
    for (const TReleaseRecord& each : newer)
        automatic = automatic && each.Automatic;
    value.AddMember("canAutoUpdate", automatic, a);
    value.AddMember("stars", newest.Importance, a);
    value.AddMember("MD5", JsonText(newest.MD5, a), a);
    value.AddMember("size", int64_t(newest.Size), a);
    const QString signature = FSigner.Sign(newest.VersionText(), QDir(FPackageFolder).filePath(newest.PackageFile));
    // An empty signature leaves the member out altogether rather than sending an empty one.
    if (!signature.isEmpty())
        value.AddMember("signature", JsonText(signature, a), a);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const TReleaseRecord& each : newer) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("version", JsonText(each.VersionText(), a), a);
        item.AddMember("addTime", JsonText(each.AddTime, a), a);
        item.AddMember("updateLog", JsonText(each.Notes, a), a);
        list.PushBack(item, a);
    }
    value.AddMember("newerVersions", list, a);
    reply.Add("value", std::move(value));
    return reply;
}

// The name must be a plain base name and belong to a stored release before a path is built from
// it, so other files in the folder are not served. The whole file is read into memory.
std::optional<QByteArray> TReleaseHandler::Package(const QString& fileName)
{
    if (SafeBaseName(fileName) != fileName || !FStore.ByPackage(fileName))
        return std::nullopt;
    QFile file(QDir(FPackageFolder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace PlvService
