// JSON from outside parsed with our own number reader: every number the
// grammar allows is read, correctly rounded, without the parser crash on long
// mantissas with large exponents; numbers beyond a double are refused.
#include "base/core/CheckedJsonParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

rapidjson::ParseResult Parse(rapidjson::Document& doc, const std::string& text)
{
    return ParseJsonChecked(doc, text.data(), text.size());
}

TEST(CheckedJsonParse, NumbersKeepTheirKindAndValue)
{
    const std::string longMantissa = "1." + std::string(61, '0') + "1";
    struct TCase {
        std::string Text;
        bool Integer;
        double Value;
    } const cases[] = {
        {"0", true, 0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"18446744073709551615", true, 18446744073709551615.0},
        // Past 64 bits an integer is a double, as it always was.
        {"18446744073709551616", false, 18446744073709551616.0},
        {"0.1", false, 0.1},
        {"0.30000000000000004", false, 0.30000000000000004},
        {"2.2250738585072011e-308", false, 2.2250738585072011e-308},
        {"1e300", false, 1e300},
        // Crashed the full-precision parser; far below the smallest double.
        {longMantissa + "E-350", false, 0},
        {"-" + longMantissa + "E-350", false, -0.0},
        {longMantissa + "E-300", false, 1e-300},
        {"1" + std::string(300, '0') + "e-250", false, 1e50},
    };
    for (const TCase& c : cases) {
        rapidjson::Document doc;
        ASSERT_FALSE(Parse(doc, "[" + c.Text + "]").IsError()) << c.Text;
        const rapidjson::Value& number = doc[0];
        EXPECT_EQ(c.Integer, number.IsInt64() || number.IsUint64()) << c.Text;
        EXPECT_EQ(c.Value, number.GetDouble()) << c.Text;
        EXPECT_EQ(std::signbit(c.Value), std::signbit(number.GetDouble())) << c.Text;
    }
}

TEST(CheckedJsonParse, TextsAndStructureAreThoseOfTheDocument)
{
    rapidjson::Document doc;
    ASSERT_FALSE(Parse(doc, R"({"a":[true,null,"t\u00e9xt"],"b":{"c":-2.5}})").IsError());
    EXPECT_TRUE(doc["a"][0].GetBool());
    EXPECT_TRUE(doc["a"][1].IsNull());
    EXPECT_STREQ("t\xc3\xa9xt", doc["a"][2].GetString());
    EXPECT_EQ(-2.5, doc["b"]["c"].GetDouble());
}

TEST(CheckedJsonParse, BadTextIsRefusedWithItsReason)
{
    struct TCase {
        const char* Text;
        rapidjson::ParseErrorCode Code;
    } const cases[] = {
        {"[1e400]", rapidjson::kParseErrorNumberTooBig},
        {"[-1e400]", rapidjson::kParseErrorNumberTooBig},
        {"[1.5e308e]", rapidjson::kParseErrorArrayMissCommaOrSquareBracket},
        {"[1", rapidjson::kParseErrorArrayMissCommaOrSquareBracket},
        {"{} {}", rapidjson::kParseErrorDocumentRootNotSingular},
        {"", rapidjson::kParseErrorDocumentEmpty},
    };
    for (const TCase& c : cases) {
        rapidjson::Document doc;
        const rapidjson::ParseResult result = Parse(doc, c.Text);
        EXPECT_EQ(c.Code, result.Code()) << c.Text;
    }
    // A number past the largest double with its digits written out.
    rapidjson::Document doc;
    EXPECT_EQ(rapidjson::kParseErrorNumberTooBig, Parse(doc, "[1" + std::string(400, '0') + "]").Code());
}

} // namespace
