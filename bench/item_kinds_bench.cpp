// Drawing the kinds whose text becomes many items: a list of 1,000 rows, a
// site map of 500 boxes, and a tree of 1,000 lines read from its text and
// drawn, as an edit of its text then shows it. Each figure is printed beside plain QPainter
// drawing the same texts and rectangles in the same run; the ratio shows what
// the component adds (item links, measuring, the tree's layout).
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"
#include "model/components/core/UVellTextComponent.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

namespace {

using BenchRatios::Clock;
using BenchRatios::Ms;

constexpr int ListRows = 1000;
constexpr int SiteMapBoxes = 500;

QString ListText()
{
    QStringList rows;
    for (int i = 0; i < ListRows; ++i)
        rows << QStringLiteral("Row number %1").arg(i);
    return rows.join(QStringLiteral("\r\n"));
}

// A root with 20 sections of 24 pages (500 boxes with the root and sections
// and a few more pages).
QString SiteMapText()
{
    QStringList rows{QStringLiteral("Home")};
    for (int section = 0; rows.size() < SiteMapBoxes; ++section) {
        rows << QStringLiteral("-Section %1").arg(section);
        for (int page = 0; page < 24 && rows.size() < SiteMapBoxes; ++page)
            rows << QStringLiteral("--Page %1.%2").arg(section).arg(page);
    }
    return rows.join(QStringLiteral("\r\n"));
}

// The floor: the same texts in the same rectangles, with the same outlines.
void PlainDraw(QImage& image, const QList<QRectF>& rects, const QStringList& texts, bool outlined)
{
    QPainter painter(&image);
    QFont font(Fmx::TFont::DefaultFamily());
    font.setPixelSize(12);
    painter.setFont(font);
    for (int i = 0; i < rects.size(); ++i) {
        if (outlined) {
            painter.fillRect(rects[i], Qt::white);
            painter.drawRect(rects[i].adjusted(0.5, 0.5, -0.5, -0.5));
        }
        painter.drawText(rects[i], Qt::AlignCenter, texts.value(i));
    }
}

void DrawBench(benchmark::State& state, const char* typeID, const QString& text, const char* measure)
{
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent(typeID, nullptr, nullptr, -1);
    auto* textCom = dynamic_cast<TVellTextComponent*>(com.get());
    textCom->SetText(text);
    if (QString(typeID) == QLatin1String("List"))
        com->SetHeight(ListRows * 25 + 2);
    textCom->MeasureText();
    QImage image(int(com->Width()) + 1, int(com->Height()) + 1, QImage::Format_ARGB32_Premultiplied);
    com->PaintTo(image);
    // The rectangles as the component laid them out, for the floor.
    QList<QRectF> rects;
    QStringList texts = textCom->Items();
    if (auto* map = dynamic_cast<TVellSiteMap*>(com.get()))
        rects = map->ItemRects();
    else
        for (int i = 0; i < texts.size(); ++i)
            rects << QRectF(1, 1 + i * 25, com->Width() - 2, 25);
    const bool outlined = dynamic_cast<TVellSiteMap*>(com.get()) != nullptr;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        const auto t0 = Clock::now();
        com->PaintTo(image);
        const auto t1 = Clock::now();
        image.fill(Qt::white);
        PlainDraw(image, rects, texts, outlined);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record(measure, "QPainter: the same texts and boxes", ours, floor, double(state.iterations()));
}

void BM_DrawList(benchmark::State& state)
{
    DrawBench(state, "List", ListText(), "list of 1,000 rows, one drawing");
}
BENCHMARK(BM_DrawList)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawSiteMap(benchmark::State& state)
{
    DrawBench(state, "SiteMap", SiteMapText(), "site map of 500 boxes, one drawing");
}
BENCHMARK(BM_DrawSiteMap)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int TreeLines = 1000;

// Folders of ten files two levels deep, each folder open: every line shows.
// `edit` marks every line, so that each text is new, as a tree read from a
// file is: nothing of an earlier text is measured already.
QString TreeText(int edit)
{
    QStringList lines{QStringLiteral("[-]Project %1").arg(edit)};
    for (int folder = 0; lines.size() < TreeLines; ++folder) {
        lines << QStringLiteral(".[-]Folder %1 (%2)").arg(folder).arg(edit);
        for (int file = 0; file < 10 && lines.size() < TreeLines; ++file)
            lines << QStringLiteral("..File %1.%2.txt (%3)").arg(folder).arg(file).arg(edit);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The text rectangles as the tree laid them out, for the floor: what is left
// of each row after its expander and icon.
QList<QRectF> TreeTextRects(const TVellTreeEx& tree)
{
    QList<QRectF> rects;
    for (const TreeNodes::TNode& node : tree.Nodes())
        rects << QRectF(QPointF(node.IconArea.right() + 6, node.ItemArea.top()), node.ItemArea.bottomRight());
    return rects;
}

// The floor's texts are drawn left-aligned and centred upright, as the rows'.
void PlainDrawLeft(QImage& image, const QList<QRectF>& rects, const QStringList& texts)
{
    QPainter painter(&image);
    QFont font(Fmx::TFont::DefaultFamily());
    font.setPixelSize(12);
    painter.setFont(font);
    for (int i = 0; i < rects.size(); ++i)
        painter.drawText(rects[i], Qt::AlignLeft | Qt::AlignVCenter, texts.value(i));
}

// A new text each time (as typing into the tree's text does), read into
// nodes and drawn whole, beside QPainter drawing the rows' texts.
void BM_ParseAndDrawTree(benchmark::State& state)
{
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent("Tree", nullptr, nullptr, -1);
    auto* tree = dynamic_cast<TVellTreeEx*>(com.get());
    tree->SetHeight(TreeLines * tree->ItemHeight()->Value() + 2);
    tree->SetText(TreeText(0));
    QImage image(int(com->Width()) + 1, int(com->Height()) + 1, QImage::Format_ARGB32_Premultiplied);
    com->PaintTo(image);
    QStringList texts;
    for (const TreeNodes::TNode& node : tree->Nodes())
        texts << node.NodeText;
    const QList<QRectF> rects = TreeTextRects(*tree);
    if (tree->DrawnRows() != TreeLines)
        state.SkipWithError("the tree did not draw every line");
    double ours = 0, floor = 0;
    int edit = 0;
    for (auto _ : state) {
        const QString text = TreeText(++edit);
        image.fill(Qt::white);
        const auto t0 = Clock::now();
        tree->SetText(text);
        com->PaintTo(image);
        const auto t1 = Clock::now();
        texts.clear();
        for (const TreeNodes::TNode& node : tree->Nodes())
            texts << node.NodeText;
        image.fill(Qt::white);
        const auto t2 = Clock::now();
        PlainDrawLeft(image, rects, texts);
        const auto t3 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t2, t3);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("tree of 1,000 lines, text read and drawn", "QPainter: the same texts", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_ParseAndDrawTree)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same tree drawn again with nothing changed, as a paint of the page
// does when something else on it moves.
void BM_RedrawTree(benchmark::State& state)
{
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent("Tree", nullptr, nullptr, -1);
    auto* tree = dynamic_cast<TVellTreeEx*>(com.get());
    tree->SetHeight(TreeLines * tree->ItemHeight()->Value() + 2);
    tree->SetText(TreeText(0));
    QImage image(int(com->Width()) + 1, int(com->Height()) + 1, QImage::Format_ARGB32_Premultiplied);
    com->PaintTo(image);
    QStringList texts;
    for (const TreeNodes::TNode& node : tree->Nodes())
        texts << node.NodeText;
    const QList<QRectF> rects = TreeTextRects(*tree);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        const auto t0 = Clock::now();
        com->PaintTo(image);
        const auto t1 = Clock::now();
        image.fill(Qt::white);
        PlainDrawLeft(image, rects, texts);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("tree of 1,000 lines, drawn again unchanged", "QPainter: the same texts", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_RedrawTree)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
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
