// Team project sync of a 500-page project against the local service, which
// it starts beside itself; each figure beside its floor or aim from the same
// run (wall clock: the work waits for the disk and the service), the median
// of a few rounds:
// - the first upload (the push, the index taken back into the file, the
//   reload) beside zipping the same entries and sending the same bytes,
//   and beside that with the bytes written once to the disk;
// - a sync with nothing to do (the index read, the check), aimed at 500 ms;
// - a sync bringing 20 pages another member changed (check, pull, merge,
//   the new archive checked and renamed into place, the reload), aimed at
//   1.5 s;
// - getting the locks of the 500 pages onto the tree, aimed at 100 ms.
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UZipFileEx.h"
#include "model/components/core/UVellComModels.h"
#include "model/team/UEnterpriseSync.h"
#include "model/team/UTeamProjectSync.h"
#include "base/texts/UVellLanguage.h"
#include "base/utils/UGlobalTypes.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "TeamStore.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"

#include "BenchService.h"
#include "BenchProjectPanels.h"
#include "BenchRatios.h"
#include "RealisticPage.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

#include <cstdio>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Median;
using BenchRatios::Ms;

constexpr int Pages = 500;
constexpr int ChangedPages = 20;
constexpr int Rounds = 3;

struct TAccount {
    qint64 ID = 0;
    QString Token;
    QString Nick;
};

class TBenchSyncUI : public ITeamSyncUI {
public:
    bool AskPush(const QString&, QString& comments) override
    {
        comments = QStringLiteral("bench");
        return true;
    }
    bool AskSync(const TSyncCheckInfo&, const QString&, bool& keepMine, QString&) override
    {
        keepMine = true;
        return true;
    }
    bool AskYesNo(const QString&) override { return true; }
    void ShowProgress(const QString&) override {}
    void HideProgress() override {}
    void Toast(const QString&) override {}
    void Alert(const QString& text) override { std::fprintf(stderr, "alert: %s\n", qPrintable(text)); }
};

// A team project of realistic pages, in folders of 20, written as the program writes it.
void WriteProject(const QString& path)
{
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    RealisticPage::TLayout layout;
    layout.Count = 20;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    TVellModule* folder = nullptr;
    for (int i = 0; i < Pages; ++i) {
        if (i % 20 == 0)
            folder = doc.AddModule(doc.MainModule(), QStringLiteral("Section %1").arg(i / 20));
        TVellPage* page = doc.AddPage(folder, QStringLiteral("Page %1").arg(i));
        QBuffer in;
        in.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), QSize(375, 667), QStringLiteral("P%1C").arg(i)));
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
    QByteArray archive;
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    TProjectManager::WriteFileSafely(path, archive);
}

// One member's program: a project manager on a file of their own.
struct TMember {
    TAccount Account;
    QObject Parent;
    std::unique_ptr<TProjectManager> Manager;
    std::unique_ptr<TTeamProjectSync> Sync;

    void Open(const QString& path)
    {
        Sync.reset();
        Manager = std::make_unique<TProjectManager>(std::make_shared<TBenchPanels>());
        if (!Manager->OpenProject(&Parent, nullptr, path, false))
            std::fprintf(stderr, "the project did not open\n");
        Sync = std::make_unique<TTeamProjectSync>(*Manager, std::make_shared<TBenchSyncUI>());
    }
};

TAccount* CurrentAccount = nullptr;

void As(TMember& member)
{
    CurrentAccount = &member.Account;
    TVellNodeEnvironment::CurrentUser() = {QString::number(member.Account.ID), member.Account.Nick, member.Account.Nick + QStringLiteral("@example.org")};
}

double TimedSync(TMember& member)
{
    As(member);
    bool finished = false;
    member.Sync->OnFinished = [&] { finished = true; };
    const auto start = Clock::now();
    if (!member.Sync->EnterpriseSync())
        std::fprintf(stderr, "the sync did not start\n");
    // Waits as the program's event loop does: the overload with a time limit
    // never blocks, and its spinning took the processor from the service.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = Ms(start, Clock::now());
    member.Sync->OnFinished = nullptr;
    return ms;
}

// The floor of the first upload: every entry of the file zipped into one
// archive and its bytes posted to the service (which refuses them without a
// token, once received). With durable, the bytes are also written once to a
// file that reaches the disk before the time stops, as any service that
// keeps an upload must do at least once: the upload's own commit waits for
// the disk, which the plain floor does not.
double ZipAndSend(const QString& project, const QString& durable = QString())
{
    const auto start = Clock::now();
    TZipFileEx in;
    in.Open(project, TZipMode::zmRead);
    QByteArray archive;
    {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        TZipFileEx out;
        out.Open(&buffer, TZipMode::zmWrite);
        for (const QString& name : in.FileNames())
            out.Add(in.Read(name), name);
        out.Close();
    }
    const QUrl base(ServiceBaseURL());
    httplib::Client client(base.host().toStdString(), base.port());
    if (!client.Post("/v5/coprojectsync/push", archive.toStdString(), "application/zip"))
        std::fprintf(stderr, "the floor's post failed\n");
    if (!durable.isEmpty()) {
        QSaveFile file(durable);
        if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit())
            std::fprintf(stderr, "the durable floor's write failed\n");
    }
    return Ms(start, Clock::now());
}

std::vector<TAccount> StartService(QProcess& process, const QString& data)
{
    QDir().mkpath(data);
    std::vector<TAccount> accounts;
    {
        PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore store(db);
        store.Open();
        for (const char* nick : {"anna", "ben"}) {
            const auto stored = BenchService::Register(store, QString::fromLatin1(nick) + QStringLiteral("@example.org"),
                                                       QString::fromLatin1(nick));
            accounts.push_back({stored->ID, store.IssueToken(stored->ID), QString::fromLatin1(nick)});
        }
    }
    SetServiceBaseURL(BenchService::Start(process, data));
    TURLHelper::BuildURLs();
    return accounts;
}

void AddMember(const QString& data, const QString& syncID, qint64 account)
{
    PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
    PlvService::TTeamStore teams(db);
    teams.AddMember(teams.Find(syncID)->Row, account, QStringLiteral("member"));
}

// The other member renames 20 pages and sends them.
RealisticPage::TLayout ChangedLayout()
{
    RealisticPage::TLayout layout;
    layout.Count = 24;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    return layout;
}

QString ChangedPrefix(int round)
{
    return QStringLiteral("R%1C").arg(round);
}

void ChangePages(TMember& member, int round)
{
    As(member);
    // Each changed page gets new content (another set of components), not
    // only a new name, so the sync carries whole pages.
    int changed = 0;
    for (TVellPage* page : member.Manager->VellDocument()->GetAllPages())
        if (changed < ChangedPages) {
            member.Manager->VellDocument()->RenameNode(page, QStringLiteral("Changed %1 %2").arg(round).arg(changed++));
            QBuffer in;
            in.setData(RealisticPage::PageXml(ChangedLayout(), RealisticPage::MixedKinds(), QSize(375, 667), ChangedPrefix(round)));
            in.open(QIODevice::ReadOnly);
            page->AbstractPageDocument()->LoadFromStream(in);
        }
    member.Manager->Save();
    TimedSync(member);
}

double TimedLocks(TMember& member)
{
    As(member);
    bool done = false;
    const auto start = Clock::now();
    member.Sync->RefreshLocks([&](bool ok) {
        if (!ok)
            std::fprintf(stderr, "the locks did not come\n");
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Ms(start, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    LanguageManager().LoadDefaultLanguage();
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    SetCurrentProjectType(TVellProjectType::ptTeamProject);

    QProcess service;
    const QString data = sandbox.filePath(QStringLiteral("service"));
    const std::vector<TAccount> accounts = StartService(service, data);
    SetUserTokenProvider([] { return CurrentAccount ? CurrentAccount->Token : QString(); });

    std::vector<double> uploads, floors, durableFloors, nothings, changes, locks;
    for (int round = 0; round < Rounds; ++round) {
        TMember anna, ben;
        anna.Account = accounts[0];
        ben.Account = accounts[1];
        const QString annaFile = sandbox.filePath(QStringLiteral("anna%1.vd").arg(round));
        const QString benFile = sandbox.filePath(QStringLiteral("ben%1.vd").arg(round));
        WriteProject(annaFile);
        floors.push_back(ZipAndSend(annaFile));
        durableFloors.push_back(ZipAndSend(annaFile, sandbox.filePath(QStringLiteral("durable%1.zip").arg(round))));
        anna.Open(annaFile);
        uploads.push_back(TimedSync(anna));
        const QString syncID = anna.Manager->Document()->EnterpriseParams().SyncID();
        if (syncID.isEmpty()) {
            std::fprintf(stderr, "the upload failed\n");
            return 1;
        }
        // The uploader holds every page once the service agreed.
        QDeadlineTimer lockDeadline(20000);
        while (anna.Manager->VellDocument()->GetFirstPage()->IsLockRequest() && !lockDeadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        AddMember(data, syncID, ben.Account.ID);
        QFile::copy(annaFile, benFile);
        ben.Open(benFile);
        for (int i = 0; i < 2; ++i)
            nothings.push_back(TimedSync(ben));
        locks.push_back(TimedLocks(ben));
        // Anna gives her locks back so that Ben may send his pages.
        As(anna);
        TVellEnterpriseSync::FreeUserAllLockPages(nullptr, syncID, {});
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ChangePages(ben, round);
        changes.push_back(TimedSync(anna));
        QBuffer annaPage;
        annaPage.open(QIODevice::ReadWrite);
        anna.Manager->VellDocument()->GetFirstPage()->AbstractPageDocument()->SaveToStream(annaPage);
        if (anna.Manager->VellDocument()->GetFirstPage()->Title() != ben.Manager->VellDocument()->GetFirstPage()->Title()
            || !annaPage.data().contains(ChangedPrefix(round).toUtf8()))
            std::fprintf(stderr, "the changed pages did not arrive\n");
    }
    std::printf("first upload, %d pages: %.0f ms; floor (zip and send the same bytes) %.0f ms; ratio %.2f (aim: within 2)\n", Pages,
                Median(uploads), Median(floors), Median(uploads) / Median(floors));
    std::printf("first upload beside the floor with one durable write of the bytes: %.0f ms; ratio %.2f\n", Median(durableFloors),
                Median(uploads) / Median(durableFloors));
    std::printf("sync with nothing to do: %.0f ms; aim 500 ms; ratio %.2f\n", Median(nothings), Median(nothings) / 500);
    std::printf("sync bringing %d changed pages: %.0f ms; aim 1500 ms; ratio %.2f\n", ChangedPages, Median(changes), Median(changes) / 1500);
    std::printf("locks of %d pages onto the tree: %.1f ms; aim 100 ms; ratio %.2f\n", Pages, Median(locks), Median(locks) / 100);
    std::fflush(stdout);
    SetUserTokenProvider(nullptr);
    service.terminate();
    service.waitForFinished(10000);
    TProjectManagerFactory::FreeCurrentFactory();
    return 0;
}
