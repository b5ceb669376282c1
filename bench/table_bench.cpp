// Opening and drawing a table of 200 rows and 20 columns, each cell holding a
// short text, beside plain QPainter drawing the same fills, texts and lines
// into the same image in the same run. The aim is at most twice the floor.
#include "BenchRatios.h"

#include "model/components/kinds/tables/UVellComExtsGrids.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 200;
constexpr int Cols = 20;
constexpr int ColWidth = 60;
constexpr int RowHeight = 30;

QString TableXml()
{
    QString xml = QStringLiteral("<table><rows>");
    for (int r = 0; r < Rows; ++r)
        xml += QStringLiteral("<row height=\"%1\"/>").arg(RowHeight);
    xml += QStringLiteral("</rows><cols>");
    for (int c = 0; c < Cols; ++c)
        xml += QStringLiteral("<col width=\"%1\"/>").arg(ColWidth);
    xml += QStringLiteral("</cols><cells>");
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            xml += QStringLiteral("<cell rows=\"%1,%1\" cols=\"%2,%2\"><text>R%1C%2</text></cell>").arg(r).arg(c);
    xml += QStringLiteral("</cells></table>");
    return xml;
}

QImage Canvas()
{
    return QImage(Cols * ColWidth, Rows * RowHeight, QImage::Format_ARGB32_Premultiplied);
}

// What drawing the table comes down to, straight on QPainter: a fill and a
// centred text per cell, then the dividers and the frame.
void PlainDraw(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            const QRectF cell(c * ColWidth, r * RowHeight, ColWidth, RowHeight);
            painter.fillRect(cell, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(cell.adjusted(5, 5, -5, -5), Qt::AlignCenter | Qt::TextWordWrap,
                             QStringLiteral("R%1C%2").arg(r).arg(c));
        }
    painter.setPen(QPen(QColor(0xC5, 0xC5, 0xC5), 1));
    for (int r = 1; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            painter.drawLine(QPointF(c * ColWidth + 0.5, r * RowHeight + 0.5),
                             QPointF((c + 1) * ColWidth + 0.5, r * RowHeight + 0.5));
    for (int r = 0; r < Rows; ++r)
        for (int c = 1; c < Cols; ++c)
            painter.drawLine(QPointF(c * ColWidth + 0.5, r * RowHeight + 0.5),
                             QPointF(c * ColWidth + 0.5, (r + 1) * RowHeight + 0.5));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void BM_OpenAndDrawTable(benchmark::State& state)
{
    const QString xml = TableXml();
    QImage image = Canvas();
    double ours = 0, floor = 0, runs = 0;
    // The process's first text loads the font and fills the glyph cache
    // (several times a whole table's drawing); neither side should carry
    // that, so the floor runs once untimed. The table's own first layout
    // stays in the measure.
    PlainDraw(image);
    for (auto _ : state) {
        const auto start = BenchRatios::Clock::now();
        auto table = TVellComponent::Construct<TVellTable>(nullptr, QStringLiteral("Table"), nullptr, -1);
        table->SetTableContent(xml);
        image.fill(Qt::white);
        table->PaintTo(image);
        const auto middle = BenchRatios::Clock::now();
        PlainDraw(image);
        const auto end = BenchRatios::Clock::now();
        ours += BenchRatios::Ms(start, middle);
        floor += BenchRatios::Ms(middle, end);
        runs += 1;
        state.SetIterationTime(BenchRatios::Ms(start, middle) / 1000);
    }
    BenchRatios::Record("open and draw a 200 x 20 table", "QPainter: the same fills, texts and lines", ours, floor,
                        runs);
}
BENCHMARK(BM_OpenAndDrawTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    return 0;
}
