// The page parameters and the scans over the components of a page document.
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellPageDocument.h"

#include <iterator>

namespace {

const QString ParamName = QStringLiteral("param");
const QString FontFamilyName = QStringLiteral("fontFamily");
const QString FontSizeName = QStringLiteral("fontSize");
const QString RemarkName = QStringLiteral("remark");
const QString BackgroundName = QStringLiteral("backgroundColor");
const QString GuideLinesName = QStringLiteral("guideLines");
const QString TextSizeName = QStringLiteral("textSize");
const QString UseDefaultSizeName = QStringLiteral("useDefaultTextSize");
const QString FamilyName = QStringLiteral("family");
const QString UseDefaultFamilyName = QStringLiteral("useDefaultFontFamily");
const QString MasterIDName = QStringLiteral("masterID");

// The size a component that follows the page takes for a page size of 0.
int EffectiveFontSize(int value, TVellPlatform platform)
{
    if (value != 0)
        return value;
    // Only a size of 0 gets this far: MtMobile and MtPad take 14, other platforms 12.
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad ? 14 : 12;
}

// A control without "textSize" follows the page. With one, "useDefaultTextSize" decides if it is
// there, and a control that has a size but no such element follows too.
bool FollowsPageTextSize(pugi::xml_node control)
{
    if (!HasXmlChild(control, TextSizeName))
        return true;
    if (HasXmlChild(control, UseDefaultSizeName))
        return GetXmlChildBool(control, UseDefaultSizeName, false);
    return true;
}

QString DecodedChildText(pugi::xml_node param, const QString& name)
{
    return URLDecodeSafe(GetXmlChildText(param, name, QString()));
}

} // namespace

pugi::xml_node TVellPageDocument::Param() const
{
    // Gives a null node when there is no "param", so const readers leave the tree alone; the
    // setters go through ParamData, which adds it.
    return FindXmlChild(Root(), ParamName);
}

pugi::xml_node TVellPageDocument::ParamData()
{
    pugi::xml_node param = Param();
    if (!param)
        param = Root().append_child("param");
    return param;
}

QString TVellPageDocument::FontFamily() const
{
    return DecodedChildText(Param(), FontFamilyName);
}

void TVellPageDocument::SetFontFamily(const QString& value)
{
    // Encoded once, because "param" and the font elements store the same encoded text; FontFamily
    // decodes it again.
    const QString encoded = URLEncodeSafe(value);
    SetXmlChildText(ParamData(), FontFamilyName, encoded);
    ForEachXmlElement(Root(), "font", [&encoded](pugi::xml_node font) {
        // A font without the attribute counts as following the page; only one that says false
        // keeps its own family.
        if (GetXmlAttrBool(font, UseDefaultFamilyName, true))
            SetXmlAttrText(font, FamilyName, encoded);
    });
}

int TVellPageDocument::FontSize() const
{
    const pugi::xml_node param = Param();
    // A missing element means 0, the platform's size, whereas one whose text is no number falls
    // back to 14.
    if (!HasXmlChild(param, FontSizeName))
        return 0;
    return XmlTextToInt(GetXmlChildText(param, FontSizeName, QString()), 14);
}

void TVellPageDocument::SetFontSize(int value)
{
    // The platform is read at this point, so it has to be set before the size. SetFontSize(0) on
    // MtMobile stores 0 in "param" but writes 14 into the controls that follow the page.
    const int effective = EffectiveFontSize(value, VellPlatform());
    SetXmlChildInt(ParamData(), FontSizeName, value);
    ForEachXmlElement(Root(), "control", [effective](pugi::xml_node control) {
        if (FollowsPageTextSize(control))
            SetXmlChildInt(control, TextSizeName, effective);
    });
}

QString TVellPageDocument::Remark() const
{
    return DecodedChildText(Param(), RemarkName);
}

void TVellPageDocument::SetRemark(const QString& value)
{
    SetXmlChildText(ParamData(), RemarkName, URLEncodeSafe(value));
}

Fmx::TAlphaColor TVellPageDocument::BackgroundColor() const
{
    // An opaque colour does not fit a signed 32-bit number: 0xFFFF0000 is 4294901760, hence the
    // 64-bit read. The mask also lets the negative form -65536 come out as the same colour.
    const auto color = Fmx::TAlphaColor(quint64(GetXmlChildInt64(Param(), BackgroundName, 0)) & 0xFFFFFFFFu);
    // The top byte is the opacity, so 0x80FF0000 reads as 0.
    return (color >> 24) == 0xFF ? color : 0;
}

void TVellPageDocument::SetBackgroundColor(Fmx::TAlphaColor value)
{
    pugi::xml_node param = ParamData();
    // Colour 0 is stored as the absence of the element; removing a null node does nothing, so
    // clearing twice is harmless.
    if (value == 0)
        param.remove_child(FindXmlChild(param, BackgroundName));
    else
        SetXmlChildInt64(param, BackgroundName, qint64(value));
}

std::optional<QList<TGuideLineValue>> TVellPageDocument::GuideLineValueList()
{
    const pugi::xml_node guideLines = FindXmlChild(ParamData(), GuideLinesName);
    // No element and an empty one differ: the first gives nothing, the second an empty list.
    if (!guideLines)
        return std::nullopt;
    QList<TGuideLineValue> list;
    for (pugi::xml_node line = guideLines.first_child(); line; line = line.next_sibling()) {
        // Passes over comments and text between the lines; the names of the elements are not
        // checked.
        if (line.type() != pugi::node_element)
            continue;
        TGuideLineValue value;
        value.IsLocked = GetXmlAttrBool(line, QStringLiteral("isLocked"), false);
        value.IsHori = GetXmlAttrBool(line, QStringLiteral("isHori"), true);
        value.Value = GetXmlAttrFloat(line, QStringLiteral("value"), 0);
        list.append(value);
    }
    return list;
}

void TVellPageDocument::SetGuideLineValueList(const QList<TGuideLineValue>& value)
{
    pugi::xml_node param = ParamData();
    pugi::xml_node guideLines = FindXmlChild(param, GuideLinesName);
    // An existing element is emptied and reused, so old lines do not mix with the new. An empty
    // list still leaves "guideLines" in place, which reads back as an empty list.
    if (guideLines)
        ClearXmlNode(guideLines);
    else
        guideLines = param.append_child("guideLines");
    for (const TGuideLineValue& entry : value) {
        pugi::xml_node line = guideLines.append_child("guideLine");
        SetXmlAttrBool(line, QStringLiteral("isLocked"), entry.IsLocked);
        SetXmlAttrBool(line, QStringLiteral("isHori"), entry.IsHori);
        SetXmlAttrFloat(line, QStringLiteral("value"), entry.Value);
    }
}

// ---- Scans.

QStringList TVellPageDocument::GetAllRefMasterID() const
{
    QStringList ids;
    ForEachXmlElement(*FXmlDocument, "control", [&ids](pugi::xml_node control) {
        if (GetXmlAttrText(control, QStringLiteral("controlTypeID"), QString()) != QLatin1String("Master"))
            return;
        const QString id = GetXmlAttrText(control, MasterIDName, QString());
        // Trimming serves only the blank test; the ID is kept as stored. Masters A, B, A give the
        // list A, B.
        if (!id.trimmed().isEmpty() && !ids.contains(id))
            ids.append(id);
    });
    return ids;
}

QHash<QString, int> TVellPageDocument::GetMasterReference() const
{
    QHash<QString, int> counts;
    // Counts any control that carries a master ID, whatever its controlTypeID, unlike
    // GetAllRefMasterID. Controls with A, B, A give A 2 and B 1.
    ForEachXmlElement(Controls(), "control", [&counts](pugi::xml_node control) {
        const QString id = GetXmlAttrText(control, MasterIDName, QString());
        if (!id.isEmpty())
            ++counts[id];
    });
    return counts;
}

void TVellPageDocument::TraversalAllLink(const TVellLinkTraversalProc& proc)
{
    TraverseLinks(*FXmlDocument, proc);
}

