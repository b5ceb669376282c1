// The property area on a selection change: filling the generated editors
// for 1 and for 100 selected components of mixed kinds, beside the widget
// toolkit doing the same work plainly in the same run: as many plain
// editors of the same sorts (line edits, spin boxes, combo boxes, buttons,
// labels) as the filled area shows, kept like the area's, given their
// values and laid out. The empty build of the five panels is timed beside
// the making of as many plain editors as it holds. The installed font families
// are listed, and the editors built once, before anything is timed: the
// system's font scan and a process's first widgets are no part of either
// figure (the font editor fills its list only when first opened). Posted
// events are delivered between rounds, as the program's event loop does.
#include "../tests/model/document/TMemoryDocument.h"
#include "../tests/model/components/GroupTestWorker.h"

#include "ui/controls/TQxComboColorBox.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/components/core/UVellComponent.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// A page of an in-memory project on the editor's own page worker.
struct TBenchPage {
    TBenchPage() : Worker(Params()) { Page = Doc.AddPage(Doc.MainModule(), "P"); }
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }
    QList<TVellComponent*> LoadMixed(int count)
    {
        static const char* kinds[] = {"Button", "Label", "Shape", "TextInput", "CheckBox", "Image"};
        QString body;
        for (int i = 0; i < count; ++i)
            body += GroupTest::Ctl(kinds[i % 6], QStringLiteral("B%1").arg(i), (i % 10) * 60, (i / 10) * 30, 50, 20, i);
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" + GroupTest::Controls(body) + "</vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        Page->PageDocument()->LoadFromStream(buffer);
        Worker.Session().LoadPage(Page, false, false);
        QList<TVellComponent*> coms;
        for (int i = 0; i < count; ++i)
            coms << Worker.RootGroup()->GetComByID(QStringLiteral("B%1").arg(i), true);
        return coms;
    }
    TMemoryDocument Doc;
    TVellPageWorker Worker;
    TVellPage* Page = nullptr;
};

// The five panels of the property area with their rows and editors, as the
// area makes them once.
void BuildEditorsEmpty(QWidget& host)
{
    for (auto make : {&TVellPropPanelBase::CreatePositionPanel, &TVellPropPanelBase::CreateSizePanel,
                      &TVellPropPanelBase::CreateTextPanel, &TVellPropPanelBase::CreateTextPanel2,
                      &TVellPropPanelBase::CreateCommonPanel})
        make(&host)->Initia();
    benchmark::DoNotOptimize(host.children().size());
}

// No event loop runs here: the events widgets post would pile up and make
// every later widget's destruction walk them. They are handed out between
// the timed parts, as a running program's loop would.
void DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How many editors of each sort the area holds, or only those it shows.
struct TEditorCounts {
    int Lines = 0, Spins = 0, Combos = 0, Buttons = 0, Labels = 0;
};

// What a colour box's drop-down holds (made up front or on first opening)
// is no editor the area shows.
bool InsideColorBox(const QWidget* w)
{
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (dynamic_cast<const TQxComboColorBox*>(up))
            return true;
    return false;
}

TEditorCounts CountEditors(const QWidget& area, bool shownOnly)
{
    TEditorCounts n;
    for (const QWidget* w : area.findChildren<QWidget*>()) {
        if ((shownOnly && !w->isVisibleTo(&area)) || InsideColorBox(w))
            continue;
        if (qobject_cast<const QAbstractSpinBox*>(w))
            ++n.Spins;
        else if (qobject_cast<const QComboBox*>(w))
            ++n.Combos;
        else if (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
                 !qobject_cast<const QComboBox*>(w->parentWidget()))
            ++n.Lines;
        else if (qobject_cast<const QAbstractButton*>(w))
            ++n.Buttons;
        else if (qobject_cast<const QLabel*>(w))
            ++n.Labels;
    }
    return n;
}

// The same editors made plainly, once, and kept as the area keeps its own;
// a selection change gives every one its value and lays the column out.
class TPlainEditors {
public:
    explicit TPlainEditors(const TEditorCounts& n) : FLayout(new QVBoxLayout(&FHost))
    {
        for (int i = 0; i < n.Lines; ++i)
            FLines << Add(new QLineEdit);
        for (int i = 0; i < n.Spins; ++i) {
            FSpins << Add(new QDoubleSpinBox);
            FSpins.last()->setRange(-10000, 10000);
        }
        for (int i = 0; i < n.Combos; ++i) {
            FCombos << Add(new QComboBox);
            FCombos.last()->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        }
        for (int i = 0; i < n.Buttons; ++i)
            FChecks << Add(new QCheckBox(QStringLiteral("option %1").arg(i)));
        for (int i = 0; i < n.Labels; ++i)
            FLabels << Add(new QLabel);
        FHost.ensurePolished();
    }
    void Fill(int round)
    {
        for (int i = 0; i < FLines.size(); ++i)
            FLines[i]->setText(QStringLiteral("value %1 %2").arg(i).arg(round));
        for (int i = 0; i < FSpins.size(); ++i)
            FSpins[i]->setValue(i + round % 7);
        for (int i = 0; i < FCombos.size(); ++i)
            FCombos[i]->setCurrentIndex((i + round) % 3);
        for (int i = 0; i < FChecks.size(); ++i)
            FChecks[i]->setChecked((i + round) % 2 == 0);
        for (int i = 0; i < FLabels.size(); ++i)
            FLabels[i]->setText(QStringLiteral("Property %1 %2").arg(i).arg(round % 2));
        FLayout->invalidate();
        FLayout->activate();
    }

private:
    template <class TWidget>
    TWidget* Add(TWidget* widget)
    {
        FLayout->addWidget(widget);
        return widget;
    }
    QWidget FHost;
    QVBoxLayout* FLayout;
    QList<QLineEdit*> FLines;
    QList<QDoubleSpinBox*> FSpins;
    QList<QComboBox*> FCombos;
    QList<QCheckBox*> FChecks;
    QList<QLabel*> FLabels;
};

// Only the making is timed; the host is made and torn down outside. The
// floor makes as many plain editors of the same sorts as the area holds.
void BM_BuildEditorsEmpty(benchmark::State& state)
{
    TEditorCounts counts;
    {
        QWidget area;
        BuildEditorsEmpty(area);
        counts = CountEditors(area, false);
    }
    double ours = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        DeliverPostedEvents();
        state.ResumeTiming();
        const auto t0 = BenchRatios::Clock::now();
        BuildEditorsEmpty(*host);
        const auto t1 = BenchRatios::Clock::now();
        state.PauseTiming();
        host.reset();
        DeliverPostedEvents();
        const auto t2 = BenchRatios::Clock::now();
        auto plain = std::make_unique<TPlainEditors>(counts);
        const auto t3 = BenchRatios::Clock::now();
        plain.reset();
        DeliverPostedEvents();
        state.ResumeTiming();
        ours += BenchRatios::Ms(t0, t1);
        floor += BenchRatios::Ms(t2, t3);
    }
    BenchRatios::Record("property area built empty", "plain editors of the same sorts, as many", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_BuildEditorsEmpty)->Unit(benchmark::kMillisecond);

void BM_SelectionToFilledPanel(benchmark::State& state)
{
    TBenchPage bench;
    const QList<TVellComponent*> coms = bench.LoadMixed(int(state.range(0)));
    TVellPropPanelContainer container(nullptr);
    container.SetPageWorker(&bench.Worker);
    container.LoadComProperties(bench.Page, coms);
    TPlainEditors plain(CountEditors(container, true));
    double ours = 0, floor = 0;
    int round = 0;
    for (auto _ : state) {
        // Alternate between the page and the selection so every round is a real change.
        state.PauseTiming();
        container.LoadComProperties(bench.Page, {});
        DeliverPostedEvents();
        state.ResumeTiming();
        const auto t0 = BenchRatios::Clock::now();
        container.LoadComProperties(bench.Page, coms);
        const auto t1 = BenchRatios::Clock::now();
        plain.Fill(++round);
        const auto t2 = BenchRatios::Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        floor += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
        state.PauseTiming();
        DeliverPostedEvents();
        state.ResumeTiming();
    }
    BenchRatios::Record("property panel, " + std::to_string(state.range(0)) + " selected of mixed kinds",
                        "plain editors of the same sorts", ours, floor, double(state.iterations()));
}
BENCHMARK(BM_SelectionToFilledPanel)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("HOME", sandbox.path().toUtf8());
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LanguageManager().LoadDefaultLanguage();
    benchmark::DoNotOptimize(GetTextFontList().size());
    // What the first editors of a process pay once (style and platform
    // plugins, the pictures of the colour editors) is no part of the floor.
    {
        QWidget warmUp;
        BuildEditorsEmpty(warmUp);
    }
    DeliverPostedEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
