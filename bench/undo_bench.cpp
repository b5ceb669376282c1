// Recording and undoing the deletion of many components: the compressed
// record's size and how long re-creating the components takes.
#include "../tests/model/components/GroupTestWorker.h"

#include "model/components/core/UVellComponent.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// Times the two halves of one undoable deletion on a page of 1,000 buttons: capturing and
// recording the step, and undoing it. The worker both holds the components and is the page worker
// given to its own undo manager, so Undo acts on the page the step came from. Fill comes first,
// then DeleteAllRecorded, then Undo, and each iteration starts with a new worker filled while the
// timer is paused.
constexpr int ComCount = 1000;

class TBenchWorker : public GroupTest::TFakeGroupWorker, public IUndoPageWorker {
public:
    TBenchWorker() : Manager(this) { Manager.SetPageID("page"); }
    TUndoManager Manager;
    TVellRootGroup* UndoRootGroup() override { return Root; }
    TVellGroup* UndoActiveGroup() override { return Active; }
    void UpdateSelection() override {}
    bool HasUndoPage() const override { return true; }
    // The edit entry without a page to mark: the step goes into the history.
    bool RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType>,
                    const TCommandBase* = nullptr) override
    {
        AddStep(Manager, command);
        return true;
    }
    TEditRefusal EditRefusal() const override { return TEditRefusal::None; }
    // UnExecute makes an edit, so a step handed over unapplied is made
    // that way before it is kept.
    bool ApplyEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change) override
    {
        // An empty command is refused here, before it is bound or run.
        if (!command)
            return false;
        command->BindWorker(this);
        command->UnExecute();
        return RecordEdit(std::move(command), change);
    }
    void NoteUnrecordedChange() override {}
    void FollowHistory() override {}
    TUndoManager* UndoManager() override { return &Manager; }
    // Deletion steps replay no group operations.
    TVellGroup* Group(bool, const QString&) override { return nullptr; }
    TVellGroup* Master(bool, const QString&) override { return nullptr; }
    void UnGroup(bool, bool, QList<TVellComponent*>*) override {}
    void UnMaster(bool, bool, QList<TVellComponent*>*) override {}
    void EditGroup(TVellGroup*, bool, TVellGroup*) override {}
    void EndEditGroup(TVellGroup*, bool, bool) override {}
    void UpdateInteractiveFaceData() override {}

    void Fill()
    {
        QString body;
        // The third argument wraps at 400 while the fourth is i / 2, so button 401 gets 1 and 200.
        // No two buttons share both values.
        for (int i = 0; i < ComCount; ++i)
            body += GroupTest::Ctl("Button", QStringLiteral("C%1").arg(i), i % 400, i / 2, 50, 20, i);
        Load(GroupTest::Controls(body));
    }
    // Deletes every component as the editor does, recording one step.
    qint64 DeleteAllRecorded()
    {
        auto command = std::make_unique<TDeleteCmd>();
        // A list of its own, since the deletion loop below changes Root while walking it.
        const QList<TVellComponent*> coms = Root->Items();
        // The XML of each component has to be taken before the deletion loop, while the component
        // still exists.
        for (TVellComponent* com : coms)
            command->AddComponent(com, TComponentCommandBase::ComElementXml(*com));
        qint64 bytes = 0;
        // Summed before the command is moved into the history, after which it can no longer be
        // read here.
        for (const auto& entry : command->Entries())
            bytes += entry.Source.size();
        for (TVellComponent* com : coms)
            Root->DeleteCom2(com, false, false, false);
        // The components are already gone, so the step goes straight to RecordEdit; ApplyEdit
        // would run UnExecute first.
        RecordEdit(std::move(command), std::nullopt);
        return bytes;
    }
};

void BM_RecordDeletion(benchmark::State& state)
{
    // Overwritten in each round, not added up: every page is filled alike, so the last value is
    // the size of one step.
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchWorker worker;
        worker.Fill();
        state.ResumeTiming();
        bytes = worker.DeleteAllRecorded();
    }
    state.counters["bytes_per_step"] = double(bytes);
}
BENCHMARK(BM_RecordDeletion)->Unit(benchmark::kMillisecond);

void BM_UndoDeletion(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new worker for each round, because a step that was undone cannot be undone again.
        TBenchWorker worker;
        worker.Fill();
        worker.DeleteAllRecorded();
        state.ResumeTiming();
        worker.Manager.Undo();
        benchmark::DoNotOptimize(worker.Root->Items().size());
    }
}
BENCHMARK(BM_UndoDeletion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication, which chooses its platform plugin when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
