/*
 * Each test gets a server of its own: SetUp adds the routes, starts it and points the process-wide
 * web settings at it, and TearDown drains the requests before stopping the server and putting the
 * settings back. The routes run on the server's threads, so what they record passes through FSeen,
 * which Remember fills under a mutex and Seen copies out. Only some routes call Remember; after
 * any other route, Seen still holds the request recorded before it. The signed routes use the
 * program's own secret and sorting code, so both ends compute signatures alike.
 */
#pragma once
// A local stand-in for the web service for the request-layer tests: replies
// of every kind, a gate for slow replies, the signature checked as the service
// does, and the last request remembered. Settings and hooks are restored
// after each test.
#include "base/web/HttpHooks.h"
#include "base/web/HttpUtils.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequestSetting.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/core/Appender.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "platform/net/TLocalHttpServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <map>
#include <chrono>
#include <mutex>
#include <thread>

namespace TestSupport {

// What the server saw of the last request.
struct TSeenRequest {
    std::string Method;
    std::string Path;
    // A name given twice in the query is kept twice here, while Form keeps just the first field of
    // a name.
    std::multimap<std::string, std::string> Query;
    std::map<std::string, httplib::MultipartFormData> Form;
    std::string UserAgent;
    // Stays false for a request without a "sign" pair too, so a route called unsigned reads the
    // same as one with a wrong signature.
    bool SignatureValid = false;
    // Counts the recorded requests since the test began; Remember carries it over while it resets
    // the other fields.
    int Count = 0;
};

// Keeps the message text alone, so tests can compare lines without caring about the level or the
// layout.
class TCapturingAppender : public TAppender {
public:
    QStringList Lines;

protected:
    void DoAppend(const TLoggingEvent& event) override { Lines.append(event.Msg()); }
};

// Shown and Hidden count the calls, while Visible holds just the last state: two ShowOn calls and
// one Hide leave Visible false, and only the counters tell that a Hide is outstanding.
class TFakeBusyIndicator : public IBusyIndicator {
public:
    void ShowOn(Rtl::TFreeNotifier* owner) override
    {
        ++Shown;
        Visible = true;
        LastOwner = owner;
    }
    void Hide() override
    {
        ++Hidden;
        Visible = false;
    }
    int Shown = 0;
    int Hidden = 0;
    bool Visible = false;
    // Still set after Hide, and not owned: compare it with the expected owner rather than use the
    // object behind it.
    Rtl::TFreeNotifier* LastOwner = nullptr;
};

class THttpServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSecret = SignSecret();
        // A failure here skips the rest of SetUp and the test body, but TearDown still runs, so
        // TearDown has to cope with a fixture that is half set up.
        ASSERT_EQ(40, FSecret.size());
        AddRoutes();
        FServer.Start();
        SetServiceBaseURL(FServer.Url("/v5"));
        // The token is read at each call, so a test changes FToken at any time without registering
        // a new provider.
        SetUserTokenProvider([this] { return FToken; });
        SetBusyIndicator(&FBusy);
        SetToastHandler([this](const QString& text) { FToasts.append(text); });
        FLog = std::make_shared<TCapturingAppender>();
        FLog->SetName("capture");
        TLogger::GetInstance()->AddAppender(FLog);
    }

    void TearDown() override
    {
        // Requests are aborted and their pending events run while the server, the hooks and the
        // fixture's members still exist; the count is checked only then, as a request may need the
        // event loop to go away.
        NetworkServiceGroup().AbortAllRequest();
        RunPendingEvents();
        EXPECT_EQ(0, NetworkServiceGroup().Count()) << "a request outlived its test";
        // The route handlers use FSeenMutex and FSeen, which are declared after FServer and so
        // destroyed before it. Stopping the server here, with all members alive, keeps a handler
        // from reaching them too late.
        FServer.Stop();
        // Goes by name, so a test that adds another appender called "capture", in any letter case,
        // loses it here as well.
        TestSupport::RemoveRootLogAppender("capture");
        SetServiceBaseURL(QString::fromLatin1(DefaultServiceBaseURL));
        // The provider and the toast handler capture this fixture, and the indicator is one of its
        // members, so none of them may stay registered after the test.
        SetUserTokenProvider(nullptr);
        SetBusyIndicator(nullptr);
        SetToastHandler(nullptr);
        HttpRequestSetting().SetProxyParams(nullptr);
        // These time-outs are shared by the whole process; a test that shortens one relies on this
        // to bring it back for the next.
        HttpRequestSetting().SetConnectTimeoutMs(8000);
        HttpRequestSetting().SetTransferTimeoutMs(60000);
        NetworkServiceGroup().RegisterCallback(nullptr);
    }

    QString Url(const QString& path) const { return FServer.Url(path); }

    TSeenRequest Seen()
    {
        // Returns a copy made under the lock, so the caller can read it at leisure while a server
        // thread records another request.
        std::lock_guard<std::mutex> lock(FSeenMutex);
        return FSeen;
    }

    std::string QueryValue(const std::string& name)
    {
        const TSeenRequest seen = Seen();
        const auto it = seen.Query.find(name);
        return it == seen.Query.end() ? std::string("<none>") : it->second;
    }

    static QByteArray PngBytes()
    {
        // Small, with unequal sides, so that a test can tell width from height.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    TLocalHttpServer FServer;
    QString FSecret;
    QString FToken;
    TFakeBusyIndicator FBusy;
    QStringList FToasts;
    std::shared_ptr<TCapturingAppender> FLog;
    std::string FReplyForSigned;

private:
    void Remember(const httplib::Request& req)
    {
        std::lock_guard<std::mutex> lock(FSeenMutex);
        const int count = FSeen.Count + 1;
        // Starts from a blank record so that nothing of the previous request, such as a form
        // field, shows through in this one.
        FSeen = TSeenRequest();
        FSeen.Count = count;
        FSeen.Method = req.method;
        FSeen.Path = req.path;
        FSeen.UserAgent = req.get_header_value("User-Agent");
        for (const auto& [name, value] : req.params)
            FSeen.Query.emplace(name, value);
        for (const auto& [name, field] : req.files)
            FSeen.Form.emplace(name, field);
        FSeen.SignatureValid = CheckSignature(req);
    }

    // As the service checks a signed call: every pair but "sign" (the query
    // for GET, the form fields for POST, files by their file name).
    bool CheckSignature(const httplib::Request& req) const
    {
        TParamHeaders pairs;
        std::string sign;
        // Sets the signature aside and collects the rest, since the signature cannot cover itself.
        auto take = [&](const std::string& name, const std::string& value) {
            if (name == "sign")
                sign = value;
            else
                pairs.Add(QString::fromStdString(name), QString::fromStdString(value));
        };
        if (req.method == "GET") {
            for (const auto& [name, value] : req.params)
                take(name, value);
        } else {
            // The query of a POST is not looked at here, so a parameter in its address takes no
            // part in the check.
            for (const auto& [name, field] : req.files)
                take(name, field.filename.empty() ? field.content : field.filename);
        }
        return !sign.empty() && QString::fromStdString(sign) == TSignature(FSecret).SignatureURI(pairs);
    }

    void Json(httplib::Response& res, const std::string& body) { res.set_content(body, "application/json"); }

    void AddRoutes()
    {
        auto& svr = FServer.Server();
        // Shared by the GET and POST routes, so a test can send the same pairs both ways and
        // compare what was recorded.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            Json(res, R"({"code":0,"message":"fine","data":{"id":7}})");
        };
        svr.Get("/v5/echo", echo);
        // A reply that never ends, 64 KiB at a time (of bytes that do not
        // compress, so that they arrive as they are sent), a millisecond
        // apart: sent back to back over the loopback, the chunks are always
        // waiting on the socket, and the client's network thread keeps
        // reading them without ever handing one on.
        svr.Get("/v5/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Built once, on the first call, and shared by later ones, so the wait above sets
                // the pace rather than the making of the bytes.
                static const std::string chunk = [] {
                    std::string bytes(64 << 10, '\0');
                    // A fixed seed gives the same bytes on every run. The 32-bit product wraps by
                    // design, and the top byte is taken because the low bits of such a generator
                    // repeat after short cycles.
                    uint32_t state = 12345;
                    for (char& c : bytes)
                        c = char((state = state * 1103515245u + 12345u) >> 24);
                    return bytes;
                }();
                // A failed write, as when the client has gone, returns false and ends the
                // otherwise endless reply.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        svr.Post("/v5/echo", echo);
        svr.Get("/v5/code", [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            Json(res, R"({"code":12,"message":"Bad thing"})");
        });
        svr.Get("/v5/nocode", [this](const httplib::Request&, httplib::Response& res) { Json(res, R"({"message":"where is the code"})"); });
        // The code is a string here, not a number, which a reader that converts loosely would take
        // for 0.
        svr.Get("/v5/textcode", [this](const httplib::Request&, httplib::Response& res) { Json(res, R"({"code":"0"})"); });
        // A code beyond an int must not wrap to 0, success.
        svr.Get("/v5/widecode", [this](const httplib::Request&, httplib::Response& res) { Json(res, R"({"code":4294967296})"); });
        // Valid JSON, yet far beyond the range of every integer type, so it can only be read as a
        // floating-point number.
        svr.Get("/v5/hugecode", [this](const httplib::Request&, httplib::Response& res) { Json(res, R"({"code":1e300})"); });
        // A list nested far deeper than any reply: refused before a reader walks it.
        svr.Get("/v5/deep", [this](const httplib::Request&, httplib::Response& res) {
            // The brackets balance, so the text is well-formed JSON and its depth of 100000 is the
            // one thing to object to.
            Json(res, "{\"code\":0,\"payload\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
        });
        svr.Get("/v5/notjson", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>oops</html>", "text/html"); });
        svr.Get("/v5/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content(" ", "application/json"); });
        svr.Get("/v5/status/(\\d+)", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // The body reports code 0 whatever the status, so a test of a failing status sees the
            // status alone decide.
            Json(res, R"({"code":0})");
        });
        svr.Get("/v5/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the server thread until the test opens the gate, which lets a test act while
            // the request is surely unanswered.
            FServer.WaitAtGate();
            Json(res, R"({"code":0})");
        });
        auto signedReply = [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            const QString body = QStringLiteral(R"({"code":0,"message":"ok","user":{"name":"Ann"}})");
            QString ignored;
            // The signature is made over the body before "sign" is added, so whoever checks the
            // reply has to leave that pair out.
            const QString sign = TMD5Signature::Signature(TSortSignatureSource().SortJsonSource(body, ignored), FSecret);
            // Drops the closing brace, appends the pair and closes again: {"code":0,...} becomes
            // {"code":0,...,"sign":"..."}.
            const QString reply = body.chopped(1) + QStringLiteral(R"(,"sign":")") + sign + QStringLiteral("\"}");
            // With "tamper" in the query the name changes after signing, Ann to Bob, so the reply
            // is still well-formed JSON but its signature no longer fits.
            Json(res, req.has_param("tamper") ? reply.toStdString().replace(reply.indexOf("Ann"), 3, "Bob") : reply.toStdString());
        };
        svr.Get("/v5/signed", signedReply);
        svr.Post("/v5/signed", signedReply);
        svr.Get("/file/big", [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content(std::string(200000, 'b'), "application/octet-stream");
        });
        svr.Get("/file/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(1000, 'c');
                sink.write(chunk.data(), chunk.size());
                // The offset is what went out before this call, so the calls come at 0, 1000 and
                // 2000 and the reply ends after 3000 bytes. Being chunked, it announces no length.
                if (offset >= 2000)
                    sink.done();
                return true;
            });
        });
        svr.Get("/file/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("no", "text/plain");
        });
        svr.Get("/file/slow", [this](const httplib::Request&, httplib::Response& res) {
            FServer.WaitAtGate();
            res.set_content("late", "text/plain");
        });
        // Encoded once while the routes are set up and copied into the handler, so no image work
        // happens on a server thread.
        const QByteArray png = PngBytes();
        svr.Get("/img.png", [this, png](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content(png.toStdString(), "image/png");
        });
        svr.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            // Either way the HTTP status is 200; "fail" in the query changes only the code and
            // message in the body.
            if (req.has_param("fail"))
                Json(res, R"({"code":3,"message":"Quota exceeded"})");
            else
                Json(res, R"({"code":0,"message":"stored"})");
        });
        svr.Get("/head", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Version", "9");
            res.set_content("body", "text/plain");
        });
    }

    std::mutex FSeenMutex;
    TSeenRequest FSeen;
};

} // namespace TestSupport
