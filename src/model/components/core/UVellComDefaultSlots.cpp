#include "model/components/core/UVellComDefaultSlots.h"

#include "base/core/NumberText.h"
#include "base/utils/UXmlHelpers.h"

#include <algorithm>
#include <cstring>

TVellComDefaultValue TVellComDefaultValue::FromText(const QString& name, const QString& text)
{
    TVellComDefaultValue value;
    value.Text = text;
    value.AsBool = XmlTextToBool(text, false);
    value.AsInteger = XmlTextToInt64(text, 0);
    value.AsFloat = float(ClampGeometryValue(TextToFloatDefInvariant(text, 0)));
    value.BoolWritesText = text == XmlBoolText(value.AsBool);
    value.IntegerWritesText = text == QString::number(value.AsInteger);
    value.FloatWritesText = text == FloatToTextInvariant(double(value.AsFloat));
    value.Utf8Name = name.toUtf8();
    return value;
}

bool TVellComDefaultSlots::NameAt(uint32_t entry, const TXmlKey& name) const
{
    // A name from the source is compared by its bytes; a plain key never
    // equals a name that is not plain.
    if (name.Literal() && name.IsPlain()) {
        const TShortName& kept = FShortNames[entry - 1];
        if (kept.Size != TShortName::NotKept)
            return kept.Size == name.Size() && std::memcmp(kept.Bytes, name.Literal(), kept.Size) == 0;
        const QByteArray& stored = FValues[entry - 1].Utf8Name;
        return FPlainNames[entry - 1] && stored.size() == name.Size() &&
               std::memcmp(stored.constData(), name.Literal(), size_t(name.Size())) == 0;
    }
    return name.Equals(FNames[entry - 1]);
}

int TVellComDefaultSlots::FindSlot(const TXmlKey& name) const
{
    const uint32_t mask = uint32_t(FSlots.size()) - 1;
    const uint32_t hash = name.Hash();
    // The hash's multiplications mix its high bits best: the mask keeps
    // only low ones, so the high ones are folded in.
    for (uint32_t slot = (hash ^ (hash >> 15)) & mask;; slot = (slot + 1) & mask) {
        const TSlot& at = FSlots[slot];
        if (at.Entry == 0 || (at.Hash == hash && NameAt(at.Entry, name)))
            return int(slot);
    }
}

// The probe of FindSlot, answering the value at once: reading a component
// asks this some seventy times, nearly always for a name that is there.
const TVellComDefaultValue* TVellComDefaultSlots::Find(const TXmlKey& name) const
{
    if (FSlots.empty())
        return nullptr;
    const uint32_t mask = uint32_t(FSlots.size()) - 1;
    const uint32_t hash = name.Hash();
    for (uint32_t slot = (hash ^ (hash >> 15)) & mask;; slot = (slot + 1) & mask) {
        const TSlot& at = FSlots[slot];
        if (at.Entry == 0)
            return nullptr;
        if (at.Hash == hash && NameAt(at.Entry, name))
            return &FValues[at.Entry - 1];
    }
}

void TVellComDefaultSlots::Set(const QString& name, const QString& text)
{
    if ((FValues.size() + 1) * 2 > FSlots.size())
        Grow();
    const TXmlKey key(name);
    TSlot& slot = FSlots[size_t(FindSlot(key))];
    if (slot.Entry) {
        FValues[slot.Entry - 1] = TVellComDefaultValue::FromText(name, text);
        return;
    }
    FValues.push_back(TVellComDefaultValue::FromText(name, text));
    FNames.push_back(name);
    FPlainNames.push_back(key.IsPlain());
    TShortName kept;
    const QByteArray& bytes = FValues.back().Utf8Name;
    if (key.IsPlain() && bytes.size() <= qsizetype(sizeof(kept.Bytes))) {
        std::memcpy(kept.Bytes, bytes.constData(), size_t(bytes.size()));
        kept.Size = uint8_t(bytes.size());
    }
    FShortNames.push_back(kept);
    slot = {uint32_t(FValues.size()), key.Hash()};
}

void TVellComDefaultSlots::Grow()
{
    FSlots.assign(std::max<size_t>(16, FSlots.size() * 2), TSlot());
    for (size_t i = 0; i < FNames.size(); ++i) {
        const TXmlKey key(FNames[i]);
        FSlots[size_t(FindSlot(key))] = {uint32_t(i + 1), key.Hash()};
    }
}
