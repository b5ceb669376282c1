#include "base/core/Error.h"
#include "base/web/HttpUtils.h"
#include "base/web/ServiceSettings.h"

#include "common/ParamValues.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString kSecret = QStringLiteral("0123456789abcdefghij0123456789abcdefghij");

TEST(TMD5SignatureTest, DigestOfSourceAndSecretInUpperCaseHex)
{
    EXPECT_EQ(QStringLiteral("AFFDCC88244C83F871BFE4854BE9C1A5"), TMD5Signature::Signature("a=1", "k"));
    EXPECT_EQ(QString(), TMD5Signature::Signature("  ", "k"));
    EXPECT_EQ(QString(), TMD5Signature::Signature("a=1", ""));
}

TEST(TSortSignatureSourceTest, UriSourceSortsByCodeUnitAndTrims)
{
    TParamHeaders params;
    params.Add("nonceStr", "abc");
    params.Add("clientversion", "3.2.8");
    params.Add("Token", "t1");
    EXPECT_EQ(QStringLiteral("Token=t1&clientversion=3.2.8&nonceStr=abc"), TSortSignatureSource::SortUriSource(params));
    EXPECT_EQ(QStringLiteral("8C552230E28DBD58B5A1E6DE285F1376"), TSignature(kSecret).SignatureURI(params));
}

TEST(TSortSignatureSourceTest, JsonSourceForms)
{
    struct TCase {
        const char* json;
        const char* source;
        const char* sign;
    };
    const TCase cases[] = {
        // Sorted members; "sign" left out and handed back; values as written.
        {R"({"b":"x","sign":"S1","a":1.50,"c":true,"d":null})", "a=1.50&b=x&c=true&d=null", "S1"},
        // A string and a number with the same digits give the same text;
        // blanks inside JSON values stay.
        {R"({"n":"12","m":" pad "})", "m= pad &n=12", ""},
        {R"({"n":12})", "n=12", ""},
        // Nested objects are sorted too and keep their own "sign"; arrays are
        // comma-joined, an object element braced, so that what a list of
        // objects offers is signed as well.
        {R"({"o":{"z":1,"sign":"in"},"l":[1,"a",[2,3],{"k":1,"j":"x"}]})", "l=1,a,2,3,{j=x&k=1}&o=sign=in&z=1", ""},
        {R"([1,[2,"x"]])", "1,2,x", ""},
    };
    TSortSignatureSource sorter;
    for (const TCase& c : cases) {
        QString sign;
        EXPECT_EQ(QString::fromUtf8(c.source), sorter.SortJsonSource(QString::fromUtf8(c.json), sign)) << c.json;
        EXPECT_EQ(QString::fromUtf8(c.sign), sign) << c.json;
    }
    QString sign;
    EXPECT_THROW(sorter.SortJsonSource("\"text\"", sign), EPlainError);
    EXPECT_THROW(sorter.SortJsonSource("{broken", sign), EJsonError);
}

TEST(TSignatureTest, ReplySignatureIsCheckedOverTheOtherMembers)
{
    const TSignature signature(kSecret);
    const QString body = QStringLiteral(R"("code":0,"message":"ok","data":{"id":7})");
    QString ignored;
    const QString sign = TMD5Signature::Signature(TSortSignatureSource().SortJsonSource("{" + body + "}", ignored), kSecret);
    ASSERT_EQ(32, sign.size());
    EXPECT_TRUE(signature.IsValidSignature("{" + body + ",\"sign\":\"" + sign + "\"}"));
    EXPECT_FALSE(signature.IsValidSignature("{" + body + ",\"sign\":\"" + sign.toLower() + "\"}"));
    EXPECT_FALSE(signature.IsValidSignature("{" + body + "}")); // unsigned
    EXPECT_FALSE(TSignature("another-secret").IsValidSignature("{" + body + ",\"sign\":\"" + sign + "\"}"));
}

TEST(TSignatureTest, SigningCoversTheFinalPairsExceptTheSignature)
{
    TParamHeaders params;
    params.Add("sign", "stale");
    params.Add("id", "7");
    params.AddFormHeader("upload", "/home/someone/private/pic.png", TFormHeaderType::FhFile);
    SignParameters(params, TSignature(kSecret));
    ASSERT_EQ(4, params.Count());
    const QString nonce = ParamValue(params, "nonceStr");
    EXPECT_EQ(10, nonce.size());
    EXPECT_EQ(QStringLiteral("sign"), params.Pairs()[3].Header);
    // A file is signed by the name the service receives, never the local folder.
    EXPECT_EQ(TMD5Signature::Signature("id=7&nonceStr=" + nonce + "&upload=pic.png", kSecret), ParamValue(params, "sign"));
    EXPECT_NE(nonce, TSignature::BuildRandcode());
    EXPECT_THROW(SignParameters(params, TSignature(QString())), EPlainError);
}

TEST(TServiceSecretTest, MissingSecretIsCreatedOnceAndThenKept)
{
    const QString file = TestSupport::NewTempFolder() + "/cfg/service.ini";
    const QString secret = SignSecretFrom(file);
    ASSERT_EQ(40, secret.size());
    EXPECT_EQ(secret.toLower(), secret);
    EXPECT_EQ(secret, SignSecretFrom(file));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(file) & others); // a secret for this user only

    // A file the service wrote first is read as it is; other keys survive.
    const QString shared = TestSupport::NewTempFolder() + "/service.ini";
    TestSupport::WriteAll(shared, "[Service]\nport=8457\n");
    const QString added = SignSecretFrom(shared);
    EXPECT_EQ(40, added.size());
    EXPECT_TRUE(TestSupport::ReadAll(shared).contains("port=8457"));
    TestSupport::WriteAll(shared, "[Service]\nsignSecret=fixed-secret\n");
    EXPECT_EQ(QStringLiteral("fixed-secret"), SignSecretFrom(shared));
}

} // namespace
