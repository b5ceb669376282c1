// The release key's signature over an update package: only the bytes, the
// version and the key it was made for pass; a package kept for later is
// checked again by its record, and a package that fails is deleted.
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"

#include "common/TestReleaseKey.h"
#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using TVerdict = TUpdateSignature::TVerdict;

class UpdateSignatureTest : public ::testing::Test {
protected:
    UpdateSignatureTest() { TUpdateSignature::UseKeyForTesting(key.PublicPem); }
    ~UpdateSignatureTest() override { TUpdateSignature::UseKeyForTesting({}); }

    QString SignatureOf(const QString& version, const QByteArray& bytes, const TestSupport::TTestReleaseKey& by) const
    {
        const QString scratch = folder + "/scratch";
        TestSupport::WriteAll(scratch, bytes);
        return by.Sign(TUpdateSignature::SignedText(version, TUpdateSignature::FileSha256Hex(scratch).value()));
    }

    TestSupport::TTestReleaseKey key = TestSupport::TTestReleaseKey::Make();
    TestSupport::TTestReleaseKey otherKey = TestSupport::TTestReleaseKey::Make();
    QString folder = TestSupport::NewTempFolder();
    QString package = folder + "/en_plotvane-3.10.0.run";
    QByteArray genuine = "#!/bin/sh\necho installing 3.10.0\n";
};

} // namespace

TEST_F(UpdateSignatureTest, OnlyTheReleaseKeysSignatureOfTheseBytesAndThisVersionHolds)
{
    ASSERT_FALSE(key.PublicPem.isEmpty());
    const QString good = SignatureOf("3.10.0", genuine, key);
    QString flipped = good;
    flipped[4] = flipped[4] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Version;
        QString Signature;
        TVerdict Expected;
    } cases[] = {
        {"good", genuine, "3.10.0", good, TVerdict::Valid},
        {"forged bytes", "#!/bin/sh\nrm -rf ~\n", "3.10.0", good, TVerdict::Forged},
        {"one byte more", genuine + "\n", "3.10.0", good, TVerdict::Forged},
        {"wrong key", genuine, "3.10.0", SignatureOf("3.10.0", genuine, otherKey), TVerdict::Forged},
        {"signed for an older version", genuine, "3.10.0", SignatureOf("3.9.0", genuine, key), TVerdict::Forged},
        {"damaged signature", genuine, "3.10.0", flipped, TVerdict::Forged},
        {"not base64", genuine, "3.10.0", "not*base64!", TVerdict::Forged},
        {"too short", genuine, "3.10.0", "AAAA", TVerdict::Forged},
        {"missing signature", genuine, "3.10.0", "", TVerdict::Unsigned},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        TestSupport::WriteAll(package, each.Bytes);
        EXPECT_EQ(TUpdateSignature::Verify(package, each.Version, each.Signature), each.Expected);
    }
    EXPECT_EQ(TUpdateSignature::Verify(folder + "/gone.run", "3.10.0", good), TVerdict::Unreadable);
}

// The key the program ships is not a key any test holds: a package signed by
// anyone but the release key's holder is refused without the test key.
TEST_F(UpdateSignatureTest, TheShippedKeyRefusesWhatAnyOtherKeySigned)
{
    TestSupport::WriteAll(package, genuine);
    const QString signature = SignatureOf("3.10.0", genuine, key);
    TUpdateSignature::UseKeyForTesting({});
    EXPECT_NE(TUpdateSignature::TrustedKey(), key.PublicPem);
    EXPECT_TRUE(TUpdateSignature::TrustedKey().startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_EQ(TUpdateSignature::Verify(package, "3.10.0", signature), TVerdict::Forged);
    // Nor is a key of another kind taken for one.
    EXPECT_EQ(TUpdateSignature::Verify(package, "3.10.0", signature, "not a key"), TVerdict::Forged);
}

TEST_F(UpdateSignatureTest, AKeptPackageIsCheckedAgainByItsRecordAndDeletedWhenItFails)
{
    TestSupport::WriteAll(package, genuine);
    ASSERT_EQ(TUpdatePackage::KeepOnlyIfSigned(package, "3.10.0", SignatureOf("3.10.0", genuine, key)),
              TVerdict::Valid);
    QString version;
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(package, &version), TVerdict::Valid);
    EXPECT_EQ(version, "3.10.0");

    // Changed after it was kept: no longer verifies.
    TestSupport::WriteAll(package, "#!/bin/sh\necho changed\n");
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(package), TVerdict::Forged);
    // A record that claims another version does not pass either.
    TestSupport::WriteAll(package, genuine);
    TestSupport::WriteAll(TUpdatePackage::RecordPath(package),
                          "{\"version\":\"3.11.0\",\"signature\":\"" +
                                  SignatureOf("3.10.0", genuine, key).toLatin1() + "\"}");
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(package), TVerdict::Forged);
    QFile::remove(TUpdatePackage::RecordPath(package));
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(package), TVerdict::Unsigned);

    // Refused when kept: the package and any record are gone.
    for (const QString& signature : {QString(), SignatureOf("3.10.0", genuine, otherKey)}) {
        TestSupport::WriteAll(package, genuine);
        TestSupport::WriteAll(TUpdatePackage::RecordPath(package), "{}");
        EXPECT_NE(TUpdatePackage::KeepOnlyIfSigned(package, "3.10.0", signature), TVerdict::Valid);
        EXPECT_FALSE(QFile::exists(package));
        EXPECT_FALSE(QFile::exists(TUpdatePackage::RecordPath(package)));
    }
}
