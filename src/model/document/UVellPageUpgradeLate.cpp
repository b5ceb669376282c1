// Page upgrade steps "4.0" to "4.9": from the grouped property layout to the
// flat one the component property bag reads, plus the container changes.
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPageUpgrade.h"
#include "model/document/UVellPageUpgradeXml.h"

#include <QHash>
#include <QSet>
#include <QUrl>

using namespace PageUpgradeXml;

namespace {

const qint64 GrayDD = 4292730333;  // 0xFFDDDDDD

pugi::xml_node Basic(pugi::xml_node props) { return Child(props, "basic"); }

// ---- 4.0, 4.1

void NumberByPosition(pugi::xml_node parent)
{
    // The index counts each child element, not just controls: a control, another element and a
    // control give the two controls 0 and 2. Text and comment nodes don't count.
    int index = 0;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (QLatin1String(child.name()) == QLatin1String("control")) {
            SetAttr(child, "zOrder", index);
            // Goes into the members of any control type. For a control without members the node is
            // null, its first_child() is null too, and the recursion ends there.
            NumberByPosition(Props(child).child("groupChildrenDescriptors"));
        }
        ++index;
    }
}

void Step40(TPageUpgradeContext& c)
{
    NumberByPosition(c.Work);
    QSet<QString> seen;
    for (pugi::xml_node control : AllControls(c.Root)) {
        const QString id = Attr(control, "controlID");
        // The first control with a given id keeps it and later ones get a new one, so a reference
        // to that id still finds the first. The new id isn't added to the set, since a fresh GUID
        // won't turn up again.
        if (seen.contains(id))
            SetAttr(control, "controlID", NewGUIDText());
        else
            seen.insert(id);
    }
}

void Step41(TPageUpgradeContext& c)
{
    SetAttr(c.Root, "minAllowVersion", QStringLiteral("4.1"));
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        // A direction that is already stored wins, such as the "tdLeft" that Step35 derives for
        // radio buttons. The defaults fill the gap for controls that have none.
        if (!props.child("textDirection")) {
            if (IsType(control, {"CheckBox", "CheckBoxGroup", "RadioButton", "RadioButtonGroup"}))
                SetChildText(props, "textDirection", QStringLiteral("tdRight"));
            else if (IsType(control, {"LabelTextInput"}))
                SetChildText(props, "textDirection", QStringLiteral("tdLeft"));
        }
        if (IsType(control, {"Keyboard"}) && !props.child("keyboardType"))
            SetChildText(props, "keyboardType", QStringLiteral("ktLetter"));
    }
}

// ---- 4.2

// An icon's value: its attribute, or its child element of that name.
QString IconValue(pugi::xml_node icon, const char* name)
{
    // The attribute wins as soon as it exists, even if it is empty; the child element is looked at
    // only without it.
    if (pugi::xml_attribute attr = icon.attribute(name))
        return Str(attr.value());
    return ChildText(icon, name);
}

void ConvertBitmapIcon(TPageUpgradeContext& c, pugi::xml_node props)
{
    pugi::xml_node icon = props.child("icon");
    // An icon with a font name, or with a code other than -1, is drawn from a font and needs no
    // picture. A missing code counts as -1, so what is left are icons known by their ID alone.
    if (!icon || !IconValue(icon, "iconFontName").isEmpty() || ToInt(IconValue(icon, "iconCode"), -1) != -1)
        return;
    const QString id = IconValue(icon, "ID");
    const TComDataUpdateManager::TIconAssetProvider& provider = TComDataUpdateManager::IconAssetProvider();
    // Without a provider, or without an ID to ask for, the icon stays as it is and the upgrade
    // carries on.
    if (id.isEmpty() || !provider)
        return;
    const QImage image = provider(id);
    if (image.isNull())
        return;
    const QString path = PageUpgradeSteps::KeepPng(image);
    // A picture that can't be kept is logged, and the control goes without a URL. The step
    // continues, so one failed icon doesn't stop the page.
    if (path.isEmpty()) {
        TLogger::GetInstance()->Error("TComDataUpdateManager.Convert_4_2_AndBelow save bitmap error.");
        return;
    }
    SetChildText(props, "URL", path);
    // As with the help button picture, the root is flagged only after a picture was stored and its
    // path written.
    SetAttr(c.Root, PageUpdateFlagAttribute, QStringLiteral("True"));
}

void NormaliseExternalUrl(pugi::xml_node props)
{
    if (!props.child("externalURL"))
        return;
    // Step33 stored the address encoded, so it is decoded for the test and encoded again when
    // written back. Parsing the encoded form would hide the colon after the scheme.
    QString url = URLDecodeSafe(ChildText(props, "externalURL"));
    if (url.isEmpty())
        return;
    // A link typed without a scheme would not open as a web address.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        url = QStringLiteral("http://") + url;
    SetChildText(props, "externalURL", URLEncodeSafe(url));
}

void RenameTextStates(pugi::xml_node control, pugi::xml_node props)
{
    // For the types listed here the state's property "Text" is now "MultilineText". States of
    // other types keep the old name, so a type missing from this list is left unrenamed.
    if (!IsType(control, {"Button", "TextArea", "Shape", "Line", "Arrow", "StickyNote", "CallOut", "HCurly", "VCurly",
                          "LabelTextInput", "ToolTip", "CheckBoxGroup", "RadioButtonGroup", "List", "Menu", "Alert",
                          "Tree", "SiteMap", "DataGrid", "Accordion", "BrowserWindow", "TableView", "Form"}))
        return;
    for (pugi::xml_node state : props.child("states").children())
        if (Attr(state, "propName") == QLatin1String("Text"))
            SetAttr(state, "propName", QStringLiteral("MultilineText"));
}

void SetTopActionBarText(pugi::xml_node props)
{
    pugi::xml_node textSet = Child(props, "textSet");
    SetAttr(textSet, "textColor", Black);
    SetAttr(textSet, "textSize", 12);
    // The family name is written already encoded, the form Step33 gave this attribute on other
    // controls. Step42 copies it to the font element unchanged.
    SetAttr(textSet, "textFontFamily", QStringLiteral("%E5%BE%AE%E8%BD%AF%E9%9B%85%E9%BB%91"));
    SetAttr(textSet, "lineSpacingMultiple", 1);
    SetAttr(textSet, "textAlign", QStringLiteral("HaCenter"));
    SetAttr(textSet, "textVAlign", QStringLiteral("VaMiddle"));
    SetAttr(textSet, "textWordWrap", QStringLiteral("False"));
    SetAttr(textSet, "lineSpacing", 16);
    SetAttr(textSet, "useDefaultTextSize", QStringLiteral("True"));
    Child(textSet, "text");
}

void SetByType(pugi::xml_node control, pugi::xml_node props)
{
    pugi::xml_node textSet = props.child("textSet");
    if (IsType(control, {"Tab", "VerticalTabBar"})) {
        if (IsType(control, {"Tab"}))
            SetChildText(props, "tabStyle", QStringLiteral("csLean"));
        else
            SetChildText(props, "tabDirection", QStringLiteral("SmHori"));
        SetChildText(props, "tabEdge", 20);
        SetChildText(props, "radius", 0);
        SetChildText(props, "tabColor", GrayDD);
        // The selected tab takes the control's own fill colour, or white if none is stored, while
        // the other tabs get the light grey.
        SetChildText(props, "selectedColor", ToInt(Attr(props.child("basic"), "color"), 4294967295));
    } else if (IsType(control, {"SwitchIOS"})) {
        SetAttr(Basic(props), "borderColor", 0);
        SetChildText(props, "onColor", 4283094626);
        SetChildText(props, "offColor", GrayDD);
    } else if (IsType(control, {"Switch"})) {
        SetAttr(Basic(props), "color", GrayDD);
        SetChildText(props, "onColor", 4282501078);
        SetChildText(props, "offColor", 4290822336);
    } else if (IsType(control, {"CircleProgressBar"}) && textSet) {
        // The text follows the smaller side of the control: 100 by 80 gives 80 * 0.75 * 0.3 = 18.
        const double side = qMin(ToFloat(Attr(control, "w"), 0), ToFloat(Attr(control, "h"), 0));
        SetAttr(textSet, "textSize", RoundEvenInt64(side * 0.75 * 0.3));
    } else if (IsType(control, {"Top ActionBar"})) {
        SetTopActionBarText(props);
    } else if (IsType(control, {"Image"})) {
        SetChildText(props, "showText", QStringLiteral("False"));
    } else if (IsType(control, {"Tree"})) {
        SetChildText(props, "iconSize", 16);
        // The icons take the tree's text colour, so a recoloured tree keeps matching icons; the
        // table view below gets a fixed grey.
        SetChildText(props, "iconColor", ToInt(Attr(textSet, "textColor"), Gray44));
    } else if (IsType(control, {"TableView"})) {
        SetChildText(props, "iconSize", 16);
        SetChildText(props, "iconColor", Gray44);
    } else if (IsType(control, {"List"})) {
        // The old flag is read, carried over under its new name and then removed. A list that
        // never stored it gets no separator lines.
        SetChildText(props, "showSeparator", BoolText(ToBool(ChildText(props, "ShowHLine"), false)));
        props.remove_child("ShowHLine");
        SetChildText(props, "separatorColor", Gray44);
    } else if (IsType(control, {"Accordion"})) {
        SetChildText(props, "showSeparator", QStringLiteral("True"));
        SetChildText(props, "separatorColor", Gray44);
    } else if (IsType(control, {"DataGrid"})) {
        SetChildText(props, "separatorColor", Gray44);
    }
}

void SetBorders(pugi::xml_node control, pugi::xml_node props)
{
    if (IsType(control, {"TextInput", "LabelTextInput", "Switch", "TitleWindow", "Search", "SwitchIOS",
                         "NumericStepper", "PointyButton", "ProgressBar"}))
        SetAttr(Basic(props), "borderVisible", QStringLiteral("True"));
    else if (IsType(control, {"ImageCarousel", "ContentPanel", "Image"}))
        SetAttr(Basic(props), "borderVisible", QStringLiteral("False"));
    // This is a second, independent test and not a further branch of the chain above, because
    // types such as TitleWindow and PointyButton need both the visibility and the colour.
    if (IsType(control, {"TextArea", "Menu", "MenuBar", "TitleWindow", "Tree", "DataGrid", "Tab", "PointyButton",
                         "TableView", "Accordion", "GroupBox", "SwitchIOS", "VerticalTabBar"}))
        SetAttr(Basic(props), "borderColor", Gray44);
}

void Step42(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        ConvertBitmapIcon(c, props);
        NormaliseExternalUrl(props);
        RenameTextStates(control, props);
        SetByType(control, props);
        SetBorders(control, props);
        // This comes after SetByType, which may have just added the textSet of a "Top ActionBar".
        // Done earlier, that control would get no font element.
        if (pugi::xml_node textSet = props.child("textSet"))
            SetAttr(Child(textSet, "font"), "family", Attr(textSet, "textFontFamily"));
    }
}

// ---- 4.3, 4.4

void KeepFirstChild(pugi::xml_node parent)
{
    // Removes from the end until the first and last child are the same node, so three children
    // take two removals. With no children both are null and therefore equal, and the loop doesn't
    // start.
    while (parent && parent.first_child() != parent.last_child())
        parent.remove_child(parent.last_child());
}

void Step43(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        if (!IsType(control, {"BrowserWindow"}))
            continue;
        KeepFirstChild(Props(control).child("links"));
        KeepFirstChild(Props(control).child("interactiveData"));
    }
}

void Step44(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        if (IsType(control, {"HSlider", "VSlider"})) {
            SetChildText(props, "trackColor", Black);
            SetChildText(props, "indicatorColor", Black);
            SetChildText(props, "sliderShapeType", QStringLiteral("SIncisive"));
        } else if (IsType(control, {"Tree"})) {
            SetChildText(props, "iconVisible", QStringLiteral("True"));
            pugi::xml_node textSet = props.child("textSet");
            // A row is the text size plus 16: size 14 gives 30. A missing size counts as 16, which
            // gives the same 32 as a tree without textSet.
            SetChildText(props, "itemHeight", textSet ? ToInt(Attr(textSet, "textSize"), 16) + 16 : 32);
        }
    }
}

// ---- 4.5, 4.6

void FillPopupContent(pugi::xml_node content, pugi::xml_node wrapped, const QString& alias)
{
    pugi::xml_node props = content.append_child("controlProperties");
    pugi::xml_node basic = props.append_child("basic");
    // The colour 16777215 is 0x00FFFFFF, white with zero alpha, so the new layer itself is
    // invisible.
    const char* values[][2] = {{"color", "16777215"}, {"borderVisible", "False"}, {"borderColor", "4284900966"},
                               {"isAutoSize", "False"}, {"status", "MsEnabled"}, {"opacity", "1"},
                               {"isCommentCom", "False"}, {"canMove", "True"}, {"alias", "content"}, {"rotation", "0"}};
    for (const auto& value : values)
        SetAttr(basic, value[0], Str(value[1]));
    props.append_child("states");
    SetChildText(props, "verticalScrollbarShow", QStringLiteral("False"));
    SetChildText(props, "verticalScrollbarProgress", QStringLiteral("0"));
    SetChildText(props, "horizontalScrollbarShow", QStringLiteral("False"));
    SetChildText(props, "horizontalScrollbarProgress", QStringLiteral("0"));
    pugi::xml_node links = props.append_child("links");
    SetAttr(links, "eventType", QStringLiteral("AtClick"));
    SetAttr(links, "animate", QStringLiteral("AmNone"));
    SetAttr(links, "animateAutoDelay", 0);
    SetAttr(links, "animateDuration", 500);
    pugi::xml_node link = links.append_child("link");
    SetAttr(link, "targetPageID", QString());
    SetAttr(link, "linkType", QStringLiteral("ltPageLink"));
    SetAttr(link, "isApplyIncludePage", QStringLiteral("False"));
    SetAttr(link, "title", QString());
    // This makes a deep copy; the original stays valid until WrapPopupContent removes it. The copy
    // moves to 0,0 because the new layer has taken over its old position.
    pugi::xml_node member = props.append_child("groupChildrenDescriptors").append_copy(wrapped);
    SetAttr(member, "zOrder", 0);
    SetAttr(member, "x", 0);
    SetAttr(member, "y", 0);
    SetAttr(member, "alias", alias);
}

void WrapPopupContent(pugi::xml_node wrapped, const QString& alias)
{
    // The new layer goes in directly before the control it wraps, so it keeps that control's place
    // among its siblings.
    pugi::xml_node content = wrapped.parent().insert_child_before("control", wrapped);
    SetAttr(content, "controlID", NewGUIDText());
    SetAttr(content, "controlTypeID", QStringLiteral("PopupPanelContent"));
    SetAttr(content, "isShow", QStringLiteral("True"));
    SetAttr(content, "caption", URLEncodeSafe(MessageText(TVellMessageID::msgUnknown) + QStringLiteral("...")));
    // The layer takes over position, size and stacking order. Whole numbers are written, and a
    // missing value becomes 0.
    for (const char* name : {"x", "y", "w", "h", "measuredW", "measuredH", "zOrder"})
        SetAttr(content, name, ToInt(Attr(wrapped, name), 0));
    SetAttr(content, "locked", QStringLiteral("True"));
    SetAttr(content, "sizeLocked", QStringLiteral("False"));
    FillPopupContent(content, wrapped, alias);
    // The removal must come last. Everything above still reads from wrapped, and its handle is
    // invalid afterwards.
    wrapped.parent().remove_child(wrapped);
}

void Step45(TPageUpgradeContext& c)
{
    // Looks at the controls directly on the page, not at nested ones.
    for (pugi::xml_node control : ChildControls(c.Work)) {
        pugi::xml_node props = Props(control);
        if (!props || !IsType(control, {"AlertWindow", "PopupMenu"}))
            continue;
        for (pugi::xml_node inner : AllControls(props)) {
            if (IsType(inner, {"Alert", "List", "Menu"})) {
                WrapPopupContent(inner, IsType(control, {"AlertWindow"}) ? QStringLiteral("alert") : QStringLiteral("menu"));
                // The first match is wrapped and the search ends. Going on would be wrong: the
                // list was collected before the change and may hold controls that were inside the
                // removed original.
                break;
            }
        }
    }
}

void Step46(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        pugi::xml_node props = Props(control);
        // The presence test keeps fields without a placeholder from getting an empty one.
        if (IsType(control, {"TextInput", "TextField"}) && props.child("placeHolder"))
            SetChildText(props, "placeHolder", URLEncodeSafe(ChildText(props, "placeHolder")));
    }
}

// ---- 4.7

void SetBorderMode(pugi::xml_node props)
{
    QStringList sides;
    const char* names[][2] = {{"rectangleBorderLeftVisible", "bmLeft"}, {"rectangleBorderTopVisible", "bmTop"},
                              {"rectangleBorderRightVisible", "bmRight"}, {"rectangleBorderBottomVisible", "bmBottom"}};
    for (const auto& name : names) {
        // Four separate flags become one list in the order left, top, right, bottom. With left and
        // bottom set the result is "[bmLeft,bmBottom]"; a missing flag counts as off, and no sides
        // give "[]".
        if (ToBool(ChildText(props, name[0]), false))
            sides << Str(name[1]);
        props.remove_child(name[0]);
    }
    SetChildText(props, "borderMode", "[" + sides.join(',') + "]");
}

void AttributesToChildren(pugi::xml_node from, pugi::xml_node to)
{
    for (pugi::xml_attribute attr : from.attributes())
        SetChildText(to, attr.name(), Str(attr.value()));
}

QString AreaEntry(pugi::xml_node area)
{
    QString coords = Attr(area, "coords").trimmed();
    coords.remove('(').remove(')');
    const QStringList parts = coords.split(',');
    // Coordinates that don't have four parts leave the zeros, so there is still one entry for each
    // area and the positions in the list stay aligned. "(0,10.4,50,30)" gives left 0, top 10,
    // right 50, bottom 30.
    qint64 v[4] = {0, 0, 0, 0};
    if (parts.size() == 4)
        for (int i = 0; i < 4; ++i)
            v[i] = RoundEvenInt64(ToFloat(parts[i], 0));
    return QStringLiteral("{\"left\":%1,\"top\":%2,\"right\":%3,\"bottom\":%4}").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

void FlattenProperties(pugi::xml_node control, pugi::xml_node props)
{
    if (pugi::xml_node basic = props.child("basic")) {
        // BuildBasic left flat elements such as status and opacity in props, so the grouped value
        // is written over them here. The group holds the newer value.
        AttributesToChildren(basic, props);
        props.remove_child(basic);
    }
    if (pugi::xml_node textSet = props.child("textSet")) {
        AttributesToChildren(textSet, props);
        // These two are elements, not attributes, so they are moved whole. It has to happen before
        // textSet is removed, or they would go with it.
        for (const char* name : {"font", "text"})
            if (pugi::xml_node moved = textSet.child(name))
                props.append_move(moved);
        props.remove_child(textSet);
    }
    if (IsType(control, {"DataGrid", "CheckBoxGroup", "RadioButtonGroup", "SiteMap"})) {
        QStringList entries;
        // The areas must be collected while links is still inside props, since the loop below
        // empties it.
        for (pugi::xml_node area : AllNamed(props.child("links"), "area"))
            entries << AreaEntry(area);
        SetChildText(control, "itemRect", "[" + entries.join(',') + "]");
    }
    // Takes the first child until none is left, because moving a node changes its siblings and
    // would upset a normal loop. pugixml keeps handles valid when a node is moved, so nested
    // controls already listed by Step47 can still be processed.
    while (pugi::xml_node child = props.first_child())
        control.append_move(child);
    AttributesToChildren(props, control);
    control.remove_child(props);
}

void Step47(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        // The side flags and the new borderMode belong to props, so this runs before the
        // flattening carries everything over to the control.
        if (IsType(control, {"Shape", "Circle"}))
            SetBorderMode(props);
        FlattenProperties(control, props);
        // These four turn from attributes into child elements, while id, type, position and size
        // stay attributes. From this step on isShow has to be read as a child, as IsHidden does.
        for (const char* name : {"isShow", "caption", "locked", "sizeLocked"}) {
            if (pugi::xml_attribute attr = control.attribute(name)) {
                SetChildText(control, name, Str(attr.value()));
                control.remove_attribute(attr);
            }
        }
        if (IsType(control, {"Image"})) {
            static const char* modes[] = {"fmFit", "fmFill", "fmStretch", "fmTile", "fmCenter"};
            const qint64 mode = ToInt(ChildText(control, "fitMode"), 0);
            // The number becomes a name: 2, which ConvertHelpButton wrote, gives "fmStretch".
            // Numbers outside 0 to 4 give "fmFit".
            SetChildText(control, "fitMode", Str(mode >= 0 && mode <= 4 ? modes[mode] : modes[0]));
        }
        if (IsType(control, {"Image", "Icon"})) {
            // Renaming the node keeps its value and its place; just the first letter changes case.
            if (pugi::xml_node flip = control.child("FlipHorizontal"))
                flip.set_name("flipHorizontal");
            if (pugi::xml_node flip = control.child("FlipVertical"))
                flip.set_name("flipVertical");
        }
    }
}

// ---- 4.8, 4.9

bool IsContainer(pugi::xml_node control)
{
    return IsType(control, {"__group__", "Master", "ContentPanel", "Panel", "ImageCarousel", "ScrollView",
                            "ScrollViewContentPanel", "AlarmIcon2", "IconLabel2", "IconButton2", "AvatarEx2",
                            "CompositeComboBox"});
}

// Reads the child element that Step47 created, so it works on the flat layout. A control without
// the element counts as visible.
bool IsHidden(pugi::xml_node control) { return !ToBool(ChildText(control, "isShow"), true); }

void Step48(TPageUpgradeContext& c)
{
    // When a container directly on the page is hidden, its hidden descendants at any depth are set
    // to shown. The container stays hidden, so it alone carries the state and showing it brings
    // back all of its content.
    for (pugi::xml_node control : ChildControls(c.Work)) {
        if (!IsContainer(control) || !IsHidden(control))
            continue;
        for (pugi::xml_node member : AllControls(control.child("groupChildrenDescriptors")))
            if (IsHidden(member))
                SetChildText(member, "isShow", QStringLiteral("True"));
    }
    std::vector<pugi::xml_node> controls = AllControls(c.Work);
    // This pass handles hidden containers nested inside visible ones, innermost first. An inner
    // container must release its members before an outer one marks it as shown; in the other order
    // it would no longer count as hidden, and its members would stay hidden.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (!IsContainer(*it) || !IsHidden(*it))
            continue;
        for (pugi::xml_node member : ChildControls(it->child("groupChildrenDescriptors")))
            if (IsHidden(member))
                SetChildText(member, "isShow", QStringLiteral("True"));
    }
}

pugi::xml_node MemberOfType(const std::vector<pugi::xml_node>& members, const char* type)
{
    // Reads two entries without a check, so the list must hold at least two, which TakeMemberLooks
    // makes sure of. If both have the type, the second wins; if neither has, the result is a null
    // node.
    if (IsType(members[1], {type}))
        return members[1];
    return IsType(members[0], {type}) ? members[0] : pugi::xml_node();
}

void TakeMemberLooks(pugi::xml_node avatar, pugi::xml_node members)
{
    const std::vector<pugi::xml_node> list = ChildControls(members);
    // An avatar is expected to consist of two members. With any other number nothing is taken
    // over, yet Step49 still removes the members and changes the type.
    if (list.size() != 2)
        return;
    if (pugi::xml_node shape = MemberOfType(list, "Shape"))
        for (const char* name : {"borderVisible", "borderColor", "thickness"})
            if (shape.child(name))
                SetChildText(avatar, name, ChildText(shape, name));
    if (pugi::xml_node icon = MemberOfType(list, "Icon")) {
        if (pugi::xml_node iconData = icon.child("icon"))
            avatar.append_copy(iconData);
        SetChildText(avatar, "URL", ChildText(icon, "URL"));
    }
}

void Step49(TPageUpgradeContext& c)
{
    // Deepest first: removing an avatar's members frees any avatar inside.
    std::vector<pugi::xml_node> controls = AllControls(c.Root);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        pugi::xml_node control = *it;
        if (!IsType(control, {"AvatarEx"}))
            continue;
        pugi::xml_node members = control.child("groupChildrenDescriptors");
        // The looks must be taken before the next line removes the members they come from.
        TakeMemberLooks(control, members);
        control.remove_child(members);
        const char* names[][2] = {{"avatartype", "avatarType"}, {"avatarbordcolor", "avatarBackgroundColor"},
                                  {"avatarcolor", "avatarColor"}, {"colorstyle", "avatarColorStyle"},
                                  {"avatarshapestyle", "avatarShapeStyle"}};
        // The value is copied under the new name and the old element stays in place. Names that
        // were not stored add nothing.
        for (const auto& name : names)
            if (control.child(name[0]))
                SetChildText(control, name[1], ChildText(control, name[0]));
        SetAttr(control, "controlTypeID", QStringLiteral("AvatarEx2"));
    }
}

} // namespace

TPageUpgradeStep PageUpgradeSteps::FindLateStep(const QString& version)
{
    // Works like the table for the early steps: built once, matched by exact text, nullptr for any
    // version that isn't listed.
    static const QHash<QString, TPageUpgradeStep> steps = {
        {"4.0", Step40}, {"4.1", Step41}, {"4.2", Step42}, {"4.3", Step43}, {"4.4", Step44},
        {"4.5", Step45}, {"4.6", Step46}, {"4.7", Step47}, {"4.8", Step48}, {"4.9", Step49}};
    return steps.value(version, nullptr);
}
