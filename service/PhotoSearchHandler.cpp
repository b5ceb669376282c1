/*
 * Lists the pictures of one folder once, at construction, and answers searches from that list.
 * Search hands out a picture's position in FFiles as its id together with the word from SecretOf,
 * and Picture takes the same pair back, so ids hold as long as the object lives.
 */
#include "PhotoSearchHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace PlvService {

TPhotoSearchHandler::TPhotoSearchHandler(QString folder) : FFolder(std::move(folder))
{
    // QDir takes an empty path for the current directory, whose pictures would be listed without
    // this return.
    if (FFolder.isEmpty())
        return;
    const QStringList patterns{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.gif")};
    FFiles = QDir(FFolder).entryList(patterns, QDir::Files, QDir::Name);
}

QString TPhotoSearchHandler::SecretOf(const QString& fileName)
{
    return QString::fromLatin1(QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

QStringList TPhotoSearchHandler::KeywordsOf(const QString& fileName)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    // "Red-Car_2.png" gives "red", "car" and "2".
    return QFileInfo(fileName).completeBaseName().toLower().split(separators, Qt::SkipEmptyParts);
}

std::string TPhotoSearchHandler::Search(const QString& words, int page, int perPage) const
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QStringList wanted = words.toLower().split(separators, Qt::SkipEmptyParts);
    QJsonArray matches;
    for (int i = 0; i < FFiles.size(); ++i) {
        const QStringList keywords = KeywordsOf(FFiles[i]);
        // Each wanted word has to equal a whole keyword: "car" does not find "cars". all_of is
        // true for an empty list, hence the separate test for no words.
        const bool hit = !wanted.isEmpty() && std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) {
            return keywords.contains(w);
        });
        if (hit)
            matches.append(QJsonObject{{"id", QString::number(i)}, {"farm", 1}, {"server", "s"},
                                       {"secret", SecretOf(FFiles[i])}, {"title", QFileInfo(FFiles[i]).completeBaseName()}});
    }
    perPage = qBound(1, perPage, 50);
    page = qMax(0, page);
    QJsonArray photos;
    // Page 2 with 50 a page takes the matches 100 to 149; a page past the end stays empty while
    // the total still tells the full count.
    for (qsizetype i = qsizetype(page) * perPage; i < matches.size() && i < qsizetype(page + 1) * perPage; ++i)
        photos.append(matches[i]);
    const QJsonObject reply{{"photos", QJsonObject{{"page", page}, {"perpage", perPage}, {"total", int(matches.size())},
                                                   {"photo", photos}}},
                            {"stat", "ok"}};
    return "jsonFlickrApi(" + QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() + ")";
}

std::optional<std::string> TPhotoSearchHandler::Picture(int id, const QString& secret) const
{
    // The range is tested first, because SecretOf needs a valid position.
    if (id < 0 || id >= FFiles.size() || SecretOf(FFiles[id]) != secret)
        return std::nullopt;
    QFile file(FFolder + QLatin1Char('/') + FFiles[id]);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 32 * 1024 * 1024)
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace PlvService
