// The update check against the real service: a newer release is offered,
// its package downloaded into the update folder and verified by its digest
// and by the release key's signature the service announces; a package that
// does not match, or is unsigned or signed by another key, is deleted; an
// empty release table is "up to date"; destroying the checker during a
// download reports nothing.
#include "base/update/UUpdateChecker.h"

#include "service/TServiceProcess.h"

#include "PackageSigner.h"
#include "common/ReleaseRows.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "common/TestReleaseKey.h"
#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int KReplyWaitMs = 120000;

// Gives each test a service process of its own with an empty data folder, and points the program
// at it. The service address and the release key are settings of the whole process, so the
// destructor undoes both for the tests that follow.
class UpdateCheckerTest : public ::testing::Test {
protected:
    UpdateCheckerTest() : FSavedBase(ServiceBaseURL())
    {
        // The program must accept the public half of the key whose private half the service was
        // started with, or every genuine package would be refused.
        UseService(Service);
        TUpdateSignature::UseKeyForTesting(Key.PublicPem);
    }
    // This body runs before the members are destroyed, so the program is turned away from the
    // service while the process object still exists.
    ~UpdateCheckerTest() override
    {
        TUpdateSignature::UseKeyForTesting({});
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }
    // The check stands here because a fatal failure in SetUp keeps the test body from running,
    // while a constructor cannot use ASSERT at all.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    static void UseService(const TServiceProcess& service)
    {
        // The base address is set first and the URLs are built from it afterwards; the destructor
        // restores them in the same order.
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
    }

    // packageBytes is what the folder holds; announced what the table says.
    void AddRelease(const char* version, const QByteArray& packageBytes, const QByteArray& announced)
    {
        AddReleaseTo(Service, version, packageBytes, announced);
    }
    static void AddReleaseTo(TServiceProcess& service, const char* version, const QByteArray& packageBytes,
                             const QByteArray& announced)
    {
        // The version needs three parts, as parts[0] to parts[2] are read without a check:
        // "3.10.0" is stored as 3, 10 and 0.
        const QStringList parts = QString::fromLatin1(version).split('.');
        const QString name = QStringLiteral("plotvane-%1.tar.gz").arg(QLatin1String(version));
        QDir().mkpath(service.DataFolder() + "/releases");
        QFile file(service.DataFolder() + "/releases/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(packageBytes);
        // Closed before the row is added, so that the package is complete on disk by the time the
        // service can announce it.
        file.close();
        // Writes straight into the database of the running service. No restart is needed: a test
        // may check, add a release and check again.
        PlvService::TSqliteDatabase db(service.DataFolder() + "/service.sqlite");
        PlvService::TReleaseRecord r;
        r.Major = parts[0].toInt();
        r.Minor = parts[1].toInt();
        r.Build = parts[2].toInt();
        r.Notes = QStringLiteral("Exports are twice as fast.");
        r.Importance = 4;
        r.PackageFile = name;
        // Digest and size come from the announced bytes, not from those in the folder. Passing two
        // different values is how a test makes a package that does not match its announcement.
        r.MD5 = QString::fromLatin1(QCryptographicHash::hash(announced, QCryptographicHash::Md5).toHex());
        r.Size = announced.size();
        TestSupport::InsertReleaseRow(db, r);
    }

    TUpdateChecker::TCheckResult Check(TUpdateChecker& checker, const QString& running = QStringLiteral("3.2.8"))
    {
        // Turns the callback into a return value: qWaitFor keeps the event loop running until the
        // reply has set the result. When the time runs out, the test is marked failed and a
        // default result is returned.
        std::optional<TUpdateChecker::TCheckResult> result;
        checker.Check(running, [&](const TUpdateChecker::TCheckResult& r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, KReplyWaitMs));
        return result.value_or(TUpdateChecker::TCheckResult{});
    }

    // The order of these members matters, since they are initialized from top to bottom: the key
    // is made first, then written to a file, and then the service is started with that file's
    // path.
    TestSupport::TTestReleaseKey Key = TestSupport::TTestReleaseKey::Make();
    QString KeyFile = Key.WritePrivate(TestSupport::NewTempFolder());
    TServiceProcess Service{TestSupport::NewTempFolder(), {QStringLiteral("--release-key"), KeyFile}};
    QString FSavedBase;
    // The subfolder is not made here; the download has to create it.
    QString updateFolder = TestSupport::NewTempFolder() + QStringLiteral("/update");
};

} // namespace

TEST_F(UpdateCheckerTest, ANewerReleaseIsDownloadedAndVerifiedNeverRun)
{
    // As text "3.10.0" would sort before the running "3.2.8"; it is newer only when the parts are
    // compared as numbers.
    AddRelease("3.10.0", "#!/bin/sh\necho installed\n", "#!/bin/sh\necho installed\n");
    TUpdateChecker checker;
    const auto result = Check(checker);
    ASSERT_EQ(result.Outcome, TUpdateChecker::TOutcome::Newer) << result.Detail.toStdString();
    EXPECT_EQ(checker.Entity().Version, "3.10.0");
    ASSERT_EQ(checker.Entity().VersionList.size(), 1);
    EXPECT_EQ(checker.Entity().VersionList.first().UpdateRecord, "Exports are twice as fast.");

    std::optional<std::pair<bool, QString>> done;
    int lastPercent = -1;
    checker.Download(updateFolder, [&](int p) { lastPercent = p; },
                     [&](bool ok, const QString& path) { done = {ok, path}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, KReplyWaitMs));
    ASSERT_TRUE(done->first) << done->second.toStdString();
    const QFileInfo kept(done->second);
    EXPECT_EQ(kept.absolutePath(), QFileInfo(updateFolder).absoluteFilePath());
    // The kept name is the package's own name with "en_" in front.
    EXPECT_EQ(kept.fileName(), "en_plotvane-3.10.0.tar.gz");
    EXPECT_FALSE(kept.isExecutable()) << "kept as data until it is installed";
    EXPECT_FALSE(QFile::exists(QDir(Service.DataFolder()).filePath("installed"))) << "never run";
    EXPECT_FALSE(checker.IsDownloading());
    // Its signature is kept beside it, so that it can be checked again later.
    QString signedVersion;
    // Takes nothing but the path: the signed version is read back from what was recorded with the
    // package.
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(done->second, &signedVersion), TUpdateSignature::TVerdict::Valid);
    EXPECT_EQ(signedVersion, "3.10.0");
}

// The service signs exactly what the program checks.
TEST_F(UpdateCheckerTest, TheServiceAndTheProgramSignTheSameText)
{
    // Each side builds the signed text with its own code. If the two differed in a single byte, no
    // signature of the service would hold in the program.
    const QByteArray digest(64, 'a');
    EXPECT_EQ(PlvService::TPackageSigner::SignedText("3.10.0", digest), TUpdateSignature::SignedText("3.10.0", digest));
}

// Size and digest match the announcement, but the release key did not sign
// the package: a service without the key, or one signing with another key
// (a forged announcement). Either package is deleted and nothing is offered.
TEST_F(UpdateCheckerTest, AnUnsignedOrForeignSignedPackageIsRefusedAndDeleted)
{
    // The program still expects the fixture's key. A service without a key leads to Unsigned, and
    // one that signs with this second key leads to Forged.
    const TestSupport::TTestReleaseKey foreign = TestSupport::TTestReleaseKey::Make();
    const struct {
        const char* Name;
        QStringList Options;
        TUpdateChecker::TFailure Expected;
    } cases[] = {
        {"no key", {}, TUpdateChecker::TFailure::Unsigned},
        {"another key",
         {QStringLiteral("--release-key"), foreign.WritePrivate(TestSupport::NewTempFolder())},
         TUpdateChecker::TFailure::Forged},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        // The key is a start option, so each case needs a service of its own. The checker is
        // declared later and therefore destroyed before the service it talks to.
        TServiceProcess other(TestSupport::NewTempFolder(), each.Options);
        ASSERT_TRUE(other.IsRunning());
        UseService(other);
        // The same bytes are stored and announced, so size and digest match and only the signature
        // can be the reason for the refusal.
        AddReleaseTo(other, "3.10.0", "#!/bin/sh\necho installed\n", "#!/bin/sh\necho installed\n");
        TUpdateChecker checker;
        ASSERT_EQ(Check(checker).Outcome, TUpdateChecker::TOutcome::Newer);
        std::optional<std::pair<bool, QString>> done;
        checker.Download(updateFolder, {}, [&](bool ok, const QString& detail) { done = {ok, detail}; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, KReplyWaitMs));
        EXPECT_FALSE(done->first);
        EXPECT_EQ(checker.LastFailure(), each.Expected);
        // Hidden files are listed too, so a leftover whose name starts with a dot would also be
        // found.
        EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing left to run";
    }
}

TEST_F(UpdateCheckerTest, APackageThatIsNotTheAnnouncedOneIsDeleted)
{
    // Both texts are 15 bytes long, so the size matches and only the digest can tell them apart.
    AddRelease("3.3.0", "forged! package", "genuine package");
    TUpdateChecker checker;
    ASSERT_EQ(Check(checker).Outcome, TUpdateChecker::TOutcome::Newer);
    std::optional<std::pair<bool, QString>> done;
    checker.Download(updateFolder, {}, [&](bool ok, const QString& detail) { done = {ok, detail}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, KReplyWaitMs));
    EXPECT_FALSE(done->first);
    EXPECT_EQ(checker.LastFailure(), TUpdateChecker::TFailure::Mismatch);
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing left to run";
}

// A package announced as 16 bytes that goes on for megabytes is stopped as
// it passes its announced size: it used to be fetched whole, and written
// until the disk was full.
TEST_F(UpdateCheckerTest, APackageLongerThanAnnouncedIsStoppedAtItsSize)
{
    // The folder holds 8,388,608 bytes while the table announces 16.
    AddRelease("3.4.0", QByteArray(8 << 20, 'x'), "sixteen bytes ..");
    TUpdateChecker checker;
    ASSERT_EQ(Check(checker).Outcome, TUpdateChecker::TOutcome::Newer);
    int lastPercent = -1;
    std::optional<std::pair<bool, QString>> done;
    checker.Download(updateFolder, [&](int percent) { lastPercent = percent; },
                     [&](bool ok, const QString& detail) { done = {ok, detail}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, KReplyWaitMs));
    EXPECT_FALSE(done->first);
    // Also holds when no progress was reported at all, as the value then stays -1.
    EXPECT_LT(lastPercent, 100) << "the whole body was fetched";
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UpdateCheckerTest, UpToDateOlderAndEqualReleasesAreNotOffered)
{
    TUpdateChecker checker;
    EXPECT_EQ(Check(checker).Outcome, TUpdateChecker::TOutcome::UpToDate) << "empty table";
    // The running version is 3.2.8, so these rows are one equal and one older release; neither
    // counts as newer.
    AddRelease("3.2.8", "same", "same");
    AddRelease("3.1.9", "older", "older");
    EXPECT_EQ(Check(checker).Outcome, TUpdateChecker::TOutcome::UpToDate);
    // With the same table, 3.2.7 is offered the 3.2.8 release. This shows that the rows were read,
    // and that the answer before came from the comparison.
    EXPECT_EQ(Check(checker, QStringLiteral("3.2.7")).Outcome, TUpdateChecker::TOutcome::Newer);
}

TEST_F(UpdateCheckerTest, DestroyingTheCheckerCancelsTheDownloadSilently)
{
    // Stored and announced bytes are equal, so the package itself gives no reason to stop. Its 4
    // MB are meant to be still on their way when the checker goes.
    AddRelease("3.4.0", QByteArray(4 << 20, 'x'), QByteArray(4 << 20, 'x'));
    auto checker = std::make_unique<TUpdateChecker>();
    ASSERT_EQ(Check(*checker).Outcome, TUpdateChecker::TOutcome::Newer);
    bool reported = false;
    checker->Download(updateFolder, [&](int) { reported = true; }, [&](bool, const QString&) { reported = true; });
    // Without a download under way, the silence checked below would prove nothing.
    ASSERT_TRUE(checker->IsDownloading());
    checker.reset();
    // Runs the event loop for a while, so that a callback still queued would arrive and be
    // noticed.
    QTest::qWait(300);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QFile::exists(updateFolder + "/en_plotvane-3.4.0.tar.gz"));
}
