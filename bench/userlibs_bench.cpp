// A user library of 5,000 components with thumbnails: opening it and showing
// the panel's first screen beside reading the same files alone, a search
// over all its components (also as a Chinese interface searches, with the
// names' pinyin), and adding one more component. Each figure is
// printed with its floor and their ratio where there is one.
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/userlibs/FrameUserLibs.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int ComCount = 5000;

QString Sheet(int i)
{
    return QStringLiteral("<ComponentLib version=\"5.0\" platform=\"MtWeb\"><control type=\"Rectangle\" id=\"R%1\" "
                          "caption=\"Card %1\" x=\"0\" y=\"0\" w=\"100\" h=\"40\"/></ComponentLib>")
        .arg(i);
}

// The library written straight in its folder format, as a user's years of
// adding would leave it.
QString MakeLibrary(TVellUserLibManager& manager, const QString& root)
{
    manager.Load({QStringLiteral("U1"), QStringLiteral("bench@example.com"), QStringLiteral("B")}, root);
    TVellUserLib* lib = manager.Group().CreateLib(QStringLiteral("Big"), QString());
    pugi::xml_document index;
    TUserLibFormat::LoadXml(lib->GetIndexPath(), index);
    QImage thumb(100, 100, QImage::Format_ARGB32);
    for (int i = 0; i < ComCount; ++i) {
        const QString id = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        thumb.fill(qRgb(i % 255, (i * 7) % 255, 90));
        thumb.save(QDir(lib->GetPath()).filePath(QStringLiteral("thumbs/") + id + QStringLiteral(".png")));
        QFile data(QDir(lib->GetPath()).filePath(id + QStringLiteral(".xml")));
        data.open(QIODevice::WriteOnly);
        data.write(Sheet(i).toUtf8());
        pugi::xml_node node = index.document_element().append_child("component");
        TUserLibFormat::SetAttr(node, "id", id);
        TUserLibFormat::SetEncodedAttr(node, "name", QStringLiteral("Card %1").arg(i));
        TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("False"));
        TUserLibFormat::SetAttr(node, "createtime", QStringLiteral("2024-01-01 10:00:00 "));
    }
    TUserLibFormat::SaveXml(index, lib->GetIndexPath());
    const QString path = lib->GetPath();
    manager.Clear();
    return path;
}

double ReadFilesAlone(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        bytes += file.readAll().size();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  (read %lld bytes)\n", static_cast<long long>(bytes));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir root;
    TVellUserLibManager manager;
    const QString folder = MakeLibrary(manager, root.path());
    ReadFilesAlone(folder); // the first read warms the disk cache for both

    const double floor = ReadFilesAlone(folder);
    TFrame_UserLibs panel(manager);
    panel.resize(260, 700);
    panel.show();
    QElapsedTimer timer;
    timer.start();
    manager.Load({QStringLiteral("U1"), QStringLiteral("bench@example.com"), QStringLiteral("B")}, root.path());
    const double load = double(timer.nsecsElapsed()) / 1e6;
    manager.BuildLibrary(true, manager.Group().UserLibList().front()->Info.ID);
    QCoreApplication::processEvents();
    const double open = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  (reading the library: %.1f ms, the panel: %.1f ms)\n", load, open - load);
    std::printf("open %d components and show the panel: %.1f ms; floor (read the files alone): %.1f ms; ratio %.2f\n",
                ComCount, open, floor, open / floor);

    TVellUserLib& lib = *manager.Group().UserLibList().front();
    timer.restart();
    const size_t found = lib.Search(QStringLiteral("card 4999")).size();
    const double search = double(timer.nsecsElapsed()) / 1e6;
    std::printf("search over %d components: %.2f ms (%zu found)\n", lib.GetAvailableComCount(), search, found);
    // A Chinese interface also matches every name's pinyin initials and spelling.
    timer.restart();
    const size_t spelled = lib.Search(QString::fromUtf8("card 4999"), true).size();
    const double spelledSearch = double(timer.nsecsElapsed()) / 1e6;
    std::printf("search over %d components with pinyin: %.2f ms (%zu found)\n", lib.GetAvailableComCount(),
                spelledSearch, spelled);

    // Every write of an addition is made durable before the next (file, then
    // folder), so on a busy disk most of the wall time is waiting for it: the
    // time the thread ran is printed beside it.
    timer.restart();
    const auto cpuStart = BenchRatios::TThreadCpuClock::now();
    lib.Add({QStringLiteral("One more"), Sheet(ComCount), QImage(100, 100, QImage::Format_ARGB32)});
    const double addCpu = BenchRatios::Ms(cpuStart, BenchRatios::TThreadCpuClock::now());
    const double add = double(timer.nsecsElapsed()) / 1e6;
    std::printf("add one component to %d: %.1f ms (of it the thread ran %.1f ms)\n", ComCount, add, addCpu);
    return 0;
}
