// The colour store's file: its exact form, what a reader forgives, and that a
// file it cannot read is never lost.
#include "base/options/UVellColorsManager.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Sets the colour alone and leaves the other members as the constructor made them. The caller owns
// the result and moves it into one of the store's lists.
std::unique_ptr<TColorValue> Solid(Fmx::TAlphaColor color)
{
    auto value = std::make_unique<TColorValue>();
    value->Color = color;
    return value;
}

// Stands in for an open picker. It notes the argument of each ClosePopup call, so the length of
// Closed also tells how often it was called.
class FakePopup : public IQxColorBoxPopup {
public:
    void ClosePopup(bool dispatchEvent) override { Closed.push_back(dispatchEvent); }
    std::vector<bool> Closed;
};

// Written by hand from the file's description: no declaration, the three lists
// in order, colours as unsigned decimals, a gradient element on every entry.
const char* const ExpectedFile =
    "<Plotvane version=\"1.0\">\n"
    "  <recentColors>\n"
    "    <recentColors color=\"4294901760\" fillKind=\"ftSolid\">\n"
    "      <gradient startColor=\"0\" endColor=\"0\" startRatio=\"0\" endRatio=\"0\" angle=\"0\" />\n"
    "    </recentColors>\n"
    "  </recentColors>\n"
    "  <favoriteColors>\n"
    "    <favoriteColors color=\"2147483903\" fillKind=\"ftGradient\">\n"
    "      <gradient startColor=\"4278190335\" endColor=\"4294967295\" startRatio=\"0.25\" endRatio=\"0.75\" angle=\"135\" />\n"
    "    </favoriteColors>\n"
    "  </favoriteColors>\n"
    "  <expandModes>\n"
    "    <expandMode>emAdvance</expandMode>\n"
    "    <expandMode>emGlobalFavorite</expandMode>\n"
    "  </expandModes>\n"
    "</Plotvane>\n";

TEST(ColorsManager, WritesTheFileFormatAndReadsItBack)
{
    TVellColorsManager store;
    // In the file this colour is the decimal 4294901760, and 0x800000FF below is 2147483903, which
    // is 2147483648 + 255.
    store.RecentColors().push_back(Solid(0xFFFF0000));
    auto gradient = Solid(0x800000FF);
    gradient->FillKind = TColorFillKind::ftGradient;
    gradient->UseGradient = true;
    gradient->Gradient = {0xFF0000FF, 0xFFFFFFFF, 0.25f, 0.75f, 135};
    store.FavoriteColors().push_back(std::move(gradient));
    // Given with emGlobalFavorite first, but the file lists emAdvance first, so the written order
    // does not follow the order given here.
    store.SetExpandModes({TQxColorBoxExpandMode::emGlobalFavorite, TQxColorBoxExpandMode::emAdvance});
    EXPECT_EQ(QString::fromUtf8(store.ToXml()), QString::fromLatin1(ExpectedFile));

    TVellColorsManager back;
    back.ReadXml(ExpectedFile);
    ASSERT_EQ(back.RecentColors().size(), 1u);
    ASSERT_EQ(back.FavoriteColors().size(), 1u);
    const TColorValue& fav = *back.FavoriteColors()[0];
    EXPECT_EQ(fav.Color, 0x800000FFu);
    EXPECT_EQ(fav.FillKind, TColorFillKind::ftGradient);
    // UseGradient was true when the store was written. The file has no place for it, so it comes
    // back false although the fill kind is ftGradient.
    EXPECT_FALSE(fav.UseGradient);
    EXPECT_FLOAT_EQ(fav.Gradient.ColorRatio, 0.25f);
    EXPECT_FLOAT_EQ(fav.Gradient.ColorRatio1, 0.75f);
    EXPECT_EQ(fav.Gradient.Color, 0xFF0000FFu);
    EXPECT_EQ(fav.Gradient.Color1, 0xFFFFFFFFu);
    EXPECT_EQ(fav.Gradient.Angle, 135);
    EXPECT_EQ(back.ExpandModes(), store.ExpandModes());
}

TEST(ColorsManager, EmptyStoreWritesEmptyLists)
{
    // An empty list is still written, as an element without content, so the file has the same
    // three parts whatever the store holds.
    TVellColorsManager store;
    EXPECT_EQ(QString::fromUtf8(store.ToXml()),
              QStringLiteral("<Plotvane version=\"1.0\">\n  <recentColors />\n  <favoriteColors />\n"
                             "  <expandModes />\n</Plotvane>\n"));
}

TEST(ColorsManager, ReaderForgivesNamesNumbersAndLength)
{
    QByteArray xml = "<Plotvane><recentColors>";
    // Children of any name count, and the store keeps more than a picker shows.
    for (int i = 0; i < 23; ++i)
        xml += "<color color=\"" + QByteArray::number(0xFF000000u + quint32(i)) + "\"/>";
    // Neither attribute can be understood, yet the entry stays: the colour becomes 0 and the fill
    // kind ftSolid.
    xml += "<x color=\"red\" fillKind=\"ftCheckered\"/>";
    xml += "</recentColors><favoriteColors><favoriteColors color=\"4294967296\"/></favoriteColors>";
    xml += "<expandModes><expandMode>emNone</expandMode><expandMode>emFavorite</expandMode></expandModes>"
           "</Plotvane>";
    TVellColorsManager store;
    store.ReadXml(xml);
    // 23 numbered colours and the unreadable one make 24. The one at index 22 is 0xFF000000 + 22,
    // which is 0xFF000016.
    ASSERT_EQ(store.RecentColors().size(), 24u);
    EXPECT_EQ(store.RecentColors()[22]->Color, 0xFF000016u);
    EXPECT_EQ(store.RecentColors()[23]->Color, 0u);
    EXPECT_EQ(store.RecentColors()[23]->FillKind, TColorFillKind::ftSolid);
    // 2^32 keeps its low 32 bits.
    EXPECT_EQ(store.FavoriteColors()[0]->Color, 0u);
    // emNone is left out of the set when it is read, so only emFavorite remains.
    EXPECT_EQ(store.ExpandModes(), TQxColorBoxExpandModes{TQxColorBoxExpandMode::emFavorite});
}

TEST(ColorsManager, SavesAtomicallyAndLoadsTheFile)
{
    // The folder "config" does not exist yet, so the save has to create it.
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/config/GlobalColors.xml");
    TVellColorsManager store;
    store.RecentColors().push_back(Solid(0xFF123456));
    ASSERT_TRUE(store.SaveToFile(file));
    // The target is the only file in the folder, so the save leaves no temporary file behind.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{QStringLiteral("GlobalColors.xml")});

    TVellColorsManager back;
    // This colour has to be gone after the load, which shows that loading replaces the lists and
    // does not add to them.
    back.RecentColors().push_back(Solid(1));
    back.LoadFromFile(file);
    ASSERT_EQ(back.RecentColors().size(), 1u);
    EXPECT_EQ(back.RecentColors()[0]->Color, 0xFF123456u);

    // A missing file leaves the store as it is.
    back.LoadFromFile(file + QStringLiteral(".missing"));
    EXPECT_EQ(back.RecentColors().size(), 1u);
}

TEST(ColorsManager, UnreadableFileIsKeptAsideAndNotOverwritten)
{
    const QString folder = TestSupport::NewTempFolder();
    const QString file = folder + QStringLiteral("/GlobalColors.xml");
    // Breaks off inside a tag, after one complete colour. The store must stay empty all the same,
    // so that colour is not taken over from the damaged file.
    const QByteArray broken = "<Plotvane><recentColors><recentColors color=\"1\"/></recentColors><favo";
    TestSupport::WriteAll(file, broken);
    TVellColorsManager store;
    store.LoadFromFile(file);
    EXPECT_TRUE(store.RecentColors().empty());
    const QStringList aside = QDir(folder).entryList({QStringLiteral("GlobalColors.xml.bad-*")}, QDir::Files);
    // Stops the test on a mismatch, because aside[0] is used next.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(TestSupport::ReadAll(folder + QLatin1Char('/') + aside[0]), broken);
    // The next save writes a fresh file beside the kept one.
    store.FavoriteColors().push_back(Solid(0xFF00FF00));
    EXPECT_TRUE(store.SaveToFile(file));
    EXPECT_TRUE(QFile::exists(file));
}

TEST(ColorsManager, TracksAndClosesTheOpenPicker)
{
    TVellColorsManager store;
    FakePopup first, second;
    EXPECT_FALSE(store.IsPopup());
    // Closing with no picker open has to be harmless.
    store.Close();
    store.SetCurrentColorBox(&first);
    // The second picker takes the place of the first without closing it, which is why first.Closed
    // is still empty at the end.
    store.SetCurrentColorBox(&second);
    EXPECT_TRUE(store.IsPopup());
    store.Close();
    EXPECT_TRUE(first.Closed.empty());
    // Exactly one call with true as its argument. Afterwards the store has forgotten the picker,
    // so IsPopup is false again.
    EXPECT_EQ(second.Closed, std::vector<bool>{true});
    EXPECT_FALSE(store.IsPopup());
}

TEST(ColorsManager, OneStorePerProcessUntilFreed)
{
    TVellColorsManager* store = GetColorsManager();
    EXPECT_EQ(GetColorsManager(), store);
    // Only the last two parts of the path are compared, because the data root before them depends
    // on the environment.
    EXPECT_EQ(TVellColorsManager::FileName().section(QLatin1Char('/'), -2),
              QStringLiteral("config/GlobalColors.xml"));
    // Frees the shared store, so it does not stay behind for tests that run later in the process.
    FreeColorsManager();
}

} // namespace
