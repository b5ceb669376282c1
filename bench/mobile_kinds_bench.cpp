// Drawing a folder tree of 1,000 lines and a line chart of 20 series of 100
// points, each beside plain QPainter drawing the same texts and polylines in
// the same run; the ratio shows what the kinds add to the drawing itself
// (parsing the text, laying the rows out, the link areas).
#include "model/components/kinds/charts/UVellComExtsCharts.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComponent.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

using BenchRatios::Clock;
using BenchRatios::Ms;

constexpr int TreeLines = 1000;
// The component, the image and PlainTree share this height, so both sides draw equally tall rows:
// 1,000 rows of 16 take 16,000 pixels, and the image adds 2.
constexpr int RowHeight = 16;
constexpr int SeriesCount = 20;
constexpr int PointCount = 100;

// The leading dots give the depth, which repeats every four lines: "[-]Folder 0", ".File 1",
// "..File 2", "...File 3", then "[-]Folder 4". PlainTree indents by the same i % 4, so the two
// must change together.
QString TreeText()
{
    QStringList lines;
    for (int i = 0; i < TreeLines; ++i)
        lines << QString(i % 4, QLatin1Char('.')) + (i % 4 == 0 ? "[-]Folder " : "File ") + QString::number(i);
    return lines.join("\r\n");
}

// Each series is one line of comma-separated values. As 13 shares no factor with 100, its 100
// points take each value from 0 to 99 once; series 1 starts 7, 20, 33.
QString ChartText()
{
    QStringList series;
    for (int s = 0; s < SeriesCount; ++s) {
        QStringList points;
        for (int p = 0; p < PointCount; ++p)
            points << QString::number((s * 7 + p * 13) % 100);
        series << points.join(',');
    }
    return series.join("\r\n");
}

// The tree's texts at their rows, as a painter draws them alone.
void PlainTree(QImage& image, const QStringList& texts)
{
    QPainter painter(&image);
    // Clearing the background counts towards the floor, because the component's side also fills
    // the image within its own time.
    painter.fillRect(image.rect(), Qt::white);
    for (int i = 0; i < texts.size(); ++i)
        painter.drawText(QRectF(30 + 20 * (i % 4), i * RowHeight, 400, RowHeight), Qt::AlignVCenter, texts[i]);
}

void PlainChart(QImage& image, const QList<QPolygonF>& lines)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), Qt::white);
    for (const QPolygonF& line : lines)
        painter.drawPolyline(line);
}

void BM_TreeOf1000Lines(benchmark::State& state)
{
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent("Tree", nullptr, nullptr, -1);
    auto* tree = dynamic_cast<TVellTreeEx*>(com.get());
    TRange rowHeight(RowHeight, 16, 180, 1);
    tree->SetItemHeight(&rowHeight);
    tree->SetSize(QSizeF(500, TreeLines * RowHeight + 2));
    QStringList texts;
    // The floor gets its texts without the dots: ".File 1" becomes "File 1". A folder line has no
    // dot, so lastIndexOf gives -1 and mid(0) keeps it whole, "[-]" included.
    for (const QString& line : TreeText().split("\r\n"))
        texts << line.mid(line.lastIndexOf('.') + 1);
    QImage image(500, TreeLines * RowHeight + 2, QImage::Format_ARGB32_Premultiplied);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The text is built and set again in each round, so the figure covers both as well as the
        // drawing.
        tree->SetText(TreeText());
        image.fill(Qt::white);
        tree->PaintTo(image);
        const auto t1 = Clock::now();
        PlainTree(image, texts);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        // The library expects seconds and Ms gives milliseconds. Only the component's time is
        // reported here; the floor reaches the output through Record.
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("tree of 1,000 lines: parse and draw", "QPainter: the same texts", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_TreeOf1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LineChartOf20Series(benchmark::State& state)
{
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent("LineChartEx", nullptr, nullptr, -1);
    com->SetSize(QSizeF(800, 600));
    QList<QPolygonF> lines;
    for (int s = 0; s < SeriesCount; ++s) {
        QPolygonF line;
        // These are ChartText's values scaled to the image: x runs from 0 to 693, and y from 600
        // for 0 up to 65.4 for 99. Series 1, point 1 has the value 20, so y is 600 - 108 = 492.
        for (int p = 0; p < PointCount; ++p)
            line << QPointF(p * 7.0, 600 - (s * 7 + p * 13) % 100 * 5.4);
        lines << line;
    }
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The cast is not checked at run time, so the type created above must stay one derived
        // from TVellTextComponent.
        static_cast<TVellTextComponent*>(com.get())->SetText(ChartText());
        image.fill(Qt::white);
        com->PaintTo(image);
        const auto t1 = Clock::now();
        PlainChart(image, lines);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("line chart of 20 x 100: parse and draw", "QPainter: the same polylines", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_LineChartOf20Series)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value already given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
