// "/software/checkNewerVersionForVellupV2" and the release packages over
// HTTP, with the "releases" table filled as whoever runs the service does.
#include "ServiceClient.h"

#include "common/ReleaseRows.h"
#include "common/TestReleaseKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs a real service process for each test, puts releases into its data folder and checks what it
// answers over HTTP. AddReleaseTo writes the package file and then a table row describing it,
// while the service is already running, so the requests that follow must pick up both. AddRelease
// does this for the fixture's own service; the static form also takes a second process started
// with other arguments. Client is built from Service and must stay declared after it.
class ReleaseEndpoint : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no request goes to a service
    // that did not start.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // A release with its package file in the data folder.
    void AddRelease(int major, int minor, int build, bool automatic, const QByteArray& bytes, int importance = 3)
    {
        AddReleaseTo(Service, major, minor, build, automatic, bytes, importance);
    }
    static void AddReleaseTo(TServiceProcess& service, int major, int minor, int build, bool automatic,
                             const QByteArray& bytes, int importance = 3)
    {
        const QString name = QStringLiteral("plotvane-%1.%2.%3.tar.gz").arg(major).arg(minor).arg(build);
        QDir().mkpath(service.DataFolder() + "/releases");
        QFile file(service.DataFolder() + "/releases/" + name);
        // A fatal assertion in a helper leaves only the helper: no row is added, but the calling
        // test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the package to disk before the row below announces it.
        file.close();
        PlvService::TSqliteDatabase db(service.DataFolder() + "/service.sqlite");
        PlvService::TReleaseRecord r;
        r.Major = major;
        r.Minor = minor;
        r.Build = build;
        r.Notes = QStringLiteral("Notes of %1.%2.%3").arg(major).arg(minor).arg(build);
        r.Importance = importance;
        r.Automatic = automatic;
        r.PackageFile = name;
        // Digest and size come from the bytes in memory, not from the file, so a test can compare
        // them with what is downloaded.
        r.MD5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        r.Size = bytes.size();
        TestSupport::InsertReleaseRow(db, r);
    }

    TServiceProcess Service;
    TServiceClient Client{Service};
};

} // namespace

TEST_F(ReleaseEndpoint, AnEmptyTableAnswersNoNewerVersion)
{
    const TRawReply reply = Client.Get("/software/checkNewerVersionForVellupV2?name=Plotvane&version=3.2.8");
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    // Having nothing to offer is a success: the code is 0 and "value" is simply absent.
    EXPECT_FALSE(reply.Json.HasMember("value"));
}

TEST_F(ReleaseEndpoint, OffersTheNewestReleaseAboveTheRunningOneByNumber)
{
    // The newest release is neither the first nor the last one added, so insertion order cannot
    // produce the right answer. Compared as text, "3.10.0" would also sort below "3.2.9".
    AddRelease(3, 2, 9, true, "nine");
    AddRelease(3, 10, 0, false, "ten");
    AddRelease(3, 1, 0, true, "older");
    const TRawReply reply = Client.Get("/software/checkNewerVersionForVellupV2?name=Plotvane&version=3.2.8");
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    const auto& value = reply.Json["value"];
    EXPECT_STREQ(value["version"].GetString(), "3.10.0") << "3.10 is newer than 3.2.9";
    EXPECT_FALSE(value["canAutoUpdate"].GetBool()) << "3.10.0 asks the user";
    EXPECT_EQ(value["size"].GetInt64(), 3);
    // 3.10.0 and 3.2.9 count; 3.1.0 is below the running 3.2.8 and is left out.
    EXPECT_EQ(value["newerVersions"].Size(), 2u);
    // Index 1 holds the older of the two, so the list runs from newest to oldest.
    EXPECT_STREQ(value["newerVersions"][1]["updateLog"].GetString(), "Notes of 3.2.9");

    // The package is served as announced.
    const std::string url = value["downloadURL"].GetString();
    // Keeps what follows "/v5", so a URL ending in "/v5/software/x" becomes "/software/x", the
    // form Client.Get takes in the other requests.
    const std::string path = url.substr(url.find("/v5") + 3);
    const TRawReply package = Client.Get(path);
    EXPECT_EQ(package.Status, 200);
    EXPECT_EQ(package.Body, "ten");
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash("ten", QCryptographicHash::Md5).toHex()),
              QString::fromUtf8(value["MD5"].GetString()));

    // Up to date: nothing offered.
    EXPECT_FALSE(Client.Get("/software/checkNewerVersionForVellupV2?version=3.10.0").Json.HasMember("value"));
}

TEST_F(ReleaseEndpoint, RefusesABadVersionAndServesOnlyReleasePackages)
{
    // With a release above 3.2.8 in the table, a version wrongly accepted would get an offer
    // instead of 1001.
    AddRelease(3, 3, 0, false, "pkg");
    // The last entry decodes to "3.2.8;DROP TABLE releases": it starts with a valid version, so
    // the whole text has to be checked, not just its beginning.
    for (const char* version : {"3.x", "", "3.2", "3.2.8%3BDROP%20TABLE%20releases"})
        EXPECT_EQ(Client.Get(std::string("/software/checkNewerVersionForVellupV2?version=") + version).Code(), 1001)
                << version;
    EXPECT_EQ(Client.Get("/software/package/service.sqlite").Status, 404);
    // "%2F" decodes to a slash, making the name "../service.sqlite", which from the releases
    // folder is the database itself.
    EXPECT_EQ(Client.Get("/software/package/..%2Fservice.sqlite").Status, 404);
    EXPECT_EQ(Client.Get("/software/package/plotvane-9.9.9.tar.gz").Status, 404);
    EXPECT_EQ(Client.Get("/software/package/plotvane-3.3.0.tar.gz").Body, "pkg");
}

// With the release key it is given, the service signs the version and the
// package's SHA-256; without one it announces no signature; a key file that
// is not an Ed25519 private key keeps it from starting.
TEST_F(ReleaseEndpoint, SignsTheAnnouncedPackageWithTheKeyItIsGiven)
{
    const TestSupport::TTestReleaseKey key = TestSupport::TTestReleaseKey::Make();
    const QString keyFolder = TestSupport::NewTempFolder();
    // A second process with its own data folder; the fixture's service keeps running without a key
    // for the comparison below.
    TServiceProcess signing(TestSupport::NewTempFolder(), {QStringLiteral("--release-key"), key.WritePrivate(keyFolder)});
    ASSERT_TRUE(signing.IsRunning());
    AddReleaseTo(signing, 3, 10, 0, false, "ten");
    const TRawReply reply = TServiceClient(signing).Get("/software/checkNewerVersionForVellupV2?version=3.2.8");
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    ASSERT_TRUE(reply.Json["value"].HasMember("signature")) << reply.Body;
    const QString signature = QString::fromUtf8(reply.Json["value"]["signature"].GetString());
    const QByteArray sha256 = QCryptographicHash::hash("ten", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(key.Holds("Plotvane update package\nversion=3.10.0\nsha256=" + sha256 + "\n", signature));
    // Same digest, other version: the signature must not hold, so it cannot be moved to another
    // release.
    EXPECT_FALSE(key.Holds("Plotvane update package\nversion=3.9.0\nsha256=" + sha256 + "\n", signature));

    // The same release goes to the service without a key, so an offer exists and only its
    // signature is missing.
    AddRelease(3, 10, 0, false, "ten");
    EXPECT_FALSE(Client.Get("/software/checkNewerVersionForVellupV2?version=3.2.8").Json["value"].HasMember("signature"));

    // The file exists and holds the public half of the pair, so the refusal concerns the kind of
    // key, not a missing file.
    TestSupport::WriteAll(keyFolder + "/public.pem", key.PublicPem);
    TServiceProcess wrongKey(TestSupport::NewTempFolder(), {QStringLiteral("--release-key"), keyFolder + "/public.pem"});
    EXPECT_FALSE(wrongKey.IsRunning());
}
