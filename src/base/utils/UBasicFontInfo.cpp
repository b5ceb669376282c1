#include "base/utils/UBasicFontInfo.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"

#include <QByteArray>

#include <array>

namespace {

// The choice attributes in TStoredFontElement::TAttr order, the order they
// are written in; as UTF-8, for they are written for every text component.
constexpr const char* cChoiceAttrNames[TStoredFontElement::ChoiceAttrCount] = {
    "family", "displayName", "postScript", "weightStyle", "weight", "isBold", "isItalic"};

// The attribute to write: a font element just made holds none, so each is
// appended without looking for one of its name first.
pugi::xml_attribute AttrToWrite(pugi::xml_node node, const char* name, bool fresh)
{
    if (fresh)
        return node.append_attribute(name);
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? attr : node.append_attribute(name);
}

// The URL coding of a name, as stored. Nearly every text component writes
// the same four names: the last coding of each is kept on the thread and
// given again while the name stays the same.
const char* UrlCoded(int attr, const QString& text)
{
    struct TCoded {
        QString Text;
        QByteArray Bytes;
    };
    thread_local std::array<TCoded, TStoredFontElement::ChoiceAttrCount> last;
    TCoded& coded = last[size_t(attr)];
    if (coded.Bytes.isNull() || coded.Text != text) {
        TUrlBytes bytes;
        coded.Bytes = URLEncodeSafeBytes(text, bytes) ? QByteArray(bytes.constData()) : URLEncodeSafe(text).toUtf8();
        coded.Text = text;
    }
    return coded.Bytes.constData();
}

// The installed family of that name, else the fallback family, else null.
// Every text component made or read asks for its family, nearly always the
// one asked for before: the last family found is kept on the thread (pages
// are also read off the GUI thread). Only the manager holds its families, so
// one it has dropped on a reload is gone and not found here.
TFontManager::TFamilyPtr FamilyOrFallback(const QString& family, const QString& fallback)
{
    struct TLastFound {
        QString Family;
        std::weak_ptr<const TFontFamilyMember> Member;
    };
    thread_local TLastFound last;
    if (family == last.Family)
        if (TFontManager::TFamilyPtr member = last.Member.lock())
            return member;
    TFontManager::TFamilyPtr member = FontManager()->FindFamilyMember(family);
    if (member) {
        last = {family, member};
        return member;
    }
    // A missing page family is its own fallback: no need to look it up twice.
    if (fallback == family)
        return nullptr;
    return FamilyOrFallback(fallback, fallback);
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
    TFontManager::TFamilyPtr member = FamilyOrFallback(family, FDefaultFontFamily);
    // Mostly the family already held (a read selects again the family the
    // font was made with): its shared counts are left as they are.
    if (FFamilyMembers.owner_before(member) || member.owner_before(FFamilyMembers))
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
    if (styleName.isEmpty())
        return;
    FRequestedStyle = styleName;
    // Nearly every font read is given the style it already has: the family
    // is only taken (a change of its shared count) for another one.
    if (styleName == FFontInfo.StyleName)
        return;
    const auto family = FFamilyMembers.lock();
    if (!family)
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

void TVellFontInfo::KeepAsRead()
{
    if (!FReadElement || FReadElement->IsEmpty())
        FAsRead.reset();
    else
        FAsRead = CurrentRequest();
}

void TVellFontInfo::PropertyToXML(pugi::xml_node node) const
{
    const bool fresh = !node.first_attribute();
    if (FAsRead && *FAsRead == CurrentRequest()) {
        WriteAsRead(node, fresh);
        return;
    }
    WriteChosen(node, fresh);
}

// Each attribute as it was stored; one the element lacked as chosen now.
void TVellFontInfo::WriteAsRead(pugi::xml_node node, bool fresh) const
{
    for (int attr = 0; attr < TStoredFontElement::ChoiceAttrCount; ++attr) {
        if (FReadElement->Has(attr))
            AttrToWrite(node, cChoiceAttrNames[attr], fresh).set_value(FReadElement->Utf8Text(attr));
        else
            WriteChosenAttr(node, attr, fresh);
    }
}

void TVellFontInfo::WriteChosen(pugi::xml_node node, bool fresh) const
{
    for (int attr = 0; attr < TStoredFontElement::ChoiceAttrCount; ++attr)
        WriteChosenAttr(node, attr, fresh);
}

void TVellFontInfo::WriteChosenAttr(pugi::xml_node node, int attr, bool fresh) const
{
    pugi::xml_attribute written = AttrToWrite(node, cChoiceAttrNames[attr], fresh);
    switch (attr) {
    case TStoredFontElement::AttrFamily:
        written.set_value(UrlCoded(attr, FFontInfo.Family));
        break;
    case TStoredFontElement::AttrDisplayName:
        written.set_value(UrlCoded(attr, FFontInfo.DisplayName));
        break;
    case TStoredFontElement::AttrPostScript:
        written.set_value(UrlCoded(attr, FFontInfo.PostScript));
        break;
    case TStoredFontElement::AttrWeightStyle:
        written.set_value(UrlCoded(attr, FFontInfo.StyleName));
        break;
    case TStoredFontElement::AttrWeight:
        written.set_value(static_cast<int>(FFontInfo.Weight));
        break;
    case TStoredFontElement::AttrIsBold:
        written.set_value(FFontInfo.IsBold ? "True" : "False");
        break;
    case TStoredFontElement::AttrIsItalic:
        written.set_value(FFontInfo.IsItalic ? "True" : "False");
        break;
    default:
        break;
    }
}

void TVellFontInfo::LoadFromXML(pugi::xml_node node)
{
    XMLToProperty(node);
    SetFamily(FReadElement->Family());
    SetWeightStyle(FReadElement->WeightStyle());
}
