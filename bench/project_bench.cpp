// Opening and saving projects of many pages, beside the time the plain zip
// tools need for the same archive: `unzip -p` (the whole program, started
// once per run) and zlib's raw inflate of the same entries in this process.
// The difference is what our archive layer, the index and the data store
// cost on top of reading the bytes.
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "PCommon/Pages/UZipFileEx.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <zlib.h>

#include <map>

namespace {

QString PageXml(const QString& id, int page)
{
    QString controls;
    const char* kinds[] = {"rectangle", "text", "button", "image", "line"};
    for (int i = 0; i < 5; ++i)
        controls += QString("<control controlID=\"%1-%2\" controlTypeID=\"%3\" x=\"%4\" y=\"%5\" w=\"120\" h=\"40\" "
                            "zOrder=\"%2\"><text>Caption+of+page+%6+item+%2</text><fillColor>4282894294</fillColor>"
                            "</control>")
                        .arg(id.left(8))
                        .arg(i)
                        .arg(kinds[i])
                        .arg(10 + i * 20)
                        .arg(30 + i * 50)
                        .arg(page);
    return QString("<vellup version=\"5.0\" minAllowVersion=\"5.0\" ID=\"%1\"><controls>%2</controls></vellup>").arg(id, controls);
}

// The saved archive of a project with that many pages, made once per size.
const QByteArray& ProjectArchive(int pages)
{
    static std::map<int, QByteArray> archives;
    QByteArray& archive = archives[pages];
    if (!archive.isEmpty())
        return archive;
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    TVellModule* folder = nullptr;
    for (int i = 0; i < pages; ++i) {
        if (i % 20 == 0)
            folder = doc.AddModule(doc.MainModule(), QString("Section %1").arg(i / 20));
        TVellPage* page = doc.AddPage(folder, QString("Page %1").arg(i));
        QByteArray xml = PageXml(page->ID(), i).toUtf8();
        QBuffer in(&xml);
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    return archive;
}

void BM_OpenProject(benchmark::State& state)
{
    const QByteArray archive = ProjectArchive(int(state.range(0)));
    for (auto _ : state) {
        QByteArray bytes = archive;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadWrite);
        TVellDocument doc;
        doc.Open(stream, TDocumentOpenMode::omReadWrite, QString());
        benchmark::DoNotOptimize(doc.GetAllPageCount());
    }
    state.counters["archive_kB"] = double(archive.size()) / 1024;
}
BENCHMARK(BM_OpenProject)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State& state)
{
    QByteArray source = ProjectArchive(int(state.range(0)));
    QBuffer stream(&source);
    stream.open(QIODevice::ReadWrite);
    TVellDocument doc;
    doc.Open(stream, TDocumentOpenMode::omReadWrite, QString());
    for (auto _ : state) {
        QByteArray target;
        QBuffer out(&target);
        out.open(QIODevice::ReadWrite);
        doc.Write(out, true, false);
        benchmark::DoNotOptimize(target.size());
    }
}
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// zlib alone: raw inflate of every entry's compressed bytes.
void BM_ZlibInflateOnly(benchmark::State& state)
{
    QByteArray archive = ProjectArchive(int(state.range(0)));
    QBuffer stream(&archive);
    stream.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&stream, TZipMode::zmRead);
    struct TSpan {
        qsizetype Start;
        uLong Size;
        uLong Plain;
    };
    std::vector<TSpan> spans;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const TZipHeader& h = zip.GetFileInfo(i);
        const qsizetype start = qsizetype(h.LocalHeaderOffset) + 30 + h.FileName.size();
        spans.push_back({start, h.CompressedSize, h.UncompressedSize});
    }
    QByteArray out;
    for (auto _ : state) {
        for (const TSpan& span : spans) {
            out.resize(qsizetype(span.Plain) + 1);
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(archive.data() + span.Start);
            z.avail_in = uInt(span.Size);
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            inflate(&z, Z_FINISH);
            benchmark::DoNotOptimize(crc32(0, reinterpret_cast<Bytef*>(out.data()), uInt(span.Plain)));
            inflateEnd(&z);
        }
    }
}
BENCHMARK(BM_ZlibInflateOnly)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The unzip program: process start, reading and inflating everything.
void BM_UnzipPipe(benchmark::State& state)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty()) {
        state.SkipWithError("unzip is not installed; see BM_ZlibInflateOnly");
        return;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath("project.vd");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(ProjectArchive(int(state.range(0))));
    out.close();
    for (auto _ : state) {
        QProcess process;
        process.start(unzip, {"-p", file});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_UnzipPipe)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TProjectManagerFactory::FreeCurrentFactory();
    return 0;
}
