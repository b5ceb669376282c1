/*
 * Exercises TNetRequest over real loopback connections to an HTTP server inside the test process,
 * and the mapping of proxy settings to Qt's. The fixture registers its routes and starts the
 * server before each of its tests. A test then configures a request, and Run starts it and turns
 * the Qt event loop until the finish handler delivers a response. Route handlers run on the
 * server's threads and note what they received in fixture fields, which a test reads once the
 * reply is in. Tests that need a refused port stop that server, and those that need other
 * behaviour start a second one.
 */
#include "platform/net/TNetRequest.h"

#include "TLocalHttpServer.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QThread>

#include <atomic>
#include <optional>

using namespace Net;
using TestSupport::TLocalHttpServer;
using TestSupport::WaitFor;

namespace {

class TNetRequestTest : public ::testing::Test {
protected:
    // Routes of one method are tried in the order they were added and the first match answers, so
    // the catch-all for GET has to stay last. Placed earlier it would swallow every GET route
    // added after it.
    void SetUp() override
    {
        auto& svr = FServer.Server();
        svr.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            FSeenHeader = req.get_header_value("X-Probe");
            FSeenAgent = req.get_header_value("User-Agent");
            res.set_header("X-Reply", "yes");
            res.set_content("h\xC3\xA9llo", "text/plain; charset=utf-8");
        });
        // Here the é is the single byte E9, which is not valid UTF-8 on its own. The text comes
        // out right only if the charset of the Content-Type is honoured.
        svr.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("caf\xE9", "text/plain; charset=ISO-8859-1");
        });
        // The digits captured from the path become the status, so /status/404 answers 404. No
        // Location header is sent, not even for a 302.
        svr.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("problem", "text/plain");
        });
        // Holds the reply until the gate opens, ten seconds at most. Stopping the server opens the
        // gate too, so a test that leaves a request hanging does not slow its teardown.
        svr.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            FServer.WaitAtGate();
            res.set_content("late", "text/plain");
        });
        // The whole body is known at once, so this reply announces its length of 300000 bytes. It
        // is the counterpart of /chunked, which cannot.
        svr.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'x'), "application/octet-stream");
        });
        svr.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again with the number of bytes sent so far. Calls
            // at offsets 0, 50000, 100000 and 150000 each write a chunk, and the last one also
            // ends the body, which makes 200000 bytes without an announced length.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(50000, 'y');
                sink.write(chunk.data(), chunk.size());
                if (offset >= 150000)
                    sink.done();
                return true;
            });
        });
        svr.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            FFiles.clear();
            for (const auto& [name, file] : req.files)
                FFiles.push_back(file);
            res.set_content("ok", "text/plain");
        });
        // As an HTTP proxy the server sees the absolute address of the target.
        svr.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            FProxiedTarget = req.target;
            res.set_content("via proxy", "text/plain");
        });
        FServer.Start();
    }

    // Runs a request to its end.
    TNetResponse Run(TNetRequest& request)
    {
        // Empty means that no response has come yet, which a default response could not express.
        // If the wait runs out, the expectation fails and the caller gets a default response
        // instead of reading an empty optional.
        std::optional<TNetResponse> result;
        request.SetOnFinished([&](const TNetResponse& response) { result = response; });
        request.Start();
        EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
        return result.value_or(TNetResponse{});
    }

    TLocalHttpServer FServer;
    std::string FSeenHeader, FSeenAgent, FProxiedTarget;
    // The parts of the last form posted to /form, as each post starts the list over. Empty means
    // that no form reached that route.
    std::vector<httplib::MultipartFormData> FFiles;
};

TEST_F(TNetRequestTest, GetReturnsStatusHeadersAndDecodedBody)
{
    TNetRequest request;
    request.SetUrl(FServer.Url("/hello"));
    request.SetHeader("X-Probe", "first");
    request.SetHeader("x-probe", "second"); // the later one of a name wins
    const TNetResponse response = Run(request);
    EXPECT_TRUE(response.Ok()) << response.ErrorText.toStdString();
    EXPECT_EQ(200, response.Status);
    EXPECT_EQ("second", FSeenHeader);
    // The server sent X-Reply, so this also shows that the lookup ignores case.
    EXPECT_EQ(QByteArray("yes"), response.Header("x-reply"));
    EXPECT_EQ(QString::fromUtf8("h\xC3\xA9llo"), response.BodyText());

    TNetRequest latin;
    latin.SetUrl(FServer.Url("/latin1"));
    EXPECT_EQ(QString::fromUtf8("caf\xC3\xA9"), Run(latin).BodyText());
}

TEST_F(TNetRequestTest, StatusOutsideTwoHundredIsAFailureThatKeepsTheBody)
{
    // The 302 belongs here because the route names no target: there is nothing to follow, and the
    // status itself is reported as the failure.
    for (int status : {404, 500, 302}) {
        TNetRequest request;
        request.SetUrl(FServer.Url(QStringLiteral("/status/%1").arg(status)));
        const TNetResponse response = Run(request);
        EXPECT_EQ(TNetError::HttpStatus, response.Error) << status;
        EXPECT_EQ(status, response.Status);
        EXPECT_EQ(QByteArray("problem"), response.Body);
    }
}

TEST_F(TNetRequestTest, RefusedConnectionIsANetworkFailure)
{
    const int port = FServer.Port();
    FServer.Stop();
    TNetRequest request;
    // The port had a listener until a moment ago and now has none, so the connection is refused.
    // No HTTP reply exists then, hence the status of 0.
    request.SetUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/hello").arg(port)));
    const TNetResponse response = Run(request);
    EXPECT_EQ(TNetError::Network, response.Error);
    EXPECT_EQ(0, response.Status);
}

TEST_F(TNetRequestTest, SilentServerHitsTheTransferTimeout)
{
    TNetRequest request;
    request.SetUrl(FServer.Url("/slow"));
    // Far shorter than the ten seconds the route may hold its reply, so the time-out is what ends
    // the request.
    request.SetTransferTimeoutMs(200);
    const TNetResponse response = Run(request);
    EXPECT_EQ(TNetError::TransferTimeout, response.Error) << response.ErrorText.toStdString();
}

TEST_F(TNetRequestTest, CancelAndDestroyReportNothing)
{
    bool reported = false;
    {
        TNetRequest request;
        request.SetUrl(FServer.Url("/slow"));
        request.SetOnFinished([&](const TNetResponse&) { reported = true; });
        request.Start();
        request.Cancel();
        // Turned while the cancelled request still exists, so a report that Cancel had merely
        // queued would show up here.
        TestSupport::RunPendingEvents();
    }
    {
        auto request = std::make_unique<TNetRequest>();
        request->SetUrl(FServer.Url("/slow"));
        request->SetOnFinished([&](const TNetResponse&) { reported = true; });
        request->Start();
        request.reset();
    }
    // Lets the held handlers answer now, so that a late reply would have its chance to be reported
    // wrongly.
    FServer.ReleaseGate();
    TestSupport::RunPendingEvents();
    EXPECT_FALSE(reported);
}

TEST_F(TNetRequestTest, HandlerMayDestroyItsRequest)
{
    // A bare pointer, because the handler itself frees the request; a smart pointer here would
    // free it a second time.
    auto* request = new TNetRequest;
    bool done = false;
    request->SetUrl(FServer.Url("/hello"));
    request->SetOnFinished([&](const TNetResponse& response) {
        // The handler goes on using its captures and the response after this, so the request must
        // keep both alive until the handler returns, even though it is itself gone.
        delete request;
        done = response.Ok();
    });
    request->Start();
    EXPECT_TRUE(WaitFor([&] { return done; }));
    TestSupport::RunPendingEvents();
}

TEST_F(TNetRequestTest, DownloadProgressEndsAtTheBodySizeWithAndWithoutALength)
{
    // The first path announces its length and the second does not, which covers both ways the
    // total can become known.
    for (const char* path : {"/big", "/chunked"}) {
        TNetRequest request;
        request.SetUrl(FServer.Url(QString::fromLatin1(path)));
        QList<QPair<qint64, qint64>> steps;
        request.SetOnDownloadProgress([&](qint64 done, qint64 total) { steps.append({done, total}); });
        const TNetResponse response = Run(request);
        ASSERT_TRUE(response.Ok()) << path;
        ASSERT_FALSE(steps.isEmpty()) << path;
        // While the length is unknown the total is -1; the last step has both.
        for (const auto& step : steps)
            EXPECT_TRUE(step.second == -1 || step.second == response.Body.size()) << path;
        EXPECT_EQ(response.Body.size(), steps.last().first) << path;
        EXPECT_EQ(response.Body.size(), steps.last().second) << path;
    }
}

TEST_F(TNetRequestTest, SinkReceivesTheBodyInsteadOfMemory)
{
    QByteArray target;
    // Declared before the request, so it is destroyed after it and the pointer given to SetSink
    // stays valid for the request's whole life.
    QBuffer sink(&target);
    sink.open(QIODevice::WriteOnly);
    TNetRequest request;
    request.SetUrl(FServer.Url("/big"));
    request.SetSink(&sink);
    const TNetResponse response = Run(request);
    EXPECT_TRUE(response.Ok());
    EXPECT_TRUE(response.Body.isEmpty());
    EXPECT_EQ(QByteArray(300000, 'x'), target);
}

TEST_F(TNetRequestTest, MultipartSendsTextFieldsAndFilesUnderTheirFileName)
{
    const QString folder = TestSupport::NewTempFolder();
    // Quotes in a file name would end the quoted filename parameter of the part's header. Each is
    // expected to arrive as %22, and the folder not at all.
    const QString path = folder + "/pic \"1\".bin";
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: two control bytes, a space and six letters make 9.
    TestSupport::WriteAll(path, QByteArray("\x00\x01 binary", 9));
    TNetRequest request;
    request.SetMethod(TNetMethod::Post);
    request.SetUrl(FServer.Url("/form"));
    // The last member of a field tells a file from text: with true the second member is a path
    // whose content is sent, with false it is the value itself.
    request.SetFormFields({{"title", QString::fromUtf8("d\xC3\xA9sign & more"), false}, {"upload", path, true}});
    ASSERT_TRUE(Run(request).Ok());
    ASSERT_EQ(2u, FFiles.size());
    // Looks a part up by name, so the test does not depend on the order of the parts. A missing
    // one gives an empty part, and the comparisons below then fail.
    const auto byName = [&](const std::string& name) {
        for (const auto& file : FFiles)
            if (file.name == name)
                return file;
        return httplib::MultipartFormData{};
    };
    EXPECT_EQ("d\xC3\xA9sign & more", byName("title").content);
    EXPECT_EQ("", byName("title").filename);
    EXPECT_EQ(std::string("\x00\x01 binary", 9), byName("upload").content);
    // No folder leaves the machine, and a quote cannot end the parameter.
    EXPECT_EQ("pic %221%22.bin", byName("upload").filename);
}

TEST_F(TNetRequestTest, UnreadableFormFileFailsWithoutSending)
{
    TNetRequest request;
    request.SetMethod(TNetMethod::Post);
    request.SetUrl(FServer.Url("/form"));
    request.SetFormFields({{"upload", TestSupport::NewTempFolder() + "/missing.bin", true}});
    const TNetResponse response = Run(request);
    EXPECT_EQ(TNetError::File, response.Error);
    // Only the /form route fills this list, so an empty one shows that no form arrived.
    EXPECT_TRUE(FFiles.empty());
}

TEST_F(TNetRequestTest, HttpProxyCarriesTheRequest)
{
    TNetRequest request;
    // Names under .invalid never resolve, so a reply can only have come through the proxy, whose
    // part the fixture's server plays.
    request.SetUrl(QUrl(QStringLiteral("http://plotvane.invalid/through")));
    request.SetProxy({TNetProxy::TKind::Http, QStringLiteral("127.0.0.1"), quint16(FServer.Port()), {}, {}});
    const TNetResponse response = Run(request);
    ASSERT_TRUE(response.Ok()) << response.ErrorText.toStdString();
    EXPECT_EQ("http://plotvane.invalid/through", FProxiedTarget);
}

TEST(TNetProxyTest, MapsEveryKindToQtProxy)
{
    const QNetworkProxy none = ToQNetworkProxy({});
    // An unset proxy has to become NoProxy. Qt's DefaultProxy would instead pick up the proxy set
    // for the whole application.
    EXPECT_EQ(QNetworkProxy::NoProxy, none.type());
    const QNetworkProxy http = ToQNetworkProxy({TNetProxy::TKind::Http, "proxy.lan", 3128, "u", "p"});
    EXPECT_EQ(QNetworkProxy::HttpProxy, http.type());
    EXPECT_EQ(QStringLiteral("proxy.lan"), http.hostName());
    EXPECT_EQ(3128, http.port());
    const QNetworkProxy socks = ToQNetworkProxy({TNetProxy::TKind::Socks5, "10.0.0.2", 1080, "user", "secret"});
    EXPECT_EQ(QNetworkProxy::Socks5Proxy, socks.type());
    EXPECT_EQ(QStringLiteral("user"), socks.user());
    EXPECT_EQ(QStringLiteral("secret"), socks.password());
}

TEST_F(TNetRequestTest, RedirectFilterCanStopARedirect)
{
    FServer.Stop();
    TLocalHttpServer redirecting;
    redirecting.Server().Get("/away", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://plotvane.invalid/elsewhere");
    });
    redirecting.Start();
    TNetRequest request;
    request.SetUrl(redirecting.Url("/away"));
    QUrl asked;
    request.SetRedirectFilter([&](const QUrl& target) {
        asked = target;
        // False refuses the redirect. Had it been followed, the unresolvable host would have given
        // a network failure instead of Refused.
        return false;
    });
    const TNetResponse response = Run(request);
    EXPECT_EQ(TNetError::Refused, response.Error);
    EXPECT_EQ(QStringLiteral("plotvane.invalid"), asked.host());
}

} // namespace

// A server that keeps the connection busy with a byte now and then never
// hits the transfer time-out; the deadline for the whole reply ends it.
TEST_F(TNetRequestTest, ATricklingReplyEndsAtTheDeadlineOfTheWholeReply)
{
    TLocalHttpServer trickle;
    trickle.Server().Get("/trickle", [&trickle](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&trickle](size_t, httplib::DataSink& sink) {
            // The write fails once the client has gone, and returning false then ends a body that
            // otherwise has no end.
            if (!sink.write("x", 1))
                return false;
            // The gate serves as a pause that can be cut short: 50 ms between bytes, but no wait
            // at all once the server is stopping.
            trickle.WaitAtGate(50);
            return true;
        });
    });
    trickle.Start();
    TNetRequest request;
    request.SetUrl(trickle.Url("/trickle"));
    // A byte comes about every 50 ms, so a silence of 5 seconds never occurs and only the 400 ms
    // for the whole reply can end this.
    request.SetTransferTimeoutMs(5000);
    request.SetDeadlineMs(400);
    const TNetResponse response = Run(request);
    EXPECT_EQ(TNetError::TransferTimeout, response.Error) << response.ErrorText.toStdString();
    // Both time limits report the same error kind, so only the text shows which of them struck.
    EXPECT_TRUE(response.ErrorText.contains(QStringLiteral("whole reply"))) << response.ErrorText.toStdString();
    trickle.Stop();
}

// A reply larger than its bound is stopped as the bytes come, whether its
// length was announced, not announced, or the body goes to a file.
TEST_F(TNetRequestTest, AReplyBeyondItsBoundIsStopped)
{
    struct TRow {
        const char* Path;
        bool ToFile;
    };
    for (const TRow row : {TRow{"/big", false}, TRow{"/chunked", false}, TRow{"/chunked", true}}) {
        SCOPED_TRACE(std::string(row.Path) + (row.ToFile ? " to a file" : ""));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        TNetRequest request;
        request.SetUrl(FServer.Url(QString::fromLatin1(row.Path)));
        // Below the 300000 bytes of /big and the 200000 of /chunked, so each row has to be stopped
        // part way.
        request.SetMaxReplyBytes(100000);
        if (row.ToFile)
            request.SetSink(&sink);
        const TNetResponse response = Run(request);
        EXPECT_EQ(TNetError::TooLarge, response.Error) << response.ErrorText.toStdString();
        EXPECT_TRUE(response.Body.isEmpty());
        // What was written before the stop may stay in the sink, but never a byte beyond the
        // bound. In the rows without a file the sink is unused and stays at 0.
        EXPECT_LE(sink.size(), 100000);
    }
    TNetRequest within;
    within.SetUrl(FServer.Url(QStringLiteral("/big")));
    // The bound itself is still allowed: 300000 bytes against a limit of 300000 must pass.
    within.SetMaxReplyBytes(300000);
    EXPECT_TRUE(Run(within).Ok()) << "a reply of exactly the bound arrives";
}

// A form that goes through a proxy asking for a log-in is sent once more,
// with the log-in: the form refuses to be sent twice only when the server
// closed its connection, never for the proxy's question.
TEST_F(TNetRequestTest, AFormIsSentAgainWithTheLogInAProxyAsksFor)
{
    TLocalHttpServer proxy;
    // Counted on the server's threads and read by the test, hence atomic.
    std::atomic<int> asked{0};
    proxy.Server().Post(".*", [&asked](const httplib::Request& request, httplib::Response& response) {
        ++asked;
        // Basic log-in is the Base64 form of name and password joined by a colon. The first
        // attempt comes without it and gets the 407 that asks for it.
        if (request.get_header_value("Proxy-Authorization") != "Basic " + QByteArray("anna:secret").toBase64().toStdString()) {
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
            return;
        }
        // Echoes a field of the form, so the body checked below proves that the repeated request
        // carried its content again and not just the log-in.
        response.set_content(request.get_file_value("a").content, "text/plain");
    });
    proxy.Start();
    TNetRequest request;
    request.SetUrl(QUrl(QStringLiteral("http://plotvane.invalid/v5/push")));
    request.SetMethod(TNetMethod::Post);
    request.SetFormFields({{QStringLiteral("a"), QStringLiteral("first"), false}, {QStringLiteral("b"), QStringLiteral("2"), false}});
    TNetProxy login;
    login.Kind = TNetProxy::TKind::Http;
    login.Host = QStringLiteral("127.0.0.1");
    login.Port = quint16(proxy.Port());
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("secret");
    request.SetProxy(login);
    const TNetResponse response = Run(request);
    EXPECT_TRUE(response.Ok()) << response.ErrorText.toStdString();
    EXPECT_EQ(QByteArray("first"), response.Body);
    // One request turned away with 407 and one answered; a higher count would mean the form was
    // sent more often than needed.
    EXPECT_EQ(2, asked.load());
    proxy.Stop();
}

// Several calls to a service that is down, all given up once the first
// failure is told (as a caller does whose owner goes): the others' failures
// are already on their way, and giving them up must not make Qt complain
// that a reply failed twice.
TEST_F(TNetRequestTest, CallsGivenUpAfterTheirFailureArrivedStayQuiet)
{
    const int port = FServer.Port();
    FServer.Stop();
    // Static because Qt takes the message handler as a plain function pointer, so the lambda
    // cannot capture a local. It outlives the test, hence the clearing before use.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    std::vector<std::unique_ptr<TNetRequest>> calls;
    bool told = false;
    for (int i = 0; i < 4; ++i) {
        calls.push_back(std::make_unique<TNetRequest>());
        calls.back()->SetUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/hello").arg(port)));
        calls.back()->SetOnFinished([&](const TNetResponse&) {
            told = true;
            // The first failure told cancels all four calls, including the one whose handler is
            // running, so Cancel must be harmless from inside a report.
            for (auto& call : calls)
                call->Cancel();
        });
        calls.back()->Start();
    }
    // The network thread meets the refusals while the main thread is busy:
    // every failure is queued before the first is told.
    QThread::msleep(150);
    EXPECT_TRUE(WaitFor([&] { return told; }));
    TestSupport::RunPendingEvents();
    // Destroying the calls may leave deferred frees behind. They are run while the message handler
    // is still in place, so that a warning from them is caught too.
    calls.clear();
    TestSupport::RunPendingEvents();
    // Put back before the check, so that a failure here does not leave later tests with their
    // messages swallowed.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}
