// The editing canvas with a page of 1,000 components: painting the whole
// page, repainting a small part of it (a component moved or recoloured), and
// loading the page onto the canvas. Each figure is printed beside
// the same work done by the underlying libraries alone, in the same run:
// plain QPainter drawing the same rectangles for the repaint, pugixml
// parsing the page and 1,000 plain controls placed at the components'
// positions for the load; "ratio" is ours over theirs. The small repaint is
// printed beside the whole page painted in the same run, which is what the
// canvas would do without leaving out the components outside the repaint.
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "PCommon/Pages/UVellPageDocument.h"
#include "PCommon/Pages/UProjectManagerFactory.h"
#include "Platform/Fmx/TCanvas.h"
#include "Platform/Fmx/TControl.h"
#include "components/UVellComModels.h"
#include "editor/UVellPageWorker.h"

#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int ComponentCount = 1000;
constexpr int Columns = 25;
const QSize PageSize(Columns * 60 + 20, (ComponentCount / Columns) * 40 + 20);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct TBox {
    QRect Rect;
    quint32 Color;
    int Thickness;
};

// A grid of bordered boxes in a few colours and line widths.
QList<TBox> Boxes()
{
    QList<TBox> boxes;
    const quint32 colours[] = {0xFF0000FFu, 0xFFFF0000u, 0xFF008000u, 0xFF404040u};
    for (int i = 0; i < ComponentCount; ++i)
        boxes.append({QRect(10 + (i % Columns) * 60, 10 + (i / Columns) * 40, 50, 30), colours[i % 4], 1 + i % 3});
    return boxes;
}

QByteArray PageXml()
{
    QByteArray xml = "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"" +
                     QByteArray::number(PageSize.width()) + "\" measureH=\"" + QByteArray::number(PageSize.height()) +
                     "\"><controls>";
    int index = 0;
    for (const TBox& box : Boxes()) {
        xml += "<control controlID=\"C" + QByteArray::number(index) + "\" controlTypeID=\"Border\" x=\"" +
               QByteArray::number(box.Rect.x()) + "\" y=\"" + QByteArray::number(box.Rect.y()) + "\" w=\"" +
               QByteArray::number(box.Rect.width()) + "\" h=\"" + QByteArray::number(box.Rect.height()) +
               "\" zOrder=\"" + QByteArray::number(index) + "\"><borderColor>" + QByteArray::number(box.Color) +
               "</borderColor><thickness>" + QByteArray::number(box.Thickness) + "</thickness></control>";
        ++index;
    }
    return xml + "</controls></vellup>";
}

TVellProjectParams Params()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = PageSize;
    return params;
}

TVellPage* NewPage(TVellDocument& doc, const QByteArray& xml)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Big"));
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page->PageDocument()->SetPageSize(PageSize);
    return page;
}

// What the canvas draws, with nothing in between: the page's white ground
// and every box's border, antialiased like the canvas.
void PlainPaint(QImage& image, const QList<TBox>& boxes)
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.fillRect(image.rect(), QColor(0xE6, 0xE6, 0xE6));
    painter.fillRect(QRect(QPoint(20, 20), PageSize), Qt::white);
    painter.translate(20, 20);
    for (const TBox& box : boxes) {
        const qreal half = box.Thickness / 2.0;
        painter.setPen(QPen(QColor::fromRgba(box.Color), box.Thickness));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(box.Rect).adjusted(half, half, -half, -half));
    }
}

void BM_FullRepaint1000(benchmark::State& state)
{
    TVellDocument doc;
    TVellPage* page = NewPage(doc, PageXml());
    TVellPageWorker worker(Params());
    worker.LoadPage(page, false, false);
    const QList<TBox> boxes = Boxes();
    QImage image(worker.Size().toSize(), QImage::Format_ARGB32_Premultiplied);
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        image.fill(QColor(0xE6, 0xE6, 0xE6));
        worker.PaintTo(image);
        const auto t1 = Clock::now();
        PlainPaint(image, boxes);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["plain_qpainter_ms"] = plain / n * 1e3;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_FullRepaint1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The canvas painted as its view repaints it: onto a painter clipped to the
// part being repainted (none: the whole view).
void PaintClipped(TVellPageWorker& worker, QImage& image, const QRect& part)
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    if (!part.isNull())
        painter.setClipRect(part);
    Fmx::TCanvas canvas(painter);
    worker.PaintInParent(canvas);
}

void BM_SmallRepaint1000(benchmark::State& state)
{
    TVellDocument doc;
    TVellPage* page = NewPage(doc, PageXml());
    TVellPageWorker worker(Params());
    worker.LoadPage(page, false, false);
    QImage image(worker.Size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // About one component and its neighbours' edges, in the page's middle.
    const QRect part(700, 400, 80, 60);
    double small = 0;
    double whole = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PaintClipped(worker, image, part);
        const auto t1 = Clock::now();
        PaintClipped(worker, image, QRect());
        const auto t2 = Clock::now();
        small += Seconds(t0, t1);
        whole += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = double(state.iterations());
    state.counters["small_repaint_ms"] = small / n * 1e3;
    state.counters["paint_everything_ms"] = whole / n * 1e3;
    state.counters["ratio"] = small / whole;
}
BENCHMARK(BM_SmallRepaint1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Parsing the page and placing plain controls where the components go.
void PlainLoad(const QByteArray& xml)
{
    pugi::xml_document parsed;
    parsed.load_buffer(xml.constData(), size_t(xml.size()));
    Fmx::TControl root;
    for (pugi::xml_node element : parsed.child("vellup").child("controls").children("control")) {
        Fmx::TControl& control = root.Add<Fmx::TControl>();
        control.SetName(QString::fromUtf8(element.attribute("controlID").value()));
        control.SetBounds(element.attribute("x").as_double(), element.attribute("y").as_double(),
                          element.attribute("w").as_double(), element.attribute("h").as_double());
    }
    benchmark::DoNotOptimize(root.ChildrenCount());
}

void BM_LoadPage1000(benchmark::State& state)
{
    const QByteArray xml = PageXml();
    TVellProjectParams params = Params();
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TVellDocument doc;
        TVellPage* page = NewPage(doc, xml);
        // The page's text is read into its document already: only the
        // canvas's own work is timed, and the plain side parses the text.
        page->PageDocument();
        TVellPageWorker worker(params);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        worker.LoadPage(page, false, false);
        const auto t1 = Clock::now();
        PlainLoad(xml);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
        state.PauseTiming();
        worker.Clear(false, false);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["plain_pugixml_controls_ms"] = plain / n * 1e3;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_LoadPage1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
