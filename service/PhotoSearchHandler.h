#pragma once
// A stand-in for the public photo search of the import-image dialog: it
// answers searches from a folder of pictures it is given (the words of a
// picture's file name are its keywords) in the reply form the program reads,
// and serves the pictures. A request never names a file: pictures are
// found by their place in the folder's sorted list and a check word.
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace PlvService {

class TPhotoSearchHandler {
public:
    // folder: empty for no pictures (every search finds nothing).
    explicit TPhotoSearchHandler(QString folder);

    // "jsonFlickrApi({...})" with the page of matches for the words; pages
    // count from 0 as the program asks, at most 50 a page.
    std::string Search(const QString& words, int page, int perPage) const;
    // The picture of that id with that check word; nothing otherwise.
    std::optional<std::string> Picture(int id, const QString& secret) const;

    static QString SecretOf(const QString& fileName);
    static QStringList KeywordsOf(const QString& fileName);

private:
    QString FFolder;
    QStringList FFiles; // sorted at start
};

} // namespace PlvService
