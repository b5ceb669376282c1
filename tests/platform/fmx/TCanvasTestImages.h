#pragma once
// Rendering and pixel probes shared by the canvas and drawn-control tests.
#include "platform/fmx/TCanvas.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

namespace CanvasTest {

// A transparent image painted through a canvas; antialiasing off unless
// asked, so edges land on whole pixels.
inline QImage Render(int width, int height, const std::function<void(Fmx::TCanvas&)>& paint,
                     bool antialias = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    Fmx::TCanvas canvas(painter);
    paint(canvas);
    painter.end();
    return image;
}

inline bool Ink(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 127;
}

inline QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

// The bounding box of every pixel with any paint; null when there is none.
inline QRect InkBounds(const QImage& image, int minimumAlpha = 64)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= minimumAlpha)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Lengths of the painted and unpainted runs along a row, starting with a
// painted run (leading blank pixels skipped), trailing blanks dropped.
inline std::vector<int> Runs(const QImage& image, int y, int fromX, int toX)
{
    std::vector<int> runs;
    int x = fromX;
    while (x < toX && !Ink(image, x, y))
        ++x;
    while (x < toX) {
        const bool ink = Ink(image, x, y);
        int length = 0;
        while (x < toX && Ink(image, x, y) == ink) {
            ++length;
            ++x;
        }
        runs.push_back(length);
    }
    if (!runs.empty() && runs.size() % 2 == 0)
        runs.pop_back();
    return runs;
}

inline bool Near(QRgb actual, QRgb expected, int tolerance = 3)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
           && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance
           && std::abs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

} // namespace CanvasTest
