// Page upgrade steps "2.1" to "3.8": from the first stored page layout to
// the grouped property layout ("basic", "textSet") with ARGB colours.
#include "base/core/TextCoding.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellPageUpgrade.h"
#include "model/document/UVellPageUpgradeXml.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

using namespace PageUpgradeXml;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// Colours are stored as decimal text of an unsigned 32-bit ARGB value, so constants and arithmetic
// use qint64. In a qint32, opaque white would be -1, and that text would end up in the page.
const qint64 White = 4294967295;   // 0xFFFFFFFF
const qint64 Gray66 = 4284900966;  // 0xFF666666

// ---- Helpers.

// Colour element C and opacity element A become one ARGB colour element C.
void MergeColor(pugi::xml_node props, const char* colorName, const char* alphaName)
{
    const qint64 color = ToInt(ChildText(props, colorName), 0);
    pugi::xml_node alphaNode = props.child(alphaName);
    const QString alphaText = Str(alphaNode.child_value());
    // child_value() of a missing pugixml node is an empty string, so a missing alpha element and
    // an empty one both count as 1.0, fully opaque.
    const double alpha = alphaText.isEmpty() ? 1.0 : ToFloat(alphaText, 1.0);
    // Both values have been read by now. The result reuses the colour's element name, so the old
    // pair goes first and no alpha element is left that a later merge could apply a second time.
    props.remove_child(colorName);
    props.remove_child(alphaName);
    SetChildText(props, colorName, qint64(RgbToArgb(color, alpha)));
}

// MergeColor writes the colour element even if there was none. This guard keeps optional colours
// from being invented; an alpha element without its colour stays where it is.
void MergeIfPresent(pugi::xml_node props, const char* colorName, const char* alphaName)
{
    if (props.child(colorName))
        MergeColor(props, colorName, alphaName);
}

pugi::xml_node EnsureBasic(pugi::xml_node props) { return Child(props, "basic"); }

// Numbers the direct "control" children 0, 1, 2 and so on in document order, whatever numbers they
// had. Other child elements take no number, and nested controls are left to the caller.
void RenumberZOrder(pugi::xml_node parent)
{
    int index = 0;
    for (pugi::xml_node control : parent.children("control"))
        SetAttr(control, "zOrder", index++);
}

// ---- 2.x

void Step21(TPageUpgradeContext& c)
{
    // On these three platforms each links element ends up with "AmNone", whatever number it held.
    const bool flat = c.Platform == int(TVellPlatform::MtWeb) || c.Platform == int(TVellPlatform::MtDesktop)
        || c.Platform == int(TVellPlatform::MtBlank);
    // The old numeric animation code is the index into this table, so the order of entries must
    // not change. Codes 0 and 5 both give "AmNone", and 6 gives "AmFade".
    static const char* names[] = {"AmNone", "AmSlideLeft", "AmSlideRight", "AmSlideUp", "AmSlideDown", "AmNone", "AmFade"};
    for (pugi::xml_node links : AllNamed(c.Work, "links")) {
        if (flat) {
            SetAttr(links, "animate", QStringLiteral("AmNone"));
            continue;
        }
        const qint64 value = ToInt(Attr(links, "animate"), 0);
        // A code outside the table, such as 7, stays in the page as it was. Without the range
        // check it would read past the end of names.
        if (value >= 0 && value <= 6)
            SetAttr(links, "animate", Str(names[value]));
    }
}

void Step22(TPageUpgradeContext& c)
{
    // These three elements are the first texts to be stored encoded. Step32 and Step33 do the same
    // for captions, titles, font families and aliases, and later steps rely on it when they
    // compare or split text.
    for (const char* name : {"text", "remarkText", "title"}) {
        for (pugi::xml_node node : AllNamed(c.Work, name)) {
            // The first child is encoded if it is character data. An element of the same name that
            // wraps other elements, or that is empty, is left alone.
            pugi::xml_node text = node.first_child();
            if (text && (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata))
                text.set_value(Utf8(URLEncodeSafe(Str(text.value()))).constData());
        }
    }
}

void Step23(TPageUpgradeContext& c)
{
    // The function calls itself by name, which a lambda held in an auto variable cannot do, hence
    // std::function. Each group's members start again at 0, independent of the numbering around
    // the group.
    std::function<void(pugi::xml_node)> number = [&](pugi::xml_node parent) {
        RenumberZOrder(parent);
        for (pugi::xml_node control : parent.children("control")) {
            pugi::xml_node members = Props(control).child("groupChildrenDescriptors");
            // The descent goes into "__group__" controls; members of other container types keep
            // the numbers they have.
            if (TypeOf(control) == QLatin1String("__group__") && members)
                number(members);
        }
    };
    number(c.Work);
}

// The page needs no change at this version. The entry still matters in the table, because
// FindEarlyStep answers nullptr for a version it doesn't list.
void Step24(TPageUpgradeContext&) {}

void Step25(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        pugi::xml_node props = Props(control);
        // The test for an existing radius element keeps this from adding one to rectangles that
        // never stored a radius.
        if (TypeOf(control) == QLatin1String("Shape") && ChildText(props, "shapeBorderType") == QLatin1String("SbRectangle")
            && props.child("radius"))
            SetChildText(props, "radius", QStringLiteral("0"));
    }
}

void Step26(TPageUpgradeContext& c)
{
    // The element is emptied but kept. Step27 then finds no backgroundColor in it and can supply
    // the default page background.
    if (pugi::xml_node param = c.Root.child("param")) {
        param.remove_attributes();
        param.remove_children();
    }
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props || !IsType(control, {"Phone", "IPhone"}))
            continue;
        // The old opacity has to be copied before it is overwritten. With the two lines swapped,
        // isTransparent would be "1" for each phone frame.
        SetChildText(props, "isTransparent", ChildText(props, "opacity"));
        SetChildText(props, "opacity", QStringLiteral("1"));
    }
}

void Step27(TPageUpgradeContext& c)
{
    // A root that holds a "controls" element directly gets no page background here.
    if (c.Root.child("controls"))
        return;
    pugi::xml_node param = Child(c.Root, "param");
    // A missing colour and a stored 0 are treated alike: both are replaced by the old default
    // background from the options. Any other number is kept.
    if (ToInt(ChildText(param, "backgroundColor"), 0) == 0)
        SetChildText(param, "backgroundColor", qint64(AppOption()->Worker()->OldPageWorkerBackground));
}

void Step28(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        // The colours below replace whatever the control had. Colour and alpha are still separate
        // elements at this stage; Step30 joins them, so a colour set here without its alpha counts
        // as opaque there.
        if (IsType(control, {"Button"})) {
            SetChildText(props, "borderColor", Gray44);
        } else if (IsType(control, {"StatusBar(IOS)", "StatusBar(Android)"})) {
            SetChildText(props, "backgroundColor", Black);
            SetChildText(props, "backgroundAlpha", 1);
        } else if (IsType(control, {"COM_NAVIGATIONBAR"})) {
            // 4288256409 is 0xFF999999, an opaque mid grey.
            SetChildText(props, "backgroundColor", 4288256409);
            SetChildText(props, "backgroundAlpha", 1);
        }
    }
}

// The old background colour as a 32-bit integer, 0 when it is none.
qint64 OldBackground(pugi::xml_node props)
{
    bool ok = false;
    // The text is parsed as a signed 32-bit number: "-1" is accepted as -1, while "4294967295" is
    // out of range, clears ok and gives 0.
    const qint32 value = ChildText(props, "backgroundColor").trimmed().toInt(&ok);
    return ok ? value : 0;
}

void Step29(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        if (IsType(control, {"ScopeBar", "ButtonBar", "LabelTextInput", "Search", "Form"})) {
            SetChildText(props, "borderColor", Gray44);
            SetChildText(props, "borderAlpha", QStringLiteral("1"));
            // ScopeBar and ButtonBar get the new border but keep their own background; the other
            // three types also get an opaque white one.
            if (!IsType(control, {"ScopeBar", "ButtonBar"})) {
                SetChildText(props, "backgroundColor", White);
                SetChildText(props, "backgroundAlpha", QStringLiteral("1"));
            }
        } else if (IsType(control, {"DateTimePicker", "NumericStepper", "ComboBox"})) {
            // For these types the old background colour becomes the border colour, so it must be
            // read before white replaces it. A control with backgroundColor 255 and
            // backgroundAlpha 0.5 ends with borderColor 255, borderAlpha 0.5 and an opaque white
            // background.
            SetChildText(props, "borderColor", OldBackground(props));
            SetChildText(props, "borderAlpha", ChildText(props, "backgroundAlpha"));
            SetChildText(props, "backgroundColor", White);
            SetChildText(props, "backgroundAlpha", QStringLiteral("1"));
            // ComboBox keeps its text colour; the other two are reset to opaque black.
            if (!IsType(control, {"ComboBox"})) {
                SetChildText(props, "textColor", Black);
                SetChildText(props, "textAlpha", QStringLiteral("1"));
            }
        } else if (IsType(control, {"ProgressBar"})) {
            const double alpha = ToFloat(ChildText(props, "backgroundAlpha"), 1.0);
            // Colour and alpha are joined here already, because indicatorColor has no alpha
            // element of its own and is not among the colours Step30 merges. The background pair
            // itself stays for Step30.
            const qint64 indicator = RgbToArgb(OldBackground(props), alpha);
            SetChildText(props, "borderColor", Gray44);
            SetChildText(props, "borderAlpha", QStringLiteral("1"));
            SetChildText(props, "indicatorColor", indicator);
            SetChildText(props, "trackColor", White);
        } else if (IsType(control, {"LinkBar", "BreadCrumbs"})) {
            SetChildText(props, "gap", QStringLiteral("12"));
        }
    }
}

// ---- 3.0

void ConvertCanvas(pugi::xml_node control, pugi::xml_node props)
{
    // The type changes even if the control has no properties, which is why this comes before the
    // early return.
    SetAttr(control, "controlTypeID", QStringLiteral("Shape"));
    if (!props)
        return;
    QString shape = ChildText(props, "shapeBorderType");
    auto same = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
    // The default radius of 18 depends on the original shape name, so this test must run before
    // the name is rewritten below. A radius that is already stored is kept.
    if ((same(shape, "SbRoundDotRectangle") || same(shape, "SbRoundRectangle")) && ChildText(props, "radius").isEmpty())
        SetChildText(props, "radius", QStringLiteral("18"));
    if (!shape.isEmpty()) {
        // A dotted outline is no longer a shape of its own: it becomes a rectangle with a dash
        // mode.
        if (same(shape, "SbRoundDotRectangle")) {
            shape = QStringLiteral("SbRectangle");
            SetChildText(props, "dashMode", QStringLiteral("SdDash"));
        }
    } else {
        // With no shape name, the older borderType decides. A missing borderType or
        // "BtRoundRectangle" falls into an empty branch and leaves the radius as it is,
        // "BtDottedLine" adds the dash mode, and any other value gives square corners through
        // radius 0.
        const pugi::xml_node borderType = props.child("borderType");
        const QString border = Str(borderType.child_value());
        shape = QStringLiteral("SbRectangle");
        if (!borderType) {
        } else if (border == QLatin1String("BtRoundRectangle")) {
        } else if (border == QLatin1String("BtDottedLine")) {
            SetChildText(props, "dashMode", QStringLiteral("SdDash"));
        } else {
            SetChildText(props, "radius", QStringLiteral("0"));
        }
    }
    // The stored name takes the exact spelling of this list, so "sbellipse" becomes "SbEllipse". A
    // name that is not listed, such as "SbRoundRectangle", becomes "SbRectangle"; its rounding
    // lives on in radius.
    QString stored = QStringLiteral("SbRectangle");
    for (const char* name : {"SbEllipse", "SbRectangle", "SbDiamond", "SbStar", "SbParallelogram", "SbTriangle"})
        if (same(shape, name))
            stored = Str(name);
    SetChildText(props, "shapeBorderType", stored);
}

// Joins the values of the style attributes that are present, in this fixed order, and drops the
// attribute names. Attributes with the values a and b give "[a,b]"; an element with none of the
// four gives "[]".
QString StylesText(pugi::xml_node styles)
{
    QStringList parts;
    for (const char* name : {"bold", "italic", "underLine", "strikeOut"})
        if (pugi::xml_attribute attr = styles.attribute(name))
            parts << Str(attr.value());
    return "[" + parts.join(',') + "]";
}

// Copies the flat elements into attributes of a new "basic" element and leaves the sources in
// place. The colours are taken over as text, so MergeColor must have turned them into ARGB first,
// which Step30 sees to.
void BuildBasic(pugi::xml_node props)
{
    pugi::xml_node basic = props.append_child("basic");
    // A missing element and an empty one both take the fallback.
    auto textOr = [&](const char* name, const QString& fallback) {
        const QString text = ChildText(props, name);
        return text.isEmpty() ? fallback : text;
    };
    SetAttr(basic, "isAutoSize", BoolText(ToBool(ChildText(props, "isAutoSize"), false)));
    SetAttr(basic, "status", textOr("status", QStringLiteral("MsEnabled")));
    SetAttr(basic, "opacity", textOr("opacity", QStringLiteral("1")));
    SetAttr(basic, "isCommentCom", QStringLiteral("False"));
    SetAttr(basic, "canMove", QStringLiteral("True"));
    SetAttr(basic, "alias", QString());
    // The source element is spelled "borderVisiable" and the new attribute "borderVisible". Both
    // spellings are part of the stored format, and a missing source means a visible border.
    SetAttr(basic, "borderVisible", BoolText(ToBool(ChildText(props, "borderVisiable"), true)));
    SetAttr(basic, "borderColor", textOr("borderColor", QString::number(Gray44)));
    SetAttr(basic, "color", textOr("backgroundColor", QString::number(Black)));
}

// Unlike BuildBasic, this moves the values: each flat text element is removed once its value is in
// "textSet". The text itself stays a child element, while the other settings become attributes.
void BuildTextSet(pugi::xml_node props)
{
    pugi::xml_node textSet = props.append_child("textSet");
    if (pugi::xml_node old = props.child("text")) {
        SetChildText(textSet, "text", Str(old.child_value()));
        props.remove_child(old);
    }
    const QString color = ChildText(props, "textColor"), alpha = ChildText(props, "textAlpha");
    qint64 textColor = Black;
    // The colour counts only if both colour and alpha are stored; otherwise the text is black. A
    // merged value of 0, which would be invisible, is replaced by black as well.
    if (!color.isEmpty() && !alpha.isEmpty()) {
        textColor = RgbToArgb(qint32(ToInt(color, 0)), ToFloat(alpha, 1.0));
        if (textColor == 0)
            textColor = Black;
    }
    props.remove_child("textColor");
    props.remove_child("textAlpha");
    SetAttr(textSet, "textColor", textColor);
    for (const char* name : {"textSize", "textFontFamily", "textAlign", "textVAlign", "useDefaultTextSize"}) {
        // A setting that was not stored gets no attribute, so readers of textSet must supply their
        // own fallback.
        if (pugi::xml_node old = props.child(name)) {
            SetAttr(textSet, name, Str(old.child_value()));
            props.remove_child(old);
        }
    }
    if (pugi::xml_node styles = props.child("textStyles")) {
        SetAttr(textSet, "textStyles", StylesText(styles));
        props.remove_child(styles);
    }
}

// A colour name or an integer in decimal, "$" or "0x" notation.
qint64 PlatformColor(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Plain decimal is tried first. Base 10 rejects "$" and "0x", so those texts fall through to
    // the hexadecimal parse, where "$FF" loses one character, "0xFF" loses two, and both give 255.
    qint64 value = t.toLongLong(&ok);
    if (!ok && (t.startsWith('$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)))
        value = t.mid(t.startsWith('$') ? 1 : 2).toLongLong(&ok, 16);
    // The cast wraps negative numbers into the unsigned range, so "-1" becomes 4294967295. No
    // alpha is added: "$FF0000" stays 16711680, with a zero alpha byte.
    if (ok)
        return quint32(value);
    // "clRed" is looked up as "Red" and gives 4294901760, opaque red. A name that QColor doesn't
    // know, such as "clBtnFace", ends at the grey fallback below.
    QString name = t;
    if (name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        name = name.mid(2);
    if (!name.isEmpty() && QColor::isValidColorName(name))
        return QColor(name).rgba();
    return 4293980400; // 0xFFF0F0F0
}

void Step30(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        // The new id is given before the check for properties, so controls without any receive one
        // too.
        SetAttr(control, "controlID", NewGUIDText());
        pugi::xml_node props = Props(control);
        if (TypeOf(control) == QLatin1String("Canvas"))
            ConvertCanvas(control, props);
        if (TypeOf(control) == QLatin1String("LetterNavigation") && props) {
            // These two are written before the merge below, so the pair 0 and 1 goes through
            // MergeColor and reaches "color" in "basic" like any other background.
            SetChildText(props, "backgroundColor", QStringLiteral("0"));
            SetChildText(props, "backgroundAlpha", QStringLiteral("1"));
        }
        if (!props)
            continue;
        // The merges must precede BuildBasic, which copies the background and border colours as
        // finished ARGB values. The background is merged even if absent; the others are optional.
        // The text colour is missing from this list because BuildTextSet joins it with its alpha
        // itself.
        MergeColor(props, "backgroundColor", "backgroundAlpha");
        MergeIfPresent(props, "borderColor", "borderAlpha");
        MergeIfPresent(props, "selectedColor", "selectedAlpha");
        MergeIfPresent(props, "iconColor", "iconAlpha");
        MergeIfPresent(props, "ForegroundColor", "ForegroundAlpha");
        MergeIfPresent(props, "textBackgroundColor", "textBackgroundAlpha");
        MergeIfPresent(props, "textBorderColor", "textBorderAlpha");
        BuildBasic(props);
        BuildTextSet(props);
        if (pugi::xml_node links = props.child("links"))
            SetAttr(links, "eventType", QStringLiteral("AtClick"));
        // This colour may be stored as a name or in hexadecimal, so it is brought to a plain
        // number here.
        if (pugi::xml_node interlace = props.child("interlaceColor"))
            SetChildText(props, "interlaceColor", PlatformColor(Str(interlace.child_value())));
    }
}

// ---- 3.1 .. 3.4

void Step31(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        for (pugi::xml_node link : Props(control).child("links").children()) {
            // Text and comment nodes can't carry attributes, so they are passed over.
            if (link.type() != pugi::node_element)
                continue;
            SetAttr(link, "linkType", QStringLiteral("ltPageLink"));
            SetAttr(link, "isApplyIncludePage", QStringLiteral("False"));
        }
    }
}

// An absent attribute stays absent; a present one is encoded in place.
void EncodeAttr(pugi::xml_node node, const char* name)
{
    if (pugi::xml_attribute attr = node.attribute(name))
        attr.set_value(Utf8(URLEncodeSafe(Str(attr.value()))).constData());
}

void Step32(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Work)) {
        EncodeAttr(control, "caption");
        // children() of a null pugixml node is an empty range, so a control without
        // interactiveData needs no test of its own.
        for (pugi::xml_node item : Props(control).child("interactiveData").children()) {
            EncodeAttr(item, "title");
            EncodeAttr(item.child("events"), "title");
        }
    }
}

// There is no presence test here, unlike in EncodeAttr: the write takes place even when the
// element is missing and its text is therefore empty.
void EncodeChild(pugi::xml_node parent, const char* name)
{
    SetChildText(parent, name, URLEncodeSafe(ChildText(parent, name)));
}

void Step33(TPageUpgradeContext& c)
{
    if (pugi::xml_node param = c.Root.child("param")) {
        EncodeChild(param, "remark");
        EncodeChild(param, "fontFamily");
    }
    // Goes through the property elements by name instead of through the controls. The textSet and
    // basic elements it looks for are those that Step30 built.
    for (pugi::xml_node props : AllNamed(c.Root, "controlProperties")) {
        if (pugi::xml_node textSet = props.child("textSet"))
            SetAttr(textSet, "textFontFamily", URLEncodeSafe(Attr(textSet, "textFontFamily")));
        if (pugi::xml_node basic = props.child("basic"))
            SetAttr(basic, "alias", URLEncodeSafe(Attr(basic, "alias")));
        EncodeChild(props, "externalURL");
    }
}

void Step34(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (TypeOf(control) == QLatin1String("StickyNote") && props)
            SetChildText(props, "isShowTabBar", QStringLiteral("True"));
        if (TypeOf(control) == QLatin1String("Panel") && props.child("basic"))
            SetAttr(props.child("basic"), "borderVisible", QStringLiteral("False"));
    }
}

// ---- 3.5

QString DefaultLineCaption(const QString& type)
{
    // The caption is returned encoded because stored texts have been encoded since Step22, and
    // Step35 compares against them directly. It follows the language in use during the upgrade, so
    // a default caption written under another language is not recognised and stays.
    if (LanguageManager().CurrentLocale() != TVellLanguageLocale::mslChinese)
        return URLEncodeSafe(type);
    return URLEncodeSafe(type == QLatin1String("Line") ? QStringLiteral("线段") : QStringLiteral("箭头"));
}

// Adds a locked "Border" control as a member of the panel, at 0,0 and with the panel's width and
// height. It starts invisible, with a white fill value and a solid line of thickness 1.
void AppendFrameMember(pugi::xml_node panel, pugi::xml_node members)
{
    pugi::xml_node frame = members.append_child("control");
    SetAttr(frame, "controlID", NewGUIDText());
    SetAttr(frame, "controlTypeID", QStringLiteral("Border"));
    SetAttr(frame, "isShow", QStringLiteral("True"));
    SetAttr(frame, "caption", QStringLiteral("Border"));
    SetAttr(frame, "x", 0);
    SetAttr(frame, "y", 0);
    SetAttr(frame, "w", ToInt(Attr(panel, "w"), 0));
    SetAttr(frame, "h", ToInt(Attr(panel, "h"), 0));
    SetAttr(frame, "measuredW", 0);
    SetAttr(frame, "measuredH", 0);
    SetAttr(frame, "zOrder", 0);
    SetAttr(frame, "locked", QStringLiteral("True"));
    SetAttr(frame, "sizeLocked", QStringLiteral("False"));
    SetAttr(frame, "isInGroup", 0);
    pugi::xml_node props = frame.append_child("controlProperties");
    pugi::xml_node basic = props.append_child("basic");
    SetAttr(basic, "color", QStringLiteral("4294967295"));
    SetAttr(basic, "borderVisible", QStringLiteral("False"));
    SetAttr(basic, "borderColor", QStringLiteral("4282664004"));
    SetAttr(basic, "isAutoSize", QStringLiteral("False"));
    SetAttr(basic, "status", QStringLiteral("MsEnabled"));
    SetAttr(basic, "opacity", 1);
    SetAttr(basic, "isCommentCom", QStringLiteral("False"));
    SetAttr(basic, "canMove", QStringLiteral("True"));
    SetAttr(basic, "alias", QStringLiteral("borderLayer"));
    SetAttr(basic, "rotation", 0);
    SetChildText(props, "thickness", 1);
    SetChildText(props, "dashMode", QStringLiteral("SdSolid"));
    // The frame was appended last, so this replaces its provisional zOrder of 0 with the highest
    // one. In a panel with three members they get 0 to 2 and the frame gets 3.
    RenumberZOrder(members);
}

void Step35(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (IsType(control, {"Line", "Arrow"})) {
            pugi::xml_node text = props.child("textSet").child("text");
            // A line or arrow that still shows its default caption loses the text; anything the
            // user typed differs from the default and is kept.
            if (text && Str(text.child_value()).trimmed() == DefaultLineCaption(TypeOf(control)).trimmed())
                text.remove_children();
        }
        if (IsType(control, {"RadioButton", "RadioButtonGroup"}) && props) {
            // The old value says on which side the button is, the new one on which side the text
            // is, so the sides swap. "rdRadioRight" becomes "tdLeft"; any other value, or none,
            // becomes "tdRight".
            const bool right = ChildText(props, "radioDirection") == QLatin1String("rdRadioRight");
            SetChildText(props, "textDirection", right ? QStringLiteral("tdLeft") : QStringLiteral("tdRight"));
            props.remove_child("radioDirection");
        }
        if (IsType(control, {"ContentPanel", "ImageCarousel"})) {
            std::vector<pugi::xml_node> targets = AllControls(control);
            // The control is put in front of its own descendants so that its border is switched
            // off along with theirs.
            targets.insert(targets.begin(), control);
            for (pugi::xml_node target : targets)
                if (pugi::xml_node basic = Props(target).child("basic"))
                    SetAttr(basic, "borderVisible", QStringLiteral("False"));
        }
        // AllControls hands back a vector filled before the loop starts, so the frames added here
        // are not visited by this same pass.
        pugi::xml_node members = props.child("groupChildrenDescriptors");
        if (IsType(control, {"Panel", "ScrollView"}) && members)
            AppendFrameMember(control, members);
    }
}

// ---- 3.6, 3.7

void Step36(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node textSet = Props(control).child("textSet");
        if (!textSet || !IsType(control, {"Button", "Shape", "TextArea", "HCurly", "VCurly", "StickyNote"}))
            continue;
        // Wrapping is switched on for all six types; buttons are also centred vertically,
        // replacing whatever alignment they had.
        SetAttr(textSet, "textWordWrap", QStringLiteral("True"));
        if (IsType(control, {"Button"}))
            SetAttr(textSet, "textVAlign", QStringLiteral("VaMiddle"));
    }
}

void Step37(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        if (pugi::xml_node scrollbar = props.child("scrollbar")) {
            for (const char* kind : {"vertical", "horizontal"}) {
                // The prefix builds the flat names: "vertical" leads to "verticalScrollbarShow"
                // and "verticalScrollbarProgress". The temporary QByteArray in each call lives
                // until the end of that statement, so the pointer from constData() holds for the
                // call.
                const QByteArray name = QByteArray(kind) + "Scrollbar";
                pugi::xml_node bar = scrollbar.child(name.constData());
                if (!bar)
                    continue;
                SetChildText(props, QByteArray(name + "Show").constData(), BoolText(ToBool(ChildText(bar, "isShow"), false)));
                SetChildText(props, QByteArray(name + "Progress").constData(), ToInt(ChildText(bar, "progress"), 0));
            }
        }
        pugi::xml_node filter = props.child("filter");
        if (TypeOf(control) == QLatin1String("Image") && filter) {
            static const char* names[] = {"MfNone", "MfPencil", "MfSketch", "MfMono"};
            const qint64 type = ToInt(ChildText(filter, "filterType"), 0);
            // The number becomes a name, so 2 gives "MfSketch". Anything outside 1 to 3 gives
            // "MfNone", which also protects the array access.
            SetChildText(props, "filterType", Str(type >= 1 && type <= 3 ? names[type] : names[0]));
            SetChildText(props, "filterPencilValue", ToInt(ChildText(filter, "filterPencilValue"), 0));
            SetChildText(props, "filterSketchValue", ToInt(ChildText(filter, "filterSketchValue"), 0));
        }
        if (TypeOf(control) == QLatin1String("SwitchIOS"))
            SetChildText(props, "isOpen", BoolText(ToBool(ChildText(props, "switchStatus"), false)));
    }
}

// ---- 3.8

// The help button's picture, drawn rather than shipped: a grey circle
// with a question mark.
QImage HelpButtonPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the area around the circle must be cleared before
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // The pen is 2 wide and centred on the outline, so a circle from 2 to 30 paints from 1 to 31
    // and fits the 32-pixel image without being clipped.
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font = painter.font();
    // A pixel size keeps the question mark in proportion to the image whatever the screen's
    // resolution; a point size would scale with it.
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

void ConvertHelpButton(TPageUpgradeContext& c, pugi::xml_node control)
{
    pugi::xml_node props = Child(control, "controlProperties");
    pugi::xml_node basic = EnsureBasic(props);
    SetAttr(basic, "color", QStringLiteral("4294967295"));
    SetAttr(basic, "borderVisible", QStringLiteral("True"));
    // 4286611584 is 0xFF808080, the same grey as the circle's outline in HelpButtonPicture.
    SetAttr(basic, "borderColor", QStringLiteral("4286611584"));
    // The radius written here still passes through the doubling in the last loop of Step38, where
    // 0 stays 0.
    const char* values[][2] = {{"rotationAngle", "TdZero"}, {"clipShapeType", "SbRectangle"}, {"radius", "0"},
                               {"radiusIsPercent", "True"}, {"filterType", "MfNone"}, {"filterPencilValue", "0"},
                               {"filterSketchValue", "0"}, {"FlipHorizontal", "False"}, {"FlipVertical", "False"},
                               {"fitMode", "2"}};
    for (const auto& value : values)
        SetChildText(props, value[0], Str(value[1]));
    // If no path comes back, the URL and the root's flag stay unset, but the control still becomes
    // an "Image". The flag therefore tells that a picture was really stored for this page.
    const QString path = PageUpgradeSteps::KeepPng(HelpButtonPicture());
    if (!path.isEmpty()) {
        SetAttr(c.Root, PageUpdateFlagAttribute, QStringLiteral("True"));
        SetChildText(props, "URL", path);
    }
    SetAttr(control, "controlTypeID", QStringLiteral("Image"));
}

void SetTabs(pugi::xml_node props)
{
    SetChildText(props, "thickness", 1);
    SetChildText(props, "indicatorPercentWidth", 100);
    SetChildText(props, "indicatorHeight", 6);
    SetChildText(props, "dividerPercentHeight", 50);
    SetChildText(props, "dividerColor", Black);
    pugi::xml_node basic = EnsureBasic(props);
    SetAttr(basic, "borderVisible", QStringLiteral("True"));
    SetAttr(basic, "borderColor", Black);
}

// Step38 calls this after doubling the stored radius, so the fixed radius of 4 with
// radiusIsPercent "False" is what a ScopeBar ends up with. A ButtonBar keeps the doubled value and
// takes its selected text colour from its normal one.
void SetBars(pugi::xml_node control, pugi::xml_node props)
{
    if (IsType(control, {"ButtonBar"}))
        SetChildText(props, "selectedTextColor", ToInt(Attr(props.child("textSet"), "textColor"), 0));
    else {
        SetChildText(props, "radiusIsPercent", QStringLiteral("False"));
        SetChildText(props, "radius", 4);
    }
    SetChildText(props, "thickness", 1);
    SetChildText(props, "showHover", QStringLiteral("False"));
    const quint32 selected = quint32(ToInt(ChildText(props, "selectedColor"), 4282501078));
    // The hover colour is the selected colour with its alpha set to 64, about a quarter. The
    // default 4282501078, 0xFF41C7D6, gives 0x4041C7D6, which is 1078052822.
    SetChildText(props, "hoverdColor", qint64((selected & 0x00FFFFFF) | (64u << 24)));
}

QStringList TextLines(pugi::xml_node props)
{
    // The stored text is encoded, line breaks included, so it must be decoded before it is split.
    const QString text = URLDecodeSafe(Str(props.child("textSet").child("text").child_value()));
    // "\r\n" comes first in the pattern so that this pair counts as one break and adds no empty
    // line between entries. Empty text gives a list with one empty line.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

double AreaHeight(pugi::xml_node area)
{
    // The coordinates are left, top, right and bottom, so "(10,20,110,45)" gives 45 - 20 = 25.
    // Text without exactly four parts gives 0, which SetChoiceGroup raises to its minimum.
    QString coords = Attr(area, "coords").trimmed();
    coords.remove('(').remove(')');
    const QStringList parts = coords.split(',');
    if (parts.size() != 4)
        return 0;
    return ToFloat(parts[3], 0) - ToFloat(parts[1], 0);
}

void SetChoiceGroup(pugi::xml_node control, pugi::xml_node props)
{
    // The single old gap now serves both directions.
    const QString gap = FloatText(ToFloat(ChildText(props, "gap"), 0));
    SetChildText(props, "rowGap", gap);
    SetChildText(props, "columnGap", gap);
    const std::vector<pugi::xml_node> links = AllNamed(props, "link");
    // The number of links stands for the number of entries. The lower bound of 1 keeps columnCount
    // from becoming 0 when there are no links.
    const qint64 count = qMax<qint64>(1, qint64(links.size()));
    const double h = ToFloat(Attr(control, "h"), 0);
    // Any layout other than "vertical", a missing one included, is a single row: four links give
    // four columns, each as high as the control.
    if (ChildText(props, "layout") != QLatin1String("vertical")) {
        SetChildText(props, "columnCount", count);
        SetChildText(props, "itemHeight", FloatText(h));
    } else {
        SetChildText(props, "columnCount", 1);
        double height = h;
        if (!links.empty()) {
            // A vertical group takes the item height from its first link's area, with at least 15,
            // so an area 12 high gives 15. Without links the whole control height is used.
            const double area = AreaHeight(links.front().child("area"));
            height = area > 15 ? area : 15;
        }
        SetChildText(props, "itemHeight", FloatText(height));
    }
    props.remove_child("layout");
}

void SetChoices(pugi::xml_node control, pugi::xml_node props)
{
    SetChildText(props, "size", 15);
    SetAttr(EnsureBasic(props), "borderColor", Gray66);
    const QStringList lines = TextLines(props);
    if (IsType(control, {"CheckBoxGroup"})) {
        // A check box group gets no selection from its text, so the index is a fixed -1, in
        // contrast to the radio group below.
        SetChildText(props, "selectedIndex", -1);
        SetChildText(props, "textDirection", QStringLiteral("tdRight"));
        for (pugi::xml_node entry : AllNamed(props, "entry"))
            for (pugi::xml_node event : AllNamed(entry, "event"))
                if (QStringList({"atClick", "atRightClick", "atDoubleClick", "atLongPress"}).contains(Attr(event, "eventType")))
                    SetAttr(event, "eventType", QStringLiteral("atCheckedChangeTrue"));
    }
    if (IsType(control, {"RadioButtonGroup"})) {
        // The first line starting with "(o)" or "-(o)", in either case, is the selected one: "( )
        // A" followed by "(o) B" gives 1. If no line is marked, the first entry counts as
        // selected.
        qint64 selected = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String("(o)"), Qt::CaseInsensitive)
                || lines[i].startsWith(QLatin1String("-(o)"), Qt::CaseInsensitive)) {
                selected = i;
                break;
            }
        }
        SetChildText(props, "selectedIndex", selected);
    }
    if (IsType(control, {"CheckBoxGroup", "RadioButtonGroup"}))
        SetChoiceGroup(control, props);
}

// Runs in three passes whose order matters: general fixes, then help buttons turned into images,
// then radii and settings by type. The last pass sees a former help button as an "Image" and
// treats its new radius like any other.
void Step38(TPageUpgradeContext& c)
{
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        // A control without the attribute counts as shown, and from here on that is written out.
        if (!control.attribute("isShow"))
            SetAttr(control, "isShow", QStringLiteral("True"));
        if (TypeOf(control) == QLatin1String("CircleProgressBar") && props) {
            // Step30 doesn't merge these two pairs, so they are joined here. There is no presence
            // test, so a circle that lacks one of the colours gets it built from 0.
            MergeColor(props, "indicatorColor", "indicatoAlpha");
            MergeColor(props, "trackColor", "trackAlpha");
        }
        if (IsType(control, {"RadioButton", "CheckBox"}) && props)
            SetAttr(EnsureBasic(props), "borderColor", Gray66);
        if (props.child("radius"))
            SetChildText(control, "radius", FloatText(2 * ToFloat(ChildText(props, "radius"), 0)));
    }
    for (pugi::xml_node control : AllControls(c.Root))
        if (TypeOf(control) == QLatin1String("HelpButton"))
            ConvertHelpButton(c, control);
    for (pugi::xml_node control : AllControls(c.Root)) {
        pugi::xml_node props = Props(control);
        if (!props)
            continue;
        if (props.child("radius")) {
            // Radii become percentages, and the stored number doubles: 18 becomes 36. This must
            // happen once and before the calls below, because SetBars may put a fixed radius in
            // its place.
            SetChildText(props, "radiusIsPercent", QStringLiteral("True"));
            SetChildText(props, "radius", 2 * ToInt(ChildText(props, "radius"), 0));
        }
        if (IsType(control, {"CheckBox", "CheckBoxGroup", "RadioButton", "RadioButtonGroup"}))
            SetChoices(control, props);
        else if (IsType(control, {"Tabs"}))
            SetTabs(props);
        else if (IsType(control, {"ButtonBar", "ScopeBar"}))
            SetBars(control, props);
    }
}

} // namespace

TPageUpgradeStep PageUpgradeSteps::FindEarlyStep(const QString& version)
{
    // The table is built on the first call and then reused. The match is by exact text, so "3"
    // does not find "3.0", and an unknown version gives nullptr, which the caller has to test
    // before calling.
    static const QHash<QString, TPageUpgradeStep> steps = {
        {"2.1", Step21}, {"2.2", Step22}, {"2.3", Step23}, {"2.4", Step24}, {"2.5", Step25}, {"2.6", Step26},
        {"2.7", Step27}, {"2.8", Step28}, {"2.9", Step29}, {"3.0", Step30}, {"3.1", Step31}, {"3.2", Step32},
        {"3.3", Step33}, {"3.4", Step34}, {"3.5", Step35}, {"3.6", Step36}, {"3.7", Step37}, {"3.8", Step38}};
    return steps.value(version, nullptr);
}
