// The catalogue against the real local service: refreshing categories and
// lists, paging the page templates, downloads, and starting offline from the
// index the previous run left.
#include "model/templates/UTemplateManager.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "common/TemplateCatalogueFixture.h"
#include "service/TServiceProcess.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using TemplateFixture::TTemplateSpec;
// Upper bound in milliseconds, two minutes. qWaitFor returns as soon as its condition holds, so a
// passing run does not spend this time.
constexpr int WaitMs = 120000;

// Base address and token provider are process-wide, so the tests declare this after the service
// process: it is then destroyed first and the settings are put back while the process still
// exists.
class TServiceScope {
public:
    explicit TServiceScope(const TServiceProcess& service) : FSavedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        // Follows the change of base here and in the destructor, so that the URLs match the base
        // now in force.
        TURLHelper::BuildURLs();
        SetUserTokenProvider([] { return QStringLiteral("reader-token"); });
    }
    ~TServiceScope()
    {
        // The provider is cleared, whereas the base address goes back to the value saved at
        // construction.
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

private:
    QString FSavedBase;
};

// The ids here are the ones the specs refer to: 7 for the sample, 3 and 4 for the page templates.
QJsonObject Categories()
{
    return QJsonObject{{"template", QJsonArray{QJsonObject{{"id", 1}, {"name", "Shops"}}}},
                       {"sample", QJsonArray{QJsonObject{{"id", 7}, {"name", "Demos"}}}},
                       {"page", QJsonArray{QJsonObject{{"id", 3}, {"name", "Login"}}, QJsonObject{{"id", 4}, {"name", "Lists"}}}}};
}

// Imports the templates into a fresh data folder, on which the caller then starts the service. The
// check is an EXPECT because ASSERT cannot be used in a function that returns a value, so the
// folder comes back even after a failed import.
QString Catalogue(const std::vector<TTemplateSpec>& templates)
{
    const QString data = TestSupport::NewTempFolder();
    EXPECT_EQ(TemplateFixture::ImportCatalogue(QStringLiteral(PLV_SERVICE_BIN), data, TestSupport::NewTempFolder(),
                                                templates, Categories()),
              0);
    return data;
}

// Turns a callback-style request into a blocking step by running the event loop until the callback
// fires. A timeout is recorded as a fatal failure, but ASSERT leaves only this helper and the
// calling test goes on.
void Wait(const std::function<void(std::function<void()>)>& start)
{
    bool done = false;
    start([&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, WaitMs));
}

} // namespace

TEST(TemplateService, RefreshesDownloadsAndStartsOfflineFromTheIndex)
{
    std::vector<TTemplateSpec> specs{
        {.Name = QStringLiteral("Shop"), .Thumb = TemplateFixture::ColourPng(0xFF00AA00)},
        {.Kind = QStringLiteral("sample"), .Name = QStringLiteral("Demo"), .CategoryID = 7},
    };
    // The remainder alternates the categories: Page 0 gets 3, Page 1 gets 4, and so on to Page 44
    // with 3.
    for (int i = 0; i < 45; ++i)
        specs.push_back({.Kind = QStringLiteral("page"), .Name = QStringLiteral("Page %1").arg(i), .CategoryID = 3 + i % 2});
    // Declared outside the block, since the offline catalogue below has to open the folder this
    // one filled.
    const QString folder = TestSupport::NewTempFolder();
    {
        TServiceProcess service(Catalogue(specs));
        ASSERT_TRUE(service.IsRunning());
        TServiceScope scope(service);
        Rtl::TFreeNotifier owner;
        TTemplateManager catalogue(folder);
        Wait([&](auto done) { catalogue.GetTemplateCategory(&owner, done); });
        Wait([&](auto done) { catalogue.GetTemplateListFromServer(&owner, done); });
        Wait([&](auto done) { catalogue.GetSampleListFromServer(&owner, done); });
        Wait([&](auto done) { catalogue.GetPageListFromServer(&owner, done); });
        // The requests bring 20, 20 and 5 templates, which moves the index from page to page up to
        // 3.
        EXPECT_EQ(catalogue.NextPageIndex(), 3) << "45 page templates at 20 a page are three requests";
        EXPECT_EQ(catalogue.TemplateList().size(), 47);
        ASSERT_EQ(catalogue.PageFunctionList().size(), 2);
        EXPECT_EQ(catalogue.GetTemplateTypeIDByTitle(TTemplateCategory::tcPage, QStringLiteral("Lists")), 4);
        // Counted in the service's own output, so a page asked for twice would show even if the
        // list came out right.
        EXPECT_EQ(service.ErrorOutput().count(QStringLiteral("GET /v5/samplepage/pages")), 3);

        const TAbstractTemplate shop = catalogue.TemplateList()[0];
        ASSERT_EQ(shop.Title, QStringLiteral("Shop"));
        EXPECT_FALSE(shop.IsDownload(folder));
        // A code of -1 stands for "no answer yet" and is what the wait below watches.
        TCallbackInfo result{-1, {}};
        int lastPercent = -1;
        catalogue.DownloadTemplate(&owner, shop, [&](int percent) { lastPercent = percent; },
                                   [&](const TCallbackInfo& info) { result = info; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.Code != -1; }, WaitMs));
        EXPECT_EQ(result.Code, 0) << result.ServerInfo.toStdString();
        EXPECT_TRUE(shop.IsDownload(folder));
        // Still -1 if progress was not reported at all.
        EXPECT_GE(lastPercent, 0);

        TCallbackInfo thumb{-1, {}};
        catalogue.DownloadThumb(&owner, shop, [&](const TCallbackInfo& info) { thumb = info; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumb.Code != -1; }, WaitMs));
        EXPECT_EQ(thumb.Code, 0);
        EXPECT_FALSE(QImage(shop.LocalThumbPath(folder)).isNull());

        // An owner that dies takes its download with it: nothing reports and no file is left.
        const TAbstractTemplate demo = catalogue.TemplateList()[1];
        bool called = false;
        {
            Rtl::TFreeNotifier shortLived;
            // The notifier dies at the closing brace, before the event loop runs again, so the
            // download is cut off while under way.
            catalogue.DownloadTemplate(&shortLived, demo, {}, [&](const TCallbackInfo&) { called = true; });
        }
        // There is no event to wait for when nothing should happen, so the loop runs for a fixed
        // time to let a stray reply arrive.
        QTest::qWait(300);
        EXPECT_FALSE(called);
        EXPECT_FALSE(demo.IsDownload(folder));
    }
    // The service is gone: the lists come from the index.
    TTemplateManager offline(folder);
    // Checked straight after construction, with no request made.
    EXPECT_EQ(offline.TemplateList().size(), 47);
    EXPECT_EQ(offline.SampleCategoryList().size(), 1);
    EXPECT_TRUE(offline.TemplateList()[0].IsDownload(folder));
    bool failed = false;
    Rtl::TFreeNotifier owner;
    // The callback has to run without a service too, or a caller waiting for it would hang. The
    // size check below shows that the lists survived.
    Wait([&](auto done) { offline.GetTemplateListFromServer(&owner, [&failed, done] { failed = true, done(); }); });
    EXPECT_TRUE(failed);
    EXPECT_EQ(offline.TemplateList().size(), 47) << "a failed refresh leaves the lists as they were";
}

TEST(TemplateService, AFailedDownloadLeavesNothingThatCountsAsDownloaded)
{
    TServiceProcess service(Catalogue({{.Name = QStringLiteral("Shop")}}));
    ASSERT_TRUE(service.IsRunning());
    TServiceScope scope(service);
    const QString folder = TestSupport::NewTempFolder();
    Rtl::TFreeNotifier owner;
    TTemplateManager catalogue(folder);
    Wait([&](auto done) { catalogue.GetTemplateListFromServer(&owner, done); });
    ASSERT_EQ(catalogue.TemplateList().size(), 1);
    // A copy of a listed template with another ID, so that everything but the ID is valid and the
    // refusal has to come from the service.
    TAbstractTemplate unknown = catalogue.TemplateList()[0];
    unknown.ID = QStringLiteral("0123456789abcdef0123456789abcdef");
    TCallbackInfo result{-1, {}};
    catalogue.DownloadTemplate(&owner, unknown, {}, [&](const TCallbackInfo& info) { result = info; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.Code != -1; }, WaitMs));
    EXPECT_EQ(result.Code, 1004) << "the service's own code and message";
    EXPECT_FALSE(result.ServerInfo.isEmpty());
    EXPECT_FALSE(unknown.IsDownload(folder));
}
