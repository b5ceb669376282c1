// Publishing personal cloud projects through the real service on a free
// port: a phone project is pushed, published (address and access code),
// its preview follows the next sync, a share password turns the address
// into a password page, unpublishing makes it refuse. Revisions download
// entry for entry as they were pushed; a delete takes revisions and preview
// with it; a broken or slow export tool leaves the last good preview.
#include "ServiceClient.h"
#include "TTeamServiceFixture.h"

#include "AccountStore.h"
#include "SyncArchive.h"

#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace PlvService;

namespace {

using TPublishEntries = std::map<QString, std::string>;

// Upper-case hex digest, the form in which Push names the content of a changed entry in its diff.
QString PublishMd5(const std::string& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toUpper());
}

// A small saved project with three pages and a master; its platform and the
// name of one page are what the tests change between syncs.
TPublishEntries PublishProject(const char* platform, const char* pageName = "Detail")
{
    // A function that returns a value cannot use ASSERT_TRUE, which returns nothing, so a fixture
    // that fails to open is only recorded here.
    QFile file(QStringLiteral(PLV_SOURCE_DIR "/tests/fixtures/archives/python-zipfile.vd"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    TPublishEntries entries;
    for (TSyncArchiveEntry& e : TSyncArchive::Read(file.readAll().toStdString(), 1 << 24))
        entries[e.Name] = std::move(e.Bytes);
    // at() throws when the archive has no Main.vdk, where operator[] would quietly add an empty
    // entry.
    QString index = QString::fromStdString(entries.at(QStringLiteral("Main.vdk")));
    // QString::replace does nothing when the text is not found, so the fixture has to keep
    // platform="MtWeb" and a page named "Detail". Only Main.vdk is edited: two projects made with
    // different page names differ in that one entry, and the second push carries just that.
    index.replace(QStringLiteral("platform=\"MtWeb\""), QStringLiteral("platform=\"%1\"").arg(QLatin1String(platform)));
    index.replace(QStringLiteral("name=\"Detail\""), QStringLiteral("name=\"%1\"").arg(QLatin1String(pageName)));
    entries[QStringLiteral("Main.vdk")] = index.toStdString();
    return entries;
}

// Registers both accounts and issues their tokens in a database file that no service runs on. The
// database and the store are locals of the constructor, so the file is closed again before
// DataWithAccounts copies it.
struct TPublishAccountsData {
    QString Folder = TestSupport::NewTempFolder();
    std::string Ann, Bob;
    TPublishAccountsData()
    {
        TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
        TAccountStore store(db);
        store.Open();
        for (std::string* token : {&Ann, &Bob}) {
            TAccountRecord account;
            account.Email = token == &Ann ? QStringLiteral("ann@example.com") : QStringLiteral("bob@example.com");
            *token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID).toStdString();
        }
    }
};

// Built at the first call and kept for the whole run, so the accounts are registered once and the
// same two tokens hold in each test's copy of the database.
TPublishAccountsData& PublishAccounts()
{
    static TPublishAccountsData accounts;
    return accounts;
}

// A service of its own per test (its data copied from the accounts folder),
// with the client calls of the program.
class PublishService : public ::testing::Test {
protected:
    // A publish waits for the export tool, which a busy machine slows far
    // beyond an ordinary request.
    explicit PublishService(const QStringList& extra = {}) : Service(DataWithAccounts(), extra), Client(Service, 120) {}

    // Static because it runs in the constructor's initializer list, before any member exists. Each
    // test works on its copy, so projects pushed by one test never show up in another's lists.
    static QString DataWithAccounts()
    {
        const QString folder = TestSupport::NewTempFolder();
        QFile::copy(PublishAccounts().Folder + QStringLiteral("/service.sqlite"), folder + QStringLiteral("/service.sqlite"));
        return folder;
    }

    // No reply at all is a failure, never an empty object whose code reads as 0.
    QJsonObject Json(const TRawReply& reply)
    {
        // Status 0 means that no HTTP reply came; the code -1 then fails the callers' comparisons
        // with 0 as well as those with an error code.
        if (reply.Status == 0) {
            ADD_FAILURE() << "the service did not answer";
            return QJsonObject{{QStringLiteral("code"), -1}};
        }
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply.Body)).object();
    }
    // Adds the token with whichever separator the path needs: "/sync/list" becomes
    // "/sync/list?Token=...", while "/sync/publish?ID=7" gets "&Token=...". Ann is the caller
    // unless a test names somebody else.
    QJsonObject Get(const std::string& path, const std::string& token = PublishAccounts().Ann)
    {
        return Json(Client.Get(path + (path.find('?') == std::string::npos ? "?" : "&") + "Token=" + token));
    }
    // Always starts the query itself, so the path must not have one; further values travel as form
    // items.
    QJsonObject Post(const std::string& path, const httplib::MultipartFormDataItems& items, const std::string& token = PublishAccounts().Ann)
    {
        return Json(Client.Post(path + "?Token=" + token, items));
    }

    // Pushes the whole change from the last pushed state; the push reply.
    QJsonObject Push(const TPublishEntries& entries, const std::string& message = "", const std::string& token = PublishAccounts().Ann)
    {
        // The diff names what changed and the patch archive carries the bytes of exactly those
        // entries. After PublishProject("MtMobile"), a push of the same project with the page
        // "Checkout" sends Main.vdk alone.
        QJsonArray changed, removed;
        std::vector<TSyncArchiveEntry> patch;
        for (const auto& [name, bytes] : entries)
            if (!Pushed.count(name) || Pushed.at(name) != bytes) {
                changed.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("MD5"), PublishMd5(bytes)}});
                patch.push_back({name, bytes});
            }
        // An entry that was pushed before and is absent now is listed by name only, as there are
        // no bytes to send. Without this pass an erased entry would never be reported as removed.
        for (const auto& [name, bytes] : Pushed)
            if (!entries.count(name))
                removed.append(QJsonObject{{QStringLiteral("name"), name}});
        const QJsonObject diff{{QStringLiteral("index"), QJsonObject{{QStringLiteral("updated"), changed}, {QStringLiteral("removed"), removed}}}};
        // The local id and the title are the same in each push, and Version tells which state the
        // diff starts from: 0 for a first push, later the number from the last accepted reply.
        const QJsonObject reply = Post("/sync/push", {TServiceClient::Field("id", "LOCAL-1"), TServiceClient::Field("title", "Shop"),
                                                      TServiceClient::Field("diff", QJsonDocument(diff).toJson(QJsonDocument::Compact).toStdString()),
                                                      TServiceClient::Field("version", std::to_string(Version)),
                                                      TServiceClient::Field("message", message),
                                                      TServiceClient::File("patch", TSyncArchive::Write(patch), "patch.zip")},
                                       token);
        // The remembered state moves on only when the service accepted the push. After a refusal
        // Pushed and Version still describe the last accepted state, so the next diff is again
        // taken from there.
        if (reply[QStringLiteral("code")].toInt() == 0) {
            Pushed = entries;
            Version = reply[QStringLiteral("version")].toInteger();
            CloudID = reply[QStringLiteral("ID")].toString().toStdString();
        }
        return reply;
    }

    // GET of a share address (below the host), with a cookie header.
    httplib::Result Share(const QString& url, const std::string& cookie = std::string())
    {
        // A new client for each call keeps no cookies, so the service sees just the cookie the
        // caller passes and a test decides by itself whether it comes as a known viewer.
        httplib::Client browser("127.0.0.1", Service.Port());
        browser.set_read_timeout(120);
        httplib::Headers headers;
        if (!cookie.empty())
            headers.emplace("Cookie", cookie);
        // The service hands out absolute addresses, while the client wants a path, so the length
        // of the service's own address is cut off the front. The result is empty when no reply
        // came; test it before use where that can happen.
        return browser.Get(url.mid(Service.Address().size()).toStdString(), headers);
    }

    // Declared before Client, which is built from it; members are destroyed in reverse order, so
    // the client goes before the service process.
    TServiceProcess Service;
    TServiceClient Client;
    // Pushed, Version and CloudID describe one project as last accepted by the service. A test
    // that wants to start another project clears Pushed and sets Version to 0 first, or Push would
    // send a diff against the old one.
    TPublishEntries Pushed;
    qint64 Version = 0;
    std::string CloudID;
};

// The export tool behind a wrapper that fails while a flag file exists or
// sleeps far beyond any limit.
class PublishServiceWithFlakyTool : public PublishService {
protected:
    // Wrapper() is evaluated for the argument list, so the script is on disk before the service
    // starts. The default limit of 120000 ms is as long as the 120 seconds the share clients wait.
    explicit PublishServiceWithFlakyTool(const QString& timeoutMs = QStringLiteral("120000"))
        : PublishService({QStringLiteral("--export-tool"), Wrapper(), QStringLiteral("--export-timeout"), timeoutMs})
    {
    }

    // One folder for the whole run, shared by the tests of this class and of the one derived from
    // it. A flag file therefore outlives the test that made it, which is why the tests set their
    // flags at the start and clear them at the end.
    static QString WrapperFolder()
    {
        static const QString folder = TestSupport::NewTempFolder();
        return folder;
    }
    static QString Wrapper()
    {
        // The script is written anew for each fixture, always with the same text. It looks at the
        // flags when it starts: "fail" prints a line to the error output and exits with 3, "hang"
        // turns into a sleep of 60 seconds, and otherwise the real tool takes over with all
        // arguments. Each exec replaces the shell, so the process the service started is the sleep
        // or the tool itself and no child is left behind it.
        const QString path = WrapperFolder() + QStringLiteral("/export.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n[ -e '%1/fail' ] && { echo 'broken on purpose' >&2; exit 3; }\n"
                                    "[ -e '%1/hang' ] && exec sleep 60\nexec '%2' \"$@\"\n")
                             .arg(WrapperFolder(), RealTool())
                             .toUtf8());
        // Closing writes out what is still buffered, and the execute permission is what lets the
        // service start the script as a program.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Looks for the real tool beside the service binary, so both have to be built into the same
    // folder.
    static QString RealTool() { return QFileInfo(QStringLiteral(PLV_SERVICE_BIN)).absolutePath() + QStringLiteral("/plotvane-export-html"); }
    static void SetFlag(const char* name, bool on)
    {
        // Only the existence of the file counts, as the script asks with -e; opening for writing
        // creates it empty. Set a flag before the request that starts the export, since a script
        // already past its checks no longer sees it.
        const QString path = WrapperFolder() + QLatin1Char('/') + QLatin1String(name);
        if (on)
            QFile(path).open(QIODevice::WriteOnly);
        else
            QFile::remove(path);
    }
};

// The same wrapper with a time limit that a sleeping tool runs into.
class PublishServiceWithSlowTool : public PublishServiceWithFlakyTool {
protected:
    // 1500 ms against a sleep of 60 seconds: the limit is passed long before the script could end
    // by itself.
    PublishServiceWithSlowTool() : PublishServiceWithFlakyTool(QStringLiteral("1500")) {}
};

// A tool that only says which address-space limit it was started with, and
// fails so that the service passes its words on in the reply. A plain shell
// script is not sanitized, so the limit it reports is the one the service
// set, in every build.
class PublishServiceWithLimitReportingTool : public PublishService {
protected:
    // The limit is handed over in bytes and the script reports KiB: 268435456 / 1024 = 262144, the
    // number the test looks for.
    PublishServiceWithLimitReportingTool()
        : PublishService({QStringLiteral("--export-tool"), Script(), QStringLiteral("--export-memory"), QStringLiteral("268435456")})
    {
    }

    static QString Script()
    {
        // The path is static so that the script keeps one place for the whole run.
        static const QString path = TestSupport::NewTempFolder() + QStringLiteral("/limit.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The limit is read by the script itself and goes to the error output, which the service
        // quotes in its reply. The exit code 3 is needed: an export that succeeds would leave the
        // test no message to read.
        script.write("#!/bin/sh\necho \"address space limit: $(ulimit -v)\" >&2\nexit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};


// A tool that waits while a gate file exists and counts its runs, with a
// service whose publishing requests answer at once.
class PublishServiceWithGatedTool : public PublishService {
protected:
    // The script comes from Script(), which writes it before the service starts. A preview wait of
    // 0 lets a publish or a push return while the gate still holds the export.
    PublishServiceWithGatedTool()
        : PublishService({QStringLiteral("--export-tool"), Script(), QStringLiteral("--preview-wait"), QStringLiteral("0")})
    {
    }

    // Shared by the tests of this class, so "runs" and "pid" carry over from one to the next:
    // compare run counts by difference, and remove "pid" before waiting for it.
    static QString Folder()
    {
        static const QString folder = TestSupport::NewTempFolder();
        return folder;
    }
    static QString Script()
    {
        // Each start leaves its temporary folder, its process number and a line in "runs", then
        // looks for the gate every 0.05 seconds. The final exec keeps the process number, so "pid"
        // names the same process before and after the real tool takes over.
        const QString path = Folder() + QStringLiteral("/gated.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The folder goes in before the process number, each whole through a
        // rename: a test that sees "pid" can read both at once.
        script.write(QStringLiteral("#!/bin/sh\necho \"$TMPDIR\" > '%1/tmpdir.new' && mv '%1/tmpdir.new' '%1/tmpdir'\n"
                                    "echo $$ > '%1/pid.new' && mv '%1/pid.new' '%1/pid'\necho run >> '%1/runs'\nwhile [ -e '%1/gate' ]; do sleep 0.05; done\nexec '%2' \"$@\"\n")
                             .arg(Folder(), QFileInfo(QStringLiteral(PLV_SERVICE_BIN)).absolutePath() + QStringLiteral("/plotvane-export-html"))
                             .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static void SetGate(bool closed)
    {
        // Removing the file frees a waiting script at its next look; closing the gate holds
        // scripts that have not yet left their loop, and has no effect on a tool already running.
        if (closed)
            QFile(Folder() + QStringLiteral("/gate")).open(QIODevice::WriteOnly);
        else
            QFile::remove(Folder() + QStringLiteral("/gate"));
    }
    // Counts starts and not finished exports, since the script writes its line before it waits at
    // the gate.
    static int Runs() { return int(TestSupport::ReadAll(Folder() + QStringLiteral("/runs")).count("run")); }

    // Waits for the export running outside the request to bring the share
    // page to show text, for as long as an export may take.
    bool ShareShows(const QString& url, const std::string& text)
    {
        // Any other status or text just means not yet, so it asks again every 50 ms for up to two
        // minutes. It returns false instead of failing, which leaves the verdict to the caller's
        // EXPECT_TRUE.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000) {
            const auto page = Share(url);
            if (page && page->status == 200 && page->body.find(text) != std::string::npos)
                return true;
            QThread::msleep(50);
        }
        return false;
    }
};

} // namespace

TEST_F(PublishService, PhoneProjectPublishesFollowsSyncsTakesAPasswordAndUnpublishes)
{
    ASSERT_TRUE(Service.IsRunning());
    // The push comes first because publishing needs the CloudID that its reply brings.
    ASSERT_EQ(Push(PublishProject("MtMobile"), "first")[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0) << published[QStringLiteral("message")].toString().toStdString();
    // A phone project gets a six-digit access code; a web project gets none, as the next test
    // shows.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}$")).match(published[QStringLiteral("Key")].toString()).hasMatch());
    const QString url = published[QStringLiteral("ShareURL")].toString();
    EXPECT_FALSE(url.contains(QString::fromStdString(CloudID))) << "the address never names the project";
    auto page = Share(url);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The page name in the body tells which state the preview was made from: "Detail" for the
    // first push and "Checkout" for the second.
    EXPECT_NE(page->body.find("Detail"), std::string::npos);

    // The next sync of a published project refreshes its preview.
    const QJsonObject pushed = Push(PublishProject("MtMobile", "Checkout"), "second");
    ASSERT_EQ(pushed[QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(pushed[QStringLiteral("previewError")].toString(), QString());
    // Read without polling: this fixture sets no preview wait of its own, so the push is expected
    // to answer only once the new preview is in place.
    page = Share(url);
    EXPECT_NE(page->body.find("Checkout"), std::string::npos);

    // Password on: the password page, a wrong password, the right one.
    ASSERT_EQ(Post("/sync/setpassword", {TServiceClient::Field("ID", CloudID), TServiceClient::Field("password", "Tulip-42")})
                      [QStringLiteral("code")].toInt(), 0);
    page = Share(url);
    // Three things have to hold together: the status refuses, the body offers the password form,
    // and nothing of the project shows through.
    EXPECT_EQ(page->status, 401);
    EXPECT_NE(page->body.find("type=\"password\""), std::string::npos);
    EXPECT_EQ(page->body.find("Checkout"), std::string::npos);
    httplib::Client browser("127.0.0.1", Service.Port());
    browser.set_read_timeout(120);
    const std::string path = url.mid(Service.Address().size()).toStdString();
    // Differs from the real password in the case of its first letter only, so this also shows that
    // case counts.
    auto wrong = browser.Post(path, "password=tulip-42", "application/x-www-form-urlencoded");
    EXPECT_EQ(wrong->status, 401);
    auto right = browser.Post(path, "password=Tulip-42", "application/x-www-form-urlencoded");
    // The client does not follow redirects unless told to, so the 303 and its Set-Cookie header
    // can be read here directly.
    ASSERT_EQ(right->status, 303);
    // A Set-Cookie header reads "name=value; Path=...", but a Cookie header takes just the pair,
    // so everything from the first semicolon on is cut off.
    const std::string cookie = right->get_header_value("Set-Cookie").substr(0, right->get_header_value("Set-Cookie").find(';'));
    EXPECT_EQ(Share(url, cookie)->status, 200);
    // The first entry is the project under test, as Ann's copied account has pushed no other.
    const QJsonObject listed = Get("/sync/list")[QStringLiteral("projects")].toArray().first().toObject();
    EXPECT_TRUE(listed[QStringLiteral("HasPassword")].toBool());
    EXPECT_EQ(listed[QStringLiteral("Password")].toString(), QString()) << "only a digest is kept";

    // Password off: open again, without the cookie.
    ASSERT_EQ(Post("/sync/setpassword", {TServiceClient::Field("ID", CloudID), TServiceClient::Field("password", "")})
                      [QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(Share(url)->status, 200);

    ASSERT_EQ(Get("/sync/unpublish?ID=" + CloudID)[QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(Share(url)->status, 404);
    // The cookie earned with the right password opened the page a moment ago; unpublishing has to
    // win over it.
    EXPECT_EQ(Share(url, cookie)->status, 404);
    EXPECT_FALSE(Get("/sync/list")[QStringLiteral("projects")].toArray().first()[QStringLiteral("Published")].toBool());
    // The only password texts this test sends contain "Tulip" or "tulip", and the search finds the
    // real one.
    EXPECT_FALSE(Service.ErrorOutput().contains(QStringLiteral("Tulip"))) << "the password never reaches the log";
}

TEST_F(PublishService, WebProjectsGetNoAccessCodeAndCodesAreUniqueAmongLivePublications)
{
    ASSERT_EQ(Push(PublishProject("MtWeb"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0);
    // toString() gives an empty text for an absent field too, so this accepts a reply without a
    // Key as well as one with an empty Key.
    EXPECT_EQ(published[QStringLiteral("Key")].toString(), QString());
    // Links already handed out would break if a second publish drew a new address.
    const QJsonObject again = Get("/sync/publish?ID=" + CloudID);
    EXPECT_EQ(again[QStringLiteral("ShareURL")].toString(), published[QStringLiteral("ShareURL")].toString())
        << "publishing a published project keeps its address";
}

TEST_F(PublishService, RevisionsListNewestFirstAndDownloadEntryForEntryAsPushed)
{
    // Kept until the end, where the download of revision 1 is compared with it.
    const TPublishEntries first = PublishProject("MtPad");
    ASSERT_EQ(Push(first, "one")[QStringLiteral("code")].toInt(), 0);
    ASSERT_EQ(Push(PublishProject("MtPad", "Two"), "two")[QStringLiteral("code")].toInt(), 0);
    TPublishEntries third = PublishProject("MtPad", "Three");
    // With an entry gone, the third push also reports a removal. Revision 1 must still bring that
    // entry back, so a download cannot simply be taken from the latest state.
    third.erase(QStringLiteral("Config/Colors.xml"));
    ASSERT_EQ(Push(third, "three")[QStringLiteral("code")].toInt(), 0);

    const QJsonArray revisions = Get("/sync/revisions2?title=Shop&ID=" + CloudID)[QStringLiteral("revisions")].toArray();
    ASSERT_EQ(revisions.size(), 3);
    // Number and message are joined into one text, so a single comparison checks the order and
    // that each message stayed with its own revision.
    QStringList order;
    for (const QJsonValue& r : revisions)
        order << QStringLiteral("%1:%2").arg(r[QStringLiteral("Version")].toInteger()).arg(r[QStringLiteral("Message")].toString());
    EXPECT_EQ(order, (QStringList{QStringLiteral("3:three"), QStringLiteral("2:two"), QStringLiteral("1:one")}));

    // The list runs from newest to oldest, so the last element is revision 1.
    const QString link = revisions.last()[QStringLiteral("URL")].toString();
    httplib::Client browser("127.0.0.1", Service.Port());
    browser.set_read_timeout(120);
    // Fetched by a plain client that adds no token: the link has to work by itself, as it would in
    // a browser.
    auto file = browser.Get(link.mid(Service.Address().size()).toStdString());
    ASSERT_EQ(file->status, 200);
    // Collected in a map keyed by name, so the order of entries within the archive does not
    // matter, while a lost, added or altered entry makes the maps differ.
    TPublishEntries downloaded;
    for (TSyncArchiveEntry& e : TSyncArchive::Read(file->body, 1 << 24))
        downloaded[e.Name] = std::move(e.Bytes);
    EXPECT_EQ(downloaded, first) << "revision 1 is the state of the first sync, byte for byte";

    // The other way to an old state: the number is given in the request and the reply carries a
    // link.
    const QJsonObject viaDownload = Get("/sync/download?ID=" + CloudID + "&version=2");
    EXPECT_EQ(viaDownload[QStringLiteral("code")].toInt(), 0);
    EXPECT_FALSE(viaDownload[QStringLiteral("URL")].toString().isEmpty());
}

TEST_F(PublishService, DeleteTakesRevisionsPreviewAndLinksWithIt)
{
    ASSERT_EQ(Push(PublishProject("MtMobile"), "one")[QStringLiteral("code")].toInt(), 0);
    ASSERT_EQ(Push(PublishProject("MtMobile", "Two"), "two")[QStringLiteral("code")].toInt(), 0);
    const QString url = Get("/sync/publish?ID=" + CloudID)[QStringLiteral("ShareURL")].toString();
    // Element 0 is the newest revision, number 2. The end of the test relies on that number.
    const QString link = Get("/sync/revisions2?ID=" + CloudID)[QStringLiteral("revisions")][0][QStringLiteral("URL")].toString();
    // Shows that the address worked before the delete, so the 404 after it is the delete's doing.
    ASSERT_EQ(Share(url)->status, 200);

    ASSERT_EQ(Get("/sync/delete?ID=" + CloudID)[QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(Get("/sync/list")[QStringLiteral("projects")].toArray().size(), 0);
    EXPECT_EQ(Share(url)->status, 404);
    EXPECT_EQ(Share(link)->status, 404);
    EXPECT_EQ(QDir(Service.DataFolder() + QStringLiteral("/previews")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Opens the running service's own database file to look behind its replies.
    TSqliteDatabase db(Service.DataFolder() + QStringLiteral("/service.sqlite"));
    // The counts take no project filter, which works because the deleted project was the only one
    // in this copy of the data.
    for (const char* sql : {"SELECT COUNT(*) FROM sync_revisions", "SELECT COUNT(*) FROM sync_publications", "SELECT COUNT(*) FROM sync_index",
                            "SELECT COUNT(*) FROM sync_blobs", "SELECT COUNT(*) FROM sync_packed"}) {
        TSqliteStatement count(db, sql);
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.ColumnInt(0), 0) << sql;
    }
    // A new project with as many revisions may take the deleted one's row:
    // the old link still leads nowhere.
    Pushed.clear();
    // Reset together with Pushed: otherwise the next push would send a diff against the deleted
    // project and name its last version.
    Version = 0;
    // Two pushes are needed: the old link led to revision 2, so the new project must have a
    // revision 2 as well before the link could wrongly find one.
    ASSERT_EQ(Push(PublishProject("MtMobile", "New"), "new")[QStringLiteral("code")].toInt(), 0);
    ASSERT_EQ(Push(PublishProject("MtMobile", "Newer"), "newer")[QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(Share(link)->status, 404);
}

// Each bad request is refused with its own code and changes nothing.
TEST_F(PublishService, BadRequestsAreRefusedWithTheirCodes)
{
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "r" + std::to_string(i) + "@example.com,";
    // The calls below capture by reference and run later, in the loop; a local copy keeps them on
    // this project whatever happens to CloudID.
    const std::string id = CloudID;
    // The rows run in the order given. Those after Bob's attempt to delete still get codes such as
    // 1041 and 1043 for the same ID, which already shows that the project survived. The revision
    // "1x" must not pass as 1, and the logo is refused for its content although its name ends in
    // .png.
    const struct {
        const char* Name;
        std::function<QJsonObject()> Call;
        int Code;
    } cases[] = {
        // Another account's project answers as an unknown one: ids cannot be probed.
        {"publish another user's project", [&] { return Get("/sync/publish?ID=" + id, PublishAccounts().Bob); }, 1004},
        {"unpublish another user's project", [&] { return Get("/sync/unpublish?ID=" + id, PublishAccounts().Bob); }, 1004},
        {"password of another user's project", [&] { return Post("/sync/setpassword", {TServiceClient::Field("ID", id), TServiceClient::Field("password", "x")}, PublishAccounts().Bob); }, 1004},
        {"options of another user's project", [&] { return Post("/sync/config", {TServiceClient::Field("ID", id), TServiceClient::Field("config", "{}")}, PublishAccounts().Bob); }, 1004},
        {"revisions of another user's project", [&] { return Get("/sync/revisions2?ID=" + id, PublishAccounts().Bob); }, 1004},
        {"delete another user's project", [&] { return Get("/sync/delete?ID=" + id, PublishAccounts().Bob); }, 1004},
        {"revisions of no project", [&] { return Get("/sync/revisions2?ID=NOPE"); }, 1004},
        {"password of 300 characters", [&] { return Post("/sync/setpassword", {TServiceClient::Field("ID", id), TServiceClient::Field("password", std::string(300, 'a'))}); }, 1041},
        {"password with a blank inside", [&] { return Post("/sync/setpassword", {TServiceClient::Field("ID", id), TServiceClient::Field("password", "a b")}); }, 1041},
        {"password field missing", [&] { return Post("/sync/setpassword", {TServiceClient::Field("ID", id)}); }, 1001},
        {"review notice to 500 addresses", [&] { return Post("/project/reviewnotify", {TServiceClient::Field("id", id), TServiceClient::Field("emails", many), TServiceClient::Field("content", "see")}); }, 1042},
        {"revision that does not exist", [&] { return Get("/sync/download?ID=" + id + "&version=99"); }, 1043},
        {"revision number that is no number", [&] { return Get("/sync/download?ID=" + id + "&version=1x"); }, 1043},
        {"publish without login", [&] { return Get("/sync/publish?ID=" + id, "nobody"); }, 1011},
        {"publish of no project", [&] { return Get("/sync/publish?ID=NOPE"); }, 1004},
        {"preview options that are no JSON object", [&] { return Post("/sync/config", {TServiceClient::Field("ID", id), TServiceClient::Field("config", "[1]")}); }, 1002},
        {"logo that is no image", [&] { return Post("/upload/image", {TServiceClient::File("file", "<script>", "logo.png")}); }, 1002},
    };
    // The calls are made here and not while the table is built; the row's name in the message
    // tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.Call()[QStringLiteral("code")].toInt(), c.Code) << c.Name;
    EXPECT_EQ(Get("/sync/list")[QStringLiteral("projects")].toArray().size(), 1) << "Bob's delete left Ann's project";
    EXPECT_EQ(Get("/sync/list", PublishAccounts().Bob)[QStringLiteral("projects")].toArray().size(), 0)
        << "another account's list names none of Ann's projects";
    EXPECT_EQ(Get("/user/contacts")[QStringLiteral("payload")].toArray().size(), 0) << "the refused notice recorded nobody";
}

TEST_F(PublishService, ReviewNoticesAreRecordedAndProposeTheirAddressesAgain)
{
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject sent = Post("/project/reviewnotify", {TServiceClient::Field("id", CloudID),
                                                            TServiceClient::Field("emails", "lee@example.com,kim@example.org"),
                                                            TServiceClient::Field("content", "Please review.")});
    ASSERT_EQ(sent[QStringLiteral("code")].toInt(), 0);
    // One record for each address in the comma-separated list.
    EXPECT_EQ(sent[QStringLiteral("recorded")].toInt(), 2);
    QStringList emails;
    for (const QJsonValue& c : Get("/user/contacts")[QStringLiteral("payload")].toArray())
        emails << c[QStringLiteral("email")].toString();
    // Sorted because this test is not about the order of the list; the next one is.
    emails.sort();
    EXPECT_EQ(emails, (QStringList{QStringLiteral("kim@example.org"), QStringLiteral("lee@example.com")}));
    // Addresses are proposed to the account that used them and to nobody else.
    EXPECT_EQ(Get("/user/contacts", PublishAccounts().Bob)[QStringLiteral("payload")].toArray().size(), 0);
    EXPECT_FALSE(Service.ErrorOutput().contains(QStringLiteral("example.org"))) << "addresses never reach the log";

    // The first eight bytes are the PNG signature and four digits follow. That is enough to be
    // taken as a picture, while the refused logo of the test above carried the same name with
    // other content.
    const std::string png("\x89PNG\r\n\x1A\n0000", 12);
    const QString logo = Post("/upload/image", {TServiceClient::File("file", png, "logo.png")})[QStringLiteral("URL")].toString();
    ASSERT_TRUE(logo.endsWith(QLatin1String(".png")));
    // The address of the logo is fetched without a token and must return the very bytes that were
    // sent.
    EXPECT_EQ(Share(logo)->body, png);
}

// The address list of the invitation and review dialogs: the team contacts
// newest first, then the review addresses, none twice whatever its case.
TEST_F(PublishService, ContactsListTeamInvitationsBeforeReviewAddressesOnce)
{
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    // A team project with a single page is the least that can be pushed, and contributors need a
    // project to be added to.
    const std::vector<TeamFixture::TNode> page{{TeamFixture::Guid(1), QStringLiteral("Home"), QStringLiteral("a"), {}}};
    const QJsonObject team = Post("/coprojectsync/push", {TServiceClient::File("file", TeamFixture::Archive(page, 0, {page[0].ID}), "p.vdt"),
                                                          TServiceClient::Field("message", "first")});
    ASSERT_EQ(team[QStringLiteral("code")].toInt(), 0);
    // The team project has an ID of its own, separate from the CloudID of the personal one used
    // further down.
    const std::string teamID = team[QStringLiteral("payload")][QStringLiteral("projectID")].toString().toStdString();
    // Dora is added first and Bob second, so newest first has to put Bob before her.
    for (const char* email : {"dora@example.org", "bob@example.com"})
        ASSERT_EQ(Post("/coprojectsync/addcontributor", {TServiceClient::Field("id", teamID), TServiceClient::Field("email", email)})
                      [QStringLiteral("code")].toInt(), 0) << email;
    // Dora and Bob come again in other letter case; only Lee and Kim are new. A comparison that
    // minded case would list six contacts instead of four.
    ASSERT_EQ(Post("/project/reviewnotify", {TServiceClient::Field("id", CloudID),
                                             TServiceClient::Field("emails", "lee@example.com,DORA@example.org,kim@example.org,Bob@Example.com"),
                                             TServiceClient::Field("content", "Please review.")})[QStringLiteral("code")].toInt(), 0);

    const QJsonObject reply = Get("/user/contacts");
    ASSERT_EQ(reply[QStringLiteral("code")].toInt(), 0);
    QStringList lines;
    // Each contact becomes "address:1" when it has an id and "address:0" when the id is 0. Bob is
    // registered and gets 1, whereas Dora, Lee and Kim have no account here.
    for (const QJsonValue& c : reply[QStringLiteral("payload")].toArray())
        lines << QStringLiteral("%1:%2").arg(c[QStringLiteral("email")].toString()).arg(c[QStringLiteral("id")].toInteger() != 0);
    // The team contacts keep the spelling of the invitation, not the one from the review notice.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("bob@example.com:1"), QStringLiteral("dora@example.org:0"),
                                  QStringLiteral("kim@example.org:0"), QStringLiteral("lee@example.com:0")}));
    EXPECT_EQ(Get("/user/contacts", PublishAccounts().Bob)[QStringLiteral("payload")].toArray().size(), 0);
}

TEST_F(PublishServiceWithFlakyTool, AFailedExportKeepsTheLastGoodPreview)
{
    // The flags lie in a folder shared by several tests, so neither may be assumed to be off.
    SetFlag("fail", false);
    SetFlag("hang", false);
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0) << published[QStringLiteral("message")].toString().toStdString();
    const QString url = published[QStringLiteral("ShareURL")].toString();

    // Set only after the publication succeeded: there has to be a good preview for the failing
    // export to spare.
    SetFlag("fail", true);
    const QJsonObject pushed = Push(PublishProject("MtMobile", "Broken"));
    EXPECT_EQ(pushed[QStringLiteral("code")].toInt(), 0) << "the sync itself stands";
    // The text is what the wrapper wrote to its error output, so the cause reaches the member who
    // pushed.
    EXPECT_TRUE(pushed[QStringLiteral("previewError")].toString().contains(QStringLiteral("broken on purpose")));
    auto page = Share(url);
    EXPECT_EQ(page->status, 200);
    // Only the first project has a page named "Detail"; the failed one renamed it to "Broken".
    EXPECT_NE(page->body.find("Detail"), std::string::npos) << "the previous preview stays";
    SetFlag("fail", false);

    // A first publication whose export fails is no publication.
    Pushed.clear();
    // Bob has no project yet, so his push has to send everything from version 0. A diff against
    // Ann's state would carry only what changed since her last push.
    Version = 0;
    // From here on CloudID names Bob's project, and each call has to pass his token.
    ASSERT_EQ(Push(PublishProject("MtMobile"), "", PublishAccounts().Bob)[QStringLiteral("code")].toInt(), 0);
    SetFlag("fail", true);
    // 1044 is the code for an export that failed. Unlike a push, which stands without its preview,
    // a first publication is refused as a whole.
    EXPECT_EQ(Get("/sync/publish?ID=" + CloudID, PublishAccounts().Bob)[QStringLiteral("code")].toInt(), 1044);
    SetFlag("fail", false);
    EXPECT_FALSE(Get("/sync/list", PublishAccounts().Bob)[QStringLiteral("projects")][0][QStringLiteral("Published")].toBool());
}

TEST_F(PublishServiceWithSlowTool, AnExportOverItsTimeIsStoppedAndPublishesNothing)
{
    SetFlag("fail", false);
    // Set before the publish, because the wrapper checks for the file as soon as it starts.
    SetFlag("hang", true);
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    QElapsedTimer clock;
    clock.start();
    const QJsonObject slow = Get("/sync/publish?ID=" + CloudID);
    EXPECT_LT(clock.elapsed(), 100000) << "the tool was stopped at its limit, not waited for";
    EXPECT_EQ(slow[QStringLiteral("code")].toInt(), 1044);
    // Other export failures answer 1044 too; the words "longer than" show that this one came from
    // the time limit.
    EXPECT_TRUE(slow[QStringLiteral("message")].toString().contains(QStringLiteral("longer than")));
    EXPECT_FALSE(Get("/sync/list")[QStringLiteral("projects")][0][QStringLiteral("Published")].toBool());
    // Cleared for the tests that share the folder.
    SetFlag("hang", false);
}

TEST_F(PublishServiceWithLimitReportingTool, TheExportToolRunsUnderTheMemoryLimitGiven)
{
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject reply = Get("/sync/publish?ID=" + CloudID);
    // The script always fails, so the refusal is expected here; the point is the message that
    // comes with it.
    EXPECT_EQ(reply[QStringLiteral("code")].toInt(), 1044);
    // ulimit -v counts KiB: 256 MiB.
    EXPECT_TRUE(reply[QStringLiteral("message")].toString().contains(QStringLiteral("address space limit: 262144")))
        << reply[QStringLiteral("message")].toString().toStdString();
}

// Entries a member pushes with a project reach the preview's package; a web
// page or an SVG among them used to be served from the service's own origin,
// where its script could read other previews the viewer had opened.
TEST_F(PublishService, APreviewServesOnlyThePlayersFilesAndRealPictures)
{
    // The length is given because the literal contains zero bytes: built from the pointer alone,
    // the string would stop after the eight bytes of the signature. Signature 8, chunk length 4
    // and "IHDR" 4 make 16.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string page = "<html><script>fetch('/v5/share/')</script></html>";
    TPublishEntries entries = PublishProject("MtWeb");
    entries[QStringLiteral("evil.html")] = page;
    entries[QStringLiteral("evil.svg")] = "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>";
    // The same web page under a picture's name, to show that the content is looked at and not just
    // the ending.
    entries[QStringLiteral("fake.png")] = page;
    // The counterpart to the refused entries: with it, the 404s cannot come from the service
    // turning away everything the project brought along.
    entries[QStringLiteral("real.png")] = png;
    ASSERT_EQ(Push(entries)[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0) << published[QStringLiteral("message")].toString().toStdString();
    const QString url = published[QStringLiteral("ShareURL")].toString();
    // Keeps the address up to and including its last slash, so that the other files of the same
    // preview can be asked for by their relative paths.
    const QString base = url.left(url.lastIndexOf(QLatin1Char('/')) + 1);
    struct TRow {
        const char* Path;
        int Status;
        const char* Type;
    };
    // Rows under "app/" ask for entries of the pushed project, the others for files of the player.
    // A refused row has no type to compare, since the loop leaves it after the status.
    const TRow rows[] = {
        {"index.html", 200, "text/html; charset=utf-8"},
        {"js/player.js", 200, "text/javascript; charset=utf-8"},
        {"css/player.css", 200, "text/css; charset=utf-8"},
        {"assets/logo.png", 200, "image/png"},
        {"app/real.png", 200, "image/png"},
        {"app/evil.html", 404, ""},
        {"app/evil.svg", 404, ""},
        {"app/fake.png", 404, "" },
        {"app/Main.xml", 404, ""},
    };
    for (const TRow& row : rows) {
        // Adds the path to the message of any check that fails within this round.
        SCOPED_TRACE(row.Path);
        const auto reply = Share(base + QLatin1String(row.Path));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, row.Status);
        if (row.Status != 200)
            continue;
        EXPECT_EQ(reply->get_header_value("Content-Type"), row.Type);
        // With nosniff a browser keeps to the declared type and does not guess one from the bytes.
        EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
        const std::string policy = reply->get_header_value("Content-Security-Policy");
        // The policy goes with each served file and not just with the start page, since a viewer
        // can open any of them directly.
        EXPECT_NE(policy.find("sandbox"), std::string::npos) << policy;
        EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
    }
    const std::string startPolicy = Share(base + QStringLiteral("index.html"))->get_header_value("Content-Security-Policy");
    EXPECT_NE(startPolicy.find("connect-src 'none'"), std::string::npos) << "the player makes no requests of its own";

    // The session cookie of a password belongs to that share alone.
    ASSERT_EQ(Post("/sync/setpassword", {TServiceClient::Field("ID", CloudID), TServiceClient::Field("password", "Tulip-42")})
                      [QStringLiteral("code")].toInt(), 0);
    httplib::Client browser("127.0.0.1", Service.Port());
    browser.set_read_timeout(120);
    const auto right = browser.Post(url.mid(Service.Address().size()).toStdString(), "password=Tulip-42", "application/x-www-form-urlencoded");
    ASSERT_TRUE(right);
    // Kept whole, unlike in the first test, because the attributes after the pair are what is
    // checked here.
    const std::string cookie = right->get_header_value("Set-Cookie");
    // The closing semicolon makes the match exact: a cookie for a parent folder, which a browser
    // would also send to other shares, does not pass.
    EXPECT_NE(cookie.find("Path=" + base.mid(Service.Address().size()).toStdString() + ";"), std::string::npos) << cookie;
    // HttpOnly keeps the cookie out of reach of scripts in the page.
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
}

// Previews are made off the request threads: while an export is held up,
// a member asking for a hundred rebuilds gets each answer at once, another
// account is served, the last good preview stays, and the hundred requests
// come down to one more export.
TEST_F(PublishServiceWithGatedTool, RebuildsWaitInAQueueAndRequestsAnswerAtOnce)
{
    // A gate left closed by an earlier test would hold the first export for good.
    SetGate(false);
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0) << published[QStringLiteral("message")].toString().toStdString();
    const QString url = published[QStringLiteral("ShareURL")].toString();
    // With a preview wait of 0 the publish may answer before the preview exists, so the test has
    // to poll until it is there.
    ASSERT_TRUE(ShareShows(url, "Detail"));
    // Taken once the first preview is shown, so its run is already counted, as are runs of other
    // tests in the shared folder.
    const int runsBefore = Runs();

    // Closed before the push, so the export of "Checkout" is held from its start on.
    SetGate(true);
    const QJsonObject pushed = Push(PublishProject("MtMobile", "Checkout"), "second");
    ASSERT_EQ(pushed[QStringLiteral("code")].toInt(), 0);
    // "building" with an empty error tells the member that the preview is under way and has not
    // failed.
    EXPECT_EQ(pushed[QStringLiteral("previewState")].toString(), QStringLiteral("building"));
    EXPECT_EQ(pushed[QStringLiteral("previewError")].toString(), QString());
    std::vector<std::thread> clients;
    // Atomic because ten threads add to it.
    std::atomic<int> answered{0};
    for (int c = 0; c < 10; ++c)
        clients.emplace_back([&] {
            // Each thread has a client of its own with a shorter limit than the fixture's. The
            // gate opens only after all threads are joined, so a request that waited for the
            // export could not succeed.
            TServiceClient client(Service, 30);
            for (int i = 0; i < 10; ++i)
                if (client.Get("/sync/publish?ID=" + CloudID + "&Token=" + PublishAccounts().Ann).Code() == 0)
                    ++answered;
        });
    for (std::thread& client : clients)
        client.join();
    // Ten threads with ten requests each.
    EXPECT_EQ(answered.load(), 100) << "every rebuild request answered while the export was held up";
    EXPECT_EQ(Get("/sync/list", PublishAccounts().Bob)[QStringLiteral("code")].toInt(), 0) << "another account is served";
    const auto meanwhile = Share(url);
    ASSERT_TRUE(meanwhile);
    EXPECT_NE(meanwhile->body.find("Detail"), std::string::npos) << "the last good preview stays";

    // Frees the held export; the queued rebuild follows it.
    SetGate(false);
    EXPECT_TRUE(ShareShows(url, "Checkout"));
    // One run for the push and at most one for the hundred requests. With runsBefore at 1, the
    // count may reach 3. It is an upper bound because "Checkout" can already show after the first
    // of them, before the second has started.
    EXPECT_LE(Runs() - runsBefore, 2) << "the waiting rebuilds of one project are made once";
}

// A service killed while an export runs takes the export with it, and the
// next start clears what the cut left: the export's work folder, a library
// file half written.
TEST_F(PublishServiceWithGatedTool, AnExportDiesWithAKilledServiceAndTheNextStartClearsItsLeftOvers)
{
    SetGate(true);
    // A number left by an earlier test would end the wait below at once and name a process that
    // has nothing to do with this export.
    QFile::remove(Folder() + QStringLiteral("/pid"));
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    // Answers 0 although the export is stuck at the gate, as this service does not wait for
    // previews.
    ASSERT_EQ(Get("/sync/publish?ID=" + CloudID)[QStringLiteral("code")].toInt(), 0);
    QElapsedTimer clock;
    clock.start();
    // The number appears once the script is running. The wait ends after a minute at the latest,
    // and the check below then reports the missing number.
    while (!QFile::exists(Folder() + QStringLiteral("/pid")) && clock.elapsed() < 60000)
        QThread::msleep(20);
    const QByteArray pid = TestSupport::ReadAll(Folder() + QStringLiteral("/pid")).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    const QString previews = Service.DataFolder() + QStringLiteral("/previews");
    // The names begin with a dot, so they are listed only with QDir::Hidden.
    const QStringList works = QDir(previews).entryList({QStringLiteral(".work-*")}, QDir::Dirs | QDir::Hidden);
    // Exactly one export is under way; works[0] is used below.
    ASSERT_EQ(works.size(), 1);
    // The export's temporary files are made in its work folder, which the
    // next start clears, not in the system's folder where a cut export left them.
    const QString temp = QString::fromLocal8Bit(TestSupport::ReadAll(Folder() + QStringLiteral("/tmpdir")).trimmed());
    // Both sides are resolved because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QFileInfo(temp).canonicalFilePath(), QFileInfo(previews + QLatin1Char('/') + works[0] + QStringLiteral("/tmp")).canonicalFilePath());
    // Needed beside the comparison: canonicalFilePath() is empty for a path that does not exist,
    // so two absent folders would compare as equal.
    EXPECT_TRUE(QFileInfo(temp).isDir());
    // Puts in place by hand what an interrupted write of a library would leave.
    TestSupport::WriteAll(Service.DataFolder() + QStringLiteral("/libraries/.part-0123-4"), "half");

    Service.Kill();
    // Reads the state letter that follows the program name in /proc, as in "4711 (name) S 1 ...".
    // A process in state Z has ended and only waits to be collected, so it counts as dead.
    const auto alive = [&] {
        const QByteArray stat = TestSupport::ReadAll(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        return !stat.isEmpty() && !stat.contains(") Z ");
    };
    clock.restart();
    // The end may take a moment to reach the export, so it gets up to ten seconds.
    while (alive() && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_FALSE(alive()) << "the export outlived the service";
    // Opened only now: with the gate open earlier, the export could have finished by itself and
    // the test would prove nothing.
    SetGate(false);

    // Started on the same data folder, since the clearing is done by the next start on that data.
    TServiceProcess again(Service.DataFolder());
    ASSERT_TRUE(again.IsRunning());
    // Lists hidden folders too, or a leftover work folder would go unnoticed.
    EXPECT_EQ(QDir(previews).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(Service.DataFolder() + QStringLiteral("/libraries/.part-0123-4")));
}

// A share's page takes five wrong passwords, from anybody, and then makes
// everybody wait, the right password included.
TEST_F(PublishService, ASharePasswordTakesFiveWrongGuessesThenEverybodyWaits)
{
    ASSERT_EQ(Push(PublishProject("MtWeb"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0);
    ASSERT_EQ(Post("/sync/setpassword", {TServiceClient::Field("ID", CloudID), TServiceClient::Field("password", "Tulip-42")})
                      [QStringLiteral("code")].toInt(), 0);
    const std::string path = published[QStringLiteral("ShareURL")].toString().mid(Service.Address().size()).toStdString();
    // The order matters, as the service counts from one try to the next. Five wrong ones get the
    // plain refusal, the sixth gets 429, and the right password straight after it is held back as
    // well.
    const struct {
        const char* Password;
        int Status;
    } tries[] = {{"wrong-1", 401}, {"wrong-2", 401}, {"wrong-3", 401}, {"wrong-4", 401}, {"wrong-5", 401},
                 {"wrong-6", 429}, {"Tulip-42", 429}};
    for (const auto& attempt : tries) {
        // A new client for each try, so the count cannot hang on a connection or a cookie.
        httplib::Client browser("127.0.0.1", Service.Port());
        // Each password is checked by a slow digest on purpose.
        browser.set_read_timeout(120);
        const auto reply = browser.Post(path, std::string("password=") + attempt.Password, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, attempt.Status) << attempt.Password;
        if (attempt.Status == 429) {
            // atoi gives 0 for an absent header or one that is no number, so the check for more
            // than 0 also proves that a waiting time was sent. It may be 30 at most.
            const int wait = std::atoi(reply->get_header_value("Retry-After").c_str());
            EXPECT_TRUE(wait > 0 && wait <= 30) << wait;
            EXPECT_NE(reply->body.find("try again in"), std::string::npos) << reply->body;
        }
    }
}

// A service whose export tool was never built (the set-up script once built
// only the program and the service): it says so at start, and a publication
// that answers at once is refused with the reason, where it used to answer
// "being made" for a preview that could never be made.
class PublishServiceWithoutTool : public PublishService {
protected:
    // With a preview wait of 0 the request would not stay for the outcome of an export, so the
    // refusal has to come from knowing beforehand that the tool is not there.
    PublishServiceWithoutTool()
        : PublishService({QStringLiteral("--export-tool"), MissingTool(), QStringLiteral("--preview-wait"), QStringLiteral("0")})
    {
    }
    static QString MissingTool()
    {
        // The folder exists but nothing is ever put at this path. It is static so that the
        // service's argument and the test's comparisons name the same file.
        static const QString path = TestSupport::NewTempFolder() + QStringLiteral("/plotvane-export-html");
        return path;
    }
};

TEST_F(PublishServiceWithoutTool, SaysSoAtStartAndRefusesAPublication)
{
    ASSERT_TRUE(Service.IsRunning());
    // Syncing needs no export tool, so the push has to work all the same.
    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    EXPECT_EQ(published[QStringLiteral("code")].toInt(), 1044);
    // The reply names the full path, which tells whoever runs the service where the tool was
    // looked for.
    EXPECT_TRUE(published[QStringLiteral("message")].toString().contains(MissingTool()))
        << published[QStringLiteral("message")].toString().toStdString();
    EXPECT_FALSE(Get("/sync/list")[QStringLiteral("projects")].toArray().at(0)[QStringLiteral("Published")].toBool())
        << "nothing was published";
    Service.Stop();
    const QStringList lines = Service.ErrorOutput().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    // It must be the very first line: a message that came only with the refused publication would
    // not show that the service speaks up at start.
    EXPECT_TRUE(lines.first().contains(MissingTool()) && lines.first().contains(QStringLiteral("missing")))
        << Service.ErrorOutput().toStdString();
}

namespace {

// Counts the files directly in the folder, hidden ones included, without going into subfolders. A
// folder that does not exist gives 0, so a log folder absent both before and after compares as
// equal.
qint64 FolderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += file.size();
    return total;
}

} // namespace

// The export tool wrote the program's log into the home folder of whoever
// ran the service, without bound: every preview rebuild of every account
// added to it. Its log now stays in the service's data, trimmed.
TEST_F(PublishService, TheExportToolsLogStaysInTheDataFolderWithinItsBound)
{
    ASSERT_TRUE(Service.IsRunning());
    const QString logs = Service.DataFolder() + QStringLiteral("/export-logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    // The date in the name makes this the oldest log in the folder.
    QFile old(logs + QStringLiteral("/2020-01-01.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 12 MiB, more than the 8 MiB the folder may hold, so this one file is already over the bound
    // and has to go whatever the tool adds.
    old.write(QByteArray(12 * 1024 * 1024, 'x'));
    old.close();
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Logs");
    // Measured before the export, since the user's folder may already hold logs of its own; only
    // growth would count against the tool.
    const qint64 homeBefore = FolderBytes(home);

    ASSERT_EQ(Push(PublishProject("MtMobile"))[QStringLiteral("code")].toInt(), 0);
    const QJsonObject published = Get("/sync/publish?ID=" + CloudID);
    ASSERT_EQ(published[QStringLiteral("code")].toInt(), 0) << published[QStringLiteral("message")].toString().toStdString();
    EXPECT_FALSE(QFile::exists(old.fileName())) << "the oldest log went once the folder passed its bound";
    EXPECT_LE(FolderBytes(logs), 8 * 1024 * 1024);
    // Without this an emptied folder would pass the bound, even if the tool had logged nothing or
    // logged elsewhere.
    EXPECT_GT(FolderBytes(logs), 0) << "the tool's log is kept with the service's data";
    EXPECT_EQ(FolderBytes(home), homeBefore) << "nothing was written into the user's own log folder";
}
