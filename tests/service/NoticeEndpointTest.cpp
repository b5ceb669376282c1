// "/message/all" and "/message/setreaded" over HTTP.
#include "ServiceClient.h"

#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "common/TestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

class NoticeEndpoint : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test indexes into the replies of a
    // service that never came up.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // Reads payload[0] unchecked, which holds while the service lists its one seeded notice. The
    // token goes into the address as it is, so callers pass plain names.
    bool IsReadBy(const std::string& token)
    {
        const TRawReply all = Client.Get("/message/all?Token=" + token);
        return all.Json["payload"][0]["readed"].GetBool();
    }
    // Asked without a token: the ID names the notice and not a reader, so the tests use it under
    // other tokens.
    std::string WelcomeId() { return Client.Get("/message/all").Json["payload"][0]["ID"].GetString(); }

    // Declared before Client, which is built from it.
    TServiceProcess Service;
    TServiceClient Client{Service};
};

} // namespace

TEST_F(NoticeEndpoint, SeedsAWelcomeNoticeInTheFormTheProgramReads)
{
    const TRawReply all = Client.Get("/message/all?clientversion=3.2.8");
    ASSERT_EQ(all.Status, 200);
    ASSERT_EQ(all.Code(), 0) << all.Body;
    ASSERT_TRUE(all.Json["payload"].IsArray());
    ASSERT_EQ(all.Json["payload"].Size(), 1u);
    const auto& notice = all.Json["payload"][0];
    for (const char* text : {"ID", "title", "content", "abstract", "image", "thumb_image", "url", "addTime"})
        EXPECT_TRUE(notice.HasMember(text) && notice[text].IsString()) << text;
    EXPECT_FALSE(QString::fromUtf8(notice["ID"].GetString()).isEmpty());
    EXPECT_EQ(notice["level"].GetInt(), 1);
    EXPECT_FALSE(notice["readed"].GetBool());
    // A time without a zone suffix would parse as local time, so the check for UTC demands that
    // the string itself names its zone.
    const QDateTime added = QDateTime::fromString(QString::fromUtf8(notice["addTime"].GetString()), Qt::ISODate);
    EXPECT_TRUE(added.isValid());
    EXPECT_EQ(added.timeSpec(), Qt::UTC);
}

TEST_F(NoticeEndpoint, MarksReadForOneUserOnly)
{
    const std::string id = WelcomeId();
    const TRawReply marked = Client.Post("/message/setreaded?Token=alice&clientversion=3.2.8", {TServiceClient::Field("messageID", id)});
    EXPECT_EQ(marked.Code(), 0) << marked.Body;
    // The test registers neither name as an account; the flags are still kept apart by token.
    EXPECT_TRUE(IsReadBy("alice"));
    EXPECT_FALSE(IsReadBy("bob"));
    // Marking again is no error and changes nothing.
    EXPECT_EQ(Client.Post("/message/setreaded?Token=alice", {TServiceClient::Field("messageID", id)}).Code(), 0);
    EXPECT_TRUE(IsReadBy("alice"));
}

TEST_F(NoticeEndpoint, RefusesAMissingOrUnknownNotice)
{
    // An absent field and one of blanks count as no ID (1001); an ID that matches nothing gives
    // 1004. The last one would match every row if it were pasted into an SQL text, so 1004 shows
    // it is compared as a plain value.
    const struct {
        httplib::MultipartFormDataItems Items;
        int Code;
    } cases[] = {
        {{TServiceClient::Field("other", "x")}, 1001},
        {{TServiceClient::Field("messageID", "   ")}, 1001},
        {{TServiceClient::Field("messageID", "NO-SUCH-ID")}, 1004},
        {{TServiceClient::Field("messageID", "' OR 1=1 --")}, 1004},
    };
    for (const auto& c : cases) {
        const TRawReply reply = Client.Post("/message/setreaded?Token=alice", c.Items);
        // A refusal is told by the code in the body; the HTTP status stays 200.
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Code(), c.Code) << reply.Body;
        EXPECT_FALSE(reply.Message().isEmpty());
    }
    EXPECT_FALSE(IsReadBy("alice"));
}

TEST_F(NoticeEndpoint, AcceptsTheIdAsAUrlEncodedOrJsonField)
{
    const std::string id = WelcomeId();
    // Each form marks for a user of its own, so one that is ignored cannot hide behind the other.
    EXPECT_EQ(Client.PostBody("/message/setreaded?Token=u1", "messageID=" + id, "application/x-www-form-urlencoded").Code(), 0);
    EXPECT_EQ(Client.PostBody("/message/setreaded?Token=u2", "{\"messageID\":\"" + id + "\"}", "application/json").Code(), 0);
    EXPECT_TRUE(IsReadBy("u1"));
    EXPECT_TRUE(IsReadBy("u2"));
}

// Read flags belong to the account: logging in again (a new token) keeps a
// notice read.
TEST(NoticeEndpointAccounts, ANoticeReadStaysReadAfterLoggingInAgain)
{
    const QString folder = TestSupport::NewTempFolder();
    // The tokens outlive the block below, whose end closes the test's own database before the
    // service opens the same file.
    std::string first, second;
    {
        PlvService::TSqliteDatabase db(folder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(db);
        accounts.Open();
        PlvService::TAccountRecord account;
        account.Email = QStringLiteral("ann@example.com");
        const qint64 id = accounts.Register(account, QStringLiteral("password"))->ID;
        // Two tokens of one account stand for two logins.
        first = accounts.IssueToken(id).toStdString();
        second = accounts.IssueToken(id).toStdString();
    }
    TServiceProcess service(folder);
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client{service};
    const std::string id = client.Get("/message/all").Json["payload"][0]["ID"].GetString();
    ASSERT_EQ(client.Post("/message/setreaded?Token=" + first, {TServiceClient::Field("messageID", id)}).Code(), 0);
    // The second token never marked anything itself; the stranger below shows that the flag was
    // not simply set for everybody.
    EXPECT_TRUE(client.Get("/message/all?Token=" + second).Json["payload"][0]["readed"].GetBool());
    EXPECT_FALSE(client.Get("/message/all?Token=stranger").Json["payload"][0]["readed"].GetBool());
}
