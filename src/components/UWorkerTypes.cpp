/*
 * Loads, copies and stores the values of bitmap and vector icons. Each kind turns into one text
 * with '#' between its parts and is parsed back from it; bitmaps are not part of that text but are
 * read from the path when first asked for.
 */
#include "components/UWorkerTypes.h"

#include <QFile>

QImage TIconAssetData::GetBitmap() const
{
    if (!FBitmap.isNull() || URL.isEmpty() || URL == FFailedURL)
        return FBitmap;
    QFile file(URL);
    if (!file.open(QIODevice::ReadOnly)) {
        // Not tried again until the path changes.
        FFailedURL = URL;
        return {};
    }
    FBitmap = QImage::fromData(file.readAll());
    // URL itself stays, so ToValue still writes the path. Assign, Clear and ParseValue drop this
    // mark and thereby allow another try, even for the same path.
    if (FBitmap.isNull())
        FFailedURL = URL;
    return FBitmap;
}

void TIconAssetData::Assign(const IIconAssetData& source)
{
    ID = source.GetID();
    URL = source.GetURL();
    // Asking the source for its bitmap can make it read its file now.
    FBitmap = source.GetBitmap();
    FFailedURL.clear();
}

void TIconAssetData::Clear()
{
    ID.clear();
    URL.clear();
    FBitmap = QImage();
    FFailedURL.clear();
}

QVariant TIconAssetData::ToValue() const
{
    return ID + QLatin1Char('#') + URL;
}

void TIconAssetData::ParseValue(const QVariant& value)
{
    const QString text = value.toString();
    if (!value.isValid() || text.isEmpty())
        return;
    // Only the first '#' splits: "12#a#b.png" gives the id "12" and the path "a#b.png". Text
    // without one is all path.
    const int hash = text.indexOf(QLatin1Char('#'));
    ID = hash < 0 ? QString() : text.left(hash);
    URL = hash < 0 ? text : text.mid(hash + 1);
    FBitmap = QImage();
    FFailedURL.clear();
}

void TSvgAssetData::Assign(const ISvgAssetData& source)
{
    URL = source.GetURL();
    FontName = source.GetFontName();
    FontCode = source.GetFontCode();
}

void TSvgAssetData::Clear()
{
    URL.clear();
    FontName.clear();
    FontCode = -1;
}

QVariant TSvgAssetData::ToValue() const
{
    return FontName + QLatin1Char('#') + QString::number(FontCode) + QLatin1Char('#') + URL;
}

void TSvgAssetData::ParseValue(const QVariant& value)
{
    const QString text = value.toString();
    if (!value.isValid() || text.isEmpty())
        return;
    const int first = text.indexOf(QLatin1Char('#'));
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char('#'), first + 1);
    if (first < 0) {
        FontName.clear();
        FontCode = -1;
        URL = text;
        return;
    }
    FontName = text.left(first);
    if (second < 0) {
        FontCode = -1;
        URL = text.mid(first + 1);
        return;
    }
    bool ok = false;
    const int code = text.mid(first + 1, second - first - 1).toInt(&ok);
    // -1 stands for no glyph, and IsEmpty tests for it. "F#59#x.svg" gives code 59; "F#ab#x.svg"
    // and "F#x.svg" both give -1 and keep the name and path.
    FontCode = ok ? code : -1;
    URL = text.mid(second + 1);
}
