/*
 * Encodes the UTF-8 bytes of a text with libqrencode and copies the module grid into a white
 * image, shifted right and down by the quiet zone.
 */
#include "model/components/kinds/pictures/UVellQRCodeImage.h"

#include <qrencode.h>

#include <memory>

QImage MakeQRCodeImage(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // Fails (null) for a text longer than the largest code holds.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    const int width = code->width;
    // The smallest standard code has 21 modules a side, which gives 21 + 2 * 4 = 29 pixels.
    const int side = width + 2 * QRQuietZone;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Bit 0 of a module byte is its colour; the higher bits carry other flags and must be masked
    // off.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                image.setPixel(x + QRQuietZone, y + QRQuietZone, qRgb(0, 0, 0));
    return image;
}
