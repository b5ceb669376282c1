#pragma once
// How component kinds find icons of the icon libraries, which sit above the
// component model: the icon manager registers itself here when it is created
// and leaves when it is freed. Without a finder no icon is found.
#include <QByteArray>
#include <QImage>
#include <QString>

struct TFoundPngIcon {
    QString ID;
    QImage Bitmap;
    // A file of the bitmap; filled only when asked for.
    QString URL;
};

struct TFoundSvgIcon {
    QString FontName;
    int Code = -1;
    // The drawing without its size attributes.
    QByteArray Svg;
    // A file of the drawing; filled only when asked for.
    QString URL;
};

class IVellIconFinder {
public:
    virtual ~IVellIconFinder() = default;
    // The bitmap icon of that id (exact), or false.
    virtual bool FindPngIcon(const QString& id, TFoundPngIcon& found, bool withURL) = 0;
    // The vector icon of that name (see SvgIconName), or false.
    virtual bool FindSvgIcon(const QString& name, TFoundSvgIcon& found, bool withURL) = 0;
};

void SetVellIconFinder(IVellIconFinder* finder);
IVellIconFinder* VellIconFinder();

// The name of a font's glyph among the vector icons: the font name, "_", the
// code in upper-case hexadecimal of at least four digits, and ".svg".
QString SvgIconName(const QString& fontName, int code);
