/*
 * Checks the install key file and the encryption that rests on it, for raw bytes and for hex
 * texts. The fixture points TInstallKey at a new folder before a test, and the first Get there
 * writes the key file. Encrypt and Decrypt take a key name besides, so data opens only under the
 * same install key and the same name. That folder setting is static state shared by the whole
 * process, which is why tests that move to another folder rely on the fixture to reset it.
 */
#include "base/core/EncryptUtils.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

// Turns the outcome of an action into a text to compare. Only EPlainError is caught, so an
// exception of an unrelated type escapes and fails the test; the marker in angle brackets stands
// for an action that did not throw.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EPlainError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Every test runs on a fresh install key of its own.
class EncryptUtilsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so this initializer gives each one
    // its own folder.
    QString KeyFolder = NewTempFolder();

    void SetUp() override { TInstallKey::SetFolder(KeyFolder); }
    void TearDown() override { TInstallKey::SetFolder(QString()); }
};

// Two distinct refusals: this one is for data of the right form that does not match the key, the
// next for data whose form is already wrong.
const QString kWrongKey = QStringLiteral("The encrypted data was written with another key or has been changed.");
const QString kDamaged = QStringLiteral("The encrypted data is damaged or was not written by this program.");

TEST_F(EncryptUtilsTest, KeyFileIsMadeOnFirstUseForTheOwnerOnlyAndKept)
{
    const QString path = KeyFolder + QStringLiteral("/install.key");
    EXPECT_FALSE(QFile::exists(path));
    const QByteArray key = TInstallKey::Get();
    ASSERT_EQ(key.size(), TInstallKey::KeySize);
    EXPECT_EQ(ReadAll(path), key);
    const QFile::Permissions expected = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(path), expected);

    TInstallKey::SetFolder(KeyFolder); // drops the cached key: the file is read again
    EXPECT_EQ(TInstallKey::Get(), key);
    TInstallKey::SetFolder(NewTempFolder());
    EXPECT_NE(TInstallKey::Get(), key) << "each install has its own key";
}

TEST_F(EncryptUtilsTest, DamagedKeyFileIsKeptAsideAndLooseAccessIsTightened)
{
    const QString path = KeyFolder + QStringLiteral("/install.key");
    // Five bytes are no usable key. Get must move the file aside under a new name and write a
    // fresh key in its place, so that the old content is not lost.
    WriteAll(path, "short");
    const QByteArray key = TInstallKey::Get();
    EXPECT_EQ(key.size(), TInstallKey::KeySize);
    const QStringList aside = QDir(KeyFolder).entryList({QStringLiteral("install.key.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(KeyFolder + QLatin1Char('/') + aside.first()), "short");

    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Permissions were loosened behind the cached key's back. Setting the folder again makes Get
    // go to the file, which is where the access is narrowed while the key stays the same.
    TInstallKey::SetFolder(KeyFolder);
    EXPECT_EQ(TInstallKey::Get(), key);
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(EncryptUtilsTest, BytesRoundTripWithAFreshIvEachTime)
{
    for (const QByteArray& plain : {QByteArray(), QByteArray("abc"), QByteArray(16, 'x'), QByteArray(1000, '\0')}) {
        const QByteArray a = TDesUtil::Encrypt(plain, QStringLiteral("k"));
        const QByteArray b = TDesUtil::Encrypt(plain, QStringLiteral("k"));
        EXPECT_NE(a, b) << "same plain text, same cipher text";
        EXPECT_TRUE(a.startsWith("PVX1"));
        // Magic, IV, padded body and MAC. The padding adds at least one byte, so 16 plain bytes
        // fill two blocks: 4 + 16 + 32 + 32 = 84. Empty input still takes one block and gives 68.
        EXPECT_EQ(a.size(), 4 + 16 + (plain.size() / 16 + 1) * 16 + 32);
        EXPECT_EQ(TDesUtil::Decrypt(a, QStringLiteral("k")), plain);
        EXPECT_EQ(TDesUtil::Decrypt(b, QStringLiteral("k")), plain);
    }
    const QByteArray secret("my proxy password");
    EXPECT_FALSE(TDesUtil::Encrypt(secret, QStringLiteral("k")).contains(secret));
}

TEST_F(EncryptUtilsTest, WrongKeyAndDamagedDataFailClearly)
{
    const QByteArray plain("settings that matter");
    const QByteArray cipher = TDesUtil::Encrypt(plain, QStringLiteral("file"));

    EXPECT_EQ(ErrorOf([&] { TDesUtil::Decrypt(cipher, QStringLiteral("value")); }), kWrongKey);
    // One changed byte anywhere: magic, IV, body or MAC.
    for (const qsizetype at : {qsizetype(0), qsizetype(5), qsizetype(25), cipher.size() - 1}) {
        QByteArray bad = cipher;
        bad[at] = char(bad[at] ^ 0x01);
        // Which of the messages comes depends on the part that was hit, so the test asks only that
        // there is one.
        EXPECT_NE(ErrorOf([&] { TDesUtil::Decrypt(bad, QStringLiteral("file")); }), QStringLiteral("<no error>"))
            << "byte " << at;
    }
    // The 20 plain bytes encrypt to 84, and cutting 40 leaves 44. That is below the 68 bytes of an
    // empty text, so the length alone shows the damage.
    EXPECT_EQ(ErrorOf([&] { TDesUtil::Decrypt(cipher.left(cipher.size() - 40), QStringLiteral("file")); }), kDamaged);
    EXPECT_EQ(ErrorOf([&] { TDesUtil::Decrypt(plain, QStringLiteral("file")); }), kDamaged);

    // The name is still "file", but the install key under it is now another one.
    TInstallKey::SetFolder(NewTempFolder());
    EXPECT_EQ(ErrorOf([&] { TDesUtil::Decrypt(cipher, QStringLiteral("file")); }), kWrongKey);
}

TEST_F(EncryptUtilsTest, HexTextsRoundTripWholeTexts)
{
    const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]+$"));
    // The last literal is split after \x9F because a hex escape takes in every hex digit that
    // follows, and the "e" would become part of it.
    const QString texts[]
        = { QStringLiteral("abc"), QStringLiteral("12345678"), QString(), QStringLiteral("ends in controls\x01\x08"),
              QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                "e \xE6\xBC\xA2") };
    for (const QString& text : texts) {
        const QString hex = EncryptTextHex(text, QStringLiteral("value"));
        EXPECT_TRUE(upperHex.match(hex).hasMatch()) << hex.toStdString();
        EXPECT_EQ(DecryptTextHex(hex, QStringLiteral("value")), text);
        EXPECT_EQ(DecryptTextHex(hex.toLower(), QStringLiteral("value")), text) << "either case is read";
        EXPECT_EQ(DecryptTextHex(hex + QLatin1Char('F'), QStringLiteral("value")), text)
            << "an unpaired digit is ignored";
    }
    // Empty hex reads as an empty text, although encrypting an empty text gives hex digits, as the
    // pattern above requires.
    EXPECT_EQ(DecryptTextHex(QString(), QStringLiteral("value")), QString());
    EXPECT_EQ(ErrorOf([] { DecryptTextHex(QStringLiteral("ABXZ"), QStringLiteral("value")); }),
              QStringLiteral("Error: not a Hex String"));
    const QString hex = EncryptTextHex(QStringLiteral("abc"), QStringLiteral("value"));
    EXPECT_EQ(ErrorOf([&] { DecryptTextHex(hex, QStringLiteral("value2")); }), kWrongKey);
}

} // namespace
