#pragma once
// The catalogue's pictures: thumbnails, kind pictures, asset pictures and the
// pictures every kind shares. They are addressed by resource paths such as
// "thumbs/wireframe/button" or "components/sketch/commons/Dot" and drawn from
// our own SVG artwork compiled in under ":/pictures". Both skins share the one
// flat style, so the skin folder only selects the same drawing. Names ignore
// letter case; a name ending in "_2x" gives its picture at twice the size.
#include "platform/fmx/TBrush.h"

#include <QHash>
#include <QImage>
#include <QString>

// The compiled-in SVG file a picture path resolves to (whether or not it
// exists): ":/pictures/<folder>/<name>.svg" with folder "thumbs", "components"
// or "commons", and the scale the picture is drawn at.
struct TComPictureSource {
    QString FileName;
    int Scale = 1;
};
TComPictureSource ComPictureSource(const QString& path);

// Whether the path resolves to a compiled-in drawing.
bool ComPictureExists(const QString& path);

// The picture drawn at its own size (times the "_2x" scale); raises
// EPlainError "Picture resource <path> not found." when there is none.
QImage LoadComPicture(const QString& path);
// As LoadComPicture; a null image when there is none.
QImage TryLoadComPicture(const QString& path);

// A file name without its extension ("iphone.png" gives "iphone").
QString RemoveFileExt(const QString& fileName);

// Named bitmaps shared by the kinds, kept for the life of the program. Until
// the interface's named-bitmap store exists the catalogue keeps its own.
class TComBitmapStore {
public:
    static TComBitmapStore& Instance();

    bool Contains(const QString& key) const { return FBitmaps.contains(key); }
    QImage Get(const QString& key) const { return FBitmaps.value(key); }
    void Put(const QString& key, const QImage& bitmap) { FBitmaps.insert(key, bitmap); }
    void Clear() { FBitmaps.clear(); }

private:
    QHash<QString, QImage> FBitmaps;
};
