// Library sync against the real service, as two installations of one account
// see it (two data folders, one service): a library made in the first is
// uploaded, found by the second, changed there and brought back. Patches
// from the service are checked before anything reaches a library.
#include "UserLibTestSupport.h"
#include "service/ServiceClient.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UURLHelper.h"
#include "model/userlibs/UUserLibCloudPatch.h"
#include "model/userlibs/UUserLibSyncAll.h"
#include "model/userlibs/UVellUserLibSync.h"

#include "common/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

namespace {

// A service with one registered user, logged in for the requests.
struct TLibSyncService {
    QString Folder = TestSupport::NewTempFolder();
    // Token belongs to Ann, who is registered first, and BobToken to Bob. The requests start out
    // as Ann's.
    QString Token, BobToken;
    std::unique_ptr<TServiceProcess> Service;
    // Switches the account for the whole process. Installations in a test share it, so a test with
    // two accounts must call this before acting as the other one.
    static void LogIn(const QString& token)
    {
        SetUserTokenProvider([token] { return token; });
    }
    // A member initialiser runs before the constructor's body, so this holds the address from
    // before the service's own is set.
    QString SavedBase = ServiceBaseURL();

    TLibSyncService()
    {
        {
            // The block closes the store and then the database before the service process is
            // started on the same folder.
            PlvService::TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore store(db);
            store.Open();
            PlvService::TAccountRecord account;
            account.Email = QStringLiteral("ann@example.com");
            // The record is reused for the second account with just the email changed, so both
            // accounts have the same password.
            Token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
            account.Email = QStringLiteral("bob@example.com");
            BobToken = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
        }
        Service = std::make_unique<TServiceProcess>(Folder);
        SetServiceBaseURL(Service->Address());
        TURLHelper::BuildURLs();
        // The lambda captures a copy of the token, so the provider does not depend on this object.
        const QString token = Token;
        SetUserTokenProvider([token] { return token; });
    }
    ~TLibSyncService()
    {
        // Requests are ended before the token and base change under them. The process itself stops
        // later, when the members are destroyed after this body.
        NetworkServiceGroup().AbortAllRequest();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(SavedBase);
        TURLHelper::BuildURLs();
    }
};

// Runs one sync operation to its end and returns what its callback reported. If it times out, the
// test is marked failed and a default-constructed result is returned, so callers check the code as
// well.
TUserLibSyncCallBackInfo Await(const std::function<void(TVellUserLibSync::TCallBack)>& start)
{
    TUserLibSyncCallBackInfo result;
    bool done = false;
    start([&](const TUserLibSyncCallBackInfo& info) {
        result = info;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
    return result;
}

// Sorted, so that tests compare which components a library has and not the order they were added
// in.
QStringList Names(TVellUserLib& lib)
{
    QStringList names;
    for (const auto& asset : lib.AssetList())
        names << asset->Info.Name;
    names.sort();
    return names;
}

// The sheet is made from the name, while the thumbnail has one fixed colour for all components.
// Callers check the result for null.
TVellUserLibComAsset* Add(TVellUserLib& lib, const QString& name)
{
    return lib.Add({name, UserLibTest::Sheet(name), UserLibTest::Thumb(qRgb(10, 20, 30))});
}

} // namespace

TEST(UserLibCloudSync, TwoInstallationsOfOneAccountKeepOneLibraryInStep)
{
    TLibSyncService service;
    ASSERT_TRUE(service.Service->IsRunning());
    // Two groups in one process play the two installations. They share the logged-in account and
    // the service, and have their own folders and sync objects.
    TVellUserLibGroup first, second;
    UserLibTest::OpenGroup(first);
    UserLibTest::OpenGroup(second);
    TVellUserLibSync firstSync(first), secondSync(second);

    TVellUserLib* mine = first.CreateLib(QStringLiteral("Buttons"), QStringLiteral("Round ones"));
    ASSERT_NE(mine, nullptr);
    for (const char* name : {"OK", "Cancel", "Help"})
        ASSERT_NE(Add(*mine, QString::fromLatin1(name)), nullptr);
    // The guid names the library inside this installation, which is what SyncUserLib takes. The
    // cloud's own id is in LibID, which is what DownloadUserLib takes.
    const QString guid = mine->Info.ID;
    const TUserLibSyncCallBackInfo published = Await([&](auto done) { firstSync.SyncUserLib(guid, done); });
    ASSERT_EQ(published.Code, 0) << published.ServerMessage.toStdString();
    EXPECT_EQ(mine->Info.Version, QStringLiteral("1"));
    // A successful upload clears the mark for local changes as well as setting the version.
    EXPECT_FALSE(mine->Info.IsMotified);
    const QString cloudId = mine->Info.LibID;
    ASSERT_FALSE(cloudId.isEmpty());

    const TUserLibSyncCallBackInfo fetched = Await([&](auto done) { secondSync.DownloadUserLib(cloudId, done); });
    ASSERT_EQ(fetched.Code, 0) << fetched.ServerMessage.toStdString();
    // The download reports the guid the library has in the second installation, so it is looked up
    // there by that and not by the cloud id.
    TVellUserLib* theirs = second.FindLib(fetched.LibGuid);
    ASSERT_NE(theirs, nullptr);
    theirs->Load();
    EXPECT_EQ(Names(*theirs), (QStringList{"Cancel", "Help", "OK"}));
    EXPECT_EQ(theirs->Info.LibID, cloudId);

    // Changed in the second installation: one component added.
    ASSERT_NE(Add(*theirs, QStringLiteral("Back")), nullptr);
    const TUserLibSyncCallBackInfo pushed = Await([&](auto done) { secondSync.SyncUserLib(theirs->Info.ID, done); });
    ASSERT_EQ(pushed.Code, 0) << pushed.ServerMessage.toStdString();
    // The second installation had version 1 and added a change, so its upload makes version 2.
    EXPECT_EQ(theirs->Info.Version, QStringLiteral("2"));

    // The first installation gets it, and removes one of its own.
    const TUserLibSyncCallBackInfo pulled = Await([&](auto done) { firstSync.SyncUserLib(guid, done); });
    ASSERT_EQ(pulled.Code, 0) << pulled.ServerMessage.toStdString();
    EXPECT_EQ(Names(*mine), (QStringList{"Back", "Cancel", "Help", "OK"}));
    EXPECT_EQ(mine->Info.Version, QStringLiteral("2"));
    // The test knows the component by its name alone, so the lambda, called on the spot, looks up
    // its id first.
    ASSERT_TRUE(mine->Remove(mine->FindComAsset([&] {
        for (const auto& asset : mine->AssetList())
            if (asset->Info.Name == QLatin1String("Help"))
                return asset->Info.ID;
        return QString();
    }())));
    // The order matters: the removal has to reach the service from the first installation before
    // the second one asks for it.
    ASSERT_EQ(Await([&](auto done) { firstSync.SyncUserLib(guid, done); }).Code, 0);
    ASSERT_EQ(Await([&](auto done) { secondSync.SyncUserLib(theirs->Info.ID, done); }).Code, 0);
    EXPECT_EQ(Names(*theirs), (QStringList{"Back", "Cancel", "OK"}));
    EXPECT_EQ(theirs->Info.Version, mine->Info.Version);
}

TEST(UserLibCloudSync, EachLibraryHasItsOwnOperation)
{
    TLibSyncService service;
    TVellUserLibGroup group;
    UserLibTest::OpenGroup(group);
    TVellUserLibSync sync(group);
    TVellUserLib* a = group.CreateLib(QStringLiteral("A"), QString());
    TVellUserLib* b = group.CreateLib(QStringLiteral("B"), QString());
    ASSERT_TRUE(a && b);
    std::map<QString, TUserLibSyncCallBackInfo> results;
    int calls = 0;
    // Results are filed under the library's guid, because the two syncs may finish in either
    // order.
    const auto record = [&](const TUserLibSyncCallBackInfo& info) {
        results[info.LibGuid] = info;
        ++calls;
    };
    // The event loop does not run between these calls, so both syncs are still under way when the
    // third call asks for the first library again.
    sync.SyncUserLib(a->Info.ID, record);
    sync.SyncUserLib(b->Info.ID, record);
    TUserLibSyncCallBackInfo busy;
    // The refusal must arrive before the call returns, since the next line checks it without
    // waiting.
    sync.SyncUserLib(a->Info.ID, [&](const TUserLibSyncCallBackInfo& info) { busy = info; });
    EXPECT_EQ(busy.Code, 1) << "a second sync of the same library is refused, not merged into the first";
    // The refused call had its own callback and does not count here, so two calls mean both
    // accepted syncs have ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 120000));
    EXPECT_EQ(results[a->Info.ID].Code, 0);
    EXPECT_EQ(results[b->Info.ID].Code, 0);
    EXPECT_NE(a->Info.LibID, b->Info.LibID);
}

// A patch from the service names only files a library folder holds, of
// components the new index lists live; anything else refuses it whole.
TEST(UserLibCloudPatch, PatchesFromTheServiceAreCheckedWhole)
{
    const QSet<QString> live{QStringLiteral("c1")};
    struct TRow {
        const char* Name;
        // A list of pairs and not a map, so that a row can hold the same name twice.
        QList<QPair<QString, QByteArray>> Entries;
        bool Accepted;
    };
    // The accepted row shows that a picture passes although i1 is not among the live components:
    // data files and thumbnails are matched against the index, pictures are not. In the row with a
    // name twice the first entry is fine by itself, yet the whole patch is refused. The last row
    // carries 20 << 20 = 20,971,520 spaces, which compress to very little.
    const std::vector<TRow> rows = {
        {"a component of the index", {{"c1.xml", "<x/>"}, {"thumbs/c1.png", "p"}, {"images/i1.png", "p"}}, true},
        {"an entry leaving the folder", {{"../c1.xml", "<x/>"}}, false},
        {"an absolute entry", {{"/etc/c1.xml", "<x/>"}}, false},
        {"a folder in a name", {{"sub/c1.xml", "<x/>"}}, false},
        {"a component the index does not list", {{"c2.xml", "<x/>"}}, false},
        {"a thumbnail of such a component", {{"thumbs/c2.png", "p"}}, false},
        {"a name twice", {{"c1.xml", "<x/>"}, {"c1.xml", "<y/>"}}, false},
        // About 20 KB unpacking to 20 MB: refused before it is inflated.
        {"a component unpacking far beyond what it carries", {{"c1.xml", "<x>" + QByteArray(20 << 20, ' ') + "</x>"}}, false},
    };
    for (const TRow& row : rows) {
        const QString path = TestSupport::NewTempFolder() + QStringLiteral("/p.zip");
        UserLibTest::WriteZip(path, row.Entries);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Declared anew for each row, so that the check for emptiness below speaks of this call
        // alone.
        QMap<QString, QByteArray> files;
        QString error;
        EXPECT_EQ(TUserLibCloudPatch::Read(file.readAll(), live, files, error), row.Accepted) << row.Name;
        // A refused patch must hand over nothing, not even the entries read before the bad one, or
        // a caller could apply half of it.
        if (!row.Accepted)
            EXPECT_TRUE(files.isEmpty()) << row.Name;
    }
    QMap<QString, QByteArray> files;
    QString error;
    EXPECT_FALSE(TUserLibCloudPatch::Read("no zip at all", live, files, error));
}

namespace {

// Answers "/lib/sync" and the patch link with what the test sets.
class TLyingLibService {
public:
    // The handlers run on the server's thread and read the reply fields at each request, so a test
    // sets those fields between syncs, while no request is under way. Handlers are in place before
    // the thread starts to listen.
    TLyingLibService()
    {
        FServer.Post("/v5/lib/sync", [this](const httplib::Request&, httplib::Response& r) {
            // Works on a copy, so SyncReply keeps its mark. The port is known only once the server
            // is bound, so a row writes PATCH where its link should be and the handler puts in
            // this server's own address. A reply without the mark goes out unchanged.
            std::string body = SyncReply;
            const std::string mark = "PATCH";
            if (const size_t at = body.find(mark); at != std::string::npos)
                body.replace(at, mark.size(), "http://127.0.0.1:" + std::to_string(FPort) + "/p.zip");
            r.set_content(body, "application/json");
        });
        FServer.Post("/v5/lib/patch", [this](const httplib::Request&, httplib::Response& r) {
            // Answers an upload as a success and counts it, so a test can tell that the client got
            // as far as sending a patch.
            ++Patches;
            r.set_content("{\"code\":0,\"version\":2,\"newIndex\":\"<lib/>\"}", "application/json");
        });
        FServer.Get("/p.zip", [this](const httplib::Request&, httplib::Response& r) { r.set_content(Patch.toStdString(), "application/zip"); });
        FServer.Get("/v5/lib/sharedusers", [this](const httplib::Request&, httplib::Response& r) { r.set_content(ShareReply, "application/json"); });
        // Binding comes before the thread starts, so the port is known for the base address below.
        // The listening call then blocks its thread until the server is stopped.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        SetServiceBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(FPort));
        TURLHelper::BuildURLs();
        SetUserTokenProvider([] { return QStringLiteral("token"); });
    }
    ~TLyingLibService()
    {
        NetworkServiceGroup().AbortAllRequest();
        // Stopping makes the listening call return, and only then can the join end. Destroying a
        // thread that was not joined would terminate the program.
        FServer.stop();
        FThread.join();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

    std::string SyncReply;
    std::string ShareReply;
    QByteArray Patch;
    // Atomic because the server's thread raises it while the test's thread reads it.
    std::atomic<int> Patches{0};

private:
    httplib::Server FServer;
    std::thread FThread;
    int FPort = 0;
    // Set before the constructor's body runs, hence the address from before this server took over.
    QString FSavedBase = ServiceBaseURL();
};

// Returns the bytes of a zip holding these entries, for the server to send as the patch. Names go
// in as given, including ones that climb out of the folder.
QByteArray LyingLibZip(const QList<QPair<QString, QByteArray>>& entries)
{
    const QString path = TestSupport::NewTempFolder() + QStringLiteral("/p.zip");
    UserLibTest::WriteZip(path, entries);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// Each lie ends the sync as a failure, and the library, its files and its
// version stay exactly as they were.
TEST(UserLibCloudSync, RepliesThatLieLeaveTheLibraryAsItWas)
{
    TLyingLibService service;
    TVellUserLibGroup group;
    UserLibTest::OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Kept"), QString());
    ASSERT_NE(lib, nullptr);
    TVellUserLibComAsset* asset = Add(*lib, QStringLiteral("Only"));
    ASSERT_NE(asset, nullptr);
    const QString id = asset->Info.ID;
    // Gives the library a cloud id and version 1 without any request, so that each sync below
    // treats it as already published.
    ASSERT_TRUE(group.RecordCloudState(lib->Info.ID, QStringLiteral("0123456789abcdef0123456789abcdef"), 1));
    // Taken after the cloud state is recorded, so that this state is part of what must not change.
    const QMap<QString, QByteArray> before = UserLibTest::Snapshot(group.GetPath());
    // The quotes are escaped twice: the text has to be a valid JSON string first and turns into
    // XML attributes when that is read. The index lists the library's own component and a new one,
    // n1, which a patch may therefore bring.
    const std::string index = "<lib id=\\\"x\\\"><component id=\\\"" + id.toStdString() + "\\\" isdeleted=\\\"False\\\"/><component id=\\\"n1\\\" isdeleted=\\\"False\\\"/></lib>";
    // The list of removals and the version are put in as raw JSON, so a caller decides their type:
    // 2 gives a number, and the same with quotes gives a text. The link and the index are wrapped
    // in quotes here.
    const auto reply = [&](const std::string& toDelete, const std::string& patchPath, const std::string& newIndex, const std::string& version) {
        return "{\"code\":0,\"toDelete\":" + toDelete + ",\"toUpload\":[],\"newIndex\":\"" + newIndex + "\",\"version\":" + version +
               ",\"patchPath\":\"" + patchPath + "\"}";
    };
    struct TRow {
        const char* Name;
        std::string Reply;
        QByteArray Patch;
    };
    // Rows with an empty patch path offer nothing to download, and those with PATCH lead to this
    // server's zip. The version 1e19 is above the largest signed 64-bit number, about 9.22e18.
    const std::vector<TRow> rows = {
        {"no JSON", "this is no reply", {}},
        {"a patch link outside the service", reply("[]", "http://example.invalid/p.zip", index, "2"), {}},
        {"a new index that does not parse", reply("[]", "", "<lib><broken", "2"), {}},
        {"a version that is text", reply("[]", "", index, "\"2\""), {}},
        {"removals naming another library's components", reply("[\"zz-not-here\"]", "", index, "2"), {}},
        {"a patch entry leaving the folder", reply("[]", "PATCH", index, "2"), LyingLibZip({{"../n1.xml", "<x/>"}})},
        {"a patch component the index does not list", reply("[]", "PATCH", index, "2"), LyingLibZip({{"n2.xml", "<x/>"}})},
        {"a patch that is no zip", reply("[]", "PATCH", index, "2"), "garbage"},
        {"a version beyond 64 bits", reply("[]", "", index, "1e19"), {}},
        // About 20 KB unpacking to 20 MB, refused before it is inflated.
        {"a patch unpacking far beyond what it carries", reply("[]", "PATCH", index, "2"),
         LyingLibZip({{"n1.xml", "<x>" + QByteArray(20 << 20, ' ') + "</x>"}})},
    };
    // One sync object serves all rows, so a failed sync must also leave it ready for the next.
    TVellUserLibSync sync(group);
    for (const TRow& row : rows) {
        // Set while no sync is running: Await has seen the previous one end, so the server's
        // thread is not reading these fields.
        service.SyncReply = row.Reply;
        service.Patch = row.Patch;
        const TUserLibSyncCallBackInfo info = Await([&](auto done) { sync.SyncUserLib(lib->Info.ID, done); });
        EXPECT_NE(info.Code, 0) << row.Name;
        EXPECT_FALSE(info.ServerMessage.isEmpty()) << row.Name;
        // The rows share one library, so damage done by one row would show in the rows after it as
        // well.
        EXPECT_EQ(UserLibTest::Snapshot(group.GetPath()), before) << row.Name;
        // The snapshot covers the files, and this the library in memory.
        EXPECT_EQ(lib->Info.Version, QStringLiteral("1")) << row.Name;
    }
    // No row may get as far as uploading, which would report success with version 2.
    EXPECT_EQ(service.Patches, 0);
    // From the library's folder the entry ../n1.xml would land here, one level up in the group's
    // folder.
    EXPECT_FALSE(QFile::exists(QDir(group.GetPath()).filePath(QStringLiteral("n1.xml"))));
}

// The accounts a library is shared with: one numbered beyond 64 bits would
// read as account 0, which a withdrawal would then name, so the list is
// unreadable.
TEST(UserLibCloudSync, ShareListsWithAccountNumbersBeyondTheirRangeAreUnreadable)
{
    TLyingLibService service;
    TVellUserLibGroup group;
    UserLibTest::OpenGroup(group);
    TVellUserLibSync sync(group);
    struct TRow {
        const char* Name;
        std::string Reply;
        // The number of accounts the list should have, or -1 where the reply must be refused.
        int Users;
    };
    // An id may be a number or a text holding one, as 7 and "8" show. In the second row the first
    // account is fine, but the list is refused whole and not cut down to one. The third id is 2 to
    // the power of 64, one more than an unsigned 64-bit number can hold.
    const std::vector<TRow> rows = {
        {"numbered accounts", R"({"code":0,"users":[{"id":7,"email":"bob@example.com"},{"id":"8","email":"eve@example.com"}]})", 2},
        {"an account beyond 64 bits", R"({"code":0,"users":[{"id":7,"email":"bob@example.com"},{"id":1e19,"email":"eve@example.com"}]})", -1},
        {"the added account beyond 64 bits", R"({"code":0,"user":{"id":18446744073709551616,"email":"eve@example.com"}})", -1},
    };
    for (const TRow& row : rows) {
        service.ShareReply = row.Reply;
        int code = -1;
        QList<TVellUserLibSync::TShareUser> users;
        // The library id does not matter here, since the server gives the same reply whatever is
        // asked for.
        sync.GetShareUserList(QStringLiteral("lib1"), [&](int c, const QString&, const QList<TVellUserLibSync::TShareUser>& u) {
            code = c;
            users = u;
        });
        // The code doubles as the sign that the callback ran, so it starts at -1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return code != -1; }, 120000)) << row.Name;
        // Both sides must agree: success for rows with a count, failure for rows with -1.
        EXPECT_EQ(code == 0, row.Users >= 0) << row.Name;
        // For a refused row qMax turns -1 into 0, so the list handed over must be empty.
        EXPECT_EQ(users.size(), qMax(row.Users, 0)) << row.Name;
    }
}

// "Sync" of all libraries in the second installation finds the library made
// in the first; a library the cloud list omits is kept (and uploaded), and
// a failing library does not stop the others.
TEST(UserLibCloudSync, SyncAllFindsCloudLibrariesAndDeletesNothingTheListOmits)
{
    TLibSyncService service;
    TVellUserLibGroup first, second;
    UserLibTest::OpenGroup(first);
    UserLibTest::OpenGroup(second);
    TVellUserLibSync firstSync(first), secondSync(second);
    TUserLibSyncAll firstAll(first, firstSync), secondAll(second, secondSync);
    TVellUserLib* shared = first.CreateLib(QStringLiteral("Forms"), QString());
    ASSERT_TRUE(shared && Add(*shared, QStringLiteral("Field")));
    // Runs one sync of all libraries to its end and returns the result. On a timeout the test is
    // marked failed and the result is a default one.
    const auto runAll = [](TUserLibSyncAll& all) {
        TUserLibSyncAllResult result;
        bool done = false;
        all.Run([&](const TUserLibSyncAllResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        return result;
    };
    // Puts Forms on the cloud, so that the second installation has something to find.
    EXPECT_TRUE(runAll(firstAll).IsSuccess());

    // Made before the second installation's first run, so this single run has to download Forms
    // and upload Drafts.
    TVellUserLib* localOnly = second.CreateLib(QStringLiteral("Drafts"), QString());
    ASSERT_NE(localOnly, nullptr);
    const TUserLibSyncAllResult result = runAll(secondAll);
    EXPECT_TRUE(result.IsSuccess()) << result.Failed.join(QLatin1Char(',')).toStdString();
    QStringList names;
    for (const auto& lib : second.UserLibList())
        names << lib->Info.Name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"Drafts", "Forms"})) << "the list did not name Drafts before, and it stays";
    EXPECT_FALSE(localOnly->Info.LibID.isEmpty()) << "a library only here is uploaded";
    // Each library's request is announced by its name, a download as well.
    QStringList steps;
    bool done = false;
    TUserLibSyncAllResult last;
    // The first installation has Forms already and lacks Drafts, so this run covers a plain sync
    // and a download together.
    firstAll.Run(
        [&](const TUserLibSyncAllResult& r) {
            last = r;
            done = true;
        },
        [&](const QString& name) { steps << name; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
    EXPECT_EQ(last.Synced.size(), 2) << "and reaches the first installation";
    EXPECT_EQ(steps, (QStringList{"Drafts", "Forms"})) << "in the list's order, which is by name";
    TVellUserLib* arrived = nullptr;
    for (const auto& lib : first.UserLibList())
        if (lib->Info.Name == QStringLiteral("Drafts"))
            arrived = lib.get();
    ASSERT_NE(arrived, nullptr);
    // The flag must be clear after the run, so the library is not left as an entry still to be
    // fetched.
    EXPECT_FALSE(arrived->Info.IsNeedDownlaod);
}

// The service's word that a library left the account deletes nothing here:
// the library stays on disk, marked and out of the side panel, until the
// user deletes it, and later syncs leave it alone.
TEST(UserLibCloudSync, LibraryRemovedInTheCloudStaysMarkedUntilTheUserDeletesIt)
{
    TLibSyncService service;
    TVellUserLibGroup first, second;
    UserLibTest::OpenGroup(first);
    UserLibTest::OpenGroup(second);
    TVellUserLibSync firstSync(first), secondSync(second);
    TUserLibSyncAll secondAll(second, secondSync);
    TVellUserLib* gone = first.CreateLib(QStringLiteral("Old"), QString());
    ASSERT_TRUE(gone && Add(*gone, QStringLiteral("A")));
    // Only this library is uploaded, so the second installation gets exactly one from its first
    // run.
    ASSERT_EQ(Await([&](auto done) { firstSync.SyncUserLib(gone->Info.ID, done); }).Code, 0);
    const auto runAll = [&] {
        TUserLibSyncAllResult result;
        bool done = false;
        secondAll.Run([&](const TUserLibSyncAllResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        return result;
    };
    ASSERT_TRUE(runAll().IsSuccess());
    ASSERT_EQ(second.UserLibList().size(), 1u);
    // Kept as a copy for the lookups below, which also have to work in another group and after the
    // library is deleted.
    const QString guid = second.UserLibList().front()->Info.ID;
    // Created after the first run and so not yet on the cloud. It shows that a library the list
    // does not know for this reason is not taken for a removed one.
    TVellUserLib* kept = second.CreateLib(QStringLiteral("Kept"), QString());
    ASSERT_NE(kept, nullptr);

    // The removal goes straight to the service with Ann's token, past both installations, so the
    // second one learns of it only from its next sync.
    TServiceClient owner(*service.Service);
    ASSERT_EQ(owner.Post("/lib/remove?Token=" + service.Token.toStdString(),
                         {TServiceClient::Field("id", gone->Info.LibID.toStdString())}).Code(), 0);
    const TUserLibSyncAllResult result = runAll();
    EXPECT_EQ(result.Removed, QStringList{QStringLiteral("Old")});
    // Names are for telling the user. The guid identifies the library, which a name would not do
    // if two were alike.
    EXPECT_EQ(result.RemovedGuids, QStringList{guid});
    TVellUserLib* marked = second.FindLib(guid);
    ASSERT_NE(marked, nullptr) << "kept in the list";
    // The mark is set, while the flags for being shared and shown are cleared, which takes the
    // library out of the shown list but not out of the full one.
    EXPECT_TRUE(marked->Info.IsCloudDeleted);
    EXPECT_FALSE(marked->Info.IsShared);
    EXPECT_FALSE(marked->Info.IsShow);
    EXPECT_EQ(second.ShowUserLibList().size(), 1u) << "only Kept is shown";
    EXPECT_TRUE(QFile::exists(QDir(marked->GetPath()).filePath(QStringLiteral("index.xml")))) << "kept on disk";

    // As the program finds it at its next start, and after further syncs.
    TVellUserLibGroup reopened;
    // A new group on the same folder reads everything from disk, so the mark must have been stored
    // and not just set in memory.
    UserLibTest::OpenGroup(reopened, second.GetPath());
    ASSERT_NE(reopened.FindLib(guid), nullptr);
    EXPECT_TRUE(reopened.FindLib(guid)->Info.IsCloudDeleted);
    // The library is still missing from the cloud list, but it is marked already, so this run must
    // not report it a second time.
    const TUserLibSyncAllResult again = runAll();
    EXPECT_TRUE(again.IsSuccess());
    EXPECT_TRUE(again.Removed.isEmpty()) << "told once";
    EXPECT_TRUE(QFileInfo(marked->GetPath()).isDir());

    // After this the library object is not used again. The check builds the folder's path from the
    // group's path and the saved guid.
    ASSERT_TRUE(second.RemoveLib(marked));
    EXPECT_FALSE(QFileInfo(QDir(second.GetPath()).filePath(guid)).exists()) << "the user's delete removes it";
}

// The owner deletes a library on the cloud: it goes here and in every other
// installation, and no sync brings it back. Unpublishing keeps it here as
// a library of this installation only.
TEST(UserLibCloudSync, ALibraryDeletedOnTheCloudDoesNotComeBack)
{
    TLibSyncService service;
    TVellUserLibGroup first, second;
    UserLibTest::OpenGroup(first);
    UserLibTest::OpenGroup(second);
    TVellUserLibSync firstSync(first), secondSync(second);
    TUserLibSyncAll firstAll(first, firstSync), secondAll(second, secondSync);
    const auto runAll = [](TUserLibSyncAll& all) {
        TUserLibSyncAllResult result;
        bool done = false;
        all.Run([&](const TUserLibSyncAllResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        return result;
    };
    TVellUserLib* doomed = first.CreateLib(QStringLiteral("Doomed"), QString());
    TVellUserLib* draft = first.CreateLib(QStringLiteral("Draft"), QString());
    ASSERT_TRUE(doomed && draft && Add(*doomed, QStringLiteral("A")));
    ASSERT_TRUE(runAll(firstAll).IsSuccess());
    // Both libraries must have reached the second installation before the first changes them,
    // since the end of the test is about what it does with copies it already holds.
    ASSERT_TRUE(runAll(secondAll).IsSuccess());
    ASSERT_EQ(second.UserLibList().size(), 2u);
    // Read beforehand, because the library is gone once its removal succeeds.
    const QString doomedFolder = doomed->GetPath();

    TUserLibSyncCallBackInfo removed = Await([&](auto done) { firstSync.RemoveUserLib(doomed->Info.ID, done); });
    ASSERT_EQ(removed.Code, 0) << removed.ServerMessage.toStdString();
    EXPECT_FALSE(QFileInfo(doomedFolder).exists());
    const TUserLibSyncCallBackInfo unpublished = Await([&](auto done) { firstSync.RemovePublishUserLib(draft->Info.ID, done); });
    ASSERT_EQ(unpublished.Code, 0) << unpublished.ServerMessage.toStdString();
    // An empty cloud id is what makes this a purely local library again, and why the next sync of
    // all uploads it as a new one.
    EXPECT_TRUE(draft->Info.LibID.isEmpty());
    EXPECT_FALSE(draft->Info.IsShared);
    EXPECT_TRUE(QFileInfo(draft->GetPath()).isDir());

    // The first installation's next sync does not download the deleted one
    // again; the unpublished one is uploaded anew, as any local library is.
    runAll(firstAll);
    QStringList names;
    for (const auto& lib : first.UserLibList())
        names << lib->Info.Name;
    EXPECT_EQ(names, QStringList{QStringLiteral("Draft")});
    // The second installation keeps both, marked: neither is on the cloud
    // as it knew them.
    const TUserLibSyncAllResult other = runAll(secondAll);
    QStringList removedThere = other.Removed;
    removedThere.sort();
    EXPECT_EQ(removedThere, (QStringList{"Doomed", "Draft"}));

    // A library that is not on the cloud has nothing to remove there.
    TVellUserLib* local = first.CreateLib(QStringLiteral("Local"), QString());
    ASSERT_NE(local, nullptr);
    // The library has not been synced and so has no cloud id. The removal must fail, and it must
    // not delete the local library on the way.
    EXPECT_NE(Await([&](auto done) { firstSync.RemoveUserLib(local->Info.ID, done); }).Code, 0);
    EXPECT_NE(first.FindLib(local->Info.ID), nullptr);
}

// A component removed in one installation loses its files in the other: its
// data file, thumbnail and picture, which would otherwise travel in every
// export of the library.
TEST(UserLibCloudSync, ComponentsDeletedElsewhereLoseTheirFiles)
{
    TLibSyncService service;
    TVellUserLibGroup first, second;
    UserLibTest::OpenGroup(first);
    UserLibTest::OpenGroup(second);
    TVellUserLibSync firstSync(first), secondSync(second);
    TVellUserLib* mine = first.CreateLib(QStringLiteral("Photos"), QString());
    ASSERT_NE(mine, nullptr);
    // The sheet holds a picture, so this component has three files: data, thumbnail and picture.
    // Plain, added next, has no picture.
    TVellUserLibComAsset* photo = mine->Add({QStringLiteral("Photo"), UserLibTest::Sheet(QStringLiteral("P"), UserLibTest::PictureFile()),
                                             UserLibTest::Thumb(qRgb(1, 2, 3))});
    ASSERT_TRUE(photo && Add(*mine, QStringLiteral("Plain")));
    // Copied, because the asset is removed further down while its id is still needed to look for
    // files.
    const QString photoId = photo->Info.ID;
    ASSERT_EQ(Await([&](auto done) { firstSync.SyncUserLib(mine->Info.ID, done); }).Code, 0);
    const TUserLibSyncCallBackInfo fetched = Await([&](auto done) { secondSync.DownloadUserLib(mine->Info.LibID, done); });
    ASSERT_EQ(fetched.Code, 0);
    TVellUserLib* theirs = second.FindLib(fetched.LibGuid);
    ASSERT_NE(theirs, nullptr);
    const QDir folder(theirs->GetPath());
    ASSERT_TRUE(folder.exists(photoId + QStringLiteral(".xml")));
    // The one picture belongs to Photo. Checked before the removal, so that the empty folder at
    // the end means the file was deleted and not that it was missing from the start.
    ASSERT_EQ(QDir(folder.filePath(QStringLiteral("images"))).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(mine->Remove(mine->FindComAsset(photoId)));
    // The first installation uploads the removal before the second one syncs. In the other order
    // the second would find nothing new.
    ASSERT_EQ(Await([&](auto done) { firstSync.SyncUserLib(mine->Info.ID, done); }).Code, 0);
    ASSERT_EQ(Await([&](auto done) { secondSync.SyncUserLib(theirs->Info.ID, done); }).Code, 0);
    EXPECT_EQ(Names(*theirs), QStringList{QStringLiteral("Plain")});
    EXPECT_FALSE(folder.exists(photoId + QStringLiteral(".xml")));
    EXPECT_FALSE(folder.exists(QStringLiteral("thumbs/") + photoId + QStringLiteral(".png")));
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("images"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files).size(), 1) << "the other component keeps its files";
}

// Ann shares one of her libraries with Bob: his "Sync" brings it, read-only
// for him; when she withdraws the share his next "Sync" takes it away, and
// only it.
TEST(UserLibCloudSync, SharedLibraryArrivesReadOnlyAndLeavesWhenWithdrawn)
{
    TLibSyncService service;
    TVellUserLibGroup annGroup, bobGroup;
    UserLibTest::OpenGroup(annGroup);
    UserLibTest::OpenGroup(bobGroup);
    // Gives Bob's installation his identity. His is the second account registered with the
    // service, after Ann's.
    bobGroup.SetOwner({QStringLiteral("2"), QStringLiteral("bob@example.com"), QStringLiteral("bob")});
    TVellUserLibSync annSync(annGroup), bobSync(bobGroup);
    TUserLibSyncAll annAll(annGroup, annSync), bobAll(bobGroup, bobSync);
    const auto runAll = [](TUserLibSyncAll& all) {
        TUserLibSyncAllResult result;
        bool done = false;
        all.Run([&](const TUserLibSyncAllResult& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        return result;
    };
    // Waits for one share request and returns its code with the list of accounts. The code starts
    // at -1, so a request that does not answer comes back as a failure too.
    const auto share = [](const std::function<void(TVellUserLibSync::TOnShare)>& start) {
        int code = -1;
        QList<TVellUserLibSync::TShareUser> users;
        start([&](int c, const QString&, const QList<TVellUserLibSync::TShareUser>& u) {
            code = c;
            users = u;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return code != -1; }, 120000));
        return std::make_pair(code, users);
    };
    TVellUserLib* shared = annGroup.CreateLib(QStringLiteral("Shared"), QString());
    ASSERT_TRUE(shared && Add(*shared, QStringLiteral("Card")));
    ASSERT_TRUE(annGroup.CreateLib(QStringLiteral("Private"), QString()));
    ASSERT_TRUE(runAll(annAll).IsSuccess());
    const QString libId = shared->Info.LibID;

    // Sharing with an address that has no account must be refused.
    EXPECT_NE(share([&](auto done) { annSync.ShareUser(libId, QStringLiteral("nobody@example.com"), done); }).first, 0);
    const auto added = share([&](auto done) { annSync.ShareUser(libId, QStringLiteral(" Bob@example.com "), done); });
    ASSERT_EQ(added.first, 0);
    ASSERT_EQ(added.second.size(), 1);
    EXPECT_EQ(added.second[0].UserEmail, QStringLiteral("bob@example.com"));
    // Asked for separately, to see that the share was stored. The withdrawal below takes the
    // account's number from this list.
    const auto listed = share([&](auto done) { annSync.GetShareUserList(libId, done); });
    ASSERT_EQ(listed.second.size(), 1);

    // From here on requests carry Bob's token. Without the switch his installation would sync
    // Ann's account and receive her private library too.
    TLibSyncService::LogIn(service.BobToken);
    TVellUserLib* bobs = bobGroup.CreateLib(QStringLiteral("Mine"), QString());
    ASSERT_NE(bobs, nullptr);
    ASSERT_TRUE(runAll(bobAll).IsSuccess());
    // The two are his own Mine and the shared one.
    ASSERT_EQ(bobGroup.UserLibList().size(), 2u) << "Ann's private library stays hers";
    TVellUserLib* received = nullptr;
    for (const auto& lib : bobGroup.UserLibList())
        if (lib->Info.LibID == libId)
            received = lib.get();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->Info.OwnerEmail, QStringLiteral("ann@example.com"));
    // Permission is asked by email: Bob's address fails for the library Ann owns and passes for
    // the one he made himself.
    EXPECT_FALSE(received->CheckPermission(QStringLiteral("bob@example.com"))) << "read-only for Bob";
    EXPECT_TRUE(bobs->CheckPermission(QStringLiteral("bob@example.com")));

    // Withdrawing is done as the owner, so Ann is logged in for this one request and Bob again for
    // his sync.
    TLibSyncService::LogIn(service.Token);
    EXPECT_EQ(share([&](auto done) { annSync.DeleteShareUser(libId, listed.second[0].UserID, done); }).first, 0);
    TLibSyncService::LogIn(service.BobToken);
    const TUserLibSyncAllResult after = runAll(bobAll);
    EXPECT_EQ(after.Removed, QStringList{QStringLiteral("Shared")});
    ASSERT_EQ(bobGroup.UserLibList().size(), 2u) << "the withdrawn library stays, marked";
    ASSERT_EQ(bobGroup.ShowUserLibList().size(), 1u);
    EXPECT_EQ(bobGroup.ShowUserLibList().front()->Info.Name, QStringLiteral("Mine"));
    // The pointer found earlier can still be used, because the library was marked and not removed
    // from the group.
    EXPECT_TRUE(received->Info.IsCloudDeleted);
}
