/*
 * Works out the reply to a preview request from the request and the project alone, without
 * touching a socket. Answer picks one of five outcomes by path, page version, referer and
 * snapshot, in that order. The version check rests on CompareVersions, and StatusJson writes the
 * short status bodies.
 */
#include "model/sharing/UPreviewRequest.h"

#include "base/texts/UMessageID.h"

#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace {

std::optional<std::vector<qulonglong>> VersionParts(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    std::vector<qulonglong> parts;
    for (const QString& part : text.trimmed().split(QLatin1Char('.'))) {
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok);
        // toULongLong also takes a leading sign or space, so the first character must be a digit:
        // "+5" is refused. An empty part, as in "5..1", or an overflowing one makes the whole
        // version unreadable.
        if (!ok || part.isEmpty() || !part.at(0).isDigit())
            return std::nullopt;
        parts.push_back(value);
    }
    return parts;
}

QByteArray JsonString(const QString& text)
{
    QByteArray out = "\"";
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c.unicode() < 0x20)
                out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
            else
                out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

} // namespace

int TPreviewRequestRules::CompareVersions(const QString& a, const QString& b)
{
    const auto left = VersionParts(a);
    const auto right = VersionParts(b);
    // An unreadable version ranks below a readable one, and two unreadable ones are equal.
    if (!left || !right)
        return int(bool(left)) - int(bool(right));
    const size_t count = std::max(left->size(), right->size());
    for (size_t i = 0; i < count; ++i) {
        // Missing parts count as 0, so "2.1" equals "2.1.0"; parts compare as numbers, so "2.10"
        // is above "2.9".
        const qulonglong x = i < left->size() ? (*left)[i] : 0;
        const qulonglong y = i < right->size() ? (*right)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool TPreviewRequestRules::IsViewerAccepted(const QString& pageVersion, const QString& projectVersion)
{
    return CompareVersions(pageVersion, QLatin1String(MinPageVersion)) >= 0 &&
           CompareVersions(projectVersion, QLatin1String(MinProjectVersion)) >= 0;
}

bool TPreviewRequestRules::AddressLess(const QString& a, const QString& b)
{
    const auto rank = [](const QString& address) { return address.startsWith(QLatin1String("192.")) ? 0 : 1; };
    return rank(a) < rank(b);
}

QByteArray TPreviewRequestRules::StatusJson(bool ok, const TPreviewProject* accepted)
{
    QByteArray json = "{\"success\":\"" + QByteArray(ok ? "ok" : "fail") + "\",\"version\":\"" PLV_VERSION_TEXT "\"";
    if (accepted) {
        // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing; a space
        // arrives as %20.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(accepted->Name));
        json += ",\"projectName\":" + JsonString(encoded) + ",\"isTeamProject\":" +
                (accepted->IsTeamProject ? "true" : "false");
    }
    return json + '}';
}

TPreviewReply TPreviewRequestRules::Answer(const TPreviewRequest& request, const TPreviewProject& project,
                                           const QString& downloadPageURL)
{
    TPreviewReply reply;
    reply.ContentType = QStringLiteral("text/json");
    if (!request.Path.contains(QLatin1String("mobilepreview"))) {
        reply.Body = StatusJson(true, nullptr);
        return reply;
    }
    // This comes before the referer test, so a version query gets its JSON answer whatever its
    // referer. A refused viewer is not told the project's name.
    if (request.HasPageVersion) {
        const bool accepted = IsViewerAccepted(request.PageVersion, request.ProjectVersion);
        reply.Body = StatusJson(accepted, accepted ? &project : nullptr);
        return reply;
    }
    if (request.Referer != QLatin1String(ViewerReferer)) {
        reply.Status = 302;
        reply.Location = downloadPageURL;
        reply.ContentType.clear();
        return reply;
    }
    // Tested last, so a browser is still sent to the download page when there is nothing to serve.
    if (!project.Snapshot) {
        reply.Status = 404;
        reply.ContentType = QStringLiteral("text/plain");
        reply.Body = (request.Path + QStringLiteral(", ") + MessageText(TVellMessageID::msgWebServerUrlNotFound)).toUtf8();
        return reply;
    }
    reply.ContentType = QStringLiteral("application/octet-stream");
    reply.Snapshot = project.Snapshot;
    return reply;
}
