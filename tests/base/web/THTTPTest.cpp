/*
 * Runs THTTP and the upload, download and image calls against a local test server, and checks
 * which handler reports, with what text and code. A test starts a call, pumps events with WaitFor
 * until a handler has written into a local variable, then compares that variable with what the
 * server saw through Seen() and QueryValue(). The calls are created with new and never deleted
 * here: they end themselves after reporting, on their owner's death or on an abort. Handlers
 * capture locals by reference, so a test has to wait for the report, or end the call, before those
 * locals go out of scope.
 */
#include "base/web/THTTP.h"
#include "base/web/TFileDownload.h"
#include "base/web/TFileUpload.h"
#include "base/web/TImageLoader.h"
#include "base/web/TMemoryDownloader.h"

#include "THttpTestSupport.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

#include <algorithm>
#include <optional>
#include <vector>

using namespace TestSupport;

namespace {

class THTTPTest : public THttpServiceTest {
protected:
    // Collects what the three handlers of one call report. An empty optional means that handler
    // has not run, so a test can tell silence from an empty message.
    struct TOutcome {
        std::optional<TJsonReply> Reply;
        std::optional<QString> Fail;
        std::optional<std::pair<QString, int>> ErrorCode;
        // With WantsCode set, a Fail alone does not end the wait. The fail handler runs before the
        // error code handler, and stopping between the two would leave ErrorCode empty.
        bool Done() const { return Reply || ErrorCode || (Fail && !WantsCode); }
        bool WantsCode = true;
    };

    // Creates a call but does not start it, so a test can still change its signature mode or
    // indicator. A path that begins with "http" is taken as a full address; anything else is
    // appended to the service's base address. The handlers keep a reference to outcome, which
    // therefore has to outlive the call.
    THTTP* Make(const QString& path, const THeaderParams& params, TOutcome& outcome, Rtl::TFreeNotifier* owner = nullptr)
    {
        auto* call = new THTTP(owner, path.startsWith("http") ? path : ServiceBaseURL() + path, params);
        call->SetOnSuccess([&outcome](const TJsonReply& reply) { outcome.Reply = reply; });
        call->SetOnFail([&outcome](const QString& message) { outcome.Fail = message; });
        call->SetOnErrorCode([&outcome](const QString& message, int code) { outcome.ErrorCode = {message, code}; });
        return call;
    }

    TOutcome Get(const QString& path, const THeaderParams& params = NoHeaderParams)
    {
        TOutcome outcome;
        // The pointer is not kept, because the call may be gone as soon as it has reported.
        Make(path, params, outcome)->Get();
        EXPECT_TRUE(WaitFor([&] { return outcome.Done(); })) << path.toStdString();
        // Pending events are run while outcome still exists, so that whatever the call has left to
        // do after its report happens here and not in the middle of the next request.
        RunPendingEvents();
        return outcome;
    }
};

TEST_F(THTTPTest, SuccessHandsOverTheReplyWithTokenAndVersionInTheQuery)
{
    FToken = "tok+1";
    // The token stands in the address already and is also set as the current one, so this shows
    // that it is not added a second time.
    const TOutcome outcome = Get("/echo?Token=tok+1", {MakeHeaderParam("id", 7), MakeHeaderParam("flag", true),
                                                      MakeHeaderParam("", "skipped")});
    ASSERT_TRUE(outcome.Reply);
    EXPECT_EQ(QStringLiteral("fine"), outcome.Reply->S("message")); // code 0 with a message is success
    EXPECT_EQ(7, (*outcome.Reply)["data"].I("id"));
    EXPECT_FALSE(outcome.Fail);
    const TSeenRequest seen = Seen();
    EXPECT_EQ(1u, seen.Query.count("Token"));
    // A bare "+" in a query commonly decodes to a space, so getting "tok+1" back shows that the
    // plus sign was escaped on the way.
    EXPECT_EQ("tok+1", QueryValue("Token"));
    EXPECT_EQ("3.2.8", QueryValue("clientversion"));
    EXPECT_EQ("7", QueryValue("id"));
    EXPECT_EQ("True", QueryValue("flag"));
    // The parameter with an empty name was dropped as a whole; its value "skipped" did not go out
    // under an empty key.
    EXPECT_EQ(0u, seen.Query.count(""));

    // Without a token the parameter is left out altogether, not sent with an empty value.
    FToken.clear();
    ASSERT_TRUE(Get("/echo").Reply);
    EXPECT_EQ(0u, Seen().Query.count("Token"));
}

TEST_F(THTTPTest, ParameterWhoseTextIsInsideAnotherIsStillSent)
{
    // The value of note contains the text "id=7". A search of the address for that text would take
    // id as already present and leave it out, so names have to be compared as names. The value of
    // q tests the other direction: with its "&" unescaped, the server would read q as "a" and see
    // a second id of 8.
    ASSERT_TRUE(Get("/echo?note=id=7", {MakeHeaderParam("id", 7), MakeHeaderParam("q", "a&id=8")}).Reply);
    EXPECT_EQ("id=7", QueryValue("note"));
    EXPECT_EQ("7", QueryValue("id"));
    EXPECT_EQ("a&id=8", QueryValue("q"));
}

TEST_F(THTTPTest, FailureCodesAndTexts)
{
    // One row per way a call can fail. The code is the service's own number when the reply carries
    // a usable one, as 12 for "/code"; -2 when a reply came but could not be read as JSON with an
    // integer code in range; and -1 for an empty reply or an HTTP error status.
    struct TCase {
        const char* path;
        const char* message; // start of the message
        int code;
    };
    const TCase cases[] = {
        {"/code", "Bad thing", 12},
        {"/nocode", "The reply has no integer \"code\"", -2},
        {"/textcode", "The reply has no integer \"code\"", -2},
        {"/widecode", "The reply's \"code\" is out of range", -2},
        {"/hugecode", "The reply has no integer \"code\"", -2},
        {"/notjson", "Invalid value", -2},
        {"/deep", "Invalid JSON at offset 531: nested deeper than 512 levels", -2},
        {"/empty", "Unknown error", -1},
        {"/status/404", "The requested URL was not found (HTTP 404)", -1},
        {"/status/500", "Unknown error (HTTP 500)", -1},
    };
    for (const TCase& c : cases) {
        const TOutcome outcome = Get(QString::fromLatin1(c.path));
        EXPECT_FALSE(outcome.Reply) << c.path;
        // Both handlers have to have run before either optional is read in the checks below, so
        // this one stops the test instead of going on.
        ASSERT_TRUE(outcome.Fail && outcome.ErrorCode) << c.path;
        // Only the start is compared, which leaves room for further detail after it, such as where
        // the JSON parser stopped.
        EXPECT_TRUE(outcome.Fail->startsWith(QString::fromUtf8(c.message))) << c.path << ": " << outcome.Fail->toStdString();
        // The two handlers get the same text, so a caller may set either one without losing
        // anything of the message.
        EXPECT_EQ(*outcome.Fail, outcome.ErrorCode->first) << c.path;
        EXPECT_EQ(c.code, outcome.ErrorCode->second) << c.path;
    }
}

TEST_F(THTTPTest, SlowReplyTimesOut)
{
    // The limit has to be in place before the call starts. "/slow" holds its reply back, so these
    // 200 ms run out first.
    HttpRequestSetting().SetTransferTimeoutMs(200);
    const TOutcome outcome = Get("/slow");
    ASSERT_TRUE(outcome.ErrorCode);
    EXPECT_EQ(std::make_pair(QStringLiteral("Connection timeout"), -1), *outcome.ErrorCode);
}

// A service that cannot be reached reads as a network problem the user can
// check, not as an unknown error.
TEST_F(THTTPTest, AnUnreachableServiceSaysTheNetworkFailed)
{
    QTcpServer spare;
    ASSERT_TRUE(spare.listen(QHostAddress::LocalHost));
    // Listening once and closing again yields a port number on which nothing answers, so the
    // connection is refused quickly. The number has to be read before close(), after which the
    // socket no longer has one.
    const quint16 port = spare.serverPort();
    spare.close();
    SetServiceBaseURL(QStringLiteral("http://127.0.0.1:%1/v5").arg(port));
    const TOutcome outcome = Get("/echo");
    ASSERT_TRUE(outcome.ErrorCode);
    EXPECT_EQ(std::make_pair(QStringLiteral("Network connection error."), -1), *outcome.ErrorCode);
}

TEST_F(THTTPTest, PlainHttpServiceElsewhereIsRefused)
{
    // Plain http is accepted for the loopback server used by the other tests, but not for another
    // host, where the token would travel unencrypted.
    SetServiceBaseURL("http://example.com/v5");
    FToken = "never-sent";
    const TOutcome outcome = Get("/echo");
    ASSERT_TRUE(outcome.ErrorCode);
    EXPECT_EQ(-1, outcome.ErrorCode->second);
    EXPECT_TRUE(outcome.Fail->contains("plain http")) << outcome.Fail->toStdString();
    // The refusal comes before the busy indicator is raised, so the user does not see it flash for
    // a call that was not sent.
    EXPECT_EQ(0, FBusy.Shown);
}

TEST_F(THTTPTest, BusyIndicatorShownOnTheOwnerWhileTheCallRuns)
{
    Rtl::TFreeNotifier owner;
    TOutcome outcome;
    Make("/echo", NoHeaderParams, outcome, &owner)->Get();
    // Checked with no event loop run in between: Get() itself raises the indicator, before it
    // returns.
    EXPECT_TRUE(FBusy.Visible);
    EXPECT_EQ(&owner, FBusy.LastOwner);
    ASSERT_TRUE(WaitFor([&] { return outcome.Done(); }));
    EXPECT_FALSE(FBusy.Visible);

    TOutcome quiet;
    THTTP* call = Make("/echo", NoHeaderParams, quiet);
    call->SetShowIndicator(false);
    call->Get();
    // Shown counts how often the indicator was raised. It stays at 1 from the first call, which
    // shows that the second one did not raise it.
    EXPECT_EQ(1, FBusy.Shown);
    // The second call writes into quiet, so the test may not end before it has reported.
    ASSERT_TRUE(WaitFor([&] { return quiet.Done(); }));
}

TEST_F(THTTPTest, OwnerDeathCancelsTheCallSilently)
{
    auto owner = std::make_unique<Rtl::TFreeNotifier>();
    TOutcome outcome;
    THTTP* call = Make("/slow", NoHeaderParams, outcome, owner.get());
    // A weak token tells whether the call still exists without touching the pointer, which dangles
    // once the owner is gone.
    std::weak_ptr<const void> life = call->LifeToken();
    call->Get();
    owner.reset();
    // No events have run since the reset, so the call is freed within the owner's destruction and
    // not by a later event.
    EXPECT_TRUE(life.expired());
    EXPECT_FALSE(FBusy.Visible);
    // Lets the server finish the reply it was holding. Running events afterwards gives a late
    // reply its chance to reach a handler, without which the check for silence would prove little.
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_FALSE(outcome.Fail || outcome.Reply || outcome.ErrorCode);
}

TEST_F(THTTPTest, HandlerThatDestroysTheOwnerIsSafe)
{
    auto owner = std::make_unique<Rtl::TFreeNotifier>();
    bool failCalled = false;
    auto* call = new THTTP(owner.get(), ServiceBaseURL() + "/code");
    std::weak_ptr<const void> life = call->LifeToken();
    // The owner's death frees the call while the call is still running this handler. Once the
    // handler returns, the call has to notice that it is gone and must not go on to the error code
    // handler.
    call->SetOnFail([&](const QString&) {
        failCalled = true;
        owner.reset(); // closing the form from the handler
    });
    bool errorCodeCalled = false;
    call->SetOnErrorCode([&](const QString&, int) { errorCodeCalled = true; });
    call->Get();
    // Waits for the fail handler itself: an error code, on which TOutcome::Done() waits, is not
    // expected here.
    ASSERT_TRUE(WaitFor([&] { return failCalled; }));
    RunPendingEvents();
    EXPECT_TRUE(life.expired());
    EXPECT_FALSE(errorCodeCalled);
}

TEST_F(THTTPTest, PostSendsFormFieldsAndFilesAndCanBeSigned)
{
    FToken = "t9";
    const QString file = NewTempFolder() + "/shot.png";
    WriteAll(file, PngBytes());
    TOutcome outcome;
    // For an FhFile field the value is a path. The server receives the file's content and its bare
    // name, "shot.png", without the folder.
    THTTP* call = Make("/signed", {MakeHeaderParam("title", "A & B"), MakeHeaderParam("size", 1.5),
                                   MakeHeaderParam("shot", file, TFormHeaderType::FhFile)},
                       outcome);
    // The mode has to be chosen before Post() starts the request.
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->Post();
    ASSERT_TRUE(WaitFor([&] { return outcome.Done(); }));
    ASSERT_TRUE(outcome.Reply) << outcome.Fail.value_or("").toStdString();
    EXPECT_EQ(QStringLiteral("Ann"), (*outcome.Reply)["user"].S("name"));
    const TSeenRequest seen = Seen();
    EXPECT_EQ("POST", seen.Method);
    EXPECT_TRUE(seen.SignatureValid);
    EXPECT_EQ("A & B", seen.Form.at("title").content);
    EXPECT_EQ("1.5", seen.Form.at("size").content);
    EXPECT_EQ("shot.png", seen.Form.at("shot").filename);
    EXPECT_EQ(PngBytes().toStdString(), seen.Form.at("shot").content);
    // On a POST the token and the client version still travel in the query, while the caller's
    // parameters go into the form.
    EXPECT_EQ("t9", QueryValue("Token"));
    EXPECT_EQ("3.2.8", QueryValue("clientversion"));
}

TEST_F(THTTPTest, UploadJudgesTheReplyLikeACall)
{
    FToken = "up";
    const QString file = NewTempFolder() + "/p.bin";
    WriteAll(file, "payload");
    struct TCase {
        const char* path;
        // Null marks the row that is expected to succeed.
        const char* fail;
    };
    // The second row is a delivered reply whose content says no, so the service's own text is
    // reported. The third fails at the HTTP level and gets a fixed text instead.
    for (const TCase& c : {TCase{"/upload", nullptr}, TCase{"/upload?fail=1", "Quota exceeded"},
                           TCase{"/file/status/500", "Network is not connected"}}) {
        std::optional<TJsonReply> reply;
        std::optional<QString> fail;
        auto* upload = new TFileUpload();
        upload->Upload(Url(QString::fromLatin1(c.path)), {MakeHeaderParam("f", file, TFormHeaderType::FhFile)},
                       [&](const TJsonReply& r) { reply = r; }, [&](const QString& m) { fail = m; });
        ASSERT_TRUE(WaitFor([&] { return reply || fail; })) << c.path;
        RunPendingEvents();
        if (!c.fail) {
            ASSERT_TRUE(reply) << fail.value_or("").toStdString();
            EXPECT_EQ(QStringLiteral("stored"), reply->S("message"));
            EXPECT_EQ("up", QueryValue("Token"));
            EXPECT_EQ("p.bin", Seen().Form.at("f").filename);
        } else {
            EXPECT_EQ(QString::fromLatin1(c.fail), fail.value_or("<none>")) << c.path;
        }
    }
}

TEST_F(THTTPTest, FileDownloadReportsThePathWritten)
{
    const QString folder = NewTempFolder();
    QDir().mkpath(folder + "/x.bin"); // the wanted name is taken by a folder
    std::optional<QString> saved;
    QList<int> progress;
    (new TFileDownload())->Download(Url("/file/big"), folder + "/x.bin", [&](const QString& name) { saved = name; },
                                    nullptr, [&](int p) { progress.append(p); });
    ASSERT_TRUE(WaitFor([&] { return saved.has_value(); }));
    // An existing entry is not overwritten. The counter goes before the extension, and the handler
    // is given the name really used, so callers have to take the path from it and not from their
    // own request.
    EXPECT_EQ(folder + "/x(1).bin", *saved);
    EXPECT_EQ(200000, ReadAll(*saved).size());
    // If no progress came at all, value(-1) yields 0, so the check fails plainly instead of
    // reading outside the list.
    EXPECT_EQ(100, progress.value(progress.size() - 1));
    EXPECT_EQ("3.2.8", QueryValue("clientversion"));

    std::optional<QString> fail;
    (new TFileDownload())->Download(Url("/file/status/404"), folder + "/y.bin", nullptr, [&](const QString& m) { fail = m; });
    ASSERT_TRUE(WaitFor([&] { return fail.has_value(); }));
    EXPECT_EQ(QStringLiteral("File download failed"), *fail);
    RunPendingEvents();
}

TEST_F(THTTPTest, MemoryAndImageLoads)
{
    QByteArray data;
    std::optional<QString> fail;
    (new TMemoryDownloader())->Download(Url("/img.png"), [&](const QByteArray& d) { data = d; }, [&](const QString& m) { fail = m; });
    // Also ends on a failure, so a failed download shows at the comparison below and not as a
    // timeout.
    ASSERT_TRUE(WaitFor([&] { return !data.isEmpty() || fail; }));
    EXPECT_EQ(PngBytes(), data);
    EXPECT_EQ("3.2.8", QueryValue("clientversion"));

    (new TMemoryDownloader())->Download(Url("/file/status/500"), nullptr, [&](const QString& m) { fail = m; });
    // The fail variable is shared with the first download. It is still empty here because that one
    // succeeded; otherwise this wait would end at once on the old message.
    ASSERT_TRUE(WaitFor([&] { return fail.has_value(); }));
    EXPECT_EQ(QStringLiteral("Download fail"), *fail);

    QImage image;
    (new TImageLoader())->Load(Url("/img.png"), [&](const QImage& i) { image = i; });
    ASSERT_TRUE(WaitFor([&] { return !image.isNull(); }));
    // The test picture is 3 pixels wide and 2 high, so the size shows that the bytes were really
    // decoded.
    EXPECT_EQ(QSize(3, 2), image.size());

    // Without a fail handler the failure becomes a toast; a body that is no
    // image is a failure too.
    (new TImageLoader())->Load(Url("/file/big"), [&](const QImage&) { ADD_FAILURE(); });
    ASSERT_TRUE(WaitFor([&] { return !FToasts.isEmpty(); }));
    EXPECT_EQ(QStringLiteral("Failed to download image."), FToasts.first());
    RunPendingEvents();
}

TEST_F(THTTPTest, CallsTiedToADeadOwnerReportNothing)
{
    auto owner = std::make_unique<Rtl::TFreeNotifier>();
    bool reported = false;
    (new TMemoryDownloader(owner.get()))->Download(Url("/file/slow"), [&](const QByteArray&) { reported = true; },
                                                   [&](const QString&) { reported = true; });
    (new TFileDownload(owner.get()))->Download(Url("/file/slow"), NewTempFolder() + "/f.bin",
                                               [&](const QString&) { reported = true; }, [&](const QString&) { reported = true; });
    (new TImageLoader(owner.get()))->Load(Url("/file/slow"), [&](const QImage&) { reported = true; },
                                          [&](const QString&) { reported = true; });
    // Each call joins the group when it starts, before any event has run.
    EXPECT_EQ(3, NetworkServiceGroup().Count());
    owner.reset();
    // The owner is already dead when the server lets go of the three replies, so a report now
    // could only come from a call that outlived it.
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_EQ(0, NetworkServiceGroup().Count());
    EXPECT_FALSE(reported);
}

// Aborting every request (logout, a window's close, exit) while downloads run
// must free each call once: a call left behind leaks and keeps a pointer to
// its freed transfer, which its owner's death then cancels.
TEST_F(THTTPTest, AbortingAllRequestsMidTransferFreesEveryCallOnce)
{
    auto owner = std::make_unique<Rtl::TFreeNotifier>();
    bool reported = false;
    int freed = 0;
    // Sized before the downloads start, since their progress handlers write to its elements by
    // index.
    std::vector<int> progressed(3, 0);
    std::vector<TServiceCall*> calls;
    for (int i = 0; i < 3; ++i) {
        // The first call has no owner, so the abort has to free it through the group and not by
        // way of an owner.
        auto* call = new TMemoryDownloader(i == 0 ? nullptr : owner.get());
        calls.push_back(call);
        call->Download(Url("/v5/endless"), [&](const QByteArray&) { reported = true; },
                       [&](const QString&) { reported = true; }, [&progressed, i](int) { ++progressed[i]; });
    }
    auto* image = new TImageLoader(owner.get());
    calls.push_back(image);
    image->Load(Url("/v5/endless"), [&](const QImage&) { reported = true; }, [&](const QString&) { reported = true; });
    auto* file = new TFileDownload(owner.get());
    calls.push_back(file);
    file->Download(Url("/file/slow"), NewTempFolder() + "/f.bin", [&](const QString&) { reported = true; },
                   [&](const QString&) { reported = true; });
    TOutcome outcome;
    // Url() gives a full address, which Make() uses unchanged.
    THTTP* http = Make(Url("/file/slow"), NoHeaderParams, outcome, owner.get());
    calls.push_back(http);
    http->Get();
    ASSERT_TRUE(FBusy.Visible);
    // Each call counts its own end here. Six calls should give 6: a lower number means one was
    // left behind, a higher one that a call announced its end twice.
    for (TServiceCall* call : calls)
        call->AddFreeNotify([&freed](Rtl::TFreeNotifier*) { ++freed; });
    // Waits until each of the three endless downloads has received data, so that the abort hits
    // running transfers and not requests still connecting.
    ASSERT_TRUE(WaitFor([&] { return std::ranges::all_of(progressed, [](int n) { return n > 0; }); }));
    ASSERT_EQ(6, NetworkServiceGroup().Count());

    NetworkServiceGroup().AbortAllRequest();
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_EQ(0, NetworkServiceGroup().Count());
    // From here on the pointers in calls dangle; only their number may be used.
    EXPECT_EQ(int(calls.size()), freed);
    EXPECT_FALSE(FBusy.Visible);
    // The owner dies later, as the window does after logout: nothing of the
    // aborted calls may be left to cancel.
    owner.reset();
    RunPendingEvents();
    EXPECT_EQ(int(calls.size()), freed);
    EXPECT_FALSE(reported || outcome.Reply || outcome.Fail || outcome.ErrorCode);
}

} // namespace
