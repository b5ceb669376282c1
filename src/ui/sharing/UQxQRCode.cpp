/*
 * Turns a text into a bitmap of whole-pixel modules and paints it, or a phone outline when there
 * is none. Setting the text and resizing both go through Render, which rebuilds the bitmap from
 * the stored text and the current size. Painting only reads the result.
 */
#include "ui/sharing/UQxQRCode.h"

#include "model/components/kinds/pictures/UVellQRCodeImage.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TQxQRCode::TQxQRCode(QWidget* parent) : QWidget(parent)
{
    resize(128, 128);
}

void TQxQRCode::SetText(const QString& text)
{
    FText = text;
    Render();
    update();
}

void TQxQRCode::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Render();
}

void TQxQRCode::Render()
{
    // Clearing first means that each early return leaves a null bitmap, which paintEvent takes as
    // no code.
    FBitmap = QImage();
    FRows = 0;
    FModuleSize = 0;
    const QImage code = MakeQRCodeImage(FText);
    if (code.isNull())
        return;
    // The encoder leaves a wider quiet zone than the code needs on a screen.
    const int trim = QRQuietZone - QuietZone;
    const QImage modules = code.copy(trim, trim, code.width() - 2 * trim, code.height() - 2 * trim);
    FRows = modules.height();
    // Integer division: 25 rows in a 128 by 128 control give 5 pixels a module and a 125-pixel
    // bitmap. With fewer pixels than rows the result is 0 and no bitmap is made.
    FModuleSize = std::min(width(), height()) / FRows;
    if (FModuleSize <= 0)
        return;
    FBitmap = modules.scaled(modules.width() * FModuleSize, FRows * FModuleSize, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
}

void TQxQRCode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QColor stroke = QColor::fromRgba(StrokeColor);
    if (FBitmap.isNull()) {
        // A phone: body, screen and the speaker's dot.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(stroke);
        const qreal h = height() - 20;
        const QRectF body(QPointF((width() - h * 9 / 18) / 2, 10), QSizeF(h * 9 / 18, h));
        painter.drawRoundedRect(body, 12, 12);
        painter.drawRect(body.adjusted(5, 15, -5, -15));
        painter.drawEllipse(QPointF(width() / 2.0, 17), 1.5, 1.5);
    } else {
        const qreal scale = height() > width() ? qreal(width()) / FBitmap.width() : qreal(height()) / FBitmap.height();
        painter.drawImage(QRectF(0, 0, FBitmap.width() * scale, FBitmap.height() * scale), FBitmap);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(stroke);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
    // shrink by 1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
