#pragma once
// What a link label shows on the screen: its text in a colour, and whether a
// line runs under it (a row of that colour nearly as wide as the text, which
// no glyph makes).
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace LinkLookProbe {

struct TLook {
    bool InColour = false;
    bool Underlined = false;
};

inline bool Near(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) < 40 && std::abs(qGreen(pixel) - qGreen(colour)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 40;
}

inline TLook LookOf(QLabel& label, QRgb colour)
{
    const QImage shot = label.grab().toImage();
    const int textWidth = label.fontMetrics().horizontalAdvance(label.text());
    TLook look;
    int longestRun = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = Near(shot.pixel(x, y), colour) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            look.InColour = look.InColour || run > 0;
        }
    }
    look.Underlined = longestRun >= textWidth * 3 / 4;
    return look;
}

} // namespace LinkLookProbe
