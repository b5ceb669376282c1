// One property edit in a cell of a 20 x 20 repeater, repeated by the mirror
// in the other 399 cells, beside setting the same property on 400 plain
// buttons and telling each of them, in the same run. The ratio is what the
// mirror adds: finding each copy by its repeat ID and keeping its delivery
// off while it changes (aim: at most 2 x).
//
// A stored repeater of 8,460 cells (a button each) opened on the canvas,
// beside a page of the same 8,460 buttons in plain groups: what reading a
// repeater adds, its check for two cells of one place included (once a
// comparison of every pair of cells, 36-43 s).
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>

#include <memory>
#include <vector>

namespace {

using BenchRatios::Clock;
using BenchRatios::Ms;

constexpr int Side = 20;

QString SeedXml()
{
    return QStringLiteral(
        "<controls><control controlID=\"G\" controlTypeID=\"__group__\" x=\"0\" y=\"0\" w=\"60\" h=\"20\" zOrder=\"0\">"
        "<groupChildrenDescriptors>"
        "<control controlID=\"B\" controlTypeID=\"Button\" x=\"0\" y=\"0\" w=\"60\" h=\"20\" zOrder=\"0\"/>"
        "</groupChildrenDescriptors></control></controls>");
}

void Tell(TVellComponent& com, int size)
{
    com.DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(QStringLiteral("TextSize"), size, nullptr, false));
}

void BM_MirroredEdit(benchmark::State& state)
{
    auto repeater = TVellComponent::Construct<TVellRepeater>(nullptr, QStringLiteral("Repeater"), nullptr, -1);
    repeater->SetSize(QSizeF(60, 20));
    repeater->CreateSeed(SeedXml(), 20, 60);
    repeater->SetSize(QSizeF(Side * 80 - 20, Side * 40 - 20));
    if (repeater->Cells().size() != Side * Side) {
        state.SkipWithError("the grid was not built");
        return;
    }
    TVellComponent* edited = repeater->CellAt(0, 0)->Items().first();
    std::vector<std::unique_ptr<TVellButton>> plain;
    for (int i = 0; i < Side * Side; ++i)
        plain.push_back(TVellComponent::Construct<TVellButton>(nullptr, QStringLiteral("Button"), nullptr, -1));
    double ours = 0, floor = 0;
    int size = 10;
    for (auto _ : state) {
        size = size == 10 ? 11 : 10;
        const auto t0 = Clock::now();
        edited->SetComponentPropValue(QStringLiteral("TextSize"), size);
        Tell(*edited, size);
        const auto t1 = Clock::now();
        for (const auto& button : plain) {
            button->SetComponentPropValue(QStringLiteral("TextSize"), size);
            Tell(*button, size);
        }
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    if (repeater->CellAt(Side - 1, Side - 1)->Items().first()->GetComponentPropValue(QStringLiteral("TextSize")) !=
        size)
        state.SkipWithError("the edit did not reach the last cell");
    BenchRatios::Record("one edit mirrored into 20 x 20 cells", "the same property on 400 plain buttons", ours,
                        floor, double(state.iterations()));
}
BENCHMARK(BM_MirroredEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int StoredCols = 90;
constexpr int StoredRows = 94;

// A page of one component holding StoredCols x StoredRows cells of a button
// each: a repeater and its cells, or a plain group of plain groups.
QByteArray StoredPage(const char* outer, const char* cell)
{
    QByteArray xml = R"(<vellup version="5.0" minAllowVersion="5.0" measureW="1000" measureH="1280" )"
                     R"(defaultW="1000" defaultH="1280"><controls>)";
    xml += QStringLiteral(R"(<control controlID="R" controlTypeID="%1" x="0" y="0" w="%2" h="%3" zOrder="0">)"
                          R"(<groupChildrenDescriptors>)")
               .arg(QLatin1String(outer))
               .arg(StoredCols * 10)
               .arg(StoredRows * 10)
               .toUtf8();
    for (int i = 0; i < StoredCols * StoredRows; ++i) {
        const int row = i / StoredCols, col = i % StoredCols;
        xml += QStringLiteral(R"(<control controlID="C%1" controlTypeID="%2" x="%3" y="%4" w="10" h="10" )"
                              R"(zOrder="%1"><row>%5</row><col>%6</col><groupChildrenDescriptors>)"
                              R"(<control controlID="B%1" controlTypeID="Button" x="0" y="0" w="10" h="10" )"
                              R"(zOrder="0"/></groupChildrenDescriptors></control>)")
                   .arg(i)
                   .arg(QLatin1String(cell))
                   .arg(col * 10)
                   .arg(row * 10)
                   .arg(row)
                   .arg(col)
                   .toUtf8();
    }
    xml += R"(</groupChildrenDescriptors><layout>rlTile</layout><horiGap>0</horiGap><vertGap>0</vertGap>)"
           R"(<itemWidth>10</itemWidth><itemHeight>10</itemHeight></control></controls></vellup>)";
    return xml;
}

TVellProjectParams StoredParams()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = QSize(1000, 1280);
    return params;
}

// Milliseconds the canvas takes to open the page; count is the components
// it holds below the root afterwards.
double OpenOnCanvas(const QByteArray& xml, qsizetype& count)
{
    TVellDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Stored"));
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    TVellPageWorker worker(StoredParams());
    const auto t0 = Clock::now();
    worker.Session().LoadPage(page, false, false);
    const double ms = Ms(t0, Clock::now());
    auto* outer = dynamic_cast<TVellGroup*>(worker.RootGroup()->Items().value(0));
    count = outer ? outer->Items().size() : 0;
    return ms;
}

void BM_StoredRepeaterOpens(benchmark::State& state)
{
    const QByteArray repeater = StoredPage("Repeater", "RepeaterItem");
    const QByteArray groups = StoredPage("__group__", "__group__");
    double ours = 0, floor = 0;
    for (auto _ : state) {
        qsizetype cells = 0, plain = 0;
        const double a = OpenOnCanvas(repeater, cells);
        const double b = OpenOnCanvas(groups, plain);
        if (cells != StoredCols * StoredRows || plain != cells) {
            state.SkipWithError("not every stored cell was read");
            return;
        }
        ours += a;
        floor += b;
        state.SetIterationTime(a / 1000);
    }
    BenchRatios::Record("a stored repeater of 8,460 cells opened", "8,460 plain groups of the same buttons", ours,
                        floor, double(state.iterations()));
}
BENCHMARK(BM_StoredRepeaterOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
