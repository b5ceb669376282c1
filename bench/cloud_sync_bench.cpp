// Personal cloud sync of a 500-page project with 200 pictures against the
// local service, each figure beside its floor from the same run (wall clock:
// the work waits for the disk and the service):
// - the first sync (index, patch of every entry, upload, commit) beside
//   zipping the same entries and sending the same bytes to the service;
// - a sync with nothing to do (index and check), aimed at half a second;
// - pushing and pulling 10 changed pages, aimed at a second each.
// Each measure is the median of a few rounds.
#include "model/cloud/UCloudEntryIndex.h"
#include "model/cloud/UCloudProjectSyncManager.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UZipFileEx.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"

#include "BenchService.h"
#include "BenchRatios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <httplib.h>

#include <cstdio>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

constexpr int Pages = 500;
constexpr int Pictures = 200;
constexpr int Rounds = 3;

QByteArray PageBytes(int page, int edit)
{
    QByteArray bytes = "<vellup version=\"5.0\"><controls>";
    for (int i = 0; i < 40; ++i)
        bytes += "<control controlID=\"" + QByteArray::number(page * 100 + i) + "\" x=\"" + QByteArray::number(i * 7 + edit)
            + "\" y=\"10\" w=\"120\" h=\"48\"><text>Button " + QByteArray::number(i) + "</text></control>";
    return bytes + "</controls></vellup>";
}

// The project with its first editedPages pages at edit number `edit`.
void WriteProject(const QString& path, const QString& id, int edit, int editedPages)
{
    QRandomGenerator random(3);
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    QByteArray index = "<project name=\"Big\" ID=\"" + id.toUtf8() + "\"><pages>";
    for (int i = 0; i < Pages; ++i)
        index += "<page name=\"P" + QByteArray::number(i) + "\" ID=\"" + QByteArray::number(i) + "\" isfolder=\"False\"/>";
    zip.Add(index + "</pages></project>", TVellDocument::IndexEntryName);
    for (int i = 0; i < Pages; ++i)
        zip.Add(PageBytes(i, i < editedPages ? edit : 0), QStringLiteral("VBX/%1.vbx").arg(i));
    for (int i = 0; i < Pictures; ++i) {
        QByteArray picture(20 << 10, '\0');
        random.fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
        zip.Add(picture, QStringLiteral("%1/%2.png").arg(TVellDocument::ImageFolder).arg(i), zcStored);
    }
    zip.Close();
}

class THost : public ICloudSyncHost {
public:
    THost(QString file, QString id) : File(std::move(file)), ID(std::move(id)) {}
    bool HasProject() const override { return true; }
    QString FileName() const override { return File; }
    QString ProjectName() const override { return QStringLiteral("Big"); }
    QString ProjectID() const override { return ID; }
    QString Platform() const override { return QString(); }
    bool IsDemo() const override { return false; }
    bool SaveForSync(TSyncTrigger) override { return true; }
    bool ReloadProject() override { return true; }
    bool PromptSyncWithOpen() const override { return true; }
    bool PromptSyncWithClose() const override { return true; }
    void SetPromptSyncWithClose(bool) override {}
    void CredentialsRefused() override {}
    QString File;
    QString ID;
};

// Clicks Upload or Download at once and returns when the transfer ended.
class TDisplay : public ICloudSyncDisplay, public ICloudProgressView {
public:
    // The texts are not loaded: "nothing to do" comes as an empty message.
    void ShowMessage(const QString& text) override
    {
        if (!text.isEmpty())
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool Ask(const QString&, bool*) override { return true; }
    void ShowWait(bool) override {}
    void ShowProgress(TCloudProjectSyncManager& manager, TCloudCheckedState state) override
    {
        manager.SetProgressView(this);
        FEnded = false;
        if (state == TCloudCheckedState::csPull)
            manager.DoPull();
        else
            manager.DoPush(QString());
        while (!FEnded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    void OnProgress(int) override {}
    void Complete() override { FEnded = true; }
    void Failed() override
    {
        std::fprintf(stderr, "the transfer failed\n");
        FEnded = true;
    }
    void CloseView() override { FEnded = true; }

private:
    bool FEnded = false;
};

double TimedSync(TCloudProjectSyncManager& manager, TCloudCheckedState expected)
{
    bool done = false;
    const auto start = Clock::now();
    manager.CheckSyncInfo(TSyncTrigger::stCustom, [&] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = Ms(start, Clock::now());
    if (manager.CheckedState() != expected)
        std::fprintf(stderr, "unexpected decision %d (expected %d)\n", int(manager.CheckedState()), int(expected));
    return ms;
}

// The floor of the first sync: every entry zipped into one archive and its
// bytes posted to the service (which refuses them, unsigned, once received).
double ZipAndSend(const QString& project)
{
    const auto start = Clock::now();
    QStringList names;
    for (const TCloudEntry& entry : TCloudEntryIndex::Build(project))
        names << entry.Name;
    const auto patch = TCloudEntryIndex::BuildPatch(project, names);
    QFile patchFile(patch->fileName());
    patchFile.open(QIODevice::ReadOnly);
    const QUrl base(ServiceBaseURL());
    httplib::Client client(base.host().toStdString(), base.port());
    const auto reply = client.Post("/v5/sync/push", patchFile.readAll().toStdString(), "application/zip");
    if (!reply)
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
    SetServiceBaseURL(BenchService::Start(process, data));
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
    TDisplay display;

    std::vector<double> firstSyncs, floors, nothings, pushes, pulls;
    for (int round = 0; round < Rounds; ++round) {
        // A project of its own each round: its first sync uploads everything.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString first = folder.filePath(QStringLiteral("first%1.vd").arg(round));
        const QString second = folder.filePath(QStringLiteral("second%1.vd").arg(round));
        WriteProject(first, id, 0, 0);
        QFile::copy(first, second);
        THost hostA(first, id), hostB(second, id);
        TCloudStateManager recordA(folder.filePath(QStringLiteral("a%1/sync.xml").arg(round)));
        TCloudStateManager recordB(folder.filePath(QStringLiteral("b%1/sync.xml").arg(round)));
        TCloudProjectSyncManager a(hostA, display, recordA), b(hostB, display, recordB);

        floors.push_back(ZipAndSend(first));
        firstSyncs.push_back(TimedSync(a, TCloudCheckedState::csPush));
        // The second installation holds the same bytes: nothing to do.
        for (int i = 0; i < 2; ++i)
            nothings.push_back(TimedSync(b, TCloudCheckedState::csNone));
        WriteProject(first, id, round + 1, 10);
        pushes.push_back(TimedSync(a, TCloudCheckedState::csPush));
        pulls.push_back(TimedSync(b, TCloudCheckedState::csPull));
    }
    using BenchRatios::Median;
    std::printf("first sync, %d pages and %d pictures: %.0f ms; floor (zip and send the same bytes) %.0f ms; "
                "ratio %.2f (aim: within 2)\n",
                Pages, Pictures, Median(firstSyncs), Median(floors), Median(firstSyncs) / Median(floors));
    std::printf("sync with nothing to do: %.0f ms; aim 500 ms; ratio %.2f\n", Median(nothings), Median(nothings) / 500);
    std::printf("push of 10 changed pages: %.0f ms; aim 1000 ms; ratio %.2f\n", Median(pushes), Median(pushes) / 1000);
    std::printf("pull of 10 changed pages: %.0f ms; aim 1000 ms; ratio %.2f\n", Median(pulls), Median(pulls) / 1000);
    std::fflush(stdout);
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
