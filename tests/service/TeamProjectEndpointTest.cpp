// The team endpoints around synchronisation against the running service:
// who may change the members, invitations of e-mails without an account,
// a removed member's locks and access, revisions listed and downloaded,
// per-project display names and the removal of a project.
#include "TTeamServiceFixture.h"

#include "RequestSignature.h"

#include "base/web/ServiceSettings.h"

#include <gtest/gtest.h>

using namespace TeamFixture;

namespace {

// The tests rely on the order: Home is at index 0 and Cart at index 1. Both start with code "a",
// so a page changed to "b" stands out in the data.
const QString KPageA = Guid(1);
const QString KPageB = Guid(2);

std::vector<TNode> TwoPages()
{
    return {{KPageA, QStringLiteral("Home"), QStringLiteral("a"), {}}, {KPageB, QStringLiteral("Cart"), QStringLiteral("a"), {}}};
}

using TTeamFields = std::vector<std::pair<std::string, std::string>>;

// The token travels in the query and the fields as multipart form data.
TRawReply PostTeam(TTeamService& s, const TAccount& who, const std::string& path, const TTeamFields& fields)
{
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields)
        items.push_back(TServiceClient::Field(name, value));
    return s.Client().Post(path + "?Token=" + who.Token, items);
}

// Adds the token with the joiner the path still needs: "/coproject/list" gets "?Token=", while
// "/coprojectsync/contributors?id=7" gets "&Token=".
TRawReply GetTeam(TTeamService& s, const TAccount& who, const std::string& pathAndQuery)
{
    const char joiner = pathAndQuery.find('?') == std::string::npos ? '?' : '&';
    return s.Client().Get(pathAndQuery + joiner + "Token=" + who.Token);
}

// "email:role:name" of each member, in reply order.
QStringList MemberLines(TTeamService& s, const TAccount& who, const std::string& id)
{
    const TRawReply reply = GetTeam(s, who, "/coprojectsync/contributors?id=" + id);
    // A refused request is reported as a failure here and yields an empty list, so the caller's
    // comparison fails as well instead of reading a missing payload.
    EXPECT_EQ(reply.Code(), 0) << reply.Body;
    QStringList out;
    if (reply.Code() == 0)
        for (const auto& m : reply.Json["payload"].GetArray())
            out << QStringLiteral("%1:%2:%3").arg(QString::fromUtf8(m["email"].GetString()), QString::fromUtf8(m["role"].GetString()),
                                                  QString::fromUtf8(m["name"].GetString()));
    return out;
}

// The IDs of the projects this account can see, which the tests use as proof of membership or of
// its end.
QStringList ListedTeamIDs(TTeamService& s, const TAccount& who)
{
    const TRawReply reply = GetTeam(s, who, "/coproject/list");
    EXPECT_EQ(reply.Code(), 0) << reply.Body;
    QStringList ids;
    if (reply.Code() == 0)
        for (const auto& p : reply.Json["payload"].GetArray())
            ids << QString::fromUtf8(p["ID"].GetString());
    return ids;
}

// A registration as the program sends it: signed with the shared secret.
TRawReply RegisterSigned(TTeamService& s, const QString& email)
{
    // The signature is made over these pairs and the same pairs are sent, so a field added to only
    // one side would break the match.
    const PlvService::TFieldPairs pairs = {{QStringLiteral("email"), email}, {QStringLiteral("password"), QStringLiteral("password-1")}};
    const PlvService::TRequestSignature signer(SignSecret());
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : pairs)
        items.push_back(TServiceClient::Field(name.toStdString(), value.toStdString()));
    // Added after the fields, since the signature is not part of what it signs.
    items.push_back(TServiceClient::Field("sign", signer.Sign(PlvService::TRequestSignature::UriSource(pairs)).toStdString()));
    return s.Client().Post("/user/register", items);
}

} // namespace

// Runs a table of requests that must be refused, then shows that they left the members alone and
// that a proper request still works.
TEST(TeamProjectEndpoint, MembershipRulesRefuseWithTheirCodes)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(TwoPages()); // Anna owns it, Ben is a member, Carl is not
    // 290 letters and the 12 characters of "@example.org" make 302.
    const std::string longEmail = std::string(290, 'a') + "@example.org";
    struct TCase {
        const char* Name;
        TAccount Who;
        std::string Path;
        TTeamFields Fields;
        int Code;
    };
    // In this table 1011 answers an unknown token, 1022 someone outside the project, 1025 a member
    // doing what is the owner's to do, 1027 an address that can't be used for the action and 1028
    // a blank name. The upper-case ANNA shows that addresses are compared without regard to case.
    // Ben gets 1025 even for removing himself.
    const std::vector<TCase> cases{
        {"a member adds", s.Ben(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "carl@example.org"}}, 1025},
        {"the owner adds herself", s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "ANNA@example.org"}}, 1027},
        {"several @", s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "a@b@example.org"}}, 1027},
        {"300 characters", s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", longEmail}}, 1027},
        {"a blank inside", s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "d ora@example.org"}}, 1027},
        {"a non-member adds", s.Carl(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "x@example.org"}}, 1022},
        {"the owner removes herself", s.Anna(), "/coprojectsync/removecontributor", {{"id", id}, {"email", "anna@example.org"}}, 1027},
        {"removing no member", s.Anna(), "/coprojectsync/removecontributor", {{"id", id}, {"email", "carl@example.org"}}, 1027},
        {"a member removes", s.Ben(), "/coprojectsync/removecontributor", {{"id", id}, {"email", "ben@example.org"}}, 1025},
        {"rename to blanks", s.Anna(), "/user/updatecontractname", {{"id", id}, {"email", "ben@example.org"}, {"name", "  "}}, 1028},
        {"rename by a member", s.Ben(), "/user/updatecontractname", {{"id", id}, {"email", "ben@example.org"}, {"name", "B"}}, 1025},
        {"rename of no member", s.Anna(), "/user/updatecontractname", {{"id", id}, {"email", "carl@example.org"}, {"name", "C"}}, 1027},
        {"a member removes the project", s.Ben(), "/coprojectsync/remove", {{"id", id}}, 1025},
        {"a dead token", TAccount{0, "nobody"}, "/coprojectsync/addcontributor", {{"id", id}, {"email", "x@example.org"}}, 1011},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PostTeam(s, c.Who, c.Path, c.Fields).Code(), c.Code) << c.Name;
    // Reading the members is closed to an outsider too, not just changing them.
    EXPECT_EQ(GetTeam(s, s.Carl(), "/coprojectsync/contributors?id=" + id).Code(), 1022);
    // Nothing of the refused requests changed the members.
    EXPECT_EQ(MemberLines(s, s.Anna(), id), (QStringList{"anna@example.org:owner:anna", "ben@example.org:member:ben"}));

    // Blanks around the address and its case don't matter. Carl has an account, so he is "added"
    // at once, not "invited", and sees the project without a further step.
    const TRawReply added = PostTeam(s, s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", " Carl@Example.org "}});
    ASSERT_EQ(added.Code(), 0) << added.Body;
    EXPECT_STREQ(added.Json["state"].GetString(), "added");
    EXPECT_EQ(ListedTeamIDs(s, s.Carl()), QStringList{QString::fromStdString(id)});
}

// Whoever registers an invited address first has proven nothing: the
// invitation waits until the owner adds the address again, now an account.
TEST(TeamProjectEndpoint, AnInvitationOfAnUnregisteredEmailBecomesMembershipOnlyWhenTheOwnerConfirmsIt)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(TwoPages());
    // The address has no account yet, so the same request that adds a member answers "invited" and
    // the member list shows the address with an empty name.
    const TRawReply invited = PostTeam(s, s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "dora@example.org"}});
    ASSERT_EQ(invited.Code(), 0) << invited.Body;
    EXPECT_STREQ(invited.Json["state"].GetString(), "invited");
    EXPECT_TRUE(MemberLines(s, s.Anna(), id).contains(QStringLiteral("dora@example.org:invited:")));

    const TRawReply contacts = GetTeam(s, s.Anna(), "/user/contacts");
    ASSERT_EQ(contacts.Code(), 0);
    // Dora is the single contact. Ben, whom the fixture wrote directly into the store, is not
    // among them.
    ASSERT_EQ(contacts.Json["payload"].Size(), 1u);
    EXPECT_STREQ(contacts.Json["payload"][0]["email"].GetString(), "dora@example.org");

    // Registers with a capital D although the invitation was written in lower case, so the later
    // confirmation must find the account regardless of case.
    const TRawReply registered = RegisterSigned(s, QStringLiteral("Dora@example.org"));
    ASSERT_EQ(registered.Code(), 0) << registered.Body;
    // The reply's "sid" serves as the token for Dora's own requests.
    const TAccount dora{registered.Json["user"]["id"].GetInt64(), registered.Json["sid"].GetString()};
    EXPECT_TRUE(ListedTeamIDs(s, dora).isEmpty()) << "registering the address is no membership";
    // Until the owner confirms, Dora is refused like any outsider, and the invitation stays in
    // Anna's list.
    EXPECT_EQ(GetTeam(s, dora, "/coprojectsync/contributors?id=" + id).Code(), 1022);
    EXPECT_TRUE(MemberLines(s, s.Anna(), id).contains(QStringLiteral("dora@example.org:invited:")));

    // The very request that invited her is sent again. Now that an account exists for the address,
    // the answer is "added".
    const TRawReply confirmed = PostTeam(s, s.Anna(), "/coprojectsync/addcontributor", {{"id", id}, {"email", "dora@example.org"}});
    ASSERT_EQ(confirmed.Code(), 0) << confirmed.Body;
    EXPECT_STREQ(confirmed.Json["state"].GetString(), "added");
    EXPECT_EQ(ListedTeamIDs(s, dora), QStringList{QString::fromStdString(id)});
    EXPECT_FALSE(MemberLines(s, s.Anna(), id).contains(QStringLiteral("invited"))) << "the invitation was confirmed";
    // The member line shows the account's spelling of the address, not the invitation's. No name
    // was sent at registration, and the part before the @ appears as the name.
    EXPECT_TRUE(MemberLines(s, s.Anna(), id).contains(QStringLiteral("Dora@example.org:member:Dora")));
    const TRawReply listed = GetTeam(s, dora, "/coproject/list");
    EXPECT_FALSE(listed.Json["payload"][0]["IsMine"].GetBool());
}

// Ben holds a lock when he is removed, so the test can see both that the lock is released and that
// his own requests are refused.
TEST(TeamProjectEndpoint, ARemovedMemberLosesLocksAndAccess)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(TwoPages());
    ASSERT_EQ(PostTeam(s, s.Ben(), "/coprojectlock/lock", {{"id", id}, {"pageIDs", KPageA.toStdString()}}).Code(), 0);
    // Makes sure the lock exists first; otherwise the count of 0 after the removal would prove
    // nothing.
    ASSERT_EQ(GetTeam(s, s.Anna(), "/coprojectlock/getlocks?id=" + id).Json["locks"].Size(), 1u);

    ASSERT_EQ(PostTeam(s, s.Anna(), "/coprojectsync/removecontributor", {{"id", id}, {"email", "ben@example.org"}}).Code(), 0);
    EXPECT_EQ(GetTeam(s, s.Anna(), "/coprojectlock/getlocks?id=" + id).Json["locks"].Size(), 0u);
    // The page is really free again: Anna can lock the page Ben held.
    EXPECT_EQ(PostTeam(s, s.Anna(), "/coprojectlock/lock", {{"id", id}, {"pageIDs", KPageA.toStdString()}}).Code(), 0);
    EXPECT_EQ(GetTeam(s, s.Ben(), "/coprojectlock/getlocks?id=" + id).Code(), 1022);
    // The index sent is the current one, at version 1, so the refusal comes from the lost
    // membership and not from an outdated project.
    EXPECT_EQ(s.Check(s.Ben(), id, TwoPages(), 1).Code(), 1022);
    EXPECT_TRUE(ListedTeamIDs(s, s.Ben()).isEmpty());
}

// The links a member was handed (a revision's archive, a pull's and a
// merge's patch and index) kept working for a day after the member was
// removed. Now they end with the membership, while the owner's go on.
TEST(TeamProjectEndpoint, ARemovedMembersDownloadLinksEndWithTheMembership)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(TwoPages());
    std::vector<TNode> ben = TwoPages();
    ben[1].Code = QStringLiteral("b");
    // Ben works from version 1 and changes Cart to code "b". The patch lists both pages but
    // carries data for Cart only. The merge makes version 2, which the pull below uses as its
    // base.
    const TRawReply merged = s.Merge(s.Ben(), id, 1, DiffJson({}, {KPageB}), Archive(ben, 1, {KPageB}));
    ASSERT_EQ(merged.Code(), 0) << merged.Body;
    // Asks for Home as a local update, so the patch it links to must hold that page's data.
    const TRawReply pulled = s.Client().Post("/coprojectsync/pull?Token=" + s.Ben().Token,
                                             {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "2"),
                                              TServiceClient::Field("choose", "mine"),
                                              TServiceClient::File("diff", DiffJson({KPageA}, {}), "d.json")});
    ASSERT_EQ(pulled.Code(), 0) << pulled.Body;
    const TRawReply revision = GetTeam(s, s.Ben(), "/coprojectsync/download?ID=" + id);
    ASSERT_EQ(revision.Code(), 0) << revision.Body;
    // Anna gets a link of her own to the same current revision, to compare with Ben's after the
    // removal.
    const TRawReply annas = GetTeam(s, s.Anna(), "/coprojectsync/download?ID=" + id);
    ASSERT_EQ(annas.Code(), 0) << annas.Body;
    // Requests a link as it was handed out, with no token added by the test.
    const auto status = [&](const rapidjson::Value& url) {
        return s.Client().Send("GET", QString::fromUtf8(url.GetString()).mid(s.Process().Address().size()).toStdString()).Status;
    };
    // Holds pointers into the replies above, because rapidjson values can't be copied plainly; the
    // replies must outlive this list.
    const std::vector<std::pair<const char*, const rapidjson::Value*>> bens{{"merge patch", &merged.Json["payload"]["patch"]},
                                                                            {"merge index", &merged.Json["payload"]["index"]},
                                                                            {"pull patch", &pulled.Json["payload"]["patch"]},
                                                                            {"revision", &revision.Json["payload"]}};
    // The links have to work before the removal, or the 404 afterwards could have another cause.
    for (const auto& [name, url] : bens)
        EXPECT_EQ(status(*url), 200) << name;
    EXPECT_EQ(s.Fetch(pulled.Json["payload"]["patch"]).at(DataEntry(TwoPages()[0])), "data of Home a");

    ASSERT_EQ(PostTeam(s, s.Anna(), "/coprojectsync/removecontributor", {{"id", id}, {"email", "ben@example.org"}}).Code(), 0);
    for (const auto& [name, url] : bens)
        EXPECT_EQ(status(*url), 404) << name << " after the removal";
    // Anna's link leads to the same revision, so the archive itself is still there and only Ben's
    // way to it has ended.
    EXPECT_EQ(status(annas.Json["payload"]), 200) << "the owner's link goes on";
}

// Makes two revisions, Anna's push and Ben's merge, and checks their list, their contents, the
// time stamped in the archive and the version numbers a download accepts.
TEST(TeamProjectEndpoint, RevisionsAreListedNewestFirstAndDownloadedWhole)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(TwoPages());
    std::vector<TNode> ben = TwoPages();
    ben[1].Code = QStringLiteral("b");
    ASSERT_EQ(s.Merge(s.Ben(), id, 1, DiffJson({}, {KPageB}), Archive(ben, 1, {KPageB})).Code(), 0);
    // Renamed after the merge, yet the revision below shows "Benny": the author's name follows the
    // current display name instead of the one at the time of the change.
    ASSERT_EQ(PostTeam(s, s.Anna(), "/user/updatecontractname", {{"id", id}, {"email", "ben@example.org"}, {"name", "Benny"}}).Code(), 0);

    const TRawReply revisions = GetTeam(s, s.Ben(), "/coprojectsync/revisions?ID=" + id);
    ASSERT_EQ(revisions.Code(), 0) << revisions.Body;
    const auto& list = revisions.Json["payload"];
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0]["Version"].GetInt(), 2);
    EXPECT_STREQ(list[0]["Author"].GetString(), "Benny");
    EXPECT_STREQ(list[0]["Message"].GetString(), "change");
    EXPECT_EQ(list[1]["Version"].GetInt(), 1);
    EXPECT_STREQ(list[1]["Author"].GetString(), "anna");

    // The older revision must still give Cart as it was pushed, with code "a", untouched by the
    // merge that followed.
    const auto first = s.Fetch(list[1]["URL"]);
    ASSERT_EQ(first.count(QStringLiteral("Main.vdk")), 1u);
    EXPECT_NE(first.at(QStringLiteral("Main.vdk")).find("code=\"a\""), std::string::npos);
    EXPECT_EQ(first.at(QStringLiteral("VBX/") + KPageB + QStringLiteral(".vbx")), "data of Cart a");
    const auto second = s.Fetch(list[0]["URL"]);
    EXPECT_EQ(second.at(QStringLiteral("VBX/") + KPageB + QStringLiteral(".vbx")), "data of Cart b");
    // The archive's entries carry the revision's time, as zip tools read it.
    const std::string raw = s.FetchRaw(list[0]["URL"]);
    // A zip file begins with a local file header that holds the time at bytes 10 and 11 and the
    // date at bytes 12 and 13.
    ASSERT_GT(raw.size(), 14u);
    // Zip numbers are little-endian. The cast to uint8_t keeps a byte above 127 from turning
    // negative where char is signed.
    const auto word = [&](size_t at) { return unsigned(uint8_t(raw[at])) | unsigned(uint8_t(raw[at + 1])) << 8; };
    const unsigned dosTime = word(10), dosDate = word(12);
    // The date packs years since 1980, month and day into 7, 4 and 5 bits; the time packs hours,
    // minutes and two-second steps into 5, 6 and 5. A time of 27471 gives 13 hours, 26 minutes and
    // 15 steps, which is 13:26:30.
    const QDateTime stamped(QDate(int(dosDate >> 9) + 1980, int(dosDate >> 5 & 15), int(dosDate & 31)),
                            QTime(int(dosTime >> 11), int(dosTime >> 5 & 63), int(dosTime & 31) * 2));
    // A zip time has no zone and is read as local time, so AddTime is brought to local time before
    // the two are compared.
    const QDateTime added = QDateTime::fromString(QString::fromUtf8(list[0]["AddTime"].GetString()), Qt::ISODate).toLocalTime();
    // Two seconds of difference are allowed because the zip time only counts in steps of two.
    EXPECT_LE(std::abs(stamped.secsTo(added)), 2) << stamped.toString(Qt::ISODate).toStdString() << " for "
                                                  << added.toString(Qt::ISODate).toStdString();
    // A well-formed link to a revision that was never made is not found.
    EXPECT_EQ(s.Client().Get("/coprojectsync/revision/0123456789abcdef0123456789abcdef.zip").Status, 404);

    // Versions 1 and 2 exist, so 0 and 3 lie just outside. "1e3" and the blank make sure that only
    // plain whole numbers count as a version.
    for (const char* bad : {"0", "3", "x", "-1", "1e3", " "})
        EXPECT_EQ(GetTeam(s, s.Anna(), "/coprojectsync/download?ID=" + id + "&version=" + bad).Code(), 1026) << bad;
    // Without a version the download gives the newest revision, here the merged one.
    const TRawReply current = GetTeam(s, s.Anna(), "/coprojectsync/download?ID=" + id);
    ASSERT_EQ(current.Code(), 0);
    EXPECT_EQ(s.Fetch(current.Json["payload"]).at(QStringLiteral("VBX/") + KPageB + QStringLiteral(".vbx")), "data of Cart b");
    EXPECT_EQ(GetTeam(s, s.Carl(), "/coprojectsync/revisions?ID=" + id).Code(), 1022);
}

// Two projects with the same pages and members show that a rename or a removal in one leaves the
// other as it was.
TEST(TeamProjectEndpoint, DisplayNamesArePerProjectAndRemovalIsWhole)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string first = s.Push(TwoPages());
    const std::string second = s.Push(TwoPages());
    // The blanks around the name are dropped before it is stored or shown: the member line below
    // reads "Benny". The second project goes on showing the account's own name.
    ASSERT_EQ(PostTeam(s, s.Anna(), "/user/updatecontractname", {{"id", first}, {"email", "ben@example.org"}, {"name", " Benny "}}).Code(), 0);
    EXPECT_TRUE(MemberLines(s, s.Anna(), first).contains(QStringLiteral("ben@example.org:member:Benny")));
    EXPECT_TRUE(MemberLines(s, s.Anna(), second).contains(QStringLiteral("ben@example.org:member:ben")));

    // Taken before the removal, while the revision can still be listed, and copied into a string
    // because the reply it points into is gone after this statement.
    const std::string revisionLink = GetTeam(s, s.Anna(), "/coprojectsync/revisions?ID=" + first).Json["payload"][0]["URL"].GetString();
    ASSERT_EQ(PostTeam(s, s.Anna(), "/coprojectsync/remove", {{"id", first}}).Code(), 0);
    EXPECT_EQ(ListedTeamIDs(s, s.Ben()), QStringList{QString::fromStdString(second)});
    // A removed project answers its former member with the same code as a project he doesn't
    // belong to.
    EXPECT_EQ(GetTeam(s, s.Ben(), "/coprojectsync/contributors?id=" + first).Code(), 1022);
    rapidjson::Document link;
    // Fetch expects a JSON value, so the link is put in quotes and parsed as a JSON string. The
    // empty result means that the archive went with the project.
    link.Parse(("\"" + revisionLink + "\"").c_str());
    EXPECT_TRUE(s.Fetch(link).empty());
}
