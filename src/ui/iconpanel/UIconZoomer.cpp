/*
 * Paints a translucent framed box, then asks PaintIcon for the picture and draws the text beneath
 * it. TIconZoomer supplies that picture from the image last given to SetSourceData and paints none
 * before then. The widget starts hidden, so its user has to show and place it.
 */
#include "ui/iconpanel/UIconZoomer.h"

#include <QFontMetricsF>
#include <QPainter>

void DrawZoomerText(QPainter& painter, const QPointF& origin, const QString& text)
{
    if (text.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    const QStringList parts = text.split(QLatin1Char(','));
    for (int i = 0; i < std::min<qsizetype>(5, parts.size()); ++i) {
        // From the zoomer's text origin of 85, the fifth row covers 141 to 155, inside the
        // 164-pixel widget.
        const QRectF row(origin.x(), origin.y() + 14 * i, 144, 14);
        painter.drawText(row, Qt::AlignCenter | Qt::TextSingleLine, metrics.elidedText(parts[i], Qt::ElideRight, 144));
    }
}

TIconZoomerBase::TIconZoomerBase(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass to the widgets beneath, so the zoomer does not take the hover away from
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TIconZoomerBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(0.8);
    p.fillRect(rect(), QColor(0xF3, 0xF3, 0xF3));
    p.setPen(QColor(0x39, 0x39, 0x39));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setOpacity(1);
    // The picture area: 76 high under a 5-pixel margin, 10 in from the sides.
    const QRectF area(10, 5, width() - 20, 76);
    PaintIcon(p, QRectF(area.center().x() - 30, area.center().y() - 30, 60, 60));
    DrawZoomerText(p, QPointF(10, 5 + 76 + 4), FText);
}

void TIconZoomer::SetSourceData(const QImage& bitmap, const QString& name)
{
    if (!bitmap.isNull()) {
        FSourceBmp = bitmap;
        SetText(name);
        resize(ZoomerSize, ZoomerSize);
    }
    update();
}

void TIconZoomer::PaintIcon(QPainter& painter, const QRectF& area)
{
    if (FSourceBmp.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Small images are enlarged too: 32 x 16 becomes 60 x 30, centred with 15 pixels free above
    // and below.
    const QSizeF fitted = QSizeF(FSourceBmp.size()).scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), FSourceBmp);
}
