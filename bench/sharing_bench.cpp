// The stand-alone player and the phone preview with a 20 MB project, each
// figure beside its floor from the same run:
// - writing the player package: copying the program and the project file;
// - unpacking the player at start, its project read where it stands in the
//   player: reading the same bytes from the file;
// - serving the project over loopback: reading it from the disk.
#include "base/core/Crc32.h"
#include "model/document/UCarriedFiles.h"
#include "model/document/UFileRangeDevice.h"
#include "model/document/UZipFileEx.h"
#include "model/sharing/ULocalWbSvr.h"
#include "model/sharing/UPlayerPackage.h"
#include "model/sharing/UPlayerPayload.h"

#include "BenchPaths.h"
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString Path(const QString& name)
{
    return Folder().filePath(name);
}

// A project file of 20 MB whose entries do not compress (as a project's
// pictures do not): forty pictures of 512 kB, stored.
QString ProjectFile()
{
    const QString path = Path(QStringLiteral("project.vd"));
    if (!QFile::exists(path)) {
        QRandomGenerator random(7);
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmWrite);
        for (int i = 0; i < 40; ++i) {
            QByteArray picture(512 << 10, '\0');
            random.fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
            zip.Add(picture, QStringLiteral("pictures/%1.png").arg(i), zcStored);
        }
        zip.Add(QByteArrayLiteral("<project/>"), QStringLiteral("Main.vdk"));
        zip.Close();
    }
    return path;
}

TPlayerPackageSource Source()
{
    TPlayerPackageSource source;
    source.ExecutablePath = QCoreApplication::applicationFilePath();
    source.IconsFolder = QStringLiteral(PLV_ICONS_FOLDER);
    source.ProjectFile = ProjectFile();
    source.ProjectName = QStringLiteral("Bench");
    source.TempFolder = Path(QStringLiteral("temp"));
    source.SavePath = Path(QStringLiteral("out"));
    return source;
}

qint64 ReadAllOf(const QString& path, qint64 from = 0)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    file.seek(from);
    qint64 total = 0;
    while (!file.atEnd())
        total += file.read(1 << 20).size();
    return total;
}

// The same bytes read and their CRC computed, chunk by chunk: what reading
// them with the check the start keeps costs at least.
qint64 ReadAndCrcAllOf(const QString& path, qint64 from)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    file.seek(from);
    qint64 total = 0;
    uint32_t crc = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        crc = Crc32(crc, chunk.constData(), size_t(chunk.size()));
        total += chunk.size();
    }
    benchmark::DoNotOptimize(crc);
    return total;
}

void BM_WritePlayerPackage(benchmark::State& state)
{
    const TPlayerPackageSource source = Source();
    double ours = 0, floor = 0, durable = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(TPlayerPackageWriter::Write(source));
        const auto t1 = Clock::now();
        QFile::remove(Path(QStringLiteral("program.copy")));
        QFile::remove(Path(QStringLiteral("project.copy")));
        QFile::copy(source.ExecutablePath, Path(QStringLiteral("program.copy")));
        QFile::copy(source.ProjectFile, Path(QStringLiteral("project.copy")));
        const auto t2 = Clock::now();
        // The package is forced to the disk before it replaces an older one;
        // the same copies forced too.
        for (const char* name : {"program.copy", "project.copy"}) {
            QFile copy(Path(QLatin1String(name)));
            copy.open(QIODevice::ReadWrite);
            fsync(copy.handle());
        }
        const auto t3 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        durable += Ms(t1, t3);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("write the player package of 20 MB", "copy program and project", ours, floor,
                        double(state.iterations()));
    BenchRatios::Record("write the player package of 20 MB (durable)", "copy both, then fsync", ours, durable,
                        double(state.iterations()));
}
BENCHMARK(BM_WritePlayerPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The player as the package holds it: the tar's first entry.
QString ExtractPlayer()
{
    const QString player = Path(QStringLiteral("player"));
    QFile in(TPlayerPackageWriter::Write(Source()));
    in.open(QIODevice::ReadOnly);
    const QByteArray header = in.read(512);
    const qint64 size = header.mid(124, 11).toLongLong(nullptr, 8);
    QFile out(player);
    out.open(QIODevice::WriteOnly);
    for (qint64 left = size; left > 0;) {
        const QByteArray chunk = in.read(qMin<qint64>(left, 1 << 20));
        out.write(chunk);
        left -= chunk.size();
    }
    return player;
}

// What the start reads of the icon packages: each read where it stands in
// the player and checked, as the icon libraries read them.
qint64 ReadCarriedIcons(const TPlayerUnpacked& unpacked)
{
    qint64 total = 0;
    for (const TCarriedFile& file : unpacked.IconFiles)
        total += ReadCarriedFile(file).size();
    return total;
}

// What the start reads of the carried project: the archive opened where it
// stands in the player and every entry read, as opening a project reads them.
qint64 ReadCarriedArchive(const QString& player, const TPlayerUnpacked& unpacked)
{
    TFileRangeDevice range(player, unpacked.ProjectOffset, unpacked.ProjectSize);
    if (!range.open(QIODevice::ReadOnly))
        return -1;
    TZipFileEx zip;
    zip.Open(&range, TZipMode::zmRead);
    qint64 total = 0;
    for (int i = 0; i < zip.FileCount(); ++i)
        total += zip.Read(i).size();
    return total;
}

void BM_UnpackPlayer(benchmark::State& state)
{
    const QString player = ExtractPlayer();
    // The floor reads what the player carries, not the program before it.
    const qint64 programSize = TPlayerPayload::ProgramSize(player);
    double ours = 0, floor = 0, unpackOnly = 0, checkedFloor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(player, Path(QStringLiteral("preview")));
        benchmark::DoNotOptimize(unpacked.Ok() ? ReadCarriedIcons(unpacked) : -1);
        const auto t1 = Clock::now();
        const qint64 read = unpacked.Ok() ? ReadCarriedArchive(player, unpacked) : -1;
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ReadAllOf(player, programSize));
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(ReadAndCrcAllOf(player, programSize));
        checkedFloor += Ms(t3, Clock::now());
        if (read <= 0)
            state.SkipWithError(unpacked.Ok() ? "the carried project cannot be read" : unpacked.Why.toStdString().c_str());
        QDir(unpacked.PreviewDir).removeRecursively();
        ours += Ms(t0, t2);
        unpackOnly += Ms(t0, t1);
        floor += Ms(t2, t3);
        state.SetIterationTime(Ms(t0, t2) / 1000);
    }
    BenchRatios::Record("unpack the player at start and read its project in place", "read the carried bytes", ours,
                        floor, double(state.iterations()));
    BenchRatios::Record("unpack the player at start and read its project in place (beside reading with a CRC)",
                        "read the carried bytes, CRC them", ours, checkedFloor, double(state.iterations()));
    BenchRatios::Record("unpack the player at start (checks and icon packages read)", "read the carried bytes",
                        unpackOnly, floor, double(state.iterations()));
}
BENCHMARK(BM_UnpackPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A socket connected to the port on the loopback address; -1 when none.
int ConnectLoopback(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return socket;
    if (socket >= 0)
        ::close(socket);
    return -1;
}

// A plain client that reads the answer in chunks of 1 MB, as the floor
// reads the file: the HTTP library's client takes 4 kB at a time, and would
// time its own small reads. The body's size, or -1 unless the answer is 200.
qint64 FetchBody(int port, const std::string& path)
{
    const int socket = ConnectLoopback(port);
    if (socket < 0)
        return -1;
    const std::string request =
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nReferer: Plotvane\r\nConnection: close\r\n\r\n";
    ::send(socket, request.data(), request.size(), 0);
    static std::vector<char> chunk(1 << 20);
    std::string head;
    qint64 total = 0;
    qint64 headEnd = -1;
    for (ssize_t n; (n = ::recv(socket, chunk.data(), chunk.size(), 0)) > 0;) {
        if (headEnd < 0) {
            head.append(chunk.data(), size_t(std::min<ssize_t>(n, 4096)));
            const size_t end = head.find("\r\n\r\n");
            if (end != std::string::npos)
                headEnd = qint64(end) + 4;
        }
        total += n;
    }
    ::close(socket);
    if (headEnd < 0 || head.compare(0, 12, "HTTP/1.1 200") != 0)
        return -1;
    return total - headEnd;
}

// What loopback TCP itself carries on this machine: the same bytes sent from
// memory by a bare socket, no HTTP, received as FetchBody receives them;
// with the system's default socket options, or with the server's own.
class TBareLoopback {
public:
    TBareLoopback(std::shared_ptr<const QByteArray> bytes, bool serverOptions) : FBytes(std::move(bytes))
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (serverOptions)
            TLocalWebServerManager::SetLargeBodySocketOptions(FListener);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(FListener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::listen(FListener, 1);
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
    }
    ~TBareLoopback() { ::close(FListener); }

    // The bytes received; the sender is a thread of its own, as the server's is.
    qint64 Transfer()
    {
        std::thread sender([this] {
            const int peer = ::accept(FListener, nullptr, nullptr);
            for (qint64 sent = 0; peer >= 0 && sent < FBytes->size();) {
                const ssize_t n = ::send(peer, FBytes->constData() + sent, size_t(FBytes->size() - sent), 0);
                if (n <= 0)
                    break;
                sent += n;
            }
            if (peer >= 0)
                ::close(peer);
        });
        const int socket = ConnectLoopback(FPort);
        static std::vector<char> chunk(1 << 20);
        qint64 total = 0;
        for (ssize_t n; socket >= 0 && (n = ::recv(socket, chunk.data(), chunk.size(), 0)) > 0;)
            total += n;
        if (socket >= 0)
            ::close(socket);
        sender.join();
        return total;
    }

private:
    std::shared_ptr<const QByteArray> FBytes;
    int FListener = -1;
    int FPort = 0;
};

void BM_ServeSnapshot(benchmark::State& state)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    TLocalWebServerManager server(port);
    server.SetAddressSource([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    QFile file(ProjectFile());
    file.open(QIODevice::ReadOnly);
    const auto snapshot = std::make_shared<const QByteArray>(file.readAll());
    server.SetSnapshot(snapshot);
    server.SetActive(true);
    TBareLoopback bare(snapshot, false);
    TBareLoopback tuned(snapshot, true);
    const QUrl url(server.RunURL());
    double ours = 0, floor = 0, loopback = 0, tunedLoopback = 0;
    for (auto _ : state) {
        // The client counts the bytes as the floor counts the file's, where
        // a growing body would time its own copying.
        const auto t0 = Clock::now();
        const qint64 received = FetchBody(port, url.path().toStdString());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReadAllOf(ProjectFile()));
        const auto t2 = Clock::now();
        const qint64 carried = bare.Transfer();
        const auto t3 = Clock::now();
        const qint64 carriedTuned = tuned.Transfer();
        const auto t4 = Clock::now();
        if (received != snapshot->size() || carried != snapshot->size() || carriedTuned != snapshot->size())
            state.SkipWithError("the snapshot did not arrive whole");
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        loopback += Ms(t2, t3);
        tunedLoopback += Ms(t3, t4);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    const double runs = double(state.iterations());
    BenchRatios::Record("serve the 20 MB snapshot over loopback", "read it from the disk", ours, floor, runs);
    BenchRatios::Record("bare loopback TCP, 20 MB from memory", "read it from the disk", loopback, floor, runs);
    BenchRatios::Record("bare loopback TCP with the server's socket options", "read it from the disk", tunedLoopback,
                        floor, runs);
    BenchRatios::Record("serve the 20 MB snapshot over loopback (beside bare TCP)", "bare loopback TCP", ours,
                        loopback, runs);
    BenchRatios::Record("serve the 20 MB snapshot over loopback (beside bare TCP, same options)",
                        "bare loopback TCP, server's options", ours, tunedLoopback, runs);
}
BENCHMARK(BM_ServeSnapshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
