// Labels read from stored elements whose texts were not measured before, as
// a page opened for the first time in a session sizes its captions, and
// whose texts were, as a page opened again does. Each figure is printed
// beside the font metrics alone measuring as many new texts (the width and
// the line height of each) in the same run; "ratio" is ours over theirs.
#include "platform/fmx/TCanvas.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/core/UVellComModels.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QFontMetricsF>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace {

constexpr int LabelCount = 300;

using BenchRatios::Clock;

// Texts no one has measured yet in this run.
QStringList NewTexts(const char* prefix)
{
    static int next = 0;
    QStringList texts;
    for (int i = 0; i < LabelCount; ++i)
        texts << QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(next++);
    return texts;
}

// One stored label for each text, at a size that does not fit it.
void WriteLabels(pugi::xml_document& doc, const QStringList& texts)
{
    const auto label = TVellComponent::Construct<TVellLabel>(nullptr, QStringLiteral("Label"), nullptr, -1);
    pugi::xml_node controls = doc.append_child("controls");
    for (const QString& text : texts) {
        pugi::xml_node element = controls.append_copy(label->XmlNode());
        element.attribute("w").set_value(50);
        element.attribute("h").set_value(30);
        pugi::xml_node stored = element.child("text") ? element.child("text") : element.append_child("text");
        stored.text().set(text.toUtf8().constData());
    }
}

std::vector<std::unique_ptr<TVellLabel>> ReadLabels(const pugi::xml_document& doc)
{
    std::vector<std::unique_ptr<TVellLabel>> labels;
    for (pugi::xml_node element : doc.child("controls").children()) {
        labels.push_back(TVellComponent::Construct<TVellLabel>(nullptr, QStringLiteral("Label"), nullptr, -1));
        labels.back()->SetXmlNode(element);
    }
    return labels;
}

double PlainMeasure(const QFont& font, const QStringList& texts)
{
    double sum = 0;
    for (const QString& text : texts) {
        const QFontMetricsF metrics(font);
        sum += metrics.horizontalAdvance(text) + metrics.height();
    }
    return sum;
}

// Reading the labels, beside the font metrics of as many new texts: the
// difference between the two benchmarks is what measuring new texts costs.
void MeasureLabels(benchmark::State& state, bool newTexts, const std::string& measure)
{
    const QFont font =
        TVellComponent::Construct<TVellLabel>(nullptr, QStringLiteral("Label"), nullptr, -1)->TextFont().ToQFont();
    pugi::xml_document measured;
    WriteLabels(measured, NewTexts("Item"));
    ReadLabels(measured);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pugi::xml_document fresh;
        if (newTexts)
            WriteLabels(fresh, NewTexts("Item"));
        const pugi::xml_document& doc = newTexts ? fresh : measured;
        const QStringList floorTexts = NewTexts("Floor");
        state.ResumeTiming();
        const auto t0 = Clock::now();
        auto labels = ReadLabels(doc);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(PlainMeasure(font, floorTexts));
        const auto t2 = Clock::now();
        state.PauseTiming();
        labels.clear();
        state.ResumeTiming();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record(measure, "font metrics of as many new texts", ours, plain, double(state.iterations()));
}

void BM_LabelsSizedToNewTexts(benchmark::State& state)
{
    MeasureLabels(state, true, "300 labels read with new texts");
}
BENCHMARK(BM_LabelsSizedToNewTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LabelsSizedToMeasuredTexts(benchmark::State& state)
{
    MeasureLabels(state, false, "300 labels read with texts measured before");
}
BENCHMARK(BM_LabelsSizedToMeasuredTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
