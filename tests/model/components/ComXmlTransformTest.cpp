/*
 * Tests the functions that rewrite page XML: renewing control and repeat identifiers, renumbering
 * z-orders, expanding masters and included pages, flattening a page, and turning a clip area into
 * a scroll view. Page and master fixtures are XML strings held by an in-memory project, which the
 * page builders reach through the page's Document call to look up other pages and masters by
 * identifier. A typical test loads or builds a document, then reads attributes back through small
 * XPath helpers and compares them with values worked out by hand. Several tests index into the
 * list of controls in document order, so adding a control to a fixture shifts those indices.
 */
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellProjectDocIntf.h"

#include "base/utils/UXmlHelpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// A project document holding pages and masters as XML texts.
class TFakeProject : public IVellProjectDocument {
public:
    // Keeps a reference to its project, so a page must not outlive the TFakeProject that owns it.
    class TPage : public IVellPageNode {
    public:
        TPage(TFakeProject& project, const QString& id, const QString& xml) : FProject(project), FID(id)
        {
            // The load result is ignored on purpose of use: text that does not parse still gives a
            // page, with no root element, which FlatPageOfUnloadablePageRaises depends on.
            LoadXmlText(Doc, xml);
        }
        QString ID() const override { return FID; }
        pugi::xml_node PageRoot() override { return Doc.document_element(); }
        IVellProjectDocument* Document() override { return &FProject; }
        pugi::xml_document Doc;
        bool Deleted = false;

    private:
        TFakeProject& FProject;
        QString FID;
    };
    class TMaster : public IVellMasterNode {
    public:
        explicit TMaster(const QString& xml) { LoadXmlText(Doc, xml); }
        pugi::xml_node ControlsData() override { return Doc.document_element(); }
        pugi::xml_document Doc;
    };

    // Returns a reference that stays valid while further pages are added, because the map holds
    // pointers. Adding a second page under the same identifier destroys the first one and leaves
    // references to it dangling.
    TPage& AddPage(const QString& id, const QString& xml)
    {
        return *(Pages[id] = std::make_unique<TPage>(*this, id, xml));
    }
    void AddMaster(const QString& id, const QString& controlsXml) { Masters[id] = std::make_unique<TMaster>(controlsXml); }

    IVellMasterNode* FindMasterByID(const QString& id) override
    {
        auto it = Masters.find(id);
        return it == Masters.end() ? nullptr : it->second.get();
    }
    // A page marked Deleted stays in Pages but is reported as not found, exactly like an unknown
    // identifier. This lets a test keep a link to a page that can no longer be included.
    IVellPageNode* FindPageByID(const QString& id) override
    {
        auto it = Pages.find(id);
        return it == Pages.end() || it->second->Deleted ? nullptr : it->second.get();
    }
    QString ProjectID() const override { return QStringLiteral("PROJECT"); }
    TVellScreenOrientation ProjectScreenOrientation() const override { return Orientation; }

    TVellScreenOrientation Orientation = TVellScreenOrientation::MoPortrait;
    std::map<QString, std::unique_ptr<TPage>> Pages;
    std::map<QString, std::unique_ptr<TMaster>> Masters;
};

// A missing attribute reads as an empty string here, so this helper cannot tell absent from empty.
// Tests that need the difference ask for the attribute itself.
QString AttrOf(pugi::xml_node node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// Returns the first match at any depth below root, or an empty node when there is none, so callers
// can test the result as a boolean. The alias is pasted between single quotes in the query and
// must not contain one.
pugi::xml_node ControlByAlias(pugi::xml_node root, const char* alias)
{
    const std::string query = std::string(".//control[alias='") + alias + "']";
    return root.select_node(query.c_str()).node();
}

// Collects controls at every depth below the node, not just its direct children, and leaves out
// the node itself. For PastedSheet the order is A, B, C, D, with the nested C before D.
std::vector<pugi::xml_node> ControlChildren(pugi::xml_node node)
{
    std::vector<pugi::xml_node> result;
    for (const auto& x : node.select_nodes(".//control"))
        result.push_back(x.node());
    return result;
}

// Anchored at both ends and limited to upper-case hex digits, so an identifier in braces or in
// lower case fails the match.
const QRegularExpression GuidPattern(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

// Four controls and three references, each reference a separate case: "b" differs from control B
// in letter case, OUTSIDE names no control in the sheet, and C points from a top-level control to
// one nested in a group.
const char* PastedSheet = R"X(<sheet>
  <control controlID="A" controlTypeID="Rectangle" zOrder="0">
    <interactiveData><target targetID="b"/><target targetID="OUTSIDE"/></interactiveData>
  </control>
  <control controlID="B" controlTypeID="__group__" zOrder="1">
    <groupChildrenDescriptors><control controlID="C" controlTypeID="Text" zOrder="0"/></groupChildrenDescriptors>
  </control>
  <control controlID="D" controlTypeID="Text" zOrder="2"><links><target targetID="C"/></links></control>
</sheet>)X";

} // namespace

TEST(ComXmlTransform, RenewedIdsKeepInternalReferences)
{
    QString xml = QString::fromLatin1(PastedSheet);
    // Starting at 5, the three top-level controls A, B and D get 5, 6 and 7. C sits between B and
    // D in document order but uses up no number.
    RenewComIDsInXml(xml, 5);
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, xml));
    const auto controls = ControlChildren(doc.document_element());
    ASSERT_EQ(controls.size(), 4u);
    QStringList ids;
    for (auto c : controls) {
        EXPECT_TRUE(GuidPattern.match(AttrOf(c, "controlID")).hasMatch()) << AttrOf(c, "controlID").toStdString();
        ids << AttrOf(c, "controlID");
    }
    // A repeated identifier would shrink the list below the four controls found above.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 4);
    // Top-level z-orders from the start; nested ones stay.
    EXPECT_EQ(AttrOf(controls[0], "zOrder"), "5");
    EXPECT_EQ(AttrOf(controls[1], "zOrder"), "6");
    EXPECT_EQ(AttrOf(controls[2], "zOrder"), "0");
    EXPECT_EQ(AttrOf(controls[3], "zOrder"), "7");
    const auto targets = doc.select_nodes("//target");
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(AttrOf(targets[0].node(), "targetID"), AttrOf(controls[1], "controlID")) << "case-insensitive match";
    // A reference to a control outside the pasted text has nothing to be mapped to and must
    // survive as it was.
    EXPECT_EQ(AttrOf(targets[1].node(), "targetID"), "OUTSIDE");
    EXPECT_EQ(AttrOf(targets[2].node(), "targetID"), AttrOf(controls[2], "controlID"));
}

TEST(ComXmlTransform, ZOrderStartMinusOneKeepsZOrders)
{
    QString xml = QString::fromLatin1(PastedSheet);
    RenewComIDsInXml(xml, -1);
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, xml));
    const auto controls = ControlChildren(doc.document_element());
    // D is the third top-level control, so counting on from -1 would have given it 1. Reading 2
    // shows that -1 switches the renumbering off instead of acting as a start value.
    EXPECT_EQ(AttrOf(controls[3], "zOrder"), "2");
}

// The subtree variant works on nodes in place and compares identifiers case-sensitively, unlike
// RenewComIDsInXml, which takes text.
TEST(ComXmlTransform, SubtreeRenewalMatchesTargetsExactly)
{
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, QString::fromLatin1(PastedSheet)));
    RenewComIDsInSubtree(doc.document_element());
    const auto targets = doc.select_nodes("//target");
    // B was renewed, but "b" is not an exact match for its old identifier, so the reference keeps
    // its old text.
    EXPECT_EQ(AttrOf(targets[0].node(), "targetID"), "b");
    EXPECT_EQ(AttrOf(targets[2].node(), "targetID"), AttrOf(ControlChildren(doc.document_element())[2], "controlID"));
}

TEST(ComXmlTransform, TextFunctionsLeaveBadTextAlone)
{
    // The three inputs are a null string, markup whose control element is never closed, and text
    // with no element at all. Each function must return its argument unchanged instead of emptying
    // it or writing back a partial tree.
    for (const QString& bad : {QString(), QStringLiteral("<a><control controlID='x'></a>"), QStringLiteral("plain")}) {
        QString xml = bad;
        RenewComIDsInXml(xml, 0);
        EXPECT_EQ(xml, bad);
        RenewRepeatIDsInXml(xml);
        EXPECT_EQ(xml, bad);
        ClearRepeatIDsOutsideRepeaterItems(xml);
        EXPECT_EQ(xml, bad);
    }
}

TEST(ComXmlTransform, RepeatIdsRenewedOrClearedOutsideRepeaterItems)
{
    // Control 1 lies outside the repeater item, 2 is the item itself, and 3 and 4 are nested one
    // and two groups deep in it, so the clearing step has to look at all ancestors and not just
    // the direct parent.
    const QString source = QStringLiteral(R"X(<s>
  <control controlID="1" controlTypeID="Text" repeatID="R1"/>
  <control controlID="2" controlTypeID="RepeaterItem" repeatID="R2">
    <groupChildrenDescriptors><control controlID="3" controlTypeID="Text" repeatID="R3">
      <groupChildrenDescriptors><control controlID="4" controlTypeID="Text" repeatID="R4"/></groupChildrenDescriptors>
    </control></groupChildrenDescriptors>
  </control>
</s>)X");
    QString renewed = source;
    RenewRepeatIDsInXml(renewed);
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, renewed));
    QStringList repeatIDs;
    for (auto c : ControlChildren(doc.document_element())) {
        EXPECT_TRUE(GuidPattern.match(AttrOf(c, "repeatID")).hasMatch());
        repeatIDs << AttrOf(c, "repeatID");
    }
    repeatIDs.removeDuplicates();
    EXPECT_EQ(repeatIDs.size(), 4);

    QString cleared = source;
    ClearRepeatIDsOutsideRepeaterItems(cleared);
    ASSERT_TRUE(LoadXmlText(doc, cleared));
    const auto controls = ControlChildren(doc.document_element());
    // Asks for the attribute rather than its text: clearing must remove repeatID, and an empty
    // value would not pass.
    EXPECT_FALSE(controls[0].attribute("repeatID"));
    EXPECT_EQ(AttrOf(controls[1], "repeatID"), "R2");
    EXPECT_EQ(AttrOf(controls[2], "repeatID"), "R3");
    EXPECT_EQ(AttrOf(controls[3], "repeatID"), "R4");
}

TEST(ComXmlTransform, RenumberZOrdersRestartsInsideGroups)
{
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, QStringLiteral(R"X(<controls><control zOrder="4"/><control zOrder="9">
      <groupChildrenDescriptors><control zOrder="7"/><control zOrder="3"/></groupChildrenDescriptors></control></controls>)X")));
    // Numbers follow document order, not the old values: inside the group, 7 comes before 3 and
    // they become 0 and 1. Each group starts again at 0 and does not carry on from the level
    // above.
    RenumberZOrders(doc.document_element());
    const auto controls = ControlChildren(doc.document_element());
    EXPECT_EQ(AttrOf(controls[0], "zOrder"), "0");
    EXPECT_EQ(AttrOf(controls[1], "zOrder"), "1");
    EXPECT_EQ(AttrOf(controls[2], "zOrder"), "0");
    EXPECT_EQ(AttrOf(controls[3], "zOrder"), "1");
}

TEST(ComXmlTransform, StrToLinkType)
{
    EXPECT_EQ(StrToLinkType("ltIncludePage"), TVellLinkType::ltIncludePage);
    EXPECT_EQ(StrToLinkType("ltPageLink"), TVellLinkType::ltPageLink);
    // Unknown text falls back to ltPageLink, so an unrecognised link is not treated as a page
    // inclusion.
    EXPECT_EQ(StrToLinkType("nonsense"), TVellLinkType::ltPageLink);
}

namespace {

// Builds the link element that makes the control containing it show another page. An identifier
// the project cannot find is allowed, and the tests use that for the deleted page.
QString IncludeLink(const QString& pageID)
{
    return QStringLiteral(R"X(<links><link linkType="ltIncludePage" isApplyIncludePage="True" targetPageID="%1"/></links>)X")
        .arg(pageID);
}

} // namespace

// One page covers the expansion cases together: a known master, a missing master, an included page
// with a popup, a page that includes itself, and a deleted page.
TEST(ComXmlTransform, ExpandedPageExpandsMastersAndIncludedPages)
{
    TFakeProject project;
    project.AddMaster("M1", R"X(<controls><control controlID="MG" controlTypeID="__group__"><groupChildrenDescriptors>
        <control controlID="MC" controlTypeID="Text"><alias>fromMaster</alias></control>
        </groupChildrenDescriptors></control></controls>)X");
    project.AddPage("INC", R"X(<vellup platform="MtMobile"><controls>
        <control controlID="I1" controlTypeID="Text"><alias>included</alias></control>
        <control controlID="I2" controlTypeID="PopupPanel"><alias>includedPopup</alias></control>
        </controls></vellup>)X");
    project.AddPage("GONE", R"X(<vellup><controls><control controlID="G1" controlTypeID="Text"><alias>deleted</alias></control></controls></vellup>)X")
        .Deleted = true;
    auto& page = project.AddPage("P", QStringLiteral(R"X(<vellup platform="MtWeb" defaultW="1200"><param a="1"/><controls>
        <control controlID="M" controlTypeID="Master" masterID="M1" zOrder="3"><alias>instance</alias></control>
        <control controlID="X" controlTypeID="Master" masterID="MISSING" zOrder="8">
          <groupChildrenDescriptors><control controlID="OLD"/></groupChildrenDescriptors></control>
        <control controlID="CP" controlTypeID="ContentPanel" zOrder="9"><alias>panel</alias>%1
          <groupChildrenDescriptors><control controlID="SELF" controlTypeID="Panel">%2<alias>selfPanel</alias></control></groupChildrenDescriptors>
        </control>
        <control controlID="CQ" controlTypeID="ContentPanel">%3</control>
        </controls></vellup>)X")
                                              .arg(IncludeLink("INC"), IncludeLink("P"), IncludeLink("GONE"))
                                              .toUtf8());
    std::unique_ptr<pugi::xml_document> doc = BuildExpandedPageDocument(page);
    ASSERT_TRUE(doc);
    const pugi::xml_node root = doc->document_element();
    // The root attributes come from the page being built. The included page says MtMobile, and
    // that must not replace MtWeb.
    EXPECT_EQ(AttrOf(root, "platform"), "MtWeb");
    EXPECT_EQ(AttrOf(root, "defaultW"), "1200");
    const pugi::xml_node controls = root.child("controls");

    const pugi::xml_node instance = ControlByAlias(root, "instance");
    // The instance keeps its own alias but changes from a Master control to a group, whose content
    // is copied from the master's controls.
    EXPECT_EQ(AttrOf(instance, "controlTypeID"), "__group__");
    const pugi::xml_node fromMaster = ControlByAlias(instance, "fromMaster");
    ASSERT_TRUE(fromMaster);
    // Copied controls need fresh identifiers, since the same master may be placed on a page more
    // than once and the copies would otherwise collide.
    EXPECT_NE(AttrOf(fromMaster, "controlID"), "MC");

    // A control whose master cannot be found also becomes a group, and its stored child OLD is
    // dropped rather than shown as outdated content.
    const pugi::xml_node missing = controls.find_child_by_attribute("control", "controlID", "X");
    EXPECT_EQ(AttrOf(missing, "controlTypeID"), "__group__");
    EXPECT_FALSE(missing.child("groupChildrenDescriptors").first_child()) << "an empty group";

    // The panel shows the included page; the invisible interactive part goes
    // to the top level.
    const pugi::xml_node panel = ControlByAlias(root, "panel");
    const pugi::xml_node included = ControlByAlias(panel, "included");
    ASSERT_TRUE(included);
    // Controls from an included page are renewed too, for the same page can be shown in several
    // panels.
    EXPECT_NE(AttrOf(included, "controlID"), "I1");
    const pugi::xml_node popup = ControlByAlias(root, "includedPopup");
    ASSERT_TRUE(popup);
    // Being found below the root is not enough, because a popup left inside the panel would be
    // found as well. Its parent has to be the top-level controls element.
    EXPECT_EQ(popup.parent(), controls);
    // The page including itself appears once inside its own panel.
    EXPECT_EQ(root.select_nodes(".//control[alias='selfPanel']").size(), 2u);
    EXPECT_FALSE(ControlByAlias(root, "deleted")) << "deleted page not included";

    // z-orders renumbered by position.
    int z = 0;
    // The walk includes controls moved up from included pages, so these must be in place before
    // the renumbering. The first control goes from 3 to 0 and the second from 8 to 1.
    for (pugi::xml_node c = controls.first_child(); c; c = c.next_sibling())
        EXPECT_EQ(AttrOf(c, "zOrder"), QString::number(z++));
}

TEST(ComXmlTransform, FlatPageKeepsTheShownPanelAndDropsInvisibleKinds)
{
    TFakeProject project;
    auto& page = project.AddPage("P", R"X(<vellup platform="MtMobile"><param p="1"><x/></param><controls>
        <control controlID="T" controlTypeID="PopupPanel"/>
        <control controlID="CP" controlTypeID="ContentPanel"><selectedIndex>2</selectedIndex><groupChildrenDescriptors>
          <control controlID="P0"/><control controlID="P1"/><control controlID="P2"/></groupChildrenDescriptors></control>
        <control controlID="CQ" controlTypeID="ContentPanel"><selectedIndex>5</selectedIndex><groupChildrenDescriptors>
          <control controlID="Q0"/><control controlID="Q1"/></groupChildrenDescriptors></control>
        </controls></vellup>)X");
    std::unique_ptr<pugi::xml_document> doc = BuildFlatPageDocument(page);
    ASSERT_TRUE(doc);
    const pugi::xml_node root = doc->document_element();
    EXPECT_EQ(AttrOf(root.child("param"), "p"), "1");
    EXPECT_TRUE(root.child("param").child("x"));
    const pugi::xml_node controls = root.child("controls");
    EXPECT_FALSE(controls.find_child_by_attribute("control", "controlID", "T"));
    const pugi::xml_node cp = controls.find_child_by_attribute("control", "controlID", "CP");
    // The kept panel is now the only child, so the index has to drop from 2 to 0 to go on pointing
    // at it. The default of -1 keeps a missing element from passing as 0.
    EXPECT_EQ(GetXmlChildInt(cp, "selectedIndex", -1), 0);
    const auto panels = ControlChildren(cp);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(AttrOf(panels[0], "controlID"), "P2");
    // Index 5 is out of range for two panels, so there is no shown panel to single out and both
    // children stay.
    EXPECT_EQ(ControlChildren(controls.find_child_by_attribute("control", "controlID", "CQ")).size(), 2u);
    // The source page is untouched.
    EXPECT_EQ(page.Doc.select_nodes("//control").size(), 8u);
}

TEST(ComXmlTransform, FlatPageIncludesPagesWithoutTheirInvisibleKinds)
{
    TFakeProject project;
    project.AddPage("INC", R"X(<vellup><controls>
        <control controlID="I1" controlTypeID="Text"><alias>included</alias></control>
        <control controlID="I2" controlTypeID="Timer"><alias>includedTimer</alias></control>
        </controls></vellup>)X");
    auto& page = project.AddPage("P", QStringLiteral(R"X(<vellup><controls>
        <control controlID="CP" controlTypeID="ContentPanel"><alias>panel</alias>%1</control>
        </controls></vellup>)X")
                                           .arg(IncludeLink("INC")));
    std::unique_ptr<pugi::xml_document> doc = BuildFlatPageDocument(page);
    ASSERT_TRUE(doc);
    const pugi::xml_node panel = ControlByAlias(doc->document_element(), "panel");
    const pugi::xml_node included = ControlByAlias(panel, "included");
    ASSERT_TRUE(included);
    EXPECT_NE(AttrOf(included, "controlID"), "I1");
    // The search covers the whole document, so the timer must be gone altogether. The expanded
    // page, by contrast, moves such a control to the top level.
    EXPECT_FALSE(ControlByAlias(doc->document_element(), "includedTimer"));
}

namespace {

// The page has one control above the clip area, one inside, one below, and a comment lying inside
// it. Only the measured height varies between tests; against the screen height of 667 it decides
// whether the page scrolls.
QString ClipPage(int measureH, const QString& extraControls = QString())
{
    return QStringLiteral(R"X(<vellup platform="MtMobile" screenOrientation="MoPortrait" defaultW="375" defaultH="667"
        measureW="375" measureH="%1" clipArea="(0,64,375,800)"><controls>
        <control controlID="BAR" controlTypeID="Text" x="0" y="0" w="375" h="64" zOrder="0"><alias>bar</alias></control>
        <control controlID="IN" controlTypeID="Text" x="10" y="100" w="50" h="40" zOrder="1"><alias>inside</alias></control>
        <control controlID="BOT" controlTypeID="Text" x="0" y="820" w="375" h="50" zOrder="2"><alias>bottom</alias></control>
        <control controlID="NOTE" controlTypeID="Text" x="10" y="120" w="50" h="40" zOrder="3"><alias>note</alias><isCommentCom>True</isCommentCom></control>
        %2</controls></vellup>)X")
        .arg(measureH)
        .arg(extraControls);
}

} // namespace

// The page as run mode lays it out for its screen.
std::unique_ptr<pugi::xml_document> ScreenLayout(const QString& xml)
{
    auto doc = std::make_unique<pugi::xml_document>();
    // EXPECT_TRUE is needed here because ASSERT_TRUE returns without a value and cannot be used in
    // a function that returns one.
    EXPECT_TRUE(LoadXmlText(*doc, xml));
    ConvertClipAreaToScrollView(doc->document_element(), TVellScreenOrientation::MoPortrait);
    return doc;
}

TEST(ComXmlTransform, ClipAreaOfATallMobilePageBecomesAScrollView)
{
    std::unique_ptr<pugi::xml_document> doc = ScreenLayout(ClipPage(900));
    // The question is put to a freshly loaded page, since ScreenLayout has already converted the
    // other one.
    pugi::xml_document stored;
    ASSERT_TRUE(LoadXmlText(stored, ClipPage(900)));
    EXPECT_TRUE(HasScrollingClipArea(stored.document_element(), TVellScreenOrientation::MoPortrait));
    const pugi::xml_node controls = doc->document_element().child("controls");
    // C = (-3, 61, 378, 803): 381 wide, 742 high; S.height 667, P.height 900.
    const pugi::xml_node view = controls.find_child_by_attribute("control", "controlTypeID", "ScrollView");
    ASSERT_TRUE(view);
    EXPECT_EQ(AttrOf(view, "x"), "0");
    EXPECT_EQ(AttrOf(view, "y"), "64");
    EXPECT_EQ(AttrOf(view, "w"), "375");
    // The parts of the page outside C take 900 - 742 = 158. The screen leaves 667 - 158 = 509 for
    // C, and removing the 3 at the top and bottom gives a view 503 high.
    EXPECT_EQ(AttrOf(view, "h"), QString::number(667 - (900 - 742) - 6));
    EXPECT_EQ(AttrOf(view, "zOrder"), "1") << "in the place of the first moved control";
    EXPECT_EQ(GetXmlChildText(view, "alias", ""),
              "__________________________ClidArea_______________________0000000000000000000000");
    const pugi::xml_node content = view.child("groupChildrenDescriptors").child("control");
    EXPECT_EQ(AttrOf(content, "controlTypeID"), "ScrollViewContentPanel");
    // The content panel keeps the full size of C, 381 by 742, so it is taller than the view of 503
    // and there is something to scroll.
    EXPECT_EQ(AttrOf(content, "w"), "381");
    EXPECT_EQ(AttrOf(content, "h"), "742");
    const pugi::xml_node inside = ControlByAlias(content, "inside");
    ASSERT_TRUE(inside);
    EXPECT_EQ(AttrOf(inside, "x"), "10");
    // The result is 36, the distance from the clip area's top edge at 64. Coordinates of moved
    // controls become relative to the view, so x stays 10 because the view starts at 0.
    EXPECT_EQ(AttrOf(inside, "y"), "36"); // 100 - 61 - 3
    EXPECT_FALSE(controls.find_child_by_attribute("control", "controlID", "IN"));
    // The bar stays; the bottom part moves up with the shortened page; the
    // comment stays where it was.
    EXPECT_EQ(AttrOf(ControlByAlias(controls, "bar"), "y"), "0");
    // The new lower edge of C is 667 + 61 - 158 = 570. The bottom control was 17 below the old
    // edge at 803, so it lands at 587, which is 233 higher, just what the page loses in height.
    const int newBottom = 667 + 61 - (900 - 742);
    EXPECT_EQ(AttrOf(ControlByAlias(controls, "bottom"), "y"), QString::number(newBottom + (820 - 803)));
    const pugi::xml_node note = ControlByAlias(controls, "note");
    // The comment lies within the clip area by its coordinates, yet it is not moved into the view.
    // Its flag appears under the name _isCommentCom_ after the conversion.
    EXPECT_EQ(note.parent(), controls);
    EXPECT_EQ(GetXmlChildText(note, "_isCommentCom_", ""), "True");
    int z = 0;
    for (pugi::xml_node c = controls.first_child(); c; c = c.next_sibling())
        EXPECT_EQ(AttrOf(c, "zOrder"), QString::number(z++));
}

TEST(ComXmlTransform, PageOnlySlightlyTallerIsNotConverted)
{
    // A height of 687 is 20 more than the screen's 667. The clip area is still set, but the page
    // must keep its controls at the top level.
    std::unique_ptr<pugi::xml_document> doc = ScreenLayout(ClipPage(687));
    EXPECT_FALSE(HasScrollingClipArea(doc->document_element(), TVellScreenOrientation::MoPortrait));
    EXPECT_FALSE(doc->document_element().child("controls").find_child_by_attribute("control", "controlTypeID",
                                                                                    "ScrollView"));
    EXPECT_TRUE(ControlByAlias(doc->document_element(), "inside").parent() == doc->document_element().child("controls"));
}

// The two builders report an unloadable page differently: the flat one throws and the expanded one
// returns null, so callers have to handle each in its own way.
TEST(ComXmlTransform, FlatPageOfUnloadablePageRaises)
{
    TFakeProject project;
    auto& page = project.AddPage("P", "not xml");
    EXPECT_ANY_THROW(BuildFlatPageDocument(page));
    EXPECT_EQ(BuildExpandedPageDocument(page), nullptr);
}

namespace {

// A page with a marker and two content panels that both include the next
// page of the chain: each level doubles what the first page would show.
QString FanOutPage(int level, int levels)
{
    // The last level gets no link, so the chain ends there without relying on a missing page.
    const QString next = level + 1 < levels ? IncludeLink(QStringLiteral("L%1").arg(level + 1)) : QString();
    return QStringLiteral(R"X(<vellup><controls>
        <control controlID="T%1" controlTypeID="Text"><alias>level%1</alias></control>
        <control controlID="A%1" controlTypeID="ContentPanel">%2</control>
        <control controlID="B%1" controlTypeID="ContentPanel">%2</control>
        </controls></vellup>)X")
        .arg(level)
        .arg(next);
}

} // namespace

TEST(ComXmlTransform, IncludedPagesStopAtTheDepthAndTheComponentBounds)
{
    struct TCase {
        const char* name;
        // Zero selects the 30-page chain below instead of a fan-out.
        int levels;
    } cases[] = {
        // 2^17 copies of the last page: the component bound stops it first.
        {"fan-out", 18},
        // A chain one page wide reaches the depth bound instead.
        {"chain", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeProject project;
        if (c.levels > 0) {
            for (int i = 0; i < c.levels; ++i)
                project.AddPage(QStringLiteral("L%1").arg(i), FanOutPage(i, c.levels));
        } else {
            // The chain has to be longer than MaxIncludeDepth or it would run out of pages before
            // meeting the bound. Raising that constant to 30 or more means adding pages here.
            for (int i = 0; i < 30; ++i)
                project.AddPage(QStringLiteral("L%1").arg(i),
                                QStringLiteral(R"X(<vellup><controls><control controlID="C%1" controlTypeID="ContentPanel">%2</control></controls></vellup>)X")
                                        .arg(i)
                                        .arg(IncludeLink(QStringLiteral("L%1").arg(i + 1))));
        }
        TFakeProject::TPage& first = *static_cast<TFakeProject::TPage*>(project.FindPageByID("L0"));
        // Taken before the build, so the comparison at the end can show any change the expansion
        // makes to the stored page.
        const QString before = XmlDocumentText(first.PageRoot());
        std::unique_ptr<pugi::xml_document> doc = BuildExpandedPageDocument(first);
        ASSERT_TRUE(doc);
        const pugi::xml_node root = doc->document_element();
        const size_t all = root.select_nodes(".//control").size();
        // The bound applies to included controls. The first fan-out page brings three of its own,
        // hence the allowance of 3.
        EXPECT_LE(all, size_t(MaxIncludedComs + 3));
        // Stopping early must leave a trace: at least one control carries includeLimitReached, so
        // a cut-off page can be told from a complete one.
        const auto marked = root.select_nodes(".//control[@includeLimitReached='True']");
        EXPECT_FALSE(marked.empty());
        // The deepest expanded layer sits MaxIncludeDepth pages down.
        int deepest = 0;
        for (const pugi::xpath_node& n : root.select_nodes(".//control[@controlTypeID='ContentPanel']")) {
            int depth = 0;
            // These fixtures contain no groups of their own, so each groupChildrenDescriptors
            // element above a panel stands for one level of inclusion.
            for (pugi::xml_node up = n.node().parent(); up; up = up.parent())
                depth += std::strcmp(up.name(), "groupChildrenDescriptors") == 0 ? 1 : 0;
            deepest = std::max(deepest, depth);
        }
        EXPECT_LE(deepest, MaxIncludeDepth);
        EXPECT_EQ(XmlDocumentText(first.PageRoot()).toStdString(), before.toStdString()) << "stored page untouched";
    }
}
