#include "base/utils/UStoredFontElement.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using E = TStoredFontElement;
// The owner's flag, looked at beside the choice attributes.
constexpr int UseDefaultFamilyIndex = E::ChoiceAttrCount;

// Whether the stored name is the literal one. The names are short and
// compared for every attribute of every font element read: a call to the C
// library for each cost more than the rest of finding them. The loop stops
// at the first difference, so it never reads past the stored name's end.
template <size_t N>
bool NameIs(const char* name, const char (&literal)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (name[i] != literal[i])
            return false;
    return true;
}

// Looked up for each attribute of each font element read: the first letter
// leaves one or two names to compare.
int AttrIndexOf(const char* name)
{
    switch (name[0]) {
    case 'f':
        return NameIs(name, "family") ? E::AttrFamily : -1;
    case 'd':
        return NameIs(name, "displayName") ? E::AttrDisplayName : -1;
    case 'p':
        return NameIs(name, "postScript") ? E::AttrPostScript : -1;
    case 'w':
        return NameIs(name, "weightStyle") ? E::AttrWeightStyle : NameIs(name, "weight") ? E::AttrWeight : -1;
    case 'i':
        return NameIs(name, "isBold") ? E::AttrIsBold : NameIs(name, "isItalic") ? E::AttrIsItalic : -1;
    case 'u':
        return NameIs(name, "useDefaultFontFamily") ? UseDefaultFamilyIndex : -1;
    default:
        return -1;
    }
}

} // namespace

std::shared_ptr<const TStoredFontElement> TStoredFontElement::Read(pugi::xml_node node)
{
    // Per thread: pages are also read off the GUI thread, and a record is
    // only ever read once made. A few are kept for pages that mix a body
    // font with a heading font.
    constexpr size_t Kept = 4;
    thread_local std::array<std::shared_ptr<const TStoredFontElement>, Kept> kept;
    thread_local size_t next = 0;
    const TRawValues raw = RawValuesOf(node);
    for (const auto& record : kept)
        if (record && record->HoldsRaw(raw))
            return record;
    std::shared_ptr<const TStoredFontElement> made(new TStoredFontElement(raw));
    kept[next] = made;
    next = (next + 1) % Kept;
    return made;
}

// The first attribute of each name counts, as a lookup by name finds it.
TStoredFontElement::TRawValues TStoredFontElement::RawValuesOf(pugi::xml_node node)
{
    TRawValues raw{};
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        const int index = AttrIndexOf(attr.name());
        if (index >= 0 && !raw[size_t(index)])
            raw[size_t(index)] = attr.value();
    }
    return raw;
}

bool TStoredFontElement::HoldsRaw(const TRawValues& raw) const
{
    for (int i = 0; i < AttrCount; ++i) {
        const char* value = raw[size_t(i)];
        const bool present = (FRawPresent & (1u << i)) != 0;
        if (present != (value != nullptr))
            return false;
        if (value && std::strcmp(value, FRaw[size_t(i)].constData()) != 0)
            return false;
    }
    return true;
}

TStoredFontElement::TStoredFontElement(const TRawValues& raw)
{
    for (int i = 0; i < AttrCount; ++i) {
        const char* value = raw[size_t(i)];
        if (!value)
            continue;
        FRawPresent |= 1u << i;
        FRaw[size_t(i)] = QByteArray(value);
        FTexts[size_t(i)] = QString::fromUtf8(value);
    }
    // Every text component of a page writes these back on each save; bytes
    // that were no UTF-8 are written as their text reads.
    for (size_t i = 0; i < FUtf8Texts.size(); ++i) {
        const QByteArray utf8 = FTexts[i].toUtf8();
        FUtf8Texts[i] = utf8 == FRaw[i] ? FRaw[i] : utf8;
    }
    FPresent = FRawPresent & ((1u << ChoiceAttrCount) - 1);
    FFamily = URLDecodeSafe(FTexts[AttrFamily]);
    FDisplayName = URLDecodeSafe(FTexts[AttrDisplayName]);
    FPostScript = URLDecodeSafe(FTexts[AttrPostScript]);
    FWeightStyle = URLDecodeSafe(FTexts[AttrWeightStyle]);
    FWeight = XmlTextToInt(FTexts[AttrWeight], 0);
    FIsBold = XmlTextToBool(FTexts[AttrIsBold], false);
    FIsItalic = XmlTextToBool(FTexts[AttrIsItalic], false);
    FUseDefaultFamily = XmlTextToBool(FTexts[AttrUseDefaultFamily], true);
}
