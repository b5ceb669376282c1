// Opening and saving a project of 500 pages, each page holding 20
// components of the common kinds as the components write them, through real
// files. Each figure is printed beside its floor from the same run:
// - open: reading the file, then zlib inflating every entry and pugixml
//   parsing every XML entry, with nothing else;
// - save after editing one page: a new archive in which the unchanged
//   entries are copied still compressed and only the edited page is deflated,
//   written to a temporary file, flushed (fsync) and renamed over the file,
//   as the program writes.
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "model/components/core/UVellComModels.h"

#include "BenchRatios.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

constexpr int ComponentsPerPage = 20;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// The project file of that many pages, written once per size.
QString ProjectFile(int pages)
{
    const QString path = Folder().filePath(QStringLiteral("project-%1.vd").arg(pages));
    if (QFile::exists(path))
        return path;
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    TVellModule* folder = nullptr;
    RealisticPage::TLayout layout;
    layout.Count = ComponentsPerPage;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    for (int i = 0; i < pages; ++i) {
        if (i % 20 == 0)
            folder = doc.AddModule(doc.MainModule(), QString("Section %1").arg(i / 20));
        TVellPage* page = doc.AddPage(folder, QString("Page %1").arg(i));
        QBuffer in;
        in.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), QSize(375, 667),
                                          QStringLiteral("P%1C").arg(i)));
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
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

// ---- The measures.

void BM_OpenProject(benchmark::State& state)
{
    const QString path = ProjectFile(int(state.range(0)));
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            QByteArray bytes = ReadFile(path);
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadWrite);
            TVellDocument doc;
            doc.Open(stream, TDocumentOpenMode::omReadWrite, QStringLiteral("project"));
            benchmark::DoNotOptimize(doc.GetAllPageCount());
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(PlainOpen(path));
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("open a project of " + std::to_string(state.range(0)) + " pages", "zlib + pugixml", ours,
                        floor, double(state.iterations()));
    state.counters["archive_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_OpenProject)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

// One page of the project edited, then saved in place the way the program
// saves: the last archive image updated with what changed and written safely.
void BM_SaveAfterEditingOnePage(benchmark::State& state)
{
    const int pages = int(state.range(0));
    const QString path = Folder().filePath(QStringLiteral("edited-%1.vd").arg(pages));
    const QString floorPath = Folder().filePath(QStringLiteral("floor-%1.vd").arg(pages));
    QFile::remove(path);
    QFile::copy(ProjectFile(pages), path);
    QByteArray last = ReadFile(path);
    QByteArray opened = last;
    QBuffer stream(&opened);
    stream.open(QIODevice::ReadWrite);
    TVellDocument doc;
    doc.Open(stream, TDocumentOpenMode::omReadWrite, QStringLiteral("edited"));
    TVellPage* page = doc.GetAllPages().at(pages / 2);
    const QByteArray entryName = page->GetPath().toUtf8();
    QByteArray content;
    {
        QBuffer in(&last);
        in.open(QIODevice::ReadOnly);
        TZipFileEx zip;
        zip.Open(&in, TZipMode::zmRead);
        content = zip.Read(page->GetPath());
    }
    double ours = 0, floor = 0;
    int round = 0;
    for (auto _ : state) {
        page->SetTitle(QStringLiteral("Edited %1").arg(++round));
        TVellAbstractDocument::NoteUnrecordedChange(page);
        const auto t0 = Clock::now();
        {
            QByteArray image = last;
            QBuffer buffer(&image);
            buffer.open(QIODevice::ReadWrite);
            doc.Write(buffer, false, true);
            TProjectManager::WriteFileSafely(path, image);
            last = image;
        }
        const auto t1 = Clock::now();
        PlainSaveOne(last, entryName, content, floorPath);
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("save after editing 1 page of " + std::to_string(pages),
                        "unchanged entries copied compressed, fsync", ours, floor, double(state.iterations()));
}
BENCHMARK(BM_SaveAfterEditingOnePage)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    TProjectManagerFactory::FreeCurrentFactory();
    return 0;
}
