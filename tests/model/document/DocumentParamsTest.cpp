/*
 * Writes project, page, preview, color and enterprise parameters to pugixml nodes, reads them back
 * and compares the values and their exact text. The round trips of project, preview and color
 * values write a second time from the object just read and compare the printed XML, so a value
 * changed on the way shows up as differing text. Other tests start from empty nodes or overwrite
 * stored text with bad values, which pins the default of each value checked. The nodes are handles
 * into a document, so that document has to live as long as they are used.
 */
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellDocumentParamsXml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// An index root with "params" > "projectParam" as the writer makes it.
struct TIndexXml {
    // Members are initialised in declaration order, and the two nodes below are built from this
    // document. It has to stay first.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("project");
    pugi::xml_node projectParam = root.append_child("params").append_child("projectParam");
};

// Platform, page size, project type and the index title flag differ from what an empty element
// reads as. A value lost on the way therefore cannot pass for a default.
TVellProjectParam MobileProject()
{
    TVellProjectParam param;
    param.ID = QStringLiteral("0B8F4C1E-1111-2222-3333-444455556666");
    param.Title = QStringLiteral("Shop app");
    param.Version = param.MinAllowVersion = QStringLiteral("2.9");
    param.ProjectType = TVellProjectType::ptTeamProject;
    param.Params.VellPlatform = TVellPlatform::MtPad;
    param.Params.ScreenOrientation = TVellScreenOrientation::MoLandscape;
    param.Params.PageRatio = 1.5f;
    param.Params.FMobileType = TVellMobileType::mmtTablet;
    param.Params.FDefaultPageSize = QSize(768, 1024);
    param.Params.FBackgroundColor = 0xFF41C7D6;
    param.Params.FDefaultFontSize = 15;
    param.Params.FDefaultFontFamily = QStringLiteral("DejaVu Sans");
    param.Params.FIsShowIndexTitle = true;
    param.Filename_2_2_8_version = QStringLiteral("old.vd");
    return param;
}

// The fallback text equals none of the expected values, so a missing attribute fails a comparison
// visibly instead of looking like an empty one.
QString Attr(pugi::xml_node node, const char* name)
{
    return GetXmlAttrText(node, QString::fromLatin1(name), QStringLiteral("<none>"));
}

// The XML text of a node with its children.
std::string Text(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out);
    return out.str();
}

} // namespace

TEST(ProjectParamXml, RoundTripKeepsEveryStoredValueInExactTextForms)
{
    TIndexXml xml;
    const TVellProjectParam written = MobileProject();
    WriteProjectParamXml(xml.root, xml.projectParam, written);

    // 0xFF41C7D6 as an unsigned decimal. Taken as a signed 32-bit number it would come out
    // negative, which the color reader rejects.
    EXPECT_EQ(Attr(xml.projectParam, "backgroundColor"), "4282501078");
    EXPECT_EQ(Attr(xml.projectParam, "mobileScreenScale"), "1.5");
    EXPECT_EQ(Attr(xml.projectParam, "isShowTitleIndex"), "True");
    EXPECT_EQ(Attr(xml.projectParam, "pageSize"), "(768,1024)");
    EXPECT_EQ(Attr(xml.projectParam, "platform"), "MtPad");
    EXPECT_EQ(Attr(xml.projectParam, "mobileType"), "mmtTablet");
    // The version is looked up on the root, not on projectParam. That is why the writer and the
    // reader take both nodes.
    EXPECT_EQ(Attr(xml.root, "version"), "2.9");

    TVellProjectParam read;
    ReadProjectParamXml(xml.root, xml.projectParam, read);
    TIndexXml again;
    WriteProjectParamXml(again.root, again.projectParam, read);
    // Covers the attributes not checked one by one above. A value the writer never stored would be
    // absent from both texts, so this comparison cannot replace the exact checks.
    EXPECT_EQ(Text(again.root), Text(xml.root)) << "what was read writes the same";
    EXPECT_EQ(read.ID, written.ID);
    EXPECT_EQ(read.ProjectType, TVellProjectType::ptTeamProject);
}

TEST(ProjectParamXml, WebProjectStoresNoMobileValuesAndOmitsEmptyOldFileName)
{
    TIndexXml xml;
    TVellProjectParam param = MobileProject();
    // The orientation, scale and mobile type stay set in the object. Their absence from the XML is
    // thus decided by the platform and not by empty values.
    param.Params.VellPlatform = TVellPlatform::MtWeb;
    param.Filename_2_2_8_version.clear();
    WriteProjectParamXml(xml.root, xml.projectParam, param);
    // pugixml returns an empty handle for an unknown attribute, and that handle converts to false.
    for (const char* name : {"orientation", "mobileScreenScale", "mobileType", "filename_2_2_8"})
        EXPECT_FALSE(xml.projectParam.attribute(name)) << name;
}

TEST(ProjectParamXml, MissingValuesReadAsDefaults)
{
    TIndexXml xml;
    TVellProjectParam read;
    ReadProjectParamXml(xml.root, xml.projectParam, read);
    // The two versions have different defaults: 1.0 for the stored version and 2.9 for the lowest
    // allowed one.
    EXPECT_EQ(read.Version, "1.0");
    EXPECT_EQ(read.MinAllowVersion, "2.9");
    EXPECT_EQ(read.Params.VellPlatform, TVellPlatform::MtMobile);
    EXPECT_EQ(read.Params.FDefaultPageSize, QSize(360, 640));
    EXPECT_EQ(read.ProjectType, TVellProjectType::ptPersonalProject);
    EXPECT_FALSE(read.Params.FIsShowIndexTitle);
    EXPECT_EQ(read.Params.FBackgroundColor, 0u);
}

TEST(ProjectParamXml, PageSizeZeroTakesThePlatformSize)
{
    const struct {
        const char* platform;
        QSize size;
    } cases[] = {{"MtWeb", {1100, 6000}}, {"MtBlank", {6000, 6000}}, {"MtDesktop", {800, 600}},
                 {"MtPad", {360, 640}},   {"MtCustom", {0, 0}}};
    for (const auto& c : cases) {
        // A new document per case, because append_attribute would otherwise add a second attribute
        // of the same name.
        TIndexXml xml;
        xml.projectParam.append_attribute("platform") = c.platform;
        // The attribute is present and well formed, so this is the zero size rule and not the
        // default for a missing value. MtWeb turns (0,0) into 1100 x 6000, while MtCustom keeps 0
        // x 0.
        xml.projectParam.append_attribute("pageSize") = "(0,0)";
        TVellProjectParam read;
        ReadProjectParamXml(xml.root, xml.projectParam, read);
        EXPECT_EQ(read.Params.FDefaultPageSize, c.size) << c.platform;
    }
}

TEST(ProjectParamXml, OneBadValueFallsBackForThatValueOnly)
{
    TIndexXml xml;
    WriteProjectParamXml(xml.root, xml.projectParam, MobileProject());
    // These names must match what the writer stored: assigning through an empty pugixml handle
    // changes nothing, and the test would then read the good value.
    xml.projectParam.attribute("backgroundColor") = "-1";
    // A comma is not taken as the decimal point. The whole text is refused and the ratio becomes
    // 0, not 1.
    xml.projectParam.attribute("mobileScreenScale") = "1,5";
    xml.projectParam.attribute("isShowTitleIndex") = "maybe";
    xml.projectParam.attribute("orientation") = "Sideways";

    TVellProjectParam read;
    ReadProjectParamXml(xml.root, xml.projectParam, read);
    EXPECT_EQ(read.Params.FBackgroundColor, 0u);
    EXPECT_EQ(read.Params.PageRatio, 0.0f);
    EXPECT_FALSE(read.Params.FIsShowIndexTitle);
    // The stored project was landscape, so portrait here can come from the fallback alone.
    EXPECT_EQ(read.Params.ScreenOrientation, TVellScreenOrientation::MoPortrait);
    // The neighbours of the bad values are read as stored.
    EXPECT_EQ(read.Params.FDefaultFontSize, 15);
    EXPECT_EQ(read.Params.FMobileType, TVellMobileType::mmtTablet);
    EXPECT_EQ(read.Params.FDefaultPageSize, QSize(768, 1024));
    EXPECT_EQ(read.Title, "Shop app");
}

TEST(ColorTextForms, UnsignedDecimalWithin32BitsOnly)
{
    // The second argument is the fallback. 7 is none of the valid results here, so it tells a
    // refused text from a parsed one. 4294967295 is the largest 32-bit value.
    EXPECT_EQ(XmlTextToColor(QStringLiteral("4294967295"), 7), 0xFFFFFFFFu);
    // Zero is a proper color and must not be mistaken for a failed conversion.
    EXPECT_EQ(XmlTextToColor(QStringLiteral("0"), 7), 0u);
    // One more than 32 bits can hold: it is refused rather than wrapped round to 0.
    EXPECT_EQ(XmlTextToColor(QStringLiteral("4294967296"), 7), 7u);
    EXPECT_EQ(XmlTextToColor(QStringLiteral("-1"), 7), 7u);
    EXPECT_EQ(XmlTextToColor(QStringLiteral("#FF0000"), 7), 7u);
    EXPECT_EQ(XmlTextToColor(QString(), 7), 7u);
}

TEST(PageParamXml, WritesTheFormatVersionAndReadsDefaults)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("pageParam");
    // Left on the node to show that writing clears attributes from earlier content.
    node.append_attribute("stale") = "x";
    TVellPageParam param;
    // The writer ignores this value and stores its own format version, 5.0.
    param.Version = QStringLiteral("9.9");
    WritePageParamXml(node, param);
    EXPECT_EQ(Attr(node, "version"), "5.0");
    EXPECT_EQ(Attr(node, "minAllowVersion"), "5.0");
    EXPECT_FALSE(node.attribute("stale"));

    pugi::xml_node empty = doc.append_child("pageParam");
    // The object is reused on purpose: its old version 9.9 has to give way to the default 1.0
    // instead of surviving the read.
    ReadPageParamXml(empty, param);
    EXPECT_EQ(param.Version, "1.0");
    EXPECT_EQ(param.MinAllowVersion, "5.0");
}

TEST(PreviewParam, SettersAnnounceRealChangesOnly)
{
    TVellPreviewParam param;
    int changes = 0;
    // Counts the calls and checks that the object passes itself as the sender.
    param.OnChange = [&](TVellPreviewParam* sender) {
        EXPECT_EQ(sender, &param);
        ++changes;
    };
    param.SetIsShowPreviewTools(true);
    param.SetIsShowPreviewTools(true);
    // A new object already holds this mode, so the call is no change. Of the three setter calls
    // the first alone is counted.
    param.SetShellDrawMode(TShellDrawMode::SmNormal);
    EXPECT_EQ(changes, 1);

    TVellPreviewParam other;
    other.Version = QStringLiteral("1.0");
    other.SetBackgroundColor(0xFF112233);
    other.SetShellOS(TShellOS::SoAndroid);
    // Assign copies the color and the shell system without calling OnChange, so the count stays at
    // 1. It also leaves Version behind: the source has 1.0, the target stays empty.
    param.Assign(other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(param.BackgroundColor(), 0xFF112233u);
    EXPECT_EQ(param.ShellOS(), TShellOS::SoAndroid);
    EXPECT_TRUE(param.Version.isEmpty());
}

TEST(PreviewParamXml, RoundTripAndDefaultsOfMissingElements)
{
    pugi::xml_document doc;
    pugi::xml_node previews = doc.append_child("previews");
    TVellPreviewParam written;
    written.Version = QStringLiteral("1.0");
    written.SetIsDisplayHoverLink(true);
    written.SetBackgroundColor(0xFF41C7D6);
    written.SetShellDrawMode(TShellDrawMode::SmWireframe);
    WritePreviewParamXml(previews, written);
    // Preview values are stored as child elements with text, unlike the project values, which are
    // attributes.
    EXPECT_EQ(GetXmlChildText(previews, "backgroundColor", ""), "4282501078");
    EXPECT_EQ(GetXmlChildText(previews, "isDisplayHoverLink", ""), "True");

    TVellPreviewParam read;
    ReadPreviewParamXml(previews, read);
    pugi::xml_node again = doc.append_child("previews");
    WritePreviewParamXml(again, read);
    EXPECT_EQ(Text(again), Text(previews)) << "what was read writes the same";
    EXPECT_EQ(read.Version, "1.0");

    // A fresh object holds False; a file without the two elements reads True.
    pugi::xml_node bare = doc.append_child("previews");
    // An element that is present but holds an unknown name, as opposed to the missing elements
    // checked below. It reads as SmNormal.
    bare.append_child("shellDrawModel").text() = "Unknown";
    TVellPreviewParam fresh;
    EXPECT_FALSE(fresh.IsShowControllerPanel());
    ReadPreviewParamXml(bare, fresh);
    EXPECT_TRUE(fresh.IsShowControllerPanel());
    EXPECT_TRUE(fresh.IsShowPreviewTools());
    EXPECT_EQ(fresh.ShellDrawMode(), TShellDrawMode::SmNormal);
}

namespace {

// Sets the color alone; fill kind and gradient keep the defaults of a new object. The caller owns
// the result and moves it into a list.
std::unique_ptr<TColorValue> Color(Fmx::TAlphaColor value)
{
    auto color = std::make_unique<TColorValue>();
    color->Color = value;
    return color;
}

} // namespace

TEST(ColorParamsXml, RoundTripWithGradientsAndBadValues)
{
    TVellColorParams written;
    auto gradient = Color(0xFF41C7D6);
    gradient->FillKind = TColorFillKind::ftGradient;
    gradient->Gradient = {0xFF000000, 0xFFFFFFFF, 0.25f, 0.75f, 90};
    written.FavoriteColors().push_back(std::move(gradient));
    written.FavoriteColors().push_back(Color(0x80FF0000));

    pugi::xml_document doc;
    pugi::xml_node colors = doc.append_child("colors");
    WriteColorParamsXml(colors, written);
    EXPECT_EQ(Attr(colors, "version"), "1.0");
    const pugi::xml_node first = colors.child("favoriteColor");
    EXPECT_EQ(Attr(first, "fillKind"), "ftGradient");
    EXPECT_EQ(Attr(first.child("gradient"), "endRatio"), "0.75");

    TVellColorParams read;
    // Already in the list before reading. Were it kept, the second writing would hold three colors
    // instead of two.
    read.FavoriteColors().push_back(Color(5));
    ReadColorParamsXml(colors, read);
    pugi::xml_node again = doc.append_child("colors");
    WriteColorParamsXml(again, read);
    EXPECT_EQ(Text(again), Text(colors)) << "what was read replaces what was held and writes the same";

    // A bad colour falls back to 0 for that colour; its gradient still reads.
    colors.first_child().attribute("color") = "blue";
    // Reads into the same object again. The size of 2 below shows that the list is replaced, since
    // appending would give 4.
    ReadColorParamsXml(colors, read);
    ASSERT_EQ(read.FavoriteColors().size(), 2u);
    EXPECT_EQ(read.FavoriteColors()[0]->Color, 0u);
    EXPECT_EQ(read.FavoriteColors()[0]->Gradient.Angle, 90);
    EXPECT_EQ(read.FavoriteColors()[1]->Color, 0x80FF0000u);
}

TEST(EnterpriseParam, MembersAndStoredForm)
{
    TVellEnterpriseParam param;
    // With no members in the list, a placeholder text is returned instead of an empty name.
    EXPECT_EQ(param.GetAuthorName(7), QStringLiteral("未知"));
    param.MemberList().append({"a@x.org", "Ann", 7, "owner"});
    // Shares the user ID 7 with the first entry. The lookup below returns Ann, so the earlier
    // entry wins.
    param.MemberList().append({"b@x.org", "Bob", 7, "member"});
    EXPECT_EQ(param.GetAuthorName(7), "Ann");
    EXPECT_TRUE(param.HasMember(7));
    EXPECT_FALSE(param.HasMember(8));

    param.SetSyncID(QStringLiteral("S1"));
    param.SetAuthor(7);
    param.SetSyncVersion(3);
    param.SetIsProjectTileModified(true);
    param.SetCreateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("enterprise");
    WriteEnterpriseParamXml(node, param);

    TVellEnterpriseParam read;
    ReadEnterpriseParamXml(node, read);
    EXPECT_EQ(read.SyncID(), "S1");
    EXPECT_EQ(read.Author(), 7);
    EXPECT_EQ(read.SyncVersion(), 3);
    // Reading fills the object without leaving it marked as modified, although the stored tile
    // flag comes back as true.
    EXPECT_FALSE(read.IsModified());
    EXPECT_TRUE(read.IsProjectTileModified());
    EXPECT_EQ(read.CreateTime(), param.CreateTime());

    node.attribute("createtime") = "yesterday";
    node.attribute("syncversion") = "x";
    // The object still holds 3 from the first read. Getting 0 shows that bad text resets the
    // version rather than keeping the old one, and a bad time still yields a valid date.
    ReadEnterpriseParamXml(node, read);
    EXPECT_TRUE(read.CreateTime().isValid());
    EXPECT_EQ(read.SyncVersion(), 0);
    EXPECT_EQ(read.Author(), 7);
}
