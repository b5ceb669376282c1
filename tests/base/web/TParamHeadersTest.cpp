/*
 * Checks how request parameters are kept, encoded and joined into an address, first on the pair
 * list alone and then through a whole request. No server is needed, as the requests are built but
 * not sent.
 */
#include "base/web/TParamHeaders.h"
#include "base/web/THttpRequest.h"
#include "common/ParamValues.h"

#include <gtest/gtest.h>

namespace {

TEST(TParamHeadersTest, LaterValueOfANameReplacesAndMovesToTheEnd)
{
    TParamHeaders pairs;
    pairs.Add(" x ", "1\t");
    pairs.Add("y", "2");
    // The name was trimmed on the first Add, so " x " and "x" are one name: the old pair goes and
    // the new one lands after y.
    pairs.Add("x", "3");
    ASSERT_EQ(2, pairs.Count());
    EXPECT_EQ(QStringLiteral("y"), pairs.Pairs()[0].Header);
    EXPECT_EQ(QStringLiteral("x"), pairs.Pairs()[1].Header);
    EXPECT_EQ(QStringLiteral("3"), pairs.Pairs()[1].Value);
    pairs.Add("X", "4");
    EXPECT_EQ(3, pairs.Count()) << "names are told apart by case";
}

TEST(TParamHeadersTest, EveryValueIsFullyEncoded)
{
    struct TCase {
        QString value;
        QString encoded;
    };
    const TCase cases[] = {
        {"a b", "a%20b"},
        {"%41", "%2541"}, // an existing escape is data, not a pass
        {"x&y=z", "x%26y%3Dz"}, // cannot add or replace a pair
        {"1+1", "1%2B1"}, // a server must not read a blank
        {"#frag?", "%23frag%3F"},
        {QString::fromUtf8("\xC3\xA9"), "%C3%A9"},
        {"-._~Az9", "-._~Az9"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.encoded, URLEncode(c.value)) << c.value.toStdString();
        TParamHeaders pairs;
        pairs.Add("v", c.value);
        EXPECT_EQ("v=" + c.encoded, pairs.ToURL()) << c.value.toStdString();
    }
}

TEST(TBaseRequestUrlTest, AddressSplitsIntoParametersAndReadsBackEncoded)
{
    // Four pieces give three pairs: the second x drops the first and goes to the end, and "flag"
    // is stored under an empty name, so it reads back as "=flag".
    THttpRequest request("http://127.0.0.1:1/p?x=1&y=a%20b&flag&x=2");
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:1/p"), request.Address());
    ASSERT_EQ(3, request.Parameter().Count());
    EXPECT_EQ(QStringLiteral("a b"), ParamValue(request.Parameter(), "y"));
    EXPECT_EQ(QStringLiteral("flag"), ParamValue(request.Parameter(), "")); // a piece without "="
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:1/p?y=a%20b&=flag&x=2"), request.URL());

    request.AddParameter("token", "t&x=1");
    // The & and = inside the token stay escaped, so its value cannot introduce a second x.
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:1/p?y=a%20b&=flag&x=2&token=t%26x%3D1"), request.RequestUrl().toString(QUrl::FullyEncoded));

    THttpRequest plain("http://127.0.0.1:1/p");
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:1/p"), plain.URL());
}

} // namespace
