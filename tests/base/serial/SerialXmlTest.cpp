/*
 * Checks the exact text TXmlSerializer writes and what it accepts when reading. Write and Read
 * each build their own serializer for TAllKinds, so a round trip hands over nothing but the bytes.
 * Tests of other types build a serializer for the meta type they need. Expected failures go
 * through ErrorOf and are compared by message.
 */
#include "base/serial/SerialXml.h"

#include "SerialTestTypes.h"

#include <gtest/gtest.h>

class SerialXmlTest : public ::testing::Test {
protected:
    static QByteArray Write(const TAllKinds& value)
    {
        TXmlSerializer serializer(QMetaType::fromType<TAllKinds>());
        return serializer.Serialize(value);
    }
    static std::unique_ptr<TAllKinds> Read(const QByteArray& xml)
    {
        TXmlSerializer serializer(QMetaType::fromType<TAllKinds>());
        return serializer.DeserializeAs<TAllKinds>(xml);
    }
};

TEST_F(SerialXmlTest, WritesAnIndentedDocumentNamedAfterTheRootType)
{
    // TDerivedSmall has no kxRoot, so the type name becomes the root element. Id sits on the root
    // tag as an attribute, and the inherited members follow as child elements.
    TXmlSerializer serializer(QMetaType::fromType<TDerivedSmall>());
    EXPECT_EQ(serializer.Serialize(TDerivedSmall()), QByteArray("<?xml version=\"1.0\"?>\n"
                                                                "<TDerivedSmall Id=\"A1\">\n"
                                                                "  <IsShowGrid>True</IsShowGrid>\n"
                                                                "  <Version>1.0</Version>\n"
                                                                "</TDerivedSmall>\n"));
    EXPECT_TRUE(Write(TAllKinds()).startsWith("<?xml version=\"1.0\"?>\n<allKinds>\n  <Flag>True</Flag>\n"));
}

// A bare list takes its root name from its type. Angle brackets are not allowed in XML names and
// become dots, so QList<TBean> turns into "QList.TBean." with a dot at the end.
TEST_F(SerialXmlTest, ListItemsAreElementsNamedItem)
{
    TXmlSerializer serializer(QMetaType::fromType<QList<TBean>>());
    const QList<TBean> beans{TBean{QStringLiteral("k"), QStringLiteral("a<b")}};
    const QByteArray xml = serializer.Serialize(beans);
    EXPECT_EQ(xml, QByteArray("<?xml version=\"1.0\"?>\n"
                              "<QList.TBean.>\n"
                              "  <item>\n"
                              "    <Key>k</Key>\n"
                              "    <Value>a&lt;b</Value>\n"
                              "  </item>\n"
                              "</QList.TBean.>\n"));
    EXPECT_EQ(*serializer.DeserializeAs<QList<TBean>>(xml), beans);
}

TEST_F(SerialXmlTest, RoundTripKeepsEveryMember)
{
    TAllKinds value;
    FillAllKinds(value);
    const QByteArray xml = Write(value);
    EXPECT_TRUE(xml.contains("  <Numbers>\n    <item>3</item>\n    <item>1</item>\n    <item>2</item>\n  </Numbers>\n"))
        << xml.constData();
    EXPECT_TRUE(xml.contains("<renamedNode>r</renamedNode>"));
    EXPECT_FALSE(xml.contains("Secret"));
    const auto read = Read(xml);
    // Has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_TRUE(read);
    ExpectSameAsFilled(*read);
}

// The root is called Other and still reads, so its name is not checked. The Id attribute wins over
// a child element of the same name, and the absent IsShowGrid keeps its default.
TEST_F(SerialXmlTest, AttributeMembersReadBack)
{
    TXmlSerializer serializer(QMetaType::fromType<TDerivedSmall>());
    const auto read = serializer.DeserializeAs<TDerivedSmall>(
        "<Other Id=\"B2\"><Id>element is not the attribute</Id><Version>2.0</Version></Other>");
    EXPECT_EQ(read->Id, QStringLiteral("B2"));
    EXPECT_EQ(read->Version, QStringLiteral("2.0"));
    EXPECT_TRUE(read->IsShowGrid);
}

// A present but unreadable Count replaces the default 7 with 0, while the absent Title keeps its
// default. The empty item adds an empty string and the comment adds nothing, which gives two
// names.
TEST_F(SerialXmlTest, ReadsLeniently)
{
    const auto read = Read("<allKinds>\n"
                           "  <!-- comments are no list items -->\n"
                           "  <Count>abc</Count>\n"
                           "  <Names><item>x</item><!-- c --><item/></Names>\n"
                           "  <Unknown>1</Unknown>\n"
                           "</allKinds>");
    EXPECT_EQ(read->Count, 0) << "an integer that is no number reads as 0";
    EXPECT_EQ(read->Names, QStringList({QStringLiteral("x"), QString()}));
    EXPECT_EQ(read->Title, QStringLiteral("title"));
}

TEST_F(SerialXmlTest, MalformedDocumentsRaise)
{
    EXPECT_TRUE(ErrorOf<EXmlSerializationError>([] { Read("<allKinds><Count>1</allKinds>"); })
                    .startsWith("Invalid XML at offset "));
    EXPECT_TRUE(ErrorOf<EXmlSerializationError>([] { Read(""); }).startsWith("Invalid XML at offset 0: "));
    // Floating point members are stricter than integers: bad text raises instead of reading as 0,
    // and a comma does not pass as the decimal separator.
    EXPECT_EQ(ErrorOf<EConvertError>([] { Read("<allKinds><Ratio>1,5</Ratio></allKinds>"); }),
              QStringLiteral("'1,5' is not a valid floating point value"));
}
