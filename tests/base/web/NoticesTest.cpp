// Notices against the real service: fetched, cached, marked read, and a
// signed call whose signature the service does not accept.
#include "service/TServiceProcess.h"

#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THTTP.h"
#include "base/web/UNoticeCache.h"
#include "base/web/UNoticeUtils.h"
#include "base/web/UURLHelper.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper limit of two minutes, not a fixed delay: qWaitFor returns as soon as its condition
// holds.
constexpr int KReplyWaitMs = 120000;

// Points the endpoint table at a service and logs a user in, for one test.
class TServiceScope {
public:
    // The old base is saved in the initializer list, before the body replaces it. The URL table is
    // built from the base, so BuildURLs has to follow the change. The token is captured by value,
    // because the reference may be to a temporary that is gone when the provider is called.
    TServiceScope(const TServiceProcess& service, const QString& token) : FSavedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
        SetUserTokenProvider([token] { return token; });
    }
    // Undoes the constructor and rebuilds the table, so that later tests neither send this token
    // nor call a service that has ended. It also clears a provider that a test set in place of the
    // first one.
    ~TServiceScope()
    {
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

private:
    QString FSavedBase;
};

class Notices : public ::testing::Test {
protected:
    // Runs after the members are constructed. A failed assertion here makes gtest skip the test
    // body.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // Turns the asynchronous request into a blocking call. Both callbacks write to locals by
    // reference and set done last, so the wait ends only once the notices or the failure are in
    // place. A failure is recorded on the test and yields an empty list.
    TCustomNotices Fetch()
    {
        bool done = false;
        TCustomNotices notices;
        RequestAllNotices([&](const TJsonReply& reply) { notices = NoticesFromReply(reply), done = true; },
                          [&](const QString& message) { ADD_FAILURE() << message.toStdString(), done = true; });
        // An expectation rather than an assertion, since gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, KReplyWaitMs));
        return notices;
    }

    // Must stay above Scope. Members are constructed in this order and destroyed in reverse, so
    // the service exists when Scope asks for its address and is still there when Scope restores
    // the settings.
    TServiceProcess Service;
    TServiceScope Scope{Service, QStringLiteral("alice-token")};
};

} // namespace

TEST_F(Notices, AreFetchedCachedAndMarkedRead)
{
    const TCustomNotices notices = Fetch();
    ASSERT_EQ(notices.Count(), 1);
    const TNoticePtr welcome = notices[0];
    EXPECT_EQ(welcome->Title(), QStringLiteral("Welcome to Plotvane"));
    EXPECT_EQ(welcome->Level(), TNoticeLevel::Level1);
    EXPECT_FALSE(welcome->IsReaded());
    // Compared in UTC, as AddTime() gives the UTC date; the local date would differ for part of
    // the day in most time zones.
    EXPECT_EQ(welcome->AddTime(), QDateTime::currentDateTimeUtc().date().toString(QStringLiteral("MM/dd/yyyy")));

    const QString cache = TestSupport::NewTempFolder() + QStringLiteral("/notice/notices.xml");
    ASSERT_TRUE(SaveNoticeCache(notices, cache));
    TCustomNotices cached;
    ASSERT_TRUE(LoadNoticeCache(cache, cached));
    ASSERT_EQ(cached.Count(), 1);
    EXPECT_EQ(cached[0]->ID(), welcome->ID());
    EXPECT_EQ(cached[0]->Content(), welcome->Content());

    bool done = false;
    TNoticePtr reported;
    TagReaded(nullptr, welcome, [&](const TNoticePtr& notice) { reported = notice, done = true; },
              [&](const QString& message) { ADD_FAILURE() << message.toStdString(), done = true; });
    // The event loop has not run since the call, so the reply cannot have been handled yet. A flag
    // set at this point would have been set without the service's answer.
    EXPECT_FALSE(welcome->IsReaded()) << "read only once the service accepted it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, KReplyWaitMs));
    // The callback hands back the same object that was passed in, not a copy, and the flag is
    // changed on that object.
    EXPECT_EQ(reported, welcome);
    EXPECT_TRUE(welcome->IsReaded());

    // Fetch builds new notices from a new reply, so the flag seen here comes from the service and
    // not from the object marked above.
    EXPECT_TRUE(Fetch()[0]->IsReaded()) << "the service remembers it for this user";
    // Replaces the provider installed by Scope; the next request goes out as the other user, for
    // whom the notice is still unread.
    SetUserTokenProvider([] { return QStringLiteral("bob-token"); });
    EXPECT_FALSE(Fetch()[0]->IsReaded()) << "and for this user only";
}

TEST_F(Notices, AnUnknownNoticeStaysUnread)
{
    auto stranger = std::make_shared<TCustomNotice>();
    stranger->ParseFromJSON(TJsonReply::Parse(QByteArray(R"({"ID":"NOT-ON-THE-SERVICE"})")));
    bool done = false;
    QString failure;
    // The success callback leaves failure empty, so an unexpected success also fails the test, at
    // the message comparison.
    TagReaded(nullptr, stranger, [&](const TNoticePtr&) { done = true; },
              [&](const QString& message) { failure = message, done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, KReplyWaitMs));
    EXPECT_EQ(failure, QStringLiteral("No notice with this ID"));
    EXPECT_FALSE(stranger->IsReaded());
}

TEST(NoticesSigned, AreRefusedWhenTheServiceHoldsAnotherSecret)
{
    const QString folder = TestSupport::NewTempFolder();
    TestSupport::WriteAll(folder + QStringLiteral("/other.ini"), "[Service]\nsignSecret=abcdefghijabcdefghijabcdefghijabcdefghij\n");
    // Has a data folder and a secret file of its own, so its secret differs from the one this
    // program signs with.
    TServiceProcess stranger(folder + QStringLiteral("/data"), {QStringLiteral("--secret-file"), folder + QStringLiteral("/other.ini")});
    TServiceProcess shared; // reads the settings file the program reads
    ASSERT_TRUE(stranger.IsRunning());
    ASSERT_TRUE(shared.IsRunning());

    for (const TServiceProcess* service : {&stranger, &shared}) {
        // Lives for one round only: the base is restored before the next service is set. It must
        // come before NoticeURL.AllNotices(), which has to give the address of the current
        // service.
        TServiceScope scope(*service, QStringLiteral("alice-token"));
        bool done = false;
        int code = 0;
        QString message;
        auto* call = new THTTP(nullptr, NoticeURL.AllNotices());
        call->SetShowIndicator(false);
        // The stranger's signed reply would not pass our check, which would hide its code.
        call->SetSignatureMode(service == &stranger ? TSignatureMode::smSignParameter : TSignatureMode::smSignParameterAndContent);
        call->SetOnSuccess([&](const TJsonReply&) { done = true; });
        // code starts at 0 and changes only here, so a successful call leaves it at 0. The
        // handlers are set before Get() starts the request.
        call->SetOnErrorCode([&](const QString& text, int errorCode) { message = text, code = errorCode, done = true; });
        call->Get();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, KReplyWaitMs));
        if (service == &stranger) {
            // The service refuses the request with its own code and text, which shows that the
            // call reached it and failed on the signature rather than on the connection.
            EXPECT_EQ(code, 1003);
            EXPECT_EQ(message.toStdString(), "Bad signature");
        } else {
            EXPECT_EQ(code, 0) << message.toStdString();
        }
    }
}
