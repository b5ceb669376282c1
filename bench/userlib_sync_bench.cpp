// User-library sync of a library of 5,000 components against the local
// service, which it starts beside itself; each figure beside its floor from
// the same run (wall clock: the work waits for the disk and the service):
// - the first sync (the library packed and uploaded, the service storing
//   every file) beside packing the same folder and sending the same bytes;
// - a sync with nothing to do, aimed at 200 ms;
// - a sync that uploads 50 new components, aimed at a second.
// Each measure is the median of a few rounds.
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "model/userlibs/UVellUserLibSync.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "platform/rtl/TSafeFile.h"

#include "BenchService.h"
#include "BenchRatios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

#include <cstdio>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

constexpr int Components = 5000;
constexpr int Changed = 50;
constexpr int Rounds = 3;

QByteArray ComponentData(const QString& id)
{
    QByteArray data = "<ComponentLib version=\"5.0\" platform=\"MtWeb\">";
    for (int i = 0; i < 8; ++i)
        data += "<control type=\"Rectangle\" id=\"R" + QByteArray::number(i) + "\" caption=\"" + id.toUtf8() + "\" x=\"" +
                QByteArray::number(i * 13) + "\" y=\"4\" w=\"120\" h=\"40\"/>";
    return data + "</ComponentLib>";
}

// Components first..first+count of the library, written beside its index.
void AddComponents(const QString& folder, int first, int count)
{
    const QString indexPath = QDir(folder).filePath(QStringLiteral("index.xml"));
    pugi::xml_document index;
    TUserLibFormat::LoadXml(indexPath, index);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("thumbs")));
    const QByteArray thumb(1200, 'p');
    for (int i = first; i < first + count; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        Rtl::WriteFileSafely(QDir(folder).filePath(id + QStringLiteral(".xml")), ComponentData(id));
        Rtl::WriteFileSafely(QDir(folder).filePath(QStringLiteral("thumbs/") + id + QStringLiteral(".png")), thumb + id.toUtf8());
        pugi::xml_node node = index.document_element().append_child("component");
        TUserLibFormat::SetAttr(node, "id", id);
        TUserLibFormat::SetAttr(node, "name", id);
        TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("False"));
        TUserLibFormat::SetAttr(node, "createtime", QStringLiteral("2026-01-01 10:00:00"));
    }
    TUserLibFormat::SaveXml(index, indexPath);
}

double TimedSync(TVellUserLibSync& sync, const QString& guid, const char* what)
{
    bool done = false;
    int code = -1;
    const auto start = Clock::now();
    sync.SyncUserLib(guid, [&](const TUserLibSyncCallBackInfo& info) {
        code = info.Code;
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = Ms(start, Clock::now());
    if (code != 0)
        std::fprintf(stderr, "%s: the sync failed with code %d\n", what, code);
    return ms;
}

// The floor of the first sync: the folder packed as the upload packs it and
// its bytes posted to the service (which refuses them, without a token,
// once received).
double PackAndSend(const QString& folder, const QString& scratch)
{
    const auto start = Clock::now();
    const QString archive = QDir(scratch).filePath(QStringLiteral("floor.zip"));
    TUserLibPackage::Export(folder, archive);
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    const QUrl base(ServiceBaseURL());
    httplib::Client client(base.host().toStdString(), base.port());
    if (!client.Post("/v5/lib/upload", file.readAll().toStdString(), "application/zip"))
        std::fprintf(stderr, "the floor's post failed\n");
    return Ms(start, Clock::now());
}

QString StartService(QProcess& process, const QString& data)
{
    QDir().mkpath(data);
    QString token;
    {
        PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore store(db);
        store.Open();
        token = store.IssueToken(BenchService::Register(store)->ID);
    }
    SetServiceBaseURL(BenchService::Start(process, data,
                                          {QStringLiteral("--upload-quota"), QStringLiteral("4000000000"),
                                           // A busy machine may take longer than the default deadline to send a big library.
                                           QStringLiteral("--request-deadline"), QStringLiteral("120000")}));
    TURLHelper::BuildURLs();
    return token;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QProcess service;
    const QString token = StartService(service, folder.filePath(QStringLiteral("service")));
    SetUserTokenProvider([token] { return token; });
    std::vector<double> firstSyncs, floors, nothings, changes;
    for (int round = 0; round < Rounds; ++round) {
        TVellUserLibGroup group;
        group.SetPath(folder.filePath(QStringLiteral("group%1").arg(round)));
        group.SetOwner({QStringLiteral("1"), QStringLiteral("bench@example.com"), QStringLiteral("bench")});
        group.Load();
        TVellUserLib* lib = group.CreateLib(QStringLiteral("Big"), QString());
        AddComponents(lib->GetPath(), 0, Components);
        TVellUserLibSync sync(group);
        floors.push_back(PackAndSend(lib->GetPath(), folder.path()));
        firstSyncs.push_back(TimedSync(sync, lib->Info.ID, "first sync"));
        for (int i = 0; i < 2; ++i)
            nothings.push_back(TimedSync(sync, lib->Info.ID, "nothing to do"));
        AddComponents(lib->GetPath(), Components, Changed);
        changes.push_back(TimedSync(sync, lib->Info.ID, "50 new"));
    }
    using BenchRatios::Median;
    std::printf("first sync, %d components: %.0f ms; floor (pack and send the same folder) %.0f ms; ratio %.2f (aim: within 2)\n",
                Components, Median(firstSyncs), Median(floors), Median(firstSyncs) / Median(floors));
    std::printf("sync with nothing to do: %.0f ms; aim 200 ms; ratio %.2f\n", Median(nothings), Median(nothings) / 200);
    std::printf("sync of %d new components: %.0f ms; aim 1000 ms; ratio %.2f\n", Changed, Median(changes), Median(changes) / 1000);
    std::fflush(stdout);
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
