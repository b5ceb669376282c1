/*
 * Checks how a font choice keeps its family, its named face and its bold and italic set in step,
 * which events it fires, and how it is read from and written to an XML element. The fixture logs
 * the events of one font, and tests empty that log between steps so that an expectation covers
 * only the calls since. The XML tests compare exact text or the face record, often with several
 * fonts read or written in turn to show that nothing carries over. The expected faces need the
 * DejaVu families to be installed.
 */
#include "base/utils/UBasicFontInfo.h"

#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using Fmx::TFontStyle;
using Fmx::TFontStyles;

// Raw format adds no indentation or line breaks, so elements can be compared as exact strings.
std::string Raw(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// A font choice whose events are written down in the order they fire.
class BasicFontInfo : public ::testing::Test {
protected:
    // The handlers capture this fixture, so they are good only while it lives; the font is a
    // member and goes with it.
    BasicFontInfo()
    {
        Info.SetOnFamilyChange([this](TVellFontInfo* sender) { Record(sender, "family"); });
        Info.SetOnWeightChange([this](TVellFontInfo* sender) { Record(sender, "weight"); });
        Info.SetOnFontStyleChange([this](TVellFontInfo* sender) { Record(sender, "style"); });
    }

    // Also checks that the event names this very font as its sender.
    void Record(TVellFontInfo* sender, const char* event)
    {
        EXPECT_EQ(sender, &Info);
        Events.append(QString::fromLatin1(event));
    }

    // Hands over the log and leaves it empty, so the next check sees only events fired after this
    // one.
    QStringList TakeEvents() { return std::exchange(Events, {}); }

    TVellFontInfo Info;
    QStringList Events;
};

// The weight event comes before the family event, so the new face is already chosen when the
// family is announced. No style event is expected, because the style set was empty and stays
// empty.
TEST_F(BasicFontInfo, ChoosingAFamilyTakesItsDefaultFace)
{
    Info.SetFamily("DejaVu Serif");

    EXPECT_EQ(Info.Family(), "DejaVu Serif");
    EXPECT_EQ(Info.WeightStyle(), "Book");
    EXPECT_EQ(Info.GetFontWeight(), 400);
    EXPECT_EQ(Info.FontStyle(), TFontStyles());
    EXPECT_TRUE(Info.GetFontWeightStyleList().contains("Bold"));
    EXPECT_EQ(TakeEvents(), (QStringList{"weight", "family"}));

    // Choosing the family already held must fire nothing.
    Info.SetFamily("DejaVu Serif");
    EXPECT_TRUE(TakeEvents().isEmpty());
}

TEST_F(BasicFontInfo, AWeightStyleKeepsItsFaceAndBringsTheStyleSetAlong)
{
    Info.SetFamily("DejaVu Sans");
    // Drops the events of the setup, here and in the tests below, so that only the step under test
    // is counted.
    TakeEvents();

    Info.SetWeightStyle("Bold");
    EXPECT_EQ(Info.WeightStyle(), "Bold");
    EXPECT_EQ(Info.FontStyle(), TFontStyles(TFontStyle::Bold));
    EXPECT_EQ(Info.GetFontWeight(), 700);
    EXPECT_EQ(TakeEvents(), (QStringList{"weight", "style"}));

    // An empty name, the face already chosen and a name the family lacks are all ignored: the face
    // stays Bold and no event fires.
    for (const QString& ignored : {QString(), QStringLiteral("Bold"), QStringLiteral("Hairline")})
        Info.SetWeightStyle(ignored);
    EXPECT_EQ(Info.WeightStyle(), "Bold");
    EXPECT_TRUE(TakeEvents().isEmpty());
}

// Goes the other way from the test above: the style set is given and the face follows. Each case
// differs from the set the one before it left, so each must fire both events; keep that in mind
// when adding or reordering cases.
TEST_F(BasicFontInfo, TheStyleSetPicksThePlainFaceOfThatCombination)
{
    Info.SetFamily("DejaVu Sans");
    TakeEvents();
    // The italic faces are synthesized where the extra DejaVu faces are
    // missing, so only their kind is certain.
    const struct {
        TFontStyles Styles;
        qint32 Weight;
        QString Face;
    } cases[] = {
        {TFontStyle::Bold, 700, "Bold"},
        {TFontStyle::Bold | TFontStyle::Italic, 700, QString()},
        {TFontStyle::Italic, 400, QString()},
        {{}, 400, "Book"},
    };
    for (const auto& c : cases) {
        Info.SetFontStyle(c.Styles);
        EXPECT_EQ(Info.FontStyle(), c.Styles);
        EXPECT_EQ(Info.GetFontWeight(), c.Weight);
        EXPECT_EQ(Info.FontInfo().IsItalic, c.Styles.testFlag(TFontStyle::Italic));
        // An empty Face marks a case whose face name may differ between machines; its weight and
        // italic flag are still checked.
        if (!c.Face.isEmpty()) {
            EXPECT_EQ(Info.WeightStyle(), c.Face);
        }
        EXPECT_EQ(TakeEvents(), (QStringList{"weight", "style"}));
    }
    // The last case left the set empty, so dropping Underline changes nothing and no event fires.
    Info.SetFontStyle(TFontStyle::Underline); // not a choice of face
    EXPECT_EQ(Info.FontStyle(), TFontStyles());
    EXPECT_TRUE(TakeEvents().isEmpty());
}

// Bold is not carried over to the new family. Because the style set goes from bold to empty, a
// style event now fires between the weight and family events, unlike a first choice of family.
TEST_F(BasicFontInfo, ANewFamilyStartsFromItsDefaultFaceWhateverTheStyleWas)
{
    Info.SetFamily("DejaVu Sans");
    Info.SetFontStyle(TFontStyle::Bold);
    TakeEvents();

    Info.SetFamily("DejaVu Serif");
    EXPECT_EQ(Info.WeightStyle(), "Book");
    EXPECT_EQ(Info.FontStyle(), TFontStyles());
    EXPECT_EQ(TakeEvents(), (QStringList{"weight", "style", "family"}));
}

TEST_F(BasicFontInfo, AMissingFamilyFallsBackToTheDefaultFamilyOrToNone)
{
    // The default has to be set before the missing family is asked for, since that is when it
    // steps in.
    Info.SetDefaultFontFamily("DejaVu Sans Mono");
    Info.SetFamily("Comic Neue Not Installed");
    EXPECT_EQ(Info.Family(), "DejaVu Sans Mono");
    EXPECT_TRUE(Info.HasFamilyMember());

    // Neither the family nor the default is installed, so the family stays empty and there are no
    // faces to list. The style set is still kept as asked, though no face can be picked for it.
    TVellFontInfo orphan;
    orphan.SetDefaultFontFamily("Also Not Installed");
    orphan.SetFamily("Comic Neue Not Installed");
    EXPECT_TRUE(orphan.Family().isEmpty());
    EXPECT_FALSE(orphan.HasFamilyMember());
    EXPECT_TRUE(orphan.GetFontWeightStyleList().isEmpty());
    orphan.SetWeightStyle("Bold");
    orphan.SetFontStyle(TFontStyle::Bold);
    EXPECT_TRUE(orphan.Family().isEmpty());
    EXPECT_EQ(orphan.FontStyle(), TFontStyles(TFontStyle::Bold));
}

TEST_F(BasicFontInfo, XmlFormRoundTrips)
{
    Info.SetFamily("DejaVu Serif");
    Info.SetWeightStyle("Bold");
    pugi::xml_document doc;
    pugi::xml_node font = doc.append_child("font");
    Info.PropertyToXML(font);

    // Names are written with a plus for each space, and the flags as True or False with a capital.
    EXPECT_EQ(Raw(font), R"(<font family="DejaVu+Serif" displayName="DejaVu+Serif+Bold" postScript="")"
                         R"( weightStyle="Bold" weight="700" isBold="True" isItalic="False"/>)");

    TVellFontInfo copy;
    copy.LoadFromXML(font);
    EXPECT_EQ(copy.Family(), "DejaVu Serif");
    EXPECT_EQ(copy.WeightStyle(), "Bold");
    EXPECT_EQ(copy.FontStyle(), TFontStyles(TFontStyle::Bold));
    EXPECT_TRUE(copy.FontInfo().IsEqual(Info.FontInfo()));
}

// XMLToProperty fills only the face record: the element names DejaVu Sans, yet Family() stays
// empty. LoadFromXML, used in the next test, sets the family as well. Stored names are decoded on
// the way in, so %26 becomes an ampersand.
TEST_F(BasicFontInfo, ReadingFillsTheFaceRecordButLeavesTheFamilyToTheOwner)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<font family="DejaVu+Sans" displayName="Face%26Co" weight="300" isBold="True"/>)"));
    Info.XMLToProperty(doc.child("font"));
    EXPECT_TRUE(Info.Family().isEmpty());
    EXPECT_EQ(Info.FontInfo().DisplayName, "Face&Co");
    EXPECT_EQ(Info.GetFontWeight(), 300);
    EXPECT_TRUE(Info.FontInfo().IsBold);
    EXPECT_FALSE(Info.FontInfo().IsItalic);

    // A second read into the same font must clear what the first one set: the weight goes from 300
    // to 0, and the bold flag and display name are emptied.
    Info.XMLToProperty(doc.append_child("empty"));
    EXPECT_EQ(Info.GetFontWeight(), 0);
    EXPECT_FALSE(Info.FontInfo().IsBold);
    EXPECT_TRUE(Info.FontInfo().DisplayName.isEmpty());
}

// When the default stands in for a missing family, the stored face goes too: Heavy at 900 gives
// way to Book, the default face of DejaVu Sans.
TEST_F(BasicFontInfo, AStoredFamilyThatIsNotInstalledReadsAsTheDefault)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<font family="Gone+Font" weightStyle="Heavy" weight="900"/>)"));
    Info.SetDefaultFontFamily("DejaVu Sans");
    TakeEvents();

    Info.LoadFromXML(doc.child("font"));
    EXPECT_EQ(Info.Family(), "DejaVu Sans");
    EXPECT_EQ(Info.WeightStyle(), "Book");
    EXPECT_EQ(TakeEvents(), (QStringList{"weight", "family"}));
}

// Fonts read one after another, each after reading the others, and again in
// the other order: each gets what its own element stores, however little
// tells it from the one read before.
TEST_F(BasicFontInfo, EachReadFontTakesItsOwnElementWhateverWasReadBefore)
{
    // The first rows differ from one another in a single attribute, so a result reused from a
    // similar element would show. Other rows pin down edge cases: with weight given twice the
    // first value, 500, holds; isBold is read in either letter case; and useDefaultFontFamily
    // counts as true when absent.
    const struct {
        const char* Xml;
        QString DisplayName;
        qint32 Weight;
        bool IsBold;
        bool UseDefaultFamily;
        QString Family;
    } cases[] = {
        {R"(<font family="DejaVu+Sans" displayName="Face" weight="300" isBold="True"/>)", "Face", 300, true, true,
         "DejaVu Sans"},
        {R"(<font family="DejaVu+Sans" displayName="Face" weight="700" isBold="True"/>)", "Face", 700, true, true,
         "DejaVu Sans"},
        {R"(<font family="DejaVu+Sans" displayName="Face" weight="300" isBold="False"/>)", "Face", 300, false, true,
         "DejaVu Sans"},
        {R"(<font family="DejaVu+Sans" displayName="Face" weight="300" isBold="True" useDefaultFontFamily="False"/>)",
         "Face", 300, true, false, "DejaVu Sans"},
        {R"(<font family="DejaVu+Sans" postScript="Face" weight="300" isBold="True"/>)", "", 300, true, true,
         "DejaVu Sans"},
        {R"(<font family="DejaVu+Sans" displayName="Face%26Co" weight="300" isBold="true"/>)", "Face&Co", 300, true,
         true, "DejaVu Sans"},
        {R"(<font weight="500" weight="300" family=""/>)", "", 500, false, true, ""},
        {R"(<font/>)", "", 0, false, true, ""},
        // Names that differ from the read ones by their case, an end or a letter count for nothing.
        {R"(<font familyName="A" Family="B" displayNam="C" weightS="D" weigh="600" weights="700" isBol="True")"
         R"( isItalicX="True" isBold_="True" useDefaultFontFamilyX="False" usedefaultfontfamily="False" weight="400"/>)",
         "", 400, false, true, ""},
    };
    pugi::xml_document doc;
    for (const auto& c : cases)
        ASSERT_TRUE(doc.append_buffer(c.Xml, std::strlen(c.Xml))) << c.Xml;
    // The nodes are only handles into the document, which must therefore outlive this list.
    std::vector<pugi::xml_node> elements(doc.children().begin(), doc.children().end());
    // Each read goes into a new font, so anything left over from an earlier element could only
    // come from state that fonts share.
    auto expectRead = [&](size_t i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.Xml);
        TVellFontInfo read;
        read.XMLToProperty(elements[i]);
        EXPECT_EQ(read.FontInfo().DisplayName, c.DisplayName);
        EXPECT_EQ(read.GetFontWeight(), c.Weight);
        EXPECT_EQ(read.FontInfo().IsBold, c.IsBold);
        EXPECT_EQ(read.ReadElement()->UseDefaultFamily(), c.UseDefaultFamily);
        EXPECT_EQ(read.ReadElement()->Family(), c.Family);
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        expectRead(i);
    // The test compares before it decrements, so the nine cases run from 8 down to 0 and the
    // unsigned index never goes below zero inside the body.
    for (size_t i = std::size(cases); i-- > 0;)
        expectRead(i);
}

// One font reading elements in turn, as a component read again on undo
// does, ends with the face a font reading only that element gets: whatever
// face it held before, of the same family or another, stored as it is or
// not, or of a family only the fallback stands for.
TEST_F(BasicFontInfo, AFontReadAgainTakesTheFaceAFreshReadGets)
{
    // Builds an element from a real choice, so its stored names fit an installed face, unlike the
    // elements typed out by hand below.
    const auto written = [](const char* family, const char* style) {
        TVellFontInfo font;
        font.SetFamily(family);
        font.SetWeightStyle(style);
        pugi::xml_document doc;
        font.PropertyToXML(doc.append_child("font"));
        return Raw(doc.first_child());
    };
    // The order matters, because the reused font enters each element with the face of the one
    // before. Faces return after another face, another family or a missing family, and the last
    // element carries a display name equal to the name of the first fallback.
    const std::string elements[] = {
        written("DejaVu Sans", "Book"),
        written("DejaVu Sans", "Bold"),
        written("DejaVu Sans", "Book"),
        written("DejaVu Serif", "Bold"),
        R"(<font family="Gone+Font" displayName="Gone" weightStyle="Heavy" weight="900" isBold="True"/>)",
        written("DejaVu Serif", "Bold"),
        R"(<font family="DejaVu+Sans" displayName="Not+The+Face" weight="400"/>)",
        written("DejaVu Sans", "Book"),
        written("DejaVu Sans Mono", "Book"),
        R"(<font family="Gone+Font" displayName="Gone" weight="400"/>)",
        written("DejaVu Sans Mono", "Book"),
        R"(<font family="Gone+Font" displayName="DejaVu+Sans+Mono" postScript="Gone" weight="400"/>)",
    };
    // A failed ASSERT leaves only this lambda, not the test. The document ends here as well, so
    // the checks run after the source element is gone.
    const auto load = [](TVellFontInfo& font, const std::string& xml) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        font.LoadFromXML(doc.first_child());
    };
    // The first fallback is installed and stands in for the missing family; the second is not,
    // which leads to the case without any family at the end of the loop.
    for (const char* fallback : {"DejaVu Sans Mono", "Also Not Installed"}) {
        TVellFontInfo reused;
        reused.SetDefaultFontFamily(fallback);
        for (const std::string& xml : elements) {
            SCOPED_TRACE(std::string(fallback) + ": " + xml);
            TVellFontInfo fresh;
            fresh.SetDefaultFontFamily(fallback);
            load(fresh, xml);
            // Only the reused font has a past; the fresh one shows what this element gives by
            // itself.
            load(reused, xml);
            EXPECT_EQ(reused.FontStyle(), fresh.FontStyle());
            const TFontInfo& got = reused.FontInfo();
            const TFontInfo& want = fresh.FontInfo();
            if (fresh.HasFamilyMember()) {
                EXPECT_TRUE(got.IsEqual(want)) << got.DisplayName.toStdString() << " / " << want.DisplayName.toStdString();
                continue;
            }
            // Without any family the face is what the element stores.
            EXPECT_EQ(std::tie(got.Family, got.DisplayName, got.PostScript, got.Weight, got.IsBold, got.IsItalic),
                      std::tie(want.Family, want.DisplayName, want.PostScript, want.Weight, want.IsBold, want.IsItalic))
                << got.DisplayName.toStdString() << " / " << want.DisplayName.toStdString();
        }
    }
}

// A font read and written back, into an element of its own and into one
// that already holds attributes: each attribute the file stored comes back
// as its text reads, one it lacked as the choice writes it.
TEST_F(BasicFontInfo, WritingBackGivesTheStoredTextOfEachAttribute)
{
    // The first row stores all seven attributes and must come back unchanged, lower-case true
    // included. The second lacks most of them and gets empty names and False, while its accented
    // letter is not turned into a percent code. In the third, each stray byte becomes the
    // replacement character, and the weight x stays as text instead of turning into a number.
    const struct {
        const char* Stored;
        const char* Written;
    } cases[] = {
        {R"(<font family="Gone+Font" displayName="Face%26Co" postScript="Gone-Bold" weightStyle="Heavy" weight="900" isBold="true" isItalic="False"/>)",
         R"(<font family="Gone+Font" displayName="Face%26Co" postScript="Gone-Bold" weightStyle="Heavy" weight="900" isBold="true" isItalic="False"/>)"},
        {"<font family=\"Caf\xc3\xa9\" weight=\"400\"/>",
         "<font family=\"Caf\xc3\xa9\" displayName=\"\" postScript=\"\" weightStyle=\"\" weight=\"400\" isBold=\"False\" isItalic=\"False\"/>"},
        // Bytes that are no UTF-8 are written as the text they read as.
        {"<font family=\"Bad\xff\" displayName=\"\xc3\" weight=\"x\"/>",
         "<font family=\"Bad\xef\xbf\xbd\" displayName=\"\xef\xbf\xbd\" postScript=\"\" weightStyle=\"\" weight=\"x\" isBold=\"False\" isItalic=\"False\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.Stored));
        TVellFontInfo read;
        read.XMLToProperty(doc.first_child());
        // Comes after the read and before the writes, which are then expected to give the stored
        // text rather than one made from the choice.
        read.KeepAsRead();

        pugi::xml_document out;
        pugi::xml_node fresh = out.append_child("font");
        read.PropertyToXML(fresh);
        EXPECT_EQ(Raw(fresh), c.Written);

        // Holds weight before family, the reverse of the order a new element gets, so the write
        // must replace both values where they stand and append the other five.
        pugi::xml_node held = out.append_child("font");
        held.append_attribute("weight").set_value("1");
        held.append_attribute("family").set_value("Old");
        read.PropertyToXML(held);
        pugi::xml_node expected = out.append_child("font");
        expected.append_attribute("weight");
        expected.append_attribute("family");
        // Looking up an absent attribute gives an empty handle that tests as false; then one is
        // appended. The two names added above thus keep their places and the rest follow in the
        // order of the fresh element.
        for (pugi::xml_attribute attr : fresh.attributes())
            (expected.attribute(attr.name()) ? expected.attribute(attr.name()) : expected.append_attribute(attr.name()))
                .set_value(attr.value());
        EXPECT_EQ(Raw(held), Raw(expected)) << "each attribute once, the ones held in their places";
    }
}

// Fonts of different choices written in turn each write their own names,
// however many of the same choice were written before.
TEST_F(BasicFontInfo, FontsWrittenInTurnEachWriteTheirOwnChoice)
{
    TVellFontInfo serif, sans;
    serif.SetFamily("DejaVu Serif");
    serif.SetWeightStyle("Bold");
    sans.SetFamily("DejaVu Sans");
    // Each write goes into a document of its own, so one element cannot affect the next.
    const auto written = [](const TVellFontInfo& font) {
        pugi::xml_document doc;
        font.PropertyToXML(doc.append_child("font"));
        return Raw(doc.first_child());
    };
    const std::string serifXml = R"(<font family="DejaVu+Serif" displayName="DejaVu+Serif+Bold" postScript="")"
                                 R"( weightStyle="Bold" weight="700" isBold="True" isItalic="False"/>)";
    EXPECT_EQ(written(serif), serifXml);
    const std::string sansXml = written(sans);
    // The text for the sans font comes from the code under test, so it is first checked to name
    // the right family before the loop compares against it.
    EXPECT_NE(sansXml.find(R"(family="DejaVu+Sans")"), std::string::npos) << sansXml;
    // Writing the two fonts by turns would show a text kept from the last write and given to the
    // wrong font.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(written(serif), serifXml);
        EXPECT_EQ(written(sans), sansXml);
    }
    // This font has been written several times with its old choice; now it must give exactly the
    // text of the other font, which holds the same choice.
    sans.SetFamily("DejaVu Serif");
    sans.SetWeightStyle("Bold");
    EXPECT_EQ(written(sans), serifXml) << "a choice changed is written as it is now";
}

} // namespace
