// The team endpoints over HTTP: what a check answers for each way two copies
// can drift apart, merges that reach the other member, refusals that store
// nothing, page locks, and two members committing at the same moment.
#include "TTeamServiceFixture.h"

#include "SqliteDatabase.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <thread>

namespace {

using namespace TeamFixture;

// The numbers show up again in the expected texts: Short() turns P3 into "3" and M1 into "9".
const QString P1 = Guid(1), P2 = Guid(2), P3 = Guid(3), M1 = Guid(9);

// The common first revision: two top-level pages and one master, which the last flag marks. The
// third field stands for a node's content, so a test changes a page by giving it another letter
// than "a".
std::vector<TNode> Start()
{
    return {{P1, QStringLiteral("Home"), QStringLiteral("a"), {}}, {P2, QStringLiteral("Cart"), QStringLiteral("a"), {}},
            {M1, QStringLiteral("Header"), QStringLiteral("a"), {}, false, true}};
}

// Works on its own copy of the list, so the caller's nodes stay as they were. A deleted node stays
// in the list with its flag set instead of being taken out. An ID not found is appended as a new
// top-level page named "New", and the deleted argument has no effect then.
std::vector<TNode> With(std::vector<TNode> nodes, const QString& id, const QString& code, bool deleted = false)
{
    for (TNode& n : nodes)
        if (n.ID == id) {
            n.Code = code;
            n.Deleted = deleted;
            return nodes;
        }
    nodes.push_back({id, QStringLiteral("New"), code, {}});
    return nodes;
}

// Reads the last 12 characters as a decimal number, which drops the leading zeros. This suits the
// small numbers given to Guid() here; text that is no decimal number, or one too large for an int,
// would come out as 0.
QString Short(const QString& id)
{
    return QString::number(id.right(12).toInt());
}

// "page.local.update=1 page.conflict=1 ..." for the non-empty lists of a check reply.
QString Summary(const rapidjson::Value& payload)
{
    QStringList parts;
    for (const char* kind : {"page", "master"}) {
        const rapidjson::Value& k = payload[kind];
        // Appends one part for each list that has entries, in the fixed order add, update, remove.
        // The expected texts depend on this order and on pages coming before masters. Two IDs in
        // one list share a part, as in "page.local.update=1,2".
        const auto add = [&](const QString& label, const rapidjson::Value& lists) {
            for (const char* op : {"add", "update", "remove"}) {
                QStringList ids;
                for (const QString& id : Ids(lists[op]))
                    ids << Short(id);
                if (!ids.isEmpty())
                    parts << QStringLiteral("%1.%2=%3").arg(QLatin1String(kind), label + QLatin1Char('.') + QLatin1String(op), ids.join(','));
            }
        };
        // "local" is what the checking member has to take over, "remote" what that member has to
        // send: a page changed only by Anna shows up under remote, one changed only by Ben under
        // local.
        add(QStringLiteral("local"), k["local"]);
        add(QStringLiteral("remote"), k["remote"]);
        // Conflicts are counted by their messages. The two lists after it tell what each way out
        // would do: keeping mine sends something to the service, taking theirs changes the local
        // copy.
        if (const int n = int(k["conflict"]["messages"].Size()))
            parts << QStringLiteral("%1.conflict=%2").arg(QLatin1String(kind)).arg(n);
        add(QStringLiteral("mine.remote"), k["conflict"]["mine"]["remote"]);
        add(QStringLiteral("theirs.local"), k["conflict"]["theirs"]["local"]);
    }
    return parts.join(QLatin1Char(' '));
}

// Ben commits his copy: the nodes, what he sends and what he removed.
void BenCommits(TTeamService& s, const std::string& id, const std::vector<TNode>& nodes, const QStringList& sent,
                const QStringList& removedPages, const QStringList& removedMasters)
{
    // The base is fixed at 1, so this fits only a project that was just pushed and has no further
    // commit. The empty first list says that Ben takes nothing over. A failing ASSERT leaves just
    // this helper; the calling test goes on.
    const TRawReply reply = s.Merge(s.Ben(), id, 1, DiffJson({}, sent, removedPages, removedMasters), Archive(nodes, 1, sent));
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
}

} // namespace

// Every case pushes a project of its own, so one running service does for all of them. Ben's
// commit, if there is one, makes revision 2, while Anna still checks with base version 1; the
// answer therefore has to compare her copy, the common base and the current revision.
TEST(TeamSyncEndpoint, CheckAnswersEachWayTwoCopiesDrift)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    struct TCase {
        const char* Name;
        std::vector<TNode> Ben;        // Ben's committed copy; empty: he commits nothing
        QStringList BenSent, BenRemovedPages, BenRemovedMasters;
        std::vector<TNode> Anna;       // Anna's copy at check time
        // 0 comes with a payload of lists; 2 says that there is nothing to bring in step.
        int Code;
        QString Expected;
    };
    // A conflict over a deleted page turns an update into an add or a remove. If Ben deleted P1
    // and Anna changed it, keeping hers has to add the page to the service again, and taking his
    // removes it from her copy. The same change on both sides fills no list, yet it answers 0 and
    // not 2, because Anna's base is still 1 while the project is at 2.
    const std::vector<TCase> cases{
        {"nothing changed", {}, {}, {}, {}, Start(), 2, {}},
        {"changed here only", {}, {}, {}, {}, With(Start(), P1, "b"), 0, "page.remote.update=1"},
        {"added here", {}, {}, {}, {}, With(Start(), P3, "b"), 0, "page.remote.add=3"},
        {"changed by the other only", With(Start(), P1, "c"), {P1}, {}, {}, Start(), 0, "page.local.update=1"},
        {"added by the other", With(Start(), P3, "c"), {P3}, {}, {}, Start(), 0, "page.local.add=3"},
        {"changed on both sides", With(Start(), P1, "c"), {P1}, {}, {}, With(Start(), P1, "b"), 0,
         "page.conflict=1 page.mine.remote.update=1 page.theirs.local.update=1"},
        {"the same change on both sides", With(Start(), P1, "c"), {P1}, {}, {}, With(Start(), P1, "c"), 0, ""},
        {"deleted by the other, changed here", With(Start(), P1, "a", true), {}, {P1}, {}, With(Start(), P1, "b"), 0,
         "page.conflict=1 page.mine.remote.add=1 page.theirs.local.remove=1"},
        {"deleted here, changed by the other", With(Start(), P1, "c"), {P1}, {}, {}, With(Start(), P1, "a", true), 0,
         "page.conflict=1 page.mine.remote.remove=1 page.theirs.local.add=1"},
        {"master removed by the other", With(Start(), M1, "a", true), {}, {}, {M1}, Start(), 0, "master.local.remove=9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string id = s.Push(Start());
        if (!c.Ben.empty())
            BenCommits(s, id, c.Ben, c.BenSent, c.BenRemovedPages, c.BenRemovedMasters);
        const TRawReply reply = s.Check(s.Anna(), id, c.Anna, 1);
        ASSERT_EQ(reply.Code(), c.Code) << reply.Body;
        // The lists are compared only for a reply of 0.
        if (c.Code != 0)
            continue;
        EXPECT_EQ(Summary(reply.Json["payload"]).toStdString(), c.Expected.toStdString());
        // The reply names the revision it compared with: 1 after the push alone, 2 once Ben has
        // committed.
        EXPECT_EQ(reply.Json["payload"]["base_version"].GetInt(), c.Ben.empty() ? 1 : 2);
    }
}

// Follows one page the whole way: Ben merges it, Anna's check announces it, a pull brings its
// data, and a merge that sends nothing brings her copy up to the current revision. A last check
// has to find no difference.
TEST(TeamSyncEndpoint, AMergedPageReachesTheOtherMemberAndBothEndInStep)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(Start());
    const std::vector<TNode> ben = With(Start(), P2, "c");
    const TRawReply merged = s.Merge(s.Ben(), id, 1, DiffJson({}, {P2}), Archive(ben, 1, {P2}));
    ASSERT_EQ(merged.Code(), 0) << merged.Body;
    EXPECT_EQ(merged.Json["payload"]["version"].GetInt(), 2);
    // This link gives the index as plain text, so it is read raw and not unpacked like the patch
    // archives below.
    const std::string benIndex = s.FetchRaw(merged.Json["payload"]["index"]);
    EXPECT_NE(benIndex.find("syncversion=\"2\""), std::string::npos) << "the whole index, as it is";

    const TRawReply check = s.Check(s.Anna(), id, Start(), 1);
    ASSERT_EQ(check.Code(), 0) << check.Body;
    EXPECT_EQ(Summary(check.Json["payload"]).toStdString(), "page.local.update=2");
    // The pull names revision 2, the one the check compared with, and its diff lists P2 as a page
    // to take over.
    const TRawReply pull = s.Client().Post("/coprojectsync/pull?Token=" + s.Anna().Token,
                                           {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "2"),
                                            TServiceClient::Field("choose", "mine"),
                                            TServiceClient::File("diff", DiffJson({P2}, {}), "d.json")});
    ASSERT_EQ(pull.Code(), 0) << pull.Body;
    const auto pulled = s.Fetch(pull.Json["payload"]["patch"]);
    ASSERT_EQ(pulled.count(QStringLiteral("VBX/") + P2 + QStringLiteral(".vbx")), 1u);
    // The content is made of the node's name and letter. "c" is Ben's version; Anna's own copy
    // would read "data of Cart a".
    EXPECT_EQ(pulled.at(QStringLiteral("VBX/") + P2 + QStringLiteral(".vbx")), "data of Cart c");

    // Anna has nothing to send: no new revision, and her copy catches up.
    const TRawReply caughtUp = s.Merge(s.Anna(), id, 2, DiffJson({P2}, {}), Archive(Start(), 1, {}));
    // Her archive still carries the index of version 1 and no page data, but the request names
    // base 2, so it is not refused as stale. With empty remote lists the version has to stay at 2.
    ASSERT_EQ(caughtUp.Code(), 0) << caughtUp.Body;
    EXPECT_EQ(caughtUp.Json["payload"]["version"].GetInt(), 2);
    // Even a merge that stores nothing returns a patch: the index and the data of the page she
    // listed as one to take over.
    const auto patch = s.Fetch(caughtUp.Json["payload"]["patch"]);
    EXPECT_EQ(patch.count(QStringLiteral("Main.vdk")), 1u);
    EXPECT_EQ(patch.count(QStringLiteral("VBX/") + P2 + QStringLiteral(".vbx")), 1u);
    EXPECT_EQ(s.Check(s.Anna(), id, ben, 2).Code(), 2) << "with Ben's page and version 2 Anna is in step";
}

// The pages a member commits stand in the new revision where his index puts
// them among their siblings: one page moved up, or all of them reversed and
// sent in either order.
TEST(TeamSyncEndpoint, CommittedPagesStandWhereTheMembersIndexPutsThem)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    // All three are siblings at the top level, so the order in the list is the only thing that
    // places them.
    const std::vector<TNode> start{{P1, QStringLiteral("Home"), QStringLiteral("a"), {}},
                                   {P2, QStringLiteral("Cart"), QStringLiteral("a"), {}},
                                   {P3, QStringLiteral("Pay"), QStringLiteral("a"), {}}};
    // Takes each node by value, so a changed letter does not reach the start list that every case
    // pushes.
    const auto node = [&](const QString& id, const QString& code) {
        for (TNode n : start)
            if (n.ID == id) {
                n.Code = code;
                return n;
            }
        return TNode{};
    };
    // Ben gives the order of his index, Sent the order of the IDs in the diff. The two differ in
    // some cases, to show that only the index decides the places.
    struct TCase {
        const char* Name;
        std::vector<TNode> Ben;
        QStringList Sent;
        const char* Expected; // the pages of the new index in order
    };
    // In the first case only P3 is sent. The service has 1 2 3, Ben's index has 1 3 2, and the new
    // revision must put P3 before P2 although P2 itself is not sent.
    const std::vector<TCase> cases{
        {"one page moved up", {node(P1, "a"), node(P3, "b"), node(P2, "a")}, {P3}, "1 3 2"},
        {"all reversed", {node(P3, "b"), node(P2, "b"), node(P1, "b")}, {P1, P2, P3}, "3 2 1"},
        {"reversed, sent backwards", {node(P3, "b"), node(P2, "b"), node(P1, "b")}, {P3, P2, P1}, "3 2 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string id = s.Push(start);
        const TRawReply merged = s.Merge(s.Ben(), id, 1, DiffJson({}, c.Sent), Archive(c.Ben, 1, c.Sent));
        ASSERT_EQ(merged.Code(), 0) << merged.Body;
        const std::string index = s.FetchRaw(merged.Json["payload"]["index"]);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(index.c_str()));
        QStringList order;
        // The query returns the page elements in document order, so the joined numbers can be
        // compared with the expected order directly.
        for (pugi::xpath_node hit : xml.select_nodes("//page"))
            order << Short(QString::fromUtf8(hit.node().attribute("ID").value()));
        EXPECT_EQ(order.join(' ').toStdString(), c.Expected);
    }
}

// All cases run against one project, and after each of them its version and its locks are read
// again. A refusal that stored something would show up at the case that caused it.
TEST(TeamSyncEndpoint, RefusesBadRequestsWithTheirCodesAndStoresNothing)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(Start());
    // Brings the project to version 2, so that base 1 is stale in the first case. The other merges
    // name base 2 and are refused for their own reason.
    BenCommits(s, id, With(Start(), P1, "c"), {P1}, {}, {});
    // Anna changes P2, which Ben's commit left alone, so her requests hold no conflict that could
    // be refused instead of the fault under test.
    const std::vector<TNode> anna = With(Start(), P2, "b");
    const std::string stranger = Guid(77).toStdString();
    std::vector<TNode> twice = Start();
    twice.push_back(twice[0]);
    struct TCase {
        const char* Name;
        // Keeps the request unsent until the loop runs it, so the checks after each case see the
        // effect of that request alone.
        std::function<TRawReply()> Send;
        int Code;
    };
    const std::vector<TCase> cases{
        {"merge on a stale base", [&] { return s.Merge(s.Anna(), id, 1, DiffJson({}, {P2}), Archive(anna, 1, {P2})); }, 1020},
        {"patch entry its index does not declare",
         [&] {
             // The index and the data of P2, which is anna[1], are in order; only the third entry
             // has no node in the index.
             std::vector<PlvService::TSyncArchiveEntry> e{{QStringLiteral("Main.vdk"), Index(anna, 2)},
                                                          {DataEntry(anna[1]), "x"},
                                                          {QStringLiteral("VBX/") + Guid(77) + QStringLiteral(".vbx"), "y"}};
             return s.Merge(s.Anna(), id, 2, DiffJson({}, {P2}), PlvService::TSyncArchive::Write(e));
         },
         1021},
        {"patch entry climbing out", [&] {
             // Again only the last entry is wrong: its name leads out of the archive's own folder.
             std::vector<PlvService::TSyncArchiveEntry> e{{QStringLiteral("Main.vdk"), Index(anna, 2)}, {DataEntry(anna[1]), "x"},
                                                          {QStringLiteral("../../etc/x"), "y"}};
             return s.Merge(s.Anna(), id, 2, DiffJson({}, {P2}), PlvService::TSyncArchive::Write(e));
         }, 1021},
        {"sent page without its data", [&] { return s.Merge(s.Anna(), id, 2, DiffJson({}, {P2}), Archive(anna, 2, {})); }, 1021},
        {"diff with an ID that is no GUID", [&] { return s.Merge(s.Anna(), id, 2, R"({"page":{"remote":{"update":["../x"]}}})", Archive(anna, 2, {P2})); }, 1021},
        {"index listing a page twice", [&] { return s.Check(s.Anna(), id, twice, 2); }, 1024},
        {"version that is no number", [&] { return s.Client().Get("/coprojectsync/hasnewerversion?id=" + id + "&version=2x&Token=" + s.Anna().Token); }, 1024},
        {"check by a non-member", [&] { return s.Check(s.Carl(), id, anna, 2); }, 1022},
        {"lock by a non-member", [&] {
             return s.Client().Post("/coprojectlock/lock?Token=" + s.Carl().Token,
                                    {TServiceClient::Field("id", id), TServiceClient::Field("pageIDs", P1.toStdString())});
         }, 1022},
        {"lock of an unknown project", [&] {
             // A project that does not exist answers 1022, the same code as one the caller is no
             // member of, so the reply does not tell the two apart.
             return s.Client().Post("/coprojectlock/lock?Token=" + s.Anna().Token,
                                    {TServiceClient::Field("id", stranger), TServiceClient::Field("pageIDs", P1.toStdString())});
         }, 1022},
        {"no login", [&] { return s.Check({0, "nobody"}, id, anna, 2); }, 1011},
        {"check naming no project", [&] { return s.Check(s.Anna(), " ", anna, 2); }, 1001},
        {"merge without its patch file", [&] {
             // The diff is there and well formed; the missing part is the archive field "file".
             return s.Client().Post("/coprojectsync/merge?Token=" + s.Anna().Token,
                                    {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "2"),
                                     TServiceClient::File("diff", DiffJson({}, {P2}), "d.json")});
         }, 1001},
        {"lock naming no page", [&] {
             // Splitting this at the comma leaves nothing but blanks, so the request names no page
             // at all.
             return s.Client().Post("/coprojectlock/lock?Token=" + s.Anna().Token,
                                    {TServiceClient::Field("id", id), TServiceClient::Field("pageIDs", " , ")});
         }, 1001},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRawReply reply = c.Send();
        EXPECT_EQ(reply.Code(), c.Code) << reply.Body;
        // Version 2 is the state after Ben's commit. A stored merge would make it 3, and the later
        // cases with base 2 would then fail as stale.
        EXPECT_EQ(s.Version(id), 2);
        const TRawReply locks = s.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + s.Anna().Token);
        EXPECT_EQ(locks.Json["locks"].Size(), 0u);
    }
}

// Goes through the life of a lock: taken, refused to another member, listed, respected by merges,
// freed one by one and all together. At the end Ben's merge that was refused before goes through.
TEST(TeamSyncEndpoint, APageIsLockedByOneMemberAndItsCommitsBelongToThatMember)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push(Start());
    // The path picks the call, "lock" or "freelock"; both take the same fields, with the page IDs
    // separated by commas.
    const auto lock = [&](const TAccount& who, const char* path, const QString& pages) {
        return s.Client().Post(std::string("/coprojectlock/") + path + "?Token=" + who.Token,
                               {TServiceClient::Field("id", id), TServiceClient::Field("pageIDs", pages.toStdString())});
    };
    ASSERT_EQ(lock(s.Anna(), "lock", QLatin1Char(',') + P1 + QLatin1Char(',') + P2).Code(), 0) << "an empty first item is skipped";
    EXPECT_EQ(lock(s.Ben(), "lock", P2).Code(), 1023);
    EXPECT_EQ(lock(s.Ben(), "lock", P3 + QLatin1Char(',') + P1).Code(), 1023) << "all or nothing";

    const TRawReply listed = s.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + s.Ben().Token);
    ASSERT_EQ(listed.Code(), 0);
    // Only the two pages of Anna's call are listed. P3 was free when Ben asked for it together
    // with P1, but his refused call left no lock on it.
    ASSERT_EQ(listed.Json["locks"].Size(), 2u);
    EXPECT_EQ(listed.Json["locks"][0]["userID"].GetInt64(), s.Anna().ID);
    EXPECT_STREQ(listed.Json["locks"][0]["name"].GetString(), "anna");
    EXPECT_STREQ(listed.Json["locks"][0]["email"].GetString(), "anna@example.org");
    EXPECT_TRUE(QDateTime::fromString(QString::fromUtf8(listed.Json["locks"][0]["lockTime"].GetString()), Qt::ISODate).isValid());

    // The base is current and P1 was changed by nobody else, so Anna's lock on P1 is the only
    // ground for the refusal.
    const TRawReply refused = s.Merge(s.Ben(), id, 1, DiffJson({}, {P1}), Archive(With(Start(), P1, "c"), 1, {P1}));
    EXPECT_EQ(refused.Code(), 1023) << refused.Body;
    EXPECT_EQ(s.Version(id), 1);

    ASSERT_EQ(lock(s.Ben(), "freelock", P1).Code(), 0) << "freeing another's lock is harmless";
    ASSERT_EQ(lock(s.Anna(), "freelock", P1).Code(), 0);
    EXPECT_EQ(lock(s.Ben(), "lock", P1).Code(), 0);
    // Anna's freelock named only P1, so P2 is still hers until freeall.
    EXPECT_EQ(lock(s.Ben(), "lock", P2).Code(), 1023);
    const TRawReply freed = s.Client().Post("/coprojectlock/freeall?Token=" + s.Anna().Token, {TServiceClient::Field("id", id)});
    ASSERT_EQ(freed.Code(), 0);
    EXPECT_EQ(lock(s.Ben(), "lock", P2).Code(), 0);
    // Base 1 is still right here, because the refused merge made no revision. Ben now holds P1
    // himself.
    EXPECT_EQ(s.Merge(s.Ben(), id, 1, DiffJson({}, {P1}), Archive(With(Start(), P1, "c"), 1, {P1})).Code(), 0);
}

// What a member holds, nobody else commits: a page the service does not
// have yet, and what a held folder contains (adding to it, taking out of
// it), while a page inside it that nobody holds stays free to change.
TEST(TeamSyncEndpoint, ACommitTouchingWhatAnotherMemberHoldsIsRefused)
{
    // P1 counts as a folder because the page "Inside" names it as its parent.
    const QString folder = P1, inside = Guid(4), added = Guid(5), fresh = Guid(6);
    std::vector<TNode> start = Start();
    start.push_back({inside, QStringLiteral("Inside"), QStringLiteral("a"), folder});
    // Writes the diff by hand to fill the page lists for add, update and remove separately. All
    // the other lists stay present but empty. An empty list becomes [], a single ID becomes
    // ["..."].
    const auto remoteDiff = [](const QStringList& add, const QStringList& update, const QStringList& remove) {
        const auto list = [](const QStringList& ids) {
            QStringList quoted;
            for (const QString& id : ids)
                quoted << QLatin1Char('"') + id + QLatin1Char('"');
            return QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
        };
        return QStringLiteral(R"({"page":{"local":{"add":[],"update":[],"remove":[]},"remote":{"add":%1,"update":%2,"remove":%3}},)"
                              R"("master":{"local":{"add":[],"update":[],"remove":[]},"remote":{"add":[],"update":[],"remove":[]}}})")
            .arg(list(add), list(update), list(remove))
            .toStdString();
    };
    // BenSends is the whole tree as his index shows it, Diff what he declares as changed, and Data
    // the nodes whose content goes into the archive. A removal carries no data.
    struct TRow {
        const char* Name;
        QStringList AnnaHolds;
        std::vector<TNode> BenSends;
        std::string Diff;
        QStringList Data;
        int Code;
    };
    std::vector<TNode> withAdded = start;
    withAdded.push_back({added, QStringLiteral("Added"), QStringLiteral("a"), folder});
    std::vector<TNode> withFresh = start;
    withFresh.push_back({fresh, QStringLiteral("Fresh"), QStringLiteral("a"), {}});
    // Changes the content and then clears the parent, which moves the page from the folder to the
    // top level. The diff still calls it an update.
    std::vector<TNode> moved = With(start, inside, QStringLiteral("b"));
    for (TNode& n : moved)
        if (n.ID == inside)
            n.Parent.clear();
    // Adding, removing or moving a child changes what the held folder contains, so it is refused
    // although the child itself is not locked. The last row changes the child's content and leaves
    // its parent as it is, which does not touch the folder.
    const std::vector<TRow> rows{
        {"a new page held by another member before it reached the service", {fresh}, withFresh, remoteDiff({fresh}, {}, {}), {fresh}, 1023},
        {"a page added to a held folder", {folder}, withAdded, remoteDiff({added}, {}, {}), {added}, 1023},
        {"a page taken out of a held folder", {folder}, With(start, inside, QStringLiteral("a"), true), remoteDiff({}, {}, {inside}), {}, 1023},
        {"a page moved out of a held folder", {folder}, moved, remoteDiff({}, {inside}, {}), {inside}, 1023},
        {"a free page inside a held folder changed in place", {folder}, With(start, inside, QStringLiteral("b")), remoteDiff({}, {inside}, {}), {inside}, 0},
    };
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    for (const TRow& row : rows) {
        const std::string id = s.Push(start);
        const TRawReply locked = s.Client().Post("/coprojectlock/lock?Token=" + s.Anna().Token,
                                                 {TServiceClient::Field("id", id), TServiceClient::Field("pageIDs", row.AnnaHolds.join(',').toStdString())});
        // In the first row the locked page is not in the project yet; the service has to grant
        // that lock all the same.
        ASSERT_EQ(locked.Code(), 0) << row.Name;
        const TRawReply merged = s.Merge(s.Ben(), id, 1, row.Diff, Archive(row.BenSends, 1, row.Data));
        EXPECT_EQ(merged.Code(), row.Code) << row.Name << ": " << merged.Body;
        // An accepted commit makes revision 2, a refused one leaves the pushed revision 1.
        EXPECT_EQ(s.Version(id), row.Code == 0 ? 2 : 1) << row.Name;
    }
}

// Both commits start from base 1 and change different pages, so their contents do not collide. The
// one that comes second is refused only because its base has become stale, and it must not
// overwrite the first or make a third revision.
TEST(TeamSyncEndpoint, TwoMembersCommittingAtOnceMakeOneRevisionAndOneRefusal)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    // Which request wins depends on timing, so the race is run several times, each on a new
    // project.
    for (int round = 0; round < 3; ++round) {
        const std::string id = s.Push(Start());
        // Each thread writes its own element and both are read only after the joins, so no lock is
        // needed.
        int codes[2] = {0, 0};
        std::thread anna([&] {
            // Each thread has a client of its own, so the two requests do not share the fixture's
            // client.
            TServiceClient client(s.Process());
            codes[0] = client.Post("/coprojectsync/merge?Token=" + s.Anna().Token,
                                   {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "1"),
                                    TServiceClient::File("diff", DiffJson({}, {P1}), "d"),
                                    TServiceClient::File("file", Archive(With(Start(), P1, "b"), 1, {P1}), "p")}).Code();
        });
        std::thread ben([&] {
            TServiceClient client(s.Process());
            codes[1] = client.Post("/coprojectsync/merge?Token=" + s.Ben().Token,
                                   {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "1"),
                                    TServiceClient::File("diff", DiffJson({}, {P2}), "d"),
                                    TServiceClient::File("file", Archive(With(Start(), P2, "c"), 1, {P2}), "p")}).Code();
        });
        anna.join();
        ben.join();
        // Either member may win. Sorting puts the 0 first and the 1020 second, whoever got which.
        std::sort(std::begin(codes), std::end(codes));
        EXPECT_EQ(codes[0], 0);
        EXPECT_EQ(codes[1], 1020);
        EXPECT_EQ(s.Version(id), 2);
        const TRawReply check = s.Check(s.Anna(), id, Start(), 1);
        EXPECT_EQ(Summary(check.Json["payload"]).count(QLatin1Char('=')), 1) << "exactly one member's page arrived";
    }
}

// The owner's quota holds for every member's commit, and a file sent again
// under another name costs its size again: refusals store nothing.
TEST(TeamSyncEndpoint, TheOwnersQuotaCountsEveryNameOfAFileAndRefusesWhole)
{
    // Sets the quota to 64 KiB, 65536 bytes, small enough for a few pages to reach it.
    TTeamService s({QStringLiteral("--upload-quota"), QString::number(64 << 10)});
    ASSERT_TRUE(s.IsRunning());
    // One such page of 40 KiB fits the quota; two of them make 80 KiB and do not.
    const std::string page(40 << 10, 'p');
    // Takes the data per node ID, so the test decides the size of each page. Nodes without data
    // still stand in the index but get no entry in the archive.
    const auto archive = [](const std::vector<TNode>& nodes, int version, const std::map<QString, std::string>& data) {
        std::vector<PlvService::TSyncArchiveEntry> entries{{QStringLiteral("Main.vdk"), Index(nodes, version)}};
        for (const TNode& n : nodes)
            if (data.count(n.ID))
                entries.push_back({DataEntry(n), data.at(n.ID)});
        return PlvService::TSyncArchive::Write(entries);
    };
    const auto upload = [&](const TAccount& who, const std::map<QString, std::string>& data) {
        return s.Client().Post("/coprojectsync/push?Token=" + who.Token,
                               {TServiceClient::File("file", archive(Start(), 0, data), "p.vdt"), TServiceClient::Field("message", "first")});
    };
    // Counts the rows in the service's own database file, opened anew on each call, since a
    // refused upload returns no project ID to ask about.
    const auto projects = [&] {
        PlvService::TSqliteDatabase db(s.Process().DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement count(db, "SELECT COUNT(*) FROM team_projects");
        count.Step();
        return count.ColumnInt(0);
    };

    // 70 KiB are over the limit with a single page, before any other file counts.
    const TRawReply tooLarge = upload(s.Anna(), {{P1, std::string(70 << 10, 'q')}});
    EXPECT_EQ(tooLarge.Code(), 1009) << tooLarge.Body;
    const TRawReply namedTwice = upload(s.Anna(), {{P1, page}, {P2, page}});
    EXPECT_EQ(namedTwice.Code(), 1009) << "one file under two names costs twice: " << namedTwice.Body;
    EXPECT_EQ(projects(), 0) << "a refused upload leaves no project behind";

    const std::string id = s.Push(Start());
    ASSERT_FALSE(id.empty());
    // Ben sends the page, but the project is Anna's, so the 40 KiB are charged to her and leave
    // about 24 KiB.
    const TRawReply first = s.Merge(s.Ben(), id, 1, DiffJson({}, {P1}), archive(Start(), 1, {{P1, page}}));
    ASSERT_EQ(first.Code(), 0) << "40 KiB fit the owner's 64 KiB: " << first.Body;
    struct TCase {
        const char* Name;
        QString Page;
        std::string Data;
    };
    // Both go over the 64 KiB: 40 + 40 = 80 for the same bytes under a second page, and 40 + 30 =
    // 70 for new ones.
    const std::vector<TCase> cases{
        {"the same file named again by another page", P2, page},
        {"new bytes beyond the owner's room", P2, std::string(30 << 10, 'r')},
    };
    for (const TCase& c : cases) {
        // Base 2 holds for each case, as a refusal leaves the version where it was.
        const TRawReply reply = s.Merge(s.Ben(), id, 2, DiffJson({}, {c.Page}), archive(Start(), 2, {{c.Page, c.Data}}));
        EXPECT_EQ(reply.Code(), 1009) << c.Name << ": " << reply.Body;
        EXPECT_EQ(s.Version(id), 2) << c.Name;
    }
    const TRawReply small = s.Merge(s.Ben(), id, 2, DiffJson({}, {P2}), archive(Start(), 2, {{P2, "a small change"}}));
    EXPECT_EQ(small.Code(), 0) << "what still fits goes through: " << small.Body;
    const TRawReply carls = upload(s.Carl(), {{P1, page}});
    EXPECT_EQ(carls.Code(), 0) << "each owner has a quota of their own: " << carls.Body;
    EXPECT_EQ(upload(s.Anna(), {{P1, page}}).Code(), 1009) << "Anna's room is taken by the project Ben wrote to";
}

// Each pull stored its archive in the database for a day, charged to
// nobody: ten pulls of a page of 4 MiB stored 40 MiB. Now a pull's link
// keeps only the names of what it sends, and the archive is put together
// from the stored state when fetched.
TEST(TeamSyncEndpoint, PullsStoreNoCopyOfWhatTheySend)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const TNode page{Guid(1), QStringLiteral("Home"), QStringLiteral("a"), QString()};
    // Random bytes hardly compress, so a stored copy would show at nearly its full size. The fixed
    // seed gives the same data on each run.
    QRandomGenerator random(7);
    std::string data(size_t(4 << 20), '\0');
    // Fills the buffer in 32-bit words: 4 MiB / 4 = 1048576 words, with no bytes left over.
    random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / sizeof(quint32));
    const std::string archive = PlvService::TSyncArchive::Write({{QStringLiteral("Main.vdk"), Index({page}, 0)}, {DataEntry(page), data}});
    const TRawReply pushed = s.Client().Post("/coprojectsync/push?Token=" + s.Anna().Token,
                                             {TServiceClient::File("file", archive, "p.vdt"), TServiceClient::Field("message", "first")});
    ASSERT_EQ(pushed.Code(), 0) << pushed.Body;
    const std::string id = pushed.Json["payload"]["projectID"].GetString();
    const QString folder = s.Process().DataFolder();
    // In SQLite's write-ahead mode new data goes to the -wal file first and reaches the main file
    // later, so only the sum of both shows the growth. A missing file counts as 0.
    const auto stored = [&] {
        return QFileInfo(folder + QStringLiteral("/service.sqlite")).size() + QFileInfo(folder + QStringLiteral("/service.sqlite-wal")).size();
    };
    // Measured after the push, so the project's own 4 MiB are not taken for growth.
    const qint64 before = stored();
    for (int i = 0; i < 10; ++i) {
        const TRawReply pull = s.Client().Post("/coprojectsync/pull?Token=" + s.Anna().Token,
                                               {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "1"),
                                                TServiceClient::Field("choose", "mine"),
                                                TServiceClient::File("diff", DiffJson({page.ID}, {}), "d.json")});
        ASSERT_EQ(pull.Code(), 0) << pull.Body;
        // One fetch is enough to show that the link still delivers the page; the other pulls are
        // there to add up whatever each of them stores.
        if (i == 9)
            EXPECT_EQ(s.Fetch(pull.Json["payload"]["patch"]).at(DataEntry(page)), data) << "the page's data, whole";
    }
    // Ten stored copies would add about 40 MiB. The limit is the size of one page, 4 MiB, which
    // leaves room for the small records that the links need.
    EXPECT_LT(stored() - before, qint64(data.size())) << "the service's data grew by " << (stored() - before) / 1024 << " KiB";
}
