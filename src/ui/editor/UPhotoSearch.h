#pragma once
// The photo-search service of the import-image dialog: the search address
// asked for one page of results, and the reading of its reply into picture
// addresses. Where the service and its pictures are is a setting ("Service"
// section of the service settings file: "photoSearchUrl" and
// "photoPictureUrl"), so that tests and the local service stand in for it.
#include <QString>
#include <QStringList>

#include <optional>

class TPhotoSearch {
public:
    static constexpr int PageSize = 6;

    // The REST address the search parameters are added to.
    static QString SearchURL();
    static void SetSearchURL(const QString& url);
    // A picture's address with %1 farm, %2 server, %3 id and %4 secret.
    static QString PictureURLPattern();
    static void SetPictureURLPattern(const QString& pattern);

    // The request for one page of results for the words.
    static QString RequestURL(const QString& words, int page, int perPage = PageSize);
    // The picture addresses of a reply, in order; none when the reply has no
    // wrapper or cannot be read.
    static std::optional<QStringList> ReadReply(const QByteArray& reply);
};
