#include "base/utils/UXmlChildNames.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlKey.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>

namespace {

pugi::xml_document Parse(const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml, pugi::parse_default | pugi::parse_pi)) << xml;
    return doc;
}

std::string RawXml(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Numbers must read the same whatever the user's locale says.
class GermanLocaleScope {
public:
    GermanLocaleScope() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocaleScope() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

const char* const ValuesXml =
    R"(<n empty="" t="True" lower="true" upper="TRUE" one="1" two="2" zero="0" no="FALSE" yes="yes")"
    R"( f="1.5" fc="1,5" i="42" neg="-7" big="3000000000" junk="12ab" hex="0x10" frac="2.0"/>)";

TEST(XmlHelpersTest, AttributeTextIsTheDefaultOnlyWhenMissing)
{
    const pugi::xml_document doc = Parse(ValuesXml);
    const pugi::xml_node n = doc.child("n");
    EXPECT_EQ("", GetXmlAttrText(n, "empty", "d"));
    EXPECT_EQ("d", GetXmlAttrText(n, "missing", "d"));
    EXPECT_EQ("d", GetXmlAttrText(pugi::xml_node(), "t", "d"));
}

TEST(XmlHelpersTest, AttributeBooleanForms)
{
    const pugi::xml_document doc = Parse(ValuesXml);
    const pugi::xml_node n = doc.child("n");
    struct Case {
        const char* name;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    const Case cases[] = {
        {"t", true, true},       {"lower", true, true}, {"upper", true, true},  {"one", true, true},
        {"two", true, true},     {"zero", false, false}, {"no", false, false},   {"yes", false, true},
        {"empty", false, true},  {"missing", false, true}, {"junk", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.whenDefaultFalse, GetXmlAttrBool(n, c.name, false));
        EXPECT_EQ(c.whenDefaultTrue, GetXmlAttrBool(n, c.name, true));
    }
}

TEST(XmlHelpersTest, AttributeIntegersAreDecimalOnly)
{
    const pugi::xml_document doc = Parse(ValuesXml);
    const pugi::xml_node n = doc.child("n");
    struct Case {
        const char* name;
        int32_t asInt;
        int64_t asInt64;
    };
    const Case cases[] = {
        {"i", 42, 42},      {"neg", -7, -7},    {"big", 99, 3000000000LL}, {"empty", 99, 99},
        {"missing", 99, 99}, {"junk", 99, 99},  {"hex", 99, 99},           {"frac", 99, 99},
        {"t", 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.asInt, GetXmlAttrInt(n, c.name, 99));
        EXPECT_EQ(c.asInt64, GetXmlAttrInt64(n, c.name, 99));
    }
}

// Attributes are parsed from their stored bytes, child texts from text: both
// must take and refuse the same forms.
TEST(XmlHelpersTest, AttributeIntegersReadAsTheirText)
{
    const char* const texts[] = {"+5", "-0", "007", "-", "+", "+-5", "--5", " 5", "5 ", "\xd9\xa3",
                                 "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                 "-9223372036854775809", "2147483647", "2147483648", "-2147483648", "1e3",
                                 "999999999999999999", "-999999999999999999", "0000000000000000000042"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("n");
        n.append_attribute("v").set_value(text);
        const QString asText = QString::fromUtf8(text);
        EXPECT_EQ(XmlTextToInt64(asText, 99), GetXmlAttrInt64(n, "v", 99));
        EXPECT_EQ(XmlTextToInt(asText, 99), GetXmlAttrInt(n, "v", 99));
    }
}

// A float attribute under a name written in the source reads whole numbers
// from their bytes: it must give what reading the text gives, to the bit.
TEST(XmlHelpersTest, AttributeFloatsUnderSourceNamesReadAsTheirText)
{
    const char* const texts[] = {"12", "-0", "007", "-", "", " 5", "5 ", "+5", "1e3", "3.5", "-40",
                                 "123456789012345", "1234567890123456", "99999999999999", "\xd9\xa3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("n");
        n.append_attribute("v").set_value(text);
        const float fromText = GetXmlAttrFloat(n, QStringLiteral("v"), 7);
        const float fromBytes = GetXmlAttrFloat(n, "v", 7);
        EXPECT_EQ(std::bit_cast<uint32_t>(fromText), std::bit_cast<uint32_t>(fromBytes)) << fromText;
    }
    EXPECT_EQ(7.f, GetXmlAttrFloat(pugi::xml_node(), "v", 7));
}

TEST(XmlHelpersTest, AttributeFloatsUseThePointInEveryLocale)
{
    GermanLocaleScope german;
    const pugi::xml_document doc = Parse(ValuesXml);
    const pugi::xml_node n = doc.child("n");
    EXPECT_FLOAT_EQ(1.5f, GetXmlAttrFloat(n, "f", -1));
    EXPECT_FLOAT_EQ(-1.f, GetXmlAttrFloat(n, "fc", -1));
    EXPECT_FLOAT_EQ(42.f, GetXmlAttrFloat(n, "i", -1));
    EXPECT_FLOAT_EQ(-1.f, GetXmlAttrFloat(n, "empty", -1));
    EXPECT_FLOAT_EQ(-1.f, GetXmlAttrFloat(n, "missing", -1));
}

TEST(XmlHelpersTest, ChildIsTheFirstElementOfExactlyThatName)
{
    const pugi::xml_document doc = Parse(
        "<n><?b instruction?><a></a><b>x</b><b>y</b><c>1<i>2</i><![CDATA[3]]></c>"
        "<d>TRUE</d><e>12</e></n>");
    const pugi::xml_node n = doc.child("n");

    EXPECT_EQ(pugi::node_element, FindXmlChild(n, "b").type());
    EXPECT_FALSE(HasXmlChild(n, "B"));
    EXPECT_FALSE(HasXmlChild(n, "i"));
    EXPECT_EQ("", GetXmlChildText(n, "a", "d"));
    EXPECT_EQ("d", GetXmlChildText(n, "missing", "d"));
    EXPECT_EQ("x", GetXmlChildText(n, "b", "d"));
    EXPECT_EQ("123", GetXmlChildText(n, "c", "d"));
    EXPECT_TRUE(GetXmlChildBool(n, "d", false));
    EXPECT_TRUE(GetXmlChildBool(n, "missing", true));
    EXPECT_FALSE(GetXmlChildBool(n, "a", false));
    EXPECT_EQ(12, GetXmlChildInt(n, "e", 0));
    EXPECT_EQ(12, GetXmlChildInt64(n, "e", 0));
    EXPECT_EQ(5, GetXmlChildInt(n, "a", 5));
}

TEST(XmlHelpersTest, AttributeWritersUseTheStoredForms)
{
    GermanLocaleScope german;
    pugi::xml_document doc = Parse(R"(<n a="old" b="old" c="old"/>)");
    pugi::xml_node n = doc.child("n");
    SetXmlAttrBool(n, "b", true);
    SetXmlAttrBool(n, "f", false);
    SetXmlAttrInt(n, "i", -12);
    SetXmlAttrInt64(n, "l", 9000000000LL);
    SetXmlAttrFloat(n, "half", 0.5f);
    SetXmlAttrFloat(n, "tenth", 0.1f);
    SetXmlAttrFloat(n, "whole", 2.f);
    SetXmlAttrText(n, "a", QString::fromUtf8("<é & \">"));
    EXPECT_EQ(R"(<n a="&lt;é &amp; &quot;>" b="True" c="old" f="False" i="-12" l="9000000000")"
              R"( half="0.5" tenth="0.100000001490116" whole="2"/>)",
              RawXml(n));
    EXPECT_EQ(QString::fromUtf8("<é & \">"), GetXmlAttrText(n, "a", ""));
    EXPECT_FLOAT_EQ(0.1f, GetXmlAttrFloat(n, "tenth", 0));

    // The ends of the ranges, in the same plain form.
    pugi::xml_node ends = doc.append_child("ends");
    SetXmlAttrInt(ends, "a", std::numeric_limits<int32_t>::min());
    SetXmlAttrInt64(ends, "b", std::numeric_limits<int64_t>::min());
    SetXmlAttrInt64(ends, "c", std::numeric_limits<int64_t>::max());
    SetXmlAttrInt(ends, "a", 0);
    EXPECT_EQ(R"(<ends a="0" b="-9223372036854775808" c="9223372036854775807"/>)", RawXml(ends));
}

TEST(XmlHelpersTest, WritersTakeNamesAndValuesOfAnyLengthAndScript)
{
    // Short ASCII texts are converted apart from the others: both sides of
    // that line, for names and for values.
    const QString longName = QString(70, u'n');
    const QString longValue = QString(200, u'v') + QString::fromUtf8("é");
    const QString wide = QString::fromUtf8("größe");
    pugi::xml_document doc = Parse("<n/>");
    pugi::xml_node n = doc.child("n");
    SetXmlAttrText(n, longName, longValue);
    SetXmlAttrText(n, wide, wide);
    SetXmlAttrInt(n, QString(63, u'i'), 7);
    SetXmlChildText(n, wide, longValue);
    SetXmlChildText(n, longName, QStringLiteral("short"));
    EXPECT_EQ(longValue, GetXmlAttrText(n, longName, ""));
    EXPECT_EQ(wide, GetXmlAttrText(n, wide, ""));
    EXPECT_EQ(7, GetXmlAttrInt(n, QString(63, u'i'), 0));
    EXPECT_EQ(longValue, GetXmlChildText(n, wide, ""));
    EXPECT_EQ("short", GetXmlChildText(n, longName, ""));
    EXPECT_EQ(std::string(n.first_attribute().name()), longName.toStdString());
}

TEST(XmlHelpersTest, SetChildTextReplacesTheContentOfTheFirstChildOnly)
{
    pugi::xml_document doc = Parse("<n><v>a<i/>b</v><v>2</v></n>");
    pugi::xml_node n = doc.child("n");
    SetXmlChildText(n, "v", "x");
    EXPECT_EQ("<n><v>x</v><v>2</v></n>", RawXml(n));
    SetXmlChildText(n, "v", "");
    EXPECT_EQ("<n><v/><v>2</v></n>", RawXml(n));
    EXPECT_EQ("", GetXmlChildText(n, "v", "d"));
}

TEST(XmlHelpersTest, MissingChildIsAppendedAfterTheExistingChildren)
{
    pugi::xml_document doc = Parse("<n><a/>text<b/></n>");
    pugi::xml_node n = doc.child("n");
    SetXmlChildInt(n, "x", 5);
    SetXmlChildBool(n, "y", false);
    SetXmlChildInt64(n, "z", -9000000000LL);
    EXPECT_EQ("<n><a/>text<b/><x>5</x><y>False</y><z>-9000000000</z></n>", RawXml(n));
}

TEST(XmlHelpersTest, ClearLeavesTheNodeInItsPlace)
{
    pugi::xml_document doc = Parse(R"(<r><first/><n a="1" b="2">t<c/><!--x--></n><last/></r>)");
    ClearXmlNode(doc.child("r").child("n"));
    EXPECT_EQ("<r><first/><n/><last/></r>", RawXml(doc.child("r")));
    ClearXmlNode(doc.child("r").child("n"));
    EXPECT_EQ("<r><first/><n/><last/></r>", RawXml(doc.child("r")));
}

TEST(XmlHelpersTest, CopyContentTakesAttributesInOrderAndDeepChildren)
{
    pugi::xml_document source = Parse(R"(<s b="2" a="1"><c k="v">t<g/></c>tail</s>)");
    pugi::xml_document target = Parse(R"(<r><t z="9" a="0"><old/></t><after/></r>)");
    const std::string sourceBefore = RawXml(source);

    CopyXmlNodeContent(target.child("r").child("t"), source.child("s"));
    EXPECT_EQ(R"(<r><t b="2" a="1"><c k="v">t<g/></c>tail</t><after/></r>)", RawXml(target.child("r")));
    EXPECT_EQ(sourceBefore, RawXml(source));
}

TEST(XmlHelpersTest, CopyContentFromOverlappingNodes)
{
    pugi::xml_document doc = Parse(R"(<t x="1"><inner q="2"><leaf/></inner></t>)");
    CopyXmlNodeContent(doc.child("t"), doc.child("t").child("inner"));
    EXPECT_EQ(R"(<t q="2"><leaf/></t>)", RawXml(doc.child("t")));

    doc = Parse(R"(<t x="1"><inner q="2"><leaf/></inner></t>)");
    CopyXmlNodeContent(doc.child("t").child("inner"), doc.child("t"));
    EXPECT_EQ(R"(<t x="1"><inner x="1"><inner q="2"><leaf/></inner></inner></t>)", RawXml(doc.child("t")));

    doc = Parse(R"(<t x="1"><leaf/></t>)");
    CopyXmlNodeContent(doc.child("t"), doc.child("t"));
    EXPECT_EQ(R"(<t x="1"><leaf/></t>)", RawXml(doc.child("t")));
}

// The name set answers as FindXmlChild does, for every kind of name.
TEST(XmlChildNamesTest, FindsWhatFindXmlChildFinds)
{
    const pugi::xml_document doc = Parse(
        "<n><?b instruction?><a/><b>x</b><b>y</b><c><i/></c><\xC3\xA9t\xC3\xA9/><t\xC3\xA9/></n>");
    const pugi::xml_node n = doc.child("n");
    TXmlChildNames names;
    const QString queries[] = {"a", "b", "B", "c", "i", "missing", "", QString::fromUtf8("\xC3\xA9t\xC3\xA9"),
                               QString::fromUtf8("t\xC3\xA9"), "t", QString("a") + QChar(0) + "x"};
    for (const QString& name : queries) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(FindXmlChild(n, name), names.Find(n, name));
    }
    EXPECT_STREQ("x", names.Find(n, "b").text().get());
}

// Reading a component appends what it misses and drops what it moved
// elsewhere, between lookups of the same element.
TEST(XmlChildNamesTest, FollowsChildrenAddedAndRemovedBetweenLookups)
{
    pugi::xml_document doc = Parse("<n><a/><b/></n>");
    pugi::xml_node n = doc.child("n");
    TXmlChildNames names;
    ASSERT_FALSE(names.Find(n, "font"));
    const pugi::xml_node font = n.append_child("font");
    EXPECT_EQ(font, names.Find(n, "font"));
    n.remove_child(n.child("a"));
    EXPECT_FALSE(names.Find(n, "a"));
    EXPECT_TRUE(names.Find(n, "b"));

    // Another element is read afresh; so is one made where the first was,
    // once its owner says so.
    pugi::xml_document other = Parse("<m><a/></m>");
    EXPECT_TRUE(names.Find(other.child("m"), "a"));
    EXPECT_FALSE(names.Find(other.child("m"), "b"));
    names.Reset();
    doc.remove_child(n);
    n = doc.append_child("n");
    n.append_child("z");
    EXPECT_TRUE(names.Find(n, "z"));
    EXPECT_FALSE(names.Find(n, "b"));
}

// An element held unchanged is not watched for new children; once released
// (or the names reset) it is again, and a held element that changes anyway
// stops a debug build at the next lookup.
TEST(XmlChildNamesTest, AHeldElementIsWatchedAgainOnceReleased)
{
    pugi::xml_document doc = Parse("<n><a/></n>");
    pugi::xml_node n = doc.child("n");
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        TXmlChildNames names;
        names.Hold(n);
        EXPECT_TRUE(names.Find(n, "a"));
        EXPECT_FALSE(names.Find(n, "font"));
        reset ? names.Reset() : names.Release();
        const pugi::xml_node font = n.append_child("font");
        EXPECT_EQ(font, names.Find(n, "font"));
        n.remove_child(font);
    }
#ifndef NDEBUG
    TXmlChildNames names;
    names.Hold(n);
    ASSERT_FALSE(names.Find(n, "font"));
    EXPECT_DEATH(
        {
            n.append_child("font");
            names.Find(n, "other");
        },
        "held unchanged");
#endif
}

// A child is found where it was when the names were taken, and only a
// check of the name there tells that the element changed: a child removed
// before it moves it, and may move a second one of its name (or a child
// appended since) into its place. Elements past the names kept in place, at
// positions past what a place can note, with texts and comments among the
// children, are changed at random between lookups and must always answer
// as the plain search does.
TEST(XmlChildNamesTest, AnElementChangedBetweenLookupsAnswersAsTheSearch)
{
    const char* const pool[] = {"a", "b", "c", "d", "font", "text", "e1", "e2", "e3", "e4", "e5", "e6",
                                "e7", "e8", "e9", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "missing"};
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (const int fill : {3, 20, 300}) {
        SCOPED_TRACE(fill);
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("n");
        for (int i = 0; i < fill; ++i) {
            if (i % 7 == 3)
                n.append_child(pugi::node_pcdata).set_value("t");
            if (i % 11 == 5)
                n.append_child(pugi::node_comment).set_value("c");
            n.append_child(pool[next(std::size(pool) - 1)]);
        }
        TXmlChildNames names;
        for (int step = 0; step < 400; ++step) {
            for (const char* name : pool)
                ASSERT_EQ(FindXmlChild(n, name), names.Find(n, QString::fromLatin1(name)))
                    << "step " << step << " name " << name;
            const uint32_t count = uint32_t(std::distance(n.begin(), n.end()));
            if (count > 0 && next(3) != 0) {
                pugi::xml_node victim = n.first_child();
                for (uint32_t at = next(count); at > 0; --at)
                    victim = victim.next_sibling();
                n.remove_child(victim);
            } else {
                n.append_child(pool[next(std::size(pool) - 1)]);
            }
        }
    }
}

// A name written in the source is hashed by the compiler from its UTF-8
// bytes, one made at run time from its UTF-16 text: both must come to the
// same key, or a name would find another child (or default) depending on how
// it was spelt.
TEST(XmlKeyTest, ALiteralAndTheSameTextAtRunTimeAreOneKey)
{
    struct Case {
        TXmlKey literal;
        QString text;
    };
    const Case cases[] = {
        {"b", "b"},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9", QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
        {"t\xE2\x82\xAC", QString::fromUtf8("t\xE2\x82\xAC")},
        // Beyond the first plane: two UTF-16 units from four bytes.
        {"\xF0\x9D\x84\x9Ex", QString::fromUtf8("\xF0\x9D\x84\x9Ex")},
        {"a\0x", QString("a") + QChar(0) + "x"},
    };
    const pugi::xml_document doc = Parse("<n><b/><\xC3\xA9t\xC3\xA9/><a/><t\xE2\x82\xAC/><\xF0\x9D\x84\x9Ex/></n>");
    const pugi::xml_node n = doc.child("n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TXmlKey runtime(c.text);
        EXPECT_EQ(c.literal.Hash(), runtime.Hash());
        EXPECT_EQ(c.literal.IsPlain(), runtime.IsPlain());
        EXPECT_EQ(c.literal.Text(), c.text);
        EXPECT_TRUE(c.literal.Equals(c.text));
        EXPECT_FALSE(c.literal.Equals(c.text + "s"));
        TXmlChildNames names;
        EXPECT_EQ(FindXmlChild(n, c.text), names.Find(n, c.literal));
        EXPECT_EQ(FindXmlChild(n, c.text), names.Find(n, runtime));
    }
    // A NUL ends the name an element stores, whichever way it was given.
    EXPECT_EQ(n.child("a"), TXmlChildNames().Find(n, "a\0x"));
    EXPECT_TRUE(TXmlKey("a\0x").NamesStored("a"));
    EXPECT_FALSE(TXmlKey("ab").NamesStored("a"));
    EXPECT_FALSE(TXmlKey("a").NamesStored("ab"));
}

} // namespace
