#include "model/components/core/UVellComDefaultData.h"
#include "model/components/core/UVellComDefaultDataJson.h"

#include "base/core/Error.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

const TVellComDefaultDataMaps& Builtin()
{
    return ComDefaultDataMaps();
}

// The page file format depends on every default, so the whole flattened
// table is compared with a golden copy made independently of the loader.
TEST(ComDefaultDataBuiltin, EveryEntryMatchesTheGoldenTable)
{
    const QByteArray golden = TestSupport::ReadAll(TestSupport::FixturePath("components/default_data_flat.json"));
    const rapidjson::Document expected = ComJson::Parse(golden);
    ASSERT_TRUE(expected.IsObject());
    EXPECT_EQ(Builtin().Count(), int(expected.MemberCount()));
    for (auto entry = expected.MemberBegin(); entry != expected.MemberEnd(); ++entry) {
        const QString id = ComJson::ToQString(entry->name);
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(Builtin().HasEntry(id));
        const TVellComDefaultData& data = Builtin().GetComDefaultData(id);
        EXPECT_EQ(data.ComTypeID(), id);
        QHash<QString, QString> want;
        for (auto prop = entry->value.MemberBegin(); prop != entry->value.MemberEnd(); ++prop)
            want.insert(ComJson::ToQString(prop->name), ComJson::ToQString(prop->value));
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_EQ(data.GetDefault(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(data.Count(), want.size());
    }
}

// The defaults the kinds declare are the ones the program first shipped in
// its resource, which was not written from them: every id of either has an
// entry in the other with the same values.
TEST(ComDefaultDataBuiltin, TheDeclaredDefaultsAreTheShippedResources)
{
    const TVellComDefaultDataMaps shipped;
    const rapidjson::Document ids = ComJson::Parse(shipped.AsJSON().toUtf8());
    ASSERT_TRUE(ids.IsObject());
    EXPECT_EQ(Builtin().Count(), shipped.Count());
    for (auto entry = ids.MemberBegin(); entry != ids.MemberEnd(); ++entry) {
        const QString id = ComJson::ToQString(entry->name);
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(Builtin().HasEntry(id));
        EXPECT_EQ(Builtin().GetComDefaultData(id).Values(), shipped.GetComDefaultData(id).Values());
    }
}

// Names are confirmed by their bytes, kept in place up to a length and
// looked up elsewhere beyond it: names on either side of that length, and
// names beyond ASCII, are each found by a key from the source and by one
// made at run time, and only by their own name.
TEST(ComDefaultDataSlots, NamesOfEveryLengthAndFormFindTheirOwnDefault)
{
    TVellComDefaultSlots slots;
    const QString names[] = {QStringLiteral("a"), QStringLiteral("abcdefghijklmnopqrstuv"),
                             QStringLiteral("abcdefghijklmnopqrstuvw"), QStringLiteral("abcdefghijklmnopqrstuvwx"),
                             QString::fromUtf8("na\xc3\xafve"), QString()};
    for (int i = 0; i < int(std::size(names)); ++i)
        slots.Set(names[i], QString::number(i));
    // Setting a name again replaces its default and adds no slot.
    slots.Set(QStringLiteral("abcdefghijklmnopqrstuvw"), QStringLiteral("2"));
    EXPECT_EQ(slots.Count(), int(std::size(names)));
    const TXmlKey fromSource[] = {"a", "abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuvw",
                                  "abcdefghijklmnopqrstuvwx", "na\xc3\xafve", ""};
    for (int i = 0; i < int(std::size(names)); ++i) {
        for (const TXmlKey& key : {fromSource[i], TXmlKey(names[i])}) {
            const TVellComDefaultValue* found = slots.Find(key);
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->Text, QString::number(i)) << i;
        }
    }
    const QString missing[] = {QStringLiteral("b"), QStringLiteral("abcdefghijklmnopqrstu"),
                               QStringLiteral("abcdefghijklmnopqrstuvwxy"), QStringLiteral("naive"),
                               QStringLiteral("A")};
    for (const QString& name : missing)
        EXPECT_EQ(slots.Find(TXmlKey(name)), nullptr) << name.toStdString();
    EXPECT_EQ(slots.Find("abcdefghijklmnopqrstuvwX"), nullptr);
}

TEST(ComDefaultDataBuiltin, InheritanceAndOverrides)
{
    const auto& maps = Builtin();
    EXPECT_EQ(maps.GetComDefaultData("Button").GetDefault("borderColor"), "4284900966");
    EXPECT_EQ(maps.GetComDefaultData("Button").GetDefault("textAlign"), "HaCenter");
    EXPECT_EQ(maps.GetComDefaultData("ComTextBase").GetDefault("textAlign"), "HaLeft");
    EXPECT_EQ(maps.GetComDefaultData("Label").GetDefault("color"), "0");
    EXPECT_EQ(maps.GetComDefaultData("ComBase").GetDefault("ShadowBlur"), "0.5");
    EXPECT_EQ(maps.GetComDefaultData("ModalScreen").GetDefault("color"), QString::number(0x66000000u));
    EXPECT_EQ(maps.GetComDefaultData("Circle").Values(), maps.GetComDefaultData("Shape").Values());
    EXPECT_EQ(maps.GetComDefaultData("Polygon").Values(), maps.GetComDefaultData("ComBase").Values());
}

TEST(ComDefaultDataBuiltin, KindWithoutEntryAnswersWithComBase)
{
    const auto& maps = Builtin();
    EXPECT_FALSE(maps.HasEntry("Master"));
    EXPECT_EQ(&maps.GetComDefaultData("Master"), &maps.GetComDefaultData("ComBase"));
    EXPECT_EQ(&maps.GetComDefaultData("NoSuchKind"), &maps.GetComDefaultData("ComBase"));
}

TEST(ComDefaultDataBuiltin, IsDefaultComparesExactly)
{
    const auto& maps = Builtin();
    EXPECT_TRUE(maps.IsDefault("Label", "isAutoSize", "True"));
    EXPECT_FALSE(maps.IsDefault("Label", "isAutoSize", "true"));
    EXPECT_FALSE(maps.IsDefault("", "x", ""));
    EXPECT_EQ(maps.GetComDefaultData("Button").GetDefault("noSuchProperty"), "");
    EXPECT_TRUE(maps.IsDefault("Button", "noSuchProperty", ""));
    EXPECT_FALSE(maps.IsDefault("Button", "noSuchProperty", "0"));
    EXPECT_EQ(maps.GetDefault("Button", "textSize"), "14");
    EXPECT_EQ(maps.GetDefault("", "textSize"), "");
}

TEST(ComDefaultDataBuiltin, EmptyTypeIdFailsTheAssertion)
{
    EXPECT_THROW(Builtin().GetComDefaultData(""), EAssertionFailed);
}

TEST(ComDefaultDataLoad, ValueTextsByJsonType)
{
    const TVellComDefaultDataMaps maps(R"([
        {"ID":"ComBase"},
        {"ID":"K","hex":"0xFF666666","upperX":"0XFF","badHex":"0xZZ","text":"abc","int":-3,
         "big":5000000000,"float":0.25,"yes":true,"no":false,"empty":"","dup":"first","dup":"second"}])");
    const TVellComDefaultData& k = maps.GetComDefaultData("K");
    EXPECT_EQ(k.GetDefault("hex"), "4284900966");
    EXPECT_EQ(k.GetDefault("upperX"), "0XFF");
    EXPECT_EQ(k.GetDefault("badHex"), "0");
    EXPECT_EQ(k.GetDefault("text"), "abc");
    EXPECT_EQ(k.GetDefault("int"), "-3");
    EXPECT_EQ(k.GetDefault("big"), "5000000000");
    EXPECT_EQ(k.GetDefault("float"), "0.25");
    EXPECT_EQ(k.GetDefault("yes"), "True");
    EXPECT_EQ(k.GetDefault("no"), "False");
    EXPECT_TRUE(k.Contains("empty"));
    EXPECT_EQ(k.GetDefault("dup"), "second");
}

TEST(ComDefaultDataLoad, KeyMembersIgnoreLetterCaseAndFirstOneWins)
{
    const TVellComDefaultDataMaps maps(R"([
        {"ID":"ComBase","a":"1"},
        {"id":"Base2","b":"2"},
        {"Id":"K","ID":"Other","baseid":"Base2","c":"3"}])");
    EXPECT_TRUE(maps.HasEntry("K"));
    EXPECT_FALSE(maps.HasEntry("Other"));
    const TVellComDefaultData& k = maps.GetComDefaultData("K");
    EXPECT_EQ(k.GetDefault("a"), "1");
    EXPECT_EQ(k.GetDefault("b"), "2");
    EXPECT_EQ(k.GetDefault("c"), "3");
    EXPECT_FALSE(k.Contains("ID"));
    EXPECT_FALSE(k.Contains("baseid"));
    EXPECT_EQ(k.Count(), 3);
}

struct BadResource {
    const char* name;
    const char* json;
    const char* message; // nullptr: only the class is checked
};

class ComDefaultDataBadResource : public ::testing::TestWithParam<BadResource> {};

TEST_P(ComDefaultDataBadResource, Raises)
{
    const BadResource& bad = GetParam();
    QString message;
    bool raised = false;
    try {
        TVellComDefaultDataMaps maps{QByteArray(bad.json)};
    } catch (const EPlainError& e) {
        raised = true;
        message = e.Message();
    }
    ASSERT_TRUE(raised);
    if (bad.message) {
        EXPECT_EQ(message, QString::fromUtf8(bad.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComDefaultDataBadResource,
    ::testing::Values(
        BadResource{"NoID", R"([{"ID":"ComBase"},{"a":1}])", nullptr},
        BadResource{"EmptyID", R"([{"ID":""}])", nullptr},
        BadResource{"NullValue", R"([{"ID":"ComBase","a":null}])", "json type not support yet."},
        BadResource{"ArrayValue", R"([{"ID":"ComBase","a":[1]}])", "json type not support yet."},
        BadResource{"ObjectValue", R"([{"ID":"ComBase","a":{}}])", "json type not support yet."},
        BadResource{"RepeatedID", R"([{"ID":"ComBase"},{"ID":"K"},{"ID":"K"}])", "存在两个相同的Key"},
        BadResource{"BaseComesLater", R"([{"ID":"ComBase"},{"ID":"K","BaseID":"B"},{"ID":"B"}])",
                    "Default data of \"K\": its base \"B\" is not defined before it."},
        BadResource{"ComBaseComesLater", R"([{"ID":"K"},{"ID":"ComBase"}])",
                    "Default data of \"K\": its base \"ComBase\" is not defined before it."},
        BadResource{"NotAnArray", R"({"ID":"ComBase"})", nullptr},
        BadResource{"NoJson", "[{", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComDefaultDataLoad, ErrorClasses)
{
    EXPECT_THROW(TVellComDefaultDataMaps(QByteArray(R"([{"a":1}])")), EAssertionFailed);
    EXPECT_THROW(TVellComDefaultDataMaps(QByteArray("[{")), EJsonError);
}

} // namespace
