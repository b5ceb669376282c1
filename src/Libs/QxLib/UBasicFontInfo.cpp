/*
 * Keeps a text's font choice in step with the installed fonts and with its XML element. FFontInfo
 * is the font member in use, FRequestedFamily and FRequestedStyle are the names last asked for,
 * and FReadElement is the stored record. Loading resolves the stored names through the font
 * manager; KeepAsRead then notes the request, and as long as it stays equal, PropertyToXML writes
 * the stored attributes back instead of the resolved ones.
 */
#include "Libs/QxLib/UBasicFontInfo.h"

#include "Karvex/TextCoding.h"
#include "Libs/QxLib/UXmlHelpers.h"

#include <QByteArray>

namespace {

// The choice attributes in TStoredFontElement::TAttr order, the order they
// are written in; as UTF-8, for they are written for every text component.
constexpr const char* cChoiceAttrNames[TStoredFontElement::ChoiceAttrCount] = {
    "family", "displayName", "postScript", "weightStyle", "weight", "isBold", "isItalic"};

// The URL coding of the text, made on the stack and stored as it is: four
// names for every text component.
void SetUrlCodedAttr(pugi::xml_node node, const char* name, const QString& text)
{
    TUrlBytes coded;
    if (URLEncodeSafeBytes(text, coded))
        SetXmlAttrUtf8(node, name, coded.constData());
    else
        SetXmlAttrText(node, name, URLEncodeSafe(text));
}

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
    // Kept even when the family is not installed and SelectFamily falls back to another one.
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
    // Switches the font at once, but leaves FRequestedFamily alone and does not fire
    // FOnFamilyChange.
    SelectFamily(family);
}

void TVellFontInfo::SelectFamily(const QString& family)
{
    TFontManager::TFamilyPtr member = FontManager()->FindFamilyMember(family);
    // An unknown family falls back to the default one. If that is unknown too, only the family
    // name is cleared and the other fields keep their values.
    if (!member)
        member = FontManager()->FindFamilyMember(FDefaultFontFamily);
    FFamilyMembers = member;
    if (!member)
        FFontInfo.Family.clear();
    else
        FFontInfo.Assign(member->Default());
    Fire(FOnWeightChange, this);
    // Runs after the new member is in FFontInfo, as the bold and italic flags are taken from
    // there.
    SyncFontStyle();
}

void TVellFontInfo::SetWeightStyle(const QString& styleName)
{
    // Noted before the checks below, so a style the family lacks is still remembered as the wish.
    // An empty name changes nothing.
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
    // Other flags, such as underline, are dropped before the comparison, so they cause no change
    // event.
    styles &= Fmx::TFontStyles(Fmx::TFontStyle::Bold | Fmx::TFontStyle::Italic);
    if (styles == FFontStyle)
        return;
    FFontStyle = styles;
    if (const auto family = FFamilyMembers.lock()) {
        // The best match may lack a wanted flag. FFontStyle keeps the wish all the same, as
        // SyncFontStyle is not called here.
        FFontInfo.Assign(family->GetBestFontInfoByStyle(styles));
        Fire(FOnWeightChange, this);
    }
    Fire(FOnFontStyleChange, this);
}

void TVellFontInfo::SyncFontStyle()
{
    // The opposite way to SetFontStyle: the flags follow the chosen member, and the event fires
    // only when they differ.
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
    // Left empty so that SetFamily in LoadFromXML does not take the stored name for the current
    // one and skip the lookup.
    FFontInfo.Family.clear();
    FFontInfo.DisplayName = read.DisplayName();
    FFontInfo.PostScript = read.PostScript();
    FFontInfo.Weight = read.Weight();
    FFontInfo.IsBold = read.IsBold();
    FFontInfo.IsItalic = read.IsItalic();
}

QString TVellFontInfo::StoredAttribute(const QString& name) const
{
    // A negative index means that the name is none of the choice attributes.
    const int attr = TStoredFontElement::ChoiceAttrIndex(name);
    return FReadElement && attr >= 0 ? FReadElement->Text(attr) : QString();
}

void TVellFontInfo::KeepAsRead()
{
    // Call this once loading has settled, since XMLToProperty and SetDefaultFontFamily drop the
    // note again. FAsRead is set only while a record exists, and WriteAsRead relies on that when
    // it uses FReadElement unchecked.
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
    for (int attr = 0; attr < TStoredFontElement::ChoiceAttrCount; ++attr) {
        // Stored text goes out without SetUrlCodedAttr; coding it again would turn "%20" into
        // "%2520".
        if (FReadElement->Has(attr))
            SetXmlAttrText(node, cChoiceAttrNames[attr], FReadElement->Text(attr));
        else
            WriteChosenAttr(node, attr);
    }
}

void TVellFontInfo::WriteChosen(pugi::xml_node node) const
{
    for (int attr = 0; attr < TStoredFontElement::ChoiceAttrCount; ++attr)
        WriteChosenAttr(node, attr);
}

void TVellFontInfo::WriteChosenAttr(pugi::xml_node node, int attr) const
{
    // The name is looked up before the switch, so attr must lie between 0 and ChoiceAttrCount - 1.
    const char* name = cChoiceAttrNames[attr];
    switch (attr) {
    case TStoredFontElement::AttrFamily:
        SetUrlCodedAttr(node, name, FFontInfo.Family);
        break;
    case TStoredFontElement::AttrDisplayName:
        SetUrlCodedAttr(node, name, FFontInfo.DisplayName);
        break;
    case TStoredFontElement::AttrPostScript:
        SetUrlCodedAttr(node, name, FFontInfo.PostScript);
        break;
    case TStoredFontElement::AttrWeightStyle:
        SetUrlCodedAttr(node, name, FFontInfo.StyleName);
        break;
    case TStoredFontElement::AttrWeight:
        SetXmlAttrInt(node, name, FFontInfo.Weight);
        break;
    case TStoredFontElement::AttrIsBold:
        SetXmlAttrBool(node, name, FFontInfo.IsBold);
        break;
    case TStoredFontElement::AttrIsItalic:
        SetXmlAttrBool(node, name, FFontInfo.IsItalic);
        break;
    default:
        break;
    }
}

void TVellFontInfo::LoadFromXML(pugi::xml_node node)
{
    XMLToProperty(node);
    // The family must come before the style: SelectFamily puts its default member into FFontInfo,
    // which would overwrite a style set earlier, and SetWeightStyle searches within the selected
    // family.
    SetFamily(FReadElement->Family());
    SetWeightStyle(FReadElement->WeightStyle());
}
