// "/feedback/user" over HTTP: a user's feedback is stored beside the error
// reports; a text of the wrong length or more than one attachment is refused.
#include "ServiceClient.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture object for each test, so each gets its own service process, and
// reports stored by one test cannot be seen by another.
class UserFeedbackEndpoint : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running against a service that did not
    // start.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // One folder is kept per report, so an empty list means nothing was stored. A reports folder
    // that does not exist gives an empty list as well.
    QStringList Stored() const
    {
        return QDir(Service.DataFolder() + QStringLiteral("/reports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Must stay above Client, which is constructed from it; members are built in the order of
    // declaration.
    TServiceProcess Service;
    TServiceClient Client{Service};
};

} // namespace

TEST_F(UserFeedbackEndpoint, StoresTheFeedbackWithItsKindAndAttachment)
{
    // The token belongs to no account made here, and the feedback is still accepted.
    const TRawReply reply = Client.Post(
        "/feedback/user?Token=abc",
        {TServiceClient::Field("content", "The grid does not show."), TServiceClient::Field("contact", "ann@example.test"),
         TServiceClient::File("attachment", "shot", "grid.png")});
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    const int64_t id = reply.Json["payload"]["id"].GetInt64();
    // The id in the reply names the report's folder.
    const QByteArray summary =
        TestSupport::ReadAll(Service.DataFolder() + QStringLiteral("/reports/%1/report.json").arg(id));
    EXPECT_TRUE(summary.contains("\"kind\"")) << summary.constData();
    EXPECT_TRUE(summary.contains("user-feedback"));
    EXPECT_TRUE(summary.contains("The grid does not show."));
    EXPECT_TRUE(summary.contains("grid.png"));
    EXPECT_FALSE(Service.ErrorOutput().contains(QStringLiteral("ann@example.test"))) << "contacts are never logged";
}

TEST_F(UserFeedbackEndpoint, RefusesTheWrongLengthAndASecondAttachment)
{
    const std::string tooLong(1000, 'x');
    const struct {
        httplib::MultipartFormDataItems Items;
        // The texts sit at the limit: "ten chars!" has 10 characters and is refused, "eleven char"
        // has 11 and is long enough. So the last case fails for its second attachment, with 1002
        // instead of 1001.
        int Code;
    } cases[] = {
        {{TServiceClient::Field("contact", "x")}, 1001},
        {{TServiceClient::Field("content", "ten chars!")}, 1001},
        {{TServiceClient::Field("content", tooLong)}, 1001},
        {{TServiceClient::Field("content", "eleven char"), TServiceClient::File("a", "1", "a.txt"),
          TServiceClient::File("b", "2", "b.txt")},
         1002},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Client.Post("/feedback/user", c.Items).Code(), c.Code);
    // Checked before the next request, which is accepted: the same 11 characters pass without an
    // attachment, a contact or a token.
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(Client.Post("/feedback/user", {TServiceClient::Field("content", "eleven char")}).Code(), 0);
}
