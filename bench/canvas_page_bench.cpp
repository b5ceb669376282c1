// The editing canvas with a page of 1,000 components: painting the whole
// page, repainting a small part of it (a component moved or recoloured),
// loading the page onto the canvas (also with the interactions registered,
// as the program runs, and with captions no earlier load measured, as a page
// opened for the first time) and clearing it again. Each figure is printed beside
// the same work done by the underlying libraries alone, in the same run:
// plain QPainter drawing what the components draw (their fills, rounded
// corners, borders and captions, read from the page) for the repaint;
// pugixml parsing the page and 1,000 plain controls placed at the
// components' positions for the load, where our side parses the same text;
// freeing those plain controls for the clear;
// "ratio" is ours over theirs. The small repaint is printed beside the whole
// page painted in the same run, which is what the canvas would do without
// leaving out the components outside the repaint.
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UProjectManagerFactory.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComDefaultData.h"
#include "model/components/core/UVellComModels.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"
#include "common/InteractionsRegistration.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr int ComponentCount = 1000;
constexpr int Columns = 25;
const QSize PageSize(Columns * 60 + 20, (ComponentCount / Columns) * 40 + 20);

using BenchRatios::Clock;

// The kinds that fill, round their corners and write a caption.
const QStringList& PaintedKinds()
{
    static const QStringList kinds = {"Button", "Shape", "Label"};
    return kinds;
}

QByteArray PageXml(const QStringList& kinds)
{
    RealisticPage::TLayout layout;
    layout.Count = ComponentCount;
    layout.Columns = Columns;
    QByteArray xml = RealisticPage::PageXml(layout, kinds, PageSize);
    // Rounded corners where the kind has them.
    xml.replace("<radius>0</radius>", "<radius>6</radius>");
    return xml;
}

// What one component draws, as its XML says.
struct TBox {
    QRectF Rect;
    QColor Fill;
    QColor Border;
    qreal Thickness = 0;
    qreal Radius = 0;
    QString Text;
};

// A value of the element: a component leaves out what equals its kind's
// default, which the floor then draws as the component does.
QString Value(pugi::xml_node c, const char* name)
{
    if (const pugi::xml_node child = c.child(name))
        return QString::fromUtf8(child.text().get());
    return ComDefaultDataMaps().GetDefault(QString::fromUtf8(c.attribute("controlTypeID").value()),
                                           QString::fromLatin1(name));
}

QList<TBox> Boxes(const QByteArray& xml)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    QList<TBox> boxes;
    for (pugi::xml_node c : doc.child("vellup").child("controls").children("control")) {
        TBox box;
        box.Rect = QRectF(c.attribute("x").as_double(), c.attribute("y").as_double(), c.attribute("w").as_double(),
                          c.attribute("h").as_double());
        box.Fill = QColor::fromRgba(Value(c, "color").toUInt());
        // A label draws its fill and text only, whatever its border flag.
        const bool drawsBorder = QLatin1String(c.attribute("controlTypeID").value()) != QLatin1String("Label");
        if (drawsBorder && Value(c, "borderVisible").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            box.Thickness = Value(c, "thickness").toDouble(&ok);
            if (!ok)
                box.Thickness = 1;
        }
        box.Border = QColor::fromRgba(Value(c, "borderColor").toUInt());
        box.Radius = Value(c, "radius").toDouble();
        box.Text = Value(c, "text");
        boxes.append(box);
    }
    return boxes;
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

// What the canvas draws, with nothing in between: the page's ground and
// every component's fill, border and caption, antialiased like the canvas.
void PlainPaint(QImage& image, const QList<TBox>& boxes)
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.fillRect(image.rect(), QColor(0xE6, 0xE6, 0xE6));
    painter.fillRect(QRect(QPoint(20, 20), PageSize), Qt::white);
    painter.translate(20, 20);
    for (const TBox& box : boxes) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(box.Fill);
        painter.drawRoundedRect(box.Rect, box.Radius, box.Radius);
        QRectF textRect = box.Rect;
        if (box.Thickness > 0) {
            const qreal half = box.Thickness / 2;
            painter.setPen(QPen(box.Border, box.Thickness));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.Rect.adjusted(half, half, -half, -half), box.Radius, box.Radius);
            textRect = box.Rect.adjusted(box.Thickness, box.Thickness, -box.Thickness, -box.Thickness);
        }
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, box.Text);
    }
}

void BM_FullRepaint1000(benchmark::State& state)
{
    const QByteArray xml = PageXml(PaintedKinds());
    TVellDocument doc;
    TVellPage* page = NewPage(doc, xml);
    TVellPageWorker worker(Params());
    worker.Session().LoadPage(page, false, false);
    const QList<TBox> boxes = Boxes(xml);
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
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("full repaint, 1,000 components", "plain QPainter", ours, plain, double(state.iterations()));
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
    TVellPage* page = NewPage(doc, PageXml(PaintedKinds()));
    TVellPageWorker worker(Params());
    worker.Session().LoadPage(page, false, false);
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
        small += BenchRatios::Ms(t0, t1);
        whole += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("small repaint (80 x 60), 1,000 components", "painting everything", small, whole,
                        double(state.iterations()));
}
BENCHMARK(BM_SmallRepaint1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page parsed and plain controls placed where its components go.
std::unique_ptr<Fmx::TControl> PlainControls(const QByteArray& xml)
{
    pugi::xml_document parsed;
    parsed.load_buffer(xml.constData(), size_t(xml.size()));
    auto root = std::make_unique<Fmx::TControl>();
    for (pugi::xml_node element : parsed.child("vellup").child("controls").children("control")) {
        Fmx::TControl& control = root->Add<Fmx::TControl>();
        control.SetName(QString::fromUtf8(element.attribute("controlID").value()));
        control.SetBounds(element.attribute("x").as_double(), element.attribute("y").as_double(),
                          element.attribute("w").as_double(), element.attribute("h").as_double());
    }
    return root;
}

// Parsing the page and placing plain controls where the components go.
void PlainLoad(const QByteArray& xml)
{
    benchmark::DoNotOptimize(PlainControls(xml)->ChildrenCount());
}

// The page with captions no earlier load has shown: every run of a load
// then measures its texts as a page opened for the first time does.
QByteArray WithNewCaptions(const QByteArray& xml, int64_t run)
{
    QByteArray fresh = xml;
    return fresh.replace("<text>Item ", "<text>Run " + QByteArray::number(qlonglong(run)) + " item ");
}

// From the page's text to the components on the canvas: both sides parse.
// With newCaptions every load shows captions of its own; otherwise the same
// page is opened again and again, as switching between pages does.
void MeasureLoad(benchmark::State& state, const std::string& measure, bool newCaptions = false)
{
    const QByteArray sameXml = PageXml(RealisticPage::MixedKinds());
    TVellProjectParams params = Params();
    double ours = 0;
    double plain = 0;
    int64_t run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray xml = newCaptions ? WithNewCaptions(sameXml, ++run) : sameXml;
        TVellDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Big"));
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        TVellPageWorker worker(params);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
        page->PageDocument()->SetPageSize(PageSize);
        worker.Session().LoadPage(page, false, false);
        const auto t1 = Clock::now();
        PlainLoad(xml);
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
        state.PauseTiming();
        worker.Session().Clear(false, false);
        state.ResumeTiming();
    }
    BenchRatios::Record(measure, "pugixml parse + plain controls", ours, plain, double(state.iterations()));
}

void BM_LoadPage1000(benchmark::State& state)
{
    MeasureLoad(state, "page load, 1,000 components");
}
BENCHMARK(BM_LoadPage1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadPage1000NewCaptions(benchmark::State& state)
{
    MeasureLoad(state, "page load, captions not shown before, 1,000 components", true);
}
BENCHMARK(BM_LoadPage1000NewCaptions)->UseManualTime()->Unit(benchmark::kMillisecond);

// As the program runs: the interactions are registered, so components may
// have links and interaction entries.
void BM_LoadPage1000WithInteractions(benchmark::State& state)
{
    RegisterInteractions();
    MeasureLoad(state, "page load, with interactions, 1,000 components");
    UnregisterInteractions();
}
BENCHMARK(BM_LoadPage1000WithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

// Clearing the canvas, as opening another page does first, beside freeing
// as many plain controls.
void BM_ClearPage1000(benchmark::State& state)
{
    const QByteArray xml = PageXml(RealisticPage::MixedKinds());
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TVellDocument doc;
        TVellPage* page = NewPage(doc, xml);
        TVellPageWorker worker(Params());
        worker.Session().LoadPage(page, false, false);
        std::unique_ptr<Fmx::TControl> controls = PlainControls(xml);
        // A large request makes the heap merge the small blocks the load
        // freed now, not in the first large free of the clear, whichever
        // side that falls on.
        std::free(std::malloc(1 << 20));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        worker.Session().Clear(false, false);
        const auto t1 = Clock::now();
        controls.reset();
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("page clear, 1,000 components", "freeing plain controls", ours, plain,
                        double(state.iterations()));
}
BENCHMARK(BM_ClearPage1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A heap that keeps what it freed, as a running editor's does: otherwise
    // one side's figure depends on whether the other side before it handed
    // its memory back to the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return RunCanvasBenchmarks(argc, argv);
}
