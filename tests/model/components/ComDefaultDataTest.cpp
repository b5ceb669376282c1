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
        // A kind without an entry of its own would answer with ComBase's.
        const TVellComDefaultData& data = Builtin().GetComDefaultData(id);
        ASSERT_EQ(data.ComTypeID(), id);
        QHash<QString, QString> want;
        for (auto prop = entry->value.MemberBegin(); prop != entry->value.MemberEnd(); ++prop)
            want.insert(ComJson::ToQString(prop->name), ComJson::ToQString(prop->value));
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_EQ(data.GetDefault(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(data.Count(), want.size());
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
    EXPECT_EQ(maps.GetDefault("Button", "textSize"), "14");
    EXPECT_EQ(maps.GetDefault("Button", "noSuchProperty"), "");
    EXPECT_EQ(maps.GetDefault("", "textSize"), "");
}

TEST(ComDefaultDataBuiltin, KindWithoutEntryAnswersWithComBase)
{
    const auto& maps = Builtin();
    EXPECT_EQ(&maps.GetComDefaultData("Master"), &maps.GetComDefaultData("ComBase"));
    EXPECT_EQ(&maps.GetComDefaultData("NoSuchKind"), &maps.GetComDefaultData("ComBase"));
}

TEST(ComDefaultDataBuiltin, EmptyTypeIdFailsTheAssertion)
{
    EXPECT_THROW(Builtin().GetComDefaultData(""), EAssertionFailed);
}

} // namespace
