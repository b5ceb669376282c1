// The phone-preview server spoken to over loopback, as the phone viewer does.
#include "model/sharing/ULocalWbSvr.h"
#include "model/sharing/UPreviewRequest.h"
#include "model/sharing/UPreviewSnapshot.h"
#include "common/LoopbackConnections.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QTcpServer>
#include <QUrl>

#include <httplib.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

int FreePort()
{
    // Port 0 makes the system pick an unused port. The probe closes its socket when it goes out of
    // scope, which leaves the number free for the server that is started next.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

const QString Version = QStringLiteral(PLV_VERSION_TEXT);

class PreviewServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FServer = std::make_unique<TLocalWebServerManager>(FreePort());
        // A fixed loopback address keeps the run URL independent of the network interfaces of the
        // machine running the tests.
        FServer->SetAddressSource([] { return QStringList{QStringLiteral("127.0.0.1")}; });
        FServer->SetOnError([this](const QString& message) { FErrors << message; });
        FServer->SetDownloadPageURL(QStringLiteral("https://plotvane.test/product/needDownloadApp"));
        // The space and the ampersand are deliberate: the acceptance reply must carry them as %20
        // and %26.
        FServer->SetProjectName(QStringLiteral("Shop app & co"));
        FServer->SetSnapshot(std::make_shared<const QByteArray>("first snapshot"));
        FServer->SetActive(true);
        // A fatal assertion, since the URL, the port and the client below make sense only for a
        // started server.
        ASSERT_TRUE(FServer->Active()) << FServer->ActiveErrLog().toStdString();
        const QUrl url(FServer->RunURL());
        // The path of the run URL is the prefix followed by "/mobilepreview". Cutting those 14
        // characters leaves the prefix with its leading slash and without a trailing one, so tests
        // append paths that begin with a slash.
        FPrefix = url.path().chopped(int(strlen("/mobilepreview")));
        FClient = std::make_unique<httplib::Client>("127.0.0.1", FServer->Port());
    }

    // An empty referer sends no Referer header at all, which is how a plain browser visit is
    // imitated. The client does not follow redirects by default, so a 302 reaches the test as it
    // is.
    httplib::Result Get(const QString& path, const QString& referer = {})
    {
        httplib::Headers headers;
        if (!referer.isEmpty())
            headers.emplace("Referer", referer.toStdString());
        return FClient->Get(path.toStdString(), headers);
    }

    std::unique_ptr<TLocalWebServerManager> FServer;
    std::unique_ptr<httplib::Client> FClient;
    QString FPrefix;
    QStringList FErrors;
};

} // namespace

TEST_F(PreviewServerTest, AnswersTheViewersRequestsUnderTheRunsPrefix)
{
    EXPECT_TRUE(FServer->RunURL().startsWith(QStringLiteral("http://127.0.0.1:%1/").arg(FServer->Port())));
    // 33 characters are the leading slash and at least 32 more of the prefix itself.
    EXPECT_GE(FPrefix.size(), 33);
    const QString ok = QStringLiteral("{\"success\":\"ok\",\"version\":\"%1\"}").arg(Version);
    const QString fail = QStringLiteral("{\"success\":\"fail\",\"version\":\"%1\"}").arg(Version);
    const QString accepted = QStringLiteral("{\"success\":\"ok\",\"version\":\"%1\",\"projectName\":"
                                            "\"Shop%20app%20%26%20co\",\"isTeamProject\":false}")
                                 .arg(Version);
    // Body is compared only for status 200; a 302 is checked by its Location header and a 404 by
    // its status alone.
    struct TCase {
        QString Path;
        QString Referer;
        int Status;
        QString Body;
    };
    const QString mp = FPrefix + QStringLiteral("/mobilepreview");
    // The prefix with its last digit changed: the prefix is random and may
    // end in any digit, so always appending the same one could give it back.
    const QString otherPrefix = FPrefix.chopped(1) + (FPrefix.endsWith(QLatin1Char('0')) ? u'1' : u'0');
    // With versions in the query the reply is a verdict: 5.1 with 2.9 passes, while 4.9 or 2.8 in
    // either place fails, as does a missing project version. 10.0 with 2.10 passes although as
    // text "10.0" sorts before "5.1" and "2.10" before "2.9". Without a query the Referer decides
    // between the snapshot and a redirect, and its case matters.
    const TCase cases[] = {
        {mp + QStringLiteral("?pageVersion2=5.1&projectVersion2=2.9"), {}, 200, accepted},
        {mp + QStringLiteral("?pageVersion2=10.0&projectVersion2=2.10"), {}, 200, accepted},
        {mp + QStringLiteral("?pageVersion2=4.9&projectVersion2=2.9"), {}, 200, fail},
        {mp + QStringLiteral("?pageVersion2=5.1&projectVersion2=2.8"), {}, 200, fail},
        {mp + QStringLiteral("?pageVersion2=5.1"), {}, 200, fail},
        {mp, QStringLiteral("Plotvane"), 200, QStringLiteral("first snapshot")},
        {mp, QStringLiteral("plotvane"), 302, {}},
        {mp, {}, 302, {}},
        {FPrefix + QStringLiteral("/"), {}, 200, ok},
        {FPrefix + QStringLiteral("/favicon.ico"), {}, 200, ok},
        // Without the run's prefix nothing is answered.
        {QStringLiteral("/mobilepreview"), QStringLiteral("Plotvane"), 404, {}},
        {QStringLiteral("/"), {}, 404, {}},
        {otherPrefix + QStringLiteral("/mobilepreview"), QStringLiteral("Plotvane"), 404, {}},
        {FPrefix + QStringLiteral("x/mobilepreview"), QStringLiteral("Plotvane"), 404, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const httplib::Result result = Get(c.Path, c.Referer);
        // The result is empty when no response arrived, so it has to be tested before the status
        // is read through it.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.Status);
        if (c.Status == 302)
            EXPECT_EQ(result->get_header_value("Location"), "https://plotvane.test/product/needDownloadApp");
        else if (c.Status == 200)
            EXPECT_EQ(QString::fromStdString(result->body), c.Body);
        // A body that starts with a brace is one of the JSON replies; the snapshot's content type
        // is not checked here.
        if (c.Status == 200 && c.Body.startsWith(QLatin1Char('{')))
            EXPECT_EQ(result->get_header_value("Content-Type"), "text/json");
    }
}

// What is served changes only when a new snapshot is set; without one the
// project is answered with 404, never with an older copy.
TEST_F(PreviewServerTest, ServesTheSnapshotUntilItIsReplaced)
{
    const QString folder = NewTempFolder();
    const QString project = folder + QStringLiteral("/p.vd");
    WriteAll(project, "saved once");
    // The ID becomes the name of a subfolder of the given folder, and the copy is placed in it.
    // The flag selects the extension: false gives .vd here, true gives .vdt below.
    const TPreviewSnapshot first = TPreviewSnapshotMaker::Make(project, QStringLiteral("{A1-b2}"), false, folder);
    ASSERT_TRUE(first.Bytes) << first.Why.toStdString();
    EXPECT_EQ(first.FileName, folder + QStringLiteral("/{A1-b2}/mobilepreview.vd"));
    FServer->SetSnapshot(first.Bytes);
    const QString mp = FPrefix + QStringLiteral("/mobilepreview");
    // The project changes on disk after the snapshot was handed over, so the reply shows that the
    // server answers from the bytes it was given and does not read the file again.
    WriteAll(project, "saved twice");
    EXPECT_EQ(Get(mp, QStringLiteral("Plotvane"))->body, "saved once");

    const TPreviewSnapshot second = TPreviewSnapshotMaker::Make(project, QStringLiteral("{A1-b2}"), true, folder);
    FServer->SetSnapshot(second.Bytes);
    EXPECT_EQ(Get(mp, QStringLiteral("Plotvane"))->body, "saved twice");
    EXPECT_TRUE(second.FileName.endsWith(QLatin1String("mobilepreview.vdt")));

    // The ID is used as a folder name, so an empty one, "..", or one with a slash must be refused.
    // Otherwise the copy could land outside its own subfolder. A refusal yields neither bytes nor
    // a file name.
    for (const QString& badID : {QString(), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b")}) {
        const TPreviewSnapshot failed = TPreviewSnapshotMaker::Make(project, badID, false, folder);
        EXPECT_FALSE(failed.Bytes);
        EXPECT_TRUE(failed.FileName.isEmpty());
    }
    FServer->SetSnapshot(nullptr);
    const httplib::Result missing = Get(mp, QStringLiteral("Plotvane"));
    EXPECT_EQ(missing->status, 404);
    // The message names the path without the run's prefix.
    EXPECT_EQ(missing->body, "/mobilepreview, Requested websites not found.");
}

TEST_F(PreviewServerTest, StartsOnceAndReportsABusyPort)
{
    // The fixture has already started the server, so this is a repeated start: it must leave the
    // server running and report nothing.
    FServer->SetActive(true);
    EXPECT_TRUE(FServer->Active());
    EXPECT_TRUE(FErrors.isEmpty());

    // A second manager on the port the first one still holds has to fail, tell its error callback
    // exactly once and keep a longer text in its log.
    TLocalWebServerManager second(FServer->Port());
    QStringList errors;
    second.SetAddressSource([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    second.SetOnError([&](const QString& message) { errors << message; });
    second.SetActive(true);
    EXPECT_FALSE(second.Active());
    EXPECT_EQ(errors, QStringList{QStringLiteral("Network error, please check it...")});
    EXPECT_TRUE(second.ActiveErrLog().endsWith(QLatin1String("Can not active service.")));
    // The leading slash is dropped so that the search is for the random part of the first server's
    // prefix.
    EXPECT_FALSE(second.ActiveErrLog().contains(FPrefix.mid(1)));

    FServer->SetActive(false);
    EXPECT_FALSE(FServer->Active());
    // With nothing listening the client gets no response, and an empty result converts to false.
    EXPECT_FALSE(Get(FPrefix + QStringLiteral("/")));
}

// The start does not wait for the server's loop: a request right after it
// is answered, and a stop right after it ends the server all the same.
TEST_F(PreviewServerTest, AStopRightAfterTheStartEndsTheServer)
{
    // Starting and stopping in immediate succession, 50 times over, gives a stop many chances to
    // arrive before the server's loop has begun. The first start of the loop finds the fixture's
    // server already running.
    for (int i = 0; i < 50; ++i) {
        FServer->SetActive(true);
        ASSERT_TRUE(FServer->Active());
        FServer->SetActive(false);
        ASSERT_FALSE(FServer->Active());
    }
    FServer->SetActive(true);
    // A result is true for any response whatever its status, so this shows that the server answers
    // again after the restarts, not what it answers.
    EXPECT_TRUE(Get(FPrefix + QStringLiteral("/")));
    FServer->SetActive(false);
    EXPECT_FALSE(Get(FPrefix + QStringLiteral("/")));
}

namespace {

// Connections without the run's prefix that send a request line and then one
// header byte every 200 ms, for at most the given time.
class TTricklingClients {
public:
    // The X-Slow header is left without its line end, so the request stays incomplete however many
    // bytes follow.
    TTricklingClients(int port, int count, std::chrono::seconds limit)
        : FSockets(TestSupport::OpenLoopbackConnections(port, count, [](int) { return std::string("GET / HTTP/1.1\r\nHost: x\r\nX-Slow: "); }))
    {
        // The thread starts in the constructor body, when the sockets and the stop flag are
        // already initialised. The socket list does not change afterwards, so the thread reads it
        // without a lock.
        FTrickle = std::thread([this, end = std::chrono::steady_clock::now() + limit] {
            while (!FStop && std::chrono::steady_clock::now() < end) {
                // The server may close these connections at any time. MSG_NOSIGNAL keeps a send to
                // a closed one from raising SIGPIPE, and MSG_DONTWAIT keeps a full buffer from
                // blocking the loop. Failed sends are ignored.
                for (const int sock : FSockets)
                    ::send(sock, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~TTricklingClients()
    {
        // The thread must have ended before the sockets are closed, or it could send on
        // descriptors that are no longer its own. The join takes about one 200 ms pause at most.
        FStop = true;
        FTrickle.join();
        for (const int sock : FSockets)
            ::close(sock);
    }
    size_t Count() const { return FSockets.size(); }

private:
    std::vector<int> FSockets;
    std::atomic<bool> FStop{false};
    std::thread FTrickle;
};

} // namespace

// Anyone on the network may connect and send nothing useful: the phone's
// request is still answered, and stopping the server does not wait for them.
TEST_F(PreviewServerTest, ClientsTricklingTheirHeadersHoldUpNeitherThePhoneNorTheStop)
{
    TTricklingClients slow(FServer->Port(), 16, std::chrono::seconds(30));
    // With fewer connections than intended the timing below would prove nothing.
    ASSERT_EQ(slow.Count(), 16u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // each holds a worker by now
    // The client waits longer than the 15 s allowed below, so an answer after 18 s fails on the
    // time limit instead of looking like a missing response.
    FClient->set_read_timeout(25, 0);
    QElapsedTimer timer;
    timer.start();
    const httplib::Result result = Get(FPrefix + QStringLiteral("/"));
    const qint64 answerMs = timer.elapsed();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Before, it waited as long as the clients kept trickling (30 s); the
    // bounds leave room for a busy machine.
    EXPECT_LT(answerMs, 15000);

    timer.restart();
    // The slow clients are still connected and sending here; they are closed only when the test
    // ends.
    FServer->SetActive(false);
    const qint64 stopMs = timer.elapsed();
    EXPECT_FALSE(FServer->Active());
    // Before, the stop waited for every connection to give up.
    EXPECT_LT(stopMs, 10000);

    // The workers may still be ending: the manager goes at once, and the
    // port serves a new run at once.
    const int port = FServer->Port();
    // The port was read just before, because the manager is gone after this line.
    FServer.reset();
    TLocalWebServerManager next(port);
    next.SetAddressSource([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    next.SetActive(true);
    ASSERT_TRUE(next.Active()) << next.ActiveErrLog().toStdString();
    httplib::Client phone("127.0.0.1", port);
    // The new manager has its own run URL, so its prefix is taken from there and not from the
    // fixture.
    const QString nextPrefix = QUrl(next.RunURL()).path().chopped(int(strlen("/mobilepreview")));
    const httplib::Result again = phone.Get((nextPrefix + QStringLiteral("/")).toStdString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    next.SetActive(false);
}

TEST(PreviewAddressTest, PrefersA192AddressAndKeepsAChosenOne)
{
    struct TCase {
        QStringList Found;
        QString Configured;
        QString Chosen;
    };
    const TCase cases[] = {
        {{"10.0.0.3", "192.168.1.20", "172.16.0.2"}, {}, "192.168.1.20"},
        {{"10.0.0.3", "192.168.1.20"}, "10.0.0.3", "10.0.0.3"},
        {{"10.0.0.3", "10.192.0.1", "192.168.1.20"}, "10.9.9.9", "192.168.1.20"},
        {{"10.0.0.3", "10.192.0.1"}, {}, "10.0.0.3"},
    };
    for (const TCase& c : cases) {
        TLocalWebServerManager server(FreePort());
        server.SetAddressSource([&] { return c.Found; });
        server.SetIP(c.Configured);
        server.SetActive(true);
        // Starting the server makes the choice. Whether it came up is not checked, since these
        // addresses need not exist on the machine.
        EXPECT_EQ(server.IP(), c.Chosen);
        // The list keeps the order in which the addresses were found, whichever one was chosen.
        EXPECT_EQ(server.IPList(), c.Found);
    }

    TLocalWebServerManager none(FreePort());
    QStringList errors;
    none.SetOnError([&](const QString& message) { errors << message; });
    // No value means that the list could not be obtained, whereas the empty list further down
    // means that there are no addresses. The two get different messages.
    none.SetAddressSource([] { return std::optional<QStringList>(); });
    none.SetActive(true);
    EXPECT_FALSE(none.Active());
    EXPECT_EQ(none.ActiveErrLog(), QStringLiteral("Can not get IP address list."));
    none.SetAddressSource([] { return QStringList(); });
    none.SetActive(true);
    EXPECT_EQ(none.ActiveErrLog(), QStringLiteral("IP address not found."));
    // One message for each of the two failed starts.
    EXPECT_EQ(errors.size(), 2);
}

// The address order must be a strict weak order for the sort to be defined.
TEST(PreviewAddressTest, AddressOrderIsAStrictWeakOrder)
{
    const QStringList addresses = {"192.168.0.2", "10.192.0.1", "192.1.1.1", "172.16.0.192", "1.2.3.4"};
    const auto less = &TPreviewRequestRules::AddressLess;
    for (const QString& a : addresses) {
        // The loops check the four conditions in turn: no address precedes itself, no two precede
        // each other, "less" carries over from a to b to c, and so does being equivalent.
        EXPECT_FALSE(less(a, a));
        for (const QString& b : addresses) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            const bool equivalentAB = !less(a, b) && !less(b, a);
            for (const QString& c : addresses) {
                if (less(a, b) && less(b, c))
                    EXPECT_TRUE(less(a, c));
                if (equivalentAB && !less(b, c) && !less(c, b))
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
            }
        }
    }
    QStringList sorted = addresses;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    EXPECT_EQ(sorted, (QStringList{"192.168.0.2", "192.1.1.1", "10.192.0.1", "172.16.0.192", "1.2.3.4"}));
}

TEST(PreviewAddressTest, VersionsCompareAsNumbers)
{
    struct TCase {
        const char* A;
        const char* B;
        int Order;
    };
    // Parts compare as numbers, so 2.10 is above 2.9. A missing part equals zero, which makes "5"
    // the same as "5.0", but 5.0.1 is above 5.0. An empty version ranks below 2.9, and "5.x" below
    // "5.0".
    const TCase cases[] = {
        {"10.0", "5.0", 1}, {"5.0", "5.0", 0}, {"5", "5.0", 0}, {"4.9", "5.0", -1}, {"2.10", "2.9", 1},
        {"", "2.9", -1},    {"5.x", "5.0", -1}, {"-1", "0", -1}, {"5.0.1", "5.0", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
        EXPECT_EQ(TPreviewRequestRules::CompareVersions(QLatin1String(c.A), QLatin1String(c.B)), c.Order);
        // Swapping the arguments must turn the sign round, and 0 stays 0.
        EXPECT_EQ(TPreviewRequestRules::CompareVersions(QLatin1String(c.B), QLatin1String(c.A)), -c.Order);
    }
}
