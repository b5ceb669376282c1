#include "Libs/QxLib/UBasicFontInfo.h"

#include "Karvex/TextCoding.h"
#include "Libs/QxLib/UXmlHelpers.h"

#include <QByteArray>

namespace {

const QString cAttrFamily = QStringLiteral("family");
const QString cAttrDisplayName = QStringLiteral("displayName");
const QString cAttrPostScript = QStringLiteral("postScript");
const QString cAttrWeightStyle = QStringLiteral("weightStyle");
const QString cAttrWeight = QStringLiteral("weight");
const QString cAttrIsBold = QStringLiteral("isBold");
const QString cAttrIsItalic = QStringLiteral("isItalic");

Fmx::TFontStyles StylesOf(const TFontInfo& info)
{
    Fmx::TFontStyles styles;
    styles.setFlag(Fmx::TFontStyle::Bold, info.IsBold);
    styles.setFlag(Fmx::TFontStyle::Italic, info.IsItalic);
    return styles;
}

} // namespace

TVellFontInfo::TVellFontInfo() = default;

void TVellFontInfo::Fire(const TNotifyEvent& event, TVellFontInfo* sender)
{
    if (event)
        event(sender);
}

void TVellFontInfo::SetFamily(const QString& family)
{
    FRequestedFamily = family;
    if (family == FFontInfo.Family)
        return;
    SelectFamily(family);
    Fire(FOnFamilyChange, this);
}

void TVellFontInfo::SetDefaultFontFamily(const QString& family)
{
    // A new page family may be the one this font draws with.
    FAsRead.reset();
    FDefaultFontFamily = family;
    SelectFamily(family);
}

void TVellFontInfo::SelectFamily(const QString& family)
{
    TFontManager::TFamilyPtr member = FontManager()->FindFamilyMember(family);
    if (!member)
        member = FontManager()->FindFamilyMember(FDefaultFontFamily);
    FFamilyMembers = member;
    if (!member)
        FFontInfo.Family.clear();
    else
        FFontInfo.Assign(member->Default());
    Fire(FOnWeightChange, this);
    SyncFontStyle();
}

void TVellFontInfo::SetWeightStyle(const QString& styleName)
{
    if (!styleName.isEmpty())
        FRequestedStyle = styleName;
    const auto family = FFamilyMembers.lock();
    if (styleName.isEmpty() || styleName == FFontInfo.StyleName || !family)
        return;
    const TFontInfo* member = family->GetFontInfoByWeightStyle(styleName);
    if (!member)
        return;
    FFontInfo.Assign(member);
    Fire(FOnWeightChange, this);
    SyncFontStyle();
}

void TVellFontInfo::SetFontStyle(Fmx::TFontStyles styles)
{
    styles &= Fmx::TFontStyles(Fmx::TFontStyle::Bold | Fmx::TFontStyle::Italic);
    if (styles == FFontStyle)
        return;
    FFontStyle = styles;
    if (const auto family = FFamilyMembers.lock()) {
        FFontInfo.Assign(family->GetBestFontInfoByStyle(styles));
        Fire(FOnWeightChange, this);
    }
    Fire(FOnFontStyleChange, this);
}

void TVellFontInfo::SyncFontStyle()
{
    const Fmx::TFontStyles styles = StylesOf(FFontInfo);
    if (styles == FFontStyle)
        return;
    FFontStyle = styles;
    Fire(FOnFontStyleChange, this);
}

QStringList TVellFontInfo::GetFontWeightStyleList() const
{
    const auto family = FFamilyMembers.lock();
    return family ? family->WeightStyles() : QStringList();
}

void TVellFontInfo::XMLToProperty(pugi::xml_node node)
{
    FAsRead.reset();
    // Every text component reads one, mostly the same as the one before:
    // the record of those bytes is shared, its texts with it.
    FReadElement = TStoredFontElement::Read(node);
    const TStoredFontElement& read = *FReadElement;
    FFontInfo.Family.clear();
    FFontInfo.DisplayName = read.DisplayName();
    FFontInfo.PostScript = read.PostScript();
    FFontInfo.Weight = read.Weight();
    FFontInfo.IsBold = read.IsBold();
    FFontInfo.IsItalic = read.IsItalic();
}

QString TVellFontInfo::StoredAttribute(const QString& name) const
{
    const int attr = TStoredFontElement::ChoiceAttrIndex(name);
    return FReadElement && attr >= 0 ? FReadElement->Text(attr) : QString();
}

void TVellFontInfo::KeepAsRead()
{
    if (!FReadElement || FReadElement->IsEmpty())
        FAsRead.reset();
    else
        FAsRead = CurrentRequest();
}

void TVellFontInfo::PropertyToXML(pugi::xml_node node) const
{
    if (FAsRead && *FAsRead == CurrentRequest()) {
        WriteAsRead(node);
        return;
    }
    WriteChosen(node);
}

// Each attribute as it was stored; one the element lacked as chosen now.
void TVellFontInfo::WriteAsRead(pugi::xml_node node) const
{
    WriteChosen(node);
    for (int attr = 0; attr < TStoredFontElement::ChoiceAttrCount; ++attr)
        if (FReadElement->Has(attr))
            SetXmlAttrText(node, TStoredFontElement::ChoiceAttrName(attr), FReadElement->Text(attr));
}

void TVellFontInfo::WriteChosen(pugi::xml_node node) const
{
    SetXmlAttrText(node, cAttrFamily, URLEncodeSafe(FFontInfo.Family));
    SetXmlAttrText(node, cAttrDisplayName, URLEncodeSafe(FFontInfo.DisplayName));
    SetXmlAttrText(node, cAttrPostScript, URLEncodeSafe(FFontInfo.PostScript));
    SetXmlAttrText(node, cAttrWeightStyle, URLEncodeSafe(FFontInfo.StyleName));
    SetXmlAttrInt(node, cAttrWeight, FFontInfo.Weight);
    SetXmlAttrBool(node, cAttrIsBold, FFontInfo.IsBold);
    SetXmlAttrBool(node, cAttrIsItalic, FFontInfo.IsItalic);
}

void TVellFontInfo::LoadFromXML(pugi::xml_node node)
{
    XMLToProperty(node);
    SetFamily(FReadElement->Family());
    SetWeightStyle(FReadElement->WeightStyle());
}
