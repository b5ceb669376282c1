// The template endpoints over HTTP: the catalogue whoever runs the service
// imports, its paging and files, and uploads that stay hidden until approved.
#include "ServiceClient.h"

#include "AccountStore.h"
#include "common/TemplateCatalogueFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using TemplateFixture::TTemplateSpec;

// The category lists by kind. The ids are what a spec's CategoryID points to: 1 and 2 for project
// templates, 7 for samples, 3 for pages. The order within a list matters too, because a test
// expects "Games" at index 1.
QJsonObject Categories()
{
    return QJsonObject{{"template", QJsonArray{QJsonObject{{"id", 1}, {"name", "Shops"}}, QJsonObject{{"id", 2}, {"name", "Games"}}}},
                       {"sample", QJsonArray{QJsonObject{{"id", 7}, {"name", "Demos"}}}},
                       {"page", QJsonArray{QJsonObject{{"id", 3}, {"name", "Login"}}}}};
}

// Builds a data folder by running the service binary's import on the given specs, with a second
// temp folder handed to the helper beside it. A failed import is recorded by EXPECT but does not
// stop the caller, so the folder comes back either way and the tests' later checks fail on the
// missing entries.
QString ImportedFolder(const std::vector<TTemplateSpec>& templates)
{
    const QString data = TestSupport::NewTempFolder();
    EXPECT_EQ(TemplateFixture::ImportCatalogue(QStringLiteral(PLV_SERVICE_BIN), data, TestSupport::NewTempFolder(),
                                                templates, Categories()),
              0);
    return data;
}

// Gives an empty string for a value that is not a JSON string, since GetString asserts on other
// types. A wrong type then shows up as an ordinary failed comparison instead of ending the whole
// test program.
QString Text(const rapidjson::Value& value)
{
    return value.IsString() ? QString::fromUtf8(value.GetString()) : QString();
}

// A data folder with one account; token receives a valid token of it.
QString FolderWithAccount(std::string& token)
{
    // The account is written straight into the database file, with no service running yet. The
    // database and the store are locals, so they are gone when the folder is returned and the
    // service process starts on it. The token outlives them because it is copied out as a
    // std::string.
    const QString folder = TestSupport::NewTempFolder();
    PlvService::TSqliteDatabase database(folder + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(database);
    accounts.Open();
    PlvService::TAccountRecord account;
    account.Email = QStringLiteral("uploader@example.org");
    account.Name = QStringLiteral("uploader");
    const auto stored = accounts.Register(account, QStringLiteral("right-password"));
    token = accounts.IssueToken(stored->ID).toStdString();
    return folder;
}

// A package as the program uploads it: page pictures, the pages index and
// the project file.
QByteArray Package()
{
    // The package is a zip holding further zips: both p1.vx and data.vd are archives themselves.
    // The data.vd entry built here is repeated in the approval test, which compares it with the
    // downloaded bytes, so the two must be changed together.
    return TemplateFixture::Zip({{"pages/p1.png", TemplateFixture::ColourPng(0xFF3366CC)},
                                 {"pages/p1.vx", TemplateFixture::Zip({{"Main.vdk", "<page/>"}})},
                                 {"pages/pages.xml", "<pages/>"},
                                 {"data.vd", TemplateFixture::Zip({{"Main.vdk", "<project/>"}})}});
}

// The defaults make a form the service accepts, so a test can spoil one thing at a time: the
// package, the title or the project version. toStdString keeps the zip's zero bytes, because it
// copies by length.
httplib::MultipartFormDataItems UploadForm(const QByteArray& package, const std::string& name = "My shop",
                                           const std::string& version = "2.9")
{
    return {TServiceClient::File("file", package.toStdString(), "upload.zip"),
            TServiceClient::Field("name", name),
            TServiceClient::Field("platform", "MtMobile"),
            TServiceClient::Field("width", "375"),
            TServiceClient::Field("height", "667"),
            TServiceClient::Field("islandscape", "False"),
            TServiceClient::Field("categoryID", "1"),
            TServiceClient::Field("type", "ttProjectTemplate"),
            TServiceClient::Field("description", "A shop"),
            TServiceClient::Field("pageCount", "1"),
            TServiceClient::Field("author", "0"),
            TServiceClient::Field("projectVersion", version),
            TServiceClient::Field("pageVersion", "5.0")};
}

} // namespace

TEST(TemplateEndpoint, ListsCategoriesTemplatesAndSamplesWithVersionsAsNumbers)
{
    // The version 2.10 is chosen because it would become 2.1 if it were read as a decimal number.
    // No category is given here, and the listing below expects 1 for it.
    TTemplateSpec shop{.Name = QStringLiteral("Shop"), .ProjectVersion = QStringLiteral("2.10"),
                       .Thumb = TemplateFixture::ColourPng(0xFF00AA00)};
    TTemplateSpec demo{.Kind = QStringLiteral("sample"), .Name = QStringLiteral("Demo"), .CategoryID = 7};
    TServiceProcess service(ImportedFolder({shop, demo}));
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);

    // The Token parameter is empty here and missing in the next request: the catalogue can be
    // browsed without a login, and an unknown type is answered with 1001.
    const TRawReply categories = client.Get("/template/categories?Token=&type=template");
    ASSERT_EQ(categories.Code(), 0) << categories.Body;
    ASSERT_EQ(categories.Json["payload"].Size(), 2u);
    EXPECT_EQ(Text(categories.Json["payload"][1]["name"]), QStringLiteral("Games"));
    EXPECT_EQ(client.Get("/template/categories?type=nonsense").Code(), 1001);

    const TRawReply templates = client.Get("/template/templates?Token=");
    ASSERT_EQ(templates.Code(), 0) << templates.Body;
    // A reference into the parsed reply, so templates has to stay alive as long as list is used.
    const auto& list = templates.Json["payload"]["templates"];
    ASSERT_EQ(list.Size(), 1u) << "the sample is not a project template";
    EXPECT_EQ(Text(list[0]["name"]), QStringLiteral("Shop"));
    EXPECT_EQ(Text(list[0]["project_version"]), QStringLiteral("2.10")) << "kept as numbers, not rounded to 2.1";
    EXPECT_EQ(list[0]["category_id"].GetInt(), 1);
    EXPECT_TRUE(Text(list[0]["thumb_URL"]).startsWith(service.ServiceBase() + QStringLiteral("/template/thumb/")));

    const TRawReply samples = client.Get("/template/samples?Token=");
    ASSERT_EQ(samples.Json["payload"]["samples"].Size(), 1u);
    EXPECT_EQ(Text(samples.Json["payload"]["samples"][0]["name"]), QStringLiteral("Demo"));
}

TEST(TemplateEndpoint, PagesPageTemplatesAndServesTheirFilesWithTheAnnouncedSize)
{
    std::vector<TTemplateSpec> pages;
    // With 45 pages and a size of 20, pages 1 and 2 are full and page 3 holds the last 5. The
    // category id 3 is the one listed under "page" in Categories.
    for (int i = 0; i < 45; ++i)
        pages.push_back({.Kind = QStringLiteral("page"), .Name = QStringLiteral("Page %1").arg(i), .CategoryID = 3});
    TServiceProcess service(ImportedFolder(pages));
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);

    struct TCase { std::string Query; int Count; };
    // A page past the end is no error: index 4 gives code 0 and an empty list, and total stays 45
    // whatever page is asked for.
    for (const TCase& c : {TCase{"index=1&size=20", 20}, TCase{"index=3&size=20", 5}, TCase{"index=4&size=20", 0}}) {
        const TRawReply reply = client.Get("/samplepage/pages?Token=&type=template&" + c.Query);
        ASSERT_EQ(reply.Code(), 0) << reply.Body;
        EXPECT_EQ(int(reply.Json["payload"]["pages"].Size()), c.Count) << c.Query;
        EXPECT_EQ(reply.Json["payload"]["total"].GetInt(), 45);
    }
    // Paging starts at 1, so index 0 is refused with 1001, as is a size of 100000. Neither is
    // quietly changed to a permitted value.
    EXPECT_EQ(client.Get("/samplepage/pages?index=0&size=20").Code(), 1001);
    EXPECT_EQ(client.Get("/samplepage/pages?index=1&size=100000").Code(), 1001);

    // The id is taken from a listing because the specs do not set one.
    const TRawReply first = client.Get("/samplepage/pages?index=1&size=1");
    const std::string id = first.Json["payload"]["pages"][0]["id"].GetString();
    EXPECT_EQ(client.Get("/template/download?id=" + id).Code(), 1004) << "a page is fetched through the page download";
    const TRawReply address = client.Get("/samplepage/download?Token=&id=" + id);
    ASSERT_EQ(address.Code(), 0) << address.Body;
    const QString url = Text(address.Json["payload"]["URL"]);
    ASSERT_TRUE(url.startsWith(service.ServiceBase()));
    // The reply holds a full URL, while Send wants a path from the root. Cutting off the length of
    // the service's address leaves that path, version prefix included; Get takes paths without the
    // prefix.
    const TRawReply file = client.Send("GET", url.mid(service.Address().size()).toStdString());
    EXPECT_EQ(file.Status, 200);
    EXPECT_EQ(int64_t(file.Body.size()), address.Json["payload"]["size"].GetInt64());
    // rfind with position 0 can match only at the start, so this is a starts-with test for the two
    // letters that open a zip file.
    EXPECT_EQ(file.Body.rfind("PK", 0), 0u);
    // Two names that must not be served: a well-formed one that belongs to no file, and one whose
    // encoded slash would lead up from the templates folder to the database in the data folder.
    EXPECT_EQ(client.Send("GET", "/v5/template/file/0123456789abcdef0123456789abcdef").Status, 404);
    EXPECT_EQ(client.Send("GET", "/v5/template/file/..%2Fservice.sqlite").Status, 404);
}

TEST(TemplateEndpoint, AnUploadIsListedOnlyAfterApproval)
{
    std::string token;
    TServiceProcess service(FolderWithAccount(token));
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);

    // Listing works with an empty token, but uploading does not: the same form is refused with
    // 1011 here and accepted with a token on the next request.
    EXPECT_EQ(client.Post("/template/upload?Token=", UploadForm(Package())).Code(), 1011) << "a user is required";
    const TRawReply upload = client.Post("/template/upload?Token=" + token, UploadForm(Package()));
    ASSERT_EQ(upload.Code(), 0) << upload.Body;
    const QString id = Text(upload.Json["payload"]["id"]);
    // IsBool comes first because GetBool asserts on any other type; a missing or differently typed
    // field then fails the check and no more.
    EXPECT_TRUE(upload.Json["payload"]["pending"].IsBool() && upload.Json["payload"]["pending"].GetBool())
        << "the reply says the upload waits for approval";
    EXPECT_EQ(client.Get("/template/templates").Json["payload"]["templates"].Size(), 0u) << "pending uploads are hidden";
    // While it waits, the upload is hidden from the download too. Even its uploader's known id
    // gets 1004.
    EXPECT_EQ(client.Get("/template/download?id=" + id.toStdString()).Code(), 1004);

    QProcess approve;
    // Approval is a second run of the same binary on the same data folder while the service keeps
    // running. The listing that follows must show the change without a restart, so the service may
    // not rely on what it read before.
    approve.start(QStringLiteral(PLV_SERVICE_BIN), {QStringLiteral("--data"), service.DataFolder(),
                                                     QStringLiteral("--approve-template"), id});
    ASSERT_TRUE(approve.waitForFinished(30000));
    EXPECT_EQ(approve.exitCode(), 0);
    const TRawReply listed = client.Get("/template/templates");
    ASSERT_EQ(listed.Json["payload"]["templates"].Size(), 1u);
    EXPECT_EQ(Text(listed.Json["payload"]["templates"][0]["name"]), QStringLiteral("My shop"));
    const TRawReply address = client.Get("/template/download?id=" + id.toStdString());
    const TRawReply file = client.Send("GET", Text(address.Json["payload"]["URL"]).mid(service.Address().size()).toStdString());
    // The expected bytes are zipped afresh, so the comparison needs Zip to give identical output
    // for identical entries. It also shows that data.vd is handed out unchanged, without the pages
    // around it.
    EXPECT_EQ(QByteArray::fromStdString(file.Body), TemplateFixture::Zip({{"Main.vdk", "<project/>"}}))
        << "the project file of the package is what is downloaded";
}

TEST(TemplateEndpoint, RefusesBadUploadsAndStoresNothing)
{
    std::string token;
    // The quota is set to 2000 so that a small package can exceed it. The earlier cases are all
    // refused, so the last one meets an unused quota.
    TServiceProcess service(FolderWithAccount(token), {QStringLiteral("--upload-quota"), QStringLiteral("2000")});
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);
    const std::string path = "/template/upload?Token=" + token;
    // Apart from the entry that climbs out of its folder, this package has both the pages index
    // and a project file, so the refusal can be put down to that name.
    const QByteArray escaping = TemplateFixture::Zip({{"../evil.vd", "x"}, {"pages/pages.xml", "<pages/>"},
                                                     {"data.vd", TemplateFixture::Zip({{"Main.vdk", "<project/>"}})}});
    QByteArray big = Package();
    struct TCase { const char* What; httplib::MultipartFormDataItems Form; int Code; };
    // Each form has one flaw, and the code tells the kinds apart: 1015 for the package, 1014 for a
    // malformed version or an overlong title, 1001 for a title of blanks, 1009 for the quota. The
    // last package carries 4000 bytes against the 2000 allowed.
    const TCase cases[] = {
        {"not a zip", UploadForm("just text"), 1015},
        {"entry escaping its folder", UploadForm(escaping), 1015},
        {"no project inside", UploadForm(TemplateFixture::Zip({{"pages/pages.xml", "<pages/>"}})), 1015},
        {"version 3.x", UploadForm(Package(), "Shop", "3.x"), 1014},
        {"title of 500 characters", UploadForm(Package(), std::string(500, 'a')), 1014},
        {"blank title", UploadForm(Package(), "   "), 1001},
        {"over the quota", UploadForm(TemplateFixture::Zip({{"pages/pages.xml", "<pages/>"},
                                                          {"data.vd", TemplateFixture::Zip({{"big", QByteArray(4000, 'x')}})}})), 1009},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(client.Post(path, c.Form).Code(), c.Code) << c.What;
    // The folder is looked at after all the refusals, so one stray file from any case fails the
    // test, and the message names it. A templates folder that was never created also counts as
    // empty.
    const QDir stored(service.DataFolder() + QStringLiteral("/templates"));
    EXPECT_TRUE(stored.entryList(QDir::Files).isEmpty()) << stored.entryList(QDir::Files).join(u',').toStdString();
}

TEST(PhotoSearchStandIn, AnswersFromItsFolderByTitleWordsAndPages)
{
    const QString photos = TestSupport::NewTempFolder();
    // Three names hold the word "car", with a hyphen or spaces around it, and "tree" follows an
    // underscore. Every file gets the same PNG bytes, notes.txt included, so only its name can
    // keep it out of the results.
    const char* names[] = {"red-car.png", "blue car.png", "green_tree.png", "car park at night.png", "notes.txt"};
    for (const char* name : names) {
        QFile file(photos + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TemplateFixture::ColourPng(0xFF808080));
    }
    TServiceProcess service(TestSupport::NewTempFolder(), {QStringLiteral("--photos"), photos});
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);
    // The reply is JSON wrapped in a function call. "jsonFlickrApi(" is 14 characters long, so the
    // text from position 14, shortened by 15 in all, loses the prefix and the closing bracket and
    // can be parsed.
    const auto search = [&](const std::string& query) {
        const TRawReply reply = client.Send("GET", "/v5/photos/rest?method=flickr.photos.search&format=json&" + query);
        EXPECT_EQ(reply.Body.rfind("jsonFlickrApi(", 0), 0u) << reply.Body;
        rapidjson::Document json;
        const std::string inner = reply.Body.substr(14, reply.Body.size() - 15);
        json.Parse(inner.c_str());
        return json;
    };
    struct TCase { std::string Query; int Count; };
    // Pages count from 0 here, unlike the template paging. Three pictures match "car", so with 2
    // per page the first holds 2 and the second 1. Capitals make no difference, all words must
    // match ("red car" finds one picture, not three), and an empty text finds nothing.
    for (const TCase& c : {TCase{"page=0&per_page=6&text=car", 3}, TCase{"page=0&per_page=2&text=CAR", 2},
                           TCase{"page=1&per_page=2&text=car", 1}, TCase{"page=0&per_page=6&text=red%20car", 1},
                           TCase{"page=0&per_page=6&text=notes", 0}, TCase{"page=0&per_page=6&text=", 0}}) {
        const rapidjson::Document json = search(c.Query);
        ASSERT_TRUE(json.IsObject()) << c.Query;
        EXPECT_EQ(int(json["photos"]["photo"].Size()), c.Count) << c.Query;
    }
    const rapidjson::Document json = search("page=0&per_page=6&text=tree");
    // The picture's path is put together from the fields of the search result, as a client of the
    // photo service would do it. The farm is a number in the JSON, the other three parts are
    // strings.
    const auto& photo = json["photos"]["photo"][0];
    const std::string path = std::string("/v5/photos/picture/") + std::to_string(photo["farm"].GetInt()) + "/" +
                             photo["server"].GetString() + "/" + photo["id"].GetString() + "_" + photo["secret"].GetString() + ".jpg";
    const TRawReply picture = client.Send("GET", path);
    EXPECT_EQ(picture.Status, 200);
    // fromData gives a null image when the bytes cannot be decoded, so this proves a real picture
    // came back and not just a 200 status.
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(picture.Body)).isNull());
    EXPECT_EQ(client.Send("GET", "/v5/photos/picture/1/s/0_00000000.jpg").Status, 404) << "a wrong check word";
    EXPECT_EQ(client.Send("GET", "/v5/photos/picture/1/s/99_00000000.jpg").Status, 404);
}

// Whoever reads the database must not find a live token to act with: notice
// reads, upload usage and template uploads keep a digest or the account.
// The account, not the login, carries the template quota: a new login used
// to start afresh.
TEST(TemplateEndpoint, TokensAreKeptOnlyAsDigestsAndTheQuotaFollowsTheAccount)
{
    std::string token;
    const QString folder = FolderWithAccount(token);
    TServiceProcess service(folder, {QStringLiteral("--upload-quota"), QStringLiteral("2000")});
    ASSERT_TRUE(service.IsRunning());
    TServiceClient client(service);

    // A new account must already have a notice, or there would be nothing to mark as read. The
    // size is asserted before element 0 is used.
    const TRawReply notices = client.Get("/message/all?Token=" + token);
    ASSERT_GT(notices.Json["payload"].Size(), 0u);
    const std::string notice = notices.Json["payload"][0]["ID"].GetString();
    ASSERT_EQ(client.Post("/message/setreaded?Token=" + token, {TServiceClient::Field("messageID", notice)}).Code(), 0);
    EXPECT_TRUE(client.Get("/message/all?Token=" + token).Json["payload"][0]["readed"].GetBool());
    // Like the read mark above and the uploads below, this request carries the token, giving the
    // service a chance to write it down before the database files are searched.
    ASSERT_EQ(client.Post("/feedback/error?Token=" + token, {TServiceClient::Field("version", "1"), TServiceClient::Field("error", ""),
                                                             TServiceClient::File("log", "trace", "log.txt")}).Code(), 0);
    int uploads = 0;
    // Uploads until one is refused. The limit of 50 ends the loop if the quota never takes effect;
    // the two assertions then require that at least one upload passed and that a refusal did come.
    while (uploads < 50 && client.Post("/template/upload?Token=" + token, UploadForm(Package())).Code() == 0)
        ++uploads;
    ASSERT_GT(uploads, 0);
    ASSERT_LT(uploads, 50);

    std::string second;
    {
        // A second login for the same account, issued through the database while the service runs:
        // the first token is looked up to get the account's ID. The inner block closes this
        // connection before the service is stopped and the files are read.
        PlvService::TSqliteDatabase database(folder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(database);
        second = accounts.IssueToken(accounts.AccountOfToken(QString::fromStdString(token))->ID).toStdString();
    }
    EXPECT_EQ(client.Post("/template/upload?Token=" + second, UploadForm(Package())).Code(), 1009) << "a new login keeps the quota";

    ASSERT_EQ(service.Stop(), 0);
    // The files are read once the service has exited. SQLite may keep recent changes in a side
    // file beside the main one, so those are searched as well; which of them exist depends on the
    // journal mode and on how the database was closed, hence the skip.
    for (const char* file : {"/service.sqlite", "/service.sqlite-wal", "/service.sqlite-journal"}) {
        if (!QFile::exists(folder + QLatin1String(file)))
            continue;
        const QByteArray bytes = TestSupport::ReadAll(folder + QLatin1String(file));
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(token))) << file;
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(second))) << file;
    }
}
