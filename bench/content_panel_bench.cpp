// The first show of a content panel's layer that includes another page of
// 1,000 components: the page holding the panel loaded onto the canvas, which
// expands the included page into the shown layer and builds its components,
// beside loading the included page itself onto a canvas in the same run.
// The ratio is what the inclusion adds (aim: at most 1.2 x). Each side
// checks that it built the 1,000 components, so a layer that shows only its
// prompt cannot pass for a fast one: until the canvas expands the pages its
// layers include when it loads a page, the benchmark stops with that error.
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <string>

namespace {

using BenchRatios::Clock;
using BenchRatios::Ms;

constexpr int ComponentCount = 1000;
const QSize PageSize(1200, 2000);

TVellProjectParams Params()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = PageSize;
    return params;
}

TVellPage* NewPage(TVellDocument& doc, const QString& title, const QByteArray& xml)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), title);
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page->PageDocument()->SetPageSize(PageSize);
    return page;
}

// A page with one content panel whose only layer includes the page of id.
QByteArray PanelPageXml(const QString& includedID)
{
    const QByteArray w = QByteArray::number(PageSize.width());
    const QByteArray h = QByteArray::number(PageSize.height());
    const QByteArray size = "x=\"0\" y=\"0\" w=\"" + w + "\" h=\"" + h + "\" zOrder=\"0\"";
    return "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"" + w + "\" measureH=\"" + h +
           "\" defaultW=\"" + w + "\" defaultH=\"" + h + "\"><controls>"
           "<control controlID=\"CP\" controlTypeID=\"ContentPanel\" " + size + "><groupChildrenDescriptors>"
           "<control controlID=\"L1\" controlTypeID=\"ScrollArea\" " + size + "><alias>Layer 1</alias>"
           "<groupChildrenDescriptors><control controlID=\"VP\" controlTypeID=\"ScrollViewPort\" " + size +
           "><alias>viewPort</alias><links><link linkType=\"ltIncludePage\" isApplyIncludePage=\"True\" "
           "targetPageID=\"" + includedID.toUtf8() + "\"/></links></control></groupChildrenDescriptors></control>"
           "</groupChildrenDescriptors></control></controls></vellup>";
}

TVellScrollArea* ShownLayer(TVellPageWorker& worker)
{
    auto* panel = dynamic_cast<TVellContentPanel*>(worker.RootGroup()->GetComByID(QStringLiteral("CP"), true));
    return panel ? dynamic_cast<TVellScrollArea*>(panel->SelectedItem()) : nullptr;
}

// The components the shown layer of the page's content panel holds.
int ShownLayerComponents(TVellPageWorker& worker)
{
    TVellScrollArea* layer = ShownLayer(worker);
    return layer && layer->ViewPort() ? int(layer->ViewPort()->Items().size()) : -1;
}

void BM_IncludedLayerFirstShow(benchmark::State& state)
{
    RealisticPage::TLayout layout;
    layout.Count = ComponentCount;
    layout.Columns = 25;
    TVellDocument doc;
    TVellPage* included =
        NewPage(doc, QStringLiteral("Included"), RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize));
    TVellPage* holder = NewPage(doc, QStringLiteral("Holder"), PanelPageXml(included->ID()));
    double ours = 0, floor = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        TVellPageWorker shown(Params());
        TVellPageWorker plain(Params());
        state.ResumeTiming();
        const auto t0 = Clock::now();
        shown.Session().LoadPage(holder, false, false);
        if (TVellScrollArea* layer = ShownLayer(shown))
            layer->LoadContent();
        const auto t1 = Clock::now();
        plain.Session().LoadPage(included, false, false);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
        state.PauseTiming();
        // Invisible kinds (pop-ups, timers) of the included page go to the
        // top of the page that includes it.
        const int inLayer = ShownLayerComponents(shown) + int(shown.RootGroup()->Items().size()) - 1;
        const int onPage = int(plain.RootGroup()->Items().size());
        if (inLayer != onPage || onPage != ComponentCount) {
            const std::string error = QStringLiteral("the layer holds %1 components, the page %2")
                                          .arg(inLayer)
                                          .arg(onPage)
                                          .toStdString();
            state.SkipWithError(error.c_str());
            failed = true;
            break;
        }
        shown.Session().Clear(false, false);
        plain.Session().Clear(false, false);
        state.ResumeTiming();
    }
    // A figure of a layer that built nothing would be no figure of this.
    if (failed)
        return;
    BenchRatios::Record("first show of a layer including 1,000 components", "the same page loaded onto a canvas",
                        ours, floor, double(state.iterations()));
}
BENCHMARK(BM_IncludedLayerFirstShow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
