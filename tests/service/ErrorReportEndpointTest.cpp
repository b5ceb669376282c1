// "/feedback/error" over HTTP: what is stored, and what is refused.
#include "ServiceClient.h"

#include "AccountStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Posts error reports to a running service and checks both the reply and what lands on disk under
// its data folder. Tests start from one valid set of fields, change or add an item, and then read
// the stored summary or count the report folders. Refused uploads must leave no report behind. The
// quota test at the end has no fixture, because its accounts must be in the database before the
// service starts.
class ErrorReportEndpoint : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    QString ReportsFolder() const { return Service.DataFolder() + QStringLiteral("/reports"); }
    // One subfolder for each stored report, so the size of this list is the number of reports
    // kept.
    QStringList StoredReports() const { return QDir(ReportsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    rapidjson::Document ReadSummary(int64_t id) const
    {
        rapidjson::Document summary;
        // The id from the reply is also the name of the report's folder.
        const QByteArray text = TestSupport::ReadAll(ReportsFolder() + QStringLiteral("/%1/report.json").arg(id));
        summary.Parse(text.constData(), text.size());
        return summary;
    }

    // The order matters: a test below empties the stack by its position, items[3].
    static httplib::MultipartFormDataItems ValidFields()
    {
        return {TServiceClient::Field("version", "3.2.8"), TServiceClient::Field("module", "SavePage"),
                TServiceClient::Field("dataSource", ""), TServiceClient::Field("error", "#0 0x1234\r\n#1 0x5678"),
                TServiceClient::Field("system", "Linux\nx86_64")};
    }

    TServiceProcess Service;
    TServiceClient Client{Service};
};

} // namespace

TEST_F(ErrorReportEndpoint, StoresEveryFieldAndFile)
{
    auto items = ValidFields();
    // The length is given because the data holds a zero byte; without it the string would end
    // after "bin".
    items.push_back(TServiceClient::File("attachment", std::string("bin\0ary", 7), "crash.log"));
    const TRawReply reply = Client.Post("/feedback/error?clientversion=3.2.8", items);
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    const int64_t id = reply.Json["payload"]["id"].GetInt64();

    const rapidjson::Document summary = ReadSummary(id);
    ASSERT_TRUE(summary.IsObject());
    // A map merges repeated names, so a size of 5 means five different fields, with the attachment
    // not among them.
    QMap<QString, QString> fields;
    for (const auto& field : summary["fields"].GetArray())
        fields.insert(QString::fromUtf8(field["name"].GetString()), QString::fromUtf8(field["value"].GetString()));
    EXPECT_EQ(fields.size(), 5);
    // The line ends come back as sent, CRLF here and a bare LF in the next field.
    EXPECT_EQ(fields.value(QStringLiteral("error")), QStringLiteral("#0 0x1234\r\n#1 0x5678"));
    EXPECT_EQ(fields.value(QStringLiteral("system")), QStringLiteral("Linux\nx86_64"));
    // Sent with an empty value, and still recorded.
    EXPECT_TRUE(fields.contains(QStringLiteral("dataSource")));

    ASSERT_EQ(summary["files"].Size(), 1u);
    const auto& file = summary["files"][0];
    EXPECT_STREQ(file["fileName"].GetString(), "crash.log");
    // The stored path is relative to the reports folder, not to the report's own.
    EXPECT_EQ(TestSupport::ReadAll(ReportsFolder() + QLatin1Char('/') + QString::fromUtf8(file["storedPath"].GetString())),
              QByteArray("bin\0ary", 7));
}

TEST_F(ErrorReportEndpoint, AcceptsAnEmptyStackButNotAMissingOne)
{
    auto items = ValidFields();
    // Item 3 is "error": the field stays in the form with nothing in it, which differs from
    // leaving it out.
    items[3].content.clear();
    EXPECT_EQ(Client.Post("/feedback/error", items).Code(), 0);

    for (const char* dropped : {"version", "error"}) {
        httplib::MultipartFormDataItems partial;
        for (const auto& item : ValidFields()) {
            if (item.name != dropped)
                partial.push_back(item);
        }
        const TRawReply reply = Client.Post("/feedback/error", partial);
        EXPECT_EQ(reply.Code(), 1001) << dropped;
        EXPECT_TRUE(reply.Message().contains(QLatin1String(dropped)));
    }
    // The one report is that with the empty stack; the two refused forms stored nothing.
    EXPECT_EQ(StoredReports().size(), 1);
}

TEST_F(ErrorReportEndpoint, RefusesFileNamesThatLeaveTheFolder)
{
    // Covers climbing with either kind of slash, absolute paths of both systems and a bare "..".
    // Backslashes are refused too, although on Linux they are ordinary characters in a name.
    for (const char* name : {"../escape.txt", "a/../../escape.txt", "/etc/passwd", "C:\\Windows\\x.txt", "..", "a\\..\\..\\b"}) {
        auto items = ValidFields();
        items.push_back(TServiceClient::File("attachment", "data", name));
        const TRawReply reply = Client.Post("/feedback/error", items);
        EXPECT_EQ(reply.Code(), 1005) << name << " " << reply.Body;
    }
    EXPECT_TRUE(StoredReports().isEmpty());
    // Taken from the reports folder, both names ending in "escape.txt" would lead here.
    EXPECT_FALSE(QFile::exists(Service.DataFolder() + QStringLiteral("/escape.txt")));
}

TEST_F(ErrorReportEndpoint, RefusesFileNamesTooLongToStore)
{
    auto items = ValidFields();
    // 304 bytes with the extension, over the limit of 200 that the message names.
    items.push_back(TServiceClient::File("attachment", "data", std::string(300, 'n') + ".txt"));
    const TRawReply reply = Client.Post("/feedback/error", items);
    EXPECT_EQ(reply.Code(), 1005) << reply.Body;
    EXPECT_TRUE(reply.Message().contains(QStringLiteral("longer than 200 bytes"))) << reply.Body;
    EXPECT_TRUE(StoredReports().isEmpty());
    // Still serving.
    EXPECT_EQ(Client.Post("/feedback/error", ValidFields()).Code(), 0);
}

// The quota follows the account of a live token; every request without one
// shares one quota (a made-up token used to open a fresh quota each time),
// and the fields count as the files do.
TEST(ErrorReportQuota, EachAccountStoresUploadsUpToItsQuotaAndStrangersShareOne)
{
    // Shared by the setup below and the service, which finds the accounts and their tokens in the
    // same database.
    const QString folder = TestSupport::NewTempFolder();
    std::string alice, bob;
    {
        // The inner block destroys the store and the database before the service process opens the
        // file.
        PlvService::TSqliteDatabase database(folder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(database);
        accounts.Open();
        for (std::string* token : {&alice, &bob}) {
            PlvService::TAccountRecord account;
            // Comparing the pointer tells which of the two tokens is being filled, and so which
            // address to register.
            account.Email = token == &alice ? QStringLiteral("alice@example.org") : QStringLiteral("bob@example.org");
            *token = accounts.IssueToken(accounts.Register(account, QStringLiteral("password"))->ID).toStdString();
        }
    }
    TServiceProcess service{folder, {QStringLiteral("--upload-quota"), QStringLiteral("200")}};
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client{service};
    // The fields "version", "3.2.8", "error" and "#0" take 19 bytes.
    const auto post = [&client](const std::string& token, size_t fileBytes, size_t errorBytes = 2) {
        // With the default two-byte error, an upload counts as its file bytes plus 19.
        httplib::MultipartFormDataItems items = {TServiceClient::Field("version", "3.2.8"),
                                                 TServiceClient::Field("error", std::string(errorBytes, '#')),
                                                 TServiceClient::File("attachment", std::string(fileBytes, 'x'), "log.txt")};
        return client.Post("/feedback/error?Token=" + token, items).Code();
    };
    // The rows build on each other, so their order matters. Alice's first takes 119 of 200;
    // another 119 would make 238 and is refused without being charged, so 69 more still fits, at
    // 188. Bob's long field alone is 317 bytes. The made-up token uses 169 of the shared quota,
    // which leaves too little for the two strangers after it.
    const struct {
        const char* Name;
        std::string Token;
        size_t FileBytes;
        size_t ErrorBytes;
        int Code;
    } rows[] = {
        {"alice's first", alice, 100, 2, 0},
        {"alice beyond her quota", alice, 100, 2, 1009},
        {"alice within what is left", alice, 50, 2, 0},
        {"bob has his own", bob, 100, 2, 0},
        {"bob's long field counts", bob, 0, 300, 1009},
        {"a made-up token", "made-up-1", 150, 2, 0},
        {"another made-up token shares that quota", "made-up-2", 150, 2, 1009},
        {"no token shares it too", "", 150, 2, 1009},
    };
    for (const auto& row : rows)
        EXPECT_EQ(post(row.Token, row.FileBytes, row.ErrorBytes), row.Code) << row.Name;
}
