/*
 * Turns a picture name into a drawn image of a device or of the band above or below its screen.
 * Picture looks in its cache first, then ParseKey splits the name into its parts, BodyOf gives the
 * measures, and DrawWhole, DrawTop or DrawBottom paints from them. Sizes of the details are
 * fractions of the body or of the band, so they follow the table in BodyOf. PictureKey is the one
 * place that spells the names, and ParseKey depends on it.
 */
#include "ui/editor/UDeviceArt.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace DeviceArt {

namespace {

// The whole picture's size and where the screen lies in it; the shell's
// margin table is measured against these drawings.
struct TBody {
    QSizeF Size;
    // In pixels of the whole picture, as x, y, width and height; the bands above and below it set
    // the height of the top and bottom pieces.
    QRectF Screen;
    qreal Radius;
    bool Phone;
    TShellOS OS;
};

TBody BodyOf(TShellOS os, bool phone)
{
    if (os == TShellOS::SoIOS)
        return phone ? TBody{{854, 1771}, {48, 213, 760, 1342}, 118, true, os}
                     : TBody{{1404, 2000}, {78, 162, 1251, 1663}, 84, false, os};
    return phone ? TBody{{756, 1434}, {36, 117, 685, 1218}, 62, true, os}
                 : TBody{{1009, 1633}, {61, 172, 892, 1298}, 52, false, os};
}

const QColor BodyLight(0x44, 0x47, 0x4d);
const QColor BodyDark(0x1d, 0x1e, 0x22);
const QColor Rim(0x6a, 0x6e, 0x75);
const QColor Detail(0x0b, 0x0b, 0x0d);
const QColor Glyph(0xd8, 0xda, 0xde);
const QColor Outline(0x9a, 0x9c, 0xa0);

QImage NewImage(const QSizeF& size)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn with
    // transparency around it.
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// Buttons on the body's edges, drawn first so the body covers their inner half.
void DrawSideButtons(QPainter& p, const TBody& b)
{
    const qreal w = b.Size.width();
    const qreal h = b.Size.height();
    auto button = [&p](const QRectF& r) { p.drawRoundedRect(r, 3, 3); };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2c, 0x2e, 0x33));
    if (!b.Phone) {
        // Tablets: power on the top edge, volume on the right.
        button(QRectF(w * 0.78, 0, w * 0.07, 12));
        button(QRectF(w - 12, h * 0.12, 12, h * 0.05));
        button(QRectF(w - 12, h * 0.18, 12, h * 0.05));
        return;
    }
    if (b.OS == TShellOS::SoIOS) {
        button(QRectF(0, h * 0.11, 12, h * 0.03));
        button(QRectF(0, h * 0.17, 12, h * 0.06));
        button(QRectF(0, h * 0.25, 12, h * 0.06));
        button(QRectF(w - 12, h * 0.17, 12, h * 0.07));
    } else {
        button(QRectF(w - 12, h * 0.18, 12, h * 0.09));
        button(QRectF(w - 12, h * 0.31, 12, h * 0.06));
    }
}

QImage DrawWhole(const TBody& b)
{
    QImage image = NewImage(b.Size);
    QPainter p(&image);
    Prepare(p);
    DrawSideButtons(p, b);
    // Inset by 6, half the 12 px depth of the side buttons, so that their outer part stays
    // visible. It also leaves room for the rim, whose 4 px pen reaches 2 px beyond this edge.
    const QRectF body = QRectF(QPointF(0, 0), b.Size).adjusted(6, 6, -6, -6);
    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0, BodyLight);
    shade.setColorAt(1, BodyDark);
    p.setBrush(shade);
    p.setPen(QPen(Rim, 4));
    p.drawRoundedRect(body, b.Radius, b.Radius);
    // A second, thinner line just inside the rim gives the edge its bevel.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2a, 0x2c, 0x30), 3));
    // The radius shrinks by the same 10 as the rectangle, which keeps the corners parallel to the
    // rim.
    p.drawRoundedRect(body.adjusted(10, 10, -10, -10), b.Radius - 10, b.Radius - 10);
    // The glass around the screen.
    p.setPen(Qt::NoPen);
    p.setBrush(Detail);
    const qreal well = b.Phone ? 8 : 10;
    // The corner radius equals the margin, so each corner arc is centred on a corner of the screen
    // and the dark area still covers the whole screen rectangle.
    p.drawRoundedRect(b.Screen.adjusted(-well, -well, well, well), well, well);
    return image;
}

// A piece is 60% of the body's width and as high as the band between the screen and the body's
// edge. For the iOS phone the width is 854 * 0.6, rounded to 512; the top is 213 high and the
// bottom 1771 - (213 + 1342) = 216.
QSizeF PieceSize(const TBody& b, TPiece piece)
{
    const qreal band = piece == TPiece::Top ? b.Screen.top() : b.Size.height() - b.Screen.bottom();
    return QSizeF(std::round(b.Size.width() * 0.6), std::round(band));
}

// Stroke or fill for a detail: plain pieces are dark shapes with a faint
// ring, outlined pieces are light strokes only.
void UseDetailStyle(QPainter& p, bool wireframe, const QColor& fill)
{
    if (wireframe) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Outline, 4));
    } else {
        p.setBrush(fill);
        p.setPen(QPen(QColor(0x55, 0x58, 0x5e), 2));
    }
}

void DrawCamera(QPainter& p, const QPointF& centre, qreal radius, bool wireframe)
{
    UseDetailStyle(p, wireframe, Detail);
    p.drawEllipse(centre, radius, radius);
    if (wireframe)
        return;
    // The lens shows a little light.
    QRadialGradient lens(centre - QPointF(radius / 3, radius / 3), radius);
    lens.setColorAt(0, QColor(0x3b, 0x4a, 0x6b));
    lens.setColorAt(1, Detail);
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    p.drawEllipse(centre, radius * 0.55, radius * 0.55);
}

QImage DrawTop(const TBody& b, bool wireframe)
{
    const QSizeF size = PieceSize(b, TPiece::Top);
    QImage image = NewImage(size);
    QPainter p(&image);
    Prepare(p);
    const qreal cx = size.width() / 2;
    const qreal cy = size.height() / 2;
    // One unit is 1% of the whole body's width, not of the piece's.
    const qreal unit = b.Size.width() / 100;
    // The second limit keeps the slot thin where the band is low. For the iOS phone the unit is
    // 8.54, so the slot is the smaller of 15.37 and 213 * 0.07 = 14.91.
    const qreal slot = std::min(unit * 1.8, size.height() * 0.07);
    // On iOS the slot sits slightly below the middle to make room for the camera: in a band 213
    // high the camera's centre is at about 64 and the slot's at about 117.
    const QRectF speaker(cx - unit * 8, cy + (b.OS == TShellOS::SoIOS ? size.height() * 0.05 : 0) - slot / 2,
                         unit * 16, slot);
    if (b.OS == TShellOS::SoIOS) {
        // Camera above the speaker slot, both centred.
        DrawCamera(p, QPointF(cx, cy - size.height() * 0.2), std::min(unit * 1.6, size.height() * 0.08), wireframe);
        UseDetailStyle(p, wireframe, Detail);
        p.drawRoundedRect(speaker, speaker.height() / 2, speaker.height() / 2);
    } else {
        UseDetailStyle(p, wireframe, Detail);
        p.drawRoundedRect(speaker, speaker.height() / 2, speaker.height() / 2);
        DrawCamera(p, QPointF(cx + unit * 14, cy), unit * 1.8, wireframe);
        // DrawCamera leaves its lens brush and no pen on the painter in the plain mode, so the
        // style is set again.
        UseDetailStyle(p, wireframe, Detail);
        p.drawEllipse(QPointF(cx - unit * 13, cy), unit * 0.8, unit * 0.8);
    }
    return image;
}

void DrawHomeButton(QPainter& p, const QPointF& centre, qreal radius, bool wireframe)
{
    if (wireframe) {
        UseDetailStyle(p, true, Detail);
    } else {
        QLinearGradient ring(centre - QPointF(0, radius), centre + QPointF(0, radius));
        ring.setColorAt(0, QColor(0x15, 0x16, 0x19));
        ring.setColorAt(1, QColor(0x30, 0x32, 0x37));
        p.setBrush(ring);
        p.setPen(QPen(QColor(0x5c, 0x5f, 0x66), 3));
    }
    p.drawEllipse(centre, radius, radius);
    // Half the side of the inner square. Its corners lie about 0.51 of the radius from the centre,
    // well inside the ring.
    const qreal r = radius * 0.36;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wireframe ? Outline : QColor(0x7a, 0x7d, 0x84), wireframe ? 4 : 3));
    p.drawRoundedRect(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), r * 0.3, r * 0.3);
}

// Back, home and recent keys, drawn as light glyphs.
void DrawNavigationKeys(QPainter& p, const QPointF& centre, qreal unit, bool wireframe)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wireframe ? Outline : Glyph, unit * 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The glyphs are sized and spaced in units. For the Android phone a unit is 7.56, so the outer
    // keys sit about 136 px from the centre, within the piece's half width of 227.
    const qreal s = unit * 2.6;
    const QPointF back = centre - QPointF(unit * 18, 0);
    QPainterPath triangle;
    triangle.moveTo(back + QPointF(s * 0.55, -s * 0.6));
    triangle.lineTo(back + QPointF(-s * 0.55, 0));
    triangle.lineTo(back + QPointF(s * 0.55, s * 0.6));
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.drawEllipse(centre, s * 0.6, s * 0.6);
    const QPointF recent = centre + QPointF(unit * 18, 0);
    p.drawRoundedRect(QRectF(recent - QPointF(s * 0.5, s * 0.5), QSizeF(s, s)), unit * 0.3, unit * 0.3);
}

QImage DrawBottom(const TBody& b, bool wireframe)
{
    const QSizeF size = PieceSize(b, TPiece::Bottom);
    QImage image = NewImage(size);
    QPainter p(&image);
    Prepare(p);
    const QPointF centre(size.width() / 2, size.height() / 2);
    if (b.OS == TShellOS::SoIOS)
        DrawHomeButton(p, centre, size.height() * (b.Phone ? 0.3 : 0.27), wireframe);
    else
        DrawNavigationKeys(p, centre, b.Size.width() / 100 * (b.Phone ? 1.0 : 0.75), wireframe);
    return image;
}

struct TKeyParts {
    TShellOS OS;
    bool Phone;
    TPiece Piece;
    bool Wireframe;
};

// Tries every combination through PictureKey instead of cutting the name apart, so a change to the
// names needs no change here. The plain mode is tried first, so a whole body is reported with
// Wireframe false. When nothing matches, parts is left untouched.
bool ParseKey(const QString& key, TKeyParts& parts)
{
    for (TShellOS os : {TShellOS::SoIOS, TShellOS::SoAndroid})
        for (bool phone : {true, false})
            for (TPiece piece : {TPiece::Whole, TPiece::Top, TPiece::Bottom})
                for (bool wireframe : {false, true})
                    if (PictureKey(os, phone, piece, wireframe) == key) {
                        parts = TKeyParts{os, phone, piece, wireframe};
                        return true;
                    }
    return false;
}

} // namespace

QString PictureKey(TShellOS os, bool phone, TPiece piece, bool wireframe)
{
    static const char* const devices[2][2] = {{"ipad", "iphone"}, {"tablet", "android"}};
    QString key = QString::fromLatin1(devices[os == TShellOS::SoIOS ? 0 : 1][phone ? 1 : 0]);
    switch (piece) {
    case TPiece::Whole:
        // Returns before the suffix is added, so both values of wireframe give the same name for a
        // whole body.
        return key + QStringLiteral("_whole");
    case TPiece::Top:
        key += QStringLiteral("_top_center");
        break;
    case TPiece::Bottom:
        key += QStringLiteral("_bottom_center");
        break;
    }
    return wireframe ? key + QStringLiteral("_wireframe") : key;
}

QImage Picture(const QString& key)
{
    // Drawn on the main thread only, like every picture of the canvas.
    static QHash<QString, QImage> cache;
    // QImage shares its data between copies, so returning a kept picture does not copy the pixels.
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    TKeyParts parts{};
    // An unknown name is not cached; it is searched for again on each call.
    if (!ParseKey(key, parts))
        return QImage();
    const TBody body = BodyOf(parts.OS, parts.Phone);
    QImage image;
    switch (parts.Piece) {
    case TPiece::Whole:
        image = DrawWhole(body);
        break;
    case TPiece::Top:
        image = DrawTop(body, parts.Wireframe);
        break;
    case TPiece::Bottom:
        image = DrawBottom(body, parts.Wireframe);
        break;
    }
    cache.insert(key, image);
    return image;
}

} // namespace DeviceArt
