// The service's own units, in process: path checks, request field parsing,
// the command line, the secret file, the room uploads unpack in and the
// files behind download links.
#include "InflateBudget.h"
#include "LinkedFiles.h"
#include "RequestFields.h"
#include "RequestSignature.h"
#include "SafePath.h"
#include "ServiceOptions.h"
#include "ServiceRouter.h"
#include "ServiceSecret.h"
#include "SyncArchive.h"

#include "common/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>


using namespace PlvService;

TEST(SafePath, AcceptsOnlyRelativePathsThatStayInside)
{
    const struct {
        const char* Path;
        bool Safe;
    } cases[] = {
        {"a.txt", true},       {"logs/a.txt", true},    {"a..b.txt", true},    {"", false},
        {"..", false},         {".", false},            {"../a", false},       {"a/../b", false},
        {"a/..", false},       {"/etc/passwd", false},  {"a//b", false},       {"a\\b", false},
        {"C:x", false},        {"a\tb", false},         {"a/./b", false},      {"a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRelativePath(QString::fromLatin1(c.Path)), c.Safe) << c.Path;

    EXPECT_EQ(SafeBaseName(QStringLiteral("C:\\Users\\me\\crash.log")), QStringLiteral("crash.log"));
    EXPECT_EQ(SafeBaseName(QStringLiteral("dir/sub/file.txt")), QStringLiteral("file.txt"));
    EXPECT_TRUE(SafeBaseName(QStringLiteral("dir/..")).isEmpty());
    EXPECT_TRUE(SafeBaseName(QStringLiteral("dir/")).isEmpty());
}

TEST(RequestFields, DecodesQueryAndUrlEncodedForms)
{
    const TRequestFields fields = TRequestFields::FromParts(
        "/v5/x?Token=a%2Bb+c&empty=&bare&bad=%zz%4&utf=%C3%A9", "application/x-www-form-urlencoded; charset=utf-8",
        "messageID=M%261&Token=formToken");
    const TFieldPairs expectedQuery = {{QStringLiteral("Token"), QStringLiteral("a+b c")},
                                       {QStringLiteral("empty"), QString()},
                                       {QStringLiteral("bare"), QString()},
                                       {QStringLiteral("bad"), QStringLiteral("%zz%4")},
                                       {QStringLiteral("utf"), QStringLiteral("\u00e9")}};
    EXPECT_EQ(fields.Query(), expectedQuery);
    EXPECT_EQ(fields.Value(QStringLiteral("messageID")), QStringLiteral("M&1"));
    // The token is the query's; form fields win for everything else.
    EXPECT_EQ(fields.Token(), QStringLiteral("a+b c"));
    EXPECT_EQ(fields.Value(QStringLiteral("Token")), QStringLiteral("formToken"));
    EXPECT_TRUE(fields.BodyError().isEmpty());
    EXPECT_FALSE(fields.IsSigned());
}

TEST(RequestFields, ReadsJsonObjectsAndNamesBadOnes)
{
    const TRequestFields good = TRequestFields::FromParts("/v5/x", "application/json", R"({"a":"t","n":12,"b":true,"o":{"k":1}})");
    EXPECT_EQ(good.Value(QStringLiteral("a")), QStringLiteral("t"));
    EXPECT_EQ(good.Value(QStringLiteral("n")), QStringLiteral("12"));
    EXPECT_EQ(good.Value(QStringLiteral("b")), QStringLiteral("true"));
    EXPECT_EQ(good.Value(QStringLiteral("o")), QStringLiteral("{\"k\":1}"));

    // Nesting far beyond any request would overflow the stack of the writer
    // that turns nested members back into text.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& body : {std::string("{"), std::string("[]"), std::string("\"text\""), std::string(), deep}) {
        const TRequestFields bad = TRequestFields::FromParts("/v5/x", "application/json", body);
        EXPECT_TRUE(bad.BodyError().startsWith(QStringLiteral("Bad JSON body"))) << body.substr(0, 20);
    }
    const std::string nested = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_EQ(TRequestFields::FromParts("/v5/x", "application/json", nested).Value(QStringLiteral("a")).size(), 200);
}

TEST(RequestFields, SignedPairsComeFromWhereTheSignatureIs)
{
    const TRequestFields inQuery = TRequestFields::FromParts("/v5/x?a=1&sign=S", "application/x-www-form-urlencoded", "b=2");
    EXPECT_TRUE(inQuery.IsSigned());
    EXPECT_EQ(inQuery.SignedPairs(), (TFieldPairs{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("sign"), QStringLiteral("S")}}));
    const TRequestFields inForm = TRequestFields::FromParts("/v5/x?Token=t", "application/x-www-form-urlencoded", "b=2&sign=S");
    EXPECT_EQ(inForm.SignedPairs(), (TFieldPairs{{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("sign"), QStringLiteral("S")}}));
}

TEST(ServiceOptions, ReadsTheCommandLine)
{
    QString error;
    const auto options = TServiceOptions::Parse({QStringLiteral("--data"), QStringLiteral("/d"), QStringLiteral("--port"),
                                                 QStringLiteral("8457"), QStringLiteral("--secret-file"), QStringLiteral("/s.ini"),
                                                 QStringLiteral("--max-body"), QStringLiteral("1000")},
                                                error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->DataFolder, QStringLiteral("/d"));
    EXPECT_EQ(options->Port, 8457);
    EXPECT_EQ(options->SecretFile, QStringLiteral("/s.ini"));
    EXPECT_EQ(options->MaxBodyBytes, 1000u);
    EXPECT_FALSE(TServiceOptions::Parse({QStringLiteral("--data"), QStringLiteral("/d"), QStringLiteral("--max-body"), QStringLiteral("0")}, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ServiceSecret, CreatesAPrivateSecretOnceAndKeepsIt)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/config/service.ini");
    const QString secret = TServiceSecret::LoadOrCreate(file);
    EXPECT_EQ(secret.size(), 40);
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_EQ(TServiceSecret::LoadOrCreate(file), secret);
    EXPECT_EQ(TestSupport::ReadAll(file), "[Service]\nsignSecret=" + secret.toUtf8() + "\n");
}

TEST(ServiceSecret, ReadsTheKeyOnlyInItsSection)
{
    EXPECT_EQ(TServiceSecret::ReadKey("[Other]\nsignSecret=wrong\n[service]\n; note\n SignSecret = right \n"), QStringLiteral("right"));
    EXPECT_TRUE(TServiceSecret::ReadKey("signSecret=nosection\n").isEmpty());

    // A settings file without the key keeps what it had.
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/service.ini");
    TestSupport::WriteAll(file, "[Service]\nserviceBase=http://127.0.0.1:1\n");
    const QString secret = TServiceSecret::LoadOrCreate(file);
    EXPECT_EQ(secret.size(), 40);
    EXPECT_TRUE(TestSupport::ReadAll(file).startsWith("[Service]\nserviceBase=http://127.0.0.1:1\n"));
}

// The room uploads unpack in: a share is held until its lease ends; one that
// finds no room within the wait is refused with the busy code the program
// shows; an upload larger than the whole room runs alone; an account that
// holds some of the room cannot take more than half of it, and the rest
// stays for the others.
TEST(InflateBudget, HoldsSharesUntilTheyEndAndRefusesAsBusyWhenFull)
{
    constexpr qint64 Ann = 1;
    constexpr qint64 Ben = 2;
    // Room for 30 unpacked bytes, whatever an unpacked byte holds.
    TInflateBudget budget(30 * TInflateBudget::HeldPerUnpackedByte, std::chrono::milliseconds(50));
    const auto refused = [&](qint64 account, qint64 unpacked) {
        try {
            budget.Take(account, unpacked);
        } catch (const EServiceRefusal& refusal) {
            EXPECT_EQ(refusal.Code(), TReplyCode::ServiceBusy);
            EXPECT_TRUE(refusal.Message().contains(QStringLiteral("try again"))) << refusal.Message().toStdString();
            return true;
        }
        return false;
    };
    {
        const TInflateBudget::TLease first = budget.Take(Ann, 20);
        EXPECT_TRUE(refused(Ben, 20));
        EXPECT_TRUE(refused(Ann, 5)) << "one account's uploads hold at most half of the room";
        const TInflateBudget::TLease second = budget.Take(Ben, 10);
        EXPECT_TRUE(refused(Ben, 1));
    }
    {
        const TInflateBudget::TLease whole = budget.Take(Ann, 1000);
        EXPECT_TRUE(refused(Ben, 1)) << "an upload beyond the room holds all of it";
    }
    {
        const TInflateBudget::TLease first = budget.Take(Ann, 7);
        const TInflateBudget::TLease second = budget.Take(Ann, 8);
        EXPECT_TRUE(refused(Ann, 1)) << "half of the room is Ann's";
        EXPECT_FALSE(refused(Ben, 15)) << "the other half is left for Ben";
    }
    EXPECT_FALSE(refused(Ann, 30)) << "every share was given back";
}

// A handler that finds the service busy deep inside its work raises the
// refusal; the reply carries the code and the words the program shows, as
// an answer the program reads (HTTP 200), not an internal error.
TEST(ServiceRouter, AnswersARefusalRaisedInsideAHandlerWithItsCode)
{
    const TRequestSignature signer(QStringLiteral("secret"));
    TServiceRouter router(signer, QStringLiteral("/v5"));
    router.Add(QStringLiteral("POST"), QStringLiteral("/sync/push"), [](const TRequestFields&) -> TServiceReply {
        throw EServiceRefusal(TReplyCode::ServiceBusy, QStringLiteral("The service is busy. Please try again in a minute."));
    });
    const TRouteResult result = router.Dispatch(QStringLiteral("POST"), QStringLiteral("/v5/sync/push"),
                                                TRequestFields::FromParts("/v5/sync/push", "application/x-www-form-urlencoded", "a=1"));
    EXPECT_EQ(result.HttpStatus, 200);
    EXPECT_EQ(result.Code, 1018);
    EXPECT_NE(result.Body.find("Please try again in a minute."), std::string::npos) << result.Body;
}

// Download archives live in files of their own while their link does: a
// fetch begun before the link expires reads to the end, the file goes when
// the link expires, and a start removes what an earlier run left.
TEST(LinkedFiles, KeepsEachArchiveInAFileUntilItsLinkExpires)
{
    const QString folder = TestSupport::NewTempFolder() + QStringLiteral("/links");
    QDir().mkpath(folder);
    QFile left(folder + QStringLiteral("/0123456789abcdef0123456789abcdef.zip"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    TLinkedFiles links(folder, std::chrono::milliseconds(300), 1 << 30, 16);
    EXPECT_TRUE(QDir(folder).isEmpty()) << "a link does not outlive the service";
    const std::string big(1 << 20, 'b');
    const QString key = links.Keep(links.TakeSlot(1), [&](TZipWriter& zip) {
        zip.AddStored(QStringLiteral("index.xml"), "<index/>");
        zip.AddStored(QStringLiteral("c.xml"), big);
    });
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{key + QStringLiteral(".zip")});
    const std::shared_ptr<QFile> open = links.Open(key);
    ASSERT_TRUE(open);
    EXPECT_FALSE(links.Open(QStringLiteral("00000000000000000000000000000000")));

    const QDeadlineTimer deadline(10000);
    while (!QDir(folder).isEmpty() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(QDir(folder).isEmpty()) << "the file goes when its link expires";
    EXPECT_FALSE(links.Open(key));
    const std::vector<TSyncArchiveEntry> entries = TSyncArchive::Read(open->readAll().toStdString(), 1 << 22);
    ASSERT_EQ(entries.size(), 2u) << "a fetch begun in time reads to the end";
    EXPECT_EQ(entries[1].Bytes, big);
}

// A single link holds its slot until it expires, so the service's count of
// them cannot leak: a slot that goes unused, or whose archive is refused,
// is given back at once, and one held by a link when the link expires.
TEST(LinkedFiles, ASingleLinkHoldsItsSlotUntilItExpires)
{
    TLinkedFiles links(TestSupport::NewTempFolder() + QStringLiteral("/links"), std::chrono::milliseconds(300), 1 << 20, 1);
    const auto slotFree = [&] {
        try {
            links.TakeSlot(2);
            return true;
        } catch (const EServiceRefusal& refusal) {
            EXPECT_EQ(refusal.Code(), TReplyCode::ServiceBusy);
            return false;
        }
    };
    {
        const TLinkedFiles::TSlot unused = links.TakeSlot(1);
        EXPECT_FALSE(slotFree());
    }
    EXPECT_TRUE(slotFree()) << "an unused slot is given back";
    EXPECT_THROW(links.Keep(links.TakeSlot(1), [](TZipWriter& zip) { zip.AddStored(QStringLiteral("c.xml"), std::string(2 << 20, 'x')); }),
                 EServiceRefusal);
    EXPECT_TRUE(slotFree()) << "the slot of a refused archive is given back";

    const QString key = links.Keep(links.TakeSlot(1), [](TZipWriter& zip) { zip.AddStored(QStringLiteral("index.xml"), "<index/>"); });
    EXPECT_TRUE(links.Open(key));
    EXPECT_FALSE(slotFree()) << "the link holds its slot";
    const QDeadlineTimer deadline(10000);
    while (!slotFree() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(links.Open(key));
    EXPECT_TRUE(slotFree()) << "the slot comes back when the link expires";
}

// Links to one named content share its file, written once; the file stays
// while any of them lives, and dropping the content ends every link to it.
TEST(LinkedFiles, LinksToOneContentShareItsFileUntilTheLastExpiresOrItIsDropped)
{
    const QString folder = TestSupport::NewTempFolder() + QStringLiteral("/links");
    TLinkedFiles links(folder, std::chrono::milliseconds(600), 1 << 30, 16);
    int written = 0;
    const auto write = [&](TZipWriter& zip) {
        ++written;
        zip.AddStored(QStringLiteral("index.xml"), "<index/>");
    };
    const QString first = links.Keep(QStringLiteral("lib-a-v1"), write);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const QString second = links.Keep(QStringLiteral("lib-a-v1"), write);
    const QString other = links.Keep(QStringLiteral("lib-b-v1"), write);
    EXPECT_EQ(written, 2) << "the second link to lib-a-v1 wrote nothing";
    EXPECT_NE(first, second);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    ASSERT_TRUE(links.Open(first));
    ASSERT_TRUE(links.Open(second));

    const QDeadlineTimer firstGone(10000);
    while (links.Open(first) && !firstGone.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(links.Open(second)) << "the file stays while the later link lives";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/lib-a-v1.zip")));

    links.Drop(QStringLiteral("lib-a-"));
    EXPECT_FALSE(links.Open(second));
    EXPECT_TRUE(links.Open(other));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("lib-b-v1.zip")});
}
