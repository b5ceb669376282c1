/*
 * Tests THttpRequest, the layer that sends one request and reports it once, as a text or as a
 * THttpError. Most tests use the shared test server; two kinds of helper stand in where that is
 * not enough, a raw socket server that hangs up without replying and a local proxy. A request is
 * configured first, then started, and is not deleted by the test: it frees itself once it has
 * reported or been cancelled. Handlers therefore copy what a test wants to know into a TOutcome
 * while the request still exists. The last test covers the rounding of progress percentages.
 */
#include "base/web/THttpRequest.h"
#include "base/web/THttpService.h"
#include "base/web/TClientRequest.h"
#include "common/ParamValues.h"
#include "common/TestSupport.h"

#include "THttpTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

class THttpRequestTest : public THttpServiceTest {
protected:
    // Holds copies of what the request knew when it reported. Status and Unverified are filled on
    // a failure only and Headers on a success only; otherwise they keep their defaults.
    struct TOutcome {
        std::optional<QString> Success;
        std::optional<THttpError> Failure;
        bool Unverified = false;
        int Status = 0;
        TParamHeaders Headers;
        bool Done() const { return Success || Failure; }
    };

    // Starts a request that reports into outcome.
    void Wire(THttpRequest* request, TOutcome& outcome)
    {
        // The request is read inside its own handler because it may be freed soon after; asking it
        // for headers or status once the wait is over would be too late.
        request->SetSuccessProc([&outcome, request](const QString& text) {
            outcome.Success = text;
            outcome.Headers = request->ResponseHeader();
        });
        request->SetFailProc([&outcome, request](THttpError error) {
            outcome.Failure = error;
            outcome.Unverified = request->ReplyUnverified();
            outcome.Status = request->StatusCode();
        });
    }

    // Returns as soon as the request has reported and does not run further events. A test that
    // checks what happens afterwards, such as the request being freed, has to call
    // RunPendingEvents() itself.
    TOutcome Run(THttpRequest* request)
    {
        TOutcome outcome;
        Wire(request, outcome);
        request->Start();
        EXPECT_TRUE(WaitFor([&] { return outcome.Done(); }));
        return outcome;
    }
};

// A server that reads each request's head and closes the connection of the
// first `dropped` requests without a byte of reply, as a server does that
// closes a kept-alive connection just as the next request comes; later
// requests are answered "ok".
class TDroppingServer {
public:
    explicit TDroppingServer(int dropped) : FDropped(dropped)
    {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces zero the port, which asks the system for any free one. getsockname() below
        // then reads which it was, so tests running side by side do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FListen, 8);
        socklen_t length = sizeof address;
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        // Started last: the thread reads FListen, which has to be listening by then.
        FThread = std::thread([this] { Serve(); });
    }
    ~TDroppingServer()
    {
        // The order matters: raise the flag, wait for the thread, then close the socket. Closing
        // it first would leave Serve() polling a descriptor number that might already belong to
        // something else.
        FStop = true;
        FThread.join();
        ::close(FListen);
    }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path); }
    int Requests() const { return FRequests; }

private:
    void Serve()
    {
        while (!FStop) {
            pollfd entry{FListen, POLLIN, 0};
            // The 50 ms limit is what lets the loop look at FStop regularly; a blocking accept()
            // would keep the destructor waiting for a connection that does not come.
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int sock = ::accept(FListen, nullptr, nullptr);
            if (sock < 0)
                continue;
            std::string head;
            char buffer[4096];
            // A head can arrive in several pieces, so they are gathered until the blank line that
            // ends it. The body is not waited for, and so a large upload is still being sent when
            // the connection is cut.
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd in{sock, POLLIN, 0};
                // Gives up on a client that stays quiet for 5 seconds, so that a stuck connection
                // cannot hang the thread for good.
                if (::poll(&in, 1, 5000) <= 0)
                    break;
                const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                head.append(buffer, size_t(n));
            }
            // A connection that ended before its head was complete does not count as a request.
            const bool request = head.find("\r\n\r\n") != std::string::npos;
            // With FDropped at 1, the first request makes the count 1, which is not above 1, so it
            // gets no reply; the second makes it 2 and is answered. The count goes up for dropped
            // requests too, which is how a test sees a resend.
            if (request && ++FRequests > FDropped) {
                // The size sent leaves out the string's closing zero byte, which would otherwise
                // follow the two bytes announced as the body. MSG_NOSIGNAL turns a write to a
                // connection the client has closed into an error; without it the signal could end
                // the whole test program.
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                ::send(sock, reply, sizeof reply - 1, MSG_NOSIGNAL);
            }
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
        }
    }

    int FDropped;
    int FListen = -1;
    int FPort = 0;
    // Atomic, like FStop, because the server's thread and the test's thread both use it.
    std::atomic<int> FRequests{0};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// A GET whose connection was closed before any reply byte is asked again,
// once; a POST (a push, a merge) may have been carried out already and is
// never sent twice, whether its form begins with a field or a file.
TEST_F(THttpRequestTest, AGetCutBeforeItsReplyIsSentOnceMoreAPostIsNot)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("patch.zip"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(16 << 20, 'z')); // more than the sockets buffer: still going out when cut
    // Closing flushes the data to disk before the request opens the file by its path.
    out.close();
    struct TRow {
        const char* Name;
        THttpMethod Method;
        TFormHeaderType FirstField;
        int Dropped;
        std::optional<THttpError> Error; // none: answered
        // How many requests the server should have seen. A GET dropped twice gives 2, not 3: after
        // one repeat the request gives up.
        int Requests;
    };
    // The last two rows differ in when the cut is noticed. A small form is already out, so only
    // the missing reply shows, as a network error; the 16 MiB file is still on its way and gets
    // its own error.
    const TRow rows[] = {
        {"a GET dropped once", THttpMethod::HmGET, TFormHeaderType::FhText, 1, std::nullopt, 2},
        {"a GET dropped twice", THttpMethod::HmGET, TFormHeaderType::FhText, 2, THttpError::hENetwork, 2},
        {"a POST of fields dropped once", THttpMethod::HmPOST, TFormHeaderType::FhText, 1, THttpError::hENetwork, 1},
        // Cut while its body still went out: the service gave up on it.
        {"a POST of a file dropped once", THttpMethod::HmPOST, TFormHeaderType::FhFile, 1, THttpError::hECutWhileSending, 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // A new server for each row starts the count at zero again.
        TDroppingServer server(row.Dropped);
        auto* request = new THttpRequest(server.Url("/v5/echo"));
        request->SetMethod(row.Method);
        if (row.Method == THttpMethod::HmPOST) {
            // For a file field the value is the path, for a text field the text itself.
            request->AddFormHeader("first", row.FirstField == TFormHeaderType::FhFile ? file : QStringLiteral("1"), row.FirstField);
            request->AddFormHeader("second", "2", TFormHeaderType::FhText);
        }
        const TOutcome outcome = Run(request);
        // Both sides are optionals, so a row without an expected error also checks that none was
        // reported.
        EXPECT_EQ(outcome.Failure, row.Error);
        if (!row.Error)
            EXPECT_EQ(outcome.Success, std::optional<QString>(QStringLiteral("ok")));
        // Gives an unwanted resend the chance to go out before the requests are counted.
        RunPendingEvents();
        EXPECT_EQ(row.Requests, server.Requests());
    }
}

TEST_F(THttpRequestTest, GetReportsTheBodyAndFreesItself)
{
    auto* request = new THttpRequest(Url("/v5/echo?a=1"));
    request->AddHeader("User-Agent", "mine");
    // Taken before the run, since the pointer may not be used afterwards. The token expires when
    // the request is freed, which happens only after its report, in the events run below.
    std::weak_ptr<const void> life = request->LifeToken();
    const TOutcome outcome = Run(request);
    ASSERT_TRUE(outcome.Success);
    EXPECT_TRUE(outcome.Success->contains("fine"));
    EXPECT_EQ("1", QueryValue("a"));
    // The fixed agent is what is sent, whatever the caller set.
    EXPECT_EQ(std::string(TClientRequest::FixedUserAgent), Seen().UserAgent);
    RunPendingEvents();
    EXPECT_TRUE(life.expired());
}

TEST_F(THttpRequestTest, QueryValuesArriveExactlyAsGiven)
{
    // Each value breaks in its own way if it is not escaped: "&" starts a new parameter, "+" reads
    // as a space, "%41" turns into "A", a lone "%" is no valid escape, and "#" cuts off the rest
    // of the address.
    const QString tricky[] = {"a&b=c", "1+1", "50%", "%41", "x y", QString::fromUtf8("\xE4\xB8\xAD#?")};
    auto* request = new THttpRequest(Url("/v5/echo"));
    for (int i = 0; i < 6; ++i)
        request->AddParameter(QStringLiteral("p%1").arg(i), tricky[i]);
    request->AddParameter("b", "x"); // "b=c" inside p0 must not stand for it
    ASSERT_TRUE(Run(request).Success);
    const TSeenRequest seen = Seen();
    // Six tricky values and b make 7. An unescaped "&" in the first one would add or repeat a
    // parameter.
    EXPECT_EQ(7u, seen.Query.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tricky[i].toStdString(), QueryValue("p" + std::to_string(i))) << i;
    EXPECT_EQ("x", QueryValue("b"));
}

TEST_F(THttpRequestTest, FailuresAreReportedOnceAndLoggedWithoutSecrets)
{
    struct TCase {
        const char* path;
        THttpError error;
        int status;
    };
    const TCase cases[] = {
        {"/v5/status/404", THttpError::hEIdException, 404},
        {"/v5/status/500", THttpError::hEUnKnown, 500},
        {"/v5/status/204", THttpError::hEUnKnown, 0}, // 204 is a success, see below
    };
    for (const TCase& c : cases) {
        auto* request = new THttpRequest(Url(QString::fromLatin1(c.path)));
        request->AddParameter("Token", "secret-token");
        const TOutcome outcome = Run(request);
        // A status of 0 marks the row that should succeed; its error column is not read.
        if (c.status == 0) {
            EXPECT_TRUE(outcome.Success) << c.path;
            continue;
        }
        ASSERT_TRUE(outcome.Failure) << c.path;
        EXPECT_EQ(c.error, *outcome.Failure) << c.path;
        EXPECT_EQ(c.status, outcome.Status) << c.path;
    }
    // One line for each of the two failures and none for the 204, so a failure is neither logged
    // twice nor lost.
    ASSERT_EQ(2, FLog->Lines.size());
    EXPECT_TRUE(FLog->Lines[0].startsWith("HttpRequest error. URL = http://127.0.0.1:")) << FLog->Lines[0].toStdString();
    // The parameter's name stays in the logged address and only its value is replaced, so the log
    // still shows that a token was sent.
    EXPECT_TRUE(FLog->Lines[0].contains("Token=***"));
    EXPECT_FALSE(FLog->Lines.join("\n").contains("secret-token"));
}

TEST_F(THttpRequestTest, SlowReplyTimesOut)
{
    // Has to be set before the request starts, and be shorter than the time the server holds back
    // its reply.
    HttpRequestSetting().SetTransferTimeoutMs(200);
    const TOutcome outcome = Run(new THttpRequest(Url("/v5/slow")));
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(THttpError::hEConnectionTimeout, *outcome.Failure);
}

// A text reply is a list or a record: one that goes on past its bound is
// stopped, never held whole.
TEST_F(THttpRequestTest, AnEndlessReplyIsStoppedAtItsBound)
{
    // Wired by hand because Run() waits with the default limit, while this test needs up to two
    // minutes.
    TOutcome outcome;
    auto* request = new THttpRequest(Url("/v5/endless"));
    Wire(request, outcome);
    request->Start();
    // Tens of megabytes on a loopback connection; a sanitized build is slow.
    ASSERT_TRUE(WaitFor([&] { return outcome.Done(); }, 120000));
    ASSERT_TRUE(outcome.Failure);
    // The part received before the stop is not handed over as if it were a complete reply.
    EXPECT_FALSE(outcome.Success);
}

TEST_F(THttpRequestTest, PlainHttpToAnotherHostIsRefusedBeforeSending)
{
    const TOutcome outcome = Run(new THttpRequest("http://example.com/v5/echo?Token=abc"));
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(0, Seen().Count);
    ASSERT_EQ(1, FLog->Lines.size());
    EXPECT_TRUE(FLog->Lines[0].contains("plain http")) << FLog->Lines[0].toStdString();
    // Here the token came inside the address and not through AddParameter(), and its value still
    // has to stay out of the log.
    EXPECT_FALSE(FLog->Lines[0].contains("abc"));
}

TEST_F(THttpRequestTest, CancelledRequestReportsNothingAndIsFreed)
{
    auto* request = new THttpRequest(Url("/v5/slow"));
    TOutcome outcome;
    Wire(request, outcome);
    std::weak_ptr<const void> life = request->LifeToken();
    request->Start();
    // The request counts as working as soon as Start() returns, before any event has run.
    EXPECT_TRUE(request->IsWorking());
    request->Cancel();
    // Releases the reply only after the cancel, so that data arriving late would reach a handler
    // if one were still connected.
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_TRUE(life.expired());
    EXPECT_FALSE(outcome.Done());
}

TEST_F(THttpRequestTest, OwnerDeathCancelsSilently)
{
    auto owner = std::make_unique<Rtl::TFreeNotifier>();
    auto* request = new THttpRequest(Url("/v5/slow"));
    TOutcome outcome;
    Wire(request, outcome);
    // The constructor takes no owner, so the tie is made here, before the start.
    request->AddFreeNotifySelf(owner.get());
    request->Start();
    EXPECT_EQ(1, NetworkServiceGroup().Count());
    owner.reset();
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_EQ(0, NetworkServiceGroup().Count());
    EXPECT_FALSE(outcome.Done());

    // A request that ended first leaves its owner's list alone.
    auto owner2 = std::make_unique<Rtl::TFreeNotifier>();
    auto* quick = new THttpRequest(Url("/v5/echo"));
    quick->AddFreeNotifySelf(owner2.get());
    EXPECT_TRUE(Run(quick).Success);
    RunPendingEvents();
    // The request is already gone at this point. Had it stayed in the owner's list, this
    // destruction would call into freed memory.
    owner2.reset();
}

TEST_F(THttpRequestTest, HeadCollectsTheResponseHeaders)
{
    auto* request = new THttpRequest(Url("/head"));
    request->SetMethod(THttpMethod::HmHeader);
    const TOutcome outcome = Run(request);
    ASSERT_TRUE(outcome.Success);
    // A HEAD reply has no body, so success comes with an empty text and the result lies in the
    // headers.
    EXPECT_EQ(QString(), *outcome.Success);
    EXPECT_EQ(QStringLiteral("9"), ParamValue(outcome.Headers, "X-Version"));
}

TEST_F(THttpRequestTest, BeforeRequestCallbackSeesEveryRequest)
{
    struct TAddVersion : IBeforeRequestCallback {
        // Runs before the request is sent, early enough for an added parameter to become part of
        // the query.
        void BeforeRequest(TBaseRequest& request) override { request.AddParameter("system", "linux"); }
    };
    NetworkServiceGroup().RegisterCallback(std::make_shared<TAddVersion>());
    ASSERT_TRUE(Run(new THttpRequest(Url("/v5/echo"))).Success);
    EXPECT_EQ("linux", QueryValue("system"));
}

TEST_F(THttpRequestTest, SynchronousModeReturnsAfterTheReport)
{
    auto* request = new THttpRequest(Url("/v5/echo"));
    // In this mode Start() returns only after the handler has run, which is why there is no wait
    // before the check below.
    request->SetRequestMode(TRequestMode::dmSynchronize);
    TOutcome outcome;
    Wire(request, outcome);
    request->Start();
    EXPECT_TRUE(outcome.Success);
}

TEST_F(THttpRequestTest, SignedGetAndPostAreAcceptedByTheService)
{
    auto* get = new THttpRequest(Url("/v5/signed"));
    get->SetSignatureMode(TSignatureMode::smSignParameter);
    // Added before the start, so that the signature covers it together with the other parameters.
    get->AddParameter("Token", "t1");
    ASSERT_TRUE(Run(get).Success);
    EXPECT_TRUE(Seen().SignatureValid);
    // The signed request carries a nonceStr of 10 characters that the caller did not set.
    EXPECT_EQ(10u, QueryValue("nonceStr").size());

    const QString file = NewTempFolder() + "/avatar.png";
    WriteAll(file, PngBytes());
    auto* post = new THttpRequest(Url("/v5/signed"));
    post->SetMethod(THttpMethod::HmPOST);
    // This mode takes in the form as well as the parameters, here with one text field and one
    // file.
    post->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    post->AddFormHeader("name", "Ann", TFormHeaderType::FhText);
    post->AddFormHeader("avatar", file, TFormHeaderType::FhFile);
    ASSERT_TRUE(Run(post).Success);
    EXPECT_TRUE(Seen().SignatureValid);
    // On a POST the signature travels as a form field, and exactly once.
    EXPECT_EQ(1u, Seen().Form.count("sign"));
}

TEST_F(THttpRequestTest, ReplyWithABadSignatureFails)
{
    auto* request = new THttpRequest(Url("/v5/signed?tamper=1"));
    request->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    const TOutcome outcome = Run(request);
    EXPECT_TRUE(Seen().SignatureValid); // the request itself was fine
    ASSERT_TRUE(outcome.Failure);
    // A server error such as 500 gives this same value. ReplyUnverified() is what lets a caller
    // tell the two cases apart.
    EXPECT_EQ(THttpError::hEUnKnown, *outcome.Failure);
    EXPECT_TRUE(outcome.Unverified) << "told apart from a failed connection";

    auto* head = new THttpRequest(Url("/head"));
    head->SetMethod(THttpMethod::HmHeader);
    // The same address succeeds without a signature mode, so the failure comes from asking for a
    // signature. It is reported to the caller instead of being passed over.
    head->SetSignatureMode(TSignatureMode::smSignParameter); // cannot be signed
    EXPECT_TRUE(Run(head).Failure);
}

TEST_F(THttpRequestTest, RequestUsesTheProxyOfTheMomentItStarts)
{
    TLocalHttpServer proxy;
    std::string target;
    // Matches any path. An HTTP proxy is sent the full address as its target, so the recorded
    // string shows both that the request came this way and where it was meant to go.
    proxy.Server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        res.set_content("proxied", "text/plain");
    });
    proxy.Start();
    TProxyParams params;
    params.ProxyType = TProxyType::PtHttpProxy;
    params.IpAddress = "127.0.0.1";
    params.Port = proxy.Port();
    HttpRequestSetting().SetProxyParams(&params);
    // The test serves nothing on port 1 itself, so the text "proxied" can only have come from the
    // proxy. A localhost address also passes the rule against plain http to other hosts.
    auto* request = new THttpRequest("http://localhost:1/through");
    TOutcome outcome;
    Wire(request, outcome);
    request->Start();
    // The started request has to keep the proxy it read in Start(). If it looked at the settings
    // later, it would go straight to port 1 and fail.
    HttpRequestSetting().SetProxyParams(nullptr); // too late for the started one
    ASSERT_TRUE(WaitFor([&] { return outcome.Done(); }));
    EXPECT_EQ(QStringLiteral("proxied"), outcome.Success.value_or("failed"));
    EXPECT_EQ("http://localhost:1/through", target);
}

// The proxy check sends through the proxy it is given, not the settings' one,
// and reports the reply text, or nothing when the proxy cannot be reached or
// the address is one we never send to.
TEST_F(THttpRequestTest, ProxyTestGoesThroughTheGivenProxy)
{
    TLocalHttpServer proxy;
    std::vector<std::string> targets;
    proxy.Server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        targets.push_back(req.target);
        res.set_content("proxied", "text/plain");
    });
    proxy.Start();
    TProxyParams params;
    params.ProxyType = TProxyType::PtHttpProxy;
    params.IpAddress = "127.0.0.1";
    struct TCase {
        int Port;
        QString Url;
        // Empty where no reply is expected. Failure has no handler of its own here; it is reported
        // as an empty text.
        QString Reply;
    };
    const TCase cases[] = {
        {proxy.Port(), QStringLiteral("http://localhost:1/test/proxy"), QStringLiteral("proxied")},
        {1, QStringLiteral("http://localhost:1/test/proxy"), QString()},
        {proxy.Port(), QStringLiteral("http://example.com/test/proxy"), QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url.toStdString() + " " + std::to_string(c.Port));
        params.Port = c.Port;
        std::optional<QString> reply;
        const auto request = THttpService::TestProxy(params, c.Url, [&](const QString& text) { reply = text; });
        EXPECT_FALSE(reply) << "reported from the event loop";
        // The failing rows have to report too, so this waits for a call of the handler and not for
        // a text.
        ASSERT_TRUE(WaitFor([&] { return reply.has_value(); }));
        EXPECT_EQ(*reply, c.Reply);
    }
    // Three checks but one target: the second aimed at a proxy port without a proxy, and the third
    // was refused before the proxy was asked.
    EXPECT_EQ(targets, std::vector<std::string>{"http://localhost:1/test/proxy"});
}

// Percentages are rounded to the nearest whole number, with halves going to the even neighbour: 3
// of 200 is 1.5 and gives 2, 5 of 200 is 2.5 and also gives 2, 7 of 200 is 3.5 and gives 4. A
// total of 0 or -1 gives 0 without dividing. Since 199 of 200 is 99.5 and gives 100, a value of
// 100 does not prove that the transfer is finished.
TEST(TClientRequestTest, PercentRule)
{
    struct TCase {
        qint64 done, total;
        int percent;
    };
    const TCase cases[] = {{0, 0, 0}, {10, -1, 0}, {0, 200, 0}, {1, 200, 0}, {3, 200, 2}, {5, 200, 2},
                           {7, 200, 4}, {199, 200, 100}, {200, 200, 100}, {1, 3, 33}};
    for (const TCase& c : cases)
        EXPECT_EQ(c.percent, TClientRequest::Percent(c.done, c.total)) << c.done << "/" << c.total;
}

} // namespace
