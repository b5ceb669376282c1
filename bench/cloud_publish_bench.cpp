// A 500-page phone project stored in the local service, each figure beside
// its floor from the same run (wall clock: both wait for the disk and for
// child processes), as medians of a few rounds:
// - downloading a revision (the link from the revision list, the archive the
//   service puts together from the stored, already deflated entries and keeps
//   for the next download, written to a temporary file, checked by the
//   project reader and renamed into place) beside copying the project file,
//   aimed at 2 x; the first download, which assembles the archive, is shown
//   on its own;
// - publishing it (the service writes the state and runs the HTML export
//   tool on it) beside running the same tool on the project file alone,
//   aimed at 2 x.
#include "model/cloud/UCloudDownloadFile.h"
#include "model/document/UZipFileEx.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "SyncArchive.h"
#include "SyncStore.h"

#include "BenchService.h"
#include "BenchRatios.h"
#include "RealisticPage.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
constexpr int ComponentsPerPage = 12;
constexpr int Rounds = 3;
const QSize PageSize(375, 667);

QString PageID(int index)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(index, 12, 10, QLatin1Char('0'));
}

QString WriteProject(const QString& folder)
{
    QByteArray index = "<project version=\"2.9\" name=\"Shop\"><params><projectParam platform=\"MtMobile\" "
                       "pageSize=\"(375,667)\"/></params><pages>";
    for (int i = 0; i < Pages; ++i)
        index += "<page name=\"Page " + QByteArray::number(i) + "\" ID=\"" + PageID(i).toUtf8() + "\"/>";
    index += "</pages></project>";
    const QString path = folder + QStringLiteral("/Shop.vd");
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    zip.Add(index, QStringLiteral("Main.vdk"));
    RealisticPage::TLayout layout;
    layout.Count = ComponentsPerPage;
    layout.Columns = 3;
    layout.CellW = 120;
    layout.ComW = 100;
    for (int i = 0; i < Pages; ++i)
        zip.Add(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize, QStringLiteral("P%1C").arg(i)),
                QStringLiteral("VBX/%1.vbx").arg(PageID(i)));
    zip.Close();
    return path;
}

struct TStored {
    QString Token;
    QString CloudID;
};

// The account and the project's one revision, put in the service's database
// the way a push commits them: every entry a blob under its digest.
TStored Fill(const QString& data, const QString& project)
{
    PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(db);
    accounts.Open();
    const auto record = BenchService::Register(accounts);
    PlvService::TSyncStore sync(db);
    sync.Open();
    QFile file(project);
    file.open(QIODevice::ReadOnly);
    PlvService::TSyncCommit commit;
    commit.Account = record->ID;
    commit.LocalID = QStringLiteral("LOCAL-SHOP");
    commit.Title = QStringLiteral("Shop");
    commit.Now = 1700000000;
    commit.PageCount = Pages;
    for (PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(file.readAll().toStdString(), 1 << 28)) {
        const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::fromStdString(entry.Bytes), QCryptographicHash::Md5).toHex().toUpper());
        commit.NewIndex.insert(entry.Name, digest);
        commit.Blobs.emplace(digest, std::move(entry.Bytes));
    }
    PlvService::TSyncProject stored;
    sync.Commit(commit, stored);
    return {accounts.IssueToken(record->ID), stored.CloudID};
}

QJsonObject GetJson(httplib::Client& client, const std::string& path)
{
    const auto reply = client.Get(path);
    return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object() : QJsonObject();
}

// The parts of a download, to show where its time goes.
struct TDownloadParts {
    std::vector<double> List, Fetch, Save;
};

// The revision list's link of the first revision, then its bytes into a
// checked file beside the target.
double TimedDownload(httplib::Client& client, const TStored& stored, const QString& target, TDownloadParts& parts)
{
    QFile::remove(target);
    const auto start = Clock::now();
    const QJsonObject list = GetJson(client, "/v5/sync/revisions2?ID=" + stored.CloudID.toStdString() + "&Token=" + stored.Token.toStdString());
    const QUrl link(list[QStringLiteral("revisions")].toArray().first().toObject()[QStringLiteral("URL")].toString());
    const auto listed = Clock::now();
    const auto reply = client.Get(link.path().toStdString());
    const auto fetched = Clock::now();
    QString error;
    if (!reply || !TCloudDownloadFile::Save(QByteArray::fromStdString(reply->body), target, false, error))
        std::fprintf(stderr, "the download failed: %s\n", qPrintable(error));
    const auto saved = Clock::now();
    parts.List.push_back(Ms(start, listed));
    parts.Fetch.push_back(Ms(listed, fetched));
    parts.Save.push_back(Ms(fetched, saved));
    return Ms(start, saved);
}

double TimedCopy(const QString& project, const QString& target)
{
    QFile::remove(target);
    const auto start = Clock::now();
    if (!QFile::copy(project, target))
        std::fprintf(stderr, "the copy failed\n");
    return Ms(start, Clock::now());
}

double TimedPublish(httplib::Client& client, const TStored& stored)
{
    const std::string query = "?ID=" + stored.CloudID.toStdString() + "&Token=" + stored.Token.toStdString();
    const auto start = Clock::now();
    const QJsonObject published = GetJson(client, "/v5/sync/publish" + query);
    const double ms = Ms(start, Clock::now());
    if (published[QStringLiteral("code")].toInt() != 0)
        std::fprintf(stderr, "publishing failed: %s\n", qPrintable(published[QStringLiteral("message")].toString()));
    GetJson(client, "/v5/sync/unpublish" + query);
    return ms;
}

// The export tool on the project file, with the arguments the service gives it.
double TimedExportAlone(const QString& tool, const QString& project, const QString& output)
{
    QDir(output).removeRecursively();
    QProcess process;
    const auto start = Clock::now();
    process.start(tool, {project, output, QStringLiteral("--folder")});
    process.waitForFinished(600000);
    const double ms = Ms(start, Clock::now());
    if (process.exitCode() != 0)
        std::fprintf(stderr, "the export alone failed: %s\n", process.readAll().constData());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    // Component kinds measure their texts: a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString project = WriteProject(folder.path());
    const QString data = folder.filePath(QStringLiteral("service"));
    QDir().mkpath(data);
    const TStored stored = Fill(data, project);

    QProcess service;
    httplib::Client client("127.0.0.1", BenchService::PortOf(BenchService::Start(service, data)));
    client.set_read_timeout(600);
    const QString tool = QFileInfo(QStringLiteral(PLV_SERVICE_BIN)).absolutePath() + QStringLiteral("/plotvane-export-html");

    std::vector<double> downloads, copies, publishes, exports;
    TDownloadParts parts;
    for (int round = 0; round < Rounds; ++round) {
        copies.push_back(TimedCopy(project, folder.filePath(QStringLiteral("copy.vd"))));
        downloads.push_back(TimedDownload(client, stored, folder.filePath(QStringLiteral("revision.vd")), parts));
        exports.push_back(TimedExportAlone(tool, project, folder.filePath(QStringLiteral("alone"))));
        publishes.push_back(TimedPublish(client, stored));
    }
    std::printf("download of a revision of %d pages (%lld bytes): %.1f ms; floor (copying the project file) %.1f ms; "
                "ratio %.2f (aim: within 2)\n",
                Pages, qint64(QFileInfo(project).size()), Median(downloads), Median(copies), Median(downloads) / Median(copies));
    std::printf("  of which the revision list %.1f ms, fetching the archive %.1f ms, writing, checking and renaming %.1f ms\n",
                Median(parts.List), Median(parts.Fetch), Median(parts.Save));
    std::printf("  the first download, assembling the archive: %.1f ms (fetching it %.1f ms); ratio %.2f\n",
                downloads.front(), parts.Fetch.front(), downloads.front() / Median(copies));
    std::printf("publishing it: %.0f ms; floor (its HTML export alone) %.0f ms; ratio %.2f (aim: within 2)\n",
                Median(publishes), Median(exports), Median(publishes) / Median(exports));
    std::fflush(stdout);
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
