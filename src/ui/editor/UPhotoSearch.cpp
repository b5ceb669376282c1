/*
 * Builds the address of a Flickr photo search and turns the reply into picture addresses; sending
 * the request is left to the caller. Both directions share one settings object, filled from the
 * service settings file on first use and changeable afterwards through the setters. The picture
 * pattern is applied while a reply is read, so a pattern set after the request was built still
 * takes effect.
 */
#include "ui/editor/UPhotoSearch.h"

#include "base/web/ServiceSettings.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr char PhotoSearchApiKey[] = "5ee521f61dad4ba56ba2568cabb36ebe";
// With format=json Flickr wraps its JSON in a call to this function; ReadReply insists on the
// wrapper and strips it.
constexpr char PhotoReplyPrefix[] = "jsonFlickrApi(";

// Pictures are asked for over https: the request layer sends plain http only
// to this computer.
struct TPhotoSearchSettings {
    // The member initialisers run before this body, so a missing file or a missing key leaves the
    // built-in address in place.
    TPhotoSearchSettings()
    {
        const QString file = ServiceSettingsFile();
        if (!QFileInfo(file).isFile())
            return;
        QSettings settings(file, QSettings::IniFormat);
        SearchURL = settings.value(QStringLiteral("Service/photoSearchUrl"), SearchURL).toString();
        PictureURLPattern = settings.value(QStringLiteral("Service/photoPictureUrl"), PictureURLPattern).toString();
    }
    QString SearchURL = QStringLiteral("https://api.flickr.com/services/rest");
    QString PictureURLPattern = QStringLiteral("https://farm%1.staticflickr.com/%2/%3_%4.jpg");
};

TPhotoSearchSettings& PhotoSettings()
{
    // Built on the first call, so later edits of the settings file go unnoticed until the program
    // restarts. The reference lets the setters change this one instance; they do not write to the
    // file.
    static TPhotoSearchSettings settings;
    return settings;
}

} // namespace

QString TPhotoSearch::SearchURL()
{
    return PhotoSettings().SearchURL;
}

void TPhotoSearch::SetSearchURL(const QString& url)
{
    PhotoSettings().SearchURL = url;
}

QString TPhotoSearch::PictureURLPattern()
{
    return PhotoSettings().PictureURLPattern;
}

void TPhotoSearch::SetPictureURLPattern(const QString& pattern)
{
    PhotoSettings().PictureURLPattern = pattern;
}

QString TPhotoSearch::RequestURL(const QString& words, int page, int perPage)
{
    QUrl url(SearchURL());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("method"), QStringLiteral("flickr.photos.search"));
    query.addQueryItem(QStringLiteral("api_key"), QString::fromLatin1(PhotoSearchApiKey));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("sort"), QStringLiteral("relevance"));
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("per_page"), QString::number(perPage));
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and servers commonly read
    // that as a space: "black+white" goes out as "black%2Bwhite". The encoded text is pure ASCII,
    // so fromLatin1 loses nothing.
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(words)));
    // Replaces any query already present in the configured search address.
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// All or nothing: one photo without a numeric farm rejects the whole reply. An empty photo array
// is a valid answer and gives an empty list, not nullopt.
std::optional<QStringList> TPhotoSearch::ReadReply(const QByteArray& reply)
{
    const QByteArray prefix(PhotoReplyPrefix);
    const QByteArray text = reply.trimmed();
    if (!text.toLower().startsWith(prefix.toLower()) || !text.endsWith(')'))
        return std::nullopt;
    QJsonParseError error{};
    // Cuts off the 14 characters of the prefix and the closing bracket: of the 22 characters in
    // jsonFlickrApi({"a":1}) the 7 from index 14 remain.
    const QJsonDocument json =
            QJsonDocument::fromJson(text.mid(prefix.size(), text.size() - prefix.size() - 1), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    // A missing level turns into an empty object or an undefined value, so the array test below
    // catches every such case.
    const QJsonValue photos = json.object().value(QStringLiteral("photos")).toObject().value(QStringLiteral("photo"));
    if (!photos.isArray())
        return std::nullopt;
    QStringList urls;
    for (const QJsonValue& each : photos.toArray()) {
        const QJsonObject photo = each.toObject();
        const QJsonValue farm = photo.value(QStringLiteral("farm"));
        if (!farm.isDouble())
            return std::nullopt;
        // The four-argument arg() fills all places in one pass, so a percent sign inside a value
        // is not taken for a place marker. Farm 5, server 40, id 77 and secret ab give
        // farm5.staticflickr.com/40/77_ab.jpg with the default pattern.
        urls << PictureURLPattern().arg(QString::number(farm.toInt()), photo.value(QStringLiteral("server")).toString(),
                                        photo.value(QStringLiteral("id")).toString(),
                                        photo.value(QStringLiteral("secret")).toString());
    }
    return urls;
}
