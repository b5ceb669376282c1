// Drawing one long word in a text area: a 300 x 400 box with word wrap, as a
// Text Area holding text pasted without a blank. The time per character
// should not grow with the length (it used to grow with it: each doubling of
// the text cost about 3.7 times as much).
#include "platform/fmx/TCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The best of a few draws, in nanoseconds.
double DrawTime(const QString& text, int repeats)
{
    QImage image(300, 400, QImage::Format_ARGB32_Premultiplied);
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        image.fill(Qt::white);
        QPainter painter(&image);
        Fmx::TCanvas canvas(painter);
        canvas.Fill().SetColor(0xFF000000);
        canvas.Font().Size = 14;
        QElapsedTimer timer;
        timer.start();
        canvas.FillText(QRectF(0, 0, 300, 400), text, true, 1, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading,
                        Fmx::TTextTrimming::None);
        best = std::min(best, double(timer.nsecsElapsed()));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double first = 0;
    double last = 0;
    for (const int length : {50000, 400000, 800000}) {
        const QString word(length, QLatin1Char('w'));
        const double ns = DrawTime(word, length <= 50000 ? 5 : 2);
        const double perChar = ns / length;
        std::printf("long word of %7d characters: %9.1f ms, %8.1f ns per character\n", length, ns / 1e6, perChar);
        std::fflush(stdout);
        if (first == 0)
            first = perChar;
        last = perChar;
    }
    std::printf("time per character at 800k / at 50k: %.2f (1.00 is linear; quadratic would be 16)\n", last / first);
    return 0;
}
