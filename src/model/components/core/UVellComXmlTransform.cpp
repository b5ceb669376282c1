/*
 * Builds and rewrites page trees: it copies a page with the pages and masters it shows, gives
 * controls new ids, renumbers z orders and turns a clip area into a scroll view. For a page
 * document, CopyTopLevel copies each top control and ExpandIncludedPages hands the copy to
 * IncludePage, which may call CopyTopLevel again for the page brought in. One TPageBuild travels
 * through that recursion and holds the insertion target, the chain of pages being copied and the
 * running count. Masters are expanded last, after the z orders are renumbered. Functions that take
 * text parse it, run the node version on the tree and print it again.
 */
#include "model/components/core/UVellComXmlTransform.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellComDefaultData.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellProjectDocIntf.h"

#include <QHash>
#include <QSet>
#include <QMetaEnum>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace {

const QString ControlName = QStringLiteral("control");
const QString ChildrenName = QStringLiteral("groupChildrenDescriptors");
const QString ControlIDAttr = QStringLiteral("controlID");
const QString TypeIDAttr = QStringLiteral("controlTypeID");
const QString ZOrderAttr = QStringLiteral("zOrder");
const QString RepeatIDAttr = QStringLiteral("repeatID");

bool IsElement(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Elements of a name below node, all depths, in document order.
std::vector<pugi::xml_node> Descendants(pugi::xml_node node, const char* name)
{
    struct Collector : pugi::xml_tree_walker {
        const char* Name;
        std::vector<pugi::xml_node> Found;
        bool for_each(pugi::xml_node& n) override
        {
            // The walker is called for nodes below the start only, so a control passed in is not
            // in its own list; ExpandIncludedPages adds it by hand.
            if (IsElement(n, Name))
                Found.push_back(n);
            // Returning false would end the whole traversal, not just skip this branch.
            return true;
        }
    } collector;
    collector.Name = name;
    node.traverse(collector);
    return collector.Found;
}

// The list is made before the caller acts on it, so callers may append or remove children of node
// while going through it. A null node gives an empty list.
std::vector<pugi::xml_node> ChildElements(pugi::xml_node node)
{
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            children.push_back(child);
    return children;
}

pugi::xml_node ChildOrAdd(pugi::xml_node node, const QString& name)
{
    pugi::xml_node child = FindXmlChild(node, name);
    return child ? child : node.append_child(name.toUtf8().constData());
}

QString TypeID(pugi::xml_node control)
{
    return GetXmlAttrText(control, TypeIDAttr, QString());
}

// New ids for the controls below node; returns old and new ids by position.
std::pair<QStringList, QStringList> RenewIDs(pugi::xml_node node)
{
    // Both lists have one entry per control in document order, so equal positions belong together.
    // A control without an id gets one too, with an empty text as its old id. The node itself
    // keeps its id.
    QStringList oldIDs, newIDs;
    for (pugi::xml_node control : Descendants(node, "control")) {
        oldIDs << GetXmlAttrText(control, ControlIDAttr, QString());
        newIDs << NewGUIDText();
        SetXmlAttrText(control, ControlIDAttr, newIDs.back());
    }
    return {oldIDs, newIDs};
}

// Text functions share this: parse, change, write back; any failure keeps
// the text.
template <class F>
void TransformXmlText(QString& xml, F change)
{
    if (xml.isEmpty())
        return;
    try {
        pugi::xml_document doc;
        if (!LoadXmlText(doc, xml))
            return;
        // The change runs on the parsed tree, and the text is assigned only after printing has
        // succeeded, so an exception in either leaves the caller's text as it was.
        change(doc.document_element());
        xml = XmlDocumentText(doc);
    } catch (...) {
    }
}

// The search starts at the owner of the control, not at the control itself: a RepeaterItem that is
// in no other one gives false, and callers test for that case themselves.
bool InsideRepeaterItem(pugi::xml_node control)
{
    // Children sit in "groupChildrenDescriptors", so the owning control is
    // the grandparent.
    for (pugi::xml_node up = control.parent().parent(); up; up = up.parent().parent())
        if (IsElement(up, "control") && TypeID(up) == QLatin1String("RepeaterItem"))
            return true;
    return false;
}

// ---- Page builders.

enum class TCopyMode { Expanded, Flat };

// The state of one page build, passed by reference through the recursion so that nested includes
// share the same chain and count.
struct TPageBuild {
    IVellProjectDocument* Document = nullptr;
    TCopyMode Mode = TCopyMode::Expanded;
    // Where invisible interactive kinds go in Expanded mode, however deep the include that brought
    // them in.
    pugi::xml_node TopTarget;
    // The ids of the pages being copied at this moment, outermost first. A page found here is
    // refused, which breaks cycles, and the length of the list is the include depth. The same page
    // may still be included twice side by side, as its id is taken off when its copy is done.
    QStringList InProgress;
    // Components copied in from included pages so far.
    int IncludedComs = 0;
};

void CopyTopLevel(TPageBuild& build, pugi::xml_node source, pugi::xml_node target);
void ExpandIncludedPages(TPageBuild& build, pugi::xml_node copied);

// Removes panels from the tree it is given, so Flat builds must hand it a copy and never the
// stored page.
void KeepSelectedContentPanels(pugi::xml_node source)
{
    for (pugi::xml_node control : Descendants(source, "control")) {
        if (!ComFactory().IsContentIncludePageLinkCom(TypeID(control)))
            continue;
        pugi::xml_node children = FindXmlChild(control, ChildrenName);
        const std::vector<pugi::xml_node> panels = ChildElements(children);
        const int selected = GetXmlChildInt(control, QStringLiteral("selectedIndex"), 0);
        // An index outside the panels leaves them all in place. This also covers a control without
        // a children element, which has 0 panels.
        if (selected < 0 || selected >= int(panels.size()))
            continue;
        for (int i = 0; i < int(panels.size()); ++i)
            if (i != selected)
                children.remove_child(panels[i]);
        // The panel kept is now the first one. With four panels and selectedIndex 2, panels 0, 1
        // and 3 go and the index must become 0 to point at the one left.
        SetXmlChildInt(control, QStringLiteral("selectedIndex"), 0);
    }
}

const QString IncludeLimitAttr = QStringLiteral("includeLimitReached");

} // namespace

// Gives the page a control shows in place, or an empty text when it shows none. Only the first
// element under "links" counts, and it must be an include link that is switched on. IncludePage
// refuses an empty id, so callers need no check of their own.
QString IncludedPageIDOf(pugi::xml_node control)
{
    pugi::xml_node link = FindXmlChild(control, QStringLiteral("links")).find_child(
        [](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!link)
        return {};
    if (StrToLinkType(GetXmlAttrText(link, QStringLiteral("linkType"), QString())) != TVellLinkType::ltIncludePage)
        return {};
    if (!GetXmlAttrBool(link, QStringLiteral("isApplyIncludePage"), false))
        return {};
    return GetXmlAttrText(link, QStringLiteral("targetPageID"), QString());
}

namespace {

// Copies the page's controls into the children element of the control. Every check comes before
// the first copy, so a refused include adds nothing, and one past the bounds adds only the mark.
TIncludeResult IncludePage(TPageBuild& build, pugi::xml_node control, const QString& pageID)
{
    if (pageID.isEmpty() || build.InProgress.contains(pageID) || !build.Document)
        return TIncludeResult::Refused;
    IVellPageNode* page = build.Document->FindPageByID(pageID);
    if (!page)
        return TIncludeResult::Refused;
    pugi::xml_node controls = FindXmlChild(page->PageRoot(), QStringLiteral("controls"));
    if (!controls)
        return TIncludeResult::Refused;
    // Pages that include each other several times would grow without end
    // short of a cycle: past the bounds the layer keeps its prompt, marked.
    const int count = int(Descendants(controls, "control").size());
    // The count covers the page's own controls at all depths; pages nested in it are counted when
    // their turn comes. Reaching the maximum exactly is allowed: were it 100, with 90 copied so
    // far, a page of 10 controls would fit and one of 11 would not.
    if (build.InProgress.size() >= MaxIncludeDepth || build.IncludedComs + count > MaxIncludedComs) {
        SetXmlAttrText(control, IncludeLimitAttr, QStringLiteral("True"));
        return TIncludeResult::LimitReached;
    }
    build.IncludedComs += count;
    pugi::xml_node children = ChildOrAdd(control, ChildrenName);
    // Must be on the list before the copying below, which may come back here for a nested page,
    // and is taken off again once that is finished.
    build.InProgress << pageID;
    // True when the layer's own children element is the top target, as IncludePageInto sets it up,
    // and is still empty. Invisible kinds would land in the same element anyway, so the sorting of
    // CopyTopLevel is not needed.
    if (build.TopTarget == children && !children.first_child()) {
        // Nothing of the page leaves the layer: it is copied in once and
        // gets its new ids there.
        for (pugi::xml_node child : ChildElements(controls))
            children.append_copy(child);
        // Done for all the children at once and not one by one, so that a target in one control
        // that names a sibling follows that sibling to its new id.
        RenewComIDsInSubtree(children);
        for (pugi::xml_node child : ChildElements(children))
            ExpandIncludedPages(build, child);
    } else {
        // A temporary copy takes the new ids and, in Flat mode, loses its unselected panels, so
        // the included page itself stays unchanged. CopyTopLevel then copies the result into the
        // layer.
        pugi::xml_document copy;
        pugi::xml_node copied = copy.append_copy(controls);
        RenewComIDsInSubtree(copied);
        CopyTopLevel(build, copied, children);
    }
    build.InProgress.removeLast();
    return TIncludeResult::Included;
}

// Tries an include on the copied control and on each control below it. The list is complete before
// the first include, so controls brought in are not visited by this loop; IncludePage expands
// those itself.
void ExpandIncludedPages(TPageBuild& build, pugi::xml_node copied)
{
    std::vector<pugi::xml_node> controls{copied};
    const std::vector<pugi::xml_node> below = Descendants(copied, "control");
    controls.insert(controls.end(), below.begin(), below.end());
    for (pugi::xml_node control : controls)
        IncludePage(build, control, IncludedPageIDOf(control));
}

// Copies the child elements of source and expands each copy. Only these top children are tested
// for invisible kinds; one nested in another control is copied along with its owner.
void CopyTopLevel(TPageBuild& build, pugi::xml_node source, pugi::xml_node target)
{
    if (build.Mode == TCopyMode::Flat)
        KeepSelectedContentPanels(source);
    for (pugi::xml_node child : ChildElements(source)) {
        pugi::xml_node copied;
        if (ComFactory().IsInvisualInteractiveCom(TypeID(child))) {
            if (build.Mode == TCopyMode::Flat)
                continue;
            // Goes to the top of the page being built, not to target, which inside an include is
            // the children element of a layer. Flat mode leaves such controls out.
            copied = build.TopTarget.append_copy(child);
        } else
            copied = target.append_copy(child);
        // Works on the copy, so the included content never gets into source.
        ExpandIncludedPages(build, copied);
    }
}

// Replaces the children of each master instance with the master's content and makes the instance a
// plain group.
void ExpandMasters(pugi::xml_node root, IVellProjectDocument* document)
{
    pugi::xml_node controls = FindXmlChild(root, QStringLiteral("controls"));
    std::vector<pugi::xml_node> instances;
    for (pugi::xml_node control : Descendants(controls, "control"))
        if (TypeID(control) == QLatin1String("Master"))
            instances.push_back(control);
    for (pugi::xml_node instance : instances) {
        const QString masterID = GetXmlAttrText(instance, QStringLiteral("masterID"), QString());
        pugi::xml_node children = ChildOrAdd(instance, ChildrenName);
        // Whatever the instance held is dropped first. If the master is not found, or there is no
        // document, the instance ends as an empty group.
        ClearXmlNode(children);
        IVellMasterNode* master = document ? document->FindMasterByID(masterID) : nullptr;
        if (master) {
            // The first element of the master's data is its own group. Its children are copied and
            // the group is not, as the instance takes its place.
            pugi::xml_node ownGroup = master->ControlsData().find_child(
                [](pugi::xml_node n) { return n.type() == pugi::node_element; });
            for (pugi::xml_node content : ChildElements(FindXmlChild(ownGroup, ChildrenName)))
                children.append_copy(content);
        }
        SetXmlAttrText(instance, TypeIDAttr, QStringLiteral("__group__"));
        // Two instances of one master would otherwise hold controls with the same ids. The
        // instance keeps its own id, so targets elsewhere on the page that name it still match.
        RenewComIDsInSubtree(instance);
    }
}

// ---- Clip area to scroll view.

int Near(double value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value));
}

int Trunc(double value)
{
    // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    return int(std::trunc(value));
}

// Reads two corners, not a corner and a size: "(10,20,300,400)" gives a rectangle at 10, 20 that
// is 290 wide and 380 high. Any other count of parts gives an empty rectangle.
QRectF ReadClipArea(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[(),\\s]+"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return {};
    return QRectF(QPointF(parts[0].toDouble(), parts[1].toDouble()), QPointF(parts[2].toDouble(), parts[3].toDouble()));
}

bool IsCommentMark(pugi::xml_node control)
{
    const QString type = TypeID(control);
    if (ComFactory().IsInvisualInteractiveCom(type))
        return true;
    // A control at its kind's default need not store the value, so the default has to come from
    // the table. Without a type there is nothing to look up and the default is false.
    const bool kindDefault =
        !type.isEmpty() &&
        ComDefaultDataMaps().GetDefault(type, QStringLiteral("isCommentCom")).compare(QLatin1String("true"),
                                                                                       Qt::CaseInsensitive) == 0;
    return GetXmlChildBool(control, QStringLiteral("isCommentCom"), kindDefault);
}

void AddCommonChildren(pugi::xml_node control, const QString& caption)
{
    SetXmlChildBool(control, QStringLiteral("isShow"), true);
    SetXmlChildText(control, QStringLiteral("caption"), caption);
    SetXmlChildBool(control, QStringLiteral("locked"), false);
    SetXmlChildBool(control, QStringLiteral("sizeLocked"), false);
}

// Appends a scroll view with its content panel to parent and returns the panel's children element,
// into which the caller puts the controls that move.
pugi::xml_node BuildScrollView(pugi::xml_node parent, const QRectF& clip, double contentHeight)
{
    pugi::xml_node view = parent.append_child("control");
    SetXmlAttrText(view, ControlIDAttr, NewGUIDText());
    SetXmlAttrText(view, TypeIDAttr, QStringLiteral("ScrollView"));
    // The clip passed in is already 3 larger on each side; adding 3 here and taking 6 off the
    // width gives back the original. A clip area from 0 to 300 arrives as -3 to 303, 306 wide, and
    // the view gets x 0 and width 300.
    SetXmlAttrInt(view, QStringLiteral("x"), Near(clip.left()) + 3);
    SetXmlAttrInt(view, QStringLiteral("y"), Near(clip.top()) + 3);
    SetXmlAttrInt(view, QStringLiteral("w"), Near(clip.width()) - 6);
    SetXmlAttrInt(view, QStringLiteral("h"), Near(contentHeight) - 6);
    SetXmlAttrInt(view, QStringLiteral("measuredW"), 0);
    SetXmlAttrInt(view, QStringLiteral("measuredH"), 0);
    SetXmlAttrInt(view, ZOrderAttr, 0);
    SetXmlAttrText(view, QStringLiteral("isClipArea"), QStringLiteral("True"));
    SetXmlAttrText(view, QStringLiteral("isHitTestInPreview"), QStringLiteral("True"));
    AddCommonChildren(view, QStringLiteral("ScrollView"));
    SetXmlChildBool(view, QStringLiteral("canHoriScroll"), false);
    SetXmlChildText(view, QStringLiteral("color"), QStringLiteral("4294967295"));
    SetXmlChildBool(view, QStringLiteral("borderVisible"), true);
    SetXmlChildText(view, QStringLiteral("borderColor"), QStringLiteral("4282664004"));
    SetXmlChildBool(view, QStringLiteral("isAutoSize"), false);
    SetXmlChildText(view, QStringLiteral("status"), QStringLiteral("MsEnabled"));
    SetXmlChildInt(view, QStringLiteral("opacity"), 1);
    SetXmlChildBool(view, QStringLiteral("isCommentCom"), false);
    SetXmlChildBool(view, QStringLiteral("canMove"), true);
    SetXmlChildText(view, QStringLiteral("alias"),
                    QStringLiteral("__________________________ClidArea_______________________0000000000000000000000"));

    pugi::xml_node panel = view.append_child("groupChildrenDescriptors").append_child("control");
    SetXmlAttrText(panel, ControlIDAttr, NewGUIDText());
    SetXmlAttrText(panel, TypeIDAttr, QStringLiteral("ScrollViewContentPanel"));
    SetXmlAttrInt(panel, QStringLiteral("x"), 0);
    SetXmlAttrInt(panel, QStringLiteral("y"), 0);
    // The panel keeps the enlarged size, unlike the view around it. Its height is a first value
    // that GrowContentToHold may raise.
    SetXmlAttrInt(panel, QStringLiteral("w"), Near(clip.width()));
    SetXmlAttrInt(panel, QStringLiteral("h"), Near(clip.height()));
    SetXmlAttrInt(panel, QStringLiteral("measuredW"), 0);
    SetXmlAttrInt(panel, QStringLiteral("measuredH"), 0);
    SetXmlAttrInt(panel, ZOrderAttr, 0);
    SetXmlAttrText(panel, QStringLiteral("isHitTestInPreview"), QStringLiteral("True"));
    AddCommonChildren(panel, QStringLiteral("UnKown..."));
    SetXmlChildText(panel, QStringLiteral("color"), QStringLiteral("4294967295"));
    SetXmlChildBool(panel, QStringLiteral("borderVisible"), false);
    SetXmlChildText(panel, QStringLiteral("borderColor"), QStringLiteral("4282664004"));
    SetXmlChildBool(panel, QStringLiteral("isAutoSize"), false);
    SetXmlChildText(panel, QStringLiteral("status"), QStringLiteral("MsEnabled"));
    SetXmlChildInt(panel, QStringLiteral("opacity"), 1);
    SetXmlChildBool(panel, QStringLiteral("isCommentCom"), false);
    SetXmlChildBool(panel, QStringLiteral("canMove"), true);
    SetXmlChildText(panel, QStringLiteral("alias"), QStringLiteral("contentPanel"));
    return panel.append_child("groupChildrenDescriptors");
}

QRectF ControlRect(pugi::xml_node control)
{
    return QRectF(GetXmlAttrFloat(control, QStringLiteral("x"), 0), GetXmlAttrFloat(control, QStringLiteral("y"), 0),
                  GetXmlAttrFloat(control, QStringLiteral("w"), 0), GetXmlAttrFloat(control, QStringLiteral("h"), 0));
}

// A control overhanging the clip area's bottom by more than the margin is
// a bar kept at the foot of the screen, unless the clip area ends with the
// page: nothing can be pinned below the page, so a control hanging over the
// page's bottom edge there is the last of the scrolling content.
bool MovesIntoClipArea(const QRectF& clip, const QRectF& r, bool clipEndsWithPage)
{
    // A control with a width or height of 0 passes neither this test nor the overlap test below,
    // so it stays on the page.
    if (clip.contains(r))
        return true;
    const bool withinBottom = clipEndsWithPage || r.bottom() - clip.bottom() <= 3;
    // The overhang at the top is limited to 3 as well, while the left and right sides are not
    // limited as long as the two overlap. With a clip bottom of 503, a control ending at 506 still
    // moves and one ending at 507 does not.
    return clip.intersects(r) && clip.top() - r.top() <= 3 && withinBottom;
}

// The content reaches below the lowest control moved into it by as much as
// it reaches below the clip area (the clip area grown by 3 on each side),
// so the end of the scroll shows a control hanging over the page's bottom
// whole, with the same margin under it.
void GrowContentToHold(pugi::xml_node children)
{
    constexpr double Margin = 6;
    // Expects the element BuildScrollView returned, whose parent is the panel.
    pugi::xml_node panel = children.parent();
    // Starts from the present height, so the panel only grows. With a panel 506 high, a control at
    // y 480 that is 20 high needs 500 + 6 and changes nothing; one that is 40 high raises the
    // panel to 526.
    double bottom = GetXmlAttrFloat(panel, "h", 0);
    for (pugi::xml_node control : ChildElements(children))
        bottom = std::max(bottom, GetXmlAttrFloat(control, "y", 0) + GetXmlAttrFloat(control, "h", 0) + Margin);
    SetXmlAttrInt(panel, QStringLiteral("h"), int(std::ceil(bottom)));
}

// The screen and the page of a phone or tablet page that scrolls a clip
// area inside its screen; nothing for any other page.
struct TClipAreaPage {
    QSizeF Screen;
    QSizeF Page;
};

std::optional<TClipAreaPage> ClipAreaPageOf(pugi::xml_node root, TVellScreenOrientation projectOrientation)
{
    const QString platform = GetXmlAttrText(root, QStringLiteral("platform"), QString());
    if ((platform != QLatin1String("MtMobile") && platform != QLatin1String("MtPad")) ||
        !FindXmlChild(root, QStringLiteral("controls")))
        return std::nullopt;
    // Any value but "MoLandscape", a missing one included, counts as portrait.
    const bool landscape = GetXmlAttrText(root, QStringLiteral("screenOrientation"), QString()) ==
                           QLatin1String("MoLandscape");
    const bool projectLandscape = projectOrientation == TVellScreenOrientation::MoLandscape;
    const double defaultW = GetXmlAttrFloat(root, QStringLiteral("defaultW"), 0);
    const double defaultH = GetXmlAttrFloat(root, QStringLiteral("defaultH"), 0);
    // The default size is taken as given for the project's orientation, so a page turned the other
    // way has its sides swapped: 375 by 667 in a portrait project becomes 667 by 375 for a
    // landscape page.
    const QSizeF screen = landscape == projectLandscape ? QSizeF(defaultW, defaultH) : QSizeF(defaultH, defaultW);
    const QSizeF page(GetXmlAttrFloat(root, QStringLiteral("measureW"), 0),
                      GetXmlAttrFloat(root, QStringLiteral("measureH"), 0));
    // The page must be more than 20 higher than the screen: on a screen 667 high, a page of 687
    // does not count as scrolling and one of 688 does.
    if ((screen.width() == 0 && screen.height() == 0) || screen == page || page.height() - screen.height() <= 20 ||
        !root.attribute("clipArea"))
        return std::nullopt;
    return TClipAreaPage{screen, page};
}

} // namespace

// Uses the same test as ConvertClipAreaToScrollView, so it is true exactly when that function
// would change the page.
bool HasScrollingClipArea(pugi::xml_node root, TVellScreenOrientation projectOrientation)
{
    return ClipAreaPageOf(root, projectOrientation).has_value();
}

// Changes the page in place: the controls inside the clip area move into a new scroll view, and
// those below it move up so that the page fits the screen. A page that does not qualify is left
// untouched.
void ConvertClipAreaToScrollView(pugi::xml_node root, TVellScreenOrientation projectOrientation)
{
    const std::optional<TClipAreaPage> sizes = ClipAreaPageOf(root, projectOrientation);
    if (!sizes)
        return;
    const QSizeF screen = sizes->Screen;
    const QSizeF page = sizes->Page;
    pugi::xml_node controls = FindXmlChild(root, QStringLiteral("controls"));
    const QRectF clip = ReadClipArea(GetXmlAttrText(root, QStringLiteral("clipArea"), QStringLiteral("(0,0,0,0)")))
                            .adjusted(-3, -3, 3, 3);

    std::vector<pugi::xml_node> candidates;
    for (pugi::xml_node control : ChildElements(controls)) {
        const bool mark = IsCommentMark(control);
        // Written on each top control, marks or not. Marks are not candidates, so they are neither
        // moved into the view nor shifted.
        SetXmlChildBool(control, QStringLiteral("_isCommentCom_"), mark);
        if (!mark)
            candidates.push_back(control);
    }

    pugi::xml_document work;
    // The height outside the enlarged clip area, which has to stay visible around the view. For a
    // page of 1000 with a clip area from 100 to 900, the enlarged clip is 806 high and this is
    // 194; on a screen of 667 the view gets 473 - 6 = 467.
    const double shortened = page.height() - clip.height();
    pugi::xml_node content = BuildScrollView(work, clip, screen.height() - shortened);
    // The foot of the shortened clip area, still enlarged by 3: in the same example 667 + 97 - 194
    // = 570. A control at y 900, just under the old clip area, gets 570 + (900 - 903) = 567, where
    // the view at 100 with height 467 ends.
    const double newBottom = Near(screen.height() + clip.top() - shortened);
    // The clip is enlarged, so an area ending up to 3 above the page's foot counts as ending with
    // the page.
    const bool clipEndsWithPage = clip.bottom() >= page.height();
    std::vector<pugi::xml_node> moved;
    for (pugi::xml_node control : candidates) {
        const QRectF r = ControlRect(control);
        if (MovesIntoClipArea(clip, r, clipEndsWithPage)) {
            pugi::xml_node copy = content.append_copy(control);
            SetXmlAttrInt(copy, QStringLiteral("x"), Trunc(r.left()));
            // The top of the enlarged clip plus 3 is the original top, so y is now counted from
            // there: in a clip area starting at 100, a control at 150 gets 150 - 97 - 3 = 50.
            SetXmlAttrInt(copy, QStringLiteral("y"), Trunc(r.top() - clip.top() - 3));
            moved.push_back(control);
        } else if (r.top() + 3 > newBottom)
            SetXmlAttrInt(control, QStringLiteral("y"), Trunc(newBottom + (r.top() - clip.bottom())));
    }
    // The originals go only after the loop, once their copies are in the view. The gaps this
    // leaves in the z orders are what the search below looks for.
    for (pugi::xml_node control : moved)
        controls.remove_child(control);
    // Has to wait until the controls have been copied in with their new y, as it measures them.
    GrowContentToHold(content);

    // The scroll view takes the place of the first control that moved into it.
    pugi::xml_node before;
    int position = 0;
    for (pugi::xml_node child : ChildElements(controls)) {
        // The first control whose z order is ahead of its position follows a gap. If 2 and 3 of
        // the controls 0 to 4 moved, then 0, 1 and 4 are left, and 4 at position 2 marks the
        // place. This needs z orders that counted up from 0 without gaps before. A control without
        // one is taken to be in its place.
        if (GetXmlAttrInt(child, ZOrderAttr, position) != position) {
            before = child;
            break;
        }
        ++position;
    }
    pugi::xml_node view = work.first_child();
    if (before)
        controls.insert_copy_before(view, before);
    else
        controls.append_copy(view);
    // The view was built with z order 0, and the controls after it still have their old numbers,
    // so the whole level is counted again.
    position = 0;
    for (pugi::xml_node child : ChildElements(controls))
        SetXmlAttrInt(child, ZOrderAttr, position++);
}

namespace {

// Appends without looking for an attribute of the same name, so target has to be a root that has
// none yet.
void CopyRootAttributes(pugi::xml_node target, pugi::xml_node source)
{
    for (pugi::xml_attribute attr = source.first_attribute(); attr; attr = attr.next_attribute())
        target.append_attribute(attr.name()).set_value(attr.value());
}

} // namespace

QString XmlDocumentText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, XmlIndentFor(node), pugi::format_indent | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

bool LoadXmlText(pugi::xml_document& doc, const QString& xml)
{
    const QByteArray bytes = xml.toUtf8();
    // A text nested too deep gives false although the tree has been loaded, so doc must not be
    // used after false.
    return doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8)
        && XmlNestingDepth(doc) <= MaxXmlNesting;
}

void RenewComIDsInXml(QString& xml, int zOrderStart)
{
    TransformXmlText(xml, [zOrderStart](pugi::xml_node root) { RenewComIDsInNode(root, zOrderStart); });
}

// Only controls below node get new ids. Targets that name a control outside node find no match and
// stay as they are.
void RenewComIDsInNode(pugi::xml_node node, int zOrderStart)
{
    const auto [oldIDs, newIDs] = RenewIDs(node);
    if (oldIDs.isEmpty())
        return;
    // -1 keeps the z orders. Any other start numbers the direct children only: a start of 5 gives
    // 5, 6, 7. A node without controls has already returned above and is not numbered.
    if (zOrderStart != -1) {
        int zOrder = zOrderStart;
        for (pugi::xml_node child : ChildElements(node))
            SetXmlAttrInt(child, ZOrderAttr, zOrder++);
    }
    for (pugi::xml_node target : Descendants(node, "target")) {
        const QString id = GetXmlAttrText(target, QStringLiteral("targetID"), QString());
        qsizetype index = -1;
        // Compares without regard to case and stops at the first match, so if two controls shared
        // an old id, the target follows the first one.
        for (qsizetype i = 0; i < oldIDs.size() && index < 0; ++i)
            if (oldIDs[i].compare(id, Qt::CaseInsensitive) == 0)
                index = i;
        if (index >= 0 && newIDs[index] != id)
            SetXmlAttrText(target, QStringLiteral("targetID"), newIDs[index]);
    }
}

// Unlike RenewComIDsInNode, it matches ids with their exact case, lets the last control win where
// an old id occurs twice, and leaves the z orders alone.
void RenewComIDsInSubtree(pugi::xml_node node)
{
    const auto [oldIDs, newIDs] = RenewIDs(node);
    if (oldIDs.isEmpty())
        return;
    QHash<QString, QString> map;
    for (qsizetype i = 0; i < oldIDs.size(); ++i)
        map.insert(oldIDs[i], newIDs[i]);
    for (pugi::xml_node target : Descendants(node, "target")) {
        const QString id = GetXmlAttrText(target, QStringLiteral("targetID"), QString());
        if (!id.isEmpty() && map.contains(id))
            SetXmlAttrText(target, QStringLiteral("targetID"), map.value(id));
    }
}

void KeepOrRenewComIDsInSubtree(pugi::xml_node node, pugi::xml_node stored,
                                const std::function<bool(const QString&)>& isTaken)
{
    // Without a stored copy the list is empty and each control gets a new id.
    const std::vector<pugi::xml_node> before = stored ? Descendants(stored, "control") : std::vector<pugi::xml_node>();
    QHash<QString, QString> map;
    QSet<QString> given;
    size_t place = 0;
    for (pugi::xml_node control : Descendants(node, "control")) {
        QString id;
        // The stored copy was written from the same master: while the kinds
        // agree place by place, each control is the one stored there.
        if (place < before.size() && TypeID(before[place]) == TypeID(control))
            id = GetXmlAttrText(before[place], ControlIDAttr, QString());
        // Counts on even where the kinds differ, so the places stay aligned: for stored kinds A,
        // B, C and new kinds A, X, C, the third control still gets its stored id.
        ++place;
        // A new id is made when none is stored for this place, when this call has already given it
        // to another control, or when the caller says it is in use. An empty isTaken skips that
        // last test.
        if (id.isEmpty() || given.contains(id) || (isTaken && isTaken(id)))
            id = NewGUIDText();
        given.insert(id);
        // Must read the old id before the next line overwrites it.
        map.insert(GetXmlAttrText(control, ControlIDAttr, QString()), id);
        SetXmlAttrText(control, ControlIDAttr, id);
    }
    // A separate pass after the controls, because a target may name a control that comes later in
    // the document.
    for (pugi::xml_node target : Descendants(node, "target")) {
        const QString id = GetXmlAttrText(target, QStringLiteral("targetID"), QString());
        if (!id.isEmpty() && map.contains(id))
            SetXmlAttrText(target, QStringLiteral("targetID"), map.value(id));
    }
}

void RenewRepeatIDsInXml(QString& xml)
{
    TransformXmlText(xml, [](pugi::xml_node root) {
        for (pugi::xml_node control : Descendants(root, "control"))
            SetXmlAttrText(control, RepeatIDAttr, NewGUIDText());
    });
}

void ClearRepeatIDsOutsideRepeaterItems(QString& xml)
{
    TransformXmlText(xml, [](pugi::xml_node root) {
        // Items and whatever lies inside them keep their repeat ids; the attribute goes from the
        // other controls.
        for (pugi::xml_node control : Descendants(root, "control"))
            if (TypeID(control) != QLatin1String("RepeaterItem") && !InsideRepeaterItem(control))
                control.remove_attribute("repeatID");
    });
}

// Each level counts from 0 in document order, so the numbers are unique among siblings only.
void RenumberZOrders(pugi::xml_node controls)
{
    int zOrder = 0;
    for (pugi::xml_node child : ChildElements(controls)) {
        SetXmlAttrInt(child, ZOrderAttr, zOrder++);
        if (pugi::xml_node children = FindXmlChild(child, ChildrenName))
            RenumberZOrders(children);
    }
}

TIncludeResult IncludePageInto(IVellProjectDocument* document, const QString& hostPageID, const QString& pageID,
                               pugi::xml_node control, int& includedComs)
{
    if (!control)
        return TIncludeResult::Refused;
    try {
        // Everything the page brings in, invisible kinds too, stays inside
        // the layer: nothing of it may reach the page that shows it.
        pugi::xml_node children = ChildOrAdd(control, ChildrenName);
        // With the layer's own children element as the top target, invisible kinds cannot leave
        // the layer. The chain starts with the host page, so neither the page included nor one
        // nested in it can bring the host in again.
        TPageBuild build{document, TCopyMode::Expanded, children, {hostPageID}, includedComs};
        const TIncludeResult result = IncludePage(build, control, pageID);
        // Hands the running count back, so a caller passing the same variable to several calls
        // keeps one limit for them together. After an exception it stays as it was.
        includedComs = build.IncludedComs;
        return result;
    } catch (...) {
        // A half-copied page shows nothing rather than part of itself.
        ClearXmlNode(FindXmlChild(control, ChildrenName));
        return TIncludeResult::Refused;
    }
}

// Reads the page without changing it. A page without a root, or any exception on the way, gives
// nullptr; BuildFlatPageDocument throws instead.
std::unique_ptr<pugi::xml_document> BuildExpandedPageDocument(IVellPageNode& page)
{
    try {
        auto doc = std::make_unique<pugi::xml_document>();
        pugi::xml_node source = page.PageRoot();
        if (!source)
            return nullptr;
        pugi::xml_node root = doc->append_child("vellup");
        CopyRootAttributes(root, source);
        pugi::xml_node controls = root.append_child("controls");
        TPageBuild build{page.Document(), TCopyMode::Expanded, controls, {}};
        CopyTopLevel(build, FindXmlChild(source, QStringLiteral("controls")), controls);
        // Controls from other pages may have landed among the top ones with z orders that clash,
        // so the levels are counted anew. This comes before the masters are expanded, so the
        // content of a master keeps the z orders it has there.
        RenumberZOrders(controls);
        ExpandMasters(root, page.Document());
        return doc;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<pugi::xml_document> BuildFlatPageDocument(IVellPageNode& page)
{
    pugi::xml_node source = page.PageRoot();
    if (!source)
        throw EKarvexError(QStringLiteral("The page content can not be loaded."));
    pugi::xml_document work;
    pugi::xml_node workRoot = work.append_child("vellup");
    // Flat mode removes unselected panels from the tree it reads, so it reads this copy and the
    // page itself keeps them.
    CopyXmlNodeContent(workRoot, source);
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("vellup");
    CopyRootAttributes(root, workRoot);
    if (pugi::xml_node param = FindXmlChild(workRoot, QStringLiteral("param")))
        CopyXmlNodeContent(root.append_child("param"), param);
    pugi::xml_node controls = root.append_child("controls");
    TPageBuild build{page.Document(), TCopyMode::Flat, controls, {}};
    CopyTopLevel(build, FindXmlChild(workRoot, QStringLiteral("controls")), controls);
    RenumberZOrders(controls);
    ExpandMasters(root, page.Document());
    return doc;
}

// Takes the exact key of the enum, such as "ltIncludePage". An empty or unknown name becomes a
// plain page link, which IncludedPageIDOf then does not treat as an include.
TVellLinkType StrToLinkType(const QString& name)
{
    const QMetaEnum meta = QMetaEnum::fromType<TVellLinkType>();
    bool ok = false;
    const int value = meta.keyToValue(name.toLatin1().constData(), &ok);
    return ok ? TVellLinkType(value) : TVellLinkType::ltPageLink;
}
