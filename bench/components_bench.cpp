// Creating, writing and reading components, as opening and saving a page of
// many components does. Each figure is printed beside pugixml doing the same
// with the elements alone, in the same run: making the same element trees
// (create), copying them into a page and saving it (write, both through each
// component's own element and the way a page save writes them), parsing the
// page (read); the ratio shows what the component model adds. Making and
// reading are measured once more with the interactions registered, as the
// program runs: each component then also has its links, entries and the
// commands it accepts as a target; a page of kinds whose text becomes items
// is made and read that way too. Writing, and a page save of either mix, are
// measured with the interactions registered as well; and a page of the kinds
// with items whose every item links to a page and has a click of its own. Making and freeing the
// components alone, beside the read's floor, shows how much of a read's ratio
// is not reading at all.
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageComponents.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include "BenchRatios.h"
#include "common/InteractionsRegistration.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QBuffer>

#include <malloc.h>
#include <map>
#include <sstream>

namespace {

constexpr int ComponentCount = 10000;

// A mix of kinds in the proportions of a page: mostly the common ones.
const QStringList& KindMix()
{
    static const QStringList kinds = {"Label", "Button", "Shape", "TextInput", "Image", "Icon",
                                      "Line", "CheckBox", "Label", "Button"};
    return kinds;
}

// The kinds whose text becomes items, each item with a link and an entry of
// its own once they are made.
const QStringList& ItemKindMix()
{
    static const QStringList kinds = {"Menu", "MenuBar", "Tab", "List", "ComboBox",
                                      "Tree", "Table", "DataGrid", "Accordion", "BreadCrumbs"};
    return kinds;
}

std::vector<std::unique_ptr<TVellComponent>> CreateComponents(const QStringList& kinds = KindMix(),
                                                              int count = ComponentCount)
{
    std::vector<std::unique_ptr<TVellComponent>> coms;
    coms.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        coms.push_back(ComFactory().CreateComponent(kinds[i % kinds.size()], nullptr, nullptr, -1));
    return coms;
}

std::string WritePage(std::vector<std::unique_ptr<TVellComponent>>& coms)
{
    pugi::xml_document page;
    pugi::xml_node controls = page.append_child("controls");
    for (auto& com : coms)
        controls.append_copy(com->XmlNode());
    std::ostringstream out;
    page.save(out, "", pugi::format_raw);
    return out.str();
}

// The components as a page hands them to its document when it is saved.
class TBenchPageComponents : public IVellPageComponents {
public:
    explicit TBenchPageComponents(const std::vector<std::unique_ptr<TVellComponent>>& coms)
    {
        for (const auto& com : coms)
            FComs.append(com.get());
    }
    QList<TVellComponent*> PageComs() const override { return FComs; }
    int AllComsCount() const override { return int(FComs.size()); }
    void CreateComsFromControls(pugi::xml_node) override {}

private:
    QList<TVellComponent*> FComs;
};

// What a page save does: every component writes into the page document,
// which is then turned into the bytes stored in the project.
QByteArray SavePage(const IVellPageComponents& coms)
{
    TVellPageDocument document;
    document.WriteComponents(coms);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.SaveToStream(buffer);
    return buffer.data();
}

using BenchRatios::Clock;
using BenchRatios::Ms;

// One written element of each kind of a mix, as the floor's templates.
const pugi::xml_document& KindTemplates(const QStringList& kinds)
{
    static std::map<const QStringList*, pugi::xml_document> docs;
    pugi::xml_document& doc = docs[&kinds];
    if (!doc.first_child()) {
        pugi::xml_node root = doc.append_child("kinds");
        for (const QString& kind : kinds)
            root.append_copy(ComFactory().CreateComponent(kind, nullptr, nullptr, -1)->XmlNode());
    }
    return doc;
}

void PlainCreate(pugi::xml_document& page, const QStringList& kinds)
{
    std::vector<pugi::xml_node> templates;
    for (pugi::xml_node kind : KindTemplates(kinds).first_child().children())
        templates.push_back(kind);
    pugi::xml_node controls = page.append_child("controls");
    for (int i = 0; i < ComponentCount; ++i)
        controls.append_copy(templates[size_t(i) % templates.size()]);
}

std::string PlainWrite(const pugi::xml_document& source)
{
    pugi::xml_document page;
    pugi::xml_node controls = page.append_child("controls");
    for (pugi::xml_node element : source.child("controls").children("control"))
        controls.append_copy(element);
    std::ostringstream out;
    page.save(out, "", pugi::format_raw);
    return out.str();
}

void Record(benchmark::State& state, const char* measure, double ours, double floor, const char* floorName,
            const char* per = "10,000")
{
    BenchRatios::Record(std::string("component ") + measure + " (per " + per + ")", floorName, ours, floor,
                        double(state.iterations()));
}

// As the program runs: every component also has its links, its entries
// and the commands it accepts as an interaction target.
struct TInteractionsOn {
    TInteractionsOn() { RegisterInteractions(); }
    ~TInteractionsOn() { UnregisterInteractions(); }
};

void MeasureCreate(benchmark::State& state, const char* measure, const QStringList& kinds = KindMix())
{
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto coms = CreateComponents(kinds);
        benchmark::DoNotOptimize(coms.data());
        const auto t1 = Clock::now();
        pugi::xml_document page;
        PlainCreate(page, kinds);
        benchmark::DoNotOptimize(page.first_child());
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    Record(state, measure, ours, floor, "pugixml: the same elements");
}

void BM_CreateComponents(benchmark::State& state)
{
    MeasureCreate(state, "create");
}
BENCHMARK(BM_CreateComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CreateComponentsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureCreate(state, "create, with interactions");
}
BENCHMARK(BM_CreateComponentsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CreateItemKindsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureCreate(state, "create, kinds with items, with interactions", ItemKindMix());
}
BENCHMARK(BM_CreateItemKindsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times `write` on the components beside the floor copying and saving the
// elements they wrote.
template <typename Write>
void MeasureWrite(benchmark::State& state, const char* measure, Write write, const QStringList& kinds = KindMix())
{
    auto coms = CreateComponents(kinds);
    const TBenchPageComponents page(coms);
    pugi::xml_document source;
    const std::string written = WritePage(coms);
    source.load_buffer(written.data(), written.size());
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto text = write(coms, page);
        benchmark::DoNotOptimize(text.data());
        const auto t1 = Clock::now();
        std::string plain = PlainWrite(source);
        benchmark::DoNotOptimize(plain.data());
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    Record(state, measure, ours, floor, "pugixml: copy and save");
}

void BM_WriteComponents(benchmark::State& state)
{
    MeasureWrite(state, "write", [](auto& coms, const auto&) { return WritePage(coms); });
}
BENCHMARK(BM_WriteComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SavePageComponents(benchmark::State& state)
{
    MeasureWrite(state, "write, as a page save", [](auto&, const auto& page) { return SavePage(page); });
}
BENCHMARK(BM_SavePageComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

// Writing, as the program writes: the components' links and entries are
// looked at, never made, unless they lead somewhere.
void BM_WriteComponentsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureWrite(state, "write, with interactions", [](auto& coms, const auto&) { return WritePage(coms); });
}
BENCHMARK(BM_WriteComponentsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SavePageComponentsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureWrite(state, "write, as a page save, with interactions",
                 [](auto&, const auto& page) { return SavePage(page); });
}
BENCHMARK(BM_SavePageComponentsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SavePageItemKindsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureWrite(
        state, "write, as a page save, kinds with items, with interactions",
        [](auto&, const auto& page) { return SavePage(page); }, ItemKindMix());
}
BENCHMARK(BM_SavePageItemKindsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

// One item's link to a page and its click that sets a text and moves a
// panel, as a prototype's menus and lists have them.
void AddItemInteractions(pugi::xml_node element, int items, int com)
{
    pugi::xml_node links = element.child("links") ? element.child("links") : element.append_child("links");
    pugi::xml_node data = element.child("interactiveData") ? element.child("interactiveData")
                                                            : element.append_child("interactiveData");
    links.remove_children();
    data.remove_children();
    for (int i = 0; i < items; ++i) {
        const std::string page = "P" + std::to_string((com + i) % 50);
        pugi::xml_node link = links.append_child("link");
        link.append_attribute("targetPageID").set_value(page.c_str());
        link.append_attribute("linkType").set_value("ltPageLink");
        link.append_attribute("isApplyIncludePage").set_value("False");
        const std::string entry = R"x(<entry title="Item+)x" + std::to_string(i) + R"x("><area shape="0" alt="" ID="" coords="(0,)x" +
            std::to_string(i * 20) + R"x(,80,20)"/><events title=""><event eventType="atClick" isChecked="True">)x"
            R"x(<behaviour title="Show" isChecked="True" isWait="False" isLoop="False" execMode="emParallel">)x"
            R"x(<target targetID="PANEL-1" isChecked="True" isAutoRecovery="True" isLoop="False" execMode="emSequence">)x"
            R"x(<command name="Move" isChecked="True" descrition=""><param name="AniDuration" value="200" varType="3" description=""/>)x"
            R"x(<param name="ByX" value="-12.75" varType="4" description=""/></command></target>)x"
            R"x(<target targetID="COM-1" isChecked="True" isAutoRecovery="False" isLoop="False" execMode="emSequence">)x"
            R"x(<command name="Set Text" isChecked="True" descrition=""><param name="ToValue" value="Chosen" varType="256" description=""/>)x"
            R"x(</command></target></behaviour></event></events></entry>)x";
        pugi::xml_document fragment;
        fragment.load_buffer(entry.data(), entry.size());
        data.append_copy(fragment.first_child());
    }
}

// A page of the kinds with items, every item linked to a page and with a
// click of its own, read in as a page's components are.
std::vector<std::unique_ptr<TVellComponent>> CreateInteractiveItemKinds(int count)
{
    std::vector<std::unique_ptr<TVellComponent>> coms = CreateComponents(ItemKindMix(), count);
    for (int i = 0; i < count; ++i) {
        pugi::xml_document element;
        pugi::xml_node copy = element.append_copy(coms[size_t(i)]->XmlNode());
        const auto* text = dynamic_cast<const TVellTextComponent*>(coms[size_t(i)].get());
        const int items = text ? std::max(1, int(text->Items().size())) : 1;
        AddItemInteractions(copy, std::min(items, 8), i);
        coms[size_t(i)]->SetXmlNode(copy);
    }
    return coms;
}

// A page of 1,000 such components saved, beside pugixml copying and saving
// the elements they wrote.
void BM_SavePageOfInteractiveItemKinds(benchmark::State& state)
{
    const TInteractionsOn interactions;
    constexpr int Count = 1000;
    auto coms = CreateInteractiveItemKinds(Count);
    const TBenchPageComponents page(coms);
    const QByteArray saved = SavePage(page);
    if (!saved.contains("<command") || !saved.contains("targetPageID"))
        state.SkipWithError("the components lost their interactions");
    pugi::xml_document source;
    const std::string written = WritePage(coms);
    source.load_buffer(written.data(), written.size());
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QByteArray text = SavePage(page);
        benchmark::DoNotOptimize(text.data());
        const auto t1 = Clock::now();
        std::string plain = PlainWrite(source);
        benchmark::DoNotOptimize(plain.data());
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    Record(state, "write, as a page save, kinds with items, every item linked and clickable", ours, floor,
           "pugixml: copy and save", "1,000");
}
BENCHMARK(BM_SavePageOfInteractiveItemKinds)->UseManualTime()->Unit(benchmark::kMillisecond);

void MeasureRead(benchmark::State& state, const char* measure, const QStringList& kinds = KindMix(),
                 int count = ComponentCount)
{
    auto written = CreateComponents(kinds, count);
    const std::string text = WritePage(written);
    written.clear();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            pugi::xml_document page;
            page.load_buffer(text.data(), text.size());
            std::vector<std::unique_ptr<TVellComponent>> coms;
            coms.reserve(size_t(count));
            for (pugi::xml_node element : page.child("controls").children("control")) {
                const QString typeID = QString::fromUtf8(element.attribute("controlTypeID").value());
                coms.push_back(ComFactory().CreateComponent(typeID, nullptr, nullptr, -1));
                coms.back()->SetXmlNode(element);
            }
            benchmark::DoNotOptimize(coms.data());
        }
        const auto t1 = Clock::now();
        {
            pugi::xml_document parsed;
            parsed.load_buffer(text.data(), text.size());
            benchmark::DoNotOptimize(parsed.first_child());
        }
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    Record(state, measure, ours, floor, "pugixml: parse", count == ComponentCount ? "10,000" : "1,000");
}

void BM_ReadComponents(benchmark::State& state)
{
    MeasureRead(state, "read");
}
BENCHMARK(BM_ReadComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same read at the size of a large page: 10,000 components of 3-4 KB
// each no longer fit the processor's caches, a page of 1,000 does, while
// the parse streams through its text at either size.
void BM_ReadPageOfComponents(benchmark::State& state)
{
    MeasureRead(state, "read, a page of 1,000", KindMix(), 1000);
}
BENCHMARK(BM_ReadPageOfComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadComponentsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureRead(state, "read, with interactions");
}
BENCHMARK(BM_ReadComponentsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadItemKindsWithInteractions(benchmark::State& state)
{
    const TInteractionsOn interactions;
    MeasureRead(state, "read, kinds with items, with interactions", ItemKindMix());
}
BENCHMARK(BM_ReadItemKindsWithInteractions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The part of a read that is not reading: the components a read makes and
// frees, each kind made by the factory and freed, nothing read into it,
// beside the same parse as the read's floor. What this takes of the parse is
// a read's least ratio whatever reading costs.
void BM_MakeAndFreeComponents(benchmark::State& state)
{
    const TInteractionsOn interactions;
    auto written = CreateComponents(KindMix());
    const std::string text = WritePage(written);
    written.clear();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CreateComponents(KindMix()).data());
        const auto t1 = Clock::now();
        {
            pugi::xml_document parsed;
            parsed.load_buffer(text.data(), text.size());
            benchmark::DoNotOptimize(parsed.first_child());
        }
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    Record(state, "make and free, nothing read, with interactions", ours, floor, "pugixml: parse");
}
BENCHMARK(BM_MakeAndFreeComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

// A page whose only component is a nest of groups: loading it once took time
// growing with the cube of the depth (each level re-showed all below it) and
// memory with its square (each group kept its subtree's XML). The figure per
// level should stay flat as the depth doubles.
QByteArray DeepNestPage(int depth)
{
    QByteArray xml = R"(<control controlID="Leaf" controlTypeID="Button" x="0" y="0" w="10" h="10" zOrder="0"/>)";
    for (int level = depth; level > 0; --level)
        xml = R"(<control controlID="N)" + QByteArray::number(level)
            + R"(" controlTypeID="__group__" x="0" y="0" w="100" h="100" zOrder="0"><groupChildrenDescriptors>)" + xml
            + "</groupChildrenDescriptors></control>";
    return R"(<vellup version="5.0" minAllowVersion="5.0" defaultW="400" defaultH="300"><controls>)" + xml
        + "</controls></vellup>";
}

void BM_LoadDeepNest(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const QByteArray content = DeepNestPage(depth);
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = QSize(400, 300);
    for (auto _ : state) {
        TVellDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Deep"));
        QBuffer buffer;
        buffer.setData(content);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        TVellPageWorker worker(params);
        benchmark::DoNotOptimize(worker.Session().LoadPage(page, false, false));
        worker.Session().SavePageComsData(true);
    }
    state.counters["per_level"] = benchmark::Counter(double(state.iterations()) * depth,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadDeepNest)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Each side frees megabytes that the other then takes again. With the
    // heap handing freed memory back at once, a side's figure depended on
    // what ran before it (the floor's copy and save took 7 ms after one side
    // and 60-80 ms after the other, in page faults alone); a heap that keeps
    // what it freed, as a running editor's does, lets both start warm.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A page document asks the project-manager factory for its data store.
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
