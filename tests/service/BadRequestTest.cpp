// Requests the service must answer with a clear JSON error, never a crash.
#include "ServiceClient.h"

#include <gtest/gtest.h>

namespace {

// Sends malformed, oversized and misdirected requests to a running service and checks the HTTP
// status, the JSON code and that a message is given. One fixture test walks a table of such
// requests against a single service process, then asks for an ordinary reply to see that it still
// serves. The last test starts a service without the small body limit, to meet a different one.
class BadRequest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // The limit of 4096 bytes lets an 8000-byte body count as oversized. The service is declared
    // before the client that is built on it.
    TServiceProcess Service{TestSupport::NewTempFolder(), {QStringLiteral("--max-body"), QStringLiteral("4096")}};
    TServiceClient Client{Service};
};

} // namespace

TEST_F(BadRequest, GetsAJsonErrorWithStatusAndCode)
{
    const std::string big(8000, 'x');
    struct TCase {
        const char* Name;
        // Holds the request back until the loop calls it, so the rows are sent one at a time, in
        // order.
        std::function<TRawReply()> Send;
        int Status;
        int Code;
    };
    // The nested JSON is 5 + 3000 = 3005 bytes, under the body limit, so it is refused for its
    // content and not its size. Get and Post take paths below "/v5", while Send takes the path
    // whole, which is how a row gets outside the base.
    const TCase cases[] = {
        {"bad JSON", [&] { return Client.PostBody("/message/setreaded", "{\"messageID\":", "application/json"); }, 400, 1002},
        {"deeply nested JSON", [&] { return Client.PostBody("/message/setreaded", "{\"a\":" + std::string(3000, '['), "application/json"); }, 400, 1002},
        {"JSON that is no object", [&] { return Client.PostBody("/message/setreaded", "[1,2]", "application/json"); }, 400, 1002},
        {"multipart without parts", [&] { return Client.Post("/message/setreaded", {}); }, 400, 1002},
        {"oversized form", [&] { return Client.Post("/feedback/error", {TServiceClient::Field("error", big)}); }, 413, 1006},
        {"oversized body", [&] { return Client.PostBody("/feedback/error", big, "text/plain"); }, 413, 1006},
        {"unknown endpoint", [&] { return Client.Get("/no/such/endpoint"); }, 404, 1007},
        {"outside the base", [&] { return Client.Send("GET", "/message/all"); }, 404, 1007},
        {"wrong method", [&] { return Client.Get("/message/setreaded"); }, 405, 1007},
        {"other method", [&] { return Client.Send("DELETE", "/v5/message/all"); }, 405, 1007},
        {"not served yet", [&] { return Client.Get("/foo/bar?Token=t"); }, 200, 1008},
        {"path climbing", [&] { return Client.Send("GET", "/v5/../v5/message/all/../../etc/passwd"); }, 404, 1007},
    };
    for (const TCase& c : cases) {
        const TRawReply reply = c.Send();
        EXPECT_EQ(reply.Status, c.Status) << c.Name;
        EXPECT_EQ(reply.Code(), c.Code) << c.Name << ": " << reply.Body;
        EXPECT_FALSE(reply.Message().isEmpty()) << c.Name;
    }
    // Still serving afterwards.
    EXPECT_EQ(Client.Get("/test/proxy").Code(), 0);
}

TEST_F(BadRequest, BadQueryEscapesAreReadAsText)
{
    // "%zz" has no hex digits and "%4" is cut short; neither may fail the request.
    const TRawReply reply = Client.Get("/message/all?Token=%zz%4");
    EXPECT_EQ(reply.Code(), 0) << reply.Body;
}

// The library holds URL-encoded bodies to a limit of its own, below the
// service's; the message names the limit that refused the body.
TEST(BadRequestLimits, AnOversizedUrlEncodedFormNamesItsOwnLimit)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client{service};
    // 6 + 9000 = 9006 bytes, just past the 8192 the message must name.
    const TRawReply reply = client.PostBody("/feedback/error", "error=" + std::string(9000, 'x'), "application/x-www-form-urlencoded");
    EXPECT_EQ(reply.Status, 413);
    EXPECT_EQ(reply.Code(), 1006);
    EXPECT_TRUE(reply.Message().contains(QStringLiteral("8192"))) << reply.Body;
}
