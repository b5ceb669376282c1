/*
 * Fixes the JSON that TJsonSerializer writes, down to the exact text, and how strict or lenient it
 * is when reading. A serializer is bound to one type in its constructor, where mapping errors are
 * raised, and can then write and read repeatedly. Write and Read use a new serializer for each
 * call, so tests about reuse create their own. Members that a document leaves out keep their
 * defaults, so a check for a default value shows that reading did not touch the member.
 */
#include "base/serial/SerialJson.h"

#include "SerialTestTypes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <functional>

class SerialJsonTest : public ::testing::Test {
protected:
    static QByteArray Write(const TAllKinds& value)
    {
        TJsonSerializer serializer(QMetaType::fromType<TAllKinds>());
        return serializer.Serialize(value);
    }
    // The caller owns the object. Documents that cannot be read throw, which is why the case
    // tables can dereference the result at once.
    static std::unique_ptr<TAllKinds> Read(const QByteArray& json)
    {
        TJsonSerializer serializer(QMetaType::fromType<TAllKinds>());
        return serializer.DeserializeAs<TAllKinds>(json);
    }
};

TEST_F(SerialJsonTest, WritesMembersInDeclarationOrderAsCompactText)
{
    TJsonSerializer serializer(QMetaType::fromType<TSmall>());
    // Booleans are written as the texts "True" and "False" and not as JSON literals, though
    // reading takes both forms.
    EXPECT_EQ(serializer.Serialize(TSmall()), QByteArray(R"j({"IsShowGrid":"True","Version":"1.0"})j"));

    // Own members first, then the inherited ones.
    TJsonSerializer derived(QMetaType::fromType<TDerivedSmall>());
    EXPECT_EQ(derived.Serialize(TDerivedSmall()), QByteArray(R"j({"Id":"A1","IsShowGrid":"True","Version":"1.0"})j"));
}

TEST_F(SerialJsonTest, WritesEveryMemberKindInItsStoredForm)
{
    TAllKinds value;
    FillAllKinds(value);
    // Big is 2^53 + 1, which a double cannot hold, so it must stay an integer all the way. Scale
    // is the float nearest to 0.1, widened to double and written with 15 significant digits. Stamp
    // counts days from 30 December 1899: 45293 is 2 January 2024 and .25 is six in the morning.
    const QByteArray expected =
        R"j({"Flag":"False","Count":-42,"Big":9007199254740993,"Colour":4282501078,"Ratio":1.5,)j"
        R"j("Scale":0.100000001490116,"Title":"Gr\u00FC\u00DFe\/\"x\"","Letter":"Z","Mode":"McSketch",)j"
        R"j("Styles":"[fsBold,fsUnderline]","Shell":"SoAndroid","Origin":"(-3,4)","Anchor":"(0.5,2.25)",)j"
        R"j("Extent":"(100,100)","Frame":"(1,2,31,42)","Bounds":"(0.5,1,2.5,4)","Stamp":45293.25,)j"
        R"j("Inner":{"Depth":9,"Label":"deep"},"Section":{"IsOn":"False","Color":2164260863},)j"
        R"j("Optional":{"Depth":5,"Label":"opt"},"Numbers":[3,1,2],"Names":["a","b"],)j"
        R"j("Beans":[{"Key":"k1","Value":"v1"},{"Key":"k2","Value":"v2"}],"renamedNode":"r"})j";
    EXPECT_EQ(Write(value), expected);
}

TEST_F(SerialJsonTest, RoundTripKeepsEveryMember)
{
    TAllKinds value;
    FillAllKinds(value);
    // A mistake made alike in writing and reading would pass here, so this test adds to the exact
    // text above and cannot replace it.
    const auto read = Read(Write(value));
    ASSERT_TRUE(read);
    ExpectSameAsFilled(*read);
}

TEST_F(SerialJsonTest, NullPointerIsLeftOutAndEmptyListIsWritten)
{
    const QByteArray json = Write(TAllKinds());
    EXPECT_FALSE(json.contains("\"Optional\""));
    EXPECT_FALSE(json.contains("\"Stamp\"")) << "a null date-time has no day number";
    EXPECT_TRUE(json.contains(R"j("Names":[])j"));
    // The search respects letter case, so it looks for the member name and not for the default
    // value "secret".
    EXPECT_FALSE(json.contains("Secret")) << json.constData();
    EXPECT_FALSE(json.contains("Derived")) << "read-only plain members are not mapped";
}

TEST_F(SerialJsonTest, EscapesEverythingOutsidePrintableAscii)
{
    TAllKinds value;
    // A QChar holds one UTF-16 unit, so U+1F600 is appended as its two surrogates.
    value.Title = QString::fromUtf8("\xC3\xBC/\t\x01\x7F") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("\\");
    const QByteArray json = Write(value);
    // Each surrogate gets its own escape. The slash is escaped although it is printable, while
    // 0x7F goes out as it is; it sits in an ordinary literal because raw literals know no escapes.
    EXPECT_TRUE(json.contains(R"j("Title":"\u00FC\/\t\u0001)j" "\x7F" R"j(\uD83D\uDE00\\")j")) << json.constData();
    EXPECT_EQ(Read(json)->Title, value.Title);
}

TEST_F(SerialJsonTest, SecondSerializeStartsAFreshDocument)
{
    TJsonSerializer serializer(QMetaType::fromType<TSmall>());
    TSmall value;
    // The first text is dropped on purpose: had the serializer kept its document, the second one
    // would show leftovers of version 1.0.
    serializer.Serialize(value);
    value.Version = QStringLiteral("2.0");
    EXPECT_EQ(serializer.Serialize(value), QByteArray(R"j({"IsShowGrid":"True","Version":"2.0"})j"));
}

TEST_F(SerialJsonTest, ReadingKeepsDefaultsForWhatTheDocumentLeavesOut)
{
    const auto empty = Read("{}");
    EXPECT_EQ(empty->Count, 7);
    EXPECT_EQ(empty->Title, QStringLiteral("title"));
    // A list is emptied only when the document names it, so the default items survive here.
    EXPECT_EQ(empty->Numbers, QList<int>({1, 2}));
    EXPECT_EQ(empty->Optional(), nullptr);
    EXPECT_TRUE(empty->Section()->IsOn);
}

struct TReadCase {
    const char* Name;
    const char* Json;
    // An ASSERT inside a check leaves only the lambda, so the loop goes on with the next case.
    std::function<void(const TAllKinds&)> Check;
};

TEST_F(SerialJsonTest, ReadsMembersByTheirExactNames)
{
    const TReadCase cases[] = {
        {"other letter case is ignored", R"j({"count":5,"TITLE":"x"})j",
         [](const TAllKinds& v) {
             EXPECT_EQ(v.Count, 7);
             EXPECT_EQ(v.Title, QStringLiteral("title"));
         }},
        {"unknown members are ignored", R"j({"Nope":1,"Count":5,"Inner2":{}})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Count, 5); }},
        {"the first of repeated names counts", R"j({"Count":1,"Count":2})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Count, 1); }},
        {"a renamed member reads its node name only", R"j({"Renamed":"a","renamedNode":"b"})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Renamed, QStringLiteral("b")); }},
        {"ignored and read-only members are untouched", R"j({"Secret":"x","Derived":1})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Secret, QStringLiteral("secret")); }},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The object read lives until the end of this statement, so a check must not keep
        // references to it.
        c.Check(*Read(c.Json));
    }
}

TEST_F(SerialJsonTest, ReadsValueForms)
{
    // Rounding half to even turns 0.5 into 0 and 2.5 into 2, where qRound would give 1 and 3. In a
    // day number the fraction adds time even when the number is negative: -1.25 is one day before
    // 30 December 1899, plus a quarter of a day, so the 29th at 06:00.
    const TReadCase cases[] = {
        {"integer given as text", R"j({"Count":"12"})j", [](const TAllKinds& v) { EXPECT_EQ(v.Count, 12); }},
        {"Boolean literal", R"j({"Flag":false})j", [](const TAllKinds& v) { EXPECT_FALSE(v.Flag); }},
        {"Boolean name in other case", R"j({"Flag":"false"})j", [](const TAllKinds& v) { EXPECT_FALSE(v.Flag); }},
        {"no Boolean name keeps the member", R"j({"Flag":"no"})j", [](const TAllKinds& v) { EXPECT_TRUE(v.Flag); }},
        {"enum name in other case", R"j({"Mode":"mcsolid"})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Mode, TAllKinds::TMode::McSolid); }},
        {"unknown enum name keeps the member", R"j({"Mode":"McNone","Shell":"True"})j",
         [](const TAllKinds& v) {
             // Both members still hold their defaults. An unknown enum name is passed over
             // silently, whereas an unknown element in a set raises an error.
             EXPECT_EQ(v.Mode, TAllKinds::TMode::McWireframe);
             EXPECT_EQ(v.Shell, SerialTestEnums::TShellOS::SoIOS);
         }},
        {"set without brackets and with blanks", R"j({"Styles":" fsItalic , fsUnderline "})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Styles, TAllKinds::fsItalic | TAllKinds::fsUnderline); }},
        {"empty set", R"j({"Styles":"[]"})j", [](const TAllKinds& v) { EXPECT_EQ(int(v.Styles), 0); }},
        {"point coordinates round half to even", R"j({"Origin":"(0.5,2.5)"})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Origin, QPoint(0, 2)); }},
        {"float point that does not convert is (0,0)", R"j({"Anchor":"(a,b)"})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Anchor, QPointF(0, 0)); }},
        {"empty record text keeps the member", R"j({"Extent":""})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Extent, QSize(100, 100)); }},
        {"date before the epoch", R"j({"Stamp":-1.25})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Stamp, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime)); }},
        {"float member from a number text", R"j({"Scale":"2.5","Ratio":1E-5})j",
         [](const TAllKinds& v) {
             EXPECT_EQ(v.Scale, 2.5f);
             EXPECT_EQ(v.Ratio, 1e-5);
         }},
        {"a list is emptied before it is read", R"j({"Numbers":[5],"Beans":[{"Key":"a"}]})j",
         [](const TAllKinds& v) {
             // The default is {1,2}, so without emptying the list first the result would be
             // {1,2,5}.
             EXPECT_EQ(v.Numbers, QList<int>({5}));
             EXPECT_EQ(v.Beans, QList<TBean>({TBean{QStringLiteral("a"), QString()}}));
         }},
        {"nested by value keeps what is left out", R"j({"Inner":{"Label":"x"}})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Inner, (TInner{3, QStringLiteral("x")})); }},
        {"read-only pointer is filled in place", R"j({"Section":{"IsOn":"False"}})j",
         [](const TAllKinds& v) {
             EXPECT_FALSE(v.Section()->IsOn);
             // Color is not in the document and must keep its default while IsOn beside it
             // changes.
             EXPECT_EQ(v.Section()->Color, 0xFF41C7D6u);
         }},
        {"null pointer member given nothing stays null", R"j({"Optional":{"Unknown":1}})j",
         [](const TAllKinds& v) { EXPECT_EQ(v.Optional(), nullptr); }},
        {"null pointer member gets a new object", R"j({"Optional":{"Depth":1}})j",
         [](const TAllKinds& v) {
             ASSERT_NE(v.Optional(), nullptr);
             // Depth comes from the document and Label from the defaults of the newly made object.
             EXPECT_EQ(*v.Optional(), (TInner{1, QStringLiteral("inner")}));
         }},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Check(*Read(c.Json));
    }
}

TEST_F(SerialJsonTest, ValuesThatDoNotConvertRaise)
{
    // Numbers are neither rounded nor wrapped: 1.5 is refused for an integer, 3000000000 exceeds
    // the int maximum of 2147483647, and -1 lies below the range of uint.
    const struct {
        const char* Json;
        const char* Message;
    } cases[] = {
        {R"j({"Count":1.5})j", "'1.5' is not a valid integer value"},
        {R"j({"Count":true})j", "'true' is not a valid integer value"},
        {R"j({"Count":3000000000})j", "3000000000 is out of range for int"},
        {R"j({"Colour":-1})j", "-1 is out of range for uint"},
        {R"j({"Styles":"[fsBold,fsNope]"})j", "Invalid property element: fsNope"},
        {R"j({"Extent":"(1,x)"})j", "'x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        EXPECT_EQ(ErrorOf<EConvertError>([&] { Read(c.Json); }), QString::fromUtf8(c.Message));
    }
}

TEST_F(SerialJsonTest, MalformedDocumentsRaiseClearErrors)
{
    // The text has nine characters, at offsets 0 to 8, so the missing value is noticed at offset
    // 9, the end of the input. Only the start of the message is compared, which leaves the wording
    // of the reason open.
    EXPECT_TRUE(ErrorOf<EJsonError>([] { Read("{\"Count\":"); }).startsWith("Invalid JSON at offset 9: "));
    EXPECT_TRUE(ErrorOf<EJsonError>([] { Read(""); }).startsWith("Invalid JSON at offset 0: "));
    // Valid JSON of the wrong shape is noticed when the first member is looked up, so the message
    // names the first member of the type: Flag for the root, Depth for Inner.
    EXPECT_EQ(ErrorOf<EJsonError>([] { Read("[1]"); }), QStringLiteral("JSON object expected where \"Flag\" is read"));
    EXPECT_EQ(ErrorOf<EJsonError>([] { Read(R"j({"Inner":5})j"); }),
              QStringLiteral("JSON object expected where \"Depth\" is read"));
    EXPECT_EQ(ErrorOf<EJsonError>([] { Read(R"j({"Numbers":{}})j"); }), QStringLiteral("JSON array expected"));
}

TEST_F(SerialJsonTest, FailedReadLeavesTheSerializerUsable)
{
    TJsonSerializer serializer(QMetaType::fromType<TAllKinds>());
    // Both calls go to the same serializer, which is why Read is not used: anything left over from
    // the failed parse would spoil the second call.
    EXPECT_THROW(serializer.Deserialize(QByteArray("{oops")), EJsonError);
    EXPECT_EQ(serializer.DeserializeAs<TAllKinds>(R"j({"Count":3})j")->Count, 3);
}

TEST_F(SerialJsonTest, ReadsFromTheStartOfADevice)
{
    QBuffer buffer;
    buffer.setData(R"j({"Count":4})j");
    buffer.open(QIODevice::ReadOnly);
    // The device now stands inside the member name, so reading from here would begin with nt":4}
    // and fail. The device must be open before it can seek.
    buffer.seek(5);
    TJsonSerializer serializer(QMetaType::fromType<TAllKinds>());
    const TGadgetPtr read = serializer.Deserialize(buffer);
    EXPECT_EQ(static_cast<TAllKinds*>(read.get())->Count, 4);
}

TEST_F(SerialJsonTest, ListRootIsAJsonArray)
{
    TJsonSerializer serializer(QMetaType::fromType<QList<TBean>>());
    const QList<TBean> beans{TBean{QStringLiteral("k"), QStringLiteral("v")}};
    const QByteArray json = serializer.Serialize(beans);
    EXPECT_EQ(json, QByteArray(R"j([{"Key":"k","Value":"v"}])j"));
    // The type named here has to match the one given to the constructor.
    EXPECT_EQ(*serializer.DeserializeAs<QList<TBean>>(json), beans);
}

TEST_F(SerialJsonTest, ListItemsOfEnumerationsAreNames)
{
    using TModes = QList<TAllKinds::TMode>;
    TJsonSerializer serializer(QMetaType::fromType<TModes>());
    const TModes modes{TAllKinds::TMode::McSolid, TAllKinds::TMode::McWireframe};
    EXPECT_EQ(serializer.Serialize(modes), QByteArray(R"j(["McSolid","McWireframe"])j"));
    // An unknown name adds no item, so the list has one entry and no default value in the second
    // place.
    EXPECT_EQ(*serializer.DeserializeAs<TModes>(R"j(["McSketch","Unknown"])j"), TModes{TAllKinds::TMode::McSketch});
}

TEST_F(SerialJsonTest, ColoursAreUnsignedArgbNumbers)
{
    TJsonSerializer serializer(QMetaType::fromType<QList<QColor>>());
    // The second colour is fully transparent black: its zero alpha must survive, so it is written
    // as 0 and read back equal.
    const QList<QColor> colours{QColor::fromRgba(0xFF41C7D6), QColor::fromRgba(0x00000000)};
    EXPECT_EQ(serializer.Serialize(colours), QByteArray("[4282501078,0]"));
    EXPECT_EQ(*serializer.DeserializeAs<QList<QColor>>("[4282501078,0]"), colours);
}

TEST_F(SerialJsonTest, MappingErrorsAreRaisedByTheConstructor)
{
    // The lambdas only construct a serializer, so a wrong mapping shows before any value is
    // written or read.
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([] { TJsonSerializer s(QMetaType::fromType<TRootOnMember>()); }),
              QStringLiteral("A member can have only one TCustomXmlAttribute: TRootOnMember.Name"));
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([] { TJsonSerializer s(QMetaType::fromType<TAttributeOnList>()); }),
              QStringLiteral("TXmlAttributeAttribute not supported for this member: TAttributeOnList.Items"));
    // A type that contains itself has to be refused here, since mapping its members would never
    // come to an end.
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([] { TJsonSerializer s(QMetaType::fromType<TRecursive>()); }),
              QStringLiteral("Recursive type not supported: TRecursive"));
}

TEST_F(SerialJsonTest, UnsupportedKindsRaiseWhenWrittenOrRead)
{
    // Unlike the mapping errors above, this type passes the constructor and raises on use, even
    // for a document that does not name the member.
    TJsonSerializer serializer(QMetaType::fromType<TUnsupportedMember>());
    const QString expected = QStringLiteral("Type not Supported, yet...QVariant");
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([&] { serializer.Serialize(TUnsupportedMember()); }), expected);
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([&] { serializer.Deserialize(QByteArray("{}")); }), expected);
}

TEST_F(SerialJsonTest, OnlyStructuredTypesCanBeRead)
{
    TJsonSerializer serializer(QMetaType::fromType<int>());
    // Writing an int is not refused but gives an empty object without the 5; the error comes only
    // when reading.
    EXPECT_EQ(serializer.Serialize(5), QByteArray("{}"));
    EXPECT_EQ(ErrorOf<EXmlSerializationError>([&] { serializer.Deserialize(QByteArray("{}")); }),
              QStringLiteral("Expecting a structured type to Deserialize"));
}

TEST_F(SerialJsonTest, NonFiniteFloatsStayValidJson)
{
    TAllKinds value;
    // JSON has no literal for infinity, so the value travels as the text "INF" and is turned back
    // into a number when read.
    value.Ratio = qInf();
    const QByteArray json = Write(value);
    EXPECT_TRUE(json.contains(R"j("Ratio":"INF")j")) << json.constData();
    EXPECT_EQ(Read(json)->Ratio, qInf());
}

#include "moc_SerialTestTypes.cpp"
