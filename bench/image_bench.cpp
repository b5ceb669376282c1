// Pictures on a page: 200 image components showing one 4,000 x 3,000 file.
// The file is decoded once (printed), the first paint of all 200 is timed
// beside QPainter drawing the picture scaled to the same size 200 times, and
// the fitted bitmap of each fit mode beside one QPainter::drawImage of its size.
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImageFitter.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchRatios::Clock;
using BenchRatios::Ms;

constexpr int ImageCount = 200;
const QSizeF ComSize(200, 150);

// Draws two flat rectangles, so the picture needs no file of its own and has the same pixels on
// every run. At 4,000 x 3,000 it has the same 4:3 shape as ComSize, so scaling it to 200 x 150
// divides both sides by 20 without distortion.
QImage BigPicture()
{
    QImage picture(4000, 3000, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(30, 120, 200));
    painter.fillRect(500, 400, 2000, 1500, QColor(250, 160, 20));
    return picture;
}

// The picture is written on the first call, and later calls return the same path. The folder is a
// static declared before the path, so the file stays on disk until the program ends.
const QString& PictureFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("big.png");
        BigPicture().save(file, "PNG");
        return file;
    }();
    return path;
}

void BM_FirstPaintOf200Images(benchmark::State& state)
{
    // Decoded once and before any timing, so the floor holds scaling and drawing but no file
    // reading.
    const QImage& source = [] () -> const QImage& {
        static const QImage picture(PictureFile());
        return picture;
    }();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        // New components in every round keep each timed paint a first one. Creating them, setting
        // their properties and destroying them all fall outside t0 to t1.
        std::vector<std::unique_ptr<TVellComponent>> coms;
        for (int i = 0; i < ImageCount; ++i) {
            coms.push_back(ComFactory().CreateComponent("Image", nullptr, nullptr, -1));
            coms.back()->SetSize(ComSize);
            coms.back()->SetComponentPropValue("URL", PictureFile());
        }
        if (state.iterations() == 0)
            std::printf("decoded copies: %d for %d images\n", TVellImageCache::Instance().Count(), ImageCount);
        QImage target(ComSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        const auto t0 = Clock::now();
        for (auto& com : coms)
            com->PaintTo(target);
        const auto t1 = Clock::now();
        // Opens a painter for each draw, so the floor pays for 200 painter starts as well as 200
        // smooth scalings, into the same target the components used.
        for (int i = 0; i < ImageCount; ++i) {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), ComSize), source);
        }
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        // Manual time is given in seconds while Ms returns milliseconds: 50 ms is passed as 0.05.
        // Only the components' side is reported here; the floor shows up through Record.
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("first paint of 200 images", "QPainter: 200 scaled draws", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_FirstPaintOf200Images)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The benchmark argument is cast straight to the fit mode, so the range registered below has to
// stay in step with the enum's values.
void BM_FittedBitmapPerMode(benchmark::State& state)
{
    // Static, so the five modes share one picture and drawing it is never timed.
    static const QImage source = BigPicture();
    const auto mode = TImageFitMode(state.range(0));
    TImageFitInput input;
    input.FitMode = mode;
    input.Size = ComSize;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        TImageFitResult built = BuildDrawingBitmap(source, input);
        benchmark::DoNotOptimize(built.Bitmap.constBits());
        const auto t1 = Clock::now();
        // The floor includes allocating and clearing a new 200 x 150 target, not just the draw.
        QImage target(ComSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        {
            // The inner block ends the painter before the target's pixels are read and t2 is
            // taken.
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), ComSize), source);
        }
        benchmark::DoNotOptimize(target.constBits());
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("fitted bitmap, " + EnumToText(mode).toStdString(), "QPainter: one drawImage", ours, floor,
                        double(state.iterations()));
}
// One run for each of the values 0 to 4. With no fixed iteration count, the library picks it from
// the manual times.
BENCHMARK(BM_FittedBitmapPerMode)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The ratios are recorded while the benchmarks run, so they can be printed only afterwards.
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
