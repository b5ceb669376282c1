// The personal cloud's reference model in process: what preSync answers for
// each combination of base, cloud and local state, the checks a push passes
// before it commits, a commit cut half-way, and that users never see each
// other's projects. Then through the real service: two clients pushing at
// once, and a push whose body never arrives whole.
#include "AccountStore.h"
#include "InflateBudget.h"
#include "ServiceClient.h"
#include "SyncArchive.h"
#include "SyncHandler.h"
#include "SyncStore.h"

#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using namespace PlvService;

namespace {

using TEntries = std::map<QString, std::string>; // name -> bytes

// Upper-case hex, the same spelling the store's index holds: one test compares the two directly,
// so lower case here would make equal bytes look different.
QString Md5Of(const std::string& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toUpper());
}

// The index a client sends along: an array of name and MD5 pairs without the bytes. The map hands
// them over sorted by code unit, so "Main.vdk" comes before "a.vdp"; the expected lists further
// down follow that order.
QString IndexJson(const TEntries& entries)
{
    QJsonArray array;
    for (const auto& [name, bytes] : entries)
        array.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("MD5"), Md5Of(bytes)}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A null diff, or one without the part asked for, gives an empty list and no error, because a
// missing JSON member reads as undefined and then as an empty array. Push relies on this when
// there is nothing to send.
QStringList Names(const QJsonValue& diff, const char* part)
{
    QStringList names;
    for (const QJsonValue& item : diff[QStringLiteral("index")][QLatin1String(part)].toArray())
        names << item[QStringLiteral("name")].toString();
    return names;
}

// A map cannot hold one name twice, so a test that needs a duplicate entry has to add it to the
// returned vector.
std::vector<TSyncArchiveEntry> ArchiveEntries(const TEntries& entries)
{
    std::vector<TSyncArchiveEntry> list;
    for (const auto& [name, bytes] : entries)
        list.push_back({name, bytes});
    return list;
}

// Holds the folder with the database and one token per user. The database is closed again when the
// constructor ends; each test, and the real service at the end, opens the same file anew and finds
// the accounts there.
struct TAccounts {
    QString Folder = TestSupport::NewTempFolder();
    QString Ann, Bob;

    // Registration is slow on purpose (PBKDF2): done once for the suite.
    TAccounts()
    {
        TSqliteDatabase db(Folder + QStringLiteral("/service.sqlite"));
        TAccountStore store(db);
        store.Open();
        // Walks over the addresses of the two members so that one loop body fills both; the
        // address also decides which email is registered.
        for (QString* token : {&Ann, &Bob}) {
            TAccountRecord account;
            account.Email = token == &Ann ? QStringLiteral("ann@example.com") : QStringLiteral("bob@example.com");
            *token = store.IssueToken(store.Register(account, QStringLiteral("password"))->ID);
        }
    }
};

// Built on the first call and kept until the process ends, so the costly registration runs once,
// whichever test comes first.
TAccounts& Accounts()
{
    static TAccounts accounts;
    return accounts;
}

class SyncModel : public ::testing::Test {
protected:
    // Calls an endpoint directly, with no HTTP between: the fields become one JSON object, the
    // token goes into the query, and a patch, if given, is attached as an uploaded file. Nothing
    // is caught here, so an exception from the handler reaches the test; the cut commit below
    // depends on that.
    QJsonObject Call(TServiceReply (TSyncHandler::*endpoint)(const TRequestFields&), const QString& token,
                     const std::vector<std::pair<QString, QString>>& fields, const std::string* patch = nullptr)
    {
        QJsonObject object;
        for (const auto& [name, value] : fields)
            object.insert(name, value);
        const std::string target = "/v5/sync?Token=" + token.toStdString();
        TRequestFields request = TRequestFields::FromParts(target, "application/json", QJsonDocument(object).toJson().toStdString());
        if (patch)
            request.AddFile({QStringLiteral("patch"), QStringLiteral("patch.zip"), QStringLiteral("application/zip"), *patch});
        // Goes through the pointer and not through Handler, so a test can send the same calls to a
        // handler with another quota.
        const std::string text = (Using->*endpoint)(request).Text();
        return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    }

    QJsonObject PreSync(const QString& id, const TEntries& local, qint64 version, const QString& token = Accounts().Ann)
    {
        return Call(&TSyncHandler::PreSync, token,
                    {{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("P")},
                     {QStringLiteral("index"), IndexJson(local)}, {QStringLiteral("version"), QString::number(version)}});
    }

    // Pushes what preSync asked for, as the client does; the reply of the push.
    QJsonObject Push(const QString& id, const TEntries& local, qint64 version, const QString& token = Accounts().Ann)
    {
        const QJsonObject check = PreSync(id, local, version, token);
        TEntries patch;
        // Only added and updated entries carry bytes; removed ones exist in the diff alone. A name
        // that the service asks for but the local state lacks makes at() throw and fails the test.
        for (const char* part : {"added", "updated"})
            for (const QString& name : Names(check[QStringLiteral("push")], part))
                patch[name] = local.at(name);
        // The base sent is the version preSync reported, not the one passed in, so this helper
        // cannot be used to provoke a stale base. Tests that need one call PushPatch with a
        // version of their own.
        return PushPatch(id, check[QStringLiteral("push")].toObject(), patch, check[QStringLiteral("version")].toInteger(), token);
    }

    // Takes diff and patch separately, so a test can make them disagree: an entry left out, one
    // too many, or other bytes than announced.
    QJsonObject PushPatch(const QString& id, const QJsonObject& diff, const TEntries& patch, qint64 base,
                          const QString& token = Accounts().Ann)
    {
        const std::string archive = TSyncArchive::Write(ArchiveEntries(patch));
        return PushArchive(id, diff, archive, base, token);
    }

    // Sends the archive's bytes as they are, for archives that are damaged, hold a name twice or
    // were packed beforehand.
    QJsonObject PushArchive(const QString& id, const QJsonObject& diff, const std::string& archive, qint64 base,
                            const QString& token = Accounts().Ann)
    {
        return Call(&TSyncHandler::Push, token,
                    {{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("P")},
                     {QStringLiteral("diff"), QString::fromUtf8(QJsonDocument(diff).toJson(QJsonDocument::Compact))},
                     {QStringLiteral("version"), QString::number(base)}},
                    &archive);
    }

    // Reads the store directly and not through an endpoint, so the checks do not depend on what
    // the service says about itself. Looks among Ann's projects only; an unknown project gives an
    // empty index, as it gives version 0 below.
    TSyncIndex CloudIndex(const QString& id)
    {
        const auto project = Store.FindByLocal(AnnId(), id);
        return project ? Store.IndexAt(project->Row, project->Version) : TSyncIndex();
    }
    qint64 CloudVersion(const QString& id)
    {
        const auto project = Store.FindByLocal(AnnId(), id);
        return project ? project->Version : 0;
    }
    qint64 AnnId() { return AccountStore.AccountOfToken(Accounts().Ann)->ID; }

    // Declaration order matters: the stores are built on Db, and Handler on both stores and the
    // inflate budget, so each must come after what it uses. Destruction then runs the other way
    // round.
    TSqliteDatabase Db{Accounts().Folder + QStringLiteral("/service.sqlite")};
    TAccountStore AccountStore{Db};
    TSyncStore Store{Db};
    TInflateBudget Inflate{1 << 30, std::chrono::seconds(10)};
    // The fourth argument is the quota in bytes, here 1,048,576. It counts for the account, and
    // Ann's account is shared by the tests of this process, so whatever one test leaves stored
    // takes room from the next.
    TSyncHandler Handler{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }, 1 << 20, Inflate};
    TSyncHandler* Using = &Handler; // the handler Call sends to

    void SetUp() override
    {
        AccountStore.Open();
        Store.Open();
    }
    // Each test works on projects of its own in the shared database.
    QString Id(const char* suffix) const
    {
        // The running test's name keeps projects apart between tests; the suffix keeps them apart
        // within one, for example "-0", "-1" for the rows of a table.
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QLatin1String(suffix);
    }
};

} // namespace

// Each row puts v1 in the cloud as version 1, and cloudNext as version 2 if the cloud moved on,
// then asks preSync with the row's local state and base. Both diffs of the reply are compared.
TEST_F(SyncModel, PreSyncDecidesFromBaseCloudAndLocalState)
{
    const TEntries v1{{"Main.vdk", "index 1"}, {"a.vdp", "a1"}, {"img/p.png", "pic1"}};
    const TEntries cloudNext{{"Main.vdk", "index 2"}, {"a.vdp", "a1"}, {"img/p.png", "pic2"}, {"c.vdp", "c1"}};
    struct TCase {
        const char* Name;
        TEntries Local;
        bool CloudMovedOn; // another installation pushed cloudNext after v1
        qint64 Base;
        // Three strings, each the names of one part joined by commas: {"", "a.vdp", ""} means only
        // a.vdp is updated. The single "-" stands for a null diff, which differs from a diff with
        // three empty parts.
        QStringList Push; // added, updated, removed names; "-" for null
        QStringList Pull;
    };
    const TEntries localEdit{{"Main.vdk", "index 1"}, {"a.vdp", "a2"}, {"img/p.png", "pic1"}};
    const TEntries localRemoval{{"Main.vdk", "index 1"}, {"img/p.png", "pic1"}};
    // The conflict row shows how the diffs mirror each other. The local state differs from version
    // 2 in Main.vdk, a.vdp and img/p.png and lacks c.vdp. Pushing would update the three and
    // remove c.vdp; pulling would update the same three and add c.vdp. Both are offered, since
    // both sides left base 1. With a base of 0 or 99 the content decides: equal to the cloud means
    // nothing to do, equal to an older version means pull only.
    const std::vector<TCase> cases = {
        {"nothing to do", v1, false, 1, {"-"}, {"-"}},
        {"push a change", localEdit, false, 1, {"", "a.vdp", ""}, {"-"}},
        {"push a removal", localRemoval, false, 1, {"", "", "a.vdp"}, {"-"}},
        {"pull, pictures included", v1, true, 1, {"-"}, {"c.vdp", "Main.vdk,img/p.png", ""}},
        {"conflict", localEdit, true, 1, {"", "Main.vdk,a.vdp,img/p.png", "c.vdp"}, {"c.vdp", "Main.vdk,a.vdp,img/p.png", ""}},
        {"same change on both sides", cloudNext, true, 1, {"-"}, {"-"}},
        {"no base, same content", v1, false, 0, {"-"}, {"-"}},
        {"base the service never had", v1, false, 99, {"-"}, {"-"}},
        {"no base, an old version's content: only behind", v1, true, 0, {"-"}, {"c.vdp", "Main.vdk,img/p.png", ""}},
        {"no base, content of no version", localEdit, true, 0, {"", "Main.vdk,a.vdp,img/p.png", "c.vdp"}, {"c.vdp", "Main.vdk,a.vdp,img/p.png", ""}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        // A fresh project for each row, because the pushes of one row would otherwise become the
        // history of the next.
        const QString id = Id("-") + QString::number(n++);
        ASSERT_EQ(Push(id, v1, 0)[QStringLiteral("code")].toInt(), 0) << c.Name;
        if (c.CloudMovedOn)
            ASSERT_EQ(Push(id, cloudNext, 1)[QStringLiteral("version")].toInteger(), 2) << c.Name;
        const QJsonObject reply = PreSync(id, c.Local, c.Base);
        ASSERT_EQ(reply[QStringLiteral("code")].toInt(), 0) << c.Name;
        EXPECT_EQ(reply[QStringLiteral("version")].toInteger(), c.CloudMovedOn ? 2 : 1) << c.Name;
        for (const auto& [member, expected] : {std::pair{"push", c.Push}, std::pair{"pull", c.Pull}}) {
            const QJsonValue diff = reply[QLatin1String(member)];
            if (expected == QStringList{QStringLiteral("-")}) {
                EXPECT_TRUE(diff.isNull()) << c.Name << " " << member;
                continue;
            }
            // Always three strings, even where a part is empty, so that the list lines up with the
            // expected one.
            QStringList got;
            for (const char* part : {"added", "updated", "removed"})
                got << Names(diff, part).join(QLatin1Char(','));
            EXPECT_EQ(got, expected) << c.Name << " " << member;
        }
    }
}

TEST_F(SyncModel, FirstUploadCreatesTheProjectAndPullServesTheChangedEntries)
{
    const QString id = Id("");
    const TEntries v1{{"Main.vdk", "index"}, {"a.vdp", "a1"}};
    const QJsonObject first = PreSync(id, v1, 0);
    EXPECT_EQ(Names(first[QStringLiteral("push")], "added"), (QStringList{"Main.vdk", "a.vdp"}));
    EXPECT_TRUE(first[QStringLiteral("ID")].toString().isEmpty());
    const QJsonObject pushed = Push(id, v1, 0);
    ASSERT_EQ(pushed[QStringLiteral("code")].toInt(), 0);
    EXPECT_EQ(pushed[QStringLiteral("ID")].toString().size(), 36);
    EXPECT_EQ(pushed[QStringLiteral("version")].toInteger(), 1);

    // Against version 1 this state has one file with other bytes, one the cloud does not know and
    // one that is equal. With base 0 and content of no stored version, preSync offers a pull diff
    // that updates a.vdp and removes gone.vdp.
    const TEntries old{{"Main.vdk", "index"}, {"a.vdp", "a0"}, {"gone.vdp", "x"}};
    const QJsonObject check = PreSync(id, old, 0);
    const QJsonObject pulled = Call(&TSyncHandler::Pull, Accounts().Ann,
                                    {{QStringLiteral("id"), id}, {QStringLiteral("version"), QStringLiteral("1")},
                                     {QStringLiteral("diff"), QString::fromUtf8(QJsonDocument(check[QStringLiteral("pull")].toObject()).toJson())}});
    ASSERT_EQ(pulled[QStringLiteral("code")].toInt(), 0) << pulled[QStringLiteral("message")].toString().toStdString();
    EXPECT_EQ(Names(check[QStringLiteral("pull")], "removed"), QStringList{"gone.vdp"});
    const QString url = pulled[QStringLiteral("URL")].toString();
    // Takes the last part of the URL's path up to its first dot, which is the key PatchFile
    // expects. The URL itself is never fetched; the handler is asked directly.
    const std::optional<std::string> archive = Handler.PatchFile(url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
    ASSERT_TRUE(archive.has_value()) << url.toStdString();
    const std::vector<TSyncArchiveEntry> entries = TSyncArchive::Read(*archive, 1 << 20);
    // One entry only: Main.vdk is equal on both sides, and the removal of gone.vdp needs no bytes.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, QStringLiteral("a.vdp"));
    EXPECT_EQ(entries[0].Bytes, "a1");

    // A pull against a version that is no longer current is refused, not served stale.
    Push(id, {{"Main.vdk", "index"}, {"a.vdp", "a3"}}, 1);
    const QJsonObject stale = Call(&TSyncHandler::Pull, Accounts().Ann,
                                   {{QStringLiteral("id"), id}, {QStringLiteral("version"), QStringLiteral("1")},
                                    {QStringLiteral("diff"), QString::fromUtf8(QJsonDocument(check[QStringLiteral("pull")].toObject()).toJson())}});
    EXPECT_EQ(stale[QStringLiteral("code")].toInt(), int(TReplyCode::StaleVersion));
}

TEST_F(SyncModel, BadOrStalePushesAreRefusedAndChangeNothing)
{
    const QString id = Id("");
    const TEntries v1{{"Main.vdk", "index"}, {"a.vdp", "a1"}};
    ASSERT_EQ(Push(id, v1, 0)[QStringLiteral("code")].toInt(), 0);
    const TSyncIndex before = CloudIndex(id);

    const TEntries edit{{"Main.vdk", "index"}, {"a.vdp", "a2"}, {"b.vdp", "b1"}};
    // The correct diff against version 1: a.vdp updated, b.vdp added. Most rows below spoil one
    // thing about it or its patch, so the refusal can be traced to that one thing.
    const QJsonObject diff = PreSync(id, edit, 1)[QStringLiteral("push")].toObject();
    const TEntries patch{{"a.vdp", "a2"}, {"b.vdp", "b1"}};
    std::vector<TSyncArchiveEntry> twice = ArchiveEntries(patch);
    twice.push_back({QStringLiteral("a.vdp"), "a2"});
    std::string truncated = TSyncArchive::Write(ArchiveEntries(patch));
    // Cut at the end, where a ZIP keeps its central directory, so the entries' own data may still
    // be there while the archive as a whole is broken.
    truncated.resize(truncated.size() - 30);
    // 2,097,152 bytes against a quota of 1,048,576. The MD5 announced for it is right, so the size
    // is the only reason left to refuse it.
    const std::string big(2 << 20, 'x');
    QJsonObject bigDiff = diff;
    bigDiff[QStringLiteral("index")] = QJsonObject{{QStringLiteral("added"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("big.vdp")}, {QStringLiteral("MD5"), Md5Of(big)}}}}};
    // Goes with an empty patch, so the announced entry is missing as well; the expected BadPath
    // shows that the name is judged before the contents.
    QJsonObject climbing = diff;
    climbing[QStringLiteral("index")] = QJsonObject{{QStringLiteral("added"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("../x")}, {QStringLiteral("MD5"), Md5Of("x")}}}}};
    struct TCase {
        const char* Name;
        QJsonObject Reply;
        TReplyCode Code;
    };
    // The pushes run here, one after the other, while the list is being built, not in the loop
    // below. The loop therefore sees the state after the last of them: if one push got through,
    // the version and index checks fail for every row, and only the code check tells which row it
    // was.
    const std::vector<TCase> cases = {
        {"stale base", PushPatch(id, diff, patch, 0), TReplyCode::StaleVersion},
        {"entry missing", PushPatch(id, diff, {{"a.vdp", "a2"}}, 1), TReplyCode::BadPatch},
        {"bytes not as announced", PushPatch(id, diff, {{"a.vdp", "a2"}, {"b.vdp", "lie"}}, 1), TReplyCode::BadPatch},
        {"entry not announced", PushPatch(id, diff, {{"a.vdp", "a2"}, {"b.vdp", "b1"}, {"c.vdp", "c"}}, 1), TReplyCode::BadPatch},
        {"duplicate names", PushArchive(id, diff, TSyncArchive::Write(twice), 1), TReplyCode::BadPatch},
        {"truncated archive", PushArchive(id, diff, truncated, 1), TReplyCode::BadPatch},
        {"over the quota", PushPatch(id, bigDiff, {{"big.vdp", big}}, 1), TReplyCode::QuotaExceeded},
        {"name leaving the project", PushPatch(id, climbing, {}, 1), TReplyCode::BadPath},
        {"no login", PushPatch(id, diff, patch, 1, QStringLiteral("nobody")), TReplyCode::BadToken},
        {"a blank id", PushPatch(QStringLiteral("  "), diff, patch, 1), TReplyCode::MissingField},
        {"no patch file",
         Call(&TSyncHandler::Push, Accounts().Ann,
              {{QStringLiteral("id"), id}, {QStringLiteral("diff"), QString::fromUtf8(QJsonDocument(diff).toJson())},
               {QStringLiteral("version"), QStringLiteral("1")}}),
         TReplyCode::MissingField},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Reply[QStringLiteral("code")].toInt(), int(c.Code)) << c.Name << ": "
                                                                        << c.Reply[QStringLiteral("message")].toString().toStdString();
        EXPECT_EQ(CloudVersion(id), 1) << c.Name;
        EXPECT_EQ(CloudIndex(id), before) << c.Name;
    }
    // The unspoiled diff and patch on the right base. Without this, the rows above could have been
    // refused for a fault they all share.
    EXPECT_EQ(PushPatch(id, diff, patch, 1)[QStringLiteral("code")].toInt(), 0) << "the good push still goes through";
    EXPECT_EQ(CloudVersion(id), 2);
}

// A stored file costs its size under every name the state gives it, so one
// upload cannot be named a thousand times for free; renaming costs nothing
// more, and an account beyond a lowered quota may still push what frees room.
TEST_F(SyncModel, EveryNameOfAStoredFileCostsItsSizeAgainstTheQuota)
{
    const std::string pic(30 << 10, 'p');
    const qint64 before = Store.StoredBytes(AnnId());
    // Room for 40,960 bytes beyond what the account already holds from other tests. A picture of
    // 30,720 bytes fits once but not twice.
    TSyncHandler tight{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }, before + (40 << 10), Inflate};
    Using = &tight;
    const QString id = Id("");
    // Sends the diff with an empty patch, which can only succeed if the service already has the
    // bytes of every name in it.
    const auto nameOnly = [&](const TEntries& local, qint64 base) {
        return PushPatch(id, PreSync(id, local, base)[QStringLiteral("push")].toObject(), {}, base);
    };
    EXPECT_EQ(Push(Id("-both"), {{"Main.vdk", "i"}, {"a.png", pic}, {"b.png", pic}}, 0)[QStringLiteral("code")].toInt(),
              int(TReplyCode::QuotaExceeded)) << "one patch naming the bytes twice";
    ASSERT_EQ(Push(id, {{"Main.vdk", "i"}, {"a.png", pic}}, 0)[QStringLiteral("code")].toInt(), 0);
    const TSyncIndex first = CloudIndex(id);

    // The bytes for b.png are already stored under a.png and nothing is uploaded, yet the state
    // would count 61,441 bytes: twice 30,720 and one for Main.vdk.
    const QJsonObject again = nameOnly({{"Main.vdk", "i"}, {"a.png", pic}, {"b.png", pic}}, 1);
    EXPECT_EQ(again[QStringLiteral("code")].toInt(), int(TReplyCode::QuotaExceeded)) << "the stored bytes named again, none sent";
    EXPECT_EQ(CloudIndex(id), first);
    EXPECT_EQ(CloudVersion(id), 1);

    // One name goes and another comes for the same bytes, so the state still counts 30,721 and
    // stays within the quota.
    const QJsonObject renamed = nameOnly({{"Main.vdk", "i"}, {"c.png", pic}}, 1);
    EXPECT_EQ(renamed[QStringLiteral("code")].toInt(), 0) << renamed[QStringLiteral("message")].toString().toStdString();
    EXPECT_EQ(CloudIndex(id).value(QStringLiteral("c.png")), Md5Of(pic));

    // Now only 10,240 bytes are allowed on top, while the project alone counts 30,721. Adding the
    // four bytes of d.txt is refused; dropping the picture leaves one byte and passes.
    TSyncHandler lowered{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }, before + (10 << 10), Inflate};
    Using = &lowered;
    EXPECT_EQ(Push(id, {{"Main.vdk", "i"}, {"c.png", pic}, {"d.txt", "more"}}, 2)[QStringLiteral("code")].toInt(),
              int(TReplyCode::QuotaExceeded));
    EXPECT_EQ(Push(id, {{"Main.vdk", "i"}}, 2)[QStringLiteral("code")].toInt(), 0) << "a removal beyond the quota";
    // Both other handlers are locals of this test, so the fixture must not keep pointing at them.
    Using = &Handler;
}

TEST_F(SyncModel, CommitCutHalfWayKeepsThePreviousVersionWhole)
{
    const QString id = Id("");
    ASSERT_EQ(Push(id, {{"Main.vdk", "index"}, {"a.vdp", "a1"}}, 0)[QStringLiteral("code")].toInt(), 0);
    const TSyncIndex before = CloudIndex(id);
    // Throws from inside the commit, after the push has passed its checks, as a failing disk
    // would. It has to be cleared afterwards, or later commits through this store would throw too.
    Store.MidCommitHook = [] { throw ESqliteError("disk gone"); };
    EXPECT_THROW(Push(id, {{"Main.vdk", "index"}, {"a.vdp", "a2"}}, 1), ESqliteError);
    Store.MidCommitHook = nullptr;
    EXPECT_EQ(CloudVersion(id), 1);
    EXPECT_EQ(CloudIndex(id), before);
    // Looks for the new bytes by their MD5: version and index alone would not show a blob left
    // behind by the aborted push.
    EXPECT_FALSE(Store.HasBlob(Store.FindByLocal(AnnId(), id)->Row, Md5Of("a2"))) << "the blobs went with the transaction";
}

// A state's archive is put together from the stored packed entries: what a
// client sent deflated travels on as it came, the rest is deflated once,
// and a store kept before packed entries existed still serves its states.
TEST_F(SyncModel, StateArchivesHoldTheStoredBytesDeflatedOnceAlsoForOldStores)
{
    const QString id = Id("");
    std::string page;
    // Repetitive text of 16,690 bytes, which deflates well. The random bytes below hardly deflate
    // at all, so together they show whether an archive really was compressed.
    for (int i = 0; i < 400; ++i)
        page += "<com name=\"Button" + std::to_string(i) + "\" left=\"10\" top=\"20\"/>";
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = char(QRandomGenerator::global()->generate());
    const TEntries v1{{"Main.vdk", "<project/>"}, {"VBX/a.vbx", page}, {"img/noise.png", noise}, {"empty.txt", ""}};
    // The client deflates its patch.
    const QJsonObject diff = PreSync(id, v1, 0)[QStringLiteral("push")].toObject();
    // Each entry is deflated here and WritePacked only puts them together, so the service receives
    // deflated data, unlike in the tests that go through PushPatch.
    std::vector<TSyncPackedEntry> patch;
    for (const auto& [name, bytes] : v1)
        patch.push_back({name, TSyncArchive::Pack(bytes)});
    ASSERT_EQ(PushArchive(id, diff, TSyncArchive::WritePacked(patch), 0)[QStringLiteral("code")].toInt(), 0);
    const TSyncProject project = *Store.FindByLocal(AnnId(), id);

    const auto served = [&](TSyncHandler& handler) {
        const std::shared_ptr<const std::string> archive = handler.StateArchive(project, 1);
        // An entry under a name that v1 does not have makes the comparison fail with a readable
        // cause, where reading through the null pointer would crash the test.
        if (!archive)
            return TEntries{{"no archive", ""}};
        TEntries entries;
        for (TSyncArchiveEntry& e : TSyncArchive::Read(*archive, 1 << 20))
            entries[e.Name] = std::move(e.Bytes);
        // The bound is 4096 + 16,690 / 4 = 8268 bytes. The four files undeflated take 20,796, so a
        // page stored as it is would go well over it.
        EXPECT_LT(archive->size(), noise.size() + page.size() / 4) << "the page travels deflated";
        return entries;
    };
    EXPECT_EQ(served(Handler), v1);
    // Compares the pointers, not the contents: two archives assembled separately would be equal in
    // bytes and still fail here.
    EXPECT_EQ(Handler.StateArchive(project, 1), Handler.StateArchive(project, 1)) << "assembled once";

    // A store from before packed entries: the blobs alone, and a service
    // just started, which has kept no archive yet.
    TSqliteStatement forget(Db, "DELETE FROM sync_packed WHERE project_id = ?1");
    forget.Bind(1, int64_t(project.Row)).Execute();
    // A new handler is needed because the first one still keeps the finished archive and could
    // answer without looking at the store.
    TSyncHandler restarted{Store, AccountStore, [] { return QStringLiteral("http://127.0.0.1:1/v5"); }, 1 << 20, Inflate};
    EXPECT_EQ(served(restarted), v1) << "served from the blobs";
    TSqliteStatement count(Db, "SELECT COUNT(*) FROM sync_packed WHERE project_id = ?1");
    ASSERT_TRUE(count.Bind(1, int64_t(project.Row)).Step());
    // One row for each of the four files, the empty one included. They were deleted above, so
    // serving the state must have written them again.
    EXPECT_EQ(count.ColumnInt(0), 4) << "packed once and kept";
}

TEST_F(SyncModel, UsersNeverReachEachOthersProjects)
{
    const QString id = Id("");
    const QJsonObject pushed = Push(id, {{"Main.vdk", "ann's"}}, 0);
    const QString cloudId = pushed[QStringLiteral("ID")].toString();
    const QString bob = Accounts().Bob;
    EXPECT_TRUE(PreSync(id, {{"Main.vdk", "bob's"}}, 0, bob)[QStringLiteral("ID")].toString().isEmpty())
        << "the same local ID is another project for another user";
    // Bob names Ann's project by its real cloud ID and is told that it does not exist, the same
    // answer as for an ID never given out. Ann's version is checked afterwards, since Delete is
    // among the calls.
    for (auto endpoint : {&TSyncHandler::Download, &TSyncHandler::Delete, &TSyncHandler::Config})
        EXPECT_EQ(Call(endpoint, bob, {{QStringLiteral("ID"), cloudId}})[QStringLiteral("code")].toInt(), int(TReplyCode::NotFound));
    EXPECT_EQ(Call(&TSyncHandler::Exists, QString(), {{QStringLiteral("id"), id}})[QStringLiteral("code")].toInt(), int(TReplyCode::BadToken));
    EXPECT_EQ(CloudVersion(id), 1);
    const QJsonObject exists = Call(&TSyncHandler::Exists, Accounts().Ann, {{QStringLiteral("id"), id}});
    EXPECT_TRUE(exists[QStringLiteral("exist")].toBool());
    EXPECT_EQ(exists[QStringLiteral("ID")].toString(), cloudId);
}

// Two installations push on the same base at once through the real service:
// exactly one wins, the other is told to sync again.
TEST(SyncService, ConcurrentPushesOnOneBaseCommitOnceAndACutBodyCommitsNothing)
{
    // Runs on the folder where Ann was registered, so her token is valid in the service's process
    // too. The short deadline keeps the wait for the cut body below to about a second and a half.
    TServiceProcess service(Accounts().Folder, {QStringLiteral("--request-deadline"), QStringLiteral("1500")});
    ASSERT_TRUE(service.IsRunning());
    const std::string token = Accounts().Ann.toStdString();
    const std::string diff = R"({"index":{"added":[{"name":"Main.vdk","MD5":")" + Md5Of("x").toStdString() + R"("}]}})";
    const std::string patch = TSyncArchive::Write({{QStringLiteral("Main.vdk"), "x"}});
    // Each thread writes its own element, so no lock is needed. The -1 remains if a client never
    // gets as far as storing a code, and then the check on the smaller value fails.
    int codes[2] = {-1, -1};
    std::thread clients[2];
    for (int i = 0; i < 2; ++i)
        clients[i] = std::thread([&, i] {
            TServiceClient client(service);
            codes[i] = client.Post("/sync/push?Token=" + token,
                                   {TServiceClient::Field("id", "concurrent"), TServiceClient::Field("version", "0"),
                                    TServiceClient::Field("diff", diff), TServiceClient::File("patch", patch, "p.zip")}).Code();
        });
    for (std::thread& t : clients)
        t.join();
    // Either client may win, so the codes are compared by size and not by index: one 0 for the
    // commit and one StaleVersion for the push that found version 1 already there.
    EXPECT_EQ(std::min(codes[0], codes[1]), 0);
    EXPECT_EQ(std::max(codes[0], codes[1]), int(TReplyCode::StaleVersion));

    // A body that stops half-way never reaches the handler.
    httplib::Client raw("127.0.0.1", service.Port());
    // In seconds, ten times the service's deadline, so the service gives up on the request before
    // this client does.
    raw.set_read_timeout(15);
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\ncut\r\n--b\r\nContent-Disposition: form-data; name=\"patch\"; filename=\"p\"\r\n\r\n"
        + patch.substr(0, patch.size() / 2);
    // Promises 100 bytes more than are sent, so the service keeps waiting for the rest until its
    // deadline. The body also ends in the middle of the patch, without a closing boundary.
    httplib::Headers headers{{"Content-Length", std::to_string(body.size() + 100)}};
    raw.Post("/v5/sync/push?Token=" + token, headers, body, "multipart/form-data; boundary=b");
    TServiceClient client(service);
    const TRawReply exists = client.PostBody("/sync/exists?Token=" + token, R"({"id":"cut"})", "application/json");
    // Code 0 shows that the service still answers properly after the cut request, and the missing
    // project shows that nothing of it was stored.
    EXPECT_EQ(exists.Code(), 0);
    EXPECT_FALSE(exists.Json["exist"].GetBool());
    EXPECT_EQ(service.Stop(), 0);
    // The token was part of each request's query above, so a log line that repeated the query
    // would contain it. The output is read after Stop, when no more lines can follow.
    EXPECT_FALSE(service.ErrorOutput().contains(QString::fromStdString(token))) << "tokens never reach the log";
}
