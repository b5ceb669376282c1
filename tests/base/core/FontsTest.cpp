/*
 * Checks how installed font faces become families with usable styles, first on hand-written faces
 * and at the end on the fonts of the machine. MakeFontInfo turns a raw face into a record,
 * TFontFamilyMember collects the records, and its Prepare sorts them, synthesizes missing bold and
 * italic combinations and marks the default. TFontManager offers such families for the names that
 * a TFamilyLoader supplies. Most tests build one family through Face and Prepared; the manager
 * fixture feeds a table-driven loader into Load instead. The last test uses the shared manager and
 * needs the DejaVu fonts.
 */
#include "base/core/Fonts.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Fmx::TFontStyle;
using Fmx::TFontStyles;

// The full name is the family, a blank and the style, so Face("Lato", "Bold", 700) carries "Lato
// Bold". MakeFontInfo derives the style name from that full name, which is why the two have to fit
// together.
TFontInfo Face(const QString& family, const QString& style, qint32 weight, bool italic = false)
{
    return MakeFontInfo({family, family + QLatin1Char(' ') + style, style, weight, italic});
}

// A font database in a table: family -> faces, plus the system's default.
class TFakeLoader : public TFamilyLoader {
public:
    QStringList Families;
    std::map<QString, std::vector<TFontInfo>> Faces;
    QString DefaultFamily;

    QString GetDefaultFamily() const override { return DefaultFamily; }
    void GetAvailableFontFamilies(QStringList& list) const override
    {
        // Both lists are filled through helper functions instead of a plain append, so the table
        // may hold repeated entries and names starting with "@"; the manager tests expect these to
        // be gone after Load.
        for (const QString& family : Families)
            AddAvailableFamily(list, family);
    }
    void GetAvailableFamilyMembers(const QString& family, std::vector<TFontInfo>& list) const override
    {
        // A family without an entry leaves the list as it was. In the fixture "alpha" is such a
        // family: it is announced but has no faces.
        const auto it = Faces.find(family);
        if (it != Faces.end())
            for (const TFontInfo& info : it->second)
                AddUniqueFontInfo(list, info);
    }
};

// Faces go in exactly as given, so a test can pass them unsorted and see what the class makes of
// the order. Prepare has to follow the last AddMember, because which combinations are missing is
// known only once the whole set is there.
TFontFamilyMember Prepared(const QString& family, const std::vector<TFontInfo>& faces)
{
    TFontFamilyMember member(family);
    for (const TFontInfo& face : faces)
        member.AddMember(face);
    member.Prepare();
    return member;
}

// Reads the marks themselves, in list order, because several members can carry IsDefault while
// Default() returns just one.
QStringList Defaults(const TFontFamilyMember& member)
{
    QStringList names;
    for (const auto& info : member.List())
        if (info->IsDefault)
            names.append(info->StyleName);
    return names;
}

// IsBold follows the derived style name and not the weight: "black" at 900 is not bold, "SemiBold"
// at 600 is, and "bold" in lower case at 700 is not. The family name does not count either, as
// "Bolder Italic" shows.
TEST(FontsTest, StyleNameIsDerivedFromTheFullName)
{
    // The family is matched without regard to case, but the style keeps the spelling of the full
    // name: "arial black" under "Arial" gives "black", not "Black". Words of the family can stay
    // in the style ("Condensed Light" for "Roboto Condensed"), and a full name that lacks the
    // family is kept whole ("Sans Bold" for "Noto Serif").
    const struct {
        TFontFace Face;
        QString Style;
        bool Bold;
    } cases[] = {
        {{"Arial", "Arial Bold", "Bold", 700, false}, "Bold", true},
        {{"Arial", "arial black", "Black", 900, false}, "black", false},
        {{"Segoe UI", "Segoe UI", "Regular", 400, false}, "Regular", false},
        {{"Fira Sans", "Fira Sans-SemiBold", "SemiBold", 600, false}, "SemiBold", true},
        {{"Roboto Condensed", "Roboto Condensed Light", "Light", 300, false}, "Condensed Light", false},
        {{"Noto Serif", "Sans Bold", "Bold", 700, false}, "Sans Bold", true},
        {{"Bolder", "Bolder Italic", "Italic", 400, true}, "Italic", false},
        {{"Arial", "Arial bold", "bold", 700, false}, "bold", false},
    };
    for (const auto& c : cases) {
        const TFontInfo info = MakeFontInfo(c.Face);
        EXPECT_EQ(info.StyleName, c.Style) << c.Face.FullName.toStdString();
        EXPECT_EQ(info.IsBold, c.Bold) << c.Face.FullName.toStdString();
        EXPECT_EQ(info.DisplayName, c.Face.FullName);
        EXPECT_EQ(info.IsItalic, c.Face.Italic);
        EXPECT_FALSE(info.IsUser);
    }
}

TEST(FontsTest, FaceEqualityIgnoresOnlyTheDefaultMark)
{
    const TFontInfo base = Face("Lato", "Bold", 700);
    TFontInfo other = base;
    other.IsDefault = true;
    EXPECT_TRUE(base.IsEqual(other));
    int index = 0;
    for (auto change : std::vector<std::function<void(TFontInfo&)>>{
             [](TFontInfo& i) { i.Family2 = "x"; }, [](TFontInfo& i) { i.PostScript = "Lato-Bold"; },
             [](TFontInfo& i) { i.DisplayName = "lato bold"; }, [](TFontInfo& i) { i.Weight = 600; },
             [](TFontInfo& i) { i.IsItalic = true; }, [](TFontInfo& i) { i.IsUser = true; }}) {
        // Starting from a fresh copy leaves exactly one field different, so a field that IsEqual
        // forgot cannot hide behind another. The display name differs only in case here, which
        // must be enough.
        TFontInfo changed = base;
        change(changed);
        EXPECT_FALSE(base.IsEqual(changed)) << "change " << index++;
    }
}

TEST(FontsTest, ARegularOnlyFamilyGetsTheThreeOtherCombinations)
{
    const TFontFamilyMember member = Prepared("Plain", {Face("Plain", "Regular", 400)});

    EXPECT_EQ(member.WeightStyles(), (QStringList{"Regular", "Bold", "Italic", "Bold Italic"}));
    // Synthesized members are told from the installed one by IsUser and by "_&_" in the display
    // name. Bold raises the weight from 400 to 700, while italic alone leaves it at 400.
    const struct {
        TFontStyles Styles;
        QString DisplayName;
        qint32 Weight;
        bool IsUser;
    } cases[] = {
        {{}, "Plain Regular", 400, false},
        {TFontStyle::Bold, "Plain_&_Bold", 700, true},
        {TFontStyle::Italic, "Plain_&_Italic", 400, true},
        {TFontStyle::Bold | TFontStyle::Italic, "Plain_&_Bold Italic", 700, true},
    };
    for (const auto& c : cases) {
        const TFontInfo* info = member.GetFontInfoByStyle(c.Styles);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->DisplayName, c.DisplayName);
        EXPECT_EQ(info->Weight, c.Weight);
        EXPECT_EQ(info->IsUser, c.IsUser);
        EXPECT_EQ(info->Family, "Plain");
        EXPECT_TRUE(info->PostScript.isEmpty());
    }
    // The synthesized Italic has weight 400 as well, yet it gets no mark: the installed Regular
    // stays the only default.
    EXPECT_EQ(Defaults(member), QStringList{"Regular"});
}

TEST(FontsTest, MembersSortByWeightWithRegularBeforeItalic)
{
    // The faces are passed out of order: Light at 300 has to move to the front, and at 400 Regular
    // has to come before Italic although it sorts after it by name. Only the two bold combinations
    // are missing and get synthesized.
    const TFontFamilyMember member = Prepared(
        "Lato", {Face("Lato", "Italic", 400, true), Face("Lato", "Regular", 400), Face("Lato", "Light", 300)});

    EXPECT_EQ(member.WeightStyles(), (QStringList{"Light", "Regular", "Italic", "Bold", "Bold Italic"}));
    // Both installed faces of weight 400 are marked, and Default() picks the upright one.
    EXPECT_EQ(Defaults(member), (QStringList{"Regular", "Italic"}));
    ASSERT_NE(member.Default(), nullptr);
    EXPECT_EQ(member.Default()->StyleName, "Regular");
    EXPECT_EQ(member.GetFontInfoByWeightStyle("Light")->Weight, 300);
    // The lookup by style name is case-sensitive and yields null when nothing matches, so callers
    // have to check the result.
    EXPECT_EQ(member.GetFontInfoByWeightStyle("light"), nullptr);
}

TEST(FontsTest, SortIsAnOrderEvenWhereTheNameRulesCross)
{
    // Taken pairwise the rules say Regular < Italic < Light < Regular; the
    // Regular/Italic pair sits where "Italic" sorts among the others.
    const TFontFamilyMember member =
        Prepared("Mix", {Face("Mix", "Oblique", 400, true), Face("Mix", "Light", 400), Face("Mix", "Regular", 400),
                         Face("Mix", "Italic", 400, true), Face("Mix", "Book", 400), Face("Mix", "Bold", 700)});
    EXPECT_EQ(member.WeightStyles(), (QStringList{"Book", "Regular", "Italic", "Light", "Oblique", "Bold", "Bold Italic"}));
}

TEST(FontsTest, TheDefaultFaceIsUprightWhenAnObliqueSortsFirst)
{
    const TFontFamilyMember member =
        Prepared("Slant", {Face("Slant", "Book", 400), Face("Slant", "Oblique", 400, true)});
    ASSERT_NE(member.Default(), nullptr);
    EXPECT_FALSE(member.Default()->IsItalic);
    EXPECT_EQ(member.Default()->StyleName, "Book");

    // With nothing upright installed, the slanted face itself becomes the default, so Default() is
    // still not null.
    const TFontFamilyMember onlySlanted = Prepared("Slanted", {Face("Slanted", "Oblique", 400, true)});
    ASSERT_NE(onlySlanted.Default(), nullptr);
    EXPECT_EQ(onlySlanted.Default()->StyleName, "Oblique");
}

TEST(FontsTest, WithoutARegularWeightTheFirstInstalledMemberIsDefault)
{
    // "First" means first after sorting: Black is passed first, but Thin at 100 precedes it at 900
    // and gets the mark.
    const TFontFamilyMember member = Prepared("Heavy", {Face("Heavy", "Black", 900), Face("Heavy", "Thin", 100)});
    EXPECT_EQ(Defaults(member), QStringList{"Thin"});

    // A family without faces still ends up with the four combinations, and its synthesized Regular
    // serves as the default.
    const TFontFamilyMember empty = Prepared("Ghost", {});
    EXPECT_EQ(empty.WeightStyles(), (QStringList{"Regular", "Bold", "Italic", "Bold Italic"}));
    EXPECT_EQ(Defaults(empty), QStringList{"Regular"});
}

TEST(FontsTest, BestMemberOfACombinationIsThePlainFace)
{
    // A family as the font database groups it: width and light variants
    // share the family with the four plain faces.
    const TFontFamilyMember member =
        Prepared("Sans", {Face("Sans", "ExtraLight", 200), Face("Sans", "Book", 400), Face("Sans", "Condensed", 400),
                          Face("Sans", "Condensed Oblique", 400, true), Face("Sans", "Oblique", 400, true),
                          Face("Sans", "Condensed Bold", 700), Face("Sans", "Bold", 700),
                          Face("Sans", "Bold Oblique", 700, true)});
    // GetFontInfoByStyle takes the first match in sorted order, so the lightest upright face wins:
    // ExtraLight at 200 comes before Book at 400. Among the italics at 400 "Condensed Oblique"
    // precedes "Oblique" by name. GetBestFontInfoByStyle passes over such width and light
    // variants.
    const struct {
        TFontStyles Styles;
        QString First;
        QString Best;
    } cases[] = {
        {{}, "ExtraLight", "Book"},
        {TFontStyle::Italic, "Condensed Oblique", "Oblique"},
        {TFontStyle::Bold, "Bold", "Bold"},
        {TFontStyle::Bold | TFontStyle::Italic, "Bold Oblique", "Bold Oblique"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(member.GetFontInfoByStyle(c.Styles)->StyleName, c.First);
        EXPECT_EQ(member.GetBestFontInfoByStyle(c.Styles)->StyleName, c.Best);
    }
}

class FontManagerWithFakes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names are unsorted, with "Zeta" twice, one "@" name and two that differ only in
        // case. Four families should remain.
        Loader.Families = {"Zeta", "@Vertical", "Alpha", "alpha", "Zeta", "Beta"};
        Loader.Faces["Alpha"] = {Face("Alpha", "Regular", 400), Face("Alpha", "Bold", 700), Face("Alpha", "Bold", 700)};
        Loader.Faces["Beta"] = {Face("Beta", "Regular", 400)};
        Loader.Faces["Zeta"] = {Face("Zeta", "Regular", 400)};
        Loader.DefaultFamily = "Beta";
        Manager.Load(Loader);
    }

    TFakeLoader Loader;
    TFontManager Manager;
};

TEST_F(FontManagerWithFakes, FamiliesAreSortedUniqueAndWithoutVerticalFaces)
{
    // The order is case-sensitive, which puts "alpha" behind "Zeta", and "Alpha" and "alpha"
    // remain two families.
    EXPECT_EQ(Manager.AvailableFamilies(), (QStringList{"Alpha", "Beta", "Zeta", "alpha"}));
    ASSERT_EQ(Manager.AvailableMemberFamilies().size(), 4u);
    EXPECT_EQ(Manager.AvailableMemberFamilies()[2]->Family(), "Zeta");
    // Regular and one Bold are installed, Italic and Bold Italic are synthesized; a second Bold
    // would make it five.
    EXPECT_EQ(Manager.FindFamilyMember("Alpha")->List().size(), 4u); // the repeated Bold face is dropped
    EXPECT_EQ(Manager.DefaultFamilyMember(), Manager.FindFamilyMember("Beta"));
}

TEST_F(FontManagerWithFakes, LookupsAreExact)
{
    EXPECT_EQ(Manager.FindFamilyMember("ALPHA"), nullptr);
    EXPECT_EQ(Manager.FindFamilyMember("@Vertical"), nullptr);
    EXPECT_EQ(Manager.FindFamilyMember("Gamma"), nullptr);
    EXPECT_EQ(Manager.FindFamilyMember("alpha")->Family(), "alpha");
    // Names before, between and after the installed ones find nothing.
    for (const char* missing : {"", "A", "Alph", "Alphab", "Gamma", "zeta", "\xc3\xa9"})
        EXPECT_EQ(Manager.FindFamilyMember(QString::fromUtf8(missing)), nullptr) << missing;
    // Comparing the pointers shows that a lookup hands out the manager's own object, for the first
    // and last position as well as those between.
    for (const auto& member : Manager.AvailableMemberFamilies())
        EXPECT_EQ(Manager.FindFamilyMember(member->Family()), member);
}

TEST_F(FontManagerWithFakes, ReloadReplacesEverything)
{
    // Held weakly, because a shared pointer here would itself keep the old family alive and
    // expired() could not tell whether Load let go of it.
    const std::weak_ptr<const TFontFamilyMember> old = Manager.FindFamilyMember("Alpha");
    Loader.Families = {"Beta"};
    // A default name that is not among the loaded families leaves the default member null instead
    // of some substitute.
    Loader.DefaultFamily = "Missing";
    Manager.Load(Loader);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(Manager.AvailableFamilies(), QStringList{"Beta"});
    EXPECT_EQ(Manager.DefaultFamilyMember(), nullptr);
    Manager.Clear();
    EXPECT_TRUE(Manager.AvailableMemberFamilies().empty());
}

TEST(FontManagerTest, InstalledDejaVuFamiliesOfferTheFourCombinations)
{
    TFontManager* manager = FontManager();
    ASSERT_TRUE(manager->IsLoaded());
    // Repeated calls return the same manager, so what it has loaded is shared by its callers.
    EXPECT_EQ(manager, FontManager());
    ASSERT_NE(manager->DefaultFamilyMember(), nullptr);
    EXPECT_TRUE(manager->AvailableFamilies().contains(manager->DefaultFamilyMember()->Family()));

    // Book and Bold are installed everywhere; the oblique and italic faces
    // only with the extra DejaVu package, else they are synthesized.
    for (const QString name : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(name.toStdString());
        const auto family = manager->FindFamilyMember(name);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->Default()->StyleName, "Book");
        EXPECT_EQ(family->Default()->DisplayName, name + " Book");
        // The best match has to be the installed Bold, neither a condensed variant nor a
        // synthesized face, hence the checks of name and IsUser.
        const TFontInfo* bold = family->GetBestFontInfoByStyle(TFontStyle::Bold);
        EXPECT_EQ(bold->StyleName, "Bold");
        EXPECT_EQ(bold->Weight, 700);
        EXPECT_FALSE(bold->IsUser);
        for (const TFontStyles styles : {TFontStyles(TFontStyle::Italic), TFontStyle::Bold | TFontStyle::Italic}) {
            const TFontInfo* italic = family->GetBestFontInfoByStyle(styles);
            ASSERT_NE(italic, nullptr);
            // Only the weight is checked, as it is the same for an installed and a synthesized
            // slanted face.
            EXPECT_EQ(italic->Weight, styles.testFlag(TFontStyle::Bold) ? 700 : 400);
        }
    }
    for (const QString& family : manager->AvailableFamilies())
        EXPECT_FALSE(family.startsWith('@'));
}

} // namespace
