// The update check's reply, its versions and the downloaded package: only a
// newer, well-formed, signed announcement is taken; the package name stays
// inside the update folder; a package is kept only when size and digest
// match.
#include "base/update/UUpdateEntity.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateVersion.h"
#include "base/web/HttpUtils.h"

#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <utility>

namespace {

const QString Secret = QStringLiteral("0123456789abcdefghij0123456789abcdefghij");
// The MD5 digest of the single byte "a", which the package tests write to disk; that is why
// GoodValue gives the size 1.
const QString Digest = QStringLiteral("0cc175b9c0f1b6a831c399e269772661");

// An offer in which each field is acceptable, so that a test can spoil one of them and know what
// caused the refusal. The blanks and the line break around the update log are there on purpose:
// parsing has to trim them.
QJsonObject GoodValue()
{
    return QJsonObject{{"version", "3.3.0"},
                       {"downloadURL", "https://downloads.example.org/plotvane-3.3.0.tar.gz"},
                       {"pageURL", "https://example.org/releases/3.3.0"},
                       {"canAutoUpdate", false},
                       {"stars", 4},
                       {"MD5", Digest},
                       {"size", 1},
                       {"signature", "c2lnbmVkIGJ5IHRoZSByZWxlYXNlIGtleQ=="},
                       {"newerVersions", QJsonArray{QJsonObject{{"version", "3.3.0"},
                                                                {"addTime", "2026-11-02T10:00:00Z"},
                                                                {"updateLog", "  Faster exports.\n"}}}}};
}

// The reply as the service sends it: signed over its canonical form with the
// shared secret.
QString Signed(const QJsonObject& value, const QJsonValue& code = 0)
{
    // The code chooses the message: 0 gives the text of an offer, any other value the text of a
    // refusal.
    QJsonObject reply{{"code", code}, {"message", code == QJsonValue(0) ? "A new version is ready." : "Try later."},
                      {"value", value}};
    // The text to sign is taken before "sign" is inserted, because a signature cannot cover
    // itself.
    const QString unsigned_ = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    reply.insert("sign", "c1:" + TMD5Signature::Signature(TSignature::CanonicalSource(unsigned_), Secret));
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Passed to ParseWebSource as its signature check, so that replies are judged by the same secret
// that Signed uses.
bool CheckWithSecret(const QString& json)
{
    return TSignature(Secret).IsValidCanonicalSignature(json);
}

} // namespace

TEST(UpdateVersionTest, VersionsCompareAsNumbers)
{
    // Reads the parsed value without looking whether there is one, so it may only be given
    // well-formed versions.
    const auto v = [](const char* text) { return *TUpdateVersion::Parse(QString::fromLatin1(text)); };
    // Compared as text, "3.2.10" would come before "3.2.9" and "10.0.0" before "9.9.9".
    EXPECT_GT(v("3.2.10"), v("3.2.9"));
    EXPECT_GT(v("10.0.0"), v("9.9.9"));
    // A leading zero does not count: "02" and "2" are the same part.
    EXPECT_EQ(v("3.02.8"), v("3.2.8"));
    EXPECT_LT(v("3.2.7"), v("3.2.8"));
    // Exactly three parts made of digits are accepted. A sign, a blank or a letter spoils the
    // version, and so does a part as large as 999999.
    for (const char* bad : {"3.x", "", "3.2", "3.2.8.1", "3.2.-1", " 3.2.8", "3..8", "+3.2.8", "3.2.8a", "999999.0.0"})
        EXPECT_FALSE(TUpdateVersion::Parse(QString::fromLatin1(bad))) << bad;
}

TEST(UpdateReplyTest, AWellFormedSignedReplyIsTakenWhole)
{
    TUpdateEntity entity;
    QString error;
    ASSERT_TRUE(entity.ParseWebSource(Signed(GoodValue()), error, nullptr, CheckWithSecret)) << error.toStdString();
    EXPECT_EQ(entity.Version, "3.3.0");
    EXPECT_EQ(entity.Message, "A new version is ready.");
    EXPECT_EQ(entity.Stars, 4);
    EXPECT_EQ(entity.MD5, Digest);
    EXPECT_EQ(entity.Signature, "c2lnbmVkIGJ5IHRoZSByZWxlYXNlIGtleQ==");
    ASSERT_EQ(entity.VersionList.size(), 1);
    // The log was sent as "  Faster exports.\n" and arrives without the blanks and the line break.
    EXPECT_EQ(entity.VersionList.first().UpdateRecord, "Faster exports.");
    // The "Z" at the end of the sent time means UTC, so the expected value has to be built in UTC
    // as well.
    EXPECT_EQ(entity.VersionList.first().UpdateTime, QDateTime(QDate(2026, 11, 2), QTime(10, 0), Qt::UTC));
    // Only a newer version is offered: an older one is not, whatever the
    // service says.
    EXPECT_TRUE(entity.IsNewerThan("3.2.8"));
    // The comparison is strict, so an equal version is not newer. Against 3.10.0 the middle part
    // decides, 3 being less than 10.
    EXPECT_FALSE(entity.IsNewerThan("3.3.0"));
    EXPECT_FALSE(entity.IsNewerThan("3.10.0"));
}

TEST(UpdateReplyTest, BadRepliesAreRefusedAndKeepNothing)
{
    const struct {
        const char* Name;
        const char* Key;
        QJsonValue Value;
    } cases[] = {
            {"version with a letter", "version", "3.x"},
            {"empty version", "version", ""},
            {"negative importance", "stars", -2},
            {"importance as text", "stars", "many"},
            {"short digest", "MD5", "0cc175b9c0f1b6a8"},
            {"digest not hex", "MD5", "zcc175b9c0f1b6a831c399e269772661"},
            {"file address", "downloadURL", "file:///etc/passwd"},
            {"script address", "downloadURL", "javascript:alert(1)"},
            {"ftp page", "pageURL", "ftp://example.org/notes"},
            {"size beyond any package", "size", 1e300},
            {"size below zero", "size", -1e300},
            {"size with a fraction", "size", 1.5},
            {"size as text", "size", "12"},
            {"signature as a number", "signature", 1e300},
            {"signature as a list", "signature", QJsonArray{"c2ln"}},
            {"signature longer than any key signs", "signature", QString(513, QLatin1Char('A'))},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        QJsonObject value = GoodValue();
        // Replaces one field of the good offer, and the reply is signed afterwards. The signature
        // therefore holds, and only the check of that field can refuse the reply.
        value.insert(QLatin1String(each.Key), each.Value);
        TUpdateEntity entity;
        QString error;
        EXPECT_FALSE(entity.ParseWebSource(Signed(value), error, nullptr, CheckWithSecret));
        EXPECT_FALSE(error.isEmpty());
        // A refused reply must not leave fields behind that were read before the bad one was met.
        EXPECT_TRUE(entity.Version.isEmpty());
        EXPECT_TRUE(entity.DownloadURL.isEmpty());
    }

    TUpdateEntity entity;
    QString error;
    QString tampered = Signed(GoodValue());
    // Changed after signing, so the address is still well formed but the signature no longer fits.
    tampered.replace("3.3.0.tar.gz", "3.3.0.run");
    EXPECT_FALSE(entity.ParseWebSource(tampered, error, nullptr, CheckWithSecret)) << "bad signature";
    EXPECT_TRUE(entity.DownloadURL.isEmpty());
    // The listed versions and their notes are shown: they are signed too.
    for (const auto& [from, to] : {std::pair{"Faster exports.", "Get it at evil.example"}, std::pair{"\"version\":\"3.3.0\"}]", "\"version\":\"9.9.9\"}]"}}) {
        QString listTampered = Signed(GoodValue());
        // Makes sure that there is something to replace; otherwise an untouched reply would be
        // tested. The second pattern relies on QJsonObject writing its keys in sorted order:
        // "version" comes last in a list entry, and the "}]" after it keeps the offer's own
        // version from matching.
        ASSERT_TRUE(listTampered.contains(QLatin1String(from)));
        listTampered.replace(QLatin1String(from), QLatin1String(to));
        EXPECT_FALSE(entity.ParseWebSource(listTampered, error, nullptr, CheckWithSecret)) << to;
        EXPECT_TRUE(entity.VersionList.isEmpty()) << to;
    }
    EXPECT_FALSE(entity.ParseWebSource("{\"code\":0", error, nullptr, CheckWithSecret)) << "cut reply";
    const QString upToDate = QStringLiteral(R"({"code":0,"message":"No newer version"})");
    // This reply carries no signature, so the check given here accepts it. Code 0 without a value
    // is a valid answer that offers nothing.
    EXPECT_TRUE(entity.ParseWebSource(upToDate, error, nullptr, [](const QString&) { return true; }));
    EXPECT_TRUE(entity.Version.isEmpty());
    // With no version taken from the reply, nothing counts as newer.
    EXPECT_FALSE(entity.IsNewerThan("3.2.8"));
    QString told;
    // The signature covers code 7 too, so the refusal comes from the code. The service's message
    // is handed out through the third argument.
    EXPECT_FALSE(entity.ParseWebSource(Signed(GoodValue(), 7), error, &told, CheckWithSecret));
    EXPECT_EQ(told, "Try later.");
    // A code beyond an int is a refusal too: cut to an int, 2^32 would read as 0.
    for (const QJsonValue& code : {QJsonValue(4294967296.0), QJsonValue(1e300), QJsonValue(-1e300), QJsonValue(0.5), QJsonValue("0")}) {
        // The value is wrapped in an array because a QJsonDocument holds an array or an object,
        // not a bare number.
        SCOPED_TRACE(QString::fromUtf8(QJsonDocument(QJsonArray{code}).toJson(QJsonDocument::Compact)).toStdString());
        TUpdateEntity refused;
        // 0.5 cut to an int and "0" read as a number would both pass for 0, so the code must be a
        // whole number in the int range and not a text.
        EXPECT_FALSE(refused.ParseWebSource(Signed(GoodValue(), code), error, nullptr, CheckWithSecret));
        EXPECT_TRUE(refused.Version.isEmpty());
    }
}

// Nesting deeper than any offer is refused as a whole, by the parser or by
// the signature's walk over the reply, never by running out of stack.
TEST(UpdateReplyTest, RepliesNestedFarDeeperThanAnOfferAreRefused)
{
    // Qt's JSON parser gives up beyond 1024 levels. A depth of 600 gets past it and has to be
    // stopped later, while 2000 and 100000 already fail in the parser.
    for (const int depth : {600, 2000, 100000}) {
        SCOPED_TRACE(depth);
        // For a depth of 3 this would be "[[[]]]".
        const QString nested = QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
        const QString reply = QStringLiteral(R"({"code":0,"message":"","sign":"0","value":{"version":"3.3.0","newerVersions":%1}})").arg(nested);
        TUpdateEntity entity;
        QString error;
        EXPECT_FALSE(entity.ParseWebSource(reply, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(entity.Version.isEmpty());
        EXPECT_FALSE(TUpdateEntity::SignatureHolds(reply));
    }
}

TEST(UpdatePackageTest, TheFileNameStaysInsideTheUpdateFolder)
{
    // The name is taken after the percent codes are resolved: "..%2F..%2F.bashrc" becomes
    // "../../.bashrc", of which the last part without its leading dot remains. A backslash
    // separates like a slash, a query is cut off, and other characters turn into '_': in "café
    // menu;rm -rf.zip" the é, both blanks and the semicolon do. When nothing usable is left, as
    // with "..", the name is "update".
    const struct {
        const char* Url;
        const char* Name;
    } cases[] = {
            {"https://d.example.org/files/plotvane-3.3.0.tar.gz", "en_plotvane-3.3.0.tar.gz"},
            {"https://d.example.org/files/setup.run?clientversion=3.2.8#x", "en_setup.run"},
            {"https://d.example.org/a/..%2F..%2F.bashrc", "en_bashrc"},
            {"https://d.example.org/a/%2E%2E", "en_update"},
            {"https://d.example.org/", "en_update"},
            {"https://d.example.org/x\\..\\evil.sh", "en_evil.sh"},
            {"https://d.example.org/caf%C3%A9 menu;rm -rf.zip", "en_caf__menu_rm_-rf.zip"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TUpdatePackage::FileName(QString::fromLatin1(each.Url)), QString::fromLatin1(each.Name)) << each.Url;
    // A name that is too long is shortened before its ending, so the file type stays recognizable.
    const QString longName = TUpdatePackage::FileName("https://d.example.org/" + QString(500, 'a') + ".tar.gz");
    EXPECT_EQ(longName.size(), TUpdatePackage::MaxNameLength);
    EXPECT_TRUE(longName.endsWith(".tar.gz"));
    const QString folder = TestSupport::NewTempFolder();
    const QString path = TUpdatePackage::PathIn(folder, "https://d.example.org/..%2F..%2Fx");
    // The resolved folder is compared, so any ".." left in the path would show up as a different
    // one.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

TEST(UpdatePackageTest, APackageIsKeptOnlyWhenSizeAndDigestMatch)
{
    const QString folder = TestSupport::NewTempFolder();
    // The file is written anew for each case, since a refused package is deleted. It is closed
    // when the lambda returns, so the bytes are on disk before they are checked.
    const auto write = [&](const QByteArray& bytes) {
        const QString path = folder + "/en_package.tar.gz";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QString path = write("a");
    // The digest is given in capitals to show that the case of its hex digits does not matter.
    EXPECT_TRUE(TUpdatePackage::KeepOnlyIfMatching(path, Digest.toUpper(), 1));
    EXPECT_TRUE(QFile::exists(path));
    // Again a single byte, so the size matches and the digest alone leads to the refusal.
    path = write("b");
    EXPECT_FALSE(TUpdatePackage::KeepOnlyIfMatching(path, Digest, 1)) << "other content";
    EXPECT_FALSE(QFile::exists(path)) << "deleted";
    path = write("a");
    // Here the content is right and only the announced size, 2 instead of 1, is wrong.
    EXPECT_FALSE(TUpdatePackage::KeepOnlyIfMatching(path, Digest, 2)) << "other size";
    EXPECT_FALSE(QFile::exists(path));
    // Size 0 is the telling value: a missing file must not pass for an empty one.
    EXPECT_FALSE(TUpdatePackage::Matches(folder + "/missing", Digest, 0));
}
