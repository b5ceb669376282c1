// Text nested deeper than any file of ours is refused before a recursive
// reader, writer or walk sees it.
#include "base/core/Error.h"
#include "base/core/NestingLimits.h"
#include "base/core/OptionBase.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Nested(int depth, char open, char close)
{
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

std::string NestedXml(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

TEST(NestingLimits, JsonDepthCountsBracketsOutsideStrings)
{
    const struct {
        std::string Text;
        int Limit;
        qsizetype Expected;
    } cases[] = {
        {"[[1]]", 2, -1},
        {"[[[1]]]", 2, 2},
        {"{\"a\":[{}]}", 3, -1},
        {"[\"[[[[\"]", 1, -1},          // brackets in a string
        {"[\"\\\"[[[\"]", 1, -1},       // an escaped quote does not end the string
        {"]]]][[", 2, -1},              // closing brackets first do not go below zero
        {Nested(100000, '[', ']'), MaxJsonNesting, MaxJsonNesting},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonTooDeepAt(c.Text.data(), c.Text.size(), c.Limit), c.Expected) << c.Text.substr(0, 20);
}

TEST(NestingLimits, SettingsNestedTooDeeplyAreRefusedWithTheOffset)
{
    const std::string deep = "{\"a\":" + Nested(300000, '[', ']') + "}";
    try {
        ParseSettingsObject(QByteArray::fromStdString(deep));
        FAIL() << "no error";
    } catch (const EJsonError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid JSON at offset 516: nested deeper than 512 levels"));
    }
    const std::string fine = "{\"a\":" + Nested(MaxJsonNesting - 1, '[', ']') + "}";
    EXPECT_TRUE(ParseSettingsObject(QByteArray::fromStdString(fine)).IsObject());
}

TEST(NestingLimits, XmlDepthIsCountedWithoutRecursion)
{
    pugi::xml_document doc;
    const std::string deep = NestedXml(200000);
    ASSERT_TRUE(doc.load_buffer(deep.data(), deep.size()));
    EXPECT_EQ(XmlNestingDepth(doc, 10), 11); // stops once beyond the limit
    EXPECT_THROW(CheckXmlNesting(doc, QStringLiteral("The page")), EKarvexError);

    pugi::xml_document shallow;
    ASSERT_TRUE(shallow.load_string("<a><b/><c><d>text</d></c><e/></a>"));
    EXPECT_EQ(XmlNestingDepth(shallow), 3);
    EXPECT_NO_THROW(CheckXmlNesting(shallow, QStringLiteral("The page")));
    EXPECT_STREQ(XmlIndentFor(shallow), "  ");
}

// An indent per level would make a deep tree's text grow with the square of
// its depth; a deep tree is written one element a line, unindented, and
// reads back the same.
TEST(NestingLimits, DeepTreesAreWrittenWithoutIndent)
{
    pugi::xml_document doc;
    const std::string deep = NestedXml(1000);
    ASSERT_TRUE(doc.load_buffer(deep.data(), deep.size()));
    EXPECT_STREQ(XmlIndentFor(doc), "");
    std::ostringstream out;
    doc.save(out, XmlIndentFor(doc), pugi::format_indent | pugi::format_no_declaration);
    EXPECT_LT(out.str().size(), 10000u);
    pugi::xml_document again;
    ASSERT_TRUE(again.load_string(out.str().c_str()));
    EXPECT_EQ(XmlNestingDepth(again, 2000), 1000);
}
