// Publishing a team project through the running service: a member (not
// only the owner) publishes it under a share address that serves the
// player package, the project list tells it, a share password protects it,
// a review notice about it is recorded, and unpublishing or removing the
// project ends the address. Those who are no members are refused.
#include "TTeamServiceFixture.h"

#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TeamFixture;

namespace {

using TTeamFields = std::vector<std::pair<std::string, std::string>>;

TRawReply PostAs(TTeamService& s, const TAccount& who, const std::string& path, const TTeamFields& fields)
{
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields)
        items.push_back(TServiceClient::Field(name, value));
    return s.Client().Post(path + "?Token=" + who.Token, items);
}

// A saved project of three pages, uploaded by Anna as a team project that
// Ben joins.
std::string PushRealProject(TTeamService& s)
{
    QFile file(QStringLiteral(PLV_SOURCE_DIR "/tests/fixtures/archives/python-zipfile.vd"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const TRawReply pushed = s.Client().Post("/coprojectsync/push?Token=" + s.Anna().Token,
                                             {TServiceClient::File("file", file.readAll().toStdString(), "p.vdt"),
                                              TServiceClient::Field("message", "first")});
    EXPECT_EQ(pushed.Code(), 0) << pushed.Body;
    if (pushed.Code() != 0)
        return {};
    const std::string id = pushed.Json["payload"]["projectID"].GetString();
    EXPECT_EQ(PostAs(s, s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "ben@example.org"}}).Code(), 0);
    return id;
}

// The share address's status as a browser sees it.
int ShareStatus(TTeamService& s, const std::string& url, std::string* body = nullptr)
{
    httplib::Client browser("127.0.0.1", s.Process().Port());
    const auto page = browser.Get(QString::fromStdString(url).mid(s.Process().Address().size()).toStdString());
    if (page && body)
        *body = page->body;
    return page ? page->status : 0;
}

// The list element of the project as the account sees it.
const rapidjson::Value* Listed(const TRawReply& list, const std::string& id)
{
    if (list.Code() != 0)
        return nullptr;
    for (const auto& p : list.Json["payload"].GetArray())
        if (id == p["ID"].GetString())
            return &p;
    return nullptr;
}

} // namespace

TEST(TeamPublishEndpoint, AMemberPublishesAndTheAddressFollowsThePublication)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = PushRealProject(s);
    ASSERT_FALSE(id.empty());

    const TRawReply published = PostAs(s, s.Ben(), "/coprojectsync/publish", {{"id", id}});
    ASSERT_EQ(published.Code(), 0) << published.Body;
    const std::string url = published.Json["ShareURL"].GetString();
    ASSERT_FALSE(url.empty());
    EXPECT_STREQ(published.Json["Password"].GetString(), "");
    std::string page;
    EXPECT_EQ(ShareStatus(s, url, &page), 200);
    EXPECT_NE(page.find("Home"), std::string::npos) << "the player package of the project's pages";

    // The owner's list shows the publication; publishing again keeps the address.
    const TRawReply list = s.Client().Get("/coproject/list?Token=" + s.Anna().Token);
    const rapidjson::Value* listed = Listed(list, id);
    ASSERT_NE(listed, nullptr) << list.Body;
    EXPECT_TRUE((*listed)["Published"].GetBool());
    EXPECT_EQ(std::string((*listed)["ShareURL"].GetString()), url);
    EXPECT_EQ(std::string(PostAs(s, s.Anna(), "/coprojectsync/publish", {{"id", id}}).Json["ShareURL"].GetString()), url);

    // A share password turns the address into a password page; only a digest is kept.
    ASSERT_EQ(PostAs(s, s.Ben(), "/coprojectsync/setpassword", {{"id", id}, {"password", "Tulip-42"}}).Code(), 0);
    EXPECT_EQ(ShareStatus(s, url, &page), 401);
    EXPECT_EQ(page.find("Tulip-42"), std::string::npos);
    ASSERT_EQ(PostAs(s, s.Ben(), "/coprojectsync/setpassword", {{"id", id}, {"password", ""}}).Code(), 0);
    EXPECT_EQ(ShareStatus(s, url), 200);

    // Preview options are stored and the preview made again.
    EXPECT_EQ(PostAs(s, s.Ben(), "/coprojectsync/config", {{"ID", id}, {"config", "{}"}}).Code(), 0);
    EXPECT_EQ(ShareStatus(s, url), 200);

    // A review notice about the team project is recorded for a member.
    const TRawReply notice = PostAs(s, s.Ben(), "/project/reviewnotify", {{"id", id}, {"emails", "dora@example.org"}, {"content", "Look"}});
    EXPECT_EQ(notice.Code(), 0) << notice.Body;
    const TRawReply contacts = s.Client().Get("/user/contacts?Token=" + s.Ben().Token);
    EXPECT_NE(contacts.Body.find("dora@example.org"), std::string::npos);

    const TRawReply unpublished = PostAs(s, s.Ben(), "/coprojectsync/unpublish", {{"id", id}});
    ASSERT_EQ(unpublished.Code(), 0) << unpublished.Body;
    EXPECT_STREQ(unpublished.Json["ShareURL"].GetString(), "");
    EXPECT_EQ(ShareStatus(s, url), 404);
    EXPECT_FALSE((*Listed(s.Client().Get("/coproject/list?Token=" + s.Anna().Token), id))["Published"].GetBool());

    // Publishing anew gives a new address, which the project's removal ends.
    const std::string again = PostAs(s, s.Anna(), "/coprojectsync/publish", {{"id", id}}).Json["ShareURL"].GetString();
    EXPECT_NE(again, url);
    ASSERT_EQ(PostAs(s, s.Anna(), "/coprojectsync/remove", {{"id", id}}).Code(), 0);
    EXPECT_EQ(ShareStatus(s, again), 404);
}

TEST(TeamPublishEndpoint, RefusalsCarryTheirCodes)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = PushRealProject(s);
    ASSERT_FALSE(id.empty());
    const std::string unknown = Guid(77).toStdString();
    struct TCase {
        const char* Why;
        const TAccount& Who;
        std::string Path;
        TTeamFields Fields;
        int Code;
    };
    const TAccount noLogin{0, "0123456789abcdef0123456789abcdef"};
    const std::vector<TCase> cases = {
        {"no member publishes", s.Carl(), "/coprojectsync/publish", {{"id", id}}, 1022},
        {"no member unpublishes", s.Carl(), "/coprojectsync/unpublish", {{"id", id}}, 1022},
        {"no member sets the password", s.Carl(), "/coprojectsync/setpassword", {{"id", id}, {"password", "x1"}}, 1022},
        {"no member sets the options", s.Carl(), "/coprojectsync/config", {{"ID", id}, {"config", "{}"}}, 1022},
        {"an unknown project reads as one of others", s.Anna(), "/coprojectsync/publish", {{"id", unknown}}, 1022},
        {"no login", noLogin, "/coprojectsync/publish", {{"id", id}}, 1011},
        {"no project named", s.Anna(), "/coprojectsync/publish", {{"title", "x"}}, 1001},
        {"a password with a blank", s.Ben(), "/coprojectsync/setpassword", {{"id", id}, {"password", "two words"}}, 1029},
        {"a password of 65 characters", s.Ben(), "/coprojectsync/setpassword", {{"id", id}, {"password", std::string(65, 'x')}}, 1029},
        {"no password field", s.Ben(), "/coprojectsync/setpassword", {{"id", id}}, 1001},
        {"options that are no object", s.Ben(), "/coprojectsync/config", {{"ID", id}, {"config", "[1]"}}, 1002},
        {"a notice of no member", s.Carl(), "/project/reviewnotify", {{"id", id}, {"emails", "x@example.org"}, {"content", "c"}}, 1004},
    };
    for (const TCase& c : cases) {
        const TRawReply reply = PostAs(s, c.Who, c.Path, c.Fields);
        EXPECT_EQ(reply.Code(), c.Code) << c.Why << ": " << reply.Body;
    }
    // None of it published anything.
    EXPECT_FALSE((*Listed(s.Client().Get("/coproject/list?Token=" + s.Anna().Token), id))["Published"].GetBool());
}
