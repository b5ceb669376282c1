/*
 * Checks the property map row by row against a stored table, then its lookups, the traits that
 * component kinds declare and the rules of a single property object. The map's titles and
 * categories come from the global message texts, so the fixture swaps those for texts built from
 * the id names; a title then shows which id and which language it came from. The texts are saved,
 * overwritten and announced before a test, then restored and announced again, because the map
 * follows the language message.
 */
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellPropertyTypes.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "platform/rtl/TPublished.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

namespace {

// Nothing found gives nullopt instead of an id, since id 0 is itself a valid answer. The match is
// exact, letter case included.
std::optional<TVellMessageID> IdByName(const QString& name)
{
    for (int i = 0; i < MessageIdCount; ++i)
        if (QLatin1String(MessageIdName(TVellMessageID(i))) == name)
            return TVellMessageID(i);
    return std::nullopt;
}

// Gives every id a recognisable text of a made-up language and announces it.
class PropMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before LoadLanguage overwrites the global texts, or TearDown
        // would put the made-up ones back.
        FSaved = MessageTexts;
        LoadLanguage(QStringLiteral("L1"));
    }
    void TearDown() override
    {
        MessageTexts = FSaved;
        // Sent after the texts are back, so that whoever reads them on this message finds the
        // saved ones and not "L1:" texts.
        Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
    }
    static void LoadLanguage(const QString& tag)
    {
        for (int i = 0; i < MessageIdCount; ++i)
            MessageTexts[i] = tag + QLatin1Char(':') + QLatin1String(MessageIdName(TVellMessageID(i)));
        Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
    }
    static QString Text(const QString& tag, const QString& idName) { return tag + QLatin1Char(':') + idName; }

    TVellMessageStrs FSaved;
};

using PropertyTraits::TTrait;

// The traits a row said for its name (the first row of a name answered):
// every kind that publishes the name now declares them.
void ExpectKindsDeclare(const QString& name, bool perState, bool styleCopy)
{
    for (const TVellComKindEntry& kind : TVellFactory::KindTable()) {
        // Kinds that don't publish the name are passed over, so a name that no kind publishes is
        // accepted without a check.
        if (!kind.Meta || !Rtl::HasPublishedProperty(*kind.Meta, name))
            continue;
        // Compared both ways: a trait the row denies must be missing from the kind, just as one it
        // states must be there.
        EXPECT_EQ(perState, PropertyTraits::Has(*kind.Meta, name, TTrait::PerState)) << kind.TypeID.toStdString();
        EXPECT_EQ(styleCopy, PropertyTraits::Has(*kind.Meta, name, TTrait::StyleCopy)) << kind.TypeID.toStdString();
    }
}

} // namespace

TEST_F(PropMapTest, EveryRowMatchesTheReferenceTable)
{
    QFile file(TestSupport::FixturePath(QStringLiteral("components/prop_map_rows.tsv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const TPropMapEntries& items = TPropMap::GetItems();
    int row = 0;
    QStringList traitsSeen;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // Tab-separated columns: index, name, title, category, control class, per-state,
        // style-copy, title width, item size. A line with another count stops the test before a
        // column is read.
        ASSERT_EQ(f.size(), 9);
        // A file with more lines than the map has entries stops here instead of indexing past the
        // end.
        ASSERT_LT(row, int(items.size()));
        const TPropMapEntry& e = *items[row];
        SCOPED_TRACE(f[1].toStdString());
        EXPECT_EQ(e.Index, f[0].toInt());
        EXPECT_EQ(e.Name, f[1]);
        // The title column takes three forms: the word none for an empty title, the name of a
        // message id, or literal text.
        if (f[2] == QLatin1String("none"))
            EXPECT_TRUE(e.Title.isEmpty());
        else if (f[2].startsWith(QLatin1String("msg"))) {
            ASSERT_TRUE(IdByName(f[2])) << f[2].toStdString();
            EXPECT_EQ(e.Title, Text(QStringLiteral("L1"), f[2]));
        } else
            EXPECT_EQ(e.Title, f[2]); // fixed in every language
        EXPECT_EQ(e.CategoryID, Text(QStringLiteral("L1"), f[3]));
        EXPECT_EQ(e.PropControlClassName, f[4]);
        // A name may stand in several rows. Its first row alone is compared with the kinds, so a
        // later one with other flags is no error.
        if (!traitsSeen.contains(f[1], Qt::CaseInsensitive)) {
            traitsSeen << f[1];
            ExpectKindsDeclare(f[1], f[5] == QLatin1String("yes"), f[6] == QLatin1String("yes"));
        }
        EXPECT_EQ(e.TitleWidth, f[7].toFloat());
        EXPECT_EQ(e.PropItemSize, f[8].toFloat());
        ++row;
    }
    // The loop ends quietly when the file is short, so these counts are what shows missing lines
    // or surplus entries.
    EXPECT_EQ(row, 196);
    EXPECT_EQ(items.size(), 196u);
}

TEST_F(PropMapTest, LanguageChangeRefillsTitlesAndCategories)
{
    LoadLanguage(QStringLiteral("L2"));
    const TPropMapEntries& items = TPropMap::GetItems();
    ASSERT_EQ(items.size(), 196u);
    EXPECT_EQ(TPropMap::GetFirstItem()->Title, Text(QStringLiteral("L2"), QStringLiteral("msgPropTitleCaption")));
    // Titles may be empty or fixed, so the loop can ask no more than that none is left over from
    // L1. Categories come from a message id in each row and must carry the new tag.
    for (const auto& e : items) {
        EXPECT_TRUE(e->CategoryID.startsWith(QLatin1String("L2:msgPropGroup"))) << e->Name.toStdString();
        EXPECT_FALSE(e->Title.startsWith(QLatin1String("L1:")));
    }
}

TEST_F(PropMapTest, LookupsFollowTheirCaseRulesAndAnswerTheFirstRow)
{
    ASSERT_NE(TPropMap::GetItem(QStringLiteral("bordercolor")), nullptr);
    EXPECT_EQ(TPropMap::GetItem(QStringLiteral("bordercolor"))->Name, QStringLiteral("BorderColor"));
    // GetItem ignores letter case, but this lookup doesn't: the spelling that found a row above
    // answers an empty string here.
    EXPECT_EQ(TPropMap::FindPropControlClassName(QStringLiteral("bordercolor")), QString());
    EXPECT_EQ(TPropMap::FindPropControlClassName(QStringLiteral("BorderColor")), QStringLiteral("TQxComboColorBox"));
    // The index shows which row answered; the name can't, as it is the same in each row that
    // shares it.
    EXPECT_EQ(TPropMap::GetItem(QStringLiteral("IndicatorColor"))->Index, 41);
    EXPECT_EQ(TPropMap::GetItem(QStringLiteral("IndicatorColor"))->Title,
              Text(QStringLiteral("L1"), QStringLiteral("msgForeColor")));
    EXPECT_EQ(TPropMap::GetItem(QStringLiteral("HCurlyDirection"))->Index, 86);
    EXPECT_EQ(TPropMap::GetItem(QStringLiteral("NoSuchProperty")), nullptr);
}

// A base declares Color and its traits once for the kinds that show it: a
// kind that does not show it has no such property, so no traits either.
TEST(PropertyTraitsTest, TraitsAnswerForWhatTheKindPublishesInAnyLetterCase)
{
    const QMetaObject& button = *TVellFactory::FindKind(QStringLiteral("Button"))->Meta;
    EXPECT_FALSE(PropertyTraits::Has(button, QStringLiteral("Caption"), TTrait::StyleCopy));
    EXPECT_TRUE(PropertyTraits::Has(button, QStringLiteral("color"), TTrait::StyleCopy));
    EXPECT_TRUE(PropertyTraits::Has(button, QStringLiteral("Width"), TTrait::PerState));
    EXPECT_FALSE(PropertyTraits::Has(button, QStringLiteral("Width"), TTrait::StyleCopy));
    EXPECT_FALSE(PropertyTraits::Has(button, QStringLiteral("NoSuchProperty"), TTrait::StyleCopy));
    // Without this count the loop would pass even if no kind lacked Color and nothing had been
    // checked.
    int without = 0;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable())
        if (kind.Meta && !Rtl::HasPublishedProperty(*kind.Meta, QStringLiteral("Color"))) {
            ++without;
            EXPECT_FALSE(PropertyTraits::Has(*kind.Meta, QStringLiteral("Color"), TTrait::StyleCopy))
                << kind.TypeID.toStdString();
        }
    EXPECT_GT(without, 0);
}

TEST(PropObject, StartsVisibleAndDisabled)
{
    TVellPropObject prop(QStringLiteral("Color"));
    EXPECT_TRUE(prop.Visible());
    EXPECT_FALSE(prop.Enabled());
    EXPECT_EQ(prop.PropName(), QStringLiteral("Color"));
    EXPECT_EQ(prop.Entry(), nullptr);
}

TEST(PropObject, HiddenEnumEntry)
{
    TVellPropObject prop(QStringLiteral("LinkEvent"));
    // An entry for another property is ignored and leaves the record empty.
    prop.SetPropHiddenEnumEntry({QStringLiteral("Animate"), QStringLiteral("3")});
    EXPECT_TRUE(prop.PropHiddenEnumRecord().PropName.isEmpty());

    // The ids keep the order in which they are written; they are not sorted.
    prop.SetPropHiddenEnumEntry({QStringLiteral("LinkEvent"), QStringLiteral("2,1")});
    EXPECT_EQ(prop.PropHiddenEnumRecord().PropName, QStringLiteral("LinkEvent"));
    EXPECT_TRUE(prop.PropHiddenEnumRecord().ChildPropName.isEmpty());
    EXPECT_EQ(prop.PropHiddenEnumRecord().Ids, (QList<int>{2, 1}));

    // The part before the dot must match the property, and the part after it becomes the child
    // name. The new id replaces the earlier 2 and 1 instead of joining them.
    prop.SetPropHiddenEnumEntry({QStringLiteral("LinkEvent.Kind"), QStringLiteral("4")});
    EXPECT_EQ(prop.PropHiddenEnumRecord().ChildPropName, QStringLiteral("Kind"));
    EXPECT_EQ(prop.PropHiddenEnumRecord().Ids, (QList<int>{4}));

    // The 2 converts and the x throws, so the whole list has to be converted before any of the
    // record is replaced.
    EXPECT_THROW(prop.SetPropHiddenEnumEntry({QStringLiteral("LinkEvent"), QStringLiteral("2,x")}), EConvertError);
    EXPECT_EQ(prop.PropHiddenEnumRecord().Ids, (QList<int>{4})); // unchanged by the failed call
}
