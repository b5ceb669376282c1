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

TVellFontInfo::TVellFontInfo() : FFontInfo(std::make_unique<TFontInfo>()) {}

void TVellFontInfo::Fire(const TNotifyEvent& event, TVellFontInfo* sender)
{
    if (event)
        event(sender);
}

void TVellFontInfo::SetFamily(const QString& family)
{
    FRequestedFamily = family;
    if (family == FFontInfo->Family)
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
        FFontInfo->Family.clear();
    else
        FFontInfo->Assign(member->Default());
    Fire(FOnWeightChange, this);
    SyncFontStyle();
}

void TVellFontInfo::SetWeightStyle(const QString& styleName)
{
    if (!styleName.isEmpty())
        FRequestedStyle = styleName;
    const auto family = FFamilyMembers.lock();
    if (styleName.isEmpty() || styleName == FFontInfo->StyleName || !family)
        return;
    const TFontInfo* member = family->GetFontInfoByWeightStyle(styleName);
    if (!member)
        return;
    FFontInfo->Assign(member);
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
        FFontInfo->Assign(family->GetBestFontInfoByStyle(styles));
        Fire(FOnWeightChange, this);
    }
    Fire(FOnFontStyleChange, this);
}

void TVellFontInfo::SyncFontStyle()
{
    const Fmx::TFontStyles styles = StylesOf(*FFontInfo);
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
    FReadAttributes.clear();
    // A table reads a font for each of its cells: the names are converted once.
    static const QList<QPair<QString, QByteArray>> names = [] {
        QList<QPair<QString, QByteArray>> list;
        for (const QString& name : {cAttrFamily, cAttrDisplayName, cAttrPostScript, cAttrWeightStyle, cAttrWeight,
                                    cAttrIsBold, cAttrIsItalic})
            list.append({name, name.toUtf8()});
        return list;
    }();
    FReadAttributes.reserve(names.size());
    for (const auto& [name, utf8] : names)
        if (const pugi::xml_attribute attr = node.attribute(utf8.constData()))
            FReadAttributes.append({name, QString::fromUtf8(attr.value())});
    // Every text component reads one: the attributes are taken from those
    // just collected rather than looked up and converted again.
    FFontInfo->Family.clear();
    FFontInfo->DisplayName = URLDecodeSafe(StoredAttribute(cAttrDisplayName));
    FFontInfo->PostScript = URLDecodeSafe(StoredAttribute(cAttrPostScript));
    FFontInfo->Weight = XmlTextToInt(StoredAttribute(cAttrWeight), 0);
    FFontInfo->IsBold = XmlTextToBool(StoredAttribute(cAttrIsBold), false);
    FFontInfo->IsItalic = XmlTextToBool(StoredAttribute(cAttrIsItalic), false);
}

QString TVellFontInfo::StoredAttribute(const QString& name) const
{
    for (const auto& [stored, text] : FReadAttributes)
        if (stored == name)
            return text;
    return {};
}

void TVellFontInfo::KeepAsRead()
{
    if (FReadAttributes.isEmpty())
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
    for (const auto& [name, text] : FReadAttributes)
        SetXmlAttrText(node, name, text);
}

void TVellFontInfo::WriteChosen(pugi::xml_node node) const
{
    SetXmlAttrText(node, cAttrFamily, URLEncodeSafe(FFontInfo->Family));
    SetXmlAttrText(node, cAttrDisplayName, URLEncodeSafe(FFontInfo->DisplayName));
    SetXmlAttrText(node, cAttrPostScript, URLEncodeSafe(FFontInfo->PostScript));
    SetXmlAttrText(node, cAttrWeightStyle, URLEncodeSafe(FFontInfo->StyleName));
    SetXmlAttrInt(node, cAttrWeight, FFontInfo->Weight);
    SetXmlAttrBool(node, cAttrIsBold, FFontInfo->IsBold);
    SetXmlAttrBool(node, cAttrIsItalic, FFontInfo->IsItalic);
}

void TVellFontInfo::LoadFromXML(pugi::xml_node node)
{
    XMLToProperty(node);
    SetFamily(URLDecodeSafe(StoredAttribute(cAttrFamily)));
    SetWeightStyle(URLDecodeSafe(StoredAttribute(cAttrWeightStyle)));
}
