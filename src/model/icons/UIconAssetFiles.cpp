#include "model/icons/UIconAssetFiles.h"

#include "model/document/UVellDocument.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

QString StoreIconAssetFile(const QByteArray& bytes, const QString& suffix)
{
    if (bytes.isEmpty())
        return {};
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) +
        QLatin1Char('.') + suffix;
    const QString path = TVellDocument::ImageCachePath(key);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).size() == bytes.size())
        return path;
    // Another window may read the cache while this one writes: the file
    // appears whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return path;
}
