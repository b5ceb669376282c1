// A service that fails or lies: replies that are no JSON, cloud IDs that are
// no GUID, numbers that are text, patches whose bytes are not the ones
// announced or that stop short. Each ends the run with a message, never as
// "synced", and the project file stays byte for byte as it was.
#include "TCloudTestSupport.h"

#include "model/cloud/UCloudStateManager.h"

#include "common/TestSupport.h"
#include "ui/controls/QxComsTestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

using namespace CloudTest;

namespace {

// Upper-case hex, the form in which the replies below announce digests.
QString LyingMd5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QByteArray LyingZip(const TEntries& entries)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/patch.zip");
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmWrite);
    for (const auto& [name, bytes] : entries)
        zip.Add(bytes, name);
    // Closed before reading, because a zip archive's directory comes last.
    zip.Close();
    return FileBytes(file);
}

// Answers preSync, pull and the patch download with what the test sets.
class TLyingService {
public:
    TLyingService()
    {
        FServer.Post("/v5/sync/preSync", [this](const httplib::Request&, httplib::Response& r) { r.set_content(PreSync, "application/json"); });
        // The handler reads FPort when a request comes, not when it is registered; the port is
        // bound only further down.
        FServer.Post("/v5/sync/pull", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\"code\":0,\"ID\":\"5D0A7C1E-2B3F-4A5D-8E9F-0A1B2C3D4E5F\",\"version\":2,\"URL\":\"http://127.0.0.1:"
                              + std::to_string(FPort) + "/patch.zip\"}",
                          "application/json");
        });
        FServer.Get("/patch.zip", [this](const httplib::Request&, httplib::Response& r) { r.set_content(Patch.toStdString(), "application/zip"); });
        // Bound before the thread starts, so the port is known when the base address is set and an
        // early request finds an open socket.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // Kept for the destructor: the base address is shared by the whole program, and later
        // tests must not be sent to a server that has gone. BuildURLs follows each change of it.
        FSavedBase = ServiceBaseURL();
        SetServiceBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(FPort));
        TURLHelper::BuildURLs();
        SetUserTokenProvider([] { return QStringLiteral("token"); });
    }
    ~TLyingService()
    {
        // Open requests are ended first. Stopping the server then lets its listening loop return,
        // without which join would wait forever.
        NetworkServiceGroup().AbortAllRequest();
        FServer.stop();
        FThread.join();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

    // The handlers read both members on the server's threads without a lock, so a test sets them
    // only while no run is in progress.
    std::string PreSync;
    QByteArray Patch;

private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    QString FSavedBase;
};

} // namespace

TEST(CloudLyingService, FailuresAndLiesEndTheRunWithAMessageAndChangeNothing)
{
    // The loop below compares a message with its English wording.
    QxComsTest::LoadEnglishTexts();
    const QByteArray cloudPage = "the cloud's page";
    const std::string pull = R"("pull":{"index":{"added":[],"updated":[{"name":"VBX/1.vbx","MD5":")" + LyingMd5(cloudPage).toStdString()
        + R"("}],"removed":[]}})";
    const std::string guid = R"("ID":"5D0A7C1E-2B3F-4A5D-8E9F-0A1B2C3D4E5F")";
    // The reply with nothing wrong in it. Rows about the patch use it, so only the patch can make
    // them fail.
    const std::string good = "{\"code\":0," + guid + ",\"version\":2,\"latestVersionTime\":1700000000," + pull + "}";
    QByteArray truncated = LyingZip({{QStringLiteral("VBX/1.vbx"), cloudPage}});
    truncated.chop(40);
    struct TCase {
        const char* Name;
        std::string PreSync;
        QByteArray Patch;
    };
    // The first seven rows fail on the preSync reply and need no patch; the last three differ in
    // the patch alone. 4294967297 is 2^32 + 1, which would wrap to a believable page count of 1 in
    // a 32-bit int.
    const std::vector<TCase> cases = {
        {"no JSON", "<html>busy</html>", {}},
        {"cloud ID no GUID", "{\"code\":0,\"ID\":\"../../x\",\"version\":2," + pull + "}", {}},
        {"version as text", "{\"code\":0," + guid + ",\"version\":\"two\"," + pull + "}", {}},
        // Numbers beyond what their fields hold, which would wrap or read as 0.
        {"version below zero", "{\"code\":0," + guid + ",\"version\":-2," + pull + "}", {}},
        {"page count beyond an int", "{\"code\":0," + guid + ",\"version\":2,\"latestVersionPageCount\":4294967297," + pull + "}", {}},
        {"time beyond any date", "{\"code\":0," + guid + ",\"version\":2,\"latestVersionTime\":9000000000000000000," + pull + "}", {}},
        {"service error", "{\"code\":1099,\"message\":\"Internal error\"}", {}},
        {"patch bytes not as announced", good, LyingZip({{QStringLiteral("VBX/1.vbx"), "something else"}})},
        {"patch cut short", good, truncated},
        {"patch lacks the entry", good, LyingZip({{QStringLiteral("VBX/2.vbx"), "page two"}})},
    };
    TLyingService service;
    for (const TCase& c : cases) {
        // Folder, project, display and record are new for each row; only the service is shared. An
        // entry in the record or a message therefore belongs to the row being checked.
        const QString folder = TestSupport::NewTempFolder();
        TFakeHost host(folder + QStringLiteral("/Trip.vd"));
        WriteProject(host.File, SmallProject());
        const QByteArray before = FileBytes(host.File);
        TScriptedDisplay display;
        // Accepts the offered download, so the patch rows get as far as fetching and merging.
        display.Action = TUserAction::Download;
        TCloudStateManager record(folder + QStringLiteral("/sync/syncRecord.xml"));
        TCloudProjectSyncManager manager(host, display, record);
        service.PreSync = c.PreSync;
        service.Patch = c.Patch;
        bool done = false;
        manager.CheckSyncInfo(TSyncTrigger::stCustom, [&] { done = true; });
        // Waits by running the event loop, which the replies need to arrive. The callback must
        // come after a failure too, or the row ends here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000)) << c.Name;
        EXPECT_FALSE(manager.IsRuning()) << c.Name;
        EXPECT_EQ(display.Messages.size(), 1) << c.Name << ": " << display.Messages.join(" | ").toStdString();
        // value(0) gives an empty text when there is no message, so a silent failure is reported
        // here instead of reading past the end of the list.
        EXPECT_FALSE(display.Messages.value(0).isEmpty()) << c.Name;
        EXPECT_NE(display.Messages.value(0), QStringLiteral("The cloud data is already up to date.")) << c.Name;
        EXPECT_EQ(display.Completed, 0) << c.Name;
        EXPECT_EQ(FileBytes(host.File), before) << c.Name;
        EXPECT_EQ(host.Reloads, 0) << c.Name;
        EXPECT_TRUE(record.Items().empty()) << c.Name << ": nothing recorded as synced";
        EXPECT_EQ(host.LoggedOut, 0) << c.Name;
    }
}
