// Request signing between the program's signer and the service: the same
// sources, the same digests, and over HTTP a signed request is accepted with
// a reply the program can check, while a tampered one is refused.
#include "ServiceClient.h"

#include "RequestFields.h"
#include "RequestSignature.h"
#include "ServiceReply.h"

#include "base/web/HttpUtils.h"
#include "base/web/ServiceSettings.h"
#include "common/ParamValues.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

using PlvService::TFieldPairs;
using PlvService::TRequestSignature;

namespace {

// Turns the service's pairs into the program's own parameter type, in the order given, so that
// both signers start from the same names and values.
TParamHeaders Params(const TFieldPairs& pairs)
{
    TParamHeaders params;
    for (const auto& [name, value] : pairs)
        params.Add(name, value);
    return params;
}

// Gives the UTF-8 bytes, which gtest can print on a mismatch and which can be appended to a
// request path.
std::string Text(const QString& text)
{
    return text.toStdString();
}

} // namespace

TEST(SignatureAgreement, UriSourceMatchesTheProgram)
{
    // The names come unsorted on purpose. Sorting by character code puts "Token" before "b", since
    // capitals precede small letters. The blanks around " tok en " go while the inner one stays,
    // and the "&" and "=" inside b's value are not escaped.
    const TFieldPairs pairs = {{QStringLiteral("nonceStr"), QStringLiteral("abc")},
                               {QStringLiteral("clientversion"), QStringLiteral("3.2.8")},
                               {QStringLiteral("Token"), QStringLiteral(" tok en ")},
                               {QStringLiteral("b"), QStringLiteral("\u00e9&=")}};
    const QString ours = TRequestSignature::UriSource(pairs);
    // The fixed text comes first: comparing only the two signers would miss a change made to both
    // alike.
    EXPECT_EQ(ours, QStringLiteral("Token=tok en&b=\u00e9&=&clientversion=3.2.8&nonceStr=abc"));
    EXPECT_EQ(ours, TSortSignatureSource::SortUriSource(Params(pairs)));
}

TEST(SignatureAgreement, JsonSourceAndDigestMatchTheProgram)
{
    // The cases cover a reply that already holds a sign, the number 1 beside the string "1", a
    // null, nested arrays with a member named sign further down, a message with outer blanks, and
    // capital and accented names for the sort order.
    const char* const replies[] = {
        R"({"code":0,"message":"OK","sign":"X"})",
        R"({"b":1,"a":"1","c":true,"d":null,"e":1.5})",
        R"({"payload":{"z":[1,[2,3],{"x":1}],"sign":"kept"},"code":7,"message":" blanks "})",
        R"({"B":"upper","a":"lower","\u00e9":"accent"})",
    };
    const TRequestSignature ours(QStringLiteral("0123456789abcdefghij0123456789abcdefghij"));
    const TSignature theirs(QStringLiteral("0123456789abcdefghij0123456789abcdefghij"));
    for (const char* reply : replies) {
        rapidjson::Document document;
        document.Parse(reply);
        QString signCode;
        const QString expected = TSortSignatureSource().SortJsonSource(QString::fromUtf8(reply), signCode);
        // Comparing the sources before the digests makes a mismatch show as readable text.
        EXPECT_EQ(Text(TRequestSignature::JsonSource(document)), Text(expected)) << reply;
        // Signed by the service, the reply passes the program's check.
        const QByteArray sign = ours.Sign(TRequestSignature::JsonSource(document)).toUtf8();
        ASSERT_EQ(sign.size(), 32);
        // AddMember does not look for an existing name, so without this the first reply would
        // carry both its old "X" and the new sign. The digest was taken while "X" was still there,
        // so the check below passes only if the top-level sign stays out of the source.
        document.RemoveMember("sign");
        document.AddMember("sign", rapidjson::Value(sign.constData(), rapidjson::SizeType(sign.size()), document.GetAllocator()),
                           document.GetAllocator());
        rapidjson::StringBuffer signedText;
        rapidjson::Writer<rapidjson::StringBuffer> writer(signedText);
        document.Accept(writer);
        EXPECT_TRUE(theirs.IsValidSignature(QString::fromUtf8(signedText.GetString()))) << signedText.GetString();
    }
    // A blank source or an empty secret gives no signature at all, rather than a digest of
    // nothing.
    EXPECT_TRUE(ours.Sign(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(TRequestSignature(QString()).Sign(QStringLiteral("a=1")).isEmpty());
}

// A reply signed over its canonical form: the service and the program
// write the same text for it (quotes, escapes, numbers, nested members out of
// order), and two replies whose member lists read alike once their strings
// lose their quotes (one update note that holds "&version=...},{" against two
// notes) no longer share a signature.
TEST(SignatureAgreement, TheCanonicalFormMatchesTheProgramAndTellsFieldsApart)
{
    const QString secret = QStringLiteral("0123456789abcdefghij0123456789abcdefghij");
    const TRequestSignature ours(secret);
    // The last reply goes to the limits: c and d are the smallest and largest positive doubles, f
    // the largest unsigned 64-bit integer and g the smallest signed one.
    const char* const replies[] = {
        R"({"value":{"z":[1,[2,3],{"y":"q\"uote","x":-7}],"a":"\u00e9\n\t\u0001 \u00e9"},"code":0,"message":"OK"})",
        R"({"b":1234567890123,"a":"1","c":true,"d":null,"e":1.5,"f":[]})",
        // Numbers the service writes from doubles and wide integers read back
        // to the same value, so their text comes out as written.
        R"({"a":0.1,"b":1e-7,"c":5e-324,"d":1.7976931348623157e308,"e":-0.0,"f":18446744073709551615,"g":-9223372036854775808,"h":123456.789})",
    };
    for (const char* text : replies) {
        rapidjson::Document document;
        document.Parse(text);
        EXPECT_EQ(Text(TRequestSignature::CanonicalSource(document)), Text(TSignature::CanonicalSource(QString::fromUtf8(text))))
            << text;
        PlvService::TServiceReply reply = PlvService::TServiceReply::Success(QStringLiteral("OK"));
        // A deep copy made with the reply's allocator, since a RapidJSON value must not mix memory
        // from two documents.
        reply.Add("value", rapidjson::Value(document, reply.Allocator()));
        // Takes no signer, so it only picks the form; it has to come before Text, which writes the
        // body with the signature.
        reply.SignCanonically();
        const QString body = QString::fromStdString(reply.Text(&ours));
        EXPECT_TRUE(TSignature(secret).IsValidCanonicalSignature(body)) << body.toStdString();
        EXPECT_FALSE(TSignature(secret).IsValidSignature(body)) << "a canonical signature is no plain one";
    }

    // Without quotes, both lists read {updateLog=x&version=3.3.0},{updateLog=y&version=3.2.9}:
    // here as two notes, in the next text as one note whose updateLog runs from "x" to "y".
    const QString two = QStringLiteral(R"({"code":0,"value":{"newerVersions":[{"updateLog":"x","version":"3.3.0"},{"updateLog":"y","version":"3.2.9"}]}})");
    const QString one = QStringLiteral(R"({"code":0,"value":{"newerVersions":[{"updateLog":"x&version=3.3.0},{updateLog=y","version":"3.2.9"}]}})");
    QString ignored;
    // The rest of the test means something only if the plain sources really collide, so it stops
    // here when they do not.
    ASSERT_EQ(TSortSignatureSource().SortJsonSource(two, ignored), TSortSignatureSource().SortJsonSource(one, ignored))
        << "the plain form cannot tell these apart";
    rapidjson::Document document;
    document.Parse(two.toUtf8().constData());
    const QString sign = ours.SignCanonical(document);
    // Puts the one signature, made for the two notes, into either text right after the code. The
    // text is taken by value because replace changes it in place.
    const auto signedAs = [&sign](QString text) {
        return text.replace(QStringLiteral("{\"code\":0,"), QStringLiteral("{\"code\":0,\"sign\":\"%1\",").arg(sign));
    };
    // Accepting the two notes shows that the inserted sign does no harm, so the refusal that
    // follows is due to the members alone.
    EXPECT_TRUE(TSignature(secret).IsValidCanonicalSignature(signedAs(two)));
    EXPECT_FALSE(TSignature(secret).IsValidCanonicalSignature(signedAs(one)));
}

namespace {

// Each test gets a new fixture and so its own service process. Members are built in the order
// declared: Client needs Service to exist already, and it is destroyed before it.
class SignedRequest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test talks to a service that did
    // not start.
    void SetUp() override { ASSERT_TRUE(Service.IsRunning()); }

    // Both sides read the same settings file of the sandbox.
    TSignature Signature{SignSecret()};
    TServiceProcess Service;
    TServiceClient Client{Service};
};

} // namespace

TEST_F(SignedRequest, BothSidesShareOneSecret)
{
    // Checking the length first keeps two empty secrets from passing as agreement.
    EXPECT_EQ(SignSecret().size(), 40);
    EXPECT_EQ(Signature.Secret(), SignSecret());
}

TEST_F(SignedRequest, SignedGetIsAcceptedWithASignedReply)
{
    TParamHeaders params = Params({{QStringLiteral("Token"), QStringLiteral("alice")},
                                   {QStringLiteral("clientversion"), QStringLiteral("3.2.8")}});
    // Signs params in place, so the URL must be built afterwards to carry the sign.
    SignParameters(params, Signature);
    const TRawReply reply = Client.Get("/message/all?" + Text(params.ToURL()));
    ASSERT_EQ(reply.Code(), 0) << reply.Body;
    EXPECT_TRUE(reply.Json.HasMember("sign"));
    EXPECT_TRUE(Signature.IsValidSignature(QString::fromStdString(reply.Body))) << reply.Body;
}

TEST_F(SignedRequest, SignedPostIsAccepted)
{
    // This request has no sign and is still answered: signing is checked only when a signature is
    // present.
    const std::string id = Client.Get("/message/all").Json["payload"][0]["ID"].GetString();
    TParamHeaders form = Params({{QStringLiteral("messageID"), QString::fromStdString(id)}});
    SignParameters(form, Signature);
    httplib::MultipartFormDataItems items;
    // Sends what SignParameters left in the form, not just messageID, because the service rebuilds
    // the source from the fields it receives. The Token stays in the query, outside the signed
    // pairs, which come from the form that holds the sign.
    for (const TParamPair& pair : form.Pairs())
        items.push_back(TServiceClient::Field(Text(pair.Header), Text(pair.Value)));
    const TRawReply reply = Client.Post("/message/setreaded?Token=alice", items);
    EXPECT_EQ(reply.Code(), 0) << reply.Body;
    EXPECT_TRUE(Signature.IsValidSignature(QString::fromStdString(reply.Body)));
}

TEST_F(SignedRequest, TamperedOrForeignSignaturesAreRefused)
{
    TParamHeaders params = Params({{QStringLiteral("Token"), QStringLiteral("alice")}});
    SignParameters(params, Signature);
    TParamHeaders changedValue = params;
    changedValue.Add(QStringLiteral("Token"), QStringLiteral("mallory")); // after signing
    TParamHeaders otherSecret = Params({{QStringLiteral("Token"), QStringLiteral("alice")}});
    // A well-formed signature over the right values, but made with another secret.
    SignParameters(otherSecret, TSignature(QStringLiteral("not-the-shared-secret")));
    TParamHeaders lowerCase = params;
    // The same digest in small letters must fail, so the comparison has to respect case.
    lowerCase.Add(QStringLiteral("sign"), ParamValue(params, QStringLiteral("sign")).toLower());
    TParamHeaders emptySign = params;
    // An empty sign counts as a bad signature, not as an unsigned request, which would be
    // accepted.
    emptySign.Add(QStringLiteral("sign"), QString());

    for (const TParamHeaders* bad : {&changedValue, &otherSecret, &lowerCase, &emptySign}) {
        const TRawReply reply = Client.Get("/message/all?" + Text(bad->ToURL()));
        // The refusal travels as an ordinary HTTP 200 answer, with the code in the body telling it
        // apart and no payload given away.
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Code(), 1003) << reply.Body;
        EXPECT_EQ(reply.Message(), QStringLiteral("Bad signature"));
        EXPECT_FALSE(reply.Json.HasMember("payload"));
    }
}
