/*
 * Draws a thumbnail centred in its cell, with the picture loaded on first use by Picture() and
 * kept for later paints.
 */
#include "ui/userlibs/UUserLibThumbIcon.h"

#include <QPainter>

const QPixmap& TUserLibThumbIcon::Picture()
{
    if (!FRead) {
        // Set before loading, so a missing or unreadable file is tried once and not at every
        // paint.
        FRead = true;
        FPicture = QPixmap(FFile);
    }
    return FPicture;
}

void TUserLibThumbIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    const QPixmap& picture = Picture();
    if (picture.isNull())
        return;
    // A 200 by 100 picture in a 50 by 50 cell becomes 50 by 25 and is drawn 12 pixels down.
    const QSize size = picture.size().scaled(rect.size(), Qt::KeepAspectRatio);
    const QRect target(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
                       size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, picture);
}

QPixmap TUserLibThumbIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap out(size);
    // A new pixmap holds undefined pixels, which would show around the picture.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return out;
}

QSize TUserLibThumbIcon::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}
