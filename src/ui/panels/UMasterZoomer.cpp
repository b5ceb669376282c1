/*
 * Holds its own copies of a thumbnail and title and paints one above the other. SetSource replaces
 * both and asks for a repaint; paintEvent then works from the copies alone, so a later change of
 * the master shows after another SetSource.
 */
#include "ui/panels/UMasterZoomer.h"

#include "model/document/UVellMasterPage.h"

#include <QPainter>

TMasterZoomer::TMasterZoomer(QWidget* parent) : TThumbPopup(parent)
{
    setObjectName(QStringLiteral("MasterZoomer"));
    resize(Side, Side);
}

void TMasterZoomer::SetSource(TVellMasterPage* master)
{
    if (master) {
        resize(Side, Side);
        FImage = master->Thumb();
        FTitle = master->Title();
    }
    update();
}

QRectF TMasterZoomer::PictureRect() const
{
    const QRectF band(Gap, Gap, width() - 2 * Gap, ImageHeight);
    if (FImage.isNull() || FImage.width() == 0 || FImage.height() == 0)
        return {};
    // The tighter side sets the scale: in the 154 by 108 band a 308 by 108 picture becomes 154 by
    // 54 and starts at y 32.
    const QSizeF fitted = QSizeF(FImage.size()).scaled(band.size(), Qt::KeepAspectRatio);
    return {band.center().x() - fitted.width() / 2, band.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

void TMasterZoomer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const QRectF picture = PictureRect(); !picture.isEmpty())
        painter.drawImage(picture, FImage);
    painter.setPen(Qt::black);
    // The title starts at 118 and has 41 left at the default height of 164.
    const int top = Gap + ImageHeight + Gap;
    painter.drawText(QRect(Gap, top, width() - 2 * Gap, height() - top - Gap),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FTitle);
}
