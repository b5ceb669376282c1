/*
 * Turns icon and lock types into resource names, and those names into images for a tree. The two
 * register functions walk through the types and ask TreeResourceImage for each name; it looks in
 * the resource manager first, and on a miss DrawByName recognises the name, paints the image and
 * the result is stored for later lookups. The names tie both halves together: one that is built
 * here but not recognised by DrawByName yields a null image.
 */
#include "ui/panels/UTreeIcons.h"

#include "base/utils/UAppRes.h"
#include "ui/panels/UVellTreeView.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr int IconSize = 16;
constexpr int Scale = 2; // drawn at twice the size, sharp on high-density screens

// Both arrays share one index, and their order must follow the colour order of TTreeIconType,
// since TreeIconResourceName computes the index from the enum value.
const std::array<const char*, 6> ColourNames = {"white", "blue", "green", "red", "yellow", "gray"};
const std::array<quint32, 6> ColourFills = {0xFFFFFFFF, 0xFF4A90E2, 0xFF4CBB6C, 0xFFE5533D, 0xFFF2C230, 0xFFA0A0A0};

QImage NewCanvas()
{
    QImage image(IconSize * Scale, IconSize * Scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The image has 32 by 32 pixels, but with this ratio painters work in 16 by 16 coordinates. It
    // must be set before a QPainter is opened on the image.
    image.setDevicePixelRatio(Scale);
    return image;
}

QColor Outline(quint32 fill)
{
    // Darkening white by 135 would give a pale grey of about 189; the fixed 140 stands out more.
    return fill == 0xFFFFFFFF ? QColor(0x8C, 0x8C, 0x8C) : QColor::fromRgba(fill).darker(135);
}

// A sheet with a folded corner; the open page's sheet carries the accent frame.
QImage DrawPage(quint32 fill, bool selected)
{
    QImage image = NewCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // Half coordinates keep a line of width 1 sharp: centred on 1.5 it covers 1 to 2, which is
    // exactly the device pixels 2 to 4.
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(13.5, 5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(selected ? QColor(0x41, 0xC7, 0xD6) : Outline(fill), selected ? 1.6 : 1));
    p.setBrush(QColor::fromRgba(fill));
    p.drawPath(sheet);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 5), QPointF(13.5, 5)}));
    return image;
}

QImage DrawFolder(quint32 fill, bool open)
{
    QImage image = NewCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = fill == 0xFFFFFFFF ? QColor(0xF3, 0xF3, 0xF3) : QColor::fromRgba(fill);
    p.setPen(QPen(Outline(fill), 1));
    // The back is a shade darker than the front drawn over it, so the two parts stay distinct in
    // one colour.
    p.setBrush(body.darker(108));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(body);
    if (open)
        p.drawPolygon(QPolygonF({QPointF(3, 7.5), QPointF(15.5, 7.5), QPointF(14, 13.5), QPointF(1.5, 13.5)}));
    else
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    return image;
}

QImage DrawMainModule()
{
    QImage image = NewCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2E, 0x9F, 0xAC), 1));
    p.setBrush(QColor(0x41, 0xC7, 0xD6));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    p.setPen(QPen(Qt::white, 1.4));
    p.drawLine(QPointF(4.5, 6), QPointF(11.5, 6));
    p.drawLine(QPointF(4.5, 9.5), QPointF(9.5, 9.5));
    return image;
}

QImage DrawLock(TItemLockType type)
{
    QImage image = NewCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = type == TItemLockType::ltLockMine     ? QColor(0x4C, 0xBB, 0x6C)
                          : type == TItemLockType::ltLockOthers ? QColor(0xFF, 0x46, 0x1F)
                                                                : QColor(0xA0, 0xA0, 0xA0);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // Arc angles count in sixteenths of a degree, so this is the upper half of the ellipse, from
    // its right end over the top to its left end.
    if (type == TItemLockType::ltUnlock)
        p.drawArc(QRectF(5, 2, 6, 8), 0, 180 * 16);
    else
        p.drawArc(QRectF(5, 2.5, 6, 8), 0, 180 * 16);
    // The open lock lacks the left leg, which leaves its shackle hanging on the right side only.
    if (type != TItemLockType::ltUnlock)
        p.drawLine(QPointF(5, 6.5), QPointF(5, 8));
    p.drawLine(QPointF(11, 6.5), QPointF(11, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Painted last, the body covers the lower ends of the legs, which reach down to 8 while it
    // begins at 7.5.
    p.drawRoundedRect(QRectF(3.5, 7.5, 9, 7), 1.5, 1.5);
    return image;
}

QImage DrawByName(const QString& name)
{
    if (name == QLatin1String("tree_icon_main_floder"))
        return DrawMainModule();
    if (name == QLatin1String("tree_item_lock_mine"))
        return DrawLock(TItemLockType::ltLockMine);
    if (name == QLatin1String("tree_item_lock_others"))
        return DrawLock(TItemLockType::ltLockOthers);
    if (name == QLatin1String("tree_item_unlock"))
        return DrawLock(TItemLockType::ltUnlock);
    // Names are compared whole, and the suffix then picks the variant: "tree_icon_red_selected"
    // matches at index 3 and draws a red page with the accent frame.
    for (size_t i = 0; i < ColourNames.size(); ++i) {
        const QString colour = QString::fromLatin1(ColourNames[i]);
        if (name == "tree_icon_" + colour || name == "tree_icon_" + colour + "_selected")
            return DrawPage(ColourFills[i], name.endsWith(QLatin1String("_selected")));
        if (name == "tree_folder_" + colour || name == "tree_folder_" + colour + "_open")
            return DrawFolder(ColourFills[i], name.endsWith(QLatin1String("_open")));
    }
    return {};
}

} // namespace

QString TreeIconResourceName(TTreeIconType type)
{
    // Handled first because this type has no colour, and the arithmetic below would turn its value
    // into an index.
    if (type == TTreeIconType::titMainModule)
        return QStringLiteral("tree_icon_main_floder");
    // Each colour takes two successive values, the plain one even and the selected one odd: 7
    // gives index 3 and an odd remainder, hence "tree_icon_red_selected". The index is not
    // checked, so a new colour needs its entry in ColourNames too.
    const int value = int(type);
    if (value < int(TTreeIconType::titFolderWhite)) {
        const QString colour = QString::fromLatin1(ColourNames[size_t(value / 2)]);
        return "tree_icon_" + colour + (value % 2 ? QStringLiteral("_selected") : QString());
    }
    // Folders repeat the pairing from titFolderWhite on: an offset of 5 gives index 2 and
    // "tree_folder_green_open".
    const int folder = value - int(TTreeIconType::titFolderWhite);
    const QString colour = QString::fromLatin1(ColourNames[size_t(folder / 2)]);
    return "tree_folder_" + colour + (folder % 2 ? QStringLiteral("_open") : QString());
}

QString TreeLockResourceName(TItemLockType type)
{
    switch (type) {
    case TItemLockType::ltLockMine:
        return QStringLiteral("tree_item_lock_mine");
    case TItemLockType::ltLockOthers:
        return QStringLiteral("tree_item_lock_others");
    case TItemLockType::ltUnlock:
        break;
    }
    return QStringLiteral("tree_item_unlock");
}

QImage TreeResourceImage(const QString& name)
{
    TResourceManager& resources = GetResourceManager();
    if (const QImage* image = resources.GetPicRes(name))
        return *image;
    const QImage drawn = DrawByName(name);
    // An unknown name is not stored, so each request for it searches and tries to draw again.
    if (drawn.isNull())
        return {};
    return *resources.AddBitmap(name, drawn);
}

void RegisterTreeIcons(TVellTreeView& tree)
{
    // Counting through the enum requires its values to run from 0 to TreeIconTypeCount - 1 without
    // gaps.
    for (int i = 0; i < TreeIconTypeCount; ++i) {
        const auto type = TTreeIconType(i);
        tree.AddIconBitmap(type, TreeResourceImage(TreeIconResourceName(type)));
    }
}

void RegisterTreeLockIcons(TVellTreeView& tree)
{
    for (TItemLockType type : {TItemLockType::ltLockMine, TItemLockType::ltLockOthers, TItemLockType::ltUnlock})
        tree.AddLockBitmap(type, TreeResourceImage(TreeLockResourceName(type)));
}
