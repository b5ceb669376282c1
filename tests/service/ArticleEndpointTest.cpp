// "/article/random" over HTTP: the start page's news article.
#include "ServiceClient.h"

#include "ArticleStore.h"
#include "SqliteDatabase.h"

#include <gtest/gtest.h>

namespace {

using PlvService::TArticleRecord;

// The articles go into the data folder's database before the service opens
// it, with plain SQL as whoever runs the service puts them in.
QString FolderWithArticle(const TArticleRecord& article)
{
    // A new folder for each call, so the article inserted below is the only one a test put there.
    const QString folder = TestSupport::NewTempFolder();
    // A local, so it is destroyed on return, before the caller starts a service on the same
    // folder.
    PlvService::TSqliteDatabase database(folder + QStringLiteral("/service.sqlite"));
    // Comes before the INSERT, which needs the articles table in a database file that is new.
    PlvService::TArticleStore(database).Open();
    PlvService::TSqliteStatement(database, "INSERT INTO articles (url, title, description, image) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, article.URL)
        .Bind(2, article.Title)
        .Bind(3, article.Description)
        .Bind(4, article.Image)
        .Execute();
    return folder;
}

} // namespace

TEST(ArticleEndpoint, AnswersWithTheBuiltInArticleWhileNoneIsStored)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    // The token is empty, and the next test sends none at all: the article is handed out without
    // signing in.
    const TRawReply reply = TServiceClient(service).Get("/article/random?Token=&clientversion=3.2.8");
    EXPECT_EQ(reply.Status, 200);
    // Stops here on an error reply, since the lines below read members that only a good reply is
    // sure to have.
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    const auto& payload = reply.Json["payload"];
    EXPECT_EQ(QString::fromUtf8(payload["title"].GetString()), QStringLiteral("Plotvane 3.2"));
    EXPECT_FALSE(QString::fromUtf8(payload["URL"].GetString()).isEmpty());
    // The key must still be there with a string value, though an empty one.
    EXPECT_EQ(QString::fromUtf8(payload["image"].GetString()), QString()) << "no picture to download";
}

TEST(ArticleEndpoint, HandsOutAStoredArticleUnderTheKeysTheStartPageReads)
{
    // The umlauts and the ampersand must come back as they were stored, neither escaped nor in
    // another encoding.
    const TArticleRecord article{QStringLiteral("https://example.org/blog/1"), QStringLiteral("Räder & Türen"),
                                 QStringLiteral("A short text."), QStringLiteral("http://127.0.0.1/p.png")};
    TServiceProcess service(FolderWithArticle(article));
    ASSERT_TRUE(service.IsRunning());
    const TRawReply reply = TServiceClient(service).Get("/article/random?clientversion=3.2.8");
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    const auto& payload = reply.Json["payload"];
    // Member lookup is case-sensitive: "URL" is in capitals while the other keys are lower case.
    EXPECT_EQ(QString::fromUtf8(payload["URL"].GetString()), article.URL);
    EXPECT_EQ(QString::fromUtf8(payload["title"].GetString()), article.Title);
    EXPECT_EQ(QString::fromUtf8(payload["description"].GetString()), article.Description);
    EXPECT_EQ(QString::fromUtf8(payload["image"].GetString()), article.Image);
}
