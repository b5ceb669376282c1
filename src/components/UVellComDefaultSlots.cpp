/*
 * Builds and searches the table of defaults. Set makes room first, then probes with FindSlot,
 * which lands either on the name's entry or on the free slot where it belongs; Find runs the same
 * probe and reads the result. Values and names sit in parallel vectors, and a slot refers to both
 * by one index.
 */
#include "components/UVellComDefaultSlots.h"

#include "Karvex/NumberText.h"
#include "Libs/QxLib/UXmlHelpers.h"

#include <algorithm>
#include <initializer_list>

TVellComDefaultValue TVellComDefaultValue::FromText(const QString& name, const QString& text)
{
    TVellComDefaultValue value;
    value.Text = text;
    value.AsBool = XmlTextToBool(text, false);
    value.AsInteger = XmlTextToInt64(text, 0);
    value.AsFloat = float(ClampGeometryValue(TextToFloatDefInvariant(text, 0)));
    value.BoolWritesText = text == XmlBoolText(value.AsBool);
    // A text of "007" never equals what QString::number writes, so the flag stays false for it.
    value.IntegerWritesText = text == QString::number(value.AsInteger);
    value.FloatWritesText = text == FloatToTextInvariant(double(value.AsFloat));
    value.Utf8Name = name.toUtf8();
    return value;
}

// Names differ mostly in length and at their ends ("ShadowColor",
// "ShadowBlur"; "isBold", "isShow"): those and the middle character spread
// them well enough, and a shared hash costs one more comparison only.
uint32_t TVellComDefaultSlots::NameHash(QStringView name)
{
    const qsizetype size = name.size();
    uint32_t hash = uint32_t(size) * 0x9E3779B1u;
    if (size == 0)
        return hash;
    // "isBold" has 6 characters, so positions 0, 3, 5 and 2 are mixed in. A single character is
    // read four times, always at position 0.
    for (const qsizetype at : {qsizetype(0), size / 2, size - 1, size / 3})
        hash = (hash ^ name[at].unicode()) * 0x01000193u;
    return hash ^ (hash >> 15);
}

int TVellComDefaultSlots::FindSlot(QStringView name, uint32_t hash) const
{
    // The mask also wraps the probe at the table's end. The loop ends because a half-empty table
    // has a free slot; an empty table must not get here.
    const uint32_t mask = uint32_t(FSlots.size()) - 1;
    for (uint32_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = FSlots[slot];
        if (entry == 0 || FNames[entry - 1] == name)
            return int(slot);
    }
}

const TVellComDefaultValue* TVellComDefaultSlots::Find(QStringView name) const
{
    if (FSlots.empty())
        return nullptr;
    const uint32_t entry = FSlots[size_t(FindSlot(name, NameHash(name)))];
    return entry ? &FValues[entry - 1] : nullptr;
}

void TVellComDefaultSlots::Set(const QString& name, const QString& text)
{
    // Growing moves the slots, so it comes before the probe. With 8 names in 16 slots, (8 + 1) * 2
    // = 18 exceeds 16 and the table goes to 32, even if the name is already there.
    if ((FValues.size() + 1) * 2 > FSlots.size())
        Grow();
    const int slot = FindSlot(name, NameHash(name));
    if (const uint32_t entry = FSlots[size_t(slot)]) {
        FValues[entry - 1] = TVellComDefaultValue::FromText(name, text);
        return;
    }
    FValues.push_back(TVellComDefaultValue::FromText(name, text));
    FNames.push_back(name);
    FSlots[size_t(slot)] = uint32_t(FValues.size());
}

void TVellComDefaultSlots::Grow()
{
    // Slots depend on the mask, so each name is placed anew; the indexes into the vectors stay as
    // they were.
    FSlots.assign(std::max<size_t>(16, FSlots.size() * 2), 0);
    for (size_t i = 0; i < FNames.size(); ++i)
        FSlots[size_t(FindSlot(FNames[i], NameHash(FNames[i])))] = uint32_t(i + 1);
}
