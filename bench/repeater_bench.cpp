// One property edit in a cell of a 20 x 20 repeater, repeated by the mirror
// in the other 399 cells, beside setting the same property on 400 plain
// buttons and telling each of them, in the same run. The ratio is what the
// mirror adds: finding each copy by its repeat ID and keeping its delivery
// off while it changes (aim: at most 2 x).
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/kinds/containers/UVellRepeater.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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
