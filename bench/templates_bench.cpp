// The template catalogue at a large size: reading an index of 1,000
// templates and showing the example browser's first screen, beside the floor
// of parsing the same file alone; merging a service list of 1,000 with 100
// changed entries, beside the floor of copying the list and indexing its ids;
// adding a page template of 50 pages to a project of 500 as one undoable
// step, beside the floor of importing the same file's pages as a fragment.
#include "app/UPageTemplateAddition.h"
#include "base/utils/UAlertService.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/history/TPageHistories.h"
#include "model/templates/UTemplateManager.h"
#include "ui/templates/FormProjectExamples.h"

#include "RealisticPage.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QTemporaryDir>

#include <pugixml.hpp>

namespace {

using BenchRatios::WallClock;

// Three timed benchmarks share one pattern: each iteration runs the program's own path between two
// clock readings, then a cheaper floor, and both series go to RecordMedians. ServiceList supplies
// the catalogue for the first two. PagesFile writes the project and the template for the third,
// which also installs an alert service and a project tree of its own, so that the import gets its
// answers without a user or a window. Checks on the result lie outside the timed spans.
constexpr int TemplateCount = 1000;

// Only the first 100 entries take changedSecond; the others keep second 0. ServiceList(0) and
// ServiceList(30) therefore differ in the update times of t0 to t99 and agree on t100 to t999. The
// value must lie between 0 and 59, as it becomes the seconds of a QTime.
QList<TAbstractTemplate> ServiceList(int changedSecond)
{
    QList<TAbstractTemplate> list;
    for (int i = 0; i < TemplateCount; ++i) {
        // Even indexes become project templates and odd ones sample templates, 500 of each in one
        // mixed list.
        TAbstractTemplate t(i % 2 ? TVellTemplateType::ttSampleTemplate : TVellTemplateType::ttProjectTemplate);
        t.ID = QStringLiteral("t%1").arg(i);
        t.Title = QStringLiteral("Template number %1 of the catalogue").arg(i);
        t.TemplateWidth = 375;
        t.TemplateHeight = 667;
        // The categories 0 to 6 come round in turn; as 7 is odd, each of them gets templates of
        // both types.
        t.CategoryID = i % 7;
        t.ProjectVersion = QStringLiteral("2.9");
        t.PageVersion = QStringLiteral("5.0");
        t.Description = QStringLiteral("A template for the benchmark, with a description of some length.");
        t.UpdateTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0, i < 100 ? changedSecond : 0), Qt::UTC);
        list.append(t);
    }
    return list;
}

// The index is written once, before the loop. Each iteration builds a new manager and a new dialog
// from it, so none gains from objects loaded earlier. Both are destroyed at the end of the
// iteration, after the last clock reading, so tearing them down counts in neither figure.
void BM_IndexAndFirstScreen(benchmark::State& state)
{
    QTemporaryDir folder;
    {
        TTemplateFileManager files(folder.path());
        QList<TAbstractTemplate> all = ServiceList(0);
        // The same mixed list goes in under both types, yet the check in the loop expects 1,000
        // entries in the catalogue, not 2,000.
        files.SetTemplateList(TVellTemplateType::ttProjectTemplate, all);
        files.SetTemplateList(TVellTemplateType::ttSampleTemplate, all);
    }
    std::vector<double> ours, floors;
    for (auto _ : state) {
        const auto t0 = WallClock::now();
        TTemplateManager catalogue(folder.path());
        TFrm_ProjectExamples dialog(catalogue);
        benchmark::DoNotOptimize(dialog.Lst_Examples->count());
        const auto t1 = WallClock::now();
        // The floor opens and reads the file as well as parsing it, because the catalogue starts
        // from the folder too.
        QFile file(TTemplateIndex::FileName(folder.path()));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(doc.first_child());
        const auto t2 = WallClock::now();
        if (catalogue.TemplateList().size() != TemplateCount)
            state.SkipWithError("the index lost entries");
        ours.push_back(BenchRatios::Ms(t0, t1));
        floors.push_back(BenchRatios::Ms(t1, t2));
        // SetIterationTime takes seconds while Ms gives milliseconds: 12 ms is handed over as
        // 0.012.
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("index of 1,000 templates + examples' first screen", "parse the index file", ours, floors);
}
// With manual time the library reports, and picks its number of iterations from, the value given
// to SetIterationTime, so the floor's work in the same iteration is left out.
BENCHMARK(BM_IndexAndFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

// One file manager serves the whole loop, so each merge works on what the iteration before it left
// behind.
void BM_Merge1000With100Changes(benchmark::State& state)
{
    QTemporaryDir folder;
    TTemplateFileManager files(folder.path());
    const QList<TAbstractTemplate> first = ServiceList(0);
    const QList<TAbstractTemplate> second = ServiceList(30);
    // Fills the list before the loop, so that the first timed call is a merge into 1,000 entries
    // and not a first fill.
    files.SetTemplateList(TVellTemplateType::ttProjectTemplate, first);
    std::vector<double> ours, floors;
    bool flip = false;
    for (auto _ : state) {
        // The stored list is first, so the loop begins with second and then alternates. Each merge
        // thus meets 100 changed entries; passing the same list twice running would time a merge
        // with nothing to change.
        const QList<TAbstractTemplate>& list = flip ? first : second;
        flip = !flip;
        const auto t0 = WallClock::now();
        files.SetTemplateList(TVellTemplateType::ttProjectTemplate, list);
        const auto t1 = WallClock::now();
        // This line only shares the data of list. The non-const copy[i] below detaches it in the
        // first round of the loop, and that is where the elements are really copied.
        QList<TAbstractTemplate> copy = list;
        QHash<QString, qsizetype> ids;
        for (qsizetype i = 0; i < copy.size(); ++i)
            ids.insert(copy[i].ID, i);
        benchmark::DoNotOptimize(ids.size());
        const auto t2 = WallClock::now();
        ours.push_back(BenchRatios::Ms(t0, t1));
        floors.push_back(BenchRatios::Ms(t1, t2));
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("merge 1,000 templates, 100 changed (index saved)", "copy the list, index its ids", ours, floors);
}
BENCHMARK(BM_Merge1000With100Changes)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A page template added to a large project.

// Every question of the import (the target, the page size) is answered yes.
class TYesAlerts : public IAlertService {
public:
    // The object makes itself the alert service for as long as it lives, so it has to exist before
    // the code that may ask and stay until that code is done. The destructor leaves no service
    // set; it does not bring back an earlier one.
    TYesAlerts() { SetAlertService(this); }
    ~TYesAlerts() override { SetAlertService(nullptr); }
    int ShowMessage(const TAlertMessageRequest& request) override
    {
        // Kept so that a failed addition can be reported together with the last message the import
        // showed.
        Last = request.Text;
        return mrYes;
    }
    QString Last;
    void ShowLink(const TAlertLinkRequest&) override {}
    // Inputs are cancelled, with the offered text handed back unchanged; only ShowMessage says
    // yes.
    TAlertInputAnswer ShowInput(const TAlertInputRequest& request) override { return {mrCancel, request.Text}; }
    TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) override { return {mrCancel, request.PromptAgain}; }
};

// The page tree as far as an import asks it: the main folder is selected,
// and the template command imports the file there.
class TBenchTree : public QObject, public IProjectDisplay {
public:
    explicit TBenchTree(TProjectManager& manager) : Manager(manager) {}
    bool CanExecuteAction(TProjectAction) override { return true; }
    // The caller gets the result of ImportFragment for the path in data, wrapped in a QVariant.
    // Other actions do nothing and give an invalid QVariant, even though CanExecuteAction accepts
    // them.
    QVariant ExecuteAction(TProjectAction action, const QVariant& data) override
    {
        if (action != TProjectAction::paImportTemplate)
            return {};
        return Manager.Fragment().ImportFragment(data.toString());
    }
    void DisplayThumbInZoomer(TVellAbstractNode*, const QRectF&) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage*) override {}
    void OpenPage(const QString&) override {}
    void EnsurePageVisualArea(TVellPage*) override {}
    // No page but one module counts as selected, in step with GetSelectedPages, which returns just
    // the main module. The three answers must be changed together.
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 1; }
    void UpdatePageModified(TVellAbstractNode*) override {}
    void LoadProject(bool) override {}
    TVellPage* GetCurrentOpenPage() override { return nullptr; }
    void UpdatePageItemIndex() override {}
    void UpdatePageIndexTile() override {}
    QWidget* GetParent() override { return nullptr; }
    QWidget* GetControl() override { return nullptr; }
    TProjectStatus GetProjectStatus() override { return Status; }
    void SetProjectStatus(TProjectStatus status) override { Status = status; }
    void BeforeSave() override {}
    void AfterSave() override {}
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode*, const TVellNodeList&) override {}
    void RefreshSelectedPages() override {}
    // The main module is looked up at each call, so the tree can be built before a document is
    // there.
    TVellNodeList GetSelectedPages() override { return {Manager.Document()->MainModule()}; }
    void UpdatePageItemTitle(TVellAbstractNode*) override {}
    void UpdateItemLockInfo(TVellAbstractNode*) override {}
    void UpdateLastOpenPage() override {}
    void UpdatePageItem(TVellAbstractNode*, bool) override {}
    TProjectManager& Manager;
    TProjectStatus Status = TProjectStatus::psNormal;
};

class TBenchPanels : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject* parent) override
    {
        // One object is both the QObject and the display, so the same pointer fills both places of
        // the returned panel. Its QObject parent deletes it.
        auto* tree = new TBenchTree(manager);
        tree->setParent(parent);
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject*) override { return {}; }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager&, QObject*) override { return {}; }
};

// A phone project of that many pages of 20 mixed components, in folders of 20.
QString PagesFile(const QString& folder, int pages)
{
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    RealisticPage::TLayout layout;
    // Seen as a grid, four columns of 90 take 360 of the page's 375 width, and 20 components make
    // five rows of 60, 300 of its 667 height.
    layout.Count = 20;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    TVellModule* section = nullptr;
    for (int i = 0; i < pages; ++i) {
        // Page 0 already meets this condition, so section is set before its first use. Fifty pages
        // give three sections, the last with 10 pages; 500 give 25 full ones.
        if (i % 20 == 0)
            section = doc.AddModule(doc.MainModule(), QStringLiteral("Section %1").arg(i / 20));
        // Titles start at "Page 0" in each file, so the 50 template pages bear titles the large
        // project already has.
        TVellPage* page = doc.AddPage(section, QStringLiteral("Page %1").arg(i));
        QBuffer in;
        // The data goes in before the buffer is opened, since QBuffer does not accept setData
        // while open.
        in.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), QSize(375, 667), QStringLiteral("P%1C").arg(i)));
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
    QByteArray archive;
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    // The page count keeps the two files apart in their shared folder: pages-500.vd and
    // pages-50.vd.
    const QString path = folder + QStringLiteral("/pages-%1.vd").arg(pages);
    TProjectManager::WriteFileSafely(path, archive);
    return path;
}

// Each round must leave the project at its starting size, or later additions would be timed on a
// larger one. The addition is therefore undone through the project history, and the floor's pages
// are taken back directly; neither clean-up is timed.
void BM_AddPageTemplateOf50To500Pages(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString project = PagesFile(folder.path(), 500);
    const QString pageTemplate = PagesFile(folder.path(), 50);
    // Declared before the manager and so destroyed after it: an answer is available for the
    // manager's whole life.
    TYesAlerts yes;
    QObject parent;
    TProjectManager manager(std::make_shared<TBenchPanels>());
    if (!manager.OpenProject(&parent, nullptr, project, false)) {
        state.SkipWithError("the project did not open");
        return;
    }
    TVellDocument& document = *manager.VellDocument();
    // Counted in the opened document instead of assumed to be 500; the later checks compare with
    // this number.
    const int pagesBefore = document.GetAllPageCount();
    std::vector<double> ours, floors;
    for (auto _ : state) {
        const auto t0 = WallClock::now();
        const bool added = TPageTemplateAddition::Run(manager, pageTemplate);
        const auto t1 = WallClock::now();
        // A true result is not enough: the count must also have grown by exactly 50, so a partial
        // import ends the run before it can be recorded.
        if (!added || document.GetAllPageCount() != pagesBefore + 50) {
            state.SkipWithError(("the template's pages were not added: " + yes.Last).toStdString().c_str());
            return;
        }
        // A single step back must remove the whole addition. Pages it left behind would show in
        // the count check after the floor.
        if (!TPageHistories::Of(document).RunProjectStep(true)) {
            state.SkipWithError("the addition was not undone");
            return;
        }
        const auto t2 = WallClock::now();
        QFile file(pageTemplate);
        file.open(QIODevice::ReadOnly);
        // The returned nodes are kept because TakeBackAddedPages needs to know which pages to
        // remove.
        const TVellNodeList plain = manager.Fragment().ImportNodes(file.readAll(), document.MainModule());
        const auto t3 = WallClock::now();
        document.TakeBackAddedPages(plain, {});
        if (document.GetAllPageCount() != pagesBefore) {
            state.SkipWithError("the project did not return to its pages");
            return;
        }
        ours.push_back(BenchRatios::Ms(t0, t1));
        floors.push_back(BenchRatios::Ms(t2, t3));
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("add a 50-page template to 500 pages (one undo step)",
                               "import the same file's pages as a fragment", ours, floors);
}
// Five fixed rounds bound the run: the library would choose their number from the manual time
// alone, which leaves out the undo, the floor and the take-back.
BENCHMARK(BM_AddPageTemplateOf50To500Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
