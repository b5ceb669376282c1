// A project of 500 pages as users keep them, each page of 50 components of
// the common kinds whose image components show 20 photos, a link to the next
// page, and on 470 of the pages one of 5 masters; the pages sit in 10
// folders. It is opened and saved through the project manager as the program
// does, through real files.
// Each figure is printed beside its floor from the same run, both the
// medians of 11 runs after 5 that warm up:
// - open, first page shown: the project opened over the one shown before
//   (as File > Open does), its first page built in the editor; the floor
//   reads the file, then the zip directory, the index and the first page
//   inflated and parsed (zlib + pugixml);
// - every page loaded: the same open, then every page's content read; the
//   floor inflates and parses every entry;
// - save after one edit: a component of the shown page moved, the project
//   saved; the floor writes an archive in which the unchanged entries are
//   copied still compressed and only the edited page is deflated, written to
//   a temporary file, flushed (fsync) and renamed over the file;
// - first save after an open: the file opened afresh each time, a component
//   of its first page moved, the project saved once; the same floor. The
//   saves above run on a project saved many times already, this one on the
//   file as the open read it, which is what the user meets after File > Open.
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/components/core/UVellComModels.h"
#include "platform/rtl/TScheduler.h"

#include "base/core/Level.h"
#include "base/core/Logger.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectDisplayIntf.h"

#include "BenchProjectPanels.h"
#include "BenchRatios.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

// Each measure runs 16 times; the first 5 warm the caches and the file
// system, and the figure and its floor are the medians of the other 11.
constexpr int WarmUps = 5;
constexpr int Measured = 11;

// The single measurements after the warm-ups.
struct TSamples {
    std::vector<double> Figures;
    std::vector<double> Floors;
    int Seen = 0;
    void Add(double figure, double floor)
    {
        if (Seen++ < WarmUps)
            return;
        Figures.push_back(figure);
        Floors.push_back(floor);
    }
};

// Components on a page: a usual page, and a page full of them.
constexpr int ComponentsPerPage = 50;
constexpr int ComponentsPerFullPage = 100;
// What a large project holds besides its pages: a few masters that most
// pages place, the pictures its image components show, and its folders.
constexpr int Masters = 5;
constexpr int PagesWithoutMaster = 3; // the last of every 50
constexpr int Pictures = 20;
constexpr int PagesPerModule = 50;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

TVellProjectParams PageParams()
{
    TVellProjectParams params;
    params.FDefaultPageSize = QSize(375, 667);
    return params;
}

RealisticPage::TLayout PageLayout(int components)
{
    RealisticPage::TLayout layout;
    layout.Count = components;
    layout.Columns = 5;
    layout.CellW = 72;
    layout.CellH = 60;
    layout.ComW = 64;
    return layout;
}

void LoadContent(TVellAbstractPage* page, const QByteArray& xml)
{
    QBuffer in;
    in.setData(xml);
    in.open(QIODevice::ReadOnly);
    page->AbstractPageDocument()->LoadFromStream(in);
}

// Photos of a few kilobytes each, in the image cache as an import leaves them.
QStringList CachedPictures()
{
    QStringList paths;
    for (int i = 0; i < Pictures; ++i) {
        QImage picture(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * (i + 3)) % 256, (y * 7 + i * 13) % 256, ((x ^ y) + i * 29) % 256));
        const QString path = TVellDocument::ImageCacheFolder() + QStringLiteral("/photo-%1.png").arg(i);
        QDir().mkpath(TVellDocument::ImageCacheFolder());
        picture.save(path);
        paths << path;
    }
    return paths;
}

// A page of the mixed kinds whose image components show the pictures.
QByteArray PageContent(int index, int components, const QStringList& pictures)
{
    pugi::xml_document page;
    const QByteArray xml = RealisticPage::PageXml(PageLayout(components), RealisticPage::MixedKinds(), QSize(375, 667),
                                                  QStringLiteral("P%1C").arg(index));
    page.load_buffer(xml.constData(), size_t(xml.size()));
    pugi::xml_node controls = page.first_child().child("controls");
    int shown = 0;
    for (pugi::xml_node control : controls.children("control"))
        if (QByteArray(control.attribute("controlTypeID").value()).compare("image", Qt::CaseInsensitive) == 0) {
            pugi::xml_node url = control.child("URL") ? control.child("URL") : control.append_child("URL");
            url.text().set(pictures[(index + shown++) % pictures.size()].toUtf8().constData());
        }
    std::ostringstream out;
    page.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QByteArray::fromStdString(out.str());
}

// One of the masters at the foot of the page, above its other components.
void PlaceMaster(TVellPage& page, int index, int components, const QString& masterID)
{
    pugi::xml_node controls = page.AbstractPageDocument()->ControlsData();
    if (pugi::xml_attribute count = controls.attribute("controlCount"))
        count.set_value(count.as_int() + 1);
    pugi::xml_node instance = controls.append_child("control");
    instance.append_attribute("controlID") = QStringLiteral("P%1M").arg(index).toUtf8().constData();
    instance.append_attribute("controlTypeID") = "Master";
    instance.append_attribute("masterID") = masterID.toUtf8().constData();
    for (const auto& [name, value] : {std::pair{"x", "0"}, {"y", "600"}, {"w", "375"}, {"h", "67"}})
        instance.append_attribute(name) = value;
    instance.append_attribute("zOrder") = components;
    // As the editor stores an instance: with a copy of the master's children.
    auto* document = static_cast<TVellAbstractDocument*>(page.Document());
    const pugi::xml_node masterGroup = document->FindMasterByID(masterID)->MasterDocument()->ControlsData().child("control");
    instance.append_copy(masterGroup.child("groupChildrenDescriptors"));
    // The master knows the pages that use it, as the editor keeps it.
    document->FindMasterByID(masterID)->AddPageReference(page.ID(), 1);
}

// The project file of that many pages, written once per size: every page
// holds the mixed kinds, and its first component links to the next page.
QString ProjectFile(int pages, int components = ComponentsPerPage)
{
    const QString path = Folder().filePath(QStringLiteral("project-%1-%2.vd").arg(pages).arg(components));
    if (QFile::exists(path))
        return path;
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    QStringList masterIDs;
    for (int m = 0; m < Masters; ++m) {
        TVellMasterPage* master = doc.AddMaster(QStringLiteral("Master %1").arg(m));
        RealisticPage::TLayout layout = PageLayout(8);
        layout.CellH = 30;
        // The components without their <controls> element.
        QByteArray children =
            RealisticPage::ControlsXml(layout, RealisticPage::MixedKinds(), QStringLiteral("M%1C").arg(m));
        children = children.mid(children.indexOf('>') + 1);
        children.chop(int(qstrlen("</controls>")));
        LoadContent(master, "<master><controls><control controlID=\"M" + QByteArray::number(m) +
                                "\" controlTypeID=\"__group__\"><groupChildrenDescriptors>" + children +
                                "</groupChildrenDescriptors></control></controls></master>");
        masterIDs << master->ID();
    }
    const QStringList pictures = CachedPictures();
    TVellModule* folder = nullptr;
    QList<TVellPage*> all;
    for (int i = 0; i < pages; ++i) {
        if (i % PagesPerModule == 0)
            folder = doc.AddModule(doc.MainModule(), QString("Section %1").arg(i / PagesPerModule));
        TVellPage* page = doc.AddPage(folder, QString("Page %1").arg(i));
        LoadContent(page, PageContent(i, components, pictures));
        all << page;
    }
    TVellPageWorker worker(PageParams());
    for (int i = 0; i < pages; ++i) {
        worker.Session().LoadPage(all[i], false, false);
        QList<TVellComponent*> coms;
        worker.RootGroup()->GetAllChildComs(coms);
        if (IVellComLinks* links = coms.first()->Links())
            links->SetTarget(0, all[(i + 1) % pages]->ID(), all[(i + 1) % pages]->Title());
        worker.Session().SavePageComsData(true);
    }
    worker.Session().Clear(false, false);
    for (int i = 0; i < pages; ++i)
        if (i % 50 < 50 - PagesWithoutMaster)
            PlaceMaster(*all[i], i, components, masterIDs[i % masterIDs.size()]);
    QByteArray archive;
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    TProjectManager::WriteFileSafely(path, archive);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// ---- The plain zip work of the floors.

struct TEntry {
    QByteArray Name;
    qsizetype LocalHeader = 0;
    qsizetype LocalSize = 0; // the local header with its name and extra field
    qsizetype DataSize = 0;
    uint32_t Plain = 0;
    uint16_t Method = 0;
};

uint16_t U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
uint32_t U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

std::vector<TEntry> Entries(const QByteArray& zip)
{
    std::vector<TEntry> entries;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    qsizetype at = U32(zip, end + 16);
    for (int i = 0; i < U16(zip, end + 10); ++i) {
        TEntry e;
        e.Name = zip.mid(at + 46, U16(zip, at + 28));
        e.Method = U16(zip, at + 10);
        e.DataSize = U32(zip, at + 20);
        e.Plain = U32(zip, at + 24);
        e.LocalHeader = U32(zip, at + 42);
        e.LocalSize = 30 + U16(zip, e.LocalHeader + 26) + U16(zip, e.LocalHeader + 28);
        entries.push_back(e);
        at += 46 + U16(zip, at + 28) + U16(zip, at + 30) + U16(zip, at + 32);
    }
    return entries;
}

size_t PlainOpen(const QString& path)
{
    const QByteArray zip = ReadFile(path);
    size_t nodes = 0;
    QByteArray plain;
    for (const TEntry& e : Entries(zip)) {
        plain.resize(qsizetype(e.Plain));
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + e.LocalHeader + e.LocalSize));
        z.avail_in = uInt(e.DataSize);
        z.next_out = reinterpret_cast<Bytef*>(plain.data());
        z.avail_out = uInt(plain.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())));
        if (e.Name.endsWith(".vbx") || e.Name.endsWith(".vdk") || e.Name.endsWith(".xml")) {
            pugi::xml_document doc;
            doc.load_buffer(plain.constData(), size_t(plain.size()));
            nodes += doc.first_child() ? 1 : 0;
        }
    }
    return nodes;
}

// The zip directory read, the index and one entry inflated and parsed.
size_t PlainOpenFirst(const QString& path, const QByteArray& firstEntry)
{
    const QByteArray zip = ReadFile(path);
    size_t nodes = 0;
    QByteArray plain;
    for (const TEntry& e : Entries(zip)) {
        if (e.Name != "Main.vdk" && e.Name != firstEntry)
            continue;
        plain.resize(qsizetype(e.Plain));
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + e.LocalHeader + e.LocalSize));
        z.avail_in = uInt(e.DataSize);
        z.next_out = reinterpret_cast<Bytef*>(plain.data());
        z.avail_out = uInt(plain.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())));
        pugi::xml_document doc;
        doc.load_buffer(plain.constData(), size_t(plain.size()));
        nodes += doc.first_child() ? 1 : 0;
    }
    return nodes;
}

QByteArray Deflated(const QByteArray& plain)
{
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))) + 64, Qt::Uninitialized);
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

void PutU16(QByteArray& b, qsizetype at, uint16_t v) { qToLittleEndian<quint16>(v, b.data() + at); }
void PutU32(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian<quint32>(v, b.data() + at); }

// Written beside the target, flushed, renamed over it, the folder flushed.
void WriteReplacing(const QString& target, const QByteArray& bytes)
{
    const QByteArray temp = QFile::encodeName(target + ".tmp");
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.constData(), QFile::encodeName(target).constData());
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY);
    ::fsync(dir);
    ::close(dir);
}

// The archive with every entry but one copied as stored and that one
// deflated anew; the central directory follows.
void PlainSaveOne(const QByteArray& last, const QByteArray& editedName, const QByteArray& editedPlain,
                  const QString& target)
{
    QByteArray out;
    out.reserve(last.size() + 4096);
    QByteArray central;
    const qsizetype end = last.lastIndexOf(QByteArray("PK\x05\x06", 4));
    qsizetype at = U32(last, end + 16);
    const int count = U16(last, end + 10);
    for (int i = 0; i < count; ++i) {
        const qsizetype recordSize = 46 + U16(last, at + 28) + U16(last, at + 30) + U16(last, at + 32);
        QByteArray record = last.mid(at, recordSize);
        const qsizetype local = U32(last, at + 42);
        const qsizetype localSize = 30 + U16(last, local + 26) + U16(last, local + 28);
        PutU32(record, 42, uint32_t(out.size()));
        if (record.mid(46, U16(last, at + 28)) == editedName) {
            const QByteArray data = Deflated(editedPlain);
            QByteArray header = last.mid(local, localSize);
            const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(editedPlain.constData()),
                                                uInt(editedPlain.size())));
            for (auto* b : {&header, &record}) {
                const qsizetype shift = b == &header ? 0 : 2;
                PutU32(*b, 14 + shift, crc);
                PutU32(*b, 18 + shift, uint32_t(data.size()));
                PutU32(*b, 22 + shift, uint32_t(editedPlain.size()));
            }
            out += header;
            out += data;
        } else {
            out.append(last.constData() + local, localSize + U32(last, at + 20));
        }
        central += record;
        at += recordSize;
    }
    QByteArray endRecord = last.mid(end);
    PutU32(endRecord, 12, uint32_t(central.size()));
    PutU32(endRecord, 16, uint32_t(out.size()));
    out += central;
    out += endRecord;
    WriteReplacing(target, out);
}

// ---- The project manager as the program drives it, without widgets.

struct TOpenProject {
    QObject Parent;
    std::unique_ptr<TProjectManager> Manager = std::make_unique<TProjectManager>(std::make_shared<TBenchPanels>());
    bool Open(const QString& path) { return Manager->OpenProject(&Parent, nullptr, path, false); }
    TVellPage* FirstPage() { return Manager->VellDocument()->GetFirstPage(); }
};

// ---- The measures.

// File > Save of the open project, then its floor: the image `lastImage` (the
// one the save starts from) with the edited page's entry replaced and every
// other entry copied as stored. Both times go to the samples.
void TimeSaveAndFloor(benchmark::State& state, TProjectManager& manager, TVellPage& page, const QString& lastImage,
                      const QString& floorPath, TSamples& samples)
{
    const QByteArray entryName = page.GetPath().toUtf8();
    const auto t0 = Clock::now();
    if (!manager.Save())
        state.SkipWithError("the save failed");
    const auto t1 = Clock::now();
    const QByteArray last = ReadFile(lastImage);
    QBuffer in;
    in.setData(last);
    in.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&in, TZipMode::zmRead);
    const QByteArray content = zip.Read(QString::fromUtf8(entryName));
    zip.Close();
    const auto t2 = Clock::now();
    PlainSaveOne(last, entryName, content, floorPath);
    const auto t3 = Clock::now();
    samples.Add(Ms(t0, t1), Ms(t2, t3));
    state.SetIterationTime(Ms(t0, t1) / 1000);
}

// Opened as the program opens a file, and the first page shown in the editor.
void BM_OpenProjectFirstPageShown(benchmark::State& state)
{
    const QString path = ProjectFile(int(state.range(0)));
    QByteArray firstEntry;
    {
        TOpenProject project;
        project.Open(path);
        firstEntry = project.FirstPage()->GetPath().toUtf8();
    }
    TSamples samples;
    // As in the program, the window already shows a project, which the open
    // closes; the closed project is freed on the event loop's next turn,
    // after the new first page is shown.
    TOpenProject project;
    TVellPageWorker worker(PageParams());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The shown page is cleared first, as the open does.
        worker.Session().Clear(false, false);
        if (!project.Open(path))
            state.SkipWithError("the project did not open");
        worker.Session().LoadPage(project.FirstPage(), false, false);
        benchmark::DoNotOptimize(worker.RootGroup()->GetComCount());
        const auto t1 = Clock::now();
        Rtl::TScheduler::Instance().RunDue();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(PlainOpenFirst(path, firstEntry));
        const auto t3 = Clock::now();
        samples.Add(Ms(t0, t1), Ms(t2, t3));
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    worker.Session().Clear(false, false);
    BenchRatios::RecordMedians("open a project of " + std::to_string(state.range(0)) + " pages, first page shown",
                               "zlib + pugixml: index and that page", samples.Figures, samples.Floors);
    state.counters["archive_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_OpenProjectFirstPageShown)
    ->Arg(500)
    ->Iterations(WarmUps + Measured)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opened, then every page's content read, as search, exports and the maps do.
void BM_OpenProjectEveryPageLoaded(benchmark::State& state)
{
    const QString path = ProjectFile(int(state.range(0)));
    TSamples samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            TOpenProject project;
            if (!project.Open(path))
                state.SkipWithError("the project did not open");
            size_t loaded = 0;
            for (TVellPage* page : project.Manager->VellDocument()->GetAllPages())
                loaded += page->PageDocument() ? 1 : 0;
            benchmark::DoNotOptimize(loaded);
        }
        const auto t1 = Clock::now();
        // The closed project is freed on the event loop's next turn.
        Rtl::TScheduler::Instance().RunDue();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(PlainOpen(path));
        const auto t3 = Clock::now();
        samples.Add(Ms(t0, t1), Ms(t2, t3));
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("open a project of " + std::to_string(state.range(0)) + " pages, every page loaded",
                               "zlib + pugixml: every entry", samples.Figures, samples.Floors);
}
BENCHMARK(BM_OpenProjectEveryPageLoaded)
    ->Arg(500)
    ->Iterations(WarmUps + Measured)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A component of the shown page moved in the editor, then the project saved
// in place through the project manager.
void BM_SaveAfterOneEdit(benchmark::State& state)
{
    const int pages = int(state.range(0));
    const int components = int(state.range(1));
    const QString path = Folder().filePath(QStringLiteral("edited-%1.vd").arg(pages));
    const QString floorPath = Folder().filePath(QStringLiteral("floor-%1.vd").arg(pages));
    QFile::remove(path);
    QFile::copy(ProjectFile(pages, components), path);
    TOpenProject project;
    if (!project.Open(path)) {
        state.SkipWithError("the project did not open");
        return;
    }
    TVellPage* page = project.FirstPage();
    TVellPageWorker worker(PageParams());
    worker.Session().LoadPage(page, false, false);
    QList<TVellComponent*> coms;
    worker.RootGroup()->GetAllChildComs(coms);
    TVellComponent* moved = coms.at(coms.size() / 2);
    TSamples samples;
    for (auto _ : state) {
        moved->SetX(moved->X() + 1);
        worker.Session().SavePageComsData(true);
        // What the editor's history does for a recorded change.
        TVellAbstractDocument::KeepEditWithoutStep(page);
        TimeSaveAndFloor(state, *project.Manager, *page, path, floorPath, samples);
    }
    worker.Session().Clear(false, false);
    state.counters["archive_kB"] = double(QFileInfo(path).size()) / 1024;
    BenchRatios::RecordMedians("save after moving 1 component of 1 page of " + std::to_string(pages) + ", " +
                                   std::to_string(components) + " components a page",
                               "unchanged entries copied compressed, fsync", samples.Figures, samples.Floors);
}
BENCHMARK(BM_SaveAfterOneEdit)
    ->Args({500, ComponentsPerPage})
    ->Args({500, ComponentsPerFullPage})
    ->Iterations(WarmUps + Measured)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A project opened from its file, one component of the first page moved,
// then the first File > Save: the project manager starts from the image the
// open read, not from one a save of its own wrote.
void BM_FirstSaveAfterOpen(benchmark::State& state)
{
    const int pages = int(state.range(0));
    const QString source = ProjectFile(pages);
    const QString path = Folder().filePath(QStringLiteral("first-save-%1.vd").arg(pages));
    const QString floorPath = Folder().filePath(QStringLiteral("first-floor-%1.vd").arg(pages));
    TSamples samples;
    for (auto _ : state) {
        QFile::remove(path);
        QFile::copy(source, path);
        {
            TOpenProject project;
            if (!project.Open(path)) {
                state.SkipWithError("the project did not open");
                return;
            }
            TVellPage* page = project.FirstPage();
            TVellPageWorker worker(PageParams());
            worker.Session().LoadPage(page, false, false);
            QList<TVellComponent*> coms;
            worker.RootGroup()->GetAllChildComs(coms);
            TVellComponent* moved = coms.at(coms.size() / 2);
            moved->SetX(moved->X() + 1);
            worker.Session().SavePageComsData(true);
            TVellAbstractDocument::KeepEditWithoutStep(page);
            TimeSaveAndFloor(state, *project.Manager, *page, source, floorPath, samples);
            worker.Session().Clear(false, false);
        }
        // The closed project is freed on the event loop's next turn.
        Rtl::TScheduler::Instance().RunDue();
    }
    BenchRatios::RecordMedians("first save after an open, 1 component moved, " + std::to_string(pages) + " pages",
                               "unchanged entries copied compressed, fsync", samples.Figures, samples.Floors);
}
BENCHMARK(BM_FirstSaveAfterOpen)
    ->Arg(500)
    ->Iterations(WarmUps + Measured)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The image cache and the logs must not land in the user's own data folder.
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    // The program logs from Info up; the debug lines of every picture and
    // entry would cost time no user waits for.
    SetDefaultLogLevel(TLevel::Info());
    LanguageManager().LoadDefaultLanguage();
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    TProjectManagerFactory::FreeCurrentFactory();
    return 0;
}
