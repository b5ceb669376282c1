// The Interactions tab showing a busy component: a button whose click
// drives 50 targets with 200 commands (its other events one target each),
// beside the widget toolkit filling the same three lists with as many plain
// checkable rows in the same run. The editor below the lists is part of the
// tab's figure. Posted events are delivered between rounds, as the
// program's event loop does.
#include "../tests/model/document/TMemoryDocument.h"
#include "../tests/model/components/GroupTestWorker.h"

#include "base/texts/UVellLanguage.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/props/FrameInteractivePanel.h"

#include "BenchRatios.h"
#include "common/InteractionsRegistration.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

constexpr int TargetCount = 50;
// Four commands on each of the 50 targets give the 200 of the click event.
const char* const Commands[] = {"Move", "Resize", "Rotate", "Scale"};

// Builds the page as XML, loads it into the worker and then wires the interactions between the
// live components. The worker is declared after the document, so it is destroyed first, while the
// page it loaded still exists. Page and Source are plain pointers that this struct never deletes.
struct TBusyPage {
    TBusyPage() : Worker(Params())
    {
        Page = Doc.AddPage(Doc.MainModule(), "P");
        QString body = GroupTest::Ctl("Button", "S", 0, 0, 50, 20, 0);
        // Targets stand ten to a row, 60 apart across and 30 down, below the source button: T23
        // lands at 180, 100 and the last, T49, at 540, 160, inside the 800 x 600 page.
        for (int i = 0; i < TargetCount; ++i)
            body += GroupTest::Ctl("Button", QStringLiteral("T%1").arg(i), (i % 10) * 60, 40 + (i / 10) * 30, 50, 20,
                                   i + 1);
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" + GroupTest::Controls(body) + "</vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        Page->PageDocument()->LoadFromStream(buffer);
        // The page must have its content before the worker loads it, and the components can be
        // looked up by ID only after that.
        Worker.Session().LoadPage(Page, false, false);
        Source = Worker.RootGroup()->GetComByID("S", true);
        for (int i = 0; i < TargetCount; ++i) {
            TVellComponent* target = Worker.RootGroup()->GetComByID(QStringLiteral("T%1").arg(i), true);
            for (const char* command : Commands)
                Source->AddInteractiveCmd(0, "atClick", target, command, true);
        }
        // Three more events with one command each bring the source to four events, the number of
        // rows the plain event list gets.
        for (const char* event : {"atRightClick", "atDoubleClick", "atLoad"})
            Source->AddInteractiveCmd(0, event, Worker.RootGroup()->GetComByID("T0", true), "Move", true);
    }
    // Static because the constructor calls it to build Worker, before the later members are
    // initialised.
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }
    TMemoryDocument Doc;
    TVellPageWorker Worker;
    TVellPage* Page = nullptr;
    TVellComponent* Source = nullptr;
};

// The second call is needed because no event loop is running here: the general pass leaves objects
// queued by deleteLater alone, and they would pile up from round to round unless asked for by
// type.
void DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same rows as plain checkable items of three lists.
void FillPlainLists(QListWidget& events, QListWidget& targets, QListWidget& commands)
{
    const auto fill = [](QListWidget& list, int rows, const QString& text) {
        // From the second round on, this also deletes the previous rows, so the floor includes
        // tearing down as well as filling.
        list.clear();
        for (int i = 0; i < rows; ++i) {
            // Passing the list as parent appends the item and hands over its ownership.
            auto* item = new QListWidgetItem(text + QString::number(i), &list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        list.setCurrentRow(0);
    };
    fill(events, 4, QStringLiteral("Event "));
    fill(targets, TargetCount, QStringLiteral("Target "));
    // Four rows, the commands of a single target, not all 200. The three lists hold 4 + 50 + 4 =
    // 58 rows together.
    fill(commands, 4, QStringLiteral("Command "));
}

void BM_ShowBusyComponent(benchmark::State& state)
{
    // Declared before the panel, so the panel is destroyed while the worker it points to is still
    // alive.
    TBusyPage page;
    TFrame_InteractivePanel panel;
    panel.SetPageWorker(&page.Worker);
    panel.resize(343, 713);
    panel.show();
    QWidget plain;
    auto* column = new QVBoxLayout(&plain);
    // The lists are stack objects with a stack parent. Declared after it, they are destroyed first
    // and detach themselves, so the parent does not delete them again.
    QListWidget events(&plain), targets(&plain), commands(&plain);
    column->addWidget(&events);
    column->addWidget(&targets);
    column->addWidget(&commands);
    // Same size as the panel, and both are shown before the loop, so creating and first showing
    // the widgets is in neither figure.
    plain.resize(343, 713);
    plain.show();
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto t0 = BenchRatios::Clock::now();
        panel.Update(page.Source, TInteractiveRecord(), true);
        const auto t1 = BenchRatios::Clock::now();
        FillPlainLists(events, targets, commands);
        const auto t2 = BenchRatios::Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        floor += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
        state.PauseTiming();
        // Takes the component away again, so each timed call goes from no component to the busy
        // one instead of updating one already shown.
        panel.Update(nullptr, TInteractiveRecord(), true);
        // Delivered after t2, so work posted during the round is in neither figure.
        DeliverPostedEvents();
        state.ResumeTiming();
    }
    BenchRatios::Record("interaction tab, 50 targets and 200 commands", "three plain lists of the same rows", ours,
                        floor, double(state.iterations()));
}
BENCHMARK(BM_ShowBusyComponent)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Points the home, data and config folders at a temporary one before QApplication exists, so
    // paths derived from these variables lead there and not to the user's own files. Declared
    // first, the folder is removed only after the application object is gone.
    QTemporaryDir sandbox;
    qputenv("HOME", sandbox.path().toUtf8());
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LanguageManager().LoadDefaultLanguage();
    // Registered before any benchmark builds its page and unregistered after the last one has
    // finished, while the application object still exists.
    RegisterInteractions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    UnregisterInteractions();
    return 0;
}
